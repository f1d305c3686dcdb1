// The shared channel-list layout (Location,Name,Frequency,...): what import
// makes of each field, what it skips and why, what export writes, and round
// trips through both layouts.
#include "TestData.h"
#include "TestFiles.h"

#include "channels/ChannelCsv.h"
#include "channels/ChannelImport.h"
#include "channels/ChirpCsv.h"
#include "data/ChannelBinding.h"

#include <QtTest>

namespace {

namespace Col = ChannelColumn;

// The full 21-column header. row() looks up field positions in it, and exportedDuplex expects
// export to write it back, without the line end, as its first line.
const QByteArray Header = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                          "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";

// Bands after SetDefaultBands. The skipped-row messages below name its band as 400-480 MHz, which
// the row default of 446 MHz lies inside.
Bands uhfBands()
{
    Bands bands;
    SetDefaultBands(bands);
    return bands;
}

// A row of the full layout with every field at its conventional value but the
// ones given as "Field=value" pairs.
QByteArray row(const QStringList &changes)
{
    // Built once from Header, so names[i] and fields[i] refer to the same column as long as both
    // keep Header's order.
    static const QStringList names = QString::fromLatin1(Header).trimmed().split(',');
    QStringList fields = {"1", "", "446.000000", "", "0.000000", "", "88.5", "88.5", "023", "NN", "023",
                          "Tone->Tone", "FM", "12.50", "", "High", "", "", "", "", ""};
    for (const QString &change : changes) {
        const int i = names.indexOf(change.section('=', 0, 0));
        // A misspelt field name gives -1 here and stops the test instead of writing into no
        // column.
        Q_ASSERT(i >= 0);
        // section('=', 1) runs to the end of the text, so a value that itself holds '=' stays
        // whole.
        fields[i] = change.section('=', 1);
    }
    // Rows end in a bare '\n'; CR LF line ends are covered by the older-layout fixture.
    return fields.join(',').toUtf8() + '\n';
}

// An empty TextTable stands in for the current grid. PartialImport::Allow keeps the good rows when
// others are skipped, so each test can read both skipped and rows for any input.
ChannelImport importText(const QByteArray &csv, const Bands &bands = uhfBands(), Language language = Language::English)
{
    // Row by row: whether the whole import may go ahead is the command's and the window's test.
    return ReadChannelImport(csv, QStringLiteral("t.csv"), TextTable(), bands, language, PartialImport::Allow);
}

// Columns 1..8 of a channel as "rx tx decode encode W/N scan power BCL".
QString cells(const CellTable &table, int channel)
{
    // An empty cell still adds a separator. A row without a transmit frequency therefore shows two
    // spaces in a row, and an empty channel shows seven spaces, which is why some callers trim.
    QStringList out;
    for (int c = Col::RxFreq; c <= Col::Lockout; ++c)
        out << table.cellText(channel, c);
    return out.join(' ');
}

QByteArray fixture(const QString &name)
{
    // FMCPS_SOURCE_DIR is a string literal pasted in front, so fixtures are read from the source
    // tree, not the build folder.
    return readFile(QStringLiteral(FMCPS_SOURCE_DIR "/tests/csv/") + name);
}

// The tone fields export writes for a channel, from Tone to CrossMode.
QString exportedToneFields(const QString &tx, const QString &rx)
{
    TextTable table;
    for (const auto &[col, text] : {std::pair{Col::RxFreq, "446.00000"}, {Col::TxFreq, "446.00000"},
                                    {Col::Bandwidth, "Wide"}, {Col::Scan, "Add"}, {Col::Power, "High"},
                                    {Col::Lockout, "Off"}})
        table.setCellText(1, col, QString::fromLatin1(text));
    table.setCellText(1, Col::TxTone, tx);
    table.setCellText(1, Col::RxTone, rx);
    const QStringList lines = QString::fromUtf8(FormatChirpCsv(table, Language::English).bytes).split("\r\n");
    return lines.value(1).section(',', 5, 11);
}

} // namespace

