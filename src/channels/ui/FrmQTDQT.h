#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>

class GridControl;
class QLineEdit;
class QPushButton;

// The tone picker: chooses the receive or transmit tone of one channel from the
// tone table, one kind at a time (None, QT, DQT-N and the hidden DQT-I), and
// writes the chosen tone into the channel grid's cell (curRow, curCol) when it
// closes, however it closes. There is no cancel.
class FrmQTDQT : public QDialog
{
    Q_OBJECT
public:
    enum Kind { KindNone = 0, KindQT = 1, KindDQTN = 2, KindDQTI = 3 };

    // `gridCH` is the channel grid; (curRow, curCol) the cell being edited.
    FrmQTDQT(GridControl &gridCH, int curRow, int curCol, uint8_t langMode, QWidget *owner);

    // Lays out and fills the tone grid for a kind; the cell holding ToneCode
    // becomes current and green.
    void FillToneGrid(int kind);
    // The code box's text as stored in the cell: NoToneText for empty, DCS
    // codes unchanged, CTCSS tones clamped to 50.0..259.9 with one decimal.
    QString AdjustQtDqt(const QString &text) const;

    // The controls, for tests.
    QPushButton *kindButton(int kind) const { return m_optQTDQT[kind]; }
    QLineEdit *codeBox() const { return m_text1; }
    GridControl *toneGrid() const { return m_toneGrid; }
    QString toneCode() const { return m_toneCode; }
    int toneKind() const { return m_toneKind; }
    bool noneIsGreen() const { return m_noneGreen; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void kindPressed(int kind);
    void toneGridClick();
    void setNoneGreen(bool green);
    void selectKindButton(int kind);

    GridControl &m_gridCH;
    int m_curRow;
    int m_curCol;
    uint8_t m_langMode;
    QStringList m_toneTable;

    QPushButton *m_optQTDQT[4] = {};
    QLineEdit *m_text1 = nullptr;
    GridControl *m_toneGrid = nullptr;

    QString m_toneCode;
    int m_toneKind = KindNone;
    bool m_noneGreen = false;
    bool m_stored = false;
};
