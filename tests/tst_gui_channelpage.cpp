/*
 * Drives a ChannelPage through its channel grid with simulated keys and mouse clicks, then checks
 * the cell texts, which editor is open and where it lies, the signals the page emits and the bytes
 * it writes into its RadioData. For every test, init builds a fresh image with channels in rows 1
 * to 50 and 99, shows the page and gives the grid focus. cleanup deletes the page and the image so
 * that no state carries from one test to the next. Most tests set the current cell, open an editor
 * with a key or a click, act inside the text box, drop-down or tone picker, and then compare
 * cells. Most grid changes reach the image when StoreAllChannels runs; erasing a receive frequency
 * writes at once.
 */
#include "GuiTestSupport.h"
#include "TestData.h"
#include "data/Bands.h"
#include "data/RadioData.h"
#include "widgets/GridControl.h"
#include "widgets/Twips.h"
#include "channels/ui/ChannelPage.h"
#include "channels/ui/TonePicker.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace Col = ChannelColumn;

namespace {

// Gives channel n a frequency 12.5 kHz above channel n-1, printed with five decimals as the grid
// shows it: n=5 gives 140.0625, which prints as "140.06250", and n=50 gives "140.62500". Both stay
// inside the 136 to 174 band set in init.
QString freqOf(int n)
{
    return QString::number(140.0 + n * 0.0125, 'f', 5);
}

} // namespace

// Each private slot is one QtTest case, and each _data slot feeds rows to the case of the same
// name. init and cleanup run around every case, so each case starts on the same freshly built
// page.
class TestChannelPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void setupLaysOutTheGridAndTexts();
    void typingIntoAnEmptyRowCreatesAChannelWithDefaults();
    void typingOverAnExistingFrequencyChangesOnlyThatCell();
    void keysThatDoNotFitOpenNothing_data();
    void keysThatDoNotFitOpenNothing();
    void enterWalksTheEditableColumns_data();
    void enterWalksTheEditableColumns();
    void escapeInTheTextBoxRestoresTheCell();
    void escapeInTheDropDownRestoresTheWordAndStaysOpen();
    void clickOnAnEmptyRowOpensTheReceiveEditorOverItsCell();
    void dropDownLiesOverItsCell();
    void closedDropDownReportsItsNewValue();
    void editingACellScrolledAwayBringsItBack();
    void clickingAnotherCellValidatesTheOpenEditor();
    void scrollingStoresTheTypedFrequency();
    void erasingTheReceiveFrequencyBlanksTheRecordAtOnce();
    void deleteMovesRowsUpAndReloadShowsNoDuplicate();
    void addMovesRowsDownAndDropsRow99();
    void editingAndStoringWritesExactlyTheBytes();
    void commitCellEditEndsTheOpenEditor();
    void toneColumnOpensThePickerOnItsCell();
    void escapeInThePickerLeavesTheCell();
    void tabStoresTheEditAndMoves_data();
    void tabStoresTheEditAndMoves();
    void editingKeysWorkInTheTextBox();
    void keysAnEditorLeavesAloneMoveNoCell_data();
    void keysAnEditorLeavesAloneMoveNoCell();
    void theGridFollowsThePageSize();

private:
    // The QTableView inside the page's GridControl. Key clicks meant for the grid go to this view,
    // and focus checks compare against it.
    QTableView *gridView() const { return m_page->channelGrid()->view(); }
    // Where a widget lies on the page (the editors lie inside the grid).
    QRect onPage(const QWidget *widget) const { return QRect(widget->mapTo(m_page, QPoint(0, 0)), widget->size()); }
    // Reloads every channel from the image into the grid.
    void showAll();
    // Opens the editor of a cell the way a user would: it makes the cell current, gives the view
    // focus so the key lands there, and presses Return.
    void openEditorWithEnter(int row, int col);

    // What the page edits.
    struct Image
    {
        RadioData radioData;
        Bands bands;
    };
    // Created in init and deleted in cleanup, so each test starts from the same channels and
    // bytes.
    Image *m_image = nullptr;
    // Built over the image's radioData and bands. Tests read m_image->radioData after storing, so
    // the page writes into that same object.
    ChannelPage *m_page = nullptr;
};