class TestChirpCsv : public QObject
{
    Q_OBJECT
private slots:
    void toneModes_data();
    void toneModes();
    void duplex_data();
    void duplex();
    void modeSkipAndPower();
    void skippedRows_data();
    void skippedRows();
    void bandReasonsInTheGridsLanguage();
    void locationsFromZero();
    void repeaterList();
    void olderLayout();
    void moreRowsThanChannels();
    void chineseGrid();
    void exportedTones_data();
    void exportedTones();
    void exportedDuplex_data();
    void exportedDuplex();
    void exportLeavesOutWhatItCannotCarry();
    void fixturesRoundTrip_data();
    void fixturesRoundTrip();
};

void TestChirpCsv::toneModes_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("encode");
    QTest::addColumn<QString>("decode");

    // Every tone field in `odd` differs from the row defaults and from the others, so each
    // expected cell shows which field the mode read. Tone takes rToneFreq (100.0) for encode only;
    // TSQL takes cToneFreq (123.0) both ways; DTCS takes DtcsCode (074) both ways. Cross reads
    // RxDtcsCode (411) only for a receive DTCS.
    const QStringList odd = {"rToneFreq=100.0", "cToneFreq=123.0", "DtcsCode=074", "RxDtcsCode=411"};
    // With the Tone field left empty, none of the four odd values reaches a cell.
    QTest::newRow("none") << odd << "None" << "None";
    QTest::newRow("Tone") << odd + QStringList{"Tone=Tone"} << "100.0" << "None";
    QTest::newRow("TSQL") << odd + QStringList{"Tone=TSQL"} << "123.0" << "123.0";
    QTest::newRow("DTCS") << odd + QStringList{"Tone=DTCS"} << "D074N" << "D074N";
    QTest::newRow("Cross Tone->Tone") << odd + QStringList{"Tone=Cross", "CrossMode=Tone->Tone"} << "100.0" << "123.0";
    QTest::newRow("Cross Tone->DTCS") << odd + QStringList{"Tone=Cross", "CrossMode=Tone->DTCS"} << "100.0" << "D411N";
    QTest::newRow("Cross DTCS->Tone") << odd + QStringList{"Tone=Cross", "CrossMode=DTCS->Tone"} << "D074N" << "123.0";
    QTest::newRow("Cross ->Tone") << odd + QStringList{"Tone=Cross", "CrossMode=->Tone"} << "None" << "123.0";
    QTest::newRow("Cross ->DTCS") << odd + QStringList{"Tone=Cross", "CrossMode=->DTCS"} << "None" << "D411N";
    QTest::newRow("Cross DTCS->") << odd + QStringList{"Tone=Cross", "CrossMode=DTCS->"} << "D074N" << "None";
    QTest::newRow("Cross DTCS->DTCS") << odd + QStringList{"Tone=Cross", "CrossMode=DTCS->DTCS"} << "D074N" << "D411N";
    // Polarity: transmit letter, then receive letter; R is the inverted code.
    QTest::newRow("DTCS NN") << odd + QStringList{"Tone=DTCS", "DtcsPolarity=NN"} << "D074N" << "D074N";
    QTest::newRow("DTCS NR") << odd + QStringList{"Tone=DTCS", "DtcsPolarity=NR"} << "D074N" << "D074I";
    QTest::newRow("DTCS RN") << odd + QStringList{"Tone=DTCS", "DtcsPolarity=RN"} << "D074I" << "D074N";
    QTest::newRow("DTCS RR") << odd + QStringList{"Tone=DTCS", "DtcsPolarity=RR"} << "D074I" << "D074I";
    QTest::newRow("Cross DTCS->DTCS RN")
        << odd + QStringList{"Tone=Cross", "CrossMode=DTCS->DTCS", "DtcsPolarity=RN"} << "D074I" << "D411N";
    QTest::newRow("Cross Tone->DTCS NR")
        << odd + QStringList{"Tone=Cross", "CrossMode=Tone->DTCS", "DtcsPolarity=NR"} << "100.0" << "D411I";
    // Files in the wild: letter case, codes without leading zeros, tones with more decimals.
    QTest::newRow("lower-case mode") << odd + QStringList{"Tone=tsql"} << "123.0" << "123.0";
    // "74" without leading zeros is padded to D074N. These two rows leave out `odd`, so the row
    // defaults fill the other tone fields.
    QTest::newRow("code 74") << QStringList{"Tone=DTCS", "DtcsCode=74"} << "D074N" << "D074N";
    QTest::newRow("tone 88.50") << QStringList{"Tone=Tone", "rToneFreq=88.50"} << "88.5" << "None";
}

