/*
 * Runs Qt Test GUI checks on the memory map dialog, driving it only through simulated keys, mouse
 * clicks and focus changes. Before each test, a fresh patterned image is built and a new dialog is
 * shown over it; after each test, the dialog is destroyed. Each test reads back the grid text, the
 * current cell, the address box, the value label and the editor's visibility and geometry. It then
 * compares the image with a fresh pattern to see whether anything was written, which the tests
 * expect only after OK. The last test opens the dialog from a MainWindow built on a copied
 * radio.dat, using WhenShown to act on the dialog once it appears.
 */
#include "WhenShown.h"
#include "foundation/AppSettings.h"
#include "app/EditHistory.h"
#include "app/MainWindow.h"
#include "widgets/GridControl.h"
#include "data/RadioData.h"
#include "tools/ui/MemoryMapEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// An image where neighbouring bytes differ, so a byte landing in the wrong
// cell shows.
RadioData patternImage()
{
    RadioData data;
    // Worked values: a=0 gives 3 ("03"), a=1 gives 10 ("0A"), a=16 gives 112+1+3=116 (0x74).
    // Within a row, consecutive bytes differ by 7 modulo 256, and the a/16 term shifts each
    // following row by one more.
    for (int a = 0; a < RadioData::Size; ++a)
        data.set(a, uint8_t((a * 7 + a / 16 + 3) & 0xFF));
    return data;
}

