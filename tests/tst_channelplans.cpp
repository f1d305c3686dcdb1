// The public channel plans against the published plans, written out here
// channel by channel (first, last and a few between), and what inserting a plan
// does to the grid: where its channels go, what it replaces, what is left out.
#include "TestData.h"
#include "channels/ChannelPlanInsert.h"
#include "channels/ChannelPlans.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"

#include <QtTest>

namespace Col = ChannelColumn;

namespace {

// qFatal ends the run when no public plan has the name, so every test works on a plan that exists.
const ChannelPlan &planNamed(const QString &name)
{
    for (const ChannelPlan &plan : PublicChannelPlans()) {
        if (plan.name == name)
            return plan;
    }
    qFatal("no plan %s", qPrintable(name));
}

// Returns nullptr when no channel has the label, which publishedChannels checks before reading it.
const PlanChannel *channelLabelled(const ChannelPlan &plan, const QString &label)
{
    for (const PlanChannel &c : plan.channels) {
        if (c.label == label)
            return &c;
    }
    return nullptr;
}

// The plan's position in PublicChannelPlans, or -1 when absent. ReadChannelPlan takes it as the
// first field of its placement.
int planIndex(const QString &name)
{
    const QList<ChannelPlan> &plans = PublicChannelPlans();
    for (int i = 0; i < plans.size(); ++i) {
        if (plans.at(i).name == name)
            return i;
    }
    return -1;
}

// Both leading slots of BandLow get low and both of BandHigh get high. The third slot of each is
// fixed and is not varied by any test.
Bands bandOf(float low, float high)
{
    Bands bands;
    bands.BandLow = {low, low, 87.5f};
    bands.BandHigh = {high, high, 108.0f};
    return bands;
}

// A grid of English cells holding channels in the rows given, row n on
// 440 MHz + n x 25 kHz.
TextTable gridWith(const QList<int> &rows)
{
    // The image starts filled with 0xFF before WithChannels writes the given rows into it.
    RadioData data;
    data.fill(0, RadioData::Size, 0xFF);
    ChannelRows channels;
    for (const int row : rows)
        channels.append({QString::number(row), PlanFrequencyText(44000000 + row * 2500)});
    TextTable table;
    // The channels come back as English cells through the same read a loaded radio would go
    // through, in a 400-480 MHz band.
    ShowAllChannels(table, WithChannels(data, channels), bandOf(400.0f, 480.0f), Language::English);
    return table;
}

// Both ends are included: rows 5 to 6 give two cells.
QStringList rxColumn(const CellTable &table, int first, int last)
{
    QStringList freqs;
    for (int row = first; row <= last; ++row)
        freqs << table.cellText(row, Col::RxFreq);
    return freqs;
}

} // namespace

// Checks the public plans and ReadChannelPlan. Each *_data slot feeds the slot of the same name,
// one row per case.
class TestChannelPlans : public QObject
{
    Q_OBJECT

private slots:
    void publishedChannels_data();
    void publishedChannels();
    void planSizes_data();
    void planSizes();
    void offeredForTheBand_data();
    void offeredForTheBand();
    void everyChannelStoresAsPublished_data();
    void everyChannelStoresAsPublished();
    void fromTheCurrentRowReplaces();
    void intoEmptyRowsKeepsEveryChannel();
    void moreChannelsThanRows();
    void channelsTheBandCannotHoldAreListed();
    void wordsOfTheGridsLanguage();
    void rowRanges();
};