void TestChirpCsv::toneModes()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, encode);
    QFETCH(QString, decode);
    const ChannelImport import = importText(Header + row(fields));
    QCOMPARE(import.skipped, QStringList());
    // TxTone is the grid's Encode cell and RxTone its Decode cell, matching the encode and decode
    // columns above.
    QCOMPARE(import.rows.cellText(1, Col::TxTone), encode);
    QCOMPARE(import.rows.cellText(1, Col::RxTone), decode);
}

void TestChirpCsv::duplex_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("tx");

    // Receive stays at the row default, 446.000000. + and - add or subtract Offset; split takes
    // Offset as the transmit frequency itself; off leaves the transmit cell empty. Worked: 446 -
    // 0.00625 = 445.99375, and 446 + 34 = 480, the band's upper limit, which is still accepted.
    QTest::newRow("empty: transmit on receive") << QStringList{"Offset=5.000000"} << "446.00000";
    QTest::newRow("+") << QStringList{"Duplex=+", "Offset=5.000000"} << "451.00000";
    QTest::newRow("-") << QStringList{"Duplex=-", "Offset=5.000000"} << "441.00000";
    QTest::newRow("- with 6.25 kHz") << QStringList{"Duplex=-", "Offset=0.006250"} << "445.99375";
    QTest::newRow("split") << QStringList{"Duplex=split", "Offset=430.125000"} << "430.12500";
    QTest::newRow("off") << QStringList{"Duplex=off", "Offset=5.000000"} << "";
    QTest::newRow("upper-case SPLIT") << QStringList{"Duplex=SPLIT", "Offset=401.000000"} << "401.00000";
    QTest::newRow("on the band's edge") << QStringList{"Duplex=+", "Offset=34.000000"} << "480.00000";
}

void TestChirpCsv::duplex()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, tx);
    const ChannelImport import = importText(Header + row(fields));
    QCOMPARE(import.skipped, QStringList());
    // Checked on every row, so no Duplex value moves the receive frequency.
    QCOMPARE(import.rows.cellText(1, Col::RxFreq), QString("446.00000"));
    QCOMPARE(import.rows.cellText(1, Col::TxFreq), tx);
}

void TestChirpCsv::modeSkipAndPower()
{
    // Watts: the largest value in the file is High, every smaller one Low;
    // words in any case; an empty power is High.
    const QByteArray csv = Header + row({"Location=1", "Mode=FM", "Skip=", "Power=5.0W"})
                           + row({"Location=2", "Mode=NFM", "Skip=S", "Power=1.0W"})
                           + row({"Location=3", "Mode=", "Skip=P", "Power=0.5 W"})
                           + row({"Location=4", "Skip=s", "Power=low"}) + row({"Location=5", "Power=HIGH"})
                           + row({"Location=6", "Power="}) + row({"Location=7", "Power=5W"});
    const ChannelImport import = importText(csv);
    QCOMPARE(import.skipped, QStringList());
    QCOMPARE(import.channelCount, 7);
    // Mode NFM gives Narrow, and FM or empty gives Wide. Skip S in either case gives Del, while P
    // or empty gives Add. 5.0W and 5W are both the largest value and give High; 1.0W and 0.5 W
    // give Low.
    const QStringList expected = {"Wide Add High", "Narrow Del Low", "Wide Add Low", "Wide Del Low",
                                  "Wide Add High", "Wide Add High", "Wide Add High"};
    for (int n = 1; n <= 7; ++n) {
        // Words 4 to 6 of cells() are the W/N, scan and power cells.
        QCOMPARE(cells(import.rows, n).section(' ', 4, 6), expected.at(n - 1));
        // The layout has no lockout column, so every channel gets Off.
        QCOMPARE(import.rows.cellText(n, Col::Lockout), QString("Off"));
    }

    // Without a Power column every channel is High.
    const ChannelImport noPower = importText("Location,Frequency\n1,446.0\n");
    QCOMPARE(cells(noPower.rows, 1), QString("446.00000 446.00000 None None Wide Add High Off"));
}