// Pads to two uppercase hex digits, so 10 becomes "0A" and 255 becomes "FF". This is the text
// format the grid cells hold, which lets the tests compare a cell with the image byte behind it.
QString hex2(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data supplies rows for the
// test of the same name, which then runs once per row.
class TestGuiMemoryMap : public QObject
{
    Q_OBJECT
private slots:
    // Called before every test function and before every data row, so each run starts from the
    // unedited pattern and a newly shown dialog.
    void init();
    // Called after each test function and data row, so the next init's dialog is the only one
    // alive.
    void cleanup();

    void tableShowsTheWholeImage();
    void headerAndSixteenRowsAreVisible();
    void typingTwoDigitsThenEnterStoresAndMovesOn();
    void hexKeyInTheGridOpensTheEditorWithThatDigit_data();
    void hexKeyInTheGridOpensTheEditorWithThatDigit();
    void editorRefusesWhatIsNotAHexDigit();
    void completionOnEnterAndOnLeaving_data();
    void completionOnEnterAndOnLeaving();
    void escapeRestoresTheSavedCell();
    void enterInTheLastColumn_data();
    void enterInTheLastColumn();
    void addressBoxSelectsTheCell_data();
    void addressBoxSelectsTheCell();
    void addressBoxUnchangedDoesNothingAndEscapeRestores();
    void currentCellShowsAddressAndDecimalValue();
    void mouseUpOpensTheEditorAndScrollCancelsIt();
    void cancelLeavesTheImageUnchanged();
    void escapeInTheGridClosesWithoutWriting();
    void okWritesEveryEdit();
    void onlyCtrlShiftAltMOpensItFromTheMainWindow_data();
    void onlyCtrlShiftAltMOpensItFromTheMainWindow();

private:
    void openDialog();
    void typeInEditor(const QString &keys);

    // The image handed to the dialog; tests compare it with a fresh patternImage() to see whether
    // the dialog wrote to it.
    RadioData m_data;
    // Owns the dialog; resetting it destroys the window.
    std::unique_ptr<MemoryMapEditor> m_form;
};

void TestGuiMemoryMap::init()
{
    m_data = patternImage();
    openDialog();
}

void TestGuiMemoryMap::cleanup()
{
    m_form.reset();
}

void TestGuiMemoryMap::openDialog()
{
    // Built over m_data; okWritesEveryEdit shows that accepted edits end up in m_data.
    m_form = std::make_unique<MemoryMapEditor>(m_data);
    m_form->show();
    // Waiting for activation lets the following key clicks reach the focused grid; a failed
    // QVERIFY here records the failure but returns only from this helper.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestGuiMemoryMap::typeInEditor(const QString &keys)
{
    // keyClicks sends each character as its own key press, so the editor's per-key filtering
    // applies to every character.
    QTest::keyClicks(m_form->txtMemory(), keys);
}

void TestGuiMemoryMap::tableShowsTheWholeImage()
{
    GridControl *grid = m_form->msgMemory();
    QCOMPARE(m_form->windowTitle(), QString("Memory Map"));
    // 257 rows are the header plus 256 image rows of 16 bytes; 17 columns are the row-label column
    // plus 16 byte columns.
    QCOMPARE(grid->Rows(), 257);
    QCOMPARE(grid->Cols(), 17);
    QCOMPARE(m_form->MaxRow(), 255);
    QCOMPARE(m_form->MaxCol(), 15);
    QCOMPARE(m_form->MaxAddr(), 0xFFF);
    // Row labels are the image row index in three hex digits, not an address: grid row 0x40 is
    // image row 63, "03F", and the last row, 256, is "0FF".
    QCOMPARE(grid->TextMatrix(1, 0), QString("000"));
    QCOMPARE(grid->TextMatrix(0x40, 0), QString("03F"));
    QCOMPARE(grid->TextMatrix(256, 0), QString("0FF"));
    QCOMPARE(grid->TextMatrix(0, 1), QString("0"));
    QCOMPARE(grid->TextMatrix(0, 11), QString("A"));
    QCOMPARE(grid->TextMatrix(0, 16), QString("F"));
    // The byte at address a sits at grid row a/16+1, column a%16+1; for example, 0x3FA is at row
    // 64, column 11.
    for (int a = 0; a < RadioData::Size; ++a)
        QCOMPARE(grid->TextMatrix(a / 16 + 1, a % 16 + 1), hex2(m_data.at(a)));
    for (int col = 0; col < 17; ++col)
        QCOMPARE(grid->ColAlignment(col) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(grid->Row(), 1);
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(m_form->TxtAddr()->text(), QString("0000"));
    // The label shows the byte in decimal: byte 0 of the pattern is 3, so "3".
    QCOMPARE(m_form->LblValue()->text(), QString::number(m_data.at(0)));
    QVERIFY(!m_form->txtMemory()->isVisible());
}

void TestGuiMemoryMap::headerAndSixteenRowsAreVisible()
{
    GridControl *grid = m_form->msgMemory();
    const QRect viewport(grid->viewport()->mapTo(grid, QPoint(0, 0)), grid->viewport()->size());
    QCOMPARE(grid->TopRow(), 1);
    QVERIFY(grid->RowHeight(0) > 0);
    QCOMPARE(grid->RowHeight(1), grid->RowHeight(0));
    // The height is 17 rows of equal height (header plus 16 image rows) plus 7 pixels, so exactly
    // sixteen image rows are shown.
    QCOMPARE(grid->height(), 7 + 17 * grid->RowHeight(0));
    // Grid row 16 (image row 0x0F) lies wholly inside the viewport, and so do all 17 columns.
    QVERIFY2(viewport.contains(grid->CellRect(16, 16)),
             qPrintable(QString("viewport %1,%2 %3x%4, cell bottom %5 right %6")
                            .arg(viewport.x()).arg(viewport.y()).arg(viewport.width()).arg(viewport.height())
                            .arg(grid->CellRect(16, 16).bottom()).arg(grid->CellRect(16, 16).right())));
    QVERIFY(!grid->view()->horizontalScrollBar()->isVisible());
    QVERIFY(grid->CellRect(0, 0).height() > 0);
    // The grid and the boxes below it do not overlap.
    QVERIFY(grid->geometry().bottom() < m_form->TxtAddr()->geometry().top());
    QVERIFY(m_form->rect().contains(m_form->cmdCancel()->geometry()));
}

void TestGuiMemoryMap::typingTwoDigitsThenEnterStoresAndMovesOn()
{
    GridControl *grid = m_form->msgMemory();
    // Return on the grid opens the editor on the current cell (1,1), with its text selected so
    // that typing replaces it.
    QTest::keyClick(grid->view(), Qt::Key_Return);
    QLineEdit *editor = m_form->txtMemory();
    QVERIFY(editor->isVisible());
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->text(), hex2(m_data.at(0)));
    QCOMPARE(editor->selectedText(), editor->text());
    // Exactly over its cell.
    QCOMPARE(editor->geometry(), QRect(grid->pos() + grid->CellRect(1, 1).topLeft(), grid->CellRect(1, 1).size()));

    // Lowercase digits are shown in uppercase.
    typeInEditor("7f");
    QCOMPARE(editor->text(), QString("7F"));
    // Return stores the text in the cell, hides the editor, gives focus back to the grid and moves
    // one column right to (1,2), whose byte 10 the label then shows.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid->TextMatrix(1, 1), QString("7F"));
    QVERIFY(!editor->isVisible());
    QVERIFY(grid->view()->hasFocus());
    QCOMPARE(grid->Row(), 1);
    QCOMPARE(grid->Col(), 2);
    QCOMPARE(m_form->LblValue()->text(), QString::number(m_data.at(1)));
    // Nothing reaches the image before OK.
    QCOMPARE(m_data, patternImage());

    // The keypad's Enter opens the editor too.
    QTest::keyClick(grid->view(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->geometry().topLeft(), grid->pos() + grid->CellRect(1, 2).topLeft());
}

void TestGuiMemoryMap::hexKeyInTheGridOpensTheEditorWithThatDigit_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("shown");
    // Keypad digits and shifted letters count as hex digits too.
    QTest::newRow("digit") << int(Qt::Key_3) << int(Qt::NoModifier) << "3";
    QTest::newRow("keypad digit") << int(Qt::Key_9) << int(Qt::KeypadModifier) << "9";
    QTest::newRow("letter") << int(Qt::Key_C) << int(Qt::NoModifier) << "C";
    QTest::newRow("shifted letter") << int(Qt::Key_F) << int(Qt::ShiftModifier) << "F";
    // For these two rows, the editor stays shut and the cell keeps its byte.
    QTest::newRow("G is no digit") << int(Qt::Key_G) << int(Qt::NoModifier) << "";
    QTest::newRow("Ctrl+C is no typing") << int(Qt::Key_C) << int(Qt::ControlModifier) << "";
}

void TestGuiMemoryMap::hexKeyInTheGridOpensTheEditorWithThatDigit()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);
    GridControl *grid = m_form->msgMemory();
    // Cell (5,7) is address 4*16+6 = 0x46.
    grid->SetCurrentCell(5, 7);
    QTest::keyClick(grid->view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QLineEdit *editor = m_form->txtMemory();
    if (shown.isEmpty()) {
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid->TextMatrix(5, 7), hex2(m_data.at(4 * 16 + 6)));
        return;
    }
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), shown);
    // Unlike opening with Return, there is no selection and the cursor sits after the typed digit.
    QVERIFY(!editor->hasSelectedText());
    QCOMPARE(editor->cursorPosition(), 1);
    // The typed digit is the first of two: the next one follows it.
    typeInEditor("a");
    QCOMPARE(editor->text(), shown + "A");
    QTest::keyClick(editor, Qt::Key_Return);
    // For example, "3" then "a" stores "3A".
    QCOMPARE(grid->TextMatrix(5, 7), shown + "A");
}

