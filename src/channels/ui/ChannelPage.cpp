#include "channels/ui/ChannelPage.h"

#include "data/RadioData.h"
#include "foundation/Texts.h"
#include "widgets/GridControl.h"
#include "widgets/MessageBox.h"
#include "widgets/Twips.h"
#include "channels/ChannelCsv.h"
#include "channels/ChannelEdits.h"
#include "channels/ChannelImport.h"
#include "channels/ui/FrmQTDQT.h"
#include "channels/ui/GridCellTable.h"
#include "data/ChannelBinding.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {

constexpr int GridRows = 100;    // header row + channels 1..99
constexpr int GridCols = 11;     // channel number + 10 fields
constexpr int LastRow = GridRows - 1;
constexpr int LastCol = GridCols - 1;

// Geometry in twips, relative to the page. The Delete and Add buttons stand in
// a strip under the grid, so that they never cover a cell.
constexpr int GridLeft = 0, GridTop = 120, GridWidth = 13545, GridHeight = 7200;
constexpr int ButtonTop = GridTop + GridHeight + 60, ButtonWidth = 1005, ButtonHeight = 300;
constexpr int DeleteButtonLeft = 840, AddButtonLeft = 2280;

constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int KeyBackspace = 8;

bool isFrequencyChar(int charCode)
{
    return (charCode >= '0' && charCode <= '9') || charCode == '.';
}

// What the text box takes besides: a comma, read as the decimal point.
bool isDecimalComma(int charCode)
{
    return charCode == ',';
}

// "1, 2, 5" for channel numbers.
QString channelList(const QList<int> &rows)
{
    QStringList numbers;
    for (const int row : rows)
        numbers << QString::number(row);
    return numbers.join(QStringLiteral(", "));
}

// The character a key event types, or 0 for keys without one (arrows, Home...).
int characterOf(const QKeyEvent *event)
{
    const QString text = event->text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

} // namespace