void TestChirpCsv::skippedRows_data()
{
    // Each reason quotes the offending field as found. Worked: Duplex + with Offset 35.0 gives 446
    // + 35 = 481 MHz, above 480; Duplex - with 500 gives 446 - 500 = -54 MHz.
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("reason");

    QTest::newRow("VHF in a UHF band") << row({"Frequency=52.525000"}) << "52.525 MHz is outside the band 400-480 MHz";
    QTest::newRow("transmit beyond the band") << row({"Duplex=+", "Offset=35.0"})
                                              << "transmit 481 MHz is outside the band 400-480 MHz";
    QTest::newRow("transmit below zero") << row({"Duplex=-", "Offset=500"})
                                         << "transmit -54 MHz is outside the band 400-480 MHz";
    // 446.000001 MHz carries a 1 Hz part, below the 10 Hz resolution.
    QTest::newRow("finer than 10 Hz") << row({"Frequency=446.000001"})
                                      << "446.000001 MHz is finer than the radio's 10 Hz steps";
    QTest::newRow("no number") << row({"Frequency=446.5.5"}) << "frequency '446.5.5' is not a number of MHz";
    QTest::newRow("no frequency") << row({"Frequency="}) << "frequency '' is not a number of MHz";
    QTest::newRow("Mode AM") << row({"Mode=AM"}) << "Mode AM cannot be stored";
    QTest::newRow("Mode DV") << row({"Mode=DV"}) << "Mode DV cannot be stored";
    QTest::newRow("tone not in the table") << row({"Tone=Tone", "rToneFreq=69.4"})
                                           << "tone 69.4 is not in the tone table";
    QTest::newRow("receive tone not in the table") << row({"Tone=TSQL", "cToneFreq=300.0"})
                                                   << "tone 300.0 is not in the tone table";
    QTest::newRow("DCS code not in the table") << row({"Tone=DTCS", "DtcsCode=017"})
                                               << "DCS code 017 is not in the tone table";
    QTest::newRow("receive DCS code not in the table")
        << row({"Tone=Cross", "CrossMode=->DTCS", "RxDtcsCode=999"}) << "DCS code 999 is not in the tone table";
    QTest::newRow("polarity") << row({"Tone=DTCS", "DtcsPolarity=NX"}) << "DtcsPolarity 'NX' is not NN, NR, RN or RR";
    QTest::newRow("tone mode") << row({"Tone=TSQL-R"}) << "tone mode 'TSQL-R' cannot be stored";
    QTest::newRow("cross mode") << row({"Tone=Cross", "CrossMode=Tone->"}) << "CrossMode 'Tone->' cannot be stored";
    QTest::newRow("duplex") << row({"Duplex=x"}) << "Duplex 'x' is not empty, +, -, split or off";
    QTest::newRow("offset") << row({"Duplex=+", "Offset=five"}) << "Offset 'five' is not a number of MHz in 10 Hz steps";
    QTest::newRow("skip") << row({"Skip=X"}) << "Skip 'X' is not empty, S or P";
    QTest::newRow("power") << row({"Power=Mid"}) << "Power 'Mid' is neither High, Low nor watts";
    QTest::newRow("location 120") << row({"Location=120"}) << "location 120 is beyond channel 99";
    QTest::newRow("location word") << row({"Location=A1"}) << "location 'A1' is not a memory number";
    // This row is not built by row(). Its second field is only partly quoted, and the reason comes
    // from the CSV reader rather than from a field check.
    QTest::newRow("broken quote") << QByteArray("1,\"x\"y,446.0\n") << "text after a closing quote";
    // ESC and bytes that are not UTF-8 are written as \x escapes in upper-case hex, so a reason
    // never carries raw control bytes.
    QTest::newRow("control bytes quoted") << row({"Skip=\x1b[2J"}) << "Skip '\\x1B[2J' is not empty, S or P";
    QTest::newRow("not UTF-8") << row({"Power=@"}).replace('@', "\xe9\xff")
                               << "Power '\\xE9\\xFF' is neither High, Low nor watts";
}

