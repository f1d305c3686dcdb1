// Where an import puts the file's channels: replacing the list (what it
// replaces and deletes), into the empty rows, or from a row down; what is
// skipped for want of rows; the refusal of an import that stores nothing;
// and the placement as the command line spells it.
#include "channels/ChannelImport.h"
#include "channels/ChannelPlans.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"

#include <QtTest>

namespace Col = ChannelColumn;

namespace {

Bands uhf()
{
    Bands bands;
    bands.BandLow = {400.0f, 400.0f, 87.5f};
    bands.BandHigh = {480.0f, 480.0f, 108.0f};
    return bands;
}

// A grid whose rows `rows` hold a channel on 440 MHz + row x 25 kHz, narrow
// and low power (not the defaults of a new channel).
TextTable gridWith(const QList<int> &rows)
{
    TextTable table;
    for (const int row : rows) {
        const QString freq = PlanFrequencyText(44000000 + row * 2500);
        const QStringList cells{freq, freq, "None", "None", "Narrow", "Add", "Low", "Off", "Off", ""};
        for (int col = Col::RxFreq; col <= Col::Last; ++col)
            table.setCellText(row, col, cells.at(col - 1));
    }
    return table;
}

QList<int> range(int first, int last)
{
    QList<int> rows;
    for (int row = first; row <= last; ++row)
        rows << row;
    return rows;
}

QString cells(const CellTable &table, int row)
{
    QStringList texts;
    for (int col = Col::RxFreq; col <= Col::Lockout; ++col)
        texts << table.cellText(row, col);
    return texts.join(QLatin1Char(' '));
}

QList<int> channelRows(const CellTable &table)
{
    QList<int> rows;
    for (int row = 1; row <= 99; ++row) {
        if (!table.cellText(row, Col::RxFreq).isEmpty())
            rows << row;
    }
    return rows;
}

ChannelImport importInto(const TextTable &grid, const QByteArray &csv, ImportPlacement placement,
                         PartialImport partial = PartialImport::Refuse, Language language = Language::English)
{
    return ReadChannelImport(csv, "list.csv", grid, uhf(), language, partial, placement);
}

// Channels 10, 20 and 30 in our layout, receive frequency only; 20 keeps
// the grid's row 20 as it is.
const QByteArray ThreeChannels("CH,Rx Freq\n10,450.1\n20,440.50000\n30,450.3\n");

} // namespace

class TestImportPlacement : public QObject
{
    Q_OBJECT

private slots:
    void replacingTellsWhatItReplacesAndDeletes();
    void intoEmptyRowsKeepsEveryChannel();
    void fromARowReplacesTheChannelsThere();
    void channelsWithoutARowAreSkipped();
    void anImportThatStoresNothingIsRefused();
    void sharedLayoutPlacedInItsOrder();
    void frequenciesOutsideTheBandAreSkipped_data();
    void frequenciesOutsideTheBandAreSkipped();
    void placementAsTheCommandLineSpellsIt_data();
    void placementAsTheCommandLineSpellsIt();
};

void TestImportPlacement::replacingTellsWhatItReplacesAndDeletes()
{
    // Row 20 stays as it was, 10 and 30 are new, 5 and 7 are deleted.
    const ChannelImport import = importInto(gridWith({5, 7, 20}), ThreeChannels, {});
    QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
    QCOMPARE(channelRows(import.rows), QList<int>({10, 20, 30}));
    QCOMPARE(import.stored, 3);
    QCOMPARE(import.replaced, 0);
    QCOMPARE(import.deleted, 2);

    // A file channel that differs from the grid's channel of its number replaces it.
    const ChannelImport changed = importInto(gridWith({10, 20}), ThreeChannels, {});
    QCOMPARE(changed.replaced, 1);   // row 10: 440.25 -> 450.1
    QCOMPARE(changed.deleted, 0);
    QCOMPARE(cells(changed.rows, 10), QString("450.10000 440.25000 None None Narrow Add Low Off"));
}