void TestGuiMemoryMap::editorRefusesWhatIsNotAHexDigit()
{
    QTest::keyClick(m_form->msgMemory()->view(), Qt::Key_Return);
    QLineEdit *editor = m_form->txtMemory();
    // The editor opens with its whole text selected, so Backspace empties it.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->text(), QString());
    // Of "g -x.b", only the "b" passes the filter.
    typeInEditor("g -x.b");
    QCOMPARE(editor->text(), QString("B"));
    typeInEditor("1");
    QCOMPARE(editor->text(), QString("B1"));
    // No third digit unless something is selected.
    typeInEditor("2");
    QCOMPARE(editor->text(), QString("B1"));
    // Shift+Left selects the "1", so the "e" typed next replaces it.
    QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
    typeInEditor("e");
    QCOMPARE(editor->text(), QString("BE"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->text(), QString("B"));
    // Paste is refused like any other non-digit.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString("B"));
    QVERIFY(m_form->isVisible());
}

void TestGuiMemoryMap::completionOnEnterAndOnLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("stored");
    // Both ways of finishing complete the text the same way: empty becomes "FF", and a single
    // digit gets a leading zero.
    QTest::newRow("emptied, Enter") << "" << true << "FF";
    QTest::newRow("one digit, Enter") << "5" << true << "05";
    QTest::newRow("emptied, focus leaves") << "" << false << "FF";
    QTest::newRow("one digit, focus leaves") << "5" << false << "05";
}