void TestChirpCsv::skippedRows()
{
    QFETCH(QByteArray, rows);
    QFETCH(QString, reason);
    // A good row first, so the skipped row is on line 3 and the rest is kept.
    const ChannelImport import = importText(Header + row({"Location=5"}) + rows);
    // error stays empty: a skipped row is reported in skipped, not as a failure of the whole file.
    QCOMPARE(import.error, QString());
    QCOMPARE(import.skipped, QStringList{"t.csv:3: " + reason});
    QCOMPARE(import.channelCount, 1);
    QCOMPARE(cells(import.rows, 5), QString("446.00000 446.00000 None None Wide Add High Off"));
    // Every other channel stays empty, so the skipped row leaves nothing behind in any row.
    for (int n = 1; n < CellTable::RowCount; ++n) {
        if (n != 5)
            QCOMPARE(import.rows.cellText(n, Col::RxFreq), QString());
    }
}

// The window lists the rows skipped in its own language; a frequency outside
// the band is said as for a line of our own layout.
void TestChirpCsv::bandReasonsInTheGridsLanguage()
{
    const ChannelImport import = importText(Header + row({"Frequency=52.525000"}) + row({"Duplex=+", "Offset=35.0"}),
                                            uhfBands(), Language::Chinese);
    QCOMPARE(import.skipped, (QStringList{QString::fromUtf8("t.csv:2: 52.525 MHz 不在频段 400-480 MHz 内"),
                                          QString::fromUtf8("t.csv:3: 发射频率 481 MHz 不在频段 400-480 MHz 内")}));
}

void TestChirpCsv::locationsFromZero()
{
    // When the lowest location is 1, location n is channel n.
    const ChannelImport fromOne = importText(Header + row({"Location=1"}) + row({"Location=2"}));
    QCOMPARE(fromOne.rows.cellText(1, Col::RxFreq), QString("446.00000"));
    QCOMPARE(fromOne.rows.cellText(2, Col::RxFreq), QString("446.00000"));
    QCOMPARE(fromOne.rows.cellText(3, Col::RxFreq), QString());

    // Location 0 shifts the whole file, even when its own row is skipped;
    // location 99 is then beyond the last channel.
    const ChannelImport fromZero = importText(Header + row({"Location=0", "Mode=AM"}) + row({"Location=1"})
                                              + row({"Location=98"}) + row({"Location=99"}) + row({"Location=1"}));
    QCOMPARE(fromZero.skipped, (QStringList{"t.csv:2: Mode AM cannot be stored", "t.csv:5: location 99 is beyond channel 99",
                                            "t.csv:6: location 1 given twice (first on line 3)"}));
    QCOMPARE(fromZero.channelCount, 2);
    QCOMPARE(fromZero.rows.cellText(1, Col::RxFreq), QString());
    QCOMPARE(fromZero.rows.cellText(2, Col::RxFreq), QString("446.00000"));
    QCOMPARE(fromZero.rows.cellText(99, Col::RxFreq), QString("446.00000"));
}

