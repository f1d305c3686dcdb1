#pragma once

#include "settings/FunctionSettings.h"

#include <QWidget>
#include <array>

struct AppContext;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

// The function settings page (tab 1 of the main window): the "Common Set" frame
// with the lists Combo1 1..10 (no 5), the check boxes ChkSet 0..6, their labels
// Label2, and beside the frame the band list Combo1 item 0. The page is a view
// of the image: LoadSet shows it, StoreSet writes it back; only the band list
// acts at once.
class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPage(AppContext &context, QWidget *parent = nullptr);

    // Adds the three band entries (once, at window load); none is selected.
    void AddBandEntries();
    // Texts of the page and the items of every list but the band list, in the
    // current language; selections are not changed.
    void DisplaySet();
    // Shows the function bytes and selects the band entry of the band limits
    // (which sets elements 0 and 1 of BandLow/BandHigh). Stores nothing.
    void LoadSet();
    // Writes the band limits and the page into the function bytes.
    void StoreSet();

    // The page as plain values, and back (list -1 = no selection).
    FunctionValues values() const;
    void setValues(const FunctionValues &values);

    QComboBox *combo(int index) const { return m_combo[static_cast<size_t>(index)]; }
    QCheckBox *check(int index) const { return m_check[static_cast<size_t>(index)]; }
    QLabel *label(int index) const { return m_label[static_cast<size_t>(index)]; }
    QGroupBox *frame() const { return m_frame; }

signals:
    // The user picked a band entry: emitted before the new limits are applied,
    // so that the channel rows can be stored under the old limits.
    void bandChoiceStarting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onBandActivated(int entry);
    void fitTexts();

    AppContext &m_context;
    QGroupBox *m_frame = nullptr;
    std::array<QComboBox *, 11> m_combo{};   // Combo1; item 5 does not exist
    std::array<QCheckBox *, 7> m_check{};    // ChkSet
    std::array<QLabel *, 11> m_label{};      // Label2; item 5 does not exist
};
