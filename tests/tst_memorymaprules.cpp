/*
 * Tests the pure helpers behind the memory-map grid. The helpers turn bytes into two-character
 * cell text and back, complete what the user typed into a cell, and build row, column and address
 * labels. They also clamp a typed address to a limit, filter hex digits and choose the cell that
 * Enter moves to. Each check with cases is a QtTest `_data`/test slot pair: the `_data` slot adds
 * one named row per case, and the test slot fetches the columns and compares one call against the
 * expected value. No window is created, so the checks run without a display.
 */
#include "tools/MemoryMapRules.h"

#include <QtTest>

using namespace MemoryMapRules;

class TestMemoryMapRules : public QObject
{
    Q_OBJECT
private slots:
    void everyByteSurvivesItsCell();
    void typedCellTexts_data();
    void typedCellTexts();
    void headersAndAddresses();
    void addressBox_data();
    void addressBox();
    void hexDigits();
    void enterMovesOn_data();
    void enterMovesOn();
};

void TestMemoryMapRules::everyByteSurvivesItsCell()
{
    // All 256 byte values must round-trip: each gives exactly two upper-case characters, and
    // reading that text back gives the same byte.
    for (int value = 0; value < 256; ++value) {
        const QString text = CellText(uint8_t(value));
        QCOMPARE(text.size(), 2);
        QCOMPARE(text, text.toUpper());
        QCOMPARE(int(CellByte(text)), value);
    }
}

void TestMemoryMapRules::typedCellTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completed");
    QTest::addColumn<int>("byte");
    // An empty cell does not read as zero: it completes to "FF" and reads as 0xFF.
    QTest::newRow("empty is FF") << "" << "FF" << 0xFF;
    // A single typed digit is padded on the left, so "5" reads as 0x05 and not as 0x50.
    QTest::newRow("one digit gets a leading 0") << "5" << "05" << 0x05;
    QTest::newRow("one letter") << "C" << "0C" << 0x0C;
    QTest::newRow("two digits stay") << "7F" << "7F" << 0x7F;
    QTest::newRow("zero") << "00" << "00" << 0x00;
}

void TestMemoryMapRules::typedCellTexts()
{
    QFETCH(QString, typed);
    QFETCH(QString, completed);
    QFETCH(int, byte);
    QCOMPARE(CompleteCellText(typed), completed);
    QCOMPARE(int(CellByte(typed)), byte);
}

void TestMemoryMapRules::headersAndAddresses()
{
    // Row headers have three hex digits and column headers one, so a row header followed by a
    // column header makes the four-digit address: "0FF" + "A" gives "0FFA".
    QCOMPARE(RowHeader(0), QString("000"));
    QCOMPARE(RowHeader(0xFF), QString("0FF"));
    QCOMPARE(RowHeader(0x3F), QString("03F"));
    QCOMPARE(ColHeader(0), QString("0"));
    QCOMPARE(ColHeader(0xA), QString("A"));
    QCOMPARE(ColHeader(15), QString("F"));
    // Row header then column header spells the address.
    QCOMPARE(RowHeader(0xFF) + ColHeader(0xA), AddressText(0xFFA));
    QCOMPARE(AddressText(0), QString("0000"));
    QCOMPARE(AddressText(0xFFF), QString("0FFF"));
}

void TestMemoryMapRules::addressBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // Results are always four upper-case digits, and empty text gives "0000". Any value above the
    // limit passed in, or any text that is not plain hex, gives the limit itself.
    QTest::newRow("padded") << "3FA" << "03FA";
    QTest::newRow("lower case") << "3fa" << "03FA";
    QTest::newRow("one digit") << "7" << "0007";
    QTest::newRow("empty") << "" << "0000";
    QTest::newRow("last byte") << "0FFF" << "0FFF";
    // 0x1000 is one past the limit of 0xFFF, so it clamps to "0FFF", just like 0x2000 and 0xFFFF.
    QTest::newRow("just above") << "1000" << "0FFF";
    QTest::newRow("2000") << "2000" << "0FFF";
    QTest::newRow("FFFF") << "FFFF" << "0FFF";
    // The "x" makes the text not plain hex, so the result is the limit and not 0x1F.
    QTest::newRow("not hex") << "0x1F" << "0FFF";
    QTest::newRow("sign") << "-1" << "0FFF";
}

void TestMemoryMapRules::addressBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QCOMPARE(NormaliseAddress(typed, 0xFFF), result);
}

void TestMemoryMapRules::hexDigits()
{
    const QString accepted = "0123456789ABCDEFabcdef";
    for (QChar c : accepted)
        QCOMPARE(HexDigit(c), c.toUpper());
    // These characters sit just outside the hex ranges in ASCII ('/' and ':' around the digits,
    // '@' and '`' before the letters, 'g' and 'G' after them), and each must give a null QChar.
    for (QChar c : QString("gGxZ -+.\r\x1b/:@`"))
        QVERIFY2(HexDigit(c).isNull(), qPrintable(QString(c)));
}

void TestMemoryMapRules::enterMovesOn_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextCol");
    // NextCell is called with 16 columns, and columns run from 1 to 16. Below column 16 the cell
    // moves one column right in the same row.
    QTest::newRow("within a row") << 1 << 1 << 1 << 2;
    QTest::newRow("column 15 to 16") << 200 << 15 << 200 << 16;
    // At column 16, rows up to 127 wrap to column 1 of the next row, so (20,16) goes to (21,1) and
    // (127,16) goes to (128,1).
    QTest::newRow("row 20 wraps") << 20 << 16 << 21 << 1;
    QTest::newRow("row 127 wraps") << 127 << 16 << 128 << 1;
    // From row 128 on, column 16 does not wrap: the cell stays where it is, up to the last row,
    // 256.
    QTest::newRow("row 128 stays") << 128 << 16 << 128 << 16;
    QTest::newRow("row 200 stays") << 200 << 16 << 200 << 16;
    QTest::newRow("last row stays") << 256 << 16 << 256 << 16;
}

void TestMemoryMapRules::enterMovesOn()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, nextRow);
    QFETCH(int, nextCol);
    const GridCell next = NextCell(row, col, 16);
    QCOMPARE(next.row, nextRow);
    QCOMPARE(next.col, nextCol);
}

QTEST_GUILESS_MAIN(TestMemoryMapRules)
#include "tst_memorymaprules.moc"