void TestImportPlacement::intoEmptyRowsKeepsEveryChannel()
{
    const TextTable grid = gridWith({1, 2, 4, 10});
    const ChannelImport import = importInto(grid, ThreeChannels, {ImportPlace::EmptyRows, 1});
    QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
    QCOMPARE(channelRows(import.rows), QList<int>({1, 2, 3, 4, 5, 6, 10}));
    // Each file channel typed into an empty row: the grid's defaults, not the
    // cells of the grid's channel 10 or 20.
    QCOMPARE(cells(import.rows, 3), QString("450.10000 450.10000 None None Wide Add High Off"));
    QCOMPARE(cells(import.rows, 5), QString("440.50000 440.50000 None None Wide Add High Off"));
    QCOMPARE(cells(import.rows, 6), QString("450.30000 450.30000 None None Wide Add High Off"));
    for (const int row : {1, 2, 4, 10})
        QCOMPARE(cells(import.rows, row), cells(grid, row));
    QCOMPARE(import.stored, 3);
    QCOMPARE(import.replaced, 0);
    QCOMPARE(import.deleted, 0);
    QCOMPARE(import.channelCount, 7);
}

void TestImportPlacement::fromARowReplacesTheChannelsThere()
{
    const TextTable grid = gridWith(range(1, 5));
    const ChannelImport import = importInto(grid, ThreeChannels, {ImportPlace::FromRow, 4});
    QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
    QCOMPARE(channelRows(import.rows), range(1, 6));
    QCOMPARE(cells(import.rows, 3), cells(grid, 3));
    QCOMPARE(import.rows.cellText(4, Col::RxFreq), QString("450.10000"));
    QCOMPARE(import.rows.cellText(5, Col::RxFreq), QString("440.50000"));
    QCOMPARE(import.rows.cellText(6, Col::RxFreq), QString("450.30000"));
    QCOMPARE(import.rows.cellText(5, Col::Power), QString("High"));
    QCOMPARE(import.replaced, 2);
    QCOMPARE(import.deleted, 0);

    // Applied, a replaced channel's record is rewritten by the next commit,
    // not erased: its row still holds a channel.
    TextTable applied = grid;
    RadioData data;
    data.fill(0, RadioData::Size, 0x00);
    ApplyChannelImport(import, applied, data);
    QCOMPARE(data.at(MemoryMap::channelAddress(4)), uint8_t(0x00));
    QCOMPARE(cells(applied, 6), cells(import.rows, 6));
}

void TestImportPlacement::channelsWithoutARowAreSkipped()
{
    const ChannelImport import = importInto(gridWith({98}), ThreeChannels, {ImportPlace::FromRow, 98});
    QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
    QCOMPARE(import.stored, 2);
    QCOMPARE(import.replaced, 1);
    QCOMPARE(import.skipped, QStringList({"list.csv: channel 30 of the file (450.30000 MHz): no row left for it"}));
    QCOMPARE(import.rows.cellText(99, Col::RxFreq), QString("440.50000"));
}

void TestImportPlacement::anImportThatStoresNothingIsRefused()
{
    // Every row taken: nothing can go into an empty row.
    const ChannelImport refused = importInto(gridWith(range(1, 99)), ThreeChannels, {ImportPlace::EmptyRows, 1});
    QCOMPARE(refused.refusal,
             QString("list.csv: no channel of the file could be imported (3 rows skipped); nothing was changed"));
    QVERIFY(refused.error.startsWith(refused.refusal + "\nlist.csv: channel 10 of the file"));

    const ChannelImport allowed =
        importInto(gridWith(range(1, 99)), ThreeChannels, {ImportPlace::EmptyRows, 1}, PartialImport::Allow);
    QVERIFY(allowed.error.isEmpty());
    QCOMPARE(allowed.stored, 0);
    QCOMPARE(allowed.channelCount, 99);

    // A file without channels stores nothing wherever it goes.
    const ChannelImport empty = importInto(gridWith({1}), "CH,Rx Freq\n", {ImportPlace::FromRow, 1});
    QCOMPARE(empty.refusal, QString("list.csv: the file holds no channel; nothing was changed"));
}

void TestImportPlacement::sharedLayoutPlacedInItsOrder()
{
    // Locations say nothing about the rows: the channels keep the file's order.
    const QByteArray csv("Location,Name,Frequency,Duplex,Offset,Mode\n"
                         "40,A,446.00625,,0,NFM\n"
                         "41,B,446.01875,+,5,FM\n");
    const ChannelImport import = importInto(gridWith({1, 3}), csv, {ImportPlace::EmptyRows, 1});
    QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
    QCOMPARE(cells(import.rows, 2), QString("446.00625 446.00625 None None Narrow Add High Off"));
    QCOMPARE(cells(import.rows, 4), QString("446.01875 451.01875 None None Wide Add High Off"));
    QCOMPARE(import.rows.cellText(40, Col::RxFreq), QString());
    QCOMPARE(import.notes.size(), 1);   // the names dropped
}

