#include "channels/ui/ChannelPage.h"

#include "data/RadioData.h"
#include "foundation/Texts.h"
#include "widgets/Accessibility.h"
#include "widgets/GridControl.h"
#include "widgets/MessageBox.h"
#include "widgets/Twips.h"
#include "channels/ChannelCsv.h"
#include "channels/ChannelEdits.h"
#include "channels/ChannelImport.h"
#include "channels/ChannelOrder.h"
#include "channels/ChannelPaste.h"
#include "channels/ui/TonePicker.h"
#include "channels/ui/GridCellTable.h"
#include "data/ChannelBinding.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr int GridRows = 100;    // header row + channels 1..99
constexpr int GridCols = 11;     // channel number + 10 fields
constexpr int LastRow = GridRows - 1;
constexpr int LastCol = GridCols - 1;

// Geometry in twips. The grid fills the page inside these margins and follows
// its size; the Delete and Add buttons stand in a strip under it, so that they
// never cover a cell.
constexpr int PageMarginTwips = 60, GridTopTwips = 120;
constexpr int ButtonWidth = 1005, ButtonHeight = 300;
constexpr int DeleteButtonLeft = 840, AddButtonLeft = 2280;
// Column widths: the channel number and the lockout column keep theirs; the
// seven columns between share the rest. 2700 = those two columns and 300 for
// the vertical scroll bar.
constexpr int NumberColumnTwips = 1020, LockoutColumnTwips = 1380, FixedColumnsTwips = 2700;
constexpr int SharedColumns = 7;   // columns 1..7
// The fewest channel rows the grid shows at the window's minimum size.
constexpr int MinimumVisibleRows = 8;
// The find box, right of the buttons.
constexpr int FindBoxWidth = 3600;

constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int KeyBackspace = 8;
constexpr int KeyDelete = 127;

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
    // The editors lie inside the grid's table: a screen reader moving
    // between an editor and its cell stays in the same table.
    m_channelGrid->AdoptEditor(m_txtInput);
    m_channelGrid->AdoptEditor(m_cboInput);
    m_txtInput->setFrame(false);
    m_txtInput->hide();
    m_txtInput->installEventFilter(this);
    // What the keys let through, also for a paste: digits, the point and the
    // comma that is read as one.
    m_txtInput->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_txtInput));

    m_cboInput->setEditable(false);
    m_cboInput->hide();
    m_cboInput->installEventFilter(this);
    connect(m_cboInput, &QComboBox::activated, this, [this] {
        emit valueReported(Tr(Texts::a11ySettingValue, m_language)
                               .arg(m_channelGrid->TextMatrix(0, m_curCol), m_cboInput->currentText()));
    });

    m_channelGrid->setObjectName(QStringLiteral("channelGrid"));
    m_channelGrid->installEventFilter(this);
    m_deleteButton = new QPushButton(this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_addButton = new QPushButton(this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    for (QPushButton *button : {m_deleteButton, m_addButton})
        button->setMinimumSize(twips(ButtonWidth), twips(ButtonHeight));
    m_findBox = new QLineEdit(this);
    m_findBox->setObjectName(QStringLiteral("findBox"));
    m_findBox->setClearButtonEnabled(true);
    m_findBox->setMinimumWidth(twips(FindBoxWidth));
    m_findBox->installEventFilter(this);

    // The grid takes every pixel the window gives the page; the buttons keep
    // their designed places in the strip under it. The editors lie inside
    // the grid, over its cells.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addSpacing(twips(DeleteButtonLeft));
    buttons->addWidget(m_deleteButton);
    buttons->addSpacing(twips(AddButtonLeft - DeleteButtonLeft - ButtonWidth));
    buttons->addWidget(m_addButton);
    buttons->addStretch(1);
    buttons->addWidget(m_findBox);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips(PageMarginTwips), twips(GridTopTwips), twips(PageMarginTwips),
                               twips(PageMarginTwips));
    layout->setSpacing(twips(PageMarginTwips));
    layout->addWidget(m_channelGrid, 1);
    layout->addLayout(buttons);
    // A press (not a click) runs the command; the open editor has already
    // validated by then, because the press took its focus.
    connect(m_deleteButton, &QPushButton::pressed, this, &ChannelPage::DeleteChannelRow);
    connect(m_addButton, &QPushButton::pressed, this, &ChannelPage::InsertChannelRow);

    m_channelGrid->SetRowSelection(true);
    m_channelGrid->SetRowDragging(true);
    connect(m_channelGrid, &GridControl::RowsDropped, this, &ChannelPage::moveSelectedRowsBefore);
    // Tab and Ctrl+Tab in the grid itself (an open editor has its own Tab).
    m_channelGrid->view()->installEventFilter(this);
    connect(m_channelGrid, &GridControl::KeyPress, this, &ChannelPage::gridKeyPress);
    connect(m_channelGrid, &GridControl::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint) {
                gridMouseDown(button, modifiers);
            });
    // A drop-down opened by a click shows its list once the button is up, so
    // that the release does not land on an item of the list.
    connect(m_channelGrid, &GridControl::MouseUp, this, [this] {
        if (m_listOnRelease && m_choiceEditOpen)
            QTimer::singleShot(0, m_cboInput, [this] {
                if (m_choiceEditOpen)
                    m_cboInput->showPopup();
            });
        m_listOnRelease = false;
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

    m_channelGrid->SetColWidth(0, twips(NumberColumnTwips));
    m_channelGrid->SetColAlignment(0, Qt::AlignCenter);
    for (int col = 1; col < GridCols; ++col)
        m_channelGrid->SetColAlignment(col, Qt::AlignCenter);
    m_channelGrid->SetColWidth(ChannelColumn::Lockout, twips(LockoutColumnTwips));
    m_channelGrid->SetColWidth(ChannelColumn::Name, 0);
    m_channelGrid->SetColWidth(ChannelColumn::Scrambler, 0);
    m_minColumnWidth = minimumSharedColumnWidth();
    fitColumns();
    // The window never gets so small that a column or the scroll bar is cut.
    const QTableView *view = m_channelGrid->view();
    m_channelGrid->setMinimumSize(gridChromeWidth() + twips(NumberColumnTwips) + twips(LockoutColumnTwips)
                                      + SharedColumns * m_minColumnWidth,
                                  2 * view->frameWidth() + m_channelGrid->RowHeight(0)
                                      + MinimumVisibleRows * m_channelGrid->RowHeight(1));

    // The row numbers in one change of the row headers, not 99.
    m_channelGrid->SetRedraw(false);
    for (int row = 1; row < GridRows; ++row)
        m_channelGrid->SetTextMatrix(row, ChannelColumn::Number, QString::number(row));
    m_channelGrid->SetRedraw(true);
    m_channelGrid->SetCurrentCell(1, ChannelColumn::RxFreq);
    // A cell is spoken with its channel and column, an empty one as empty.
    m_channelGrid->SetCellDescriber([this](int row, int col) {
        const QString text = m_channelGrid->TextMatrix(row, col);
        return Tr(Texts::a11yCell, m_language)
            .arg(m_channelGrid->TextMatrix(row, ChannelColumn::Number), m_channelGrid->TextMatrix(0, col),
                 text.isEmpty() ? Tr(Texts::a11yEmpty, m_language) : text);
    });
}

int ChannelPage::gridChromeWidth() const
{
    const QTableView *view = m_channelGrid->view();
    return 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
}

int ChannelPage::minimumSharedColumnWidth() const
{
    // The widest header or value the seven columns show, in either language.
    const QFontMetrics cells = m_channelGrid->view()->fontMetrics();
    const QFontMetrics headers = m_channelGrid->view()->horizontalHeader()->fontMetrics();
    int widest = cells.horizontalAdvance(QStringLiteral("446.00625"));
    for (const Language language : {Language::English, Language::Chinese}) {
        for (int col = ChannelColumn::RxFreq; col <= SharedColumns; ++col) {
            widest = std::max(widest, headers.horizontalAdvance(Tr(Texts::gridHeader[col], language)));
            for (const QString &word : ColumnChoices(col, language))
                widest = std::max(widest, cells.horizontalAdvance(word));
        }
    }
    return widest + 2 * cells.averageCharWidth();
}

void ChannelPage::fitColumns()
{
    if (m_minColumnWidth == 0)
        return;   // not laid out yet
    // The designed rule, applied to the grid's width now: the seven columns
    // share what the channel number, the lockout column and the scroll bar
    // leave. Never wider than fits beside them, so the lockout column is
    // never cut; never narrower than their texts.
    const int designed = twips(int(std::lround((toTwips(m_channelGrid->width()) - FixedColumnsTwips) / 7.0)));
    const int room =
        m_channelGrid->width() - gridChromeWidth() - twips(NumberColumnTwips) - twips(LockoutColumnTwips);
    const int width = std::max(m_minColumnWidth, std::min(designed, room / SharedColumns));
    for (int col = ChannelColumn::RxFreq; col <= SharedColumns; ++col)
        m_channelGrid->SetColWidth(col, width);
    placeOpenEditor();
}

void ChannelPage::DisplayTexts()
{
    // The column titles in one change of the headers.
    m_channelGrid->SetRedraw(false);
    for (int col = 0; col < GridCols; ++col)
        m_channelGrid->SetTextMatrix(0, col, Tr(Texts::gridHeader[col], m_language));
    m_channelGrid->SetRedraw(true);
    m_deleteButton->setText(Tr(Texts::btnDelete, m_language));
    m_addButton->setText(Tr(Texts::btnAdd, m_language));
    m_findBox->setPlaceholderText(Tr(Texts::findPlaceholder, m_language));
    m_findBox->setToolTip(Tr(Texts::findTip, m_language));
    // What screen readers say of the controls whose captions are short.
    Accessibility::name(m_channelGrid, Tr(Texts::a11yChannelGrid, m_language));
    Accessibility::name(m_channelGrid->view(), Tr(Texts::a11yChannelGrid, m_language));
    Accessibility::name(m_deleteButton, m_deleteButton->text(), Tr(Texts::a11yDelete, m_language));
    Accessibility::name(m_addButton, m_addButton->text(), Tr(Texts::a11yAdd, m_language));
    Accessibility::name(m_findBox, Tr(Texts::a11yFind, m_language), m_findBox->toolTip());
    nameEditors();
}

void ChannelPage::nameEditors()
{
    // The editors are named by the cell they edit.
    const QString name = Tr(Texts::a11yCellEditor, m_language)
                             .arg(m_channelGrid->TextMatrix(0, m_curCol), QString::number(m_curRow));
    m_txtInput->setAccessibleName(name);
    m_cboInput->setAccessibleName(name);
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
    // One click on a word cell shows its choices.
    m_listOnRelease = m_choiceEditOpen;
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
    nameEditors();

    switch (m_curCol) {
    case ChannelColumn::RxFreq:
    case ChannelColumn::TxFreq:
        if (!m_txtInputFontSet) {
            // Set when first needed: finding the face costs a font search
            // that the window's first paint can do without.
            m_txtInputFontSet = true;
            QFont editFont(QStringLiteral("宋体"));
            editFont.setPointSizeF(10.5);
            m_txtInput->setFont(editFont);
        }
        m_txtInput->setMaxLength(9);
        m_txtInput->setText(text);
        m_textEditOpen = true;
        placeOpenEditor();
        m_txtInput->show();
        m_txtInput->raise();
        m_txtInput->setSelection(0, m_txtInput->text().size());
        m_txtInput->setFocus(Qt::OtherFocusReason);
        break;
    case ChannelColumn::RxTone:
    case ChannelColumn::TxTone: {
        // The picker's title names the column and the channel.
        const QString title = Tr(Texts::a11yToneTitle, m_language)
                                  .arg(m_channelGrid->TextMatrix(0, m_curCol), QString::number(m_curRow));
        TonePicker picker(title, text, m_language, window());
        picker.exec();
        m_channelGrid->setFocus(Qt::OtherFocusReason);
        // A cancelled picker leaves the cell as it was.
        if (const std::optional<QString> tone = picker.chosenTone()) {
            m_channelGrid->SetTextMatrix(m_curRow, m_curCol, *tone);
            if (*tone != text)
                emit edited(cellStep(m_curRow, m_curCol));
        }
        break;
    }
    case ChannelColumn::Bandwidth:
    case ChannelColumn::Scan:
    case ChannelColumn::Power:
    case ChannelColumn::Lockout: {
        m_cboInput->clear();
        m_cboInput->addItems(ColumnChoices(m_curCol, m_language));
        m_cboInput->setCurrentIndex(m_cboInput->findText(text));
        m_choiceEditOpen = true;
        placeOpenEditor();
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

void ChannelPage::placeOpenEditor()
{
    // Exactly over the cell being edited, also after the grid changed size.
    QRect cell = m_channelGrid->CellRect(m_curRow, m_curCol);
    cell.moveTopLeft(m_channelGrid->view()->mapFrom(m_channelGrid, cell.topLeft()));
    if (m_textEditOpen)
        m_txtInput->setGeometry(cell.x(), cell.y(), cell.width() - twips(20), cell.height() - twips(20));
    if (m_choiceEditOpen)
        m_cboInput->setGeometry(cell.x() - twips(20), cell.y(), cell.width() + twips(20),
                                m_cboInput->sizeHint().height());
}

void ChannelPage::MoveToNextCell()
{
    moveToCell(+1);
}

void ChannelPage::MoveToPreviousCell()
{
    moveToCell(-1);
}

void ChannelPage::moveToCell(int step)
{
    // Column by column through the shown columns 1..10, row after row; past
    // row 99 to row 1 and before row 1 to row 99.
    m_channelGrid->setFocus(Qt::OtherFocusReason);
    int row = m_channelGrid->Row();
    int col = m_channelGrid->Col();
    do {
        col += step;
        if (col > LastCol) {
            col = ChannelColumn::RxFreq;
            row = row == LastRow ? 1 : row + 1;
        } else if (col < ChannelColumn::RxFreq) {
            col = LastCol;
            row = row == 1 ? LastRow : row - 1;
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

ChannelPage::CopiedChannels ChannelPage::copySelectedChannels() const
{
    QList<int> rows = selectedRows();
    const auto empty = [this](int row) { return m_channelGrid->TextMatrix(row, ChannelColumn::RxFreq).isEmpty(); };
    while (!rows.isEmpty() && empty(rows.first()))
        rows.removeFirst();
    while (!rows.isEmpty() && empty(rows.last()))
        rows.removeLast();
    CopiedChannels copied;
    if (rows.isEmpty())
        return copied;
    copied.tabSeparated = FormatChannelLines(*m_cells, rows, QLatin1Char('\t'), true);
    copied.csv = FormatChannelLines(*m_cells, rows, QLatin1Char(','), true);
    copied.channels = int(std::count_if(rows.begin(), rows.end(), [&empty](int row) { return !empty(row); }));
    return copied;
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

PasteTarget ChannelPage::pasteTarget() const
{
    PasteTarget target;
    target.rows = selectedRows();
    // Cells of one column (not whole rows) take single values.
    const QList<int> cols = m_channelGrid->SelectedCols();
    if (cols.size() == 1)
        target.column = cols.first();
    return target;
}

bool ChannelPage::pasteChannels(const QString &text, QString *error)
{
    CommitCellEdit();
    const ChannelPaste paste = ReadChannelPaste(text, pasteTarget(), *m_cells, m_bands, m_language);
    if (!paste.result.error.isEmpty()) {
        *error = paste.result.error;
        return false;
    }
    if (paste.filled.isEmpty()) {
        *error = paste.intoCells ? PickText(m_language, "没有粘贴任何内容：所选的单元格所在的行没有信道",
                                            "Nothing pasted: the selected cells are in rows without a channel")
                                 : PickText(m_language, "粘贴的内容中没有信道", "The pasted text holds no channel");
        return false;
    }
    // Channels are never replaced, nor lines dropped, without asking.
    QStringList question;
    if (!paste.intoCells && !paste.replaced.isEmpty()) {
        question << PickText(m_language, "粘贴将替换信道 %1。", "The paste replaces channels %1.")
                        .arg(channelList(paste.replaced));
    }
    if (!paste.result.skipped.isEmpty()) {
        constexpr int Shown = 10;
        question << PickText(m_language, "以下 %1 行不能粘贴，将被舍去：", "These %1 lines are left out:")
                        .arg(paste.result.skipped.size());
        question << paste.result.skipped.mid(0, Shown);
        if (paste.result.skipped.size() > Shown)
            question << PickText(m_language, "……另有 %1 行", "... and %1 more").arg(paste.result.skipped.size() - Shown);
    }
    if (!question.isEmpty()) {
        question << PickText(m_language, "继续吗？", "Go on?");
        if (!confirmPushOut(question.join(QLatin1Char('\n')))) {
            error->clear();
            return false;
        }
    }
    const QStringList before = cellTexts();
    m_channelGrid->SetRedraw(false);
    ApplyChannelImport(paste.result, *m_cells, m_data);
    m_channelGrid->SetRedraw(true);
    if (!paste.intoCells)
        m_channelGrid->SelectRows(paste.filled);
    if (cellTexts() == before)
        return true;
    const int count = int(paste.filled.size());
    emit edited(paste.intoCells ? DualText{QStringLiteral("粘贴到 %1 个单元格").arg(count),
                                           QStringLiteral("Paste into %1 cells").arg(count)}
                                : DualText{QStringLiteral("粘贴 %1 行").arg(count),
                                           QStringLiteral("Paste %1 rows").arg(count)});
    return true;
}

bool ChannelPage::reorderRows(const RowOrder &order, const DualText &step)
{
    if (order.isIdentity())
        return false;
    const QList<int> after = order.rowsAfter(selectedRows());
    m_channelGrid->SetRedraw(false);
    ReorderChannelRows(*m_cells, m_data, order);
    m_channelGrid->SetRedraw(true);
    // The selection goes with its channels; the first of them is current.
    m_channelGrid->SelectRows(after);
    if (!after.isEmpty())
        m_channelGrid->ShowCell(after.first(), m_channelGrid->Col());
    emit edited(step);
    return true;
}

bool ChannelPage::moveSelectedRows(int step)
{
    CommitCellEdit();
    return reorderRows(MoveRowsByOne(selectedRows(), step),
                       step < 0 ? DualText{QStringLiteral("上移信道"), QStringLiteral("Move Channels Up")}
                                : DualText{QStringLiteral("下移信道"), QStringLiteral("Move Channels Down")});
}

bool ChannelPage::moveSelectedRowsBefore(int before)
{
    CommitCellEdit();
    return reorderRows(MoveRowsBefore(selectedRows(), before),
                       {QStringLiteral("拖动信道"), QStringLiteral("Drag Channels")});
}

int ChannelPage::sortByReceiveFrequency(bool *moved)
{
    CommitCellEdit();
    QList<int> rows = selectedRows();
    if (rows.size() < 2) {
        rows.clear();
        for (int row = 1; row <= LastRow; ++row)
            rows << row;
    }
    const int channels = int(std::count_if(rows.begin(), rows.end(), [this](int row) {
        return !m_channelGrid->TextMatrix(row, ChannelColumn::RxFreq).isEmpty();
    }));
    *moved = reorderRows(SortByReceiveFrequency(*m_cells, rows),
                         {QStringLiteral("按接收频率排序"), QStringLiteral("Sort by Receive Frequency")});
    return channels;
}

HelperResult ChannelPage::helperStep(const HelperResult &result, const QStringList &before, const DualText &step)
{
    if (cellTexts() != before)
        emit edited(step);
    return result;
}

HelperResult ChannelPage::setTransmitOffset(TransmitShift shift, qint64 offsetUnits)
{
    CommitCellEdit();
    const QStringList before = cellTexts();
    return helperStep(::SetTransmitOffset(*m_cells, m_bands, selectedRows(), shift, offsetUnits), before,
                      {QStringLiteral("设置发射差频"), QStringLiteral("Set Transmit Offset")});
}

HelperResult ChannelPage::sameToneBothWays()
{
    CommitCellEdit();
    const QStringList before = cellTexts();
    return helperStep(CopyDecodeToEncode(*m_cells, selectedRows()), before,
                      {QStringLiteral("收发亚音相同"), QStringLiteral("Same Tone Both Ways")});
}

HelperResult ChannelPage::clearTones()
{
    CommitCellEdit();
    const QStringList before = cellTexts();
    return helperStep(::ClearTones(*m_cells, selectedRows(), m_language), before,
                      {QStringLiteral("清除亚音"), QStringLiteral("Clear Tones")});
}

std::optional<FoundCell> ChannelPage::findCell(const QString &query, bool forward)
{
    CommitCellEdit();
    const std::optional<FoundCell> found =
        FindChannelCell(*m_cells, FindQuery(query), m_channelGrid->Row(), m_channelGrid->Col(), forward);
    if (found) {
        m_channelGrid->SetCurrentCell(found->row, found->col);
        m_channelGrid->ShowCell(found->row, found->col);
    }
    return found;
}

ChannelImport ChannelPage::importChannels(const QByteArray &bytes, const QString &fileLabel,
                                          const ImportPlacement &placement)
{
    CommitCellEdit();
    const ChannelImport import =
        ReadChannelImport(bytes, fileLabel, *m_cells, m_bands, m_language, PartialImport::Refuse, placement);
    if (import.error.isEmpty())
        applyChannels(import);
    return import;
}

void ChannelPage::applyChannels(const ChannelImport &channels)
{
    m_channelGrid->SetRedraw(false);
    ApplyChannelImport(channels, *m_cells, m_data);
    m_channelGrid->SetRedraw(true);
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
    // The grid takes the focus before the editor hides: a focused widget
    // that hides passes the focus down the chain first (the Del button), and
    // screen readers would speak that control and then the whole grid again.
    if (editor->hasFocus())
        m_channelGrid->setFocus(Qt::OtherFocusReason);
    editor->hide();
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
    if (isFrequencyChar(charCode) || isDecimalComma(charCode) || charCode == KeyBackspace || charCode == KeyDelete)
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

void ChannelPage::leaveGrid(bool forward)
{
    // The next control in the focus chain that takes the focus and lies
    // outside the grid.
    QWidget *grid = m_channelGrid->view();
    QWidget *next = forward ? grid->nextInFocusChain() : grid->previousInFocusChain();
    while (next && next != grid) {
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)
            && !m_channelGrid->isAncestorOf(next)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    }
}

bool ChannelPage::gridViewKeyPress(const QKeyEvent *key)
{
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    // Ctrl+Tab leaves the grid; Tab and Shift+Tab go from cell to cell, as
    // they do out of an open editor.
    if (key->modifiers() & Qt::ControlModifier)
        leaveGrid(!back);
    else if (back)
        MoveToPreviousCell();
    else
        MoveToNextCell();
    return true;
}

bool ChannelPage::findBoxKeyPress(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit findRequested(!(key->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Escape:
        m_channelGrid->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

bool ChannelPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_channelGrid && event->type() == QEvent::Resize)
        fitColumns();
    if (event->type() == QEvent::KeyPress && watched == m_channelGrid->view())
        return gridViewKeyPress(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::KeyPress && watched == m_findBox)
        return findBoxKeyPress(static_cast<QKeyEvent *>(event));
    if (watched != m_txtInput && watched != m_cboInput)
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Tab leaves the editor as Enter does (the value validated and
            // stored), to the next cell; Shift+Tab to the previous one.
            if (watched == m_txtInput)
                ValidateTxtInput();
            else
                ValidateCboInput();
            if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier))
                MoveToNextCell();
            else
                MoveToPreviousCell();
            return true;
        }
        // The text box's editing commands (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+Z...)
        // work as in any text box; a paste is held to the same characters.
        if (watched == m_txtInput && (key->modifiers() & Qt::ControlModifier))
            return false;
        const int charCode = characterOf(key);
        if (charCode == 0)
            return false;   // arrows and other keys without a character act as usual
        return watched == m_txtInput ? txtInputKeyPress(charCode) : cboInputKeyPress(charCode);
    }
    if (event->type() == QEvent::FocusOut) {
        // Validation runs when the focus moves to another control, not when
        // a popup opens or the whole window loses the focus. The drop-down's
        // own list takes the focus in two steps, the second an ordinary focus
        // change: while a popup is open, nothing has been left.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
            && !QApplication::activePopupWidget()) {
            if (watched == m_txtInput)
                ValidateTxtInput();
            else
                ValidateCboInput();
        }
    }
    return false;
}
