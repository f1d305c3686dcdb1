#pragma once

#include "foundation/Language.h"

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <optional>

class GridControl;
class QLabel;
class QLineEdit;
class QPushButton;

// The tone picker: chooses the receive or transmit tone of one channel from the
// tone table, one kind at a time (None, QT, DQT-N and DQT-I, the inverted DCS
// codes). Enter, OK, a second press on the marked choice and the close box
// store the code shown; Escape and Cancel leave the cell as it was. A line
// under the tones says how to choose. chosenTone() then tells the caller what
// to store, if anything.
//
// The choice is marked by a light green background, bold text and the current
// cell's frame; the kind shown by a bold caption on its pressed button. By
// keyboard: Left/Right on the kind buttons move between the kinds, Down enters
// the list of tones, where the arrow keys move the choice (Up from its top
// row goes back to the kinds), and Space presses the kind that has the focus.
class TonePicker : public QDialog
{
    Q_OBJECT
public:
    enum Kind { KindNone = 0, KindQT = 1, KindDQTN = 2, KindDQTI = 3 };

    // `caption` is the header of the tone column being edited (it names receive
    // or transmit), `cellText` the cell's tone text as the grid shows it.
    TonePicker(const QString &caption, const QString &cellText, Language language, QWidget *owner);

    // Background of the marked choice: a tone cell, or the None button.
    static QColor MarkColor();

    // The tone to store in the cell: AdjustQtDqt of the code shown when the
    // dialog closed; nothing while it is open or when it was cancelled.
    std::optional<QString> chosenTone() const { return m_chosenTone; }

    // Lays out and fills the tone grid for a kind; the cell holding ToneCode
    // becomes current and green.
    void FillToneGrid(int kind);
    // The code box's text as stored in the cell: NoToneText for empty, DCS
    // codes unchanged, CTCSS tones clamped to 50.0..259.9 with one decimal.
    QString AdjustQtDqt(const QString &text) const;

    // The controls, for tests.
    QPushButton *kindButton(int kind) const { return m_kindButtons[kind]; }
    QLineEdit *codeBox() const { return m_codeBox; }
    GridControl *toneGrid() const { return m_toneGrid; }
    QLabel *hintLabel() const { return m_hint; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QString toneCode() const { return m_toneCode; }
    int toneKind() const { return m_toneKind; }
    bool noneIsGreen() const { return m_noneGreen; }
    // Whether the tone cell (row, col) carries the mark.
    bool isMarked(int row, int col) const;

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void kindPressed(int kind);
    void toneGridClick();
    void setNoneGreen(bool green);
    void selectKindButton(int kind);
    void markCell(int row, int col, bool marked);
    bool moveChoice(int key);
    bool moveKind(int kind, int key);
    void cancel();

    Language m_language;
    QStringList m_toneTable;

    QPushButton *m_kindButtons[4] = {};
    QLineEdit *m_codeBox = nullptr;
    GridControl *m_toneGrid = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

    QString m_toneCode;
    int m_toneKind = KindNone;
    bool m_noneGreen = false;
    bool m_closed = false;
    bool m_cancelled = false;
    std::optional<QString> m_chosenTone;
};