void TestGuiMemoryMap::completionOnEnterAndOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QString, stored);
    GridControl *grid = m_form->msgMemory();
    grid->SetCurrentCell(3, 4);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    QLineEdit *editor = m_form->txtMemory();
    // Delete removes the selected text, leaving the editor empty.
    QTest::keyClick(editor, Qt::Key_Delete);
    QCOMPARE(editor->text(), QString());
    typeInEditor(typed);
    if (byEnter) {
        QTest::keyClick(editor, Qt::Key_Return);
    } else {
        // Moving focus to the address box closes the editor and completes its text just as Enter
        // does.
        m_form->TxtAddr()->setFocus(Qt::TabFocusReason);
        QVERIFY(m_form->TxtAddr()->hasFocus());
    }
    QVERIFY(!editor->isVisible());
    QCOMPARE(grid->TextMatrix(3, 4), stored);
}

void TestGuiMemoryMap::escapeRestoresTheSavedCell()
{
    GridControl *grid = m_form->msgMemory();
    grid->SetCurrentCell(2, 2);
    const QString before = grid->TextMatrix(2, 2);
    // Typing "1" on the grid opens the editor holding "1"; after "2" it holds "12", which Escape
    // then discards.
    QTest::keyClick(grid->view(), Qt::Key_1);
    typeInEditor("2");
    QTest::keyClick(m_form->txtMemory(), Qt::Key_Escape);
    QCOMPARE(grid->TextMatrix(2, 2), before);
    QVERIFY(!m_form->txtMemory()->isVisible());
    QVERIFY(grid->view()->hasFocus());
    QCOMPARE(grid->Row(), 2);
    QCOMPARE(grid->Col(), 2);
    // Escape in the editor does not close the window.
    QVERIFY(m_form->isVisible());
}

void TestGuiMemoryMap::enterInTheLastColumn_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextCol");
    // Rows 20 and 127 wrap to column 1 of the next row; rows 128 and 200 keep the cell at column
    // 16 after storing.
    QTest::newRow("row 20 goes on to row 21") << 20 << 21 << 1;
    QTest::newRow("row 127 goes on to row 128") << 127 << 128 << 1;
    QTest::newRow("row 128 stays") << 128 << 128 << 16;
    QTest::newRow("row 200 stays") << 200 << 200 << 16;
}

void TestGuiMemoryMap::enterInTheLastColumn()
{
    QFETCH(int, row);
    QFETCH(int, nextRow);
    QFETCH(int, nextCol);
    GridControl *grid = m_form->msgMemory();
    // Column 16 is the last byte column.
    grid->SetCurrentCell(row, 16);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    typeInEditor("A5");
    QTest::keyClick(m_form->txtMemory(), Qt::Key_Return);
    QCOMPARE(grid->TextMatrix(row, 16), QString("A5"));
    QCOMPARE(grid->Row(), nextRow);
    QCOMPARE(grid->Col(), nextCol);
    QVERIFY(!m_form->txtMemory()->isVisible());
}

void TestGuiMemoryMap::addressBoxSelectsTheCell_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("address");
    // "3fa" is 0x3FA, which is row 64, column 11. Entries above MaxAddr 0xFFF are clamped to it,
    // and short entries are padded to four digits.
    QTest::newRow("3fa") << "3fa" << "03FA" << 0x3FA;
    QTest::newRow("2000") << "2000" << "0FFF" << 0xFFF;
    QTest::newRow("FFFF") << "FFFF" << "0FFF" << 0xFFF;
    QTest::newRow("12") << "12" << "0012" << 0x012;
}

