// Channel rows in a new order: Move Up/Down, rows dropped elsewhere, the sort
// by receive frequency, and the records (all 16 bytes) that move with them.
#include "TestData.h"
#include "channels/ChannelEdits.h"
#include "channels/ChannelOrder.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"

#include <QtTest>

namespace {

namespace Col = ChannelColumn;

// The rows 1..n whose channels the first n rows hold afterwards.
QList<int> firstRows(const RowOrder &order, int n)
{
    QList<int> rows;
    for (int row = 1; row <= n; ++row)
        rows << order.from(row);
    return rows;
}

// A table whose rows 1..99 show the receive frequencies given (empty: no channel).
TextTable tableWith(const QMap<int, QString> &freqs)
{
    TextTable table;
    for (auto it = freqs.begin(); it != freqs.end(); ++it) {
        table.setCellText(it.key(), Col::RxFreq, it.value());
        table.setCellText(it.key(), Col::TxFreq, it.value());
    }
    return table;
}

} // namespace

class TestChannelOrder : public QObject
{
    Q_OBJECT

private slots:
    void moves_data();
    void moves();
    void selectionFollows();
    void sort_data();
    void sort();
    void recordsMoveWithTheirRows();
    void deleteAndAddCarryRecords();
};

void TestChannelOrder::moves_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("argument");
    QTest::addColumn<QList<int>>("expected");   // what rows 1..8 hold afterwards

    const QList<int> same{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("up one") << "step" << QList<int>{5} << -1 << QList<int>{1, 2, 3, 5, 4, 6, 7, 8};
    QTest::newRow("up a block") << "step" << QList<int>{3, 4} << -1 << QList<int>{1, 3, 4, 2, 5, 6, 7, 8};
    QTest::newRow("up at the top stays") << "step" << QList<int>{1, 2} << -1 << same;
    QTest::newRow("up, one at the top") << "step" << QList<int>{1, 3} << -1 << QList<int>{1, 3, 2, 4, 5, 6, 7, 8};
    QTest::newRow("up apart") << "step" << QList<int>{3, 6} << -1 << QList<int>{1, 3, 2, 4, 6, 5, 7, 8};
    QTest::newRow("down a block") << "step" << QList<int>{3, 4} << 1 << QList<int>{1, 2, 5, 3, 4, 6, 7, 8};
    QTest::newRow("down at row 99 stays") << "step" << QList<int>{98, 99} << 1 << same;
    QTest::newRow("rows out of range ignored") << "step" << QList<int>{0, 100, 2} << -1
                                               << QList<int>{2, 1, 3, 4, 5, 6, 7, 8};
    QTest::newRow("dropped above") << "before" << QList<int>{5, 6} << 2 << QList<int>{1, 5, 6, 2, 3, 4, 7, 8};
    QTest::newRow("dropped below") << "before" << QList<int>{2, 3} << 7 << QList<int>{1, 4, 5, 6, 2, 3, 7, 8};
    QTest::newRow("dropped apart rows") << "before" << QList<int>{2, 6} << 4 << QList<int>{1, 3, 2, 6, 4, 5, 7, 8};
    QTest::newRow("dropped on itself") << "before" << QList<int>{5, 6} << 6 << same;
    QTest::newRow("dropped just below itself") << "before" << QList<int>{5, 6} << 7 << same;
}

void TestChannelOrder::moves()
{
    QFETCH(QString, how);
    QFETCH(QList<int>, rows);
    QFETCH(int, argument);
    QFETCH(QList<int>, expected);
    const RowOrder order = how == "step" ? MoveRowsByOne(rows, argument) : MoveRowsBefore(rows, argument);
    QCOMPARE(firstRows(order, 8), expected);
    // Every row is somewhere exactly once.
    QList<int> all;
    for (int row = 1; row <= 99; ++row)
        all << order.from(row);
    std::sort(all.begin(), all.end());
    for (int row = 1; row <= 99; ++row)
        QCOMPARE(all.at(row - 1), row);
}

void TestChannelOrder::selectionFollows()
{
    const RowOrder down = MoveRowsByOne({3, 4}, 1);
    QCOMPARE(down.rowsAfter({3, 4}), (QList<int>{4, 5}));
    const RowOrder toEnd = MoveRowsBefore({1}, 100);
    QCOMPARE(toEnd.from(99), 1);
    QCOMPARE(toEnd.from(1), 2);
    QCOMPARE(toEnd.rowsAfter({1}), QList<int>{99});
}

void TestChannelOrder::sort_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("expected");   // receive cells of rows 1..7 afterwards

    // Row 1 446.1, row 2 empty, row 3 145.5, row 4 446.1 (a twin of row 1),
    // row 5 433.0, row 6 empty, row 7 146.0.
    QTest::newRow("every channel, empty rows last")
        << QList<int>{} << QStringList{"145.50000", "146.00000", "433.00000", "446.10000", "446.10000", "", ""};
    QTest::newRow("one row means every channel")
        << QList<int>{4} << QStringList{"145.50000", "146.00000", "433.00000", "446.10000", "446.10000", "", ""};
    QTest::newRow("the selected rows only")
        << QList<int>{1, 2, 3} << QStringList{"145.50000", "446.10000", "", "446.10000", "433.00000", "", "146.00000"};
    QTest::newRow("rows apart keep their places")
        << QList<int>{1, 5, 7} << QStringList{"146.00000", "", "145.50000", "446.10000", "433.00000", "", "446.10000"};
}

