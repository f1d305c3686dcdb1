// The repeater and tone helpers on selected channels (the transmit offset as
// typed values are stored, the tones copied or cleared) and find in the grid.
#include "channels/ChannelEdits.h"
#include "channels/ChannelFind.h"
#include "channels/RepeaterEdits.h"
#include "data/ChannelBinding.h"

#include <QtTest>

namespace {

namespace Col = ChannelColumn;

// Bands from SetDefaultBands; the offset rows show that their edges are 400 and 480 MHz.
Bands uhfBands()
{
    Bands bands;
    SetDefaultBands(bands);
    return bands;
}

// Rows 1..4: 446.0, 479.0, 400.5 and 438.1 MHz; row 5 empty; row 6 433.0 MHz.
TextTable channels()
{
    TextTable table;
    RadioData scratch;
    int row = 1;
    // The empty string leaves row 5 without a channel. StoreRxFreq copies each receive frequency
    // to transmit, so every channel starts simplex.
    for (const char *freq : {"446", "479", "400.5", "438.1", "", "433"}) {
        if (*freq)
            StoreRxFreq(table, scratch, uhfBands(), Language::English, row, QString::fromLatin1(freq));
        ++row;
    }
    table.setCellText(1, Col::RxTone, QStringLiteral("D023N"));
    table.setCellText(3, Col::RxTone, QStringLiteral("88.5"));
    table.setCellText(3, Col::TxTone, QStringLiteral("88.5"));
    table.setCellText(6, Col::TxTone, QStringLiteral("100.0"));
    return table;
}

// Cells of one column for rows 1 to rows.
QStringList column(const CellTable &table, int col, int rows)
{
    QStringList cells;
    for (int row = 1; row <= rows; ++row)
        cells << table.cellText(row, col);
    return cells;
}

} // namespace

class TestChannelHelpers : public QObject
{
    Q_OBJECT

private slots:
    void transmitOffset_data();
    void transmitOffset();
    void offsetAsTyped_data();
    void offsetAsTyped();
    void tones();
    void find_data();
    void find();
};

void TestChannelHelpers::transmitOffset_data()
{
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QStringList>("transmit");   // Tx Freq of rows 1..6 afterwards
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("clamped");

    // Row 2 at 479 plus 5 gives 484, which is held at 480. Rows 1 to 4 and 6 change, row 5 has no
    // channel, and the repeated 6 adds nothing, so 5 changed.
    QTest::newRow("plus 5, held at the top edge")
        << int(TransmitShift::Plus) << "5"
        << QStringList{"451.00000", "480.00000", "405.50000", "443.10000", "", "438.00000"} << 5 << 1;
    // Row 3 at 400.5 minus 7.6 gives 392.9, which is held at 400.0.
    QTest::newRow("minus 7.6, held at the bottom edge")
        << int(TransmitShift::Minus) << "7.6"
        << QStringList{"438.40000", "471.40000", "400.00000", "430.50000", "", "425.40000"} << 5 << 1;
    QTest::newRow("an odd offset is snapped to the raster")
        << int(TransmitShift::Plus) << "0.6001"
        << QStringList{"446.60000", "479.60000", "401.10000", "438.70000", "", "433.60000"} << 5 << 0;
    QTest::newRow("simplex changes nothing that is simplex already")
        << int(TransmitShift::Simplex) << "5"
        << QStringList{"446.00000", "479.00000", "400.50000", "438.10000", "", "433.00000"} << 0 << 0;
}

void TestChannelHelpers::transmitOffset()
{
    QFETCH(int, shift);
    QFETCH(QString, offset);
    QFETCH(QStringList, transmit);
    QFETCH(int, changed);
    QFETCH(int, clamped);
    TextTable table = channels();
    // Offsets finer than 10 Hz are no offsets; 0.6001 reads as 0.60010 MHz.
    const std::optional<qint64> units = ReadOffsetMegahertz(offset);
    QVERIFY(units);
    const HelperResult result =
        SetTransmitOffset(table, uhfBands(), {1, 2, 3, 4, 5, 6, 6}, TransmitShift(shift), *units);
    QCOMPARE(column(table, Col::TxFreq, 6), transmit);
    QCOMPARE(result.changed, changed);
    QCOMPARE(result.clamped, clamped);
    QCOMPARE(column(table, Col::RxFreq, 1), QStringList{"446.00000"});
}

