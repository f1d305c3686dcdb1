/*
 * Checks single-row channel edits: typing a receive or transmit frequency with StoreRxFreq and
 * StoreTxFreq, and deleting or inserting a row with DeleteChannelRow and InsertChannelRow. Fixture
 * writes channels 1 to count into an erased image and shows them in English. Each case edits the
 * table and image, then storedAndReloaded commits with StoreAllChannels and redraws a fresh table
 * from the bytes, so results are checked as read back from the image. In these cases StoreRxFreq
 * returns true when it gives an empty row default cells, and an edit changes image bytes only
 * where a record is erased or moved at once.
 */
#include "TestData.h"
#include "channels/ChannelEdits.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"

#include <QtTest>

namespace {

// Column 0 is skipped, so index 0 is the receive cell and index 1 the transmit cell.
QStringList rowTexts(const CellTable &table, int row)
{
    QStringList texts;
    for (int col = 1; col <= 10; ++col)
        texts << table.cellText(row, col);
    return texts;
}

// Counts in 10 Hz units. For example, n = 3 gives 14007500, printed as 140 and the zero-padded
// 07500, so 140.07500.
QString channelFreq(int n)
{
    const int units = 14000000 + n * 2500; // 140.025, 140.050, ... MHz
    return QStringLiteral("%1.%2").arg(units / 100000).arg(units % 100000, 5, 10, QLatin1Char('0'));
}

// An erased image holding channels 1..count 25 kHz apart from 140.025 MHz, shown in a table.
struct Fixture
{
    RadioData data;
    TextTable table;
    Bands bands = vhfBands();

    // The image is filled with 0xFF before WithChannels, so records past count stay erased.
    explicit Fixture(int count)
    {
        ChannelRows rows;
        for (int n = 1; n <= count; ++n)
            rows.append({QString::number(n), channelFreq(n)});
        data.fill(0, RadioData::Size, 0xFF);
        data = WithChannels(data, rows);
        ShowAllChannels(table, data, bands, Language::English);
    }

    // Receive frequencies shown after a commit and a fresh redraw, row by row.
    QStringList storedAndReloaded()
    {
        // Commits into the fixture's own image, so later checks see the stored bytes; a new table
        // is used for the redraw so that no old cell text survives.
        StoreAllChannels(table, data, Language::English);
        TextTable reloaded;
        ShowAllChannels(reloaded, data, bands, Language::English);
        QStringList shown;
        for (int row = 1; row <= 99; ++row)
            shown << reloaded.cellText(row, 1);
        return shown;
    }
};

// Both ends of each range are included: {{1, 9}, {11, 50}} gives 49 texts, with channel 10
// missing.
QStringList freqsOf(std::initializer_list<std::pair<int, int>> ranges)
{
    QStringList freqs;
    for (const auto &range : ranges)
        for (int n = range.first; n <= range.second; ++n)
            freqs << channelFreq(n);
    return freqs;
}

// Appends empty strings up to the 99 rows that storedAndReloaded returns.
QStringList padTo99(QStringList list)
{
    while (list.size() < 99)
        list << QString();
    return list;
}

// A record counts as erased only when all 16 bytes are 0xFF.
bool recordErased(const RadioData &data, int channel)
{
    for (int i = 0; i < 16; ++i)
        if (data.at(MemoryMap::channelAddress(channel) + i) != 0xFF)
            return false;
    return true;
}

} // namespace

class TestChannelEdits : public QObject
{
    Q_OBJECT
private slots:
    void newRowDefaults_data();
    void newRowDefaults();
    void newReceiveFreqKeepsTheRest();
    void erasingReceiveFreqDeletesAtOnce();
    void unreadableReceiveText();
    void transmitFreq_data();
    void transmitFreq();
    void deleteRowTen();
    void deleteRow99();
    void insertRowTen();
    void insertRow99();
    void rowsOutsideTheTableAreIgnored();
};

void TestChannelEdits::newRowDefaults_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("English") << 0
        << QStringList{"145.00625", "145.00625", "None", "None", "Wide", "Add", "High", "Off", "Off", ""};
    QTest::newRow("Chinese") << 1
        << QStringList{"145.00625", "145.00625", "无", "无", "宽", "添加", "高", "关", "关", ""};
}