ChannelPage::ChannelPage(RadioData &data, const Bands &bands, QWidget *parent)
    : QWidget(parent),
      m_data(data),
      m_bands(bands),
      m_channelGrid(new GridControl(this)),
      m_cells(std::make_unique<GridCellTable>(*m_channelGrid)),
      m_txtInput(new QLineEdit(this)),
      m_cboInput(new QComboBox(this))
{
    setMinimumSize(twips(13605), twips(7780));
    m_channelGrid->setGeometry(twips(GridLeft), twips(GridTop), twips(GridWidth), twips(GridHeight));

    m_txtInput->setFrame(false);
    QFont editFont(QStringLiteral("宋体"));
    editFont.setPointSizeF(10.5);
    m_txtInput->setFont(editFont);
    m_txtInput->hide();
    m_txtInput->installEventFilter(this);

    m_cboInput->setEditable(false);
    m_cboInput->hide();
    m_cboInput->installEventFilter(this);

    m_channelGrid->setObjectName(QStringLiteral("channelGrid"));
    m_deleteButton = new QPushButton(this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setGeometry(twips(DeleteButtonLeft), twips(ButtonTop), twips(ButtonWidth), twips(ButtonHeight));
    m_addButton = new QPushButton(this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setGeometry(twips(AddButtonLeft), twips(ButtonTop), twips(ButtonWidth), twips(ButtonHeight));
    // A press (not a click) runs the command; the open editor has already
    // validated by then, because the press took its focus.
    connect(m_deleteButton, &QPushButton::pressed, this, &ChannelPage::DeleteChannelRow);
    connect(m_addButton, &QPushButton::pressed, this, &ChannelPage::InsertChannelRow);

    m_channelGrid->SetRowSelection(true);
    connect(m_channelGrid, &GridControl::KeyPress, this, &ChannelPage::gridKeyPress);
    connect(m_channelGrid, &GridControl::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint) {
                gridMouseDown(button, modifiers);
            });
    connect(m_channelGrid, &GridControl::ContextMenuRequested, this,
            [this](QPoint pos) { emit contextMenuRequested(m_channelGrid->mapToGlobal(pos)); });
    connect(m_channelGrid, &GridControl::Scroll, this, &ChannelPage::gridScroll);
}

ChannelPage::~ChannelPage() = default;

void ChannelPage::SetupChannelGrid()
{
    m_channelGrid->SetCols(GridCols);
    m_channelGrid->SetRows(GridRows);
    m_channelGrid->SetRowHeightMin(twips(275));

    // Seven equal columns share what column 0 (1020), column 8 (1380) and the
    // vertical scroll bar (300) leave of the grid's width.
    const int width = static_cast<int>(std::lround((toTwips(m_channelGrid->width()) - 2700) / 7.0));
    m_channelGrid->SetColWidth(0, twips(1020));
    m_channelGrid->SetColAlignment(0, Qt::AlignCenter);
    for (int col = 1; col < GridCols; ++col) {
        m_channelGrid->SetColWidth(col, twips(width));
        m_channelGrid->SetColAlignment(col, Qt::AlignCenter);
    }
    m_channelGrid->SetColWidth(ChannelColumn::Lockout, twips(1380));
    m_channelGrid->SetColWidth(ChannelColumn::Name, 0);
    m_channelGrid->SetColWidth(ChannelColumn::Scrambler, 0);

    for (int row = 1; row < GridRows; ++row)
        m_channelGrid->SetTextMatrix(row, ChannelColumn::Number, QString::number(row));
    m_channelGrid->SetCurrentCell(1, ChannelColumn::RxFreq);
}

void ChannelPage::DisplayTexts()
{
    for (int col = 0; col < GridCols; ++col)
        m_channelGrid->SetTextMatrix(0, col, Tr(Texts::gridHeader[col], m_language));
    m_deleteButton->setText(Tr(Texts::btnDelete, m_language));
    m_addButton->setText(Tr(Texts::btnAdd, m_language));
}

void ChannelPage::ShowAllChannels()
{
    m_channelGrid->SetRedraw(false);
    ::ShowAllChannels(*m_cells, m_data, m_bands, m_language);
    m_channelGrid->SetRedraw(true);
}

void ChannelPage::StoreAllChannels()
{
    ::StoreAllChannels(*m_cells, m_data, m_language);
}

void ChannelPage::CommitCellEdit()
{
    ValidateTxtInput();
    ValidateCboInput();
}

void ChannelPage::gridKeyPress(int charCode)
{
    // A row without a channel can only receive a receive frequency.
    if (m_channelGrid->TextMatrix(m_channelGrid->Row(), ChannelColumn::RxFreq).isEmpty())
        m_channelGrid->SetCol(ChannelColumn::RxFreq);

    const int col = m_channelGrid->Col();
    if (col == ChannelColumn::RxFreq || col == ChannelColumn::TxFreq) {
        if (charCode == KeyEnter) {
            BeginCellEdit();
        } else if (isFrequencyChar(charCode)) {
            // Typing over a frequency cell starts a new value.
            BeginCellEdit();
            m_txtInput->setText(QString(QChar(charCode)));
            m_txtInput->setCursorPosition(1);
        }
        return;
    }
    if (charCode == KeyEnter)
        BeginCellEdit();
}

void ChannelPage::gridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Shift or Ctrl with a click extends the row selection; it edits nothing.
    if (button != Qt::LeftButton || (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    if (m_channelGrid->TextMatrix(m_channelGrid->Row(), ChannelColumn::RxFreq).isEmpty())
        m_channelGrid->SetCol(ChannelColumn::RxFreq);
    BeginCellEdit();
}

void ChannelPage::gridScroll()
{
    // An editor never floats over a cell that has scrolled away.
    ValidateTxtInput();
    ValidateCboInput();
}

void ChannelPage::BeginCellEdit()
{
    m_curRow = m_channelGrid->Row();
    m_curCol = m_channelGrid->Col();
    // The wheel may have scrolled the current cell away; an editor must not
    // open outside the grid. Scrolling first ends no edit: none is open yet.
    if (m_channelGrid->ColWidth(m_curCol) > 0)
        m_channelGrid->ShowCell(m_curRow, m_curCol);
    const QString text = m_channelGrid->TextMatrix(m_curRow, m_curCol);
    const QPoint gridPos = m_channelGrid->pos();

    switch (m_curCol) {
    case ChannelColumn::RxFreq:
    case ChannelColumn::TxFreq:
        m_txtInput->setGeometry(gridPos.x() + m_channelGrid->CellLeft(), gridPos.y() + m_channelGrid->CellTop(),
                                m_channelGrid->CellWidth() - twips(20), m_channelGrid->CellHeight() - twips(20));
        m_txtInput->setMaxLength(9);
        m_txtInput->setText(text);
        m_textEditOpen = true;
        m_txtInput->show();
        m_txtInput->raise();
        m_txtInput->setSelection(0, m_txtInput->text().size());
        m_txtInput->setFocus(Qt::OtherFocusReason);
        break;
    case ChannelColumn::RxTone:
    case ChannelColumn::TxTone: {
        FrmQTDQT picker(m_channelGrid->TextMatrix(0, m_curCol), text, m_language, window());
        picker.exec();
        m_channelGrid->SetTextMatrix(m_curRow, m_curCol, picker.chosenTone());
        m_channelGrid->setFocus(Qt::OtherFocusReason);
        if (picker.chosenTone() != text)
            emit edited(cellStep(m_curRow, m_curCol));
        break;
    }
    case ChannelColumn::Bandwidth:
    case ChannelColumn::Scan:
    case ChannelColumn::Power:
    case ChannelColumn::Lockout: {
        const int height = m_cboInput->sizeHint().height();
        m_cboInput->setGeometry(gridPos.x() + m_channelGrid->CellLeft() - twips(20), gridPos.y() + m_channelGrid->CellTop(),
                                m_channelGrid->CellWidth() + twips(20), height);
        m_cboInput->clear();
        m_cboInput->addItems(ColumnChoices(m_curCol, m_language));
        m_cboInput->setCurrentIndex(m_cboInput->findText(text));
        m_choiceEditOpen = true;
        m_cboInput->show();
        m_cboInput->raise();
        m_cboInput->setFocus(Qt::OtherFocusReason);
        break;
    }
    default:
        break;   // the channel number and the hidden columns have no editor
    }
    // After the picker this is the text it stored.
    m_savedCellText = m_channelGrid->TextMatrix(m_curRow, m_curCol);
}

void ChannelPage::MoveToNextCell()
{
    m_channelGrid->setFocus(Qt::OtherFocusReason);
    int row = m_channelGrid->Row();
    int col = m_channelGrid->Col();
    do {
        if (col == LastCol) {
            col = ChannelColumn::RxFreq;
            row = row == LastRow ? 1 : row + 1;
        } else {
            ++col;
        }
    } while (m_channelGrid->ColWidth(col) == 0);
    m_channelGrid->SetCurrentCell(row, col);
}

void ChannelPage::DeleteChannelRow()
{
    const int row = m_channelGrid->Row();
    const QStringList before = cellTexts();
    m_channelGrid->SetRedraw(false);
    ::DeleteChannelRow(*m_cells, m_data, row);
    m_channelGrid->SetRedraw(true);
    if (cellTexts() != before)
        emit edited({QStringLiteral("删除第%1行").arg(row), QStringLiteral("Remove row %1").arg(row)});
}

bool ChannelPage::InsertChannelRow()
{
    const int row = m_channelGrid->Row();
    const QString last = m_channelGrid->TextMatrix(LastRow, ChannelColumn::RxFreq);
    if (!last.isEmpty()
        && !confirmPushOut(PickText(m_language, "信道 99（%1 MHz）将被挤出表格并删除。继续吗？",
                                    "Channel 99 (%1 MHz) will be pushed out of the table and deleted. Go on?")
                               .arg(last)))
        return false;
    const QStringList before = cellTexts();
    m_channelGrid->SetRedraw(false);
    ::InsertChannelRow(*m_cells, m_data, row);
    m_channelGrid->SetRedraw(true);
    if (cellTexts() != before)
        emit edited({QStringLiteral("在第%1行插入空行").arg(row), QStringLiteral("Insert row %1").arg(row)});
    return true;
}

bool ChannelPage::confirmPushOut(const QString &text)
{
    return ShowMessage(window(), MsgIcon::Question, MsgButtons::OkCancel, m_messageTitle, text, m_language)
           == MsgResult::Ok;
}

DualText ChannelPage::cellStep(int row, int col) const
{
    return {QStringLiteral("信道%1的%2").arg(row).arg(Tr(Texts::gridHeader[col], Language::Chinese)),
            QStringLiteral("%1 of channel %2").arg(Tr(Texts::gridHeader[col], Language::English)).arg(row)};
}

QList<int> ChannelPage::selectedRows() const
{
    QList<int> rows;
    for (const int row : m_channelGrid->SelectedRows()) {
        if (row >= 1 && row <= LastRow)
            rows << row;
    }
    return rows;
}

void ChannelPage::selectRows(int first, int last)
{
    m_channelGrid->SelectRows(first, last);
}

QString ChannelPage::copySelectedChannels() const
{
    const QList<int> rows = selectedRows();
    for (const int row : rows) {
        if (!m_channelGrid->TextMatrix(row, ChannelColumn::RxFreq).isEmpty())
            return QString::fromUtf8(FormatChannelCsv(*m_cells, rows));
    }
    return {};
}

int ChannelPage::eraseSelectedChannels()
{
    CommitCellEdit();
    QList<int> erased;
    m_channelGrid->SetRedraw(false);
    for (const int row : selectedRows()) {
        if (m_channelGrid->TextMatrix(row, ChannelColumn::RxFreq).isEmpty())
            continue;
        StoreRxFreq(*m_cells, m_data, m_bands, m_language, row, QString());
        erased << row;
    }
    m_channelGrid->SetRedraw(true);
    if (!erased.isEmpty()) {
        emit edited({QStringLiteral("删除信道 %1").arg(channelList(erased)),
                     QStringLiteral("Delete channels %1").arg(channelList(erased))});
    }
    return int(erased.size());
}

bool ChannelPage::pasteChannels(const QString &text, QString *error)
{
    CommitCellEdit();
    const int start = m_channelGrid->Row();
    int stored = 0;
    const ChannelImport paste = ReadChannelPaste(text, start, *m_cells, m_bands, m_language, &stored);
    if (!paste.error.isEmpty()) {
        *error = paste.error;
        return false;
    }
    if (stored == 0) {
        *error = PickText(m_language, "粘贴的内容中没有信道", "The pasted text holds no channel");
        return false;
    }
    if (!paste.skipped.isEmpty()
        && !confirmPushOut(PickText(m_language, "只有 %1 个信道能放在第 %2 行以下，其余 %3 个将被舍去。继续吗？",
                                    "Only %1 channels fit below row %2; the other %3 are left out. Go on?")
                               .arg(stored)
                               .arg(start)
                               .arg(paste.skipped.size()))) {
        error->clear();
        return false;
    }
    const QStringList before = cellTexts();
    m_channelGrid->SetRedraw(false);
    ApplyChannelImport(paste, *m_cells, m_data);
    m_channelGrid->SetRedraw(true);
    selectRows(start, start + stored - 1);
    if (cellTexts() != before) {
        emit edited({QStringLiteral("粘贴 %1 个信道").arg(stored),
                     QStringLiteral("Paste %1 channels").arg(stored)});
    }
    return true;
}

ChannelImport ChannelPage::importChannels(const QByteArray &bytes, const QString &fileLabel, const DualText &step)
{
    CommitCellEdit();
    const ChannelImport import = ReadChannelImport(bytes, fileLabel, *m_cells, m_bands, m_language);
    if (!import.error.isEmpty())
        return import;
    const QStringList before = cellTexts();
    m_channelGrid->SetRedraw(false);
    ApplyChannelImport(import, *m_cells, m_data);
    m_channelGrid->SetRedraw(true);
    if (cellTexts() != before)
        emit edited(step);
    return import;
}

const CellTable &ChannelPage::cellTable() const
{
    return *m_cells;
}

QStringList ChannelPage::cellTexts() const
{
    QStringList texts;
    texts.reserve(LastRow * LastCol);
    for (int row = 1; row <= LastRow; ++row) {
        for (int col = ChannelColumn::RxFreq; col <= LastCol; ++col)
            texts << m_channelGrid->TextMatrix(row, col);
    }
    return texts;
}

void ChannelPage::setCellTexts(const QStringList &texts)
{
    if (texts.size() != LastRow * LastCol)
        return;
    m_channelGrid->SetRedraw(false);
    int i = 0;
    for (int row = 1; row <= LastRow; ++row) {
        for (int col = ChannelColumn::RxFreq; col <= LastCol; ++col)
            m_channelGrid->SetTextMatrix(row, col, texts.at(i++));
    }
    m_channelGrid->SetRedraw(true);
}

void ChannelPage::hideEditor(QWidget *editor)
{
    // A hidden editor hands its focus back to the grid, not to whatever
    // widget comes next in the focus chain.
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    if (hadFocus)
        m_channelGrid->setFocus(Qt::OtherFocusReason);
}

void ChannelPage::ValidateTxtInput()
{
    if (!m_textEditOpen)
        return;
    m_textEditOpen = false;
    const QString typed = m_txtInput->text();
    hideEditor(m_txtInput);
    // An unchanged cell is not normalised again.
    if (typed == m_savedCellText)
        return;
    const QString text = TypedFrequencyText(typed);
    const QStringList before = cellTexts();
    if (m_curCol == ChannelColumn::RxFreq) {
        m_channelGrid->SetRedraw(false);
        const bool newChannel = StoreRxFreq(*m_cells, m_data, m_bands, m_language, m_curRow, text);
        m_channelGrid->SetRedraw(true);
        if (newChannel)
            m_channelGrid->SetCurrentCell(m_curRow, ChannelColumn::RxFreq);
    } else if (m_curCol == ChannelColumn::TxFreq) {
        StoreTxFreq(*m_cells, m_bands, m_curRow, text);
    }
    const QString note =
        FrequencyChangeNote(typed, m_channelGrid->TextMatrix(m_curRow, m_curCol), m_bands, m_language);
    if (!note.isEmpty())
        emit valueNormalised(note);
    if (cellTexts() != before)
        emit edited(cellStep(m_curRow, m_curCol));
}

void ChannelPage::ValidateCboInput()
{
    if (!m_choiceEditOpen)
        return;
    m_choiceEditOpen = false;
    const int index = m_cboInput->currentIndex();
    const QString text = m_cboInput->currentText();
    hideEditor(m_cboInput);
    // A cell whose word is not in the list (the drop-down then shows nothing)
    // keeps its word rather than becoming empty.
    if (index >= 0 && text != m_savedCellText) {
        m_channelGrid->SetTextMatrix(m_curRow, m_curCol, text);
        emit edited(cellStep(m_curRow, m_curCol));
    }
}

bool ChannelPage::txtInputKeyPress(int charCode)
{
    if (isFrequencyChar(charCode) || isDecimalComma(charCode) || charCode == KeyBackspace)
        return false;
    if (charCode == KeyEnter) {
        ValidateTxtInput();
        MoveToNextCell();
    } else if (charCode == KeyEscape) {
        m_textEditOpen = false;
        m_channelGrid->SetTextMatrix(m_curRow, m_curCol, m_savedCellText);
        hideEditor(m_txtInput);
        m_channelGrid->setFocus(Qt::OtherFocusReason);
    }
    return true;   // every other character is swallowed
}

bool ChannelPage::cboInputKeyPress(int charCode)
{
    if (charCode == KeyEnter) {
        ValidateCboInput();
        MoveToNextCell();
    } else if (charCode == KeyEscape) {
        // Escape puts the cell's word back but keeps the drop-down open.
        m_cboInput->setCurrentIndex(m_cboInput->findText(m_savedCellText));
    }
    return true;   // typing never selects an item
}

bool ChannelPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_txtInput && watched != m_cboInput)
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        const int charCode = characterOf(static_cast<QKeyEvent *>(event));
        if (charCode == 0)
            return false;   // arrows and other keys without a character act as usual
        return watched == m_txtInput ? txtInputKeyPress(charCode) : cboInputKeyPress(charCode);
    }
    if (event->type() == QEvent::FocusOut) {
        // Validation runs when the focus moves to another control, not when
        // a popup opens or the whole window loses the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == m_txtInput)
                ValidateTxtInput();
            else
                ValidateCboInput();
        }
    }
    return false;
}
