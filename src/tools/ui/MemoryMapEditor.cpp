#include "tools/ui/MemoryMapEditor.h"

#include "widgets/GridControl.h"
#include "widgets/Twips.h"
#include "data/RadioData.h"
#include "tools/MemoryMapRules.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace MemoryMapRules;

namespace {

// The grid as designed, before the load-time sizing (twips).
constexpr int GridLeft = 105;
constexpr int GridTop = 120;
constexpr int GridDesignWidth = 8175;
constexpr int GridDesignHeight = 4215;
// Row height the table was designed with (twips): one line of 8.25 pt text.
constexpr int DesignRowHeight = 240;

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The hex digit a key in the grid stands for: 0-9 (main row or keypad, which
// Qt reports with the same key codes) and A-F; a null QChar otherwise.
QChar gridKeyDigit(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QChar(key);
    if (key >= Qt::Key_A && key <= Qt::Key_F)
        return QChar(key);
    return QChar();
}

} // namespace

MemoryMapEditor::MemoryMapEditor(RadioData &radioData, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_radioData(radioData),
      m_msgMemory(new GridControl(this)),
      m_txtMemory(new QLineEdit(this)),
      m_txtAddr(new QLineEdit(this)),
      m_equalsLabel(new QLabel(QStringLiteral("="), this)),
      m_lblValue(new QLabel(this)),
      m_cmdOK(new QPushButton(QStringLiteral("&OK"), this)),
      m_cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setWindowTitle(QStringLiteral("Memory Map"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    setFont(font);
    // The designed 8370 x 5115 twips include the tool window's frame and
    // caption; the client area is the width inside a 3-pixel frame and as
    // tall as the row of buttons needs.
    setFixedSize(twips(8370) - 6, twips(4560 + 350) + 8);

    m_msgMemory->setGeometry(twips(GridLeft), twips(GridTop), twips(GridDesignWidth), twips(GridDesignHeight));

    m_txtMemory->setAlignment(Qt::AlignCenter);
    m_txtMemory->setFrame(false);
    m_txtMemory->setMaxLength(2);
    m_txtMemory->setContextMenuPolicy(Qt::NoContextMenu);
    m_txtMemory->installEventFilter(this);

    m_txtAddr->setGeometry(twips(120), twips(4560), twips(1095), twips(300));
    m_txtAddr->setMaxLength(4);
    m_txtAddr->setContextMenuPolicy(Qt::NoContextMenu);
    m_txtAddr->installEventFilter(this);

    QFont timesFont(QStringLiteral("Times New Roman"));
    timesFont.setPointSizeF(9.75);
    m_equalsLabel->setFont(timesFont);
    m_equalsLabel->setGeometry(twips(1320), twips(4600), twips(135), twips(255));

    QFont valueFont(font);
    valueFont.setPointSizeF(9.75);
    m_lblValue->setFont(valueFont);
    m_lblValue->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_lblValue->setAlignment(Qt::AlignCenter);
    m_lblValue->setGeometry(twips(1560), twips(4560), twips(1095), twips(300));

    m_cmdOK->setGeometry(twips(6000), twips(4560), twips(1100), twips(350));
    m_cmdCancel->setGeometry(twips(7173), twips(4560), twips(1100), twips(350));
    // Enter belongs to the table and the two text boxes, never to a default button.
    m_cmdOK->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);
    // Enter in the table and the boxes edits; elsewhere it writes, as OK does.
    m_cmdOK->setDefault(true);
    // The window is in English only, as its captions are.
    m_msgMemory->setAccessibleName(QStringLiteral("Memory"));
    m_msgMemory->view()->setAccessibleName(QStringLiteral("Memory"));
    m_txtAddr->setAccessibleName(QStringLiteral("Address"));
    m_txtMemory->setAccessibleName(QStringLiteral("Byte"));
    connect(m_cmdOK, &QPushButton::clicked, this, &MemoryMapEditor::WriteBack);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    LoadTable();

    connect(m_msgMemory, &GridControl::EnterCell, this, &MemoryMapEditor::ShowCurrentCell);
    connect(m_msgMemory, &GridControl::KeyDown, this, &MemoryMapEditor::GridKeyDown);
    connect(m_msgMemory, &GridControl::KeyPress, this, [this](int charCode) {
        // The table swallows Escape as a character; it still closes the window.
        if (charCode == 27)
            reject();
    });
    connect(m_msgMemory, &GridControl::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
                if (button == Qt::LeftButton)
                    OpenCellEditor(m_msgMemory->Row(), m_msgMemory->Col());
            });
    connect(m_msgMemory, &GridControl::Scroll, this, [this] {
        if (m_editing)
            EndEdit(false, true);
    });

    m_msgMemory->SetCurrentCell(1, 1);
    ShowCurrentCell(1, 1);
    m_msgMemory->setFocus();
}

void MemoryMapEditor::LoadTable()
{
    m_txtMemory->hide();

    // Column 0 gets 2/19 of the designed width and every data column 1/19,
    // rounded in twips as designed, so that all 17 columns fit across.
    const int headerWidth = (GridDesignWidth * 2 + 19 / 2) / 19;
    const int cellWidth = (GridDesignWidth + 19 / 2) / 19;

    m_maxRow = RadioData::RowCount - 1;
    m_maxCol = RadioData::ColumnCount - 1;
    m_maxAddr = (m_maxRow + 1) * (m_maxCol + 1) - 1;

    GridControl *grid = m_msgMemory;
    grid->SetRedraw(false);
    grid->SetRowHeightMin(twips(DesignRowHeight));
    grid->SetRows(m_maxRow + 2);
    grid->SetCols(m_maxCol + 2);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetColWidth(0, twips(headerWidth));
    for (int col = 1; col <= m_maxCol + 1; ++col)
        grid->SetColWidth(col, twips(cellWidth));
    // The header row and 16 image rows show at once, without a horizontal scroll bar.
    grid->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->resize(twips(GridDesignWidth) - 2, 7 + 17 * grid->RowHeight(0));

    for (int row = 0; row <= m_maxRow; ++row)
        grid->SetTextMatrix(row + 1, 0, RowHeader(row));
    for (int col = 0; col <= m_maxCol; ++col)
        grid->SetTextMatrix(0, col + 1, ColHeader(col));
    for (int col = 0; col <= m_maxCol + 1; ++col)
        grid->SetColAlignment(col, Qt::AlignCenter);
    for (int row = 0; row <= m_maxRow; ++row)
        for (int col = 0; col <= m_maxCol; ++col)
            grid->SetTextMatrix(row + 1, col + 1, CellText(m_radioData.at(row, col)));
    grid->SetRedraw(true);
}

void MemoryMapEditor::ShowCurrentCell(int gridRow, int gridCol)
{
    m_txtAddr->setText(AddressText((gridRow - 1) * (m_maxCol + 1) + gridCol - 1));
    m_lblValue->setText(QString::number(CellByte(m_msgMemory->TextMatrix(gridRow, gridCol))));
}

void MemoryMapEditor::OpenCellEditor(int gridRow, int gridCol)
{
    if (m_editing)
        EndEdit(true, false);
    GridControl *grid = m_msgMemory;
    grid->SetCurrentCell(gridRow, gridCol);
    const QRect cell = grid->CellRect(gridRow, gridCol);
    m_txtMemory->setGeometry(QRect(grid->pos() + cell.topLeft(), cell.size()));
    m_savedCell = grid->TextMatrix(gridRow, gridCol);
    m_txtMemory->setText(m_savedCell);
    m_editRow = gridRow;
    m_editCol = gridCol;
    m_editing = true;
    m_txtMemory->show();
    m_txtMemory->raise();
    m_txtMemory->selectAll();
    m_txtMemory->setFocus(Qt::OtherFocusReason);
}

void MemoryMapEditor::GridKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl and Alt chords are shortcuts, not typing.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return;
    if (isEnterKey(key)) {
        OpenCellEditor(m_msgMemory->Row(), m_msgMemory->Col());
        return;
    }
    const QChar digit = gridKeyDigit(key);
    if (digit.isNull())
        return;
    OpenCellEditor(m_msgMemory->Row(), m_msgMemory->Col());
    m_txtMemory->setText(QString(digit));
}