void TestChannelPlans::publishedChannels_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");   // empty: receive only
    QTest::addColumn<bool>("wide");

    // ETSI/ECC PMR446: 446.0-446.2 MHz, 12.5 kHz channels.
    QTest::newRow("PMR446 1") << "PMR446" << "1" << "446.00625" << "446.00625" << false;
    QTest::newRow("PMR446 8") << "PMR446" << "8" << "446.09375" << "446.09375" << false;
    QTest::newRow("PMR446 9") << "PMR446" << "9" << "446.10625" << "446.10625" << false;
    QTest::newRow("PMR446 16") << "PMR446" << "16" << "446.19375" << "446.19375" << false;
    // FCC Part 95 FRS/GMRS.
    QTest::newRow("FRS 1") << "FRS/GMRS" << "1" << "462.56250" << "462.56250" << true;
    QTest::newRow("FRS 7") << "FRS/GMRS" << "7" << "462.71250" << "462.71250" << true;
    // FRS 8 to 14 lie at 467 MHz and are the narrow ones of the plan.
    QTest::newRow("FRS 8") << "FRS/GMRS" << "8" << "467.56250" << "467.56250" << false;
    QTest::newRow("FRS 11") << "FRS/GMRS" << "11" << "467.63750" << "467.63750" << false;
    QTest::newRow("FRS 14") << "FRS/GMRS" << "14" << "467.71250" << "467.71250" << false;
    QTest::newRow("FRS 15") << "FRS/GMRS" << "15" << "462.55000" << "462.55000" << true;
    QTest::newRow("FRS 20") << "FRS/GMRS" << "20" << "462.67500" << "462.67500" << true;
    QTest::newRow("FRS 22") << "FRS/GMRS" << "22" << "462.72500" << "462.72500" << true;
    // A repeater pair receives on the channel's frequency and transmits 5 MHz higher: R15 is
    // 462.55 in and 467.55 out.
    QTest::newRow("GMRS repeater 15") << "FRS/GMRS" << "R15" << "462.55000" << "467.55000" << true;
    QTest::newRow("GMRS repeater 22") << "FRS/GMRS" << "R22" << "462.72500" << "467.72500" << true;
    // ERC Recommendation 70-03 LPD433: 25 kHz apart.
    QTest::newRow("LPD 1") << "LPD433" << "1" << "433.07500" << "433.07500" << true;
    QTest::newRow("LPD 2") << "LPD433" << "2" << "433.10000" << "433.10000" << true;
    QTest::newRow("LPD 35") << "LPD433" << "35" << "433.92500" << "433.92500" << true;
    QTest::newRow("LPD 69") << "LPD433" << "69" << "434.77500" << "434.77500" << true;
    // ACMA UHF CB, 80 channels of 12.5 kHz.
    QTest::newRow("CB 1") << "AU/NZ UHF CB" << "1" << "476.42500" << "476.42500" << false;
    QTest::newRow("CB 5 emergency") << "AU/NZ UHF CB" << "5" << "476.52500" << "476.52500" << false;
    QTest::newRow("CB 11 calling") << "AU/NZ UHF CB" << "11" << "476.67500" << "476.67500" << false;
    // Data and repeater-input channels carry no transmit frequency, which the test shows as an
    // empty tx.
    QTest::newRow("CB 22 data only") << "AU/NZ UHF CB" << "22" << "476.95000" << "" << false;
    QTest::newRow("CB 23 data only") << "AU/NZ UHF CB" << "23" << "476.97500" << "" << false;
    QTest::newRow("CB 31 repeater input") << "AU/NZ UHF CB" << "31" << "477.17500" << "" << false;
    QTest::newRow("CB 39") << "AU/NZ UHF CB" << "39" << "477.37500" << "477.37500" << false;
    QTest::newRow("CB 40") << "AU/NZ UHF CB" << "40" << "477.40000" << "477.40000" << false;
    QTest::newRow("CB 41") << "AU/NZ UHF CB" << "41" << "476.43750" << "476.43750" << false;
    QTest::newRow("CB 60") << "AU/NZ UHF CB" << "60" << "476.91250" << "476.91250" << false;
    QTest::newRow("CB 62 reserved") << "AU/NZ UHF CB" << "62" << "476.96250" << "" << false;
    QTest::newRow("CB 64") << "AU/NZ UHF CB" << "64" << "477.01250" << "477.01250" << false;
    QTest::newRow("CB 78 repeater input") << "AU/NZ UHF CB" << "78" << "477.36250" << "" << false;
    QTest::newRow("CB 80") << "AU/NZ UHF CB" << "80" << "477.41250" << "477.41250" << false;
    // CB pairs transmit 0.75 MHz above: R1 is 476.425 in and 477.175 out.
    QTest::newRow("CB duplex 1") << "AU/NZ UHF CB" << "R1" << "476.42500" << "477.17500" << false;
    QTest::newRow("CB duplex 8") << "AU/NZ UHF CB" << "R8" << "476.60000" << "477.35000" << false;
    QTest::newRow("CB duplex 41") << "AU/NZ UHF CB" << "R41" << "476.43750" << "477.18750" << false;
    QTest::newRow("CB duplex 48") << "AU/NZ UHF CB" << "R48" << "476.61250" << "477.36250" << false;
    // FCC Part 95 MURS.
    QTest::newRow("MURS 1") << "MURS" << "1" << "151.82000" << "151.82000" << false;
    QTest::newRow("MURS 3") << "MURS" << "3" << "151.94000" << "151.94000" << false;
    QTest::newRow("MURS 4") << "MURS" << "4" << "154.57000" << "154.57000" << true;
    QTest::newRow("MURS 5") << "MURS" << "5" << "154.60000" << "154.60000" << true;
}

