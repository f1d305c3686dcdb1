/*
 * Drives the TonePicker dialog with Qt Test mouse clicks and key presses. Each test checks which
 * tone kind is pressed, which tone cell carries the mark colour and bold, what the code box shows,
 * and what chosenTone returns once the dialog has closed; an empty optional means nothing was
 * stored. init makes a shown owner widget before each test, open() builds the picker as its child
 * on a given cell text and column, and cleanup deletes the picker before the owner. Tests that try
 * several pickers delete the current one right before opening the next, so cleanup deletes only
 * the last. Tone cells run row by row, so a cell's index k is row times the column count plus
 * column.
 */
#include "channels/ui/TonePicker.h"
#include "widgets/GridControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Read from the picker itself, so the colour checks follow whatever mark colour it uses.
const QColor Green = TonePicker::MarkColor();

} // namespace

class TestTonePicker : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnNoTone();
    void opensOnACtcssTone();
    void opensOnTheLastNormalDcsCode();
    void opensOnAnInvertedCode();
    void invertedCodesAreChosenLikeTheOthers();
    void switchingKindStartsAtItsFirstCode();
    void firstClickMarksSecondCloses();
    void clickOnAnEmptyCellClosesWithTheFirstTone();
    void arrowsMoveTheChoiceAndEnterStoresIt();
    void kindsByKeyboard();
    void downEntersTheListUpLeavesIt();
    void okStoresCancelLeaves();
    void theChoiceIsMarkedBeyondColour();
    // Supplies the rows; QTest runs closingStoresTheAdjustedCode once for each row.
    void closingStoresTheAdjustedCode_data();
    void closingStoresTheAdjustedCode();
    void escapeCancelsAndTheCloseBoxStores();
    void chineseNoneWord();

private:
    // Opens the picker on a tone cell of column 3 (Decode) or 4 (Encode).
    TonePicker *open(const QString &cellText, int col = 4, Language language = Language::English);
    void clickTone(int row, int col);

    // Shown parent for the picker; it must outlive the picker, which cleanup arranges.
    std::unique_ptr<QWidget> m_owner;
    // Owned by the test, not by Qt parenting alone: deleted in cleanup or right before a test
    // opens another picker.
    TonePicker *m_picker = nullptr;
};

void TestTonePicker::init()
{
    m_owner = std::make_unique<QWidget>();
    m_owner->show();
}

void TestTonePicker::cleanup()
{
    // The picker goes first: resetting the owner would delete its child picker, and this delete
    // would then hit freed memory.
    delete m_picker;
    m_picker = nullptr;
    m_owner.reset();
}

TonePicker *TestTonePicker::open(const QString &cellText, int col, Language language)
{
    // Column 3 gives the caption "Decode"; any other column gives "Encode".
    m_picker = new TonePicker(col == 3 ? "Decode" : "Encode", cellText, language, m_owner.get());
    m_picker->show();
    // Only warns, so a window that is never exposed shows up through the later checks instead.
    if (!QTest::qWaitForWindowExposed(m_picker))
        qWarning("picker not exposed");
    return m_picker;
}

void TestTonePicker::clickTone(int row, int col)
{
    GridControl *tones = m_picker->toneGrid();
    // CellRect is in the grid's own coordinates, while the click goes to the viewport, so the
    // centre is mapped into viewport coordinates first.
    const QPoint at = tones->viewport()->mapFrom(tones, tones->CellRect(row, col).center());
    QTest::mouseClick(tones->viewport(), Qt::LeftButton, {}, at);
}

void TestTonePicker::opensOnNoTone()
{
    open("None");
    QCOMPARE(m_picker->windowTitle(), QString("Encode"));
    QVERIFY(m_picker->kindButton(TonePicker::KindNone)->isChecked());
    // The None button carries the mark colour because None is the current choice.
    QVERIFY(m_picker->noneIsGreen());
    QCOMPARE(m_picker->kindButton(TonePicker::KindNone)->text(), QString("None"));
    QVERIFY(!m_picker->toneGrid()->isVisible());
    QCOMPARE(m_picker->codeBox()->text(), QString());
    QVERIFY(!m_picker->codeBox()->isEnabled());

    // None is already the choice, so this press closes and stores it.
    QTest::mouseClick(m_picker->kindButton(TonePicker::KindNone), Qt::LeftButton);
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>("None"));
}