void MemoryMapEditor::EndEdit(bool keep, bool focusGrid)
{
    if (!m_editing)
        return;
    // Cleared first: giving the grid the focus makes the editor lose it.
    m_editing = false;
    m_msgMemory->SetTextMatrix(m_editRow, m_editCol, keep ? CompleteCellText(m_txtMemory->text()) : m_savedCell);
    if (focusGrid)
        m_msgMemory->setFocus(Qt::OtherFocusReason);
    m_txtMemory->hide();
}

// Keys typed into the byte editor; true when the key is used up here.
bool MemoryMapEditor::EditorKey(QKeyEvent *event)
{
    const int key = event->key();
    if (isEnterKey(key)) {
        EndEdit(true, true);
        const GridCell next = NextCell(m_editRow, m_editCol, m_maxCol + 1);
        m_msgMemory->SetCurrentCell(next.row, next.col);
        return true;
    }
    if (key == Qt::Key_Escape) {
        EndEdit(false, true);
        return true;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false;
    if (event->matches(QKeySequence::Paste))
        return true;
    const QString text = event->text();
    if (text.isEmpty())
        return false;   // caret movement and Delete keep their meaning
    const QChar digit = HexDigit(text.at(0));
    if (digit.isNull())
        return true;
    if (m_txtMemory->text().size() >= 2 && !m_txtMemory->hasSelectedText())
        return true;
    m_txtMemory->insert(QString(digit));
    return true;
}

// Keys typed into the address box; true when the key is used up here.
bool MemoryMapEditor::AddressKey(QKeyEvent *event)
{
    const int key = event->key();
    if (isEnterKey(key)) {
        LeaveAddressBox();
        return true;
    }
    if (key == Qt::Key_Escape) {
        m_txtAddr->setText(m_savedAddr);
        return true;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false;
    if (event->matches(QKeySequence::Paste))
        return true;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar digit = HexDigit(text.at(0));
    if (!digit.isNull())
        m_txtAddr->insert(QString(digit));
    return true;
}

void MemoryMapEditor::LeaveAddressBox()
{
    const QString result = NormaliseAddress(m_txtAddr->text(), m_maxAddr);
    m_txtAddr->setText(result);
    if (result == m_savedAddr)
        return;
    // Enter leaves the box twice: by itself and when the editor takes the focus.
    m_savedAddr = result;
    const int address = result.toInt(nullptr, 16);
    const int gridRow = address / (m_maxCol + 1) + 1;
    const int gridCol = address % (m_maxCol + 1) + 1;
    m_msgMemory->SetCurrentCell(gridRow, gridCol);
    m_lblValue->setText(m_msgMemory->TextMatrix(gridRow, gridCol));
    m_msgMemory->SetTopRow(gridRow);
    OpenCellEditor(gridRow, gridCol);
}

void MemoryMapEditor::WriteBack()
{
    // A click moves the focus and so completes an open edit; a mnemonic may not.
    EndEdit(true, false);
    for (int row = 0; row <= m_maxRow; ++row)
        for (int col = 0; col <= m_maxCol; ++col)
            m_radioData.set(row, col, CellByte(m_msgMemory->TextMatrix(row + 1, col + 1)));
    accept();
}

bool MemoryMapEditor::eventFilter(QObject *watched, QEvent *event)
{
    const bool editor = watched == m_txtMemory;
    const bool address = watched == m_txtAddr;
    if (!editor && !address)
        return QDialog::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        return editor ? EditorKey(key) : AddressKey(key);
    }
    case QEvent::ShortcutOverride: {
        // Escape and Enter belong to the box, not to the window.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || isEnterKey(key->key()))
            event->accept();
        break;
    }
    case QEvent::FocusIn:
        if (address) {
            m_savedAddr = m_txtAddr->text();
            m_txtAddr->selectAll();
            // A mouse press that brought the focus would place the caret afterwards.
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, m_txtAddr, &QLineEdit::selectAll);
        }
        break;
    case QEvent::FocusOut: {
        // Switching to another window keeps the focus inside this one.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (editor)
            EndEdit(true, false);
        else
            LeaveAddressBox();
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