void TestChannelPlans::publishedChannels()
{
    QFETCH(QString, plan);
    QFETCH(QString, label);
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(bool, wide);
    const PlanChannel *c = channelLabelled(planNamed(plan), label);
    QVERIFY(c);
    QCOMPARE(PlanFrequencyText(c->rx), rx);
    // A tx of 0 marks a receive-only channel and is compared as an empty string.
    QCOMPARE(c->tx == 0 ? QString() : PlanFrequencyText(c->tx), tx);
    QCOMPARE(c->wide, wide);
    // A channel is a repeater pair exactly when its label starts with 'R'.
    QCOMPARE(c->repeaterPair, label.startsWith(QLatin1Char('R')));
}

void TestChannelPlans::planSizes_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("repeaterPairs");
    QTest::addColumn<int>("lowPower");
    QTest::addColumn<QString>("lowest");
    QTest::addColumn<QString>("highest");
    QTest::newRow("PMR446") << "PMR446" << 16 << 0 << 16 << "446.00625" << "446.19375";
    // channelCount leaves the 8 repeater pairs out. The highest frequency, 467.72500, is R22's
    // transmit, above FRS 14 at 467.71250, so lowest and highest include transmit frequencies.
    QTest::newRow("FRS/GMRS") << "FRS/GMRS" << 22 << 8 << 7 << "462.55000" << "467.72500";
    QTest::newRow("LPD433") << "LPD433" << 69 << 0 << 69 << "433.07500" << "434.77500";
    QTest::newRow("AU/NZ UHF CB") << "AU/NZ UHF CB" << 80 << 16 << 0 << "476.42500" << "477.41250";
    QTest::newRow("MURS") << "MURS" << 5 << 0 << 0 << "151.82000" << "154.60000";
}

void TestChannelPlans::planSizes()
{
    QFETCH(QString, plan);
    QFETCH(int, channels);
    QFETCH(int, repeaterPairs);
    QFETCH(int, lowPower);
    QFETCH(QString, lowest);
    QFETCH(QString, highest);
    const ChannelPlan &p = planNamed(plan);
    QCOMPARE(p.channelCount(), channels);
    QCOMPARE(p.repeaterCount(), repeaterPairs);
    // Low power is counted over every entry, repeater pairs included.
    QCOMPARE(int(std::count_if(p.channels.begin(), p.channels.end(), [](const PlanChannel &c) { return c.lowPower; })),
             lowPower);
    QCOMPARE(PlanFrequencyText(p.lowest()), lowest);
    QCOMPARE(PlanFrequencyText(p.highest()), highest);
    // The plan's own channels first, numbered 1..n; its repeater pairs after them.
    for (int i = 0; i < p.channels.size(); ++i) {
        if (i < channels)
            QCOMPARE(p.channels.at(i).label, QString::number(i + 1));
        else
            QVERIFY(p.channels.at(i).repeaterPair);
    }
}

void TestChannelPlans::offeredForTheBand_data()
{
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::addColumn<QStringList>("offered");
    // The expected names follow the order of PublicChannelPlans, since the lists are compared
    // whole.
    const QStringList uhf{"PMR446", "FRS/GMRS", "LPD433", "AU/NZ UHF CB"};
    QTest::newRow("136-174") << 136.0f << 174.0f << QStringList{"MURS"};
    QTest::newRow("400-480") << 400.0f << 480.0f << uhf;
    QTest::newRow("420-480") << 420.0f << 480.0f << uhf;
    // A band of 446-447 MHz holds only PMR446. 462 to 477 MHz lie outside it, and 433 MHz lies
    // below it.
    QTest::newRow("446-447") << 446.0f << 447.0f << QStringList{"PMR446"};
}

