#pragma once

#include <QDialog>
#include <QString>

class GridControl;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioData;

// The hidden service window (Ctrl+Shift+Alt+M in the main window): the whole
// memory image as a 257 x 17 hex table, every byte editable in place. OK
// writes every cell back into the image; Cancel and Escape change nothing.
class MemoryMapEditor : public QDialog
{
    Q_OBJECT
public:
    MemoryMapEditor(RadioData &radioData, QWidget *parent = nullptr);

    // Opens the byte editor over a data cell, which becomes the current cell;
    // the editor holds the cell's text, all selected. An edit still open on
    // another cell goes to its cell first.
    void OpenCellEditor(int gridRow, int gridCol);

    GridControl *msgMemory() const { return m_msgMemory; }
    QLineEdit *txtMemory() const { return m_txtMemory; }
    QLineEdit *TxtAddr() const { return m_txtAddr; }
    QLabel *LblValue() const { return m_lblValue; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

    int MaxRow() const { return m_maxRow; }
    int MaxCol() const { return m_maxCol; }
    int MaxAddr() const { return m_maxAddr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadTable();
    void ShowCurrentCell(int gridRow, int gridCol);
    void GridKeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool EditorKey(QKeyEvent *event);
    bool AddressKey(QKeyEvent *event);
    // Hides the editor; its completed text (keep) or SavedCell goes to the cell.
    void EndEdit(bool keep, bool focusGrid);
    void LeaveAddressBox();
    void WriteBack();

    RadioData &m_radioData;
    GridControl *m_msgMemory;
    QLineEdit *m_txtMemory;
    QLineEdit *m_txtAddr;
    QLabel *m_equalsLabel;   // "=" between the address box and the value
    QLabel *m_lblValue;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;

    QString m_savedCell;   // the cell's text when its editor opened
    QString m_savedAddr;   // the address box's text when it got the focus
    int m_maxRow = 0;
    int m_maxCol = 0;
    int m_maxAddr = 0;

    bool m_editing = false;
    int m_editRow = 1;
    int m_editCol = 1;
};