void TestChannelEdits::newRowDefaults()
{
    QFETCH(int, lang);
    QFETCH(QStringList, expected);
    RadioData data;
    const RadioData before = data;
    TextTable table;
    // An empty row gets default cells and a true result. 145.006 snaps to 145.00625 and is copied
    // to the transmit cell, and the image is not written until a commit.
    QVERIFY(StoreRxFreq(table, data, vhfBands(), LanguageFromLangValue(lang), 12, "145.006"));
    QCOMPARE(rowTexts(table, 12), expected);
    QVERIFY(data == before);

    // Stored with the table's defaults: no tones, flags 0x38.
    StoreAllChannels(table, data, LanguageFromLangValue(lang));
    const int address = MemoryMap::channelAddress(12);
    // Only bytes 0 to 13 are compared, the part the commit rebuilds.
    QCOMPARE(data.toByteArray().mid(address, 14), QByteArray::fromHex("25065014" "25065014" "FFFFFFFF" "0038"));
}

void TestChannelEdits::newReceiveFreqKeepsTheRest()
{
    Fixture f(3);
    f.table.setCellText(2, 2, "150.00000");
    f.table.setCellText(2, 3, "88.5");
    f.table.setCellText(2, 5, "Narrow");
    QStringList before = rowTexts(f.table, 2);
    // A row that already holds a channel gives false and only its receive cell changes: 160.0031
    // snaps to 160.00250, and the typed transmit, tone and bandwidth cells stay.
    QVERIFY(!StoreRxFreq(f.table, f.data, f.bands, Language::English, 2, "160.0031"));
    before[0] = "160.00250";
    QCOMPARE(rowTexts(f.table, 2), before);
}

void TestChannelEdits::erasingReceiveFreqDeletesAtOnce()
{
    Fixture f(10);
    f.table.setCellText(7, 9, "Off");
    const RadioData before = f.data;
    // Emptying the receive cell clears the whole row and erases the record at once, without a
    // commit; only the 16 bytes from 0x160 may change.
    QVERIFY(!StoreRxFreq(f.table, f.data, f.bands, Language::English, 7, QString()));
    QCOMPARE(rowTexts(f.table, 7), QStringList(10, QString()));
    for (int a = 0; a < RadioData::Size; ++a) {
        if (a >= 0x160 && a <= 0x16F)
            QCOMPARE(f.data.at(a), uint8_t(0xFF));
        else
            QCOMPARE(f.data.at(a), before.at(a));
    }
    // The row above keeps its channel.
    QCOMPARE(rowTexts(f.table, 6).first(), channelFreq(6));
}

void TestChannelEdits::unreadableReceiveText()
{
    // A pasted text that is no number empties the receive cell; the channel stays
    // in the image and the other cells stay.
    Fixture f(3);
    const RadioData before = f.data;
    QStringList expected = rowTexts(f.table, 2);
    QVERIFY(!StoreRxFreq(f.table, f.data, f.bands, Language::English, 2, "abc"));
    expected[0] = QString();
    QCOMPARE(rowTexts(f.table, 2), expected);
    QVERIFY(f.data == before);

    // An empty row gets the defaults with an empty transmit cell.
    QVERIFY(StoreRxFreq(f.table, f.data, f.bands, Language::English, 20, "abc"));
    QCOMPARE(rowTexts(f.table, 20),
             (QStringList{"", "", "None", "None", "Wide", "Add", "High", "Off", "Off", ""}));
    QVERIFY(f.data == before);
}

void TestChannelEdits::transmitFreq_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // A transmit frequency is snapped and held within vhfBands' edges, 136 and 174 MHz here; empty
    // or unreadable text leaves the cell empty.
    QTest::newRow("snapped") << "150.004" << "150.00500";
    QTest::newRow("clamped low") << "1" << "136.00000";
    QTest::newRow("clamped high") << "9999" << "174.00000";
    QTest::newRow("emptied") << "" << "";
    QTest::newRow("unreadable") << "x1" << "";
}

void TestChannelEdits::transmitFreq()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Fixture f(3);
    QStringList others = rowTexts(f.table, 3);
    // StoreTxFreq takes no image, so only the table changes, and only column 2 of row 3.
    StoreTxFreq(f.table, f.bands, 3, typed);
    QCOMPARE(f.table.cellText(3, 2), expected);
    others[1] = expected;
    QCOMPARE(rowTexts(f.table, 3), others);
}