void TestChannelPlans::offeredForTheBand()
{
    QFETCH(float, low);
    QFETCH(float, high);
    QFETCH(QStringList, offered);
    QStringList fits;
    for (const ChannelPlan &plan : PublicChannelPlans()) {
        // An empty mismatch text means the plan fits the band.
        if (PlanBandMismatch(plan, bandOf(low, high), Language::English).isEmpty())
            fits << plan.name;
    }
    QCOMPARE(fits, offered);
    // The text gives the plan's lowest-highest span and the band it was checked against.
    QCOMPARE(PlanBandMismatch(planNamed("MURS"), bandOf(400.0f, 480.0f), Language::English),
             QString("needs 151.82000-154.60000 MHz; the radio is set to 400-480 MHz"));
}

void TestChannelPlans::everyChannelStoresAsPublished_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    for (const ChannelPlan &plan : PublicChannelPlans()) {
        // MURS gets the 136-174 MHz band and each other plan gets 400-480 MHz.
        const bool vhf = plan.name == QLatin1String("MURS");
        QTest::newRow(qPrintable(plan.name)) << plan.name << (vhf ? 136.0f : 400.0f) << (vhf ? 174.0f : 480.0f);
    }
}

void TestChannelPlans::everyChannelStoresAsPublished()
{
    // Every channel with its repeater pairs, into an empty grid, through the
    // commit into the image and back: the frequencies and widths as published.
    QFETCH(QString, plan);
    QFETCH(float, low);
    QFETCH(float, high);
    const ChannelPlan &p = planNamed(plan);
    const Bands bands = bandOf(low, high);
    // Starts at row 1 of an empty grid. With the third placement field true, the wanted count
    // equals every entry of the plan, repeater pairs included.
    const PlanInsert insert = ReadChannelPlan(p, {planIndex(plan), PlanPlacement::FromRow, true}, 1, TextTable(),
                                              bands, Language::English);
    QVERIFY(insert.channels.skipped.isEmpty());
    QCOMPARE(insert.wanted, int(p.channels.size()));
    QCOMPARE(insert.rows.size(), p.channels.size());
    QCOMPARE(insert.replaced, 0);

    RadioData data;
    data.fill(0, RadioData::Size, 0xFF);
    // The rows are committed into a blank image and read back, so the comparison covers both
    // storing and showing.
    StoreAllChannels(insert.channels.rows, data, Language::English);
    TextTable shown;
    ShowAllChannels(shown, data, bands, Language::English);
    for (int i = 0; i < p.channels.size(); ++i) {
        const PlanChannel &c = p.channels.at(i);
        // Channels go into consecutive rows in plan order, so entry i sits in row i + 1.
        const int row = i + 1;
        QCOMPARE(shown.cellText(row, Col::RxFreq), PlanFrequencyText(c.rx));
        QCOMPARE(shown.cellText(row, Col::TxFreq), c.tx == 0 ? QString() : PlanFrequencyText(c.tx));
        QCOMPARE(shown.cellText(row, Col::Bandwidth), QString(c.wide ? "Wide" : "Narrow"));
        QCOMPARE(shown.cellText(row, Col::Power), QString(c.lowPower ? "Low" : "High"));
        QCOMPARE(shown.cellText(row, Col::RxTone), QString("None"));
        QCOMPARE(shown.cellText(row, Col::TxTone), QString("None"));
        QCOMPARE(shown.cellText(row, Col::Scan), QString("Add"));
        QCOMPARE(shown.cellText(row, Col::Lockout), QString("Off"));
    }
    // The row after the last channel must stay empty.
    QCOMPARE(shown.cellText(int(p.channels.size()) + 1, Col::RxFreq), QString());
}