void TestTonePicker::opensOnACtcssTone()
{
    open("88.5", 3);
    QCOMPARE(m_picker->windowTitle(), QString("Decode"));
    QCOMPARE(m_picker->toneKind(), int(TonePicker::KindQT));
    QVERIFY(m_picker->kindButton(TonePicker::KindQT)->isChecked());
    GridControl *tones = m_picker->toneGrid();
    // 50 CTCSS tones in 5 columns fill rows 0 to 9; row 10 stays empty.
    QCOMPARE(tones->Rows(), 11);
    QCOMPARE(tones->Cols(), 5);
    QCOMPARE(tones->TextMatrix(0, 0), QString("67.0"));
    QCOMPARE(tones->TextMatrix(9, 4), QString("254.1"));
    QCOMPARE(tones->TextMatrix(10, 0), QString());
    // 88.5 sits at row 1, column 3, which is k = 1*5+3 = 8.
    QCOMPARE(tones->Row(), 1);
    QCOMPARE(tones->Col(), 3);
    QCOMPARE(tones->CellBackColor(), Green);
    QCOMPARE(tones->CellBackColorAt(0, 0), QColor(0xE0, 0xE0, 0xE0));

    // The mark was made at opening: a single click closes with it.
    clickTone(1, 3);
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>("88.5"));
}

void TestTonePicker::opensOnTheLastNormalDcsCode()
{
    open("D754N");
    QCOMPARE(m_picker->toneKind(), int(TonePicker::KindDQTN));
    GridControl *tones = m_picker->toneGrid();
    // Codes fill 9 columns; D754N at row 11, column 5 is k = 11*9+5 = 104, and the rest of that
    // row is empty.
    QCOMPARE(tones->Rows(), 12);
    QCOMPARE(tones->Cols(), 9);
    QCOMPARE(tones->TextMatrix(11, 5), QString("D754N"));
    QCOMPARE(tones->Row(), 11);
    QCOMPARE(tones->Col(), 5);
    QCOMPARE(tones->CellBackColor(), Green);
    for (int col = 6; col <= 8; ++col)
        QCOMPARE(tones->TextMatrix(11, col), QString());
    QCOMPARE(m_picker->codeBox()->text(), QString("D754N"));
}

void TestTonePicker::opensOnAnInvertedCode()
{
    open("D023I");
    QCOMPARE(m_picker->toneKind(), int(TonePicker::KindDQTI));
    QVERIFY(m_picker->kindButton(TonePicker::KindDQTI)->isChecked());
    QVERIFY(m_picker->kindButton(TonePicker::KindDQTI)->isVisible());
    QCOMPARE(m_picker->kindButton(TonePicker::KindDQTI)->text(), QString("DQT-I"));
    GridControl *tones = m_picker->toneGrid();
    QCOMPARE(tones->TextMatrix(0, 0), QString("D023I"));
    QCOMPARE(tones->TextMatrix(11, 5), QString("D754I"));
    QCOMPARE(tones->CellBackColorAt(0, 0), Green);
    // With a marked tone the keyboard focus starts in the grid.
    QVERIFY(tones->view()->hasFocus());
}

void TestTonePicker::invertedCodesAreChosenLikeTheOthers()
{
    // From a CTCSS tone, the DQT-I button shows the inverted list at its first code.
    open("88.5");
    QTest::mouseClick(m_picker->kindButton(TonePicker::KindDQTI), Qt::LeftButton);
    QCOMPARE(m_picker->toneKind(), int(TonePicker::KindDQTI));
    GridControl *tones = m_picker->toneGrid();
    QCOMPARE(tones->Rows(), 12);
    QCOMPARE(tones->Cols(), 9);
    QCOMPARE(tones->CellBackColorAt(0, 0), Green);
    QCOMPARE(m_picker->codeBox()->text(), QString("D023I"));
    clickTone(1, 2);   // k = 11: "D065I"
    // A second click on the cell already marked closes with it.
    clickTone(1, 2);
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>("D065I"));
}