void TestChannelOrder::sort()
{
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, expected);
    TextTable table = tableWith({{1, "446.10000"}, {3, "145.50000"}, {4, "446.10000"}, {5, "433.00000"}, {7, "146.00000"}});
    table.setCellText(4, Col::Lockout, "twin");   // equal frequencies keep their order
    RadioData data;
    ReorderChannelRows(table, data, SortByReceiveFrequency(table, rows));
    QStringList shown;
    for (int row = 1; row <= 7; ++row)
        shown << table.cellText(row, Col::RxFreq);
    QCOMPARE(shown, expected);
    if (rows.isEmpty()) {
        QVERIFY(table.cellText(4, Col::Lockout).isEmpty());
        QCOMPARE(table.cellText(5, Col::Lockout), QStringLiteral("twin"));
    }
    // Sorting what is sorted changes nothing.
    QVERIFY(SortByReceiveFrequency(table, rows).isIdentity());
}

// A channel keeps all 16 bytes of its record wherever it goes, bytes 14-15 and
// stray flag bits included; an empty row keeps whatever its record holds.
void TestChannelOrder::recordsMoveWithTheirRows()
{
    const Bands bands = vhfBands();
    RadioData data;
    data.fill(0, RadioData::Size, 0xFF);
    data = WithChannels(data, {{"1", "145.00000"}, {"2", "146.00000"}});
    const int second = MemoryMap::channelAddress(2);
    data.set(second + 14, 0x5A);
    data.set(second + 15, 0xA5);
    data.set(second + 12, 0x40);
    // Row 3 shows nothing: its record holds a channel outside the band.
    data = WithChannels(data, {{"3", "446.00000"}});
    const QByteArray secondRecord = data.toByteArray().mid(second, 16);
    const QByteArray hiddenRecord = data.toByteArray().mid(MemoryMap::channelAddress(3), 16);
    TextTable table;
    ShowAllChannels(table, data, bands, Language::English);
    QVERIFY(table.cellText(3, Col::RxFreq).isEmpty());

    ReorderChannelRows(table, data, MoveRowsBefore({2, 3}, 1));
    QCOMPARE(table.cellText(1, Col::RxFreq), QStringLiteral("146.00000"));
    QCOMPARE(table.cellText(3, Col::RxFreq), QStringLiteral("145.00000"));
    QCOMPARE(data.toByteArray().mid(MemoryMap::channelAddress(1), 16), secondRecord);
    QCOMPARE(data.toByteArray().mid(MemoryMap::channelAddress(2), 16), hiddenRecord);

    // The commit rebuilds bytes 0-13 from the cells and keeps 14-15.
    StoreAllChannels(table, data, Language::English);
    QCOMPARE(data.at(MemoryMap::channelAddress(1) + 14), uint8_t(0x5A));
    QCOMPARE(data.at(MemoryMap::channelAddress(1) + 15), uint8_t(0xA5));
    QCOMPARE(data.toByteArray().mid(MemoryMap::channelAddress(2), 16), hiddenRecord);
}

// Del and Add move records the same way: the channels below row 10 keep bytes
// 14-15 when they move up or down.
void TestChannelOrder::deleteAndAddCarryRecords()
{
    RadioData data;
    data.fill(0, RadioData::Size, 0xFF);
    ChannelRows rows;
    for (int n = 1; n <= 20; ++n)
        rows.append({QString::number(n), QStringLiteral("%1.00000").arg(140 + n)});
    data = WithChannels(data, rows);
    for (int n = 1; n <= 20; ++n)
        data.set(MemoryMap::channelAddress(n) + 15, uint8_t(n));
    TextTable table;
    ShowAllChannels(table, data, vhfBands(), Language::English);

    DeleteChannelRow(table, data, 10);
    QCOMPARE(table.cellText(10, Col::RxFreq), QStringLiteral("151.00000"));
    QCOMPARE(data.at(MemoryMap::channelAddress(10) + 15), uint8_t(11));
    QCOMPARE(data.at(MemoryMap::channelAddress(19) + 15), uint8_t(20));
    QCOMPARE(data.at(MemoryMap::channelAddress(99) + 15), uint8_t(0xFF));

    InsertChannelRow(table, data, 5);
    QVERIFY(table.cellText(5, Col::RxFreq).isEmpty());
    QCOMPARE(data.at(MemoryMap::channelAddress(5) + 15), uint8_t(0xFF));
    QCOMPARE(data.at(MemoryMap::channelAddress(6) + 15), uint8_t(5));
    QCOMPARE(data.at(MemoryMap::channelAddress(11) + 15), uint8_t(11));
}

QTEST_APPLESS_MAIN(TestChannelOrder)
#include "tst_channelorder.moc"