void TestChannelPage::init()
{
    RecordBoxes();
    m_image = new Image;
    // Three band entries: the first two span 136 to 174 and the third spans 87.5 to 108. The 174
    // upper limit is the value a too-high typed frequency is clamped to.
    m_image->bands.BandLow = {136.0f, 136.0f, 87.5f};
    m_image->bands.BandHigh = {174.0f, 174.0f, 108.0f};
    ChannelRows rows;
    // Channels 1 to 50 each get the same receive and transmit frequency from freqOf, decode "88.5"
    // and encode "None". Rows 51 to 98 stay empty, and the delete and add tests depend on that
    // gap.
    for (int n = 1; n <= 50; ++n)
        rows.append({QString::number(n), freqOf(n), freqOf(n), "88.5", "None"});
    // Row 99 is occupied so that Add has a channel to push out and Delete has one to move up to
    // row 98.
    rows.append({"99", "170.00000", "170.00000", "D023N", "D023N"});
    RadioData erased;
    // Sets 99 records of 16 bytes (1584 bytes) starting at 0x100 to 0xFF before the channels are
    // written over them.
    erased.fill(0x100, 99 * 16, 0xFF);
    m_image->radioData = WithChannels(erased, rows);

    m_page = new ChannelPage(m_image->radioData, m_image->bands);
    // Sizes the page in twips through twips(). The layout and size tests start from this size.
    m_page->resize(twips(13605), twips(7780));
    m_page->SetupChannelGrid();
    m_page->DisplayTexts();
    m_page->ShowAllChannels();
    m_page->show();
    // If the window is never exposed, the check fails inside init and the test stops before any
    // input is simulated.
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    m_page->activateWindow();
    // Key clicks sent to gridView() need the grid to hold focus, or typing opens no editor.
    gridView()->setFocus();
}

void TestChannelPage::cleanup()
{
    SetMessageBoxHook(nullptr);
    // Deletes the page before the image it writes into.
    delete m_page;
    delete m_image;
    m_page = nullptr;
    m_image = nullptr;
}

void TestChannelPage::showAll()
{
    m_page->ShowAllChannels();
}

void TestChannelPage::openEditorWithEnter(int row, int col)
{
    m_page->channelGrid()->SetCurrentCell(row, col);
    gridView()->setFocus();
    QTest::keyClick(gridView(), Qt::Key_Return);
}

void TestChannelPage::setupLaysOutTheGridAndTexts()
{
    GridControl *grid = m_page->channelGrid();
    // 100 rows: header row 0 and channel rows 1 to 99. 11 columns: the number column, eight
    // visible data columns and the hidden columns 9 and 10.
    QCOMPARE(grid->Rows(), 100);
    QCOMPARE(grid->Cols(), 11);
    // Columns 9 and 10 exist but have zero width, so they hold data without being seen.
    QCOMPARE(grid->ColWidth(9), 0);
    QCOMPARE(grid->ColWidth(10), 0);
    for (int col = 0; col <= 10; ++col)
        QCOMPARE(grid->ColAlignment(col), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(grid->TextMatrix(1, 0), QString("1"));
    QCOMPARE(grid->TextMatrix(99, 0), QString("99"));
    QCOMPARE(grid->TextMatrix(0, 1), QString("Rx Freq"));
    QCOMPARE(grid->TextMatrix(0, 8), QString("BCL"));
    QCOMPARE(m_page->deleteButton()->text(), QString("Del"));
    // After setup the current cell is the first receive frequency, (1, 1).
    QCOMPARE(grid->Row(), 1);
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(grid->TextMatrix(5, 1), freqOf(5));
    QCOMPARE(grid->TextMatrix(5, 3), QString("88.5"));

    // Changing the language alone does not relabel anything; DisplayTexts has to run again for the
    // header and the buttons to change.
    m_page->setLanguage(Language::Chinese);
    m_page->DisplayTexts();
    QCOMPARE(grid->TextMatrix(0, 1), QString("接收频率"));
    QCOMPARE(m_page->addButton()->text(), QString("添加"));
}

void TestChannelPage::typingIntoAnEmptyRowCreatesAChannelWithDefaults()
{
    const RadioData before = m_image->radioData;
    // Row 60 is empty. Typing a digit on any of its columns starts the edit in the receive column,
    // which is why curCol becomes 1 even though column 5 was current.
    m_page->channelGrid()->SetCurrentCell(60, 5);
    QTest::keyClick(gridView(), '1');
    QVERIFY(m_page->txtInput()->isVisible());
    QCOMPARE(m_page->curCol(), 1);
    QCOMPARE(m_page->txtInput()->text(), QString("1"));
    // The first digit from the grid plus these keys give "145.006". The cell then shows
    // "145.00625", and the transmit column takes the same value.
    QTest::keyClicks(m_page->txtInput(), "45.006");
    QTest::keyClick(m_page->txtInput(), Qt::Key_Return);

    GridControl *grid = m_page->channelGrid();
    // Columns 1 to 10 of the new channel: both frequencies, then the default words, with hidden
    // column 10 empty.
    const QStringList expected{"145.00625", "145.00625", "None", "None", "Wide", "Add", "High", "Off", "Off", ""};
    for (int col = 1; col <= 10; ++col)
        QCOMPARE(grid->TextMatrix(60, col), expected[col - 1]);
    QVERIFY(!m_page->txtInput()->isVisible());
    // The new channel became (60, 1); Enter moved on to (60, 2).
    QCOMPARE(grid->Row(), 60);
    QCOMPARE(grid->Col(), 2);
    QVERIFY(gridView()->hasFocus());
    // Nothing reaches the image before a commit.
    QVERIFY(m_image->radioData == before);
}

void TestChannelPage::typingOverAnExistingFrequencyChangesOnlyThatCell()
{
    GridControl *grid = m_page->channelGrid();
    QStringList rowBefore;
    for (int col = 1; col <= 10; ++col)
        rowBefore << grid->TextMatrix(5, col);
    grid->SetCurrentCell(5, 1);
    // The digit starts the edit with the box holding just "4" and the cursor after it, so the
    // typed keys append to make "438.1".
    QTest::keyClick(gridView(), '4');
    QCOMPARE(m_page->txtInput()->text(), QString("4"));
    QCOMPARE(m_page->txtInput()->cursorPosition(), 1);
    QTest::keyClicks(m_page->txtInput(), "38.1");
    QTest::keyClick(m_page->txtInput(), Qt::Key_Return);
    // Above the band: clamped to its upper limit, nothing else changes.
    QCOMPARE(grid->TextMatrix(5, 1), QString("174.00000"));
    for (int col = 2; col <= 10; ++col)
        QCOMPARE(grid->TextMatrix(5, col), rowBefore[col - 1]);

    // Confirming without typing stores nothing, not even a normalised form.
    grid->SetTextMatrix(5, 2, "150.1");
    openEditorWithEnter(5, 2);
    QVERIFY(m_page->txtInput()->isVisible());
    QCOMPARE(m_page->txtInput()->selectedText(), QString("150.1"));
    QTest::keyClick(m_page->txtInput(), Qt::Key_Return);
    QCOMPARE(grid->TextMatrix(5, 2), QString("150.1"));
}

void TestChannelPage::keysThatDoNotFitOpenNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<char>("key");
    // Each row puts a key on a cell whose editor cannot accept it: letters and blanks on
    // frequencies, digits on tone or word columns, and a letter on an empty row.
    QTest::newRow("letter on a frequency") << 5 << 1 << 'a';
    QTest::newRow("blank on a frequency") << 5 << 2 << ' ';
    QTest::newRow("digit on a tone") << 5 << 3 << '1';
    QTest::newRow("digit on a word") << 5 << 7 << '1';
    QTest::newRow("letter on an empty row") << 70 << 6 << 'x';
}