void TestTonePicker::switchingKindStartsAtItsFirstCode()
{
    open("88.5");
    // Changing kind drops the old mark and marks the new kind's first code instead.
    QTest::mouseClick(m_picker->kindButton(TonePicker::KindDQTN), Qt::LeftButton);
    GridControl *tones = m_picker->toneGrid();
    QCOMPARE(tones->Cols(), 9);
    QCOMPARE(tones->TextMatrix(0, 0), QString("D023N"));
    QCOMPARE(tones->CellBackColorAt(0, 0), Green);
    QCOMPARE(tones->CellBackColorAt(1, 3), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(m_picker->codeBox()->text(), QString("D023N"));
    QVERIFY(m_picker->kindButton(TonePicker::KindDQTN)->isChecked());

    QTest::mouseClick(m_picker->kindButton(TonePicker::KindNone), Qt::LeftButton);
    QVERIFY(m_picker->isVisible());   // None was not yet the choice
    QVERIFY(m_picker->noneIsGreen());
    QVERIFY(!tones->isVisible());
    QCOMPARE(m_picker->codeBox()->text(), QString());

    // QT also starts at its first tone, 67.0, not at the 88.5 the picker opened on; Return on the
    // dialog then stores it.
    QTest::mouseClick(m_picker->kindButton(TonePicker::KindQT), Qt::LeftButton);
    QVERIFY(!m_picker->noneIsGreen());
    QCOMPARE(m_picker->codeBox()->text(), QString("67.0"));
    QTest::keyClick(m_picker, Qt::Key_Return);
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>("67.0"));
}

void TestTonePicker::firstClickMarksSecondCloses()
{
    open("D023N");
    clickTone(3, 2);   // k = 29: "D162N"
    QVERIFY(m_picker->isVisible());
    GridControl *tones = m_picker->toneGrid();
    QCOMPARE(tones->CellBackColorAt(3, 2), Green);
    QCOMPARE(tones->CellBackColorAt(0, 0), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(m_picker->codeBox()->text(), QString("D162N"));
    QVERIFY(!m_picker->chosenTone());   // nothing chosen yet
    clickTone(3, 2);
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>("D162N"));
}

void TestTonePicker::clickOnAnEmptyCellClosesWithTheFirstTone()
{
    open("100.0");
    // Row 10 is the empty last row of the CTCSS grid; the click closes with the first tone, not
    // with the 100.0 the picker opened on.
    clickTone(10, 4);
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>("67.0"));
}

void TestTonePicker::arrowsMoveTheChoiceAndEnterStoresIt()
{
    open("88.5");
    GridControl *tones = m_picker->toneGrid();
    QVERIFY(tones->view()->hasFocus());   // the keys start on the marked tone
    // Right moves the mark from (1,3) to (1,4), k = 9, which is 91.5.
    QTest::keyClick(tones->view(), Qt::Key_Right);
    QCOMPARE(tones->CellBackColorAt(1, 3), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(tones->CellBackColorAt(1, 4), Green);
    QCOMPARE(m_picker->codeBox()->text(), QString("91.5"));
    // The edge of the grid stops the choice; so does an empty cell.
    QTest::keyClick(tones->view(), Qt::Key_Right);
    QCOMPARE(tones->Col(), 4);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(tones->view(), Qt::Key_Down);
    // Ten presses from row 1 stop at row 9, the last filled row of column 4, because row 10 is
    // empty.
    QCOMPARE(tones->Row(), 9);
    QCOMPARE(m_picker->codeBox()->text(), QString("254.1"));
    QTest::keyClick(tones->view(), Qt::Key_Up);
    QTest::keyClick(tones->view(), Qt::Key_Left);
    // Up to (8,4) then Left to (8,3), k = 43, which is 218.1.
    QCOMPARE(m_picker->codeBox()->text(), QString("218.1"));
    // Enter in the grid closes the dialog: the dialog sees every key first.
    QTest::keyClick(tones->view(), Qt::Key_Return);
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>("218.1"));
}