void TestChannelPlans::fromTheCurrentRowReplaces()
{
    // The grid has channels in rows 3, 5, 12 and 30, at 440.075, 440.125, 440.300 and 440.750 MHz.
    const TextTable grid = gridWith({3, 5, 12, 30});
    const PlanInsert insert = ReadChannelPlan(planNamed("PMR446"), {planIndex("PMR446"), PlanPlacement::FromRow, false},
                                              5, grid, bandOf(400.0f, 480.0f), Language::English);
    QCOMPARE(insert.rows.first(), 5);
    QCOMPARE(insert.rows.last(), 20);
    // The 16 channels from row 5 cover rows 5 to 20. Only rows 5 and 12 lie inside that span, so
    // rows 3 and 30 are kept.
    QCOMPARE(insert.replaced, 2);   // rows 5 and 12
    QCOMPARE(insert.leftOutForRoom(), 0);
    // 99 rows less the 4 occupied ones.
    QCOMPARE(insert.freeRows, 95);
    const TextTable &rows = insert.channels.rows;
    QCOMPARE(rows.cellText(3, Col::RxFreq), QString("440.07500"));
    QCOMPARE(rows.cellText(4, Col::RxFreq), QString());
    // PMR446 channels 1 and 2, 12.5 kHz apart.
    QCOMPARE(rxColumn(rows, 5, 6), QStringList({"446.00625", "446.01875"}));
    QCOMPARE(rows.cellText(12, Col::RxFreq), QString("446.09375"));
    QCOMPARE(rows.cellText(12, Col::Bandwidth), QString("Narrow"));   // the replaced channel's words are gone
    QCOMPARE(rows.cellText(20, Col::RxFreq), QString("446.19375"));
    QCOMPARE(rows.cellText(21, Col::RxFreq), QString());
    QCOMPARE(rows.cellText(30, Col::RxFreq), QString("440.75000"));
    // The 16 plan channels plus the kept rows 3 and 30.
    QCOMPARE(insert.channels.channelCount, 18);
    QCOMPARE(PlanInsertSummary(insert, Language::English),
             QString("16 channels go into rows 5-20. 2 channels there are replaced."));
}

void TestChannelPlans::intoEmptyRowsKeepsEveryChannel()
{
    const TextTable grid = gridWith({1, 2, 4, 7});
    const PlanInsert insert = ReadChannelPlan(planNamed("MURS"), {planIndex("MURS"), PlanPlacement::EmptyRows, true},
                                              50, grid, bandOf(136.0f, 174.0f), Language::English);
    // Rows 1, 2, 4 and 7 are taken. The five MURS channels go into the lowest free rows 3, 5, 6, 8
    // and 9, even though row 50 is given as the start.
    QCOMPARE(insert.rows, QList<int>({3, 5, 6, 8, 9}));
    QCOMPARE(insert.replaced, 0);
    QCOMPARE(insert.freeRows, 95);
    // The rows the grid shows as channels are kept as they are.
    const TextTable &rows = insert.channels.rows;
    QCOMPARE(rows.cellText(3, Col::RxFreq), QString("151.82000"));
    QCOMPARE(rows.cellText(9, Col::RxFreq), QString("154.60000"));
    QCOMPARE(rows.cellText(4, Col::RxFreq), QString("440.10000"));
    // The row list is written through RowRanges, with runs of rows joined by a dash.
    QCOMPARE(PlanInsertSummary(insert, Language::English), QString("5 channels go into rows 3, 5-6, 8-9."));
}

void TestChannelPlans::moreChannelsThanRows()
{
    // From row 90 only 10 rows are left; into empty rows, only those of a full grid.
    const PlanInsert fromRow = ReadChannelPlan(planNamed("PMR446"), {planIndex("PMR446"), PlanPlacement::FromRow, false},
                                               90, TextTable(), bandOf(400.0f, 480.0f), Language::English);
    // Rows 90 to 99 are ten rows, so 16 - 10 = 6 channels are left out.
    QCOMPARE(fromRow.rows.size(), 10);
    QCOMPARE(fromRow.leftOutForRoom(), 6);
    // Row 99 gets the tenth channel: 446.00625 + 9 x 0.0125 = 446.11875.
    QCOMPARE(fromRow.channels.rows.cellText(99, Col::RxFreq), QString("446.11875"));
    QCOMPARE(PlanInsertSummary(fromRow, Language::English),
             QString("Only 10 of the 16 channels fit, into rows 90-99; 6 are left out."));

    // Every row except 40 and 41.
    QList<int> taken;
    for (int row = 1; row <= 99; ++row) {
        if (row != 40 && row != 41)
            taken << row;
    }
    const PlanInsert full = ReadChannelPlan(planNamed("AU/NZ UHF CB"),
                                            {planIndex("AU/NZ UHF CB"), PlanPlacement::EmptyRows, true}, 1,
                                            gridWith(taken), bandOf(400.0f, 480.0f), Language::English);
    // 80 channels plus 16 repeater pairs are wanted, and only the two free rows take any, leaving
    // 94 out.
    QCOMPARE(full.wanted, 96);
    QCOMPARE(full.rows, QList<int>({40, 41}));
    QCOMPARE(full.leftOutForRoom(), 94);

    const PlanInsert none = ReadChannelPlan(planNamed("LPD433"), {planIndex("LPD433"), PlanPlacement::EmptyRows, false},
                                            1, gridWith(taken + QList<int>{40, 41}), bandOf(400.0f, 480.0f),
                                            Language::English);
    // With all 99 rows taken, no row is chosen, and the summary says so instead of listing rows.
    QVERIFY(none.rows.isEmpty());
    QCOMPARE(PlanInsertSummary(none, Language::English), QString("No row is free."));
}