void TestGuiMemoryMap::addressBoxSelectsTheCell()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, address);
    GridControl *grid = m_form->msgMemory();
    QLineEdit *box = m_form->TxtAddr();
    box->setFocus(Qt::TabFocusReason);
    // Tab focus selects the whole address text, so the typed text replaces it.
    QCOMPARE(box->selectedText(), QString("0000"));
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed.toUpper());
    QTest::keyClick(box, Qt::Key_Return);

    // The same address-to-cell mapping as the grid uses; 0xFFF gives row 256, column 16.
    const int row = address / 16 + 1;
    const int col = address % 16 + 1;
    QCOMPARE(box->text(), shown);
    QCOMPARE(grid->Row(), row);
    QCOMPARE(grid->Col(), col);
    // The row is scrolled to the top, unless the table ends first.
    if (row <= 200)
        QCOMPARE(grid->TopRow(), row);
    // The label shows the byte's two hex digits here, and the editor is open on it.
    QCOMPARE(m_form->LblValue()->text(), hex2(m_data.at(address)));
    QLineEdit *editor = m_form->txtMemory();
    QVERIFY(editor->isVisible());
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->text(), hex2(m_data.at(address)));
    QCOMPARE(editor->geometry(), QRect(grid->pos() + grid->CellRect(row, col).topLeft(), grid->CellRect(row, col).size()));
    QVERIFY(grid->viewport()->rect().contains(grid->viewport()->mapFrom(grid, grid->CellRect(row, col).center())));

    // The editor opened from the address box has its text selected, so "c3" replaces it.
    typeInEditor("c3");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid->TextMatrix(row, col), QString("C3"));
}

void TestGuiMemoryMap::addressBoxUnchangedDoesNothingAndEscapeRestores()
{
    GridControl *grid = m_form->msgMemory();
    QLineEdit *box = m_form->TxtAddr();
    // Cell (4,5) is address 3*16+4 = 0x34, shown as "0034".
    grid->SetCurrentCell(4, 5);
    box->setFocus(Qt::TabFocusReason);
    QCOMPARE(box->text(), QString("0034"));
    // Typed again as it was: nothing happens.
    QTest::keyClicks(box, "34");
    // The entered address equals the current one, so Return neither opens the editor nor moves
    // focus.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), QString("0034"));
    QVERIFY(!m_form->txtMemory()->isVisible());
    QVERIFY(box->hasFocus());

    // Escape puts the text back and keeps the window open; refused keys change nothing.
    QTest::keyClick(box, Qt::Key_Backspace);
    // Backspace leaves "003"; of "z9-", only "9" is accepted, giving "0039".
    QTest::keyClicks(box, "z9-");
    QCOMPARE(box->text(), QString("0039"));
    // Escape brings back the text of the current cell's address, and the current cell stays at
    // (4,5).
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(box->text(), QString("0034"));
    QVERIFY(m_form->isVisible());
    QCOMPARE(grid->Row(), 4);
    QCOMPARE(grid->Col(), 5);
    // At most four characters.
    box->selectAll();
    // Typing stops after four characters.
    QTest::keyClicks(box, "123456");
    QCOMPARE(box->text(), QString("1234"));
}

void TestGuiMemoryMap::currentCellShowsAddressAndDecimalValue()
{
    GridControl *grid = m_form->msgMemory();
    grid->view()->setFocus();
    // Down then Right from (1,1) reach (2,2), which is address 0x11, whose byte is 17*7+1+3 = 123,
    // so the label shows "123".
    QTest::keyClick(grid->view(), Qt::Key_Down);
    QTest::keyClick(grid->view(), Qt::Key_Right);
    QCOMPARE(grid->Row(), 2);
    QCOMPARE(grid->Col(), 2);
    QCOMPARE(m_form->TxtAddr()->text(), QString("0011"));
    QCOMPARE(m_form->LblValue()->text(), QString::number(m_data.at(0x11)));
    // Cell (256,11) is 255*16+10 = 0xFFA.
    grid->SetCurrentCell(256, 11);
    QCOMPARE(m_form->TxtAddr()->text(), QString("0FFA"));
    QCOMPARE(m_form->LblValue()->text(), QString::number(m_data.at(0xFFA)));
}