void TestTonePicker::kindsByKeyboard()
{
    // A code that is not in the table marks no tone: the keys start on its kind.
    open("60.0");
    QPushButton *qt = m_picker->kindButton(TonePicker::KindQT);
    QVERIFY(qt->hasFocus());
    // Right on a kind button presses the next kind and moves the focus with it.
    QTest::keyClick(qt, Qt::Key_Right);   // to DQT-N, pressed
    QCOMPARE(m_picker->toneKind(), int(TonePicker::KindDQTN));
    QVERIFY(m_picker->kindButton(TonePicker::KindDQTN)->isChecked());
    QVERIFY(m_picker->kindButton(TonePicker::KindDQTN)->hasFocus());
    QCOMPARE(m_picker->codeBox()->text(), QString("D023N"));
    QPushButton *dqtI = m_picker->kindButton(TonePicker::KindDQTI);
    QTest::keyClick(m_picker->kindButton(TonePicker::KindDQTN), Qt::Key_Right);
    QCOMPARE(m_picker->toneKind(), int(TonePicker::KindDQTI));
    QVERIFY(dqtI->hasFocus());
    QCOMPARE(m_picker->codeBox()->text(), QString("D023I"));
    QTest::keyClick(dqtI, Qt::Key_Right);   // the last kind: nothing further
    QCOMPARE(m_picker->toneKind(), int(TonePicker::KindDQTI));
    // Kinds run None, QT, DQT-N, DQT-I from left to right, so three Lefts from DQT-I reach None
    // without closing, since None was not yet the choice.
    QTest::keyClick(dqtI, Qt::Key_Left);
    QTest::keyClick(m_picker->kindButton(TonePicker::KindDQTN), Qt::Key_Left);
    QTest::keyClick(qt, Qt::Key_Left);
    QCOMPARE(m_picker->toneKind(), int(TonePicker::KindNone));
    QVERIFY(m_picker->noneIsGreen());
    QVERIFY(m_picker->isVisible());
    // Space on the chosen None closes with it, as a second press does.
    QTest::keyClick(m_picker->kindButton(TonePicker::KindNone), Qt::Key_Space);
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>("None"));
}

void TestTonePicker::downEntersTheListUpLeavesIt()
{
    // A code not in the table marks nothing: Down enters the list at the
    // kind's first tone, the arrows move from there, and Up from the top row
    // goes back to the kind.
    open("60.0");
    QPushButton *qt = m_picker->kindButton(TonePicker::KindQT);
    GridControl *tones = m_picker->toneGrid();
    QVERIFY(qt->hasFocus());
    QTest::keyClick(qt, Qt::Key_Down);
    QVERIFY(tones->view()->hasFocus());
    QCOMPARE(m_picker->toneKind(), int(TonePicker::KindQT));
    QCOMPARE(m_picker->codeBox()->text(), QString("60.0"));   // entering chooses nothing
    // The first Down marks (0,0), 67.0; the second moves to (1,0), k = 5, which is 79.7.
    QTest::keyClick(tones->view(), Qt::Key_Down);
    QCOMPARE(m_picker->codeBox()->text(), QString("67.0"));
    QTest::keyClick(tones->view(), Qt::Key_Down);
    QCOMPARE(m_picker->codeBox()->text(), QString("79.7"));
    QTest::keyClick(tones->view(), Qt::Key_Up);
    // Up from row 0 leaves the grid for the kind button; the code box keeps the last marked tone.
    QTest::keyClick(tones->view(), Qt::Key_Up);
    QVERIFY(qt->hasFocus());
    QCOMPARE(m_picker->codeBox()->text(), QString("67.0"));
    QTest::keyClick(qt, Qt::Key_Up);   // no kind above: nothing moves
    QVERIFY(qt->hasFocus());
    QCOMPARE(m_picker->toneKind(), int(TonePicker::KindQT));

    // After a kind is pressed, Down goes to its first code, marked; Enter takes it.
    QTest::keyClick(qt, Qt::Key_Right);
    QPushButton *dqtN = m_picker->kindButton(TonePicker::KindDQTN);
    // Down from a kind that was pressed lands on (0,0) with that code already marked.
    QTest::keyClick(dqtN, Qt::Key_Down);
    QVERIFY(tones->view()->hasFocus());
    QCOMPARE(tones->Row(), 0);
    QCOMPARE(tones->Col(), 0);
    QTest::keyClick(tones->view(), Qt::Key_Right);
    // Right marked (0,1), D025N, and Return stores it.
    QTest::keyClick(tones->view(), Qt::Key_Return);
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>("D025N"));
    // Deleted here and reassigned by the next open, so cleanup never deletes it a second time.
    delete m_picker;

    // With None shown there is no list to enter.
    open("None");
    // The grid is hidden with None, so Down leaves the focus on the button and the dialog open.
    QTest::keyClick(m_picker->kindButton(TonePicker::KindNone), Qt::Key_Down);
    QVERIFY(m_picker->kindButton(TonePicker::KindNone)->hasFocus());
    QVERIFY(m_picker->isVisible());
}