void TestImportPlacement::frequenciesOutsideTheBandAreSkipped_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QList<int>>("rows");   // where the three channels in the band go
    QTest::newRow("replace") << int(ImportPlace::Replace) << 1 << false << QList<int>{10, 40, 50};
    QTest::newRow("empty rows") << int(ImportPlace::EmptyRows) << 1 << false << QList<int>{1, 2, 3};
    QTest::newRow("from row 40") << int(ImportPlace::FromRow) << 40 << false << QList<int>{40, 41, 42};
    QTest::newRow("empty rows, Chinese") << int(ImportPlace::EmptyRows) << 1 << true << QList<int>{1, 2, 3};
}

// Wherever an import puts the channels, a line of our layout with a frequency
// the band cannot hold is skipped and named, in the grid's language, never
// held at the band's edge; the band's edges themselves are in it, and a value
// inside it is snapped to the raster as typing snaps it.
void TestImportPlacement::frequenciesOutsideTheBandAreSkipped()
{
    QFETCH(int, place);
    QFETCH(int, row);
    QFETCH(bool, chinese);
    QFETCH(QList<int>, rows);
    const QByteArray csv("CH,Rx Freq,Tx Freq\n10,450.1,450.1\n20,146.52,146.52\n30,450.3,481\n40,480,400\n"
                         "50,450.0011,450.0011\n");
    const ChannelImport import = importInto(gridWith({5}), csv, {ImportPlace(place), row}, PartialImport::Refuse,
                                            chinese ? Language::Chinese : Language::English);
    QVERIFY2(import.error.isEmpty(), qPrintable(import.error));
    const QStringList skipped = chinese ? QStringList{QString::fromUtf8("list.csv:3: 146.52 MHz 不在频段 400-480 MHz 内"),
                                                      QString::fromUtf8("list.csv:4: 发射频率 481 MHz 不在频段 400-480 MHz 内")}
                                        : QStringList{"list.csv:3: 146.52 MHz is outside the band 400-480 MHz",
                                                      "list.csv:4: transmit 481 MHz is outside the band 400-480 MHz"};
    QCOMPARE(import.skipped, skipped);
    QCOMPARE(import.stored, 3);
    QCOMPARE(cells(import.rows, rows.at(0)).section(' ', 0, 1), QString("450.10000 450.10000"));
    QCOMPARE(cells(import.rows, rows.at(1)).section(' ', 0, 1), QString("480.00000 400.00000"));
    QCOMPARE(cells(import.rows, rows.at(2)).section(' ', 0, 1), QString("450.00000 450.00000"));
    // Replacing deletes the grid's channel 5; elsewhere it stays.
    QList<int> channels = rows;
    if (place != int(ImportPlace::Replace))
        channels << 5;
    std::sort(channels.begin(), channels.end());
    QCOMPARE(channelRows(import.rows), channels);
}

void TestImportPlacement::placementAsTheCommandLineSpellsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("row");
    QTest::newRow("replace") << "replace" << true << int(ImportPlace::Replace) << 1;
    QTest::newRow("empty") << "empty" << true << int(ImportPlace::EmptyRows) << 1;
    QTest::newRow("at:1") << "at:1" << true << int(ImportPlace::FromRow) << 1;
    QTest::newRow("at:99") << "at:99" << true << int(ImportPlace::FromRow) << 99;
    QTest::newRow("at:0") << "at:0" << false << 0 << 0;
    QTest::newRow("at:100") << "at:100" << false << 0 << 0;
    QTest::newRow("at:") << "at:" << false << 0 << 0;
    QTest::newRow("at:5x") << "at:5x" << false << 0 << 0;
    QTest::newRow("at:+5") << "at:+5" << false << 0 << 0;
    QTest::newRow("at:05") << "at:05" << false << 0 << 0;
    QTest::newRow("capital") << "Replace" << false << 0 << 0;
    QTest::newRow("other word") << "top" << false << 0 << 0;
}

void TestImportPlacement::placementAsTheCommandLineSpellsIt()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, place);
    QFETCH(int, row);
    ImportPlacement placement;
    QString error;
    QCOMPARE(ParseImportPlacement(text, &placement, &error), valid);
    if (valid) {
        QCOMPARE(int(placement.place), place);
        QCOMPARE(placement.row, row);
    } else {
        QCOMPARE(error, "--place takes replace, empty or at:N with N a row 1..99, not '" + text + "'");
    }
}

QTEST_GUILESS_MAIN(TestImportPlacement)
#include "tst_importplacement.moc"