void TestChannelPlans::channelsTheBandCannotHoldAreListed()
{
    // A band that ends within the plan: the channels above it are left out
    // and listed, never clamped onto the band's edge.
    const PlanInsert insert = ReadChannelPlan(planNamed("PMR446"), {planIndex("PMR446"), PlanPlacement::FromRow, false},
                                              1, TextTable(), bandOf(400.0f, 446.1f), Language::English);
    // Channels 1 to 8 end at 446.09375, below the band edge of 446.1. Channels 9 to 16 lie above
    // it and are not counted as wanted.
    QCOMPARE(insert.wanted, 8);
    QCOMPARE(insert.rows.size(), 8);
    QCOMPARE(insert.channels.skipped.size(), 8);
    QCOMPARE(insert.channels.skipped.first(),
             QString("PMR446 channel 9: 446.10625 MHz is outside 400-446.1 MHz; left out"));
    QCOMPARE(insert.channels.rows.cellText(8, Col::RxFreq), QString("446.09375"));
    QCOMPARE(insert.channels.rows.cellText(9, Col::RxFreq), QString());
    QCOMPARE(PlanInsertSummary(insert, Language::English),
             QString("8 channels go into rows 1-8. 8 channels lie outside the radio's band or channel raster and are "
                     "left out."));

    // A repeater pair whose input lies outside the band is left out alone.
    const PlanInsert gmrs = ReadChannelPlan(planNamed("FRS/GMRS"), {planIndex("FRS/GMRS"), PlanPlacement::FromRow, true},
                                            1, TextTable(), bandOf(400.0f, 465.0f), Language::English);
    // FRS 8 to 14 at 467 MHz fall outside, and every pair transmits at 467 MHz. Only the plain
    // channels 1-7 and 15-22 are wanted.
    QCOMPARE(gmrs.wanted, 15);   // 1-7 and 15-22
    // R22 receives at 462.725, inside the band, but its 467.725 transmit is outside. The message
    // names the frequency that fails, while plain channel 22 is kept.
    QCOMPARE(gmrs.channels.skipped.last(), QString("FRS/GMRS channel R22: 467.72500 MHz is outside 400-465 MHz; left out"));
}

void TestChannelPlans::wordsOfTheGridsLanguage()
{
    const PlanInsert insert = ReadChannelPlan(planNamed("PMR446"), {planIndex("PMR446"), PlanPlacement::FromRow, false},
                                              1, TextTable(), bandOf(400.0f, 480.0f), Language::Chinese);
    const TextTable &rows = insert.channels.rows;
    // PMR446 channel 1 is narrow and low power, so the cells carry the Chinese words for Narrow,
    // Low, None and Add.
    QCOMPARE(rows.cellText(1, Col::Bandwidth), QString("窄"));
    QCOMPARE(rows.cellText(1, Col::Power), QString("低"));
    QCOMPARE(rows.cellText(1, Col::RxTone), QString("无"));
    QCOMPARE(rows.cellText(1, Col::Scan), QString("添加"));
    QCOMPARE(PlanInsertSummary(insert, Language::Chinese), QString("16 个信道放入第 1-16 行。"));
}

void TestChannelPlans::rowRanges()
{
    QCOMPARE(RowRanges({}), QString());
    QCOMPARE(RowRanges({7}), QString("7"));
    // Consecutive rows collapse to "first-last", single rows stand alone, and the parts are joined
    // by ", ". An empty list gives an empty string.
    QCOMPARE(RowRanges({1, 2, 3, 4, 9, 12, 13}), QString("1-4, 9, 12-13"));
}

// Unlike the paste test, this one runs with the application object that QTEST_MAIN creates.
QTEST_MAIN(TestChannelPlans)
#include "tst_channelplans.moc"