void TestTonePicker::okStoresCancelLeaves()
{
    open("D754N");
    QCOMPARE(m_picker->hintLabel()->text(), QString("Click a tone twice, or mark it with the arrow keys and press Enter."));
    QVERIFY(m_picker->hintLabel()->isVisible());
    // The hint and the buttons lie under the tones, inside the window.
    const QRect grid = m_picker->toneGrid()->geometry();
    for (QWidget *below : {static_cast<QWidget *>(m_picker->hintLabel()), static_cast<QWidget *>(m_picker->okButton()),
                           static_cast<QWidget *>(m_picker->cancelButton())}) {
        // The top of each widget must not lie above the grid's bottom edge, and the widget must
        // sit inside the picker.
        QVERIFY(below->geometry().top() >= grid.bottom());
        QVERIFY(m_picker->rect().contains(below->geometry()));
    }
    // One click only marks (0,1), D025N; OK then stores the marked code.
    clickTone(0, 1);
    QTest::mouseClick(m_picker->okButton(), Qt::LeftButton);
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>("D025N"));
    delete m_picker;

    open("D754N");
    clickTone(0, 1);
    // Cancel stores nothing even though a code was marked.
    QTest::mouseClick(m_picker->cancelButton(), Qt::LeftButton);
    QVERIFY(!m_picker->isVisible());
    QVERIFY(!m_picker->chosenTone());
    delete m_picker;

    // By keys: Tab reaches OK and then Cancel; Enter presses the button that has the focus.
    open("D754N");
    clickTone(0, 1);
    QTest::keyClick(m_picker->toneGrid()->view(), Qt::Key_Tab);
    QVERIFY(m_picker->okButton()->hasFocus());
    QTest::keyClick(m_picker->okButton(), Qt::Key_Tab);
    QVERIFY(m_picker->cancelButton()->hasFocus());
    // Return presses the focused Cancel, so nothing is stored.
    QTest::keyClick(m_picker->cancelButton(), Qt::Key_Return);
    QVERIFY(!m_picker->isVisible());
    QVERIFY(!m_picker->chosenTone());
    delete m_picker;

    // Chinese texts, with the Chinese None word as the cell and the decode column.
    open("无", 3, Language::Chinese);
    QCOMPARE(m_picker->okButton()->text(), QString("确定"));
    QCOMPARE(m_picker->cancelButton()->text(), QString("取消"));
    QCOMPARE(m_picker->hintLabel()->text(), QString("单击亚音两次即选定，或用方向键标记后按回车。"));
}