void TestGuiMemoryMap::mouseUpOpensTheEditorAndScrollCancelsIt()
{
    GridControl *grid = m_form->msgMemory();
    const QRect cell = grid->CellRect(6, 9);
    const QPoint inViewport = grid->viewport()->mapFrom(grid, cell.center());
    // A left click, press and release, on cell (6,9) both moves the current cell and opens the
    // editor over it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, inViewport);
    QCOMPARE(grid->Row(), 6);
    QCOMPARE(grid->Col(), 9);
    QLineEdit *editor = m_form->txtMemory();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->geometry(), QRect(grid->pos() + cell.topLeft(), cell.size()));

    const QString before = grid->TextMatrix(6, 9);
    typeInEditor("0");
    // Scrolling closes the editor without storing the typed "0".
    grid->SetTopRow(40);
    QVERIFY(!editor->isVisible());
    QCOMPARE(grid->TextMatrix(6, 9), before);

    // A right button release leaves the editor shut.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier,
                      grid->viewport()->mapFrom(grid, grid->CellRect(45, 3).center()));
    // The editor stays shut after a right click, and the current cell is not checked.
    QVERIFY(!editor->isVisible());
}

void TestGuiMemoryMap::cancelLeavesTheImageUnchanged()
{
    GridControl *grid = m_form->msgMemory();
    // Five rows spread over the table, with 16 edits each, so every column of each row is edited.
    for (int row : {1, 9, 17, 128, 256}) {
        grid->SetCurrentCell(row, 1);
        for (int i = 0; i < 16; ++i) {
            QTest::keyClick(grid->view(), Qt::Key_Return);
            // An even i types "E" over the selection, stored as "0E"; an odd i clears the text,
            // stored as "FF". The last edit, i=15 on row 256 column 16, is odd, hence the "FF".
            if (i % 2)
                QTest::keyClick(m_form->txtMemory(), Qt::Key_Backspace);
            else
                typeInEditor("E");
            QTest::keyClick(m_form->txtMemory(), Qt::Key_Return);
        }
    }
    QCOMPARE(grid->TextMatrix(256, 16), QString("FF"));
    // Cancel rejects the dialog, and m_data still equals the pattern even though 80 cells changed.
    QTest::mouseClick(m_form->cmdCancel(), Qt::LeftButton);
    QCOMPARE(m_form->result(), int(QDialog::Rejected));
    QVERIFY(!m_form->isVisible());
    QVERIFY(m_data == patternImage());
}

void TestGuiMemoryMap::escapeInTheGridClosesWithoutWriting()
{
    GridControl *grid = m_form->msgMemory();
    QTest::keyClick(grid->view(), Qt::Key_Return);
    typeInEditor("00");
    QTest::keyClick(m_form->txtMemory(), Qt::Key_Return);
    QVERIFY(m_form->isVisible());
    // With the editor closed and focus on the grid, Escape closes the dialog as rejected, unlike
    // Escape inside the editor.
    QTest::keyClick(grid->view(), Qt::Key_Escape);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->result(), int(QDialog::Rejected));
    QVERIFY(m_data == patternImage());
}