void TestChannelPage::keysThatDoNotFitOpenNothing()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(char, key);
    m_page->channelGrid()->SetCurrentCell(row, col);
    QTest::keyClick(gridView(), key);
    QVERIFY(!m_page->txtInput()->isVisible());
    QVERIFY(!m_page->cboInput()->isVisible());
    // A digit on a tone column must not open the modal tone picker either.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestChannelPage::enterWalksTheEditableColumns_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextCol");
    // Enter on an open editor stores it and moves right. From lockout, column 8, it goes to column
    // 1 of the next row, and from row 99 it wraps to row 1.
    QTest::newRow("receive -> transmit") << 5 << 1 << 5 << 2;
    QTest::newRow("transmit -> decode") << 5 << 2 << 5 << 3;
    QTest::newRow("bandwidth -> scan") << 5 << 5 << 5 << 6;
    QTest::newRow("power -> lockout") << 5 << 7 << 5 << 8;
    QTest::newRow("lockout -> next row") << 5 << 8 << 6 << 1;
    QTest::newRow("row 99 wraps to row 1") << 99 << 8 << 1 << 1;
}

void TestChannelPage::enterWalksTheEditableColumns()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, nextRow);
    QFETCH(int, nextCol);
    openEditorWithEnter(row, col);
    // Columns 1 and 2 edit in the text box. The other columns used here edit in the drop-down.
    QWidget *editor = col <= 2 ? static_cast<QWidget *>(m_page->txtInput()) : m_page->cboInput();
    QVERIFY(editor->isVisible());
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_page->channelGrid()->Row(), nextRow);
    QCOMPARE(m_page->channelGrid()->Col(), nextCol);
    // The move opens no editor; the next Enter does.
    QVERIFY(!m_page->txtInput()->isVisible());
    QVERIFY(!m_page->cboInput()->isVisible());
}

void TestChannelPage::escapeInTheTextBoxRestoresTheCell()
{
    GridControl *grid = m_page->channelGrid();
    grid->SetCurrentCell(5, 1);
    QTest::keyClick(gridView(), '9');
    QTest::keyClicks(m_page->txtInput(), "9x-");
    // The text box rejects keys that cannot form a frequency, so only the digits remain.
    QCOMPARE(m_page->txtInput()->text(), QString("99"));   // letters and '-' swallowed
    QTest::keyClick(m_page->txtInput(), Qt::Key_Escape);
    QVERIFY(!m_page->txtInput()->isVisible());
    // Escape brings back the stored text "140.06250", not the partly typed "99".
    QCOMPARE(grid->TextMatrix(5, 1), freqOf(5));
    QVERIFY(gridView()->hasFocus());
    // Leaving afterwards validates nothing more.
    m_page->CommitCellEdit();
    QCOMPARE(grid->TextMatrix(5, 1), freqOf(5));
}