void TestChirpCsv::repeaterList()
{
    const ChannelImport import = importText(fixture("uhf-repeaters.csv"));
    QCOMPARE(import.layout, ChannelLayout::Chirp);
    QCOMPARE(import.error, QString());
    QCOMPARE(import.skipped, (QStringList{"t.csv:11: 145.5 MHz is outside the band 400-480 MHz",
                                          "t.csv:13: Mode DV cannot be stored",
                                          "t.csv:14: tone 69.4 is not in the tone table"}));
    // Names have no cell in the grid, so they are dropped and counted in one note rather than
    // skipping their rows.
    QCOMPARE(import.notes, QStringList{"t.csv: 11 channel names dropped: the radio has no channel names"});
    QCOMPARE(import.channelCount, 11);
    // Locations from 0: location n is channel n + 1.
    const QStringList expected = {
        "439.12500 430.12500 None 82.5 Narrow Add High Off",
        "439.40000 430.40000 82.5 82.5 Narrow Add High Off",
        "444.10000 449.10000 100.0 100.0 Wide Add High Off",
        "442.95000 447.95000 D411N D411N Wide Add High Off",
        "443.30000 448.30000 D754I D754N Wide Del Low Off",
        "446.50000 446.50000 D244N 127.3 Narrow Add Low Off",
        "446.00625  107.2 None Narrow Add Low Off",
        "446.00625 446.00625 None None Narrow Add Low Off",
        "446.01875 446.01875 None None Narrow Del Low Off",
        "",
        "433.50000 438.65000 None 71.9 Wide Add High Off",
        "",
        "",
        "432.00000 432.00000 D155N D023I Narrow Add Low Off",
    };
    // trimmed() turns an empty row's seven spaces into the empty string the list holds.
    for (int n = 1; n <= expected.size(); ++n)
        QCOMPARE(cells(import.rows, n).trimmed(), expected.at(n - 1));
}

void TestChirpCsv::olderLayout()
{
    // 14 columns, five decimals, TStep 5, quoted comments, a byte-order mark,
    // CR LF line ends and a trailing blank line, in a VHF radio.
    const ChannelImport import = importText(fixture("vhf-club-old.csv"), vhfBands());
    QCOMPARE(import.error, QString());
    QCOMPARE(import.skipped, QStringList{"t.csv:7: 121.5 MHz is outside the band 136-174 MHz"});
    QCOMPARE(import.notes, QStringList{"t.csv: 6 channel names dropped: the radio has no channel names"});
    const QStringList expected = {
        "146.52000 146.52000 None None Wide Add High Off",
        "146.94000 146.34000 None 103.5 Wide Add High Off",
        "147.18000 147.78000 136.5 136.5 Narrow Del High Off",
        "145.29000 144.69000 D074N D074N Wide Add High Off",
        "162.55000  None None Wide Add High Off",
        "",
        "156.80000 156.80000 None None Wide Add High Off",
    };
    for (int n = 1; n <= expected.size(); ++n)
        QCOMPARE(cells(import.rows, n).trimmed(), expected.at(n - 1));
}

void TestChirpCsv::moreRowsThanChannels()
{
    const ChannelImport import = importText(fixture("national-list.csv"));
    QCOMPARE(import.channelCount, 99);
    QCOMPARE(import.skipped.size(), 21);
    QCOMPARE(import.skipped.first(), QString("t.csv:101: location 100 is beyond channel 99"));
    QCOMPARE(cells(import.rows, 99), QString("432.47500 437.47500 None 123.0 Narrow Add High Off"));
}

void TestChirpCsv::chineseGrid()
{
    // With the Chinese language, word cells are written in Chinese while frequencies and tone
    // numbers stay as they are. ->Tone sets only the decode tone, to cToneFreq's 88.5.
    const ChannelImport import = importText(Header + row({"Tone=Cross", "CrossMode=->Tone", "Skip=S", "Mode=NFM",
                                                          "Power=Low"}),
                                            uhfBands(), Language::Chinese);
    QCOMPARE(cells(import.rows, 1), QString::fromUtf8("446.00000 446.00000 88.5 无 窄 删除 低 关"));
    // Scrambler lies outside columns 1..8 and is still filled with a default word.
    QCOMPARE(import.rows.cellText(1, Col::Scrambler), QString::fromUtf8("关"));
}