void TestTonePicker::theChoiceIsMarkedBeyondColour()
{
    open("D754N");
    GridControl *tones = m_picker->toneGrid();
    // The marked tone is bold and the current cell (framed); no other cell is bold.
    QVERIFY(tones->CellBoldAt(11, 5));
    QCOMPARE(tones->Row(), 11);
    QCOMPARE(tones->Col(), 5);
    // Moving the mark moves the bold with it.
    clickTone(0, 0);
    QVERIFY(tones->CellBoldAt(0, 0));
    QVERIFY(!tones->CellBoldAt(11, 5));
    // The kind shown has a bold caption.
    QVERIFY(m_picker->kindButton(TonePicker::KindDQTN)->font().bold());
    QVERIFY(!m_picker->kindButton(TonePicker::KindQT)->font().bold());
    // None reads in the ordinary button text colour on the mark, not red on green.
    QTest::mouseClick(m_picker->kindButton(TonePicker::KindNone), Qt::LeftButton);
    const QPalette none = m_picker->kindButton(TonePicker::KindNone)->palette();
    QCOMPARE(none.color(QPalette::Button), Green);
    // The text colour equals a default palette's ButtonText, so only the background shows the
    // mark.
    QCOMPARE(none.color(QPalette::ButtonText), QPalette().color(QPalette::ButtonText));
    QVERIFY(m_picker->kindButton(TonePicker::KindNone)->font().bold());
}

void TestTonePicker::closingStoresTheAdjustedCode_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("stored");
    // Values outside the table's range are pulled to its ends: 0.0 becomes 50.0 and 300.0 becomes
    // 259.9.
    QTest::newRow("0.0 clamps up") << "0.0" << "50.0";
    QTest::newRow("300.0 clamps down") << "300.0" << "259.9";
    // A value inside the range but missing from the table is stored as it is, as is a DCS code
    // missing from the table.
    QTest::newRow("tone not in the table kept") << "60.0" << "60.0";
    QTest::newRow("dcs code not in the table kept") << "D017N" << "D017N";
    // An empty cell is stored as the None word.
    QTest::newRow("empty cell gives none") << "" << "None";
}

void TestTonePicker::closingStoresTheAdjustedCode()
{
    QFETCH(QString, cell);
    QFETCH(QString, stored);
    open(cell);
    // At opening the code box shows the cell text unchanged; the adjustment happens only when the
    // dialog closes.
    QCOMPARE(m_picker->codeBox()->text(), cell);
    // The keypad Enter closes and stores just as Return does in the other tests.
    QTest::keyClick(m_picker, Qt::Key_Enter);
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>(stored));
}

void TestTonePicker::escapeCancelsAndTheCloseBoxStores()
{
    // Escape, wherever the focus is, closes and chooses nothing.
    open("D754N");
    clickTone(0, 1);
    // Escape from the grid drops the marked D025N.
    QTest::keyClick(m_picker->toneGrid()->view(), Qt::Key_Escape);
    QVERIFY(!m_picker->isVisible());
    QVERIFY(!m_picker->chosenTone());
    delete m_picker;

    open("D754N");
    QTest::mouseClick(m_picker->kindButton(TonePicker::KindNone), Qt::LeftButton);
    // Escape also drops a None pressed just before, with the focus on that button.
    QTest::keyClick(m_picker->kindButton(TonePicker::KindNone), Qt::Key_Escape);
    QVERIFY(!m_picker->isVisible());
    QVERIFY(!m_picker->chosenTone());
    delete m_picker;

    // The close box stores the code shown.
    open("D754N");
    clickTone(0, 1);
    // Closing the window, as the close box does, stores the marked code, unlike Escape and Cancel.
    m_picker->close();
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>("D025N"));
}

void TestTonePicker::chineseNoneWord()
{
    open("无", 3, Language::Chinese);
    QVERIFY(m_picker->noneIsGreen());
    QCOMPARE(m_picker->kindButton(TonePicker::KindNone)->text(), QString("无"));
    // QT first, so the next None press only chooses None, and Return then stores it.
    QTest::mouseClick(m_picker->kindButton(TonePicker::KindQT), Qt::LeftButton);
    QTest::mouseClick(m_picker->kindButton(TonePicker::KindNone), Qt::LeftButton);
    QTest::keyClick(m_picker, Qt::Key_Return);
    // The stored None word follows the picker's language, not the English word.
    QCOMPARE(m_picker->chosenTone(), std::optional<QString>("无"));
}

QTEST_MAIN(TestTonePicker)
#include "tst_gui_tonepicker.moc"