void TestChannelPage::escapeInTheDropDownRestoresTheWordAndStaysOpen()
{
    GridControl *grid = m_page->channelGrid();
    openEditorWithEnter(5, 8);
    QComboBox *combo = m_page->cboInput();
    QVERIFY(combo->isVisible());
    // The lockout drop-down offers three words: Off, Carrier and QTDcs, in that order.
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(2), QString("QTDcs"));
    QCOMPARE(combo->currentText(), QString("Off"));
    // A letter key leaves the choice alone. Only the arrow keys change it.
    QTest::keyClick(combo, 'c');   // typing never selects an item
    QCOMPARE(combo->currentText(), QString("Off"));
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QString("Carrier"));
    QTest::keyClick(combo, Qt::Key_Escape);
    // Escape undoes the choice but keeps the drop-down open with focus. The cell never changed,
    // because the choice was not stored.
    QCOMPARE(combo->currentText(), QString("Off"));
    QVERIFY(combo->isVisible());
    QVERIFY(combo->hasFocus());
    QCOMPARE(grid->TextMatrix(5, 8), QString("Off"));

    // Two Downs from Off reach the third item, QTDcs, and Return stores it and closes the
    // drop-down.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(grid->TextMatrix(5, 8), QString("QTDcs"));
    QVERIFY(!combo->isVisible());
}

void TestChannelPage::clickOnAnEmptyRowOpensTheReceiveEditorOverItsCell()
{
    GridControl *grid = m_page->channelGrid();
    // Scrolls so that row 60 is on screen before its cell is clicked.
    grid->SetTopRow(52);
    const QRect cell = grid->CellRect(60, 6);
    // Clicks column 6 of empty row 60. The editor opens on the receive column of that row instead,
    // so the first value entered is a frequency.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, cell.center()));
    QLineEdit *text = m_page->txtInput();
    QVERIFY(text->isVisible());
    QVERIFY(text->hasFocus());
    QCOMPARE(m_page->curRow(), 60);
    QCOMPARE(m_page->curCol(), 1);
    const QRect receive = grid->CellRect(60, 1).translated(grid->pos());
    // The text box starts at the cell's top-left corner and fits inside the cell, both in page
    // coordinates.
    QCOMPARE(onPage(text).topLeft(), receive.topLeft());
    QVERIFY(receive.contains(onPage(text)));
    // Nine characters hold a full frequency such as "145.00625".
    QCOMPARE(text->maxLength(), 9);

    // The right button opens nothing.
    QTest::keyClick(text, Qt::Key_Escape);
    // Escape closed the box first, so a box still showing after the right click would prove the
    // right button opened it.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->viewport()->mapFrom(grid, cell.center()));
    QVERIFY(!text->isVisible());
}

// Down on the closed drop-down changes the value with nothing on screen that
// a screen reader would speak: the page reports it.
void TestChannelPage::closedDropDownReportsItsNewValue()
{
    GridControl *grid = m_page->channelGrid();
    QSignalSpy reported(m_page, &ChannelPage::valueReported);
    // Row 4's scan column holds "Add". Enter opens its drop-down with the list still closed.
    grid->SetCurrentCell(4, 6);
    gridView()->setFocus();
    QTest::keyClick(gridView(), Qt::Key_Return);
    QComboBox *combo = m_page->cboInput();
    QVERIFY(combo->isVisible());
    QVERIFY(!combo->view()->isVisible());
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(reported.size(), 1);
    // The report is "<column header>: <new value>", taken from the header cell of column 6 and the
    // drop-down's new text.
    QCOMPARE(reported.at(0).at(0).toString(), QStringLiteral("%1: %2").arg(grid->TextMatrix(0, 6), combo->currentText()));
    QVERIFY(combo->currentText() != QStringLiteral("Add"));
}

void TestChannelPage::dropDownLiesOverItsCell()
{
    GridControl *grid = m_page->channelGrid();
    const QRect cell = grid->CellRect(4, 6);
    // Selects the scan cell of row 4 with a single left click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, cell.center()));
    QComboBox *combo = m_page->cboInput();
    QVERIFY(combo->isVisible());
    const QRect over = cell.translated(grid->pos());
    // The drop-down shares the cell's top and right edges and may reach further left than the
    // cell, so it can be wider than the column.
    QCOMPARE(onPage(combo).y(), over.y());
    QCOMPARE(onPage(combo).right(), over.right());
    QVERIFY(onPage(combo).x() <= over.x());
    QCOMPARE(combo->currentText(), QString("Add"));
    // The one click also shows the list; a choice from it is stored when the
    // editor is left.
    QTRY_VERIFY(combo->view()->isVisible());
    QVERIFY(combo->isVisible());
    // Down then Return inside the open list picks "Del" and closes the list, while the drop-down
    // itself stays open.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->isVisible());
    QVERIFY(combo->isVisible());
    QCOMPARE(combo->currentText(), QString("Del"));
    // A choice from the list stays in the drop-down. The cell changes only when Return in the
    // drop-down stores it.
    QCOMPARE(grid->TextMatrix(4, 6), QString("Add"));
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(grid->TextMatrix(4, 6), QString("Del"));
}