void TestChannelEdits::deleteRowTen()
{
    Fixture f(50);
    f.table.setCellText(11, 9, "moves with its row");
    // Rows 11 to 50 move up one with every column except 0. Row 50 is emptied and its record
    // erased, while record 49 now holds moved bytes instead of the 0xFF fill.
    DeleteChannelRow(f.table, f.data, 10);
    QCOMPARE(f.table.cellText(10, 1), channelFreq(11));
    QCOMPARE(f.table.cellText(10, 9), QStringLiteral("moves with its row"));
    QCOMPARE(f.table.cellText(49, 1), channelFreq(50));
    QCOMPARE(rowTexts(f.table, 50), QStringList(10, QString()));
    QCOMPARE(f.table.cellText(10, 0), QString()); // the number column never moves
    // Row 50 no longer shows a channel: its record goes at once.
    QVERIFY(recordErased(f.data, 50));
    QCOMPARE(f.data.at(MemoryMap::channelAddress(49)), uint8_t(0x00));

    // After the commit, channels 1 to 9 and 11 to 50 fill rows 1 to 49, and the remaining rows
    // read empty.
    QCOMPARE(f.storedAndReloaded(), padTo99(freqsOf({{1, 9}, {11, 50}})));
}

void TestChannelEdits::deleteRow99()
{
    Fixture f(99);
    const RadioData before = f.data;
    // Deleting the last row erases only record 99; no byte before it changes.
    DeleteChannelRow(f.table, f.data, 99);
    QCOMPARE(rowTexts(f.table, 99), QStringList(10, QString()));
    QCOMPARE(f.table.cellText(98, 1), channelFreq(98));
    QVERIFY(recordErased(f.data, 99));
    for (int a = 0; a < MemoryMap::channelAddress(99); ++a)
        QCOMPARE(f.data.at(a), before.at(a));
    QCOMPARE(f.storedAndReloaded(), padTo99(freqsOf({{1, 98}})));
}

void TestChannelEdits::insertRowTen()
{
    Fixture f(50);
    // Rows 10 to 50 move down one and row 10 is left empty with an erased record, so the reload
    // shows a gap at row 10.
    InsertChannelRow(f.table, f.data, 10);
    QCOMPARE(rowTexts(f.table, 10), QStringList(10, QString()));
    QCOMPARE(f.table.cellText(11, 1), channelFreq(10));
    QCOMPARE(f.table.cellText(51, 1), channelFreq(50));
    QVERIFY(recordErased(f.data, 10));

    QStringList expected = freqsOf({{1, 9}});
    expected << QString();
    expected << freqsOf({{10, 50}});
    QCOMPARE(f.storedAndReloaded(), padTo99(expected));
}

void TestChannelEdits::insertRow99()
{
    Fixture f(99);
    InsertChannelRow(f.table, f.data, 99);
    QCOMPARE(rowTexts(f.table, 99), QStringList(10, QString()));
    QVERIFY(recordErased(f.data, 99));
    QCOMPARE(f.storedAndReloaded(), padTo99(freqsOf({{1, 98}})));

    // Add on row 1 of a full table pushes channel 99 out of the grid.
    Fixture full(99);
    // With 99 channels, adding at row 1 pushes every row down one, so channel 99 has no row left
    // and is gone after the commit.
    InsertChannelRow(full.table, full.data, 1);
    QStringList expected{QString()};
    expected << freqsOf({{1, 98}});
    QCOMPARE(full.storedAndReloaded(), expected);
}

void TestChannelEdits::rowsOutsideTheTableAreIgnored()
{
    Fixture f(99);
    const RadioData before = f.data;
    // Rows 0, 100 and -1 lie outside 1 to 99. Every edit there is ignored, and StoreRxFreq returns
    // false.
    for (int row : {0, 100, -1}) {
        DeleteChannelRow(f.table, f.data, row);
        InsertChannelRow(f.table, f.data, row);
        QVERIFY(!StoreRxFreq(f.table, f.data, f.bands, Language::English, row, QString()));
        StoreTxFreq(f.table, f.bands, row, "140");
    }
    QVERIFY(f.data == before);
    QCOMPARE(f.table.cellText(1, 1), channelFreq(1));
    QCOMPARE(f.table.cellText(99, 1), channelFreq(99));
}

QTEST_APPLESS_MAIN(TestChannelEdits)
#include "tst_channeledits.moc"
