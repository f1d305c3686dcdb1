#pragma once

#include "data/Bands.h"
#include "foundation/Language.h"
#include "foundation/Texts.h"
#include "settings/FunctionSettings.h"

#include <QWidget>
#include <array>

class RadioData;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

// The function settings page (tab 1 of the main window): the "Common Set" frame
// with a list per function and the check boxes, each with its label, and beside
// the frame the band list. The page is a view of the image: LoadSet shows it,
// StoreSet writes it back; only the band list acts at once.
//
// The page's controls are made the first time the page is shown or a caller
// asks for one of them (the window's first paint needs none of them); until
// then the page keeps its values and shows them, in the language then in
// force, once they are made.
class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    // The page shows `data`; the band list sets `bands`.
    SettingsPage(RadioData &data, Bands &bands, QWidget *parent = nullptr);

    // Adds the three band entries (once, at window load); none is selected.
    void AddBandEntries();
    // The language of the page's texts; DisplaySet shows them.
    void setLanguage(Language language) { m_language = language; }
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

    // A SettingList's list and label, a SettingCheck's box.
    QComboBox *list(int settingList) const { return controls().m_lists[size_t(settingList)]; }
    QLabel *label(int settingList) const { return controls().m_labels[size_t(settingList)]; }
    QCheckBox *checkBox(int settingCheck) const { return controls().m_checkBoxes[size_t(settingCheck)]; }
    QComboBox *bandList() const { return list(SettingList::Band); }
    // The line under the band list that names the channels the band keeps out
    // of the grid; hidden when there are none.
    QLabel *bandNote() const { return controls().m_bandNote; }
    // Shows how many channels the band hides and how many transmit outside it.
    void showOutsideBand(int hidden, int transmitOutside);
    QGroupBox *commonSetFrame() const { return controls().m_commonSetFrame; }

    // Makes the controls before the page first shows.
    void setVisible(bool visible) override;

signals:
    // The user picked a band entry: emitted before the new limits are applied,
    // so that the channel rows can be stored under the old limits.
    void bandChoiceStarting();
    // The new limits of a picked band entry are in force: the grid can show
    // the memory under them.
    void bandChosen();
    // The user changed a list, a check box or the band; `step` names it for
    // the undo history.
    void edited(const DualText &step);
    // The user set a list: "Voice Prompt: English", in the page's language,
    // for the status line that screen readers speak.
    void valueReported(const QString &report);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The page with its controls made.
    const SettingsPage &controls() const;
    void buildControls();
    bool built() const { return m_commonSetFrame != nullptr; }
    void onBandActivated(int entry);
    void fitTexts();
    void showBandNote();

    RadioData &m_data;
    Bands &m_bands;
    Language m_language = Language::English;
    QGroupBox *m_commonSetFrame = nullptr;
    std::array<QComboBox *, SettingList::Count> m_lists{};    // number 5 stays empty
    std::array<QLabel *, SettingList::Count> m_labels{};
    std::array<QCheckBox *, SettingCheck::Count> m_checkBoxes{};
    QLabel *m_bandNote = nullptr;
    // What the page shows while its controls are not made.
    FunctionValues m_values;
    bool m_bandEntries = false;   // AddBandEntries was asked for before then
    int m_hiddenChannels = 0;
    int m_transmitOutside = 0;
};