void TestChannelPage::editingACellScrolledAwayBringsItBack()
{
    GridControl *grid = m_page->channelGrid();
    grid->SetCurrentCell(5, 2);
    // Scrolls row 5 out of view while it stays current.
    grid->SetTopRow(60);
    QTest::keyClick(gridView(), '1');
    QVERIFY(m_page->txtInput()->isVisible());
    // Typing scrolls back so the edited row is visible again, and the box is placed on the cell's
    // new position.
    QVERIFY(grid->TopRow() <= 5);
    const QRect cell = grid->CellRect(5, 2).translated(grid->pos());
    QCOMPARE(onPage(m_page->txtInput()).topLeft(), cell.topLeft());
    QVERIFY(grid->geometry().contains(onPage(m_page->txtInput())));
}

void TestChannelPage::clickingAnotherCellValidatesTheOpenEditor()
{
    GridControl *grid = m_page->channelGrid();
    grid->SetCurrentCell(5, 2);
    QTest::keyClick(gridView(), '1');
    // The first digit typed on the grid plus these keys give "150.004".
    QTest::keyClicks(m_page->txtInput(), "50.004");
    const QRect other = grid->CellRect(6, 7);
    // Clicking another cell stores the open edit first. Here "150.004" is stored as "150.00500",
    // and the power cell (6, 7) gets its drop-down.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, other.center()));
    QCOMPARE(grid->TextMatrix(5, 2), QString("150.00500"));
    QVERIFY(!m_page->txtInput()->isVisible());
    QVERIFY(m_page->cboInput()->isVisible());
    QCOMPARE(m_page->curRow(), 6);
    QCOMPARE(m_page->curCol(), 7);
}

void TestChannelPage::scrollingStoresTheTypedFrequency()
{
    GridControl *grid = m_page->channelGrid();
    grid->SetCurrentCell(3, 1);
    QTest::keyClick(gridView(), '1');
    QTest::keyClicks(m_page->txtInput(), "50");
    // Scrolling while the text box is open stores "150" as "150.00000" and closes the box.
    grid->SetTopRow(40);
    QVERIFY(!m_page->txtInput()->isVisible());
    QCOMPARE(grid->TextMatrix(3, 1), QString("150.00000"));

    openEditorWithEnter(45, 5);
    // Bandwidth goes from Wide to Narrow, and the scroll below stores it the same way.
    QTest::keyClick(m_page->cboInput(), Qt::Key_Down);
    grid->SetTopRow(30);
    QVERIFY(!m_page->cboInput()->isVisible());
    QCOMPARE(grid->TextMatrix(45, 5), QString("Narrow"));
}

void TestChannelPage::erasingTheReceiveFrequencyBlanksTheRecordAtOnce()
{
    RadioData expected = m_image->radioData;
    // Expected image: the 16 bytes at 0x160, the row 7 record, set to 0xFF. That address lies in
    // the span init filled with 0xFF.
    expected.fill(0x160, 16, 0xFF);
    openEditorWithEnter(7, 1);
    // Enter opened the box with its whole text selected, so one Backspace empties it.
    QTest::keyClick(m_page->txtInput(), Qt::Key_Backspace);   // the whole text is selected
    QCOMPARE(m_page->txtInput()->text(), QString());
    QTest::keyClick(m_page->txtInput(), Qt::Key_Return);
    // An empty receive frequency blanks all ten columns of the row, and the image changes without
    // StoreAllChannels.
    for (int col = 1; col <= 10; ++col)
        QCOMPARE(m_page->channelGrid()->TextMatrix(7, col), QString());
    QVERIFY(m_image->radioData == expected);
}

void TestChannelPage::deleteMovesRowsUpAndReloadShowsNoDuplicate()
{
    GridControl *grid = m_page->channelGrid();
    QStringList formerRow50;
    for (int col = 1; col <= 8; ++col)
        formerRow50 << grid->TextMatrix(50, col);
    grid->SetCurrentCell(10, 3);
    // Counts model change signals during the delete, so the row shift must arrive as a single
    // dataChanged.
    QSignalSpy repaints(grid->view()->model(), &QAbstractItemModel::dataChanged);
    // The shift happens on the button press; the release afterwards must not delete a second row.
    QTest::mousePress(m_page->deleteButton(), Qt::LeftButton);
    QCOMPARE(repaints.count(), 1);
    QTest::mouseRelease(m_page->deleteButton(), Qt::LeftButton);

    // Each row from 10 to 49 now holds the channel that was one row below it.
    for (int row = 10; row <= 49; ++row)
        QCOMPARE(grid->TextMatrix(row, 1), freqOf(row + 1));
    QCOMPARE(grid->TextMatrix(50, 1), QString());
    QCOMPARE(grid->TextMatrix(99, 1), QString());   // channel 99 moved to row 98
    QCOMPARE(grid->TextMatrix(98, 1), QString("170.00000"));
    QCOMPARE(grid->Row(), 10);
    QCOMPARE(grid->Col(), 3);
    // The current cell stays at (10, 3) and the number column is not shifted: row 10 still reads
    // "10".
    QCOMPARE(grid->TextMatrix(10, 0), QString("10"));

    // Stores and reloads. The channel formerly in row 50 shows only at row 49, and rows 50 and 99
    // stay empty, so no record was left twice in the image.
    m_page->StoreAllChannels();
    m_page->ShowAllChannels();
    for (int col = 1; col <= 8; ++col)
        QCOMPARE(grid->TextMatrix(49, col), formerRow50[col - 1]);
    QCOMPARE(grid->TextMatrix(50, 1), QString());
    QCOMPARE(grid->TextMatrix(99, 1), QString());
}