void TestChirpCsv::exportedTones_data()
{
    QTest::addColumn<QString>("tx");
    QTest::addColumn<QString>("rx");
    // Fields export does not need keep the row defaults 88.5, 023, NN and Tone->Tone. Equal CTCSS
    // tones give TSQL, equal DCS codes give DTCS with a polarity pair such as RR, and anything
    // else gives Cross with the matching CrossMode.
    QTest::addColumn<QString>("fields");   // Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode

    QTest::newRow("none") << "None" << "None" << ",88.5,88.5,023,NN,023,Tone->Tone";
    QTest::newRow("transmit CTCSS only") << "100.0" << "None" << "Tone,100.0,88.5,023,NN,023,Tone->Tone";
    QTest::newRow("same CTCSS") << "100.0" << "100.0" << "TSQL,88.5,100.0,023,NN,023,Tone->Tone";
    QTest::newRow("same DCS") << "D074N" << "D074N" << "DTCS,88.5,88.5,074,NN,023,Tone->Tone";
    QTest::newRow("same inverted DCS") << "D074I" << "D074I" << "DTCS,88.5,88.5,074,RR,023,Tone->Tone";
    QTest::newRow("Tone->Tone") << "100.0" << "123.0" << "Cross,100.0,123.0,023,NN,023,Tone->Tone";
    QTest::newRow("Tone->DTCS") << "100.0" << "D411I" << "Cross,100.0,88.5,023,NR,411,Tone->DTCS";
    QTest::newRow("DTCS->Tone") << "D074I" << "123.0" << "Cross,88.5,123.0,074,RN,023,DTCS->Tone";
    QTest::newRow("->Tone") << "None" << "123.0" << "Cross,88.5,123.0,023,NN,023,->Tone";
    QTest::newRow("->DTCS") << "None" << "D411N" << "Cross,88.5,88.5,023,NN,411,->DTCS";
    QTest::newRow("DTCS->") << "D074N" << "None" << "Cross,88.5,88.5,074,NN,023,DTCS->";
    QTest::newRow("DTCS->DTCS") << "D074N" << "D411N" << "Cross,88.5,88.5,074,NN,411,DTCS->DTCS";
    // Equal codes with different polarities cannot be written as DTCS, which has one polarity pair
    // for one code, so they go out as Cross DTCS->DTCS with 074 twice and NR.
    QTest::newRow("same code, polarities differ") << "D074N" << "D074I" << "Cross,88.5,88.5,074,NR,074,DTCS->DTCS";
}

void TestChirpCsv::exportedTones()
{
    QFETCH(QString, tx);
    QFETCH(QString, rx);
    QFETCH(QString, fields);
    QCOMPARE(exportedToneFields(tx, rx), fields);
}

void TestChirpCsv::exportedDuplex_data()
{
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    // Frequencies go out with six decimals. Worked: 444.125 - 439.125 = 5 gives + and 5.000000,
    // and 430.125 is 9 below. 470 - 400 = 70 is still an offset, but 70.0001 becomes split with
    // the transmit frequency in Offset. A transmit frequency 80 MHz lower is also split.
    QTest::addColumn<QString>("fields");   // Frequency,Duplex,Offset

    QTest::newRow("equal") << "446.00625" << "446.00625" << "446.006250,,0.000000";
    QTest::newRow("no transmit frequency") << "446.00625" << "" << "446.006250,off,0.000000";
    QTest::newRow("+") << "439.12500" << "444.12500" << "439.125000,+,5.000000";
    QTest::newRow("-") << "439.12500" << "430.12500" << "439.125000,-,9.000000";
    QTest::newRow("70 MHz is still an offset") << "400.00000" << "470.00000" << "400.000000,+,70.000000";
    QTest::newRow("beyond 70 MHz a split") << "400.00000" << "470.00010" << "400.000000,split,470.000100";
    QTest::newRow("split downwards") << "480.00000" << "400.00000" << "480.000000,split,400.000000";
}