void TestChannelHelpers::offsetAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("units");   // -1: refused

    // Offsets count in 10 Hz units, 100000 per MHz: 0.6 gives 60000 and 7.6 gives 760000. Negative
    // values, values finer than 10 Hz, values above 100 MHz and text are refused.
    QTest::newRow("0.6") << "0.6" << qint64(60000);
    QTest::newRow("decimal comma") << " 7,6 " << qint64(760000);
    QTest::newRow("whole MHz") << "10" << qint64(1000000);
    QTest::newRow("finer than 10 Hz") << "0.600001" << qint64(-1);
    QTest::newRow("negative") << "-5" << qint64(-1);
    QTest::newRow("above 100 MHz") << "100.01" << qint64(-1);
    QTest::newRow("text") << "five" << qint64(-1);
}

void TestChannelHelpers::offsetAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(qint64, units);
    QCOMPARE(ReadOffsetMegahertz(typed).value_or(-1), units);
}

void TestChannelHelpers::tones()
{
    TextTable table = channels();
    // Row 1's D023N and row 6's None are copied to transmit, so 100.0 becomes None.
    HelperResult result = CopyDecodeToEncode(table, {1, 3, 5, 6});
    QCOMPARE(column(table, Col::TxTone, 6), (QStringList{"D023N", "None", "88.5", "None", "", "None"}));
    QCOMPARE(result.changed, 2);   // row 3 had it already, row 5 holds no channel

    // Clearing in Chinese writes 无 to both tone cells of rows 1 to 3, even where they read None;
    // row 5 stays empty, and the unselected rows 4 and 6 keep None.
    result = ClearTones(table, {1, 2, 3, 5}, Language::Chinese);
    QCOMPARE(column(table, Col::RxTone, 6), (QStringList{"无", "无", "无", "None", "", "None"}));
    QCOMPARE(column(table, Col::TxTone, 3), (QStringList{"无", "无", "无"}));
    QCOMPARE(result.changed, 3);
}

void TestChannelHelpers::find_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("found");   // "row,col" or empty

    // Each row gives the query, the start cell, the direction and the cell found. The query is
    // trimmed and may use a decimal comma.
    QTest::newRow("a frequency by its first digits") << "438" << 1 << 1 << true << "4,1";
    QTest::newRow("decimal comma") << " 400,5" << 1 << 1 << true << "3,1";
    QTest::newRow("in the transmit column too") << "479.0" << 2 << 1 << true << "2,2";
    QTest::newRow("a tone, letter case ignored") << "d023" << 4 << 2 << true << "1,3";
    // Searching forward from row 6, nothing matches 446 through row 99, so the search wraps to row
    // 1.
    QTest::newRow("round past row 99") << "446" << 6 << 2 << true << "1,1";
    QTest::newRow("backwards") << "88.5" << 6 << 1 << false << "3,4";
    // From column 7, a forward search resumes on the next row, while a backward search finds row
    // 2's own cells before column 7.
    QTest::newRow("from a word column, the next row") << "4" << 1 << 7 << true << "2,1";
    QTest::newRow("from a word column, backwards this row") << "4" << 2 << 7 << false << "2,2";
    // The start cell is searched only after every other cell, so as the only match it is found
    // again.
    QTest::newRow("the current cell itself comes last") << "100" << 6 << 4 << true << "6,4";
    QTest::newRow("no match") << "145" << 1 << 1 << true << "";
    QTest::newRow("nothing asked") << "  " << 1 << 1 << true << "";
}

void TestChannelHelpers::find()
{
    QFETCH(QString, query);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, forward);
    QFETCH(QString, found);
    const std::optional<FoundCell> cell = FindChannelCell(channels(), FindQuery(query), row, col, forward);
    // Formats the hit as row,col to compare with the data column; no hit gives an empty string.
    QCOMPARE(cell ? QStringLiteral("%1,%2").arg(cell->row).arg(cell->col) : QString(), found);
}

QTEST_APPLESS_MAIN(TestChannelHelpers)
#include "tst_channelhelpers.moc"