void TestChannelPage::addMovesRowsDownAndDropsRow99()
{
    GridControl *grid = m_page->channelGrid();
    const QStringList before = m_page->cellTexts();
    const RadioData imageBefore = m_image->radioData;

    // Row 99 holds a channel: Add asks first, and Cancel keeps everything.
    g_answers.push_back(MsgResult::Cancel);
    grid->SetCurrentCell(99, 1);
    QTest::mouseClick(m_page->addButton(), Qt::LeftButton);
    QCOMPARE(g_boxes.size(), 1);
    // Cancel leaves both the grid texts and the image exactly as they were.
    QCOMPARE(m_page->cellTexts(), before);
    QVERIFY(m_image->radioData == imageBefore);

    g_answers.push_back(MsgResult::Ok);
    QTest::mouseClick(m_page->addButton(), Qt::LeftButton);
    QCOMPARE(g_boxes.size(), 2);
    // Ok inserts a row at row 99, and the channel that was there is dropped.
    QCOMPARE(grid->TextMatrix(99, 1), QString());
    m_page->StoreAllChannels();
    m_page->ShowAllChannels();
    QCOMPARE(grid->TextMatrix(99, 1), QString());

    // Row 99 is empty now: nothing is pushed out and nothing is asked.
    grid->SetCurrentCell(2, 1);
    // With row 99 empty, Add asks nothing: the box count stays at 2. A blank row 2 opens and each
    // channel moves down one row, so channel 50 reaches row 51.
    QTest::mouseClick(m_page->addButton(), Qt::LeftButton);
    QCOMPARE(g_boxes.size(), 2);
    QCOMPARE(grid->TextMatrix(2, 1), QString());
    QCOMPARE(grid->TextMatrix(3, 1), freqOf(2));
    QCOMPARE(grid->TextMatrix(51, 1), freqOf(50));
}

void TestChannelPage::editingAndStoringWritesExactlyTheBytes()
{
    // Marks bytes 12, 14 and 15 of row 5's record so the check can see which of them storing
    // rewrites.
    const int base = MemoryMap::channelAddress(5);
    m_image->radioData.set(base + 12, 0x55);
    m_image->radioData.set(base + 14, 0xAB);
    m_image->radioData.set(base + 15, 0xCD);
    RadioData expected = m_image->radioData;

    // Power to Low, lockout to Carrier, transmit frequency retyped.
    openEditorWithEnter(5, 7);
    // Down then Return sets power to Low and moves to lockout, column 8. The grid's Return then
    // opens lockout, where Down then Return picks Carrier.
    QTest::keyClick(m_page->cboInput(), Qt::Key_Down);
    QTest::keyClick(m_page->cboInput(), Qt::Key_Return);
    QTest::keyClick(gridView(), Qt::Key_Return);
    QTest::keyClick(m_page->cboInput(), Qt::Key_Down);
    QTest::keyClick(m_page->cboInput(), Qt::Key_Return);
    // Retypes the transmit frequency as "1" plus "46.52", and CommitCellEdit stores it while the
    // box is still open.
    m_page->channelGrid()->SetCurrentCell(5, 2);
    QTest::keyClick(gridView(), '1');
    QTest::keyClicks(m_page->txtInput(), "46.52");
    m_page->CommitCellEdit();
    m_page->StoreAllChannels();

    // Transmit 146.52000 MHz: 8 BCD digits of 10 Hz, least significant pair first.
    const uint8_t tx[4] = {0x00, 0x20, 0x65, 0x14};
    for (int i = 0; i < 4; ++i)
        expected.set(base + 4 + i, tx[i]);
    // Byte 12 is rewritten to 0x00 while 14 and 15 keep their marks, since expected leaves them
    // unchanged.
    expected.set(base + 12, 0x00);
    expected.set(base + 13, 0x1A);   // scan add, wide, low power, carrier
    // Compares every byte of the image and prints any mismatch in hex, so a stray write anywhere
    // fails the test.
    for (int a = 0; a < RadioData::Size; ++a)
        QVERIFY2(m_image->radioData.at(a) == expected.at(a),
                 qPrintable(QString("%1: %2 != %3").arg(a, 0, 16).arg(m_image->radioData.at(a), 0, 16).arg(expected.at(a), 0, 16)));
}

void TestChannelPage::commitCellEditEndsTheOpenEditor()
{
    GridControl *grid = m_page->channelGrid();
    openEditorWithEnter(8, 6);
    // Scan goes from Add to Del in the open drop-down, and CommitCellEdit stores it and closes the
    // drop-down.
    QTest::keyClick(m_page->cboInput(), Qt::Key_Down);
    m_page->CommitCellEdit();
    QCOMPARE(grid->TextMatrix(8, 6), QString("Del"));
    QVERIFY(!m_page->cboInput()->isVisible());
    // With no editor open it does nothing.
    m_page->CommitCellEdit();
    QCOMPARE(grid->TextMatrix(8, 6), QString("Del"));
}