void TestGuiMemoryMap::okWritesEveryEdit()
{
    GridControl *grid = m_form->msgMemory();
    RadioData expected = patternImage();

    QTest::keyClick(grid->view(), Qt::Key_Return);
    typeInEditor("7f");
    QTest::keyClick(m_form->txtMemory(), Qt::Key_Return);
    // expected is updated right after each edit, with the byte that edit should store.
    expected.set(0x000, 0x7F);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    // Return after the first edit moved to (1,2), so this cleared text stores "FF" at 0x001.
    QTest::keyClick(m_form->txtMemory(), Qt::Key_Backspace);
    QTest::keyClick(m_form->txtMemory(), Qt::Key_Return);
    expected.set(0x001, 0xFF);

    QLineEdit *box = m_form->TxtAddr();
    box->setFocus(Qt::TabFocusReason);
    // "ffff" is clamped to 0xFFF and opens the editor on the last byte.
    QTest::keyClicks(box, "ffff");
    QTest::keyClick(box, Qt::Key_Return);
    // The "5" replaces the selected text and is left unconfirmed.
    typeInEditor("5");
    expected.set(0xFFF, 0x05);
    // The edit still open goes to its cell when OK takes the focus.
    QTest::mouseClick(m_form->cmdOK(), Qt::LeftButton);

    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QVERIFY(!m_form->isVisible());
    // Comparing as hex2 strings makes a mismatch print as readable hex.
    for (int a = 0; a < RadioData::Size; ++a)
        QCOMPARE(hex2(m_data.at(a)), hex2(expected.at(a)));
}

void TestGuiMemoryMap::onlyCtrlShiftAltMOpensItFromTheMainWindow_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    // Only the full three-modifier combination opens the dialog.
    QTest::newRow("Ctrl+Shift+Alt+M") << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier) << true;
    QTest::newRow("Ctrl+Shift+M") << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Alt+M") << int(Qt::ControlModifier | Qt::AltModifier) << false;
    QTest::newRow("Shift+Alt+M") << int(Qt::ShiftModifier | Qt::AltModifier) << false;
}

void TestGuiMemoryMap::onlyCtrlShiftAltMOpensItFromTheMainWindow()
{
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    // Destroying the test's own dialog leaves the one opened by MainWindow as the only
    // MemoryMapEditor.
    m_form.reset();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Copies radio.dat from the directory named by FMCPS_BIN_DIR into the temporary folder, which
    // is removed when dir goes out of scope.
    QVERIFY(QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), dir.filePath("radio.dat")));
    AppSettings settings;
    settings.softName = "fmcps";
    // The main window is given paths inside the temporary folder.
    MainWindow main(settings, AppPaths::inFolder(dir.path()));
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // A reference to the main window's live image; before is a copy to compare against.
    RadioData &image = main.radioData();
    const RadioData before = image;

    // Whatever window is modal when the event loop next runs: the memory map
    // (then edited and accepted) or nothing.
    QWidget *owner = nullptr;
    QString shownFirstCell;
    // When the editor is shown, this records its parent and first cell, then types A7 into byte 0
    // and clicks OK.
    const WhenShown<MemoryMapEditor> memoryMap([&](MemoryMapEditor *map) {
        owner = map->parentWidget();
        shownFirstCell = map->msgMemory()->TextMatrix(1, 1);
        QTest::keyClick(map->msgMemory()->view(), Qt::Key_Return);
        QTest::keyClicks(map->txtMemory(), "a7");
        QTest::keyClick(map->txtMemory(), Qt::Key_Return);
        map->cmdOK()->click();
    });
    // The key goes to whichever widget has focus, or to the main window if none does.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &main;
    QTest::keyClick(target, Qt::Key_M, Qt::KeyboardModifiers(modifiers));
    // Runs pending events so the WhenShown callback gets its chance before the checks.
    QCoreApplication::processEvents();

    // ran() reports whether the callback fired, that is, whether the dialog appeared.
    QCOMPARE(memoryMap.ran(), opens);
    if (opens) {
        QCOMPARE(owner, &main);
        // The dialog showed byte 0 of the image loaded from radio.dat, not the test pattern.
        QCOMPARE(shownFirstCell, hex2(before.at(0)));
        RadioData expected = before;
        expected.set(0, 0xA7);
        QVERIFY(image == expected);
    } else {
        QVERIFY(image == before);
    }
    // OK with a change is an undoable step that marks the memory modified.
    QCOMPARE(main.isModified(), opens);
    main.history()->setClean();
    main.close();
}

// Generates main(), which creates the application object and runs every private slot, calling init
// and cleanup around each test.
QTEST_MAIN(TestGuiMemoryMap)
#include "tst_gui_memorymap.moc"