void TestChirpCsv::exportedDuplex()
{
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(QString, fields);
    TextTable table;
    // Channel 7 shows that Location comes from the channel number, not from the row's place in the
    // file.
    table.setCellText(7, Col::RxFreq, rx);
    table.setCellText(7, Col::TxFreq, tx);
    // Both tone cells are None, so only Frequency, Duplex and Offset vary between rows.
    for (int c : {Col::RxTone, Col::TxTone})
        table.setCellText(7, c, "None");
    const QStringList lines = QString::fromUtf8(FormatChirpCsv(table, Language::English).bytes).split("\r\n");
    QCOMPARE(lines.value(0), QString::fromLatin1(Header).trimmed());
    QCOMPARE(lines.value(1).section(',', 0, 0), QString("7"));
    QCOMPARE(lines.value(1).section(',', 2, 4), fields);
    // The export ends in CR LF, so the split leaves an empty last part after the one channel line.
    QCOMPARE(lines.size(), 3);   // header, the channel, the empty end
}

void TestChirpCsv::exportLeavesOutWhatItCannotCarry()
{
    TextTable table;
    // Channels 1 to 3 each hold a tone outside the tone table, in either tone cell, and are named
    // and left out. Channel 1 also has Carrier and channel 2 QTDcs, yet lockoutChannels is 1, so
    // only channel 4, which is exported, is counted.
    const QStringList rows = {"446.00000 446.00000 DF9DI None Narrow Del Low Carrier",
                              "446.00000 446.00000 None 417.4 Wide Add High QTDcs",
                              "446.00000 446.00000 D017N None Wide Add High Off",
                              "446.00000 446.00000 None None Narrow Del Low Carrier"};
    for (int n = 1; n <= rows.size(); ++n) {
        const QStringList words = rows.at(n - 1).split(' ');
        for (int c = Col::RxFreq; c <= Col::Lockout; ++c)
            table.setCellText(n, c, words.at(c - 1));
    }
    const ChirpExport exported = FormatChirpCsv(table, Language::English);
    QCOMPARE(exported.leftOut, (QStringList{"channel 1 left out: tone DF9DI is not in the tone table",
                                            "channel 2 left out: tone 417.4 is not in the tone table",
                                            "channel 3 left out: tone D017N is not in the tone table"}));
    QCOMPARE(exported.lockoutChannels, 1);
    QCOMPARE(QString::fromUtf8(exported.bytes).split("\r\n").value(1),
             QString("4,,446.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,S,Low,,,,,"));
}

void TestChirpCsv::fixturesRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("vhf");
    QTest::newRow("repeaters") << "uhf-repeaters.csv" << false;
    QTest::newRow("older layout") << "vhf-club-old.csv" << true;
    QTest::newRow("national list") << "national-list.csv" << false;
}

// Import -> export -> import gives the same grid, in either layout.
void TestChirpCsv::fixturesRoundTrip()
{
    QFETCH(QString, file);
    QFETCH(bool, vhf);
    const Bands bands = vhf ? vhfBands() : uhfBands();
    const ChannelImport first = importText(fixture(file), bands);

    // leftOut must be empty: export can write whatever one import produced.
    const ChirpExport shared = FormatChirpCsv(first.rows, Language::English);
    QCOMPARE(shared.leftOut, QStringList());
    const ChannelImport viaShared = importText(shared.bytes, bands);
    QCOMPARE(viaShared.skipped, QStringList());
    QCOMPARE(viaShared.notes, QStringList());

    // The own layout is read back with first.rows as the current grid.
    const ChannelImport viaOwn = ReadChannelImport(FormatChannelCsv(first.rows), "t.csv", first.rows, bands,
                                                   Language::English);
    QCOMPARE(viaOwn.layout, ChannelLayout::Fmcps);
    QCOMPARE(viaOwn.error, QString());
    // All rows are compared, empty ones included, so neither path moves a channel to another row.
    for (int n = 1; n < CellTable::RowCount; ++n) {
        QCOMPARE(cells(viaShared.rows, n), cells(first.rows, n));
        QCOMPARE(cells(viaOwn.rows, n), cells(first.rows, n));
    }
}

// Creates a core application without a GUI.
QTEST_GUILESS_MAIN(TestChirpCsv)
#include "tst_chirpcsv.moc"