void TestChannelPage::toneColumnOpensThePickerOnItsCell()
{
    GridControl *grid = m_page->channelGrid();
    grid->SetCurrentCell(5, 3);
    QString caption;
    // The callback runs once the modal TonePicker shows, and it works the picker while the page
    // waits on it.
    const WhenShown<TonePicker> tonePicker([&](TonePicker *picker) {
        caption = picker->windowTitle();
        GridControl *tones = picker->toneGrid();
        // "88.5" is row 1, column 3 and already marked: one click closes with it;
        // pick "100.0" (row 2, column 2) with two clicks instead.
        const QPoint at = tones->viewport()->mapFrom(tones, tones->CellRect(2, 2).center());
        QTest::mouseClick(tones->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(tones->viewport(), Qt::LeftButton, {}, at);
    });
    QTest::keyClick(gridView(), Qt::Key_Return);
    QVERIFY(tonePicker.ran());
    // The picker's caption names the column, Decode, and the channel number, 5.
    QCOMPARE(caption, QString("Decode, channel 5"));
    QCOMPARE(grid->TextMatrix(5, 3), QString("100.0"));
    // Once the picker has closed, no modal window remains.
    QVERIFY(!QApplication::activeModalWidget());
    // The offscreen platform does not activate the window again after the
    // dialog; the grid is the focus the window gets back.
    QCOMPARE(m_page->focusWidget(), gridView());
}

void TestChannelPage::escapeInThePickerLeavesTheCell()
{
    GridControl *grid = m_page->channelGrid();
    // Column 4 is encode, which is "None" on every channel from init.
    grid->SetCurrentCell(5, 4);
    QSignalSpy edits(m_page, &ChannelPage::edited);
    const WhenShown<TonePicker> tonePicker([&](TonePicker *picker) {
        // Another kind and another tone, then Escape: nothing of it is kept.
        QTest::mouseClick(picker->kindButton(TonePicker::KindDQTN), Qt::LeftButton);
        QTest::keyClick(picker->toneGrid()->view(), Qt::Key_Right);
        QTest::keyClick(picker->toneGrid()->view(), Qt::Key_Escape);
    });
    QTest::keyClick(gridView(), Qt::Key_Return);
    QVERIFY(tonePicker.ran());
    QCOMPARE(grid->TextMatrix(5, 4), QString("None"));
    // Escape discards the kind and tone changed in the picker: the cell keeps "None" and the page
    // emits no edited signal.
    QCOMPARE(edits.count(), 0);
    QCOMPARE(m_page->focusWidget(), gridView());
}

void TestChannelPage::tabStoresTheEditAndMoves_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("back");       // Shift+Tab
    QTest::addColumn<QString>("typed");   // into the text box; empty: Down in the drop-down
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextCol");
    // Tab moves right and Shift+Tab moves left, storing the edit either way. Shift+Tab on (1, 1)
    // wraps to (99, 8), and Tab on lockout goes to the next row's column 1.
    QTest::newRow("receive, Tab") << 5 << 1 << false << "150.0125" << "150.01250" << 5 << 2;
    QTest::newRow("transmit, Shift+Tab") << 5 << 2 << true << "151" << "151.00000" << 5 << 1;
    QTest::newRow("receive of row 1, Shift+Tab") << 1 << 1 << true << "160" << "160.00000" << 99 << 8;
    QTest::newRow("lockout, Tab") << 5 << 8 << false << "" << "Carrier" << 6 << 1;
    QTest::newRow("bandwidth, Shift+Tab") << 5 << 5 << true << "" << "Narrow" << 5 << 4;
}

void TestChannelPage::tabStoresTheEditAndMoves()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, back);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(int, nextRow);
    QFETCH(int, nextCol);
    QSignalSpy edits(m_page, &ChannelPage::edited);
    openEditorWithEnter(row, col);
    QWidget *editor = col <= 2 ? static_cast<QWidget *>(m_page->txtInput()) : m_page->cboInput();
    QVERIFY(editor->hasFocus());
    // The drop-down cases change their value with Down. The text box cases type over the selected
    // text.
    if (typed.isEmpty())
        QTest::keyClick(editor, Qt::Key_Down);
    else
        QTest::keyClicks(editor, typed);   // replaces the selected text
    QTest::keyClick(editor, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);

    GridControl *grid = m_page->channelGrid();
    QCOMPARE(grid->TextMatrix(row, col), stored);
    // A Tab that stores the edit counts as a single edit, the same as Enter.
    QCOMPARE(edits.count(), 1);   // one undo step, as Enter gives
    QVERIFY(!editor->isVisible());
    QCOMPARE(grid->Row(), nextRow);
    QCOMPARE(grid->Col(), nextCol);
    QVERIFY(gridView()->hasFocus());
}

void TestChannelPage::keysAnEditorLeavesAloneMoveNoCell_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("key");
    // Up, Down and Page Down in the text box, and Left and Right in the drop-down, do nothing
    // there.
    QTest::newRow("text box, Down") << 1 << int(Qt::Key_Down);
    QTest::newRow("text box, Up") << 1 << int(Qt::Key_Up);
    QTest::newRow("text box, Page Down") << 1 << int(Qt::Key_PageDown);
    QTest::newRow("drop-down, Left") << 5 << int(Qt::Key_Left);
    QTest::newRow("drop-down, Right") << 5 << int(Qt::Key_Right);
}

// The editors lie inside the grid's table; a key an editor does not use must
// not reach the table and move its current cell under the open editor.
void TestChannelPage::keysAnEditorLeavesAloneMoveNoCell()
{
    QFETCH(int, col);
    QFETCH(int, key);
    GridControl *grid = m_page->channelGrid();
    openEditorWithEnter(5, col);
    QWidget *editor = col == 1 ? static_cast<QWidget *>(m_page->txtInput()) : m_page->cboInput();
    QVERIFY(editor->isVisible());
    QTest::keyClick(editor, Qt::Key(key));
    QCOMPARE(grid->Row(), 5);
    // The current cell stays under the editor, and the editor stays open.
    QCOMPARE(grid->Col(), col);
    QVERIFY(editor->isVisible());
}

void TestChannelPage::editingKeysWorkInTheTextBox()
{
    GridControl *grid = m_page->channelGrid();
    openEditorWithEnter(5, 1);   // "140.06250", all selected
    QLineEdit *text = m_page->txtInput();
    // Home then two Deletes remove "14" from "140.06250", and the "5" typed next goes in at the
    // cursor.
    QTest::keyClick(text, Qt::Key_Home);
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClick(text, Qt::Key_Delete);
    QCOMPARE(text->text(), QString("0.06250"));
    QTest::keyClick(text, '5');
    QCOMPARE(text->text(), QString("50.06250"));
    // Ctrl+Z undoes only the last key inside the box; the editor stays open.
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);   // the box's own undo
    QCOMPARE(text->text(), QString("0.06250"));
    QVERIFY(text->isVisible());

    // A paste is held to what the keys let through.
    QGuiApplication::clipboard()->setText(QStringLiteral("14x.5"));
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    // "14x.5" holds a letter, so the paste is refused whole and the selected text stays.
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text->text(), QString("0.06250"));
    QGuiApplication::clipboard()->setText(QStringLiteral("145,5"));
    // The selection is still in place, so "145,5" replaces it. Return stores it as "145.50000",
    // which reads the comma as the decimal point.
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text->text(), QString("145,5"));
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(grid->TextMatrix(5, 1), QString("145.50000"));
}

void TestChannelPage::theGridFollowsThePageSize()
{
    GridControl *grid = m_page->channelGrid();
    QTableView *view = grid->view();
    // Rows shown whole.
    const auto visibleRows = [view] { return view->viewport()->height() / view->rowHeight(0); };
    // Every column is whole: the lockout column ends inside the viewport.
    const auto allColumnsShown = [grid, view] {
        // Column 8's right edge must lie within the viewport plus the frame, and there must be no
        // horizontal scroll range.
        return grid->CellRect(1, 8).right() <= view->viewport()->geometry().right() + view->frameWidth()
               && view->horizontalScrollBar()->maximum() == 0;
    };
    QVERIFY(allColumnsShown());
    const int rows = visibleRows();
    const int width = grid->ColWidth(1);
    const int numberWidth = grid->ColWidth(0);
    const int lockoutWidth = grid->ColWidth(8);

    // The page grows by 350 wide and 200 high. QTRY waits for the layout to catch up.
    m_page->resize(m_page->width() + 350, m_page->height() + 200);
    QTRY_VERIFY(visibleRows() > rows);
    QTRY_VERIFY(allColumnsShown());
    // The seven columns between share the width gained; the others keep theirs.
    QVERIFY(grid->ColWidth(1) >= width + 350 / 7 - 1);
    for (int col = 2; col <= 7; ++col)
        QCOMPARE(grid->ColWidth(col), grid->ColWidth(1));
    QCOMPARE(grid->ColWidth(0), numberWidth);
    QCOMPARE(grid->ColWidth(8), lockoutWidth);

    // At the smallest size the page allows, every column is still whole.
    m_page->resize(m_page->minimumSizeHint());
    QTRY_COMPARE(m_page->size(), m_page->minimumSizeHint());
    QTRY_VERIFY(allColumnsShown());
    QVERIFY(grid->ColWidth(1) < width);
    QTRY_VERIFY(visibleRows() >= 8);

    // An open editor follows its cell.
    openEditorWithEnter(2, 2);
    // After a width change the open text box moves with its cell and stays inside it.
    m_page->resize(m_page->width() + 200, m_page->height());
    QTRY_COMPARE(onPage(m_page->txtInput()).x(), grid->CellRect(2, 2).x() + grid->x());
    QVERIFY(grid->CellRect(2, 2).translated(grid->pos()).contains(onPage(m_page->txtInput())));
}

QTEST_MAIN(TestChannelPage)
#include "tst_gui_channelpage.moc"
