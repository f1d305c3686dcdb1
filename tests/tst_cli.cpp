/*
 * Runs the built fmcps-cli program as a child process and checks its exit code, its standard
 * output and error text, and the bytes of the files it writes. Before each test and each data row,
 * init writes a fresh in.dat from fixture() into one temporary folder the whole class shares, and
 * removes out.dat. A test can therefore tell that a refused command wrote nothing. Helpers write
 * and read 16-byte channel records, and shownChannels decodes an image the way the grid does, so
 * results can be compared with what the window would show.
 */
#include "TestFiles.h"

#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "NonRegularFiles.h"
#include "data/DataFile.h"
#include "data/MemoryMap.h"
#include "data/RadioData.h"
#include "settings/FunctionSettings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Holds one run's exit code and its standard output and error, each decoded as UTF-8.
struct Result
{
    // Stays -1 when the program did not end normally, so a crash, a death by signal or a timeout
    // fails any check of the exit code.
    int code = -1;
    QString out;
    QString err;
};

// Runs the program; with `stdoutFile` set its standard output goes there, and
// `childSetup` runs in the child process just before the program starts.
Result runCli(const QStringList &args, const QString &stdoutFile = QString(),
              const std::function<void()> &childSetup = {})
{
    // Waits at most 60000 ms, i.e. 60 s, for the program to finish.
    QProcess p;
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    if (childSetup)
        p.setChildProcessModifier(childSetup);
    p.start(QStringLiteral(FMCPS_BIN_DIR "/fmcps-cli"), args);
    Result r;
    // A timeout or abnormal exit returns code -1 and no captured text.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void putRecord(RadioData &data, int channel, const char *hex16)
{
    // QByteArray::fromHex skips characters that are not hex digits, so the spaces grouping the
    // text are ignored. Each byte is then written from the channel's record address on.
    const QByteArray bytes = QByteArray::fromHex(hex16);
    for (int i = 0; i < bytes.size(); ++i)
        data.set(MemoryMap::channelAddress(channel) + i, static_cast<uint8_t>(bytes.at(i)));
}

QByteArray record(const RadioData &data, int channel)
{
    // The channel's 16 record bytes as spaced hex, the form in which the expected values are
    // written.
    return data.toByteArray().mid(MemoryMap::channelAddress(channel), 16).toHex(' ');
}

// An erased image with the band 136-174 MHz and four channel records:
//  1: 145.00625 both ways, no tones, flags 0xC7
//  2: 180 MHz, outside the band (shown as an empty row)
//  3: 146.0 receive, 180 transmit (outside), D023N / 88.5, flags 0x3A
// 99: 174.0 / 136.0, D754I / an unreadable tone, flags 0x04
RadioData fixture()
{
    RadioData data;
    // Every byte starts as 0xFF; only the band bytes, the function bytes and the four records
    // below are set over that.
    data.fill(0, RadioData::Size, 0xFF);
    data.set(MemoryMap::BandLowTensAddr, 0x13);
    data.set(MemoryMap::BandHighTensAddr, 0x17);
    data.set(MemoryMap::BandUnitsAddr, 0x64);
    data.set(MemoryMap::FuncVoiceAddr, 0x01);
    data.set(MemoryMap::FuncSquelchAddr, 0x03);
    data.set(MemoryMap::FuncVoxGainAddr, 0x00);
    data.set(MemoryMap::FuncVoxDelayAddr, 0x02);
    data.set(MemoryMap::FuncVolumeAddr, 0x03);
    data.set(MemoryMap::FuncScanAddr, 0x99);
    data.set(MemoryMap::FuncTotAddr, 0x09);
    data.set(MemoryMap::FuncIntervalAddr, 0x03);
    putRecord(data, 1, "25065014 25065014 ffff ffff 00 c7 ffff");
    putRecord(data, 2, "00000018 00000018 ffff ffff 00 38 ffff");
    putRecord(data, 3, "00006014 00000018 2380 8508 00 3a 1234");
    putRecord(data, 99, "00004017 00006013 54c7 850a 00 04 ffff");
    return data;
}

// A file of the kernel's that says it holds 4096 bytes, as a data file does,
// whatever it holds; empty when the system has none of them.
QString kernelFileOfDataFileSize()
{
    for (const char *path : {"/sys/devices/system/cpu/online", "/sys/kernel/uevent_seqnum", "/sys/power/state"}) {
        if (QFileInfo(QString::fromLatin1(path)).size() == RadioData::Size)
            return QString::fromLatin1(path);
    }
    return QString();
}

// "row freq" of every channel the grid shows for `data`, under its own band.
QStringList shownChannels(RadioData data)
{
    Bands bands;
    DecodeBandLimits(data, bands);
    TextTable table;
    ShowAllChannels(table, data, bands, Language::English);
    QStringList channels;
    for (int row = 1; row < CellTable::RowCount; ++row) {
        if (!table.cellText(row, ChannelColumn::RxFreq).isEmpty())
            channels << QString::number(row) + ' ' + table.cellText(row, ChannelColumn::RxFreq);
    }
    return channels;
}

// Ways standard output can refuse what the program writes.
enum class BrokenOutput { FullDisk, ClosedPipe, FileSizeLimit };

// What export prints for fixture(). Channel 2 has no line because the grid shows its out-of-band
// record as empty, and channel 3's transmit cell is empty because its 180 MHz transmit lies
// outside the band.
const QString FixtureCsv = QStringLiteral("CH,Rx Freq,Tx Freq,Decode,Encode,W/N,Scan Add,Tx Power,BCL\n"
                                          "1,145.00625,145.00625,None,None,Narrow,Del,Low,Off\n"
                                          "3,146.00000,,D023N,88.5,Wide,Add,High,Carrier\n"
                                          "99,174.00000,136.00000,D754I,None,Narrow,Del,Low,QTDcs\n");

} // namespace

// Registers BrokenOutput so addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(BrokenOutput)

class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void exportShowsWhatTheGridShows();
    void exportInChineseToFile();
    void showPrintsSettingsAndChannels();
    void importThenExportRoundTrips();
    void importEditsAsTheGridDoes();
    void malformedCsvIsRejected_data();
    void malformedCsvIsRejected();
    void usageAndFileErrors_data();
    void usageAndFileErrors();
    void importNamesHugeFrequenciesOutsideTheBand();
    void importKeepsOddTonesItExported();
    void csvMessagesEscapeOutsideText_data();
    void csvMessagesEscapeOutsideText();
    void oversizedCsvSaysSo();
    void importSharedLayout();
    void exportSharedLayout();
    void outputsThatAreNoFileAreRefused_data();
    void outputsThatAreNoFileAreRefused();
    void outputThroughLinkKeepsIt_data();
    void outputThroughLinkKeepsIt();
    void unwritableStandardOutputFails_data();
    void unwritableStandardOutputFails();
    void dashIsStandardOutputForExportOnly();
    void importTakesADecimalComma_data();
    void importTakesADecimalComma();
    void importThatWouldLoseChannelsIsRefused_data();
    void importThatWouldLoseChannelsIsRefused();
    void importPlacesChannelsWhereAsked_data();
    void importPlacesChannelsWhereAsked();
    void fileSizeLimitFailsAnOutputInWords();
    void outputOntoItsInputIsRefused_data();
    void outputOntoItsInputIsRefused();
    void importSkipsFrequenciesOutsideTheBand_data();
    void importSkipsFrequenciesOutsideTheBand();

private:
    // Every file a test uses lives in m_dir.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes);
    RadioData loadDat(const QString &name);

    // Shared by all tests for the object's lifetime, which is why init resets in.dat and out.dat.
    QTemporaryDir m_dir;
};

// Runs before each test and each data row. in.dat is rewritten because some rows, such as an
// import onto in.dat, change it.
void TestCli::init()
{
    QVERIFY(m_dir.isValid());
    QFile::remove(path("out.dat"));
    QString error;
    QVERIFY2(SaveDataFile(path("in.dat"), fixture(), &error), qPrintable(error));
}

void TestCli::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(path(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// On a load failure it only warns and returns the RadioData as constructed, so the record
// comparisons that follow are the checks that fail.
RadioData TestCli::loadDat(const QString &name)
{
    RadioData data;
    QString error;
    if (!LoadDataFile(path(name), data, &error))
        qWarning("%s", qPrintable(error));
    return data;
}

void TestCli::exportShowsWhatTheGridShows()
{
    // Without -o, the CSV goes to standard output and nothing goes to standard error.
    const Result r = runCli({"export", path("in.dat")});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, FixtureCsv);
}

void TestCli::exportInChineseToFile()
{
    // With -o the CSV goes to the file and standard output stays empty. The header stays in
    // English while the cell words follow --lang.
    const Result r = runCli({"export", "--lang", "zh", path("in.dat"), "-o", path("out.csv")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QString());
    QFile f(path("out.csv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    QCOMPARE(lines.value(0), QString("CH,Rx Freq,Tx Freq,Decode,Encode,W/N,Scan Add,Tx Power,BCL"));
    QCOMPARE(lines.value(1), QString::fromUtf8("1,145.00625,145.00625,无,无,窄,删除,低,关"));
    QCOMPARE(lines.value(2), QString::fromUtf8("3,146.00000,,D023N,88.5,宽,添加,高,载波"));
    QCOMPARE(lines.value(3), QString::fromUtf8("99,174.00000,136.00000,D754I,无,窄,删除,低,QTDcs"));
}

void TestCli::showPrintsSettingsAndChannels()
{
    const Result r = runCli({"show", path("in.dat")});
    QCOMPARE(r.code, 0);
    // MultilineOption lets ^ and $ match at each line of the output.
    const auto has = [&](const QString &pattern) {
        return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(r.out).hasMatch();
    };
    QVERIFY2(has("^Band:\\s+136-174MHz$"), qPrintable(r.out));
    QVERIFY2(has("^Voice:\\s+English$"), qPrintable(r.out));
    QVERIFY2(has("^Volume:\\s+4$"), qPrintable(r.out));
    QVERIFY2(has("^Squelch Level:\\s+3$"), qPrintable(r.out));
    QVERIFY2(has("^TOT\\[s\\]:\\s+270$"), qPrintable(r.out));
    QVERIFY2(has("^Twinkling Interval\\[s\\]:\\s+48$"), qPrintable(r.out));
    QVERIFY2(has("^Scan Mode:\\s+CO$"), qPrintable(r.out));
    QVERIFY2(has("^Key Beep:\\s+\\[x\\]$"), qPrintable(r.out));
    QVERIFY2(has("^Key Lock:\\s+\\[ \\]$"), qPrintable(r.out));
    // Channel 1's row carries all its cells; channel 2, outside the band, has no row at all.
    QVERIFY2(has("^1\\s+145.00625\\s+145.00625\\s+None\\s+None\\s+Narrow\\s+Del\\s+Low\\s+Off$"), qPrintable(r.out));
    QVERIFY2(!has("^2\\s"), qPrintable(r.out));

    // --lang=zh is the same option written with '='.
    const Result zh = runCli({"show", path("in.dat"), "--lang=zh"});
    QCOMPARE(zh.code, 0);
    const QRegularExpression zhScan(QString::fromUtf8("^扫描模式:\\s+载波$"), QRegularExpression::MultilineOption);
    QVERIFY2(zhScan.match(zh.out).hasMatch(), qPrintable(zh.out));
    QVERIFY2(zh.out.contains(QString::fromUtf8("窄")), qPrintable(zh.out));
}

void TestCli::importThenExportRoundTrips()
{
    // Export of in.dat, then import of that CSV into a copy, must give a file that exports to the
    // same CSV.
    QVERIFY(runCli({"export", path("in.dat"), "-o", path("ch.csv")}).code == 0);
    const Result imp = runCli({"import", path("in.dat"), path("ch.csv"), "-o", path("out.dat")});
    QCOMPARE(imp.err, QString());
    QCOMPARE(imp.code, 0);
    QCOMPARE(runCli({"export", path("out.dat")}).out, FixtureCsv);

    // Only what a save from the grid rewrites has changed.
    const RadioData before = fixture();
    const RadioData after = loadDat("out.dat");
    // Channels 1, 3 and 99 are rewritten from their cells, so their bytes may differ from
    // fixture() while showing the same. Channel 2, never shown, keeps its record byte for byte.
    QCOMPARE(record(after, 1), QByteArray("25 06 50 14 25 06 50 14 ff ff ff ff 00 00 ff ff"));
    QCOMPARE(record(after, 2), record(before, 2));
    QCOMPARE(record(after, 3), QByteArray("00 00 60 14 ff ff ff ff 23 80 85 08 00 3a 12 34"));
    QCOMPARE(record(after, 99), QByteArray("00 00 40 17 00 00 60 13 54 c7 ff ff 00 04 ff ff"));
    // Every byte before channel 1's record and from channelAddress(100) on, i.e. everything
    // outside the records of channels 1..99, is unchanged.
    for (int a = 0; a < RadioData::Size; ++a) {
        if (a < MemoryMap::channelAddress(1) || a >= MemoryMap::channelAddress(100))
            QCOMPARE(after.at(a), before.at(a));
    }
}

void TestCli::importEditsAsTheGridDoes()
{
    // The CSV starts with a UTF-8 byte-order mark, puts Tx Freq last, spells "ch " in another case
    // with a trailing space and pads " 7 " with spaces. It quotes one word and ends lines in CR
    // LF, with a blank line among them. All of it must import as the grid reads it.
    writeFile("edit.csv",
              QByteArray("\xEF\xBB\xBF"
                         "ch , Rx Freq,Decode,Encode,W/N,Scan Add,Tx Power,BCL,Tx Freq\r\n"
                         "5,145.006,,,,,,,\r\n"
                         "\r\n"
                         " 7 ,150,\xe6\x97\xa0,D023I,\xe7\xaa\x84,\xe5\x88\xa0\xe9\x99\xa4,\xe4\xbd\x8e,"
                         "\xe8\xbd\xbd\xe6\xb3\xa2,\r\n"
                         "8,174,100,30,\"Narrow\",Add,High,QTDcs,145.00125\r\n"
                         "3,146.0,None,None,,,,,\r\n"));
    const Result r = runCli({"import", path("in.dat"), path("edit.csv"), "-o", path("out.dat")});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    const RadioData out = loadDat("out.dat");
    // An erased record: 16 bytes of 0xFF in spaced hex.
    const QByteArray blank = QByteArray(16, char(0xFF)).toHex(' ');
    // Absent channels are deleted; the out-of-band record the grid never showed stays.
    QCOMPARE(record(out, 1), blank);
    QCOMPARE(record(out, 99), blank);
    QCOMPARE(record(out, 2), record(fixture(), 2));
    // A new channel with an empty transmit cell: no transmit frequency, default flags.
    QCOMPARE(record(out, 5), QByteArray("25 06 50 14 ff ff ff ff ff ff ff ff 00 38 ff ff"));
    // Chinese words, an empty transmit cell, a DCS code.
    QCOMPARE(record(out, 7), QByteArray("00 00 00 15 ff ff ff ff ff ff 23 c0 00 02 ff ff"));
    // The band's upper edge, tone numbers as the picker stores them (100.0, 30 -> 50.0).
    QCOMPARE(record(out, 8), QByteArray("00 00 40 17 50 02 50 14 00 10 00 05 00 2c ff ff"));
    // An existing channel: a new receive frequency leaves the other cells (the
    // transmit cell stays empty: its frequency is outside the band); empty word
    // cells keep the words; bytes 14-15 are never written.
    QCOMPARE(record(out, 3), QByteArray("00 00 60 14 ff ff ff ff ff ff ff ff 00 3a 12 34"));

    // A bare frequency in a CSV with two columns (headers as the Chinese grid
    // names them): snapped, transmit = receive, every default of a new row.
    writeFile("bare.csv", QString::fromUtf8("信道,接收频率\n5,145.006\n").toUtf8());
    QCOMPARE(runCli({"import", path("in.dat"), path("bare.csv"), "-o", path("out.dat")}).code, 0);
    QCOMPARE(record(loadDat("out.dat"), 5), QByteArray("25 06 50 14 25 06 50 14 ff ff ff ff 00 38 ff ff"));
}

void TestCli::malformedCsvIsRejected_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    QTest::newRow("unknown column") << QByteArray("CH,Rx Freq,Colour\n1,145,red\n") << 1 << "unknown column";
    QTest::newRow("repeated column") << QByteArray("CH,Rx Freq,rx freq\n") << 1 << "twice";
    QTest::newRow("no CH column") << QByteArray("Rx Freq,Tx Freq\n145,145\n") << 1 << "missing column";
    QTest::newRow("channel 100") << QByteArray("CH,Rx Freq\n1,145\n100,145\n") << 3 << "bad channel number";
    QTest::newRow("channel 0") << QByteArray("CH,Rx Freq\n0,145\n") << 2 << "bad channel number";
    QTest::newRow("channel word") << QByteArray("CH,Rx Freq\nten,145\n") << 2 << "bad channel number";
    QTest::newRow("duplicate channel") << QByteArray("CH,Rx Freq\n4,145\n\n4,146\n") << 4 << "twice";
    QTest::newRow("word case counts") << QByteArray("CH,Rx Freq,W/N\n1,145,wide\n") << 2 << "not one of";
    QTest::newRow("unknown lockout") << QByteArray("CH,Rx Freq,BCL\n1,145,On\n") << 2 << "not one of";
    // 8 is not an octal digit.
    QTest::newRow("DCS not octal") << QByteArray("CH,Rx Freq,Decode\n1,145,D128N\n") << 2 << "DCS";
    QTest::newRow("DCS polarity") << QByteArray("CH,Rx Freq,Encode\n1,145,D023X\n") << 2 << "DCS";
    QTest::newRow("tone word") << QByteArray("CH,Rx Freq,Encode\n1,145,off\n") << 2 << "DCS";
    QTest::newRow("negative tone") << QByteArray("CH,Rx Freq,Encode\n1,145,-88.5\n") << 2 << "DCS";
    QTest::newRow("frequency text") << QByteArray("CH,Rx Freq\n1,14S.5\n") << 2 << "frequency";
    QTest::newRow("thousands and decimals") << QByteArray("CH,Rx Freq\n1,\"1,145.5\"\n") << 2 << "frequency";
    QTest::newRow("too many fields") << QByteArray("CH,Rx Freq\n1,145,x\n") << 2 << "fields";
    QTest::newRow("unterminated quote") << QByteArray("CH,Rx Freq\n1,\"145\n") << 2 << "quote";
    QTest::newRow("empty file") << QByteArray("\n\n") << 1 << "header";
}

void TestCli::malformedCsvIsRejected()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, line);
    QFETCH(QString, reason);
    writeFile("bad.csv", csv);
    const Result r = runCli({"import", path("in.dat"), path("bad.csv"), "-o", path("out.dat")});
    // Exit 2, a single error line starting with path:line:, and no output file.
    QCOMPARE(r.code, 2);
    const QString prefix = path("bad.csv") + ":" + QString::number(line) + ": ";
    QVERIFY2(r.err.startsWith(prefix), qPrintable(r.err));
    QVERIFY2(r.err.contains(reason), qPrintable(r.err));
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY(!QFile::exists(path("out.dat")));
}

void TestCli::usageAndFileErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");

    // Code 2 marks usage errors and input the program refuses; code 1 marks a file that cannot be
    // read or written. The short data file is 4095 bytes, one less than a data file's 4096.
    QTest::newRow("no command") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
    QTest::newRow("unknown option") << QStringList{"export", "in.dat", "--colour"} << 2;
    QTest::newRow("unknown language") << QStringList{"show", "in.dat", "--lang", "fr"} << 2;
    QTest::newRow("no file") << QStringList{"show"} << 2;
    QTest::newRow("import without -o") << QStringList{"import", "in.dat", "ch.csv"} << 2;
    QTest::newRow("missing data file") << QStringList{"export", "missing.dat"} << 1;
    QTest::newRow("short data file") << QStringList{"export", "short.dat"} << 2;
    QTest::newRow("missing CSV") << QStringList{"import", "in.dat", "missing.csv", "-o", "out.dat"} << 1;
    // in.dat is a regular file, so no path below it can be created.
    QTest::newRow("unwritable output") << QStringList{"export", "in.dat", "-o", "in.dat/x.csv"} << 1;
    QTest::newRow("empty data file name") << QStringList{"show", ""} << 2;
    QTest::newRow("empty CSV name") << QStringList{"import", "in.dat", "", "-o", "out.dat"} << 2;
    QTest::newRow("kernel file as data file") << QStringList{"export", "@kernel"} << 2;
    QTest::newRow("import to standard output") << QStringList{"import", "in.dat", "ch.csv", "-o", "-"} << 2;
    QTest::newRow("read to standard output") << QStringList{"read", "--port", "1", "-o", "-"} << 2;
    // An option of Qt's is a word like any other.
    QTest::newRow("Qt's -qmljsdebugger") << QStringList{"show", "in.dat", "-qmljsdebugger=port:5555"} << 2;
}

void TestCli::usageAndFileErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    // Both files are written for every row, so rows naming short.dat or ch.csv find them.
    writeFile("short.dat", QByteArray(4095, '\0'));
    writeFile("ch.csv", FixtureCsv.toUtf8());
    QStringList full;
    for (const QString &a : args) {
        if (a == "@kernel" && kernelFileOfDataFileSize().isEmpty())
            QSKIP("no file of the kernel's that says it holds 4096 bytes");
        // Words holding .dat or .csv become paths in m_dir, "@kernel" becomes the kernel file's
        // path, and every other word, options included, is passed as it is.
        full << (a == "@kernel" ? kernelFileOfDataFileSize() : a.contains(".dat") || a.contains(".csv") ? path(a) : a);
    }
    // An empty path is refused in words, without a warning of Qt's.
    const Result r = runCli(full);
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, QString());
    // Every message starts with the program's name and is one line; standard output stays empty.
    QVERIFY2(r.err.startsWith("fmcps-cli"), qPrintable(r.err));
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY(!QFile::exists(path("out.dat")));
}

// Frequencies too long for single precision are above the band like any other
// large number: named as outside it, shortened, and never stored (at the
// band's edge, or at its lower limit as a number misread).
void TestCli::importNamesHugeFrequenciesOutsideTheBand()
{
    writeFile("huge.csv", "CH,Rx Freq\n1," + QByteArray(39, '4') + "\n3," + QByteArray(309, '4') + ".0\n5,"
                              + QByteArray(38, '4') + "\n");
    const QString csv = path("huge.csv");
    const QStringList args{"import", path("in.dat"), csv, "-o", path("out.dat")};
    const Result refused = runCli(args);
    // Without --allow-partial the command is refused, because every row is skipped and no channel
    // would be imported.
    QCOMPARE(refused.code, 2);
    QVERIFY(!QFile::exists(path("out.dat")));
    const Result r = runCli(args + QStringList{"--allow-partial"});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(lines.at(i).startsWith(csv + ':' + QString::number(i + 2) + ": 4444"), qPrintable(lines.at(i)));
        QVERIFY2(lines.at(i).endsWith(" MHz is outside the band 136-174 MHz"), qPrintable(lines.at(i)));
        // Each message quotes a number of up to 311 characters yet stays shorter than the path
        // plus 120 characters, so the number must be shortened.
        QVERIFY2(lines.at(i).size() < csv.size() + 120, qPrintable(lines.at(i)));
    }
    const RadioData out = loadDat("out.dat");
    const QByteArray blank = QByteArray(16, char(0xFF)).toHex(' ');
    // Channels 1 and 3, shown before, are deleted by the replacing import, and none of the three
    // rows is stored at the band's edge.
    for (const int channel : {1, 3, 5})
        QCOMPARE(record(out, channel), blank);
}

// Tones the grid shows from odd bytes (hex digits in a DCS code, CTCSS above
// 259.9) come back from an export unchanged: the import stores exactly what a
// load and save in the window stores, and exports the same text again.
void TestCli::importKeepsOddTonesItExported()
{
    RadioData data = fixture();
    putRecord(data, 4, "00006014 00006014 9dcf d4c0 00 38 ffff");   // DF9DI / D0D4I
    putRecord(data, 5, "00006014 00006014 99f2 7441 00 38 ffff");   // D299I (stray bits 4-5) / 417.4
    QString error;
    QVERIFY2(SaveDataFile(path("odd.dat"), data, &error), qPrintable(error));

    const Result exported = runCli({"export", path("odd.dat"), "-o", path("odd.csv")});
    QCOMPARE(exported.code, 0);
    // The export writes the odd tones exactly as the grid shows them.
    QVERIFY(readFile(path("odd.csv")).contains("4,146.00000,146.00000,DF9DI,D0D4I,"));
    QVERIFY(readFile(path("odd.csv")).contains("5,146.00000,146.00000,D299I,417.4,"));
    const Result imported = runCli({"import", path("odd.dat"), path("odd.csv"), "-o", path("out.dat")});
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.code, 0);

    // What the window stores when it loads odd.dat and saves it untouched.
    Bands bands;
    // Replays, on the same image in memory, a load in the window and an untouched save. The
    // import's output must equal that result byte for byte, and a fresh export must equal the
    // first one.
    DecodeBandLimits(data, bands);
    LoadSet(data, bands);
    TextTable table;
    ShowAllChannels(table, data, bands, Language::English);
    StoreAllChannels(table, data, Language::English);
    QCOMPARE(loadDat("out.dat").toByteArray().toHex(' '), data.toByteArray().toHex(' '));
    QCOMPARE(runCli({"export", path("out.dat")}).out.toUtf8(), readFile(path("odd.csv")));
}

void TestCli::csvMessagesEscapeOutsideText_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");   // after the path

    QTest::newRow("escape sequence in a word") << "bad.csv" << QByteArray("CH,Rx Freq,W/N\n1,145,\x1b[2J\x07\n")
                                               << ":2: W/N '\\x1B[2J\\x07' is not one of Wide/Narrow";
    QTest::newRow("line break in a quoted cell") << "bad.csv" << QByteArray("CH,Rx Freq,BCL\n1,145,\"a\r\nb\"\n")
                                                 << ":2: BCL 'a\\x0D\\x0Ab' is not one of Off/Carrier/QTDcs";
    QTest::newRow("not UTF-8") << "bad.csv" << QByteArray("CH,Rx Freq\n1,14\xe9\xff" "5\n")
                               << ":2: not UTF-8 text: '14\\xE9\\xFF5'";
    QTest::newRow("right-to-left override") << "bad.csv" << QByteArray("CH,Rx Freq\n1,\xe2\x80\xae" "541\n")
                                            << ":2: Rx Freq '\\u{202E}541' is not a frequency in MHz";
    // The line break in the file name is escaped too, as \x0A inside the path that precedes the
    // message.
    QTest::newRow("line break in the file name") << "bad\nname.csv" << QByteArray("CH,Rx Freq\n1,x\n")
                                                 << ":2: Rx Freq 'x' is not a frequency in MHz";
}

// A message quotes what it found in the file, but never passes control bytes,
// invalid UTF-8 or invisible characters through to the terminal.
void TestCli::csvMessagesEscapeOutsideText()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    writeFile(fileName, csv);
    const Result r = runCli({"import", path("in.dat"), path(fileName), "-o", path("out.dat")});
    QCOMPARE(r.code, 2);
    // The whole error text is compared: the escaped path, the message and exactly one newline.
    QCOMPARE(r.err, path(fileName).replace("\n", "\\x0A") + message + "\n");
    QVERIFY(!QFile::exists(path("out.dat")));
}

void TestCli::oversizedCsvSaysSo()
{
    // 1024 * 1024 + 1 = 1048577 bytes, one over the 1048576-byte limit the message names. The
    // content is only spaces, and the message names the size, not a line.
    writeFile("big.csv", QByteArray(1024 * 1024 + 1, ' '));
    const Result r = runCli({"import", path("in.dat"), path("big.csv"), "-o", path("out.dat")});
    QCOMPARE(r.code, 2);
    QCOMPARE(r.err, "fmcps-cli import: " + path("big.csv") + " is too large (1048577 bytes, limit 1048576)\n");
    QVERIFY(!QFile::exists(path("out.dat")));
}

void TestCli::importSharedLayout()
{
    const QString csv = QStringLiteral(FMCPS_SOURCE_DIR "/tests/csv/vhf-club-old.csv");
    // --strict refuses any skipped row, even one that loses no channel.
    const Result strict = runCli({"import", path("in.dat"), csv, "-o", path("out.dat"), "--strict"});
    QCOMPARE(strict.code, 2);
    QVERIFY2(strict.err.endsWith("fmcps-cli import: 1 rows skipped; nothing written (--strict)\n"), qPrintable(strict.err));
    QVERIFY(!QFile::exists(path("out.dat")));

    // Without --strict the import goes ahead despite the skipped row: six channels remain, more
    // than the three in.dat shows.
    const Result r = runCli({"import", path("in.dat"), csv, "-o", path("out.dat")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, csv + ":7: 121.5 MHz is outside the band 136-174 MHz\n" + csv
                        + ": 6 channel names dropped: the radio has no channel names\n");
    const RadioData out = loadDat("out.dat");
    QCOMPARE(record(out, 1), QByteArray("00 20 65 14 00 20 65 14 ff ff ff ff 00 38 ff ff"));
    QCOMPARE(record(out, 3), QByteArray("00 80 71 14 00 80 77 14 65 13 65 13 00 20 12 34"));
    QCOMPARE(record(out, 5), QByteArray("00 50 25 16 ff ff ff ff ff ff ff ff 00 38 ff ff"));
    // A record the grid did not show (outside the band) takes the channel of
    // the file, bytes 14-15 kept; channels the file does not hold are deleted.
    QCOMPARE(record(out, 2), QByteArray("00 40 69 14 00 40 63 14 ff ff 35 10 00 38 ff ff"));
    QCOMPARE(record(out, 6), QByteArray(16, char(0xFF)).toHex(' '));
    QCOMPARE(record(out, 99), QByteArray(16, char(0xFF)).toHex(' '));
}

void TestCli::exportSharedLayout()
{
    // Channel 1 has equal frequencies, so Duplex is empty with Offset 0. Channel 3 has no transmit
    // frequency, so Duplex is off. Channel 99 transmits 174 - 136 = 38 MHz lower, within 70 MHz,
    // so - with 38.000000. The lockout of channel 3 (Carrier) and channel 99 (QTDcs) cannot be
    // written, hence the count of 2.
    const Result r = runCli({"export", path("in.dat"), "--format", "chirp"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QString("fmcps-cli export: the busy-channel lockout of 2 channels is not carried by this layout\n"));
    // Channel 3 decodes D023N and encodes 88.5, giving Cross Tone->DTCS with RxDtcsCode 023.
    // Channel 99 decodes D754I with no encode, giving ->DTCS, polarity NR and 754.
    QCOMPARE(r.out.split("\r\n"),
             (QStringList{"Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                          "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE",
                          "1,,145.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,S,Low,,,,,",
                          "3,,146.000000,off,0.000000,Cross,88.5,88.5,023,NN,023,Tone->DTCS,FM,5.00,,High,,,,,",
                          "99,,174.000000,-,38.000000,Cross,88.5,88.5,023,NR,754,->DTCS,NFM,5.00,S,Low,,,,,",
                          ""}));

    // Import of that export, and export again: the same file.
    QVERIFY(runCli({"export", path("in.dat"), "--format=chirp", "-o", path("shared.csv")}).code == 0);
    QCOMPARE(runCli({"import", path("in.dat"), path("shared.csv"), "-o", path("out.dat")}).code, 0);
    // Importing the shared export and exporting again must give the first export byte for byte.
    QCOMPARE(runCli({"export", path("out.dat"), "--format", "chirp"}).out, r.out);

    const Result unknown = runCli({"export", path("in.dat"), "--format", "xml"});
    QCOMPARE(unknown.code, 2);
    QCOMPARE(unknown.err, QString("fmcps-cli export: unknown format 'xml' (use fmcps or chirp)\n"));
}

void TestCli::outputsThatAreNoFileAreRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<NonRegularFile>("kind");
    const QList<QPair<QString, QStringList>> commands{
        {"export", {"export", "in.dat", "-o", "@node"}},
        {"import", {"import", "in.dat", "ch.csv", "-o", "@node"}},
    };
    // One row for each command and each kind of node.
    for (const auto &command : commands) {
        for (NonRegularFile kind : AllNonRegularFiles)
            QTest::addRow("%s to %s", qPrintable(command.first), qPrintable(NonRegularFileName(kind)))
                << command.second << kind;
    }
}

// The output is written only to a regular file or a new path; a device node,
// FIFO, socket or folder is refused with a message that names it, and stays.
void TestCli::outputsThatAreNoFileAreRefused()
{
    QFETCH(QStringList, args);
    QFETCH(NonRegularFile, kind);
    // ch.csv is made first because the import rows read it.
    QVERIFY(runCli({"export", path("in.dat"), "-o", path("ch.csv")}).code == 0);
    const QString node = path("node");
    QString error;
    // A kind the system cannot make here skips the row.
    if (!MakeNonRegularFile(kind, node, &error))
        QSKIP(qPrintable(error));
    for (QString &a : args)
        a = a == "@node" ? node : a.contains('.') ? path(a) : a;

    const Result r = runCli(args);
    // The kind is read before the node is removed, so the check after cleanup still sees what the
    // command left. Both removals run because the node may be a file or a folder.
    const QString after = KindAt(node);
    QFile::remove(node);
    QDir(node).removeRecursively();
    QCOMPARE(r.code, 1);
    // The message names the command and then the node.
    QVERIFY2(r.err.startsWith("fmcps-cli " + args.first() + ": " + node), qPrintable(r.err));
    QCOMPARE(r.err.count('\n'), 1);
    QCOMPARE(after, NonRegularFileName(kind));
}

void TestCli::outputThroughLinkKeepsIt_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("size");
    // Export writes FixtureCsv's bytes; import writes a whole data file of RadioData::Size bytes.
    QTest::newRow("export") << QStringList{"export", "in.dat", "-o", "@link"} << int(FixtureCsv.toUtf8().size());
    QTest::newRow("import") << QStringList{"import", "in.dat", "ch.csv", "-o", "@link"} << RadioData::Size;
}

void TestCli::outputThroughLinkKeepsIt()
{
    QFETCH(QStringList, args);
    QFETCH(int, size);
    QVERIFY(runCli({"export", path("in.dat"), "-o", path("ch.csv")}).code == 0);
    const QString target = path("target.out");
    const QString link = path("link.out");
    // target starts as "old", so a size equal to the new output shows it was replaced through the
    // link.
    writeFile("target.out", "old");
    QFile::remove(link);
    QVERIFY(QFile::link(target, link));
    for (QString &a : args)
        a = a == "@link" ? link : a.contains('.') ? path(a) : a;

    const Result r = runCli(args);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    // The link is still a link, not replaced by a regular file.
    QCOMPARE(KindAt(link), QStringLiteral("link"));
    QCOMPARE(QFileInfo(target).size(), qint64(size));
}

void TestCli::unwritableStandardOutputFails_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<BrokenOutput>("way");
    QTest::addColumn<int>("code");
    const QList<QPair<const char *, BrokenOutput>> ways{{"full disk", BrokenOutput::FullDisk},
                                                       {"closed pipe", BrokenOutput::ClosedPipe},
                                                       {"file-size limit", BrokenOutput::FileSizeLimit}};
    for (const auto &way : ways) {
        QTest::addRow("show, %s", way.first) << QStringList{"show", "in.dat"} << way.second << 1;
        QTest::addRow("export, %s", way.first) << QStringList{"export", "in.dat"} << way.second << 1;
        // diff says "files differ" with 1: output it could not write is 2.
        QTest::addRow("diff, %s", way.first) << QStringList{"diff", "in.dat", "other.dat"} << way.second << 2;
    }
    // --help writes to standard output too; it and each command's --help are tried only against
    // the full disk.
    QTest::newRow("--help") << QStringList{"--help"} << BrokenOutput::FullDisk << 1;
    for (const char *command : {"show", "export", "import", "read", "write", "diff"})
        QTest::addRow("%s --help", command) << QStringList{command, "--help"} << BrokenOutput::FullDisk << 1;
}

// Output that never arrived is a failure said in words, never a silent exit
// or a death by signal: a full disk, a reader that went away (SIGPIPE) and a
// file-size limit (SIGXFSZ) alike.
void TestCli::unwritableStandardOutputFails()
{
    QFETCH(QStringList, args);
    QFETCH(BrokenOutput, way);
    QFETCH(int, code);
    // other.dat gives diff a second data file to compare with in.dat.
    RadioData other = fixture();
    other.set(0x805, 0x00);
    QString error;
    QVERIFY2(SaveDataFile(path("other.dat"), other, &error), qPrintable(error));
    // Only words ending in .dat become paths in m_dir.
    for (QString &a : args)
        a = a.endsWith(".dat") ? path(a) : a;
    Result r;
    if (way == BrokenOutput::FullDisk) {
        // Every write to /dev/full fails with "no space left on device".
        r = runCli(args, QStringLiteral("/dev/full"));
    } else if (way == BrokenOutput::ClosedPipe) {
        // In the child, a new pipe's write end replaces standard output and both pipe ends are
        // closed, so the pipe has no reader. A write then raises SIGPIPE, or fails with EPIPE if
        // that signal is ignored.
        r = runCli(args, QString(), [] {
            int ends[2];
            if (::pipe(ends) == 0) {
                ::dup2(ends[1], STDOUT_FILENO);
                ::close(ends[0]);
                ::close(ends[1]);
            }
        });
    } else {
        // An RLIMIT_FSIZE of 10 bytes: a write past it raises SIGXFSZ, or fails with EFBIG if that
        // signal is ignored.
        r = runCli(args, path("stdout.txt"), [] {
            const struct rlimit limit{10, 10};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    // A death by signal would leave code -1 from runCli, so this compare also rules it out.
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains("cannot write to standard output: "), qPrintable(r.err));
    QCOMPARE(r.err.count('\n'), 1);
}

// "-o -" is standard output where a command writes there anyway (export); a
// data file is written to a file only.
void TestCli::dashIsStandardOutputForExportOnly()
{
    // With the test folder as the current folder, a file named "-" would be created where
    // QFile::exists(path("-")) looks.
    QDir::setCurrent(m_dir.path());
    const Result r = runCli({"export", path("in.dat"), "-o", "-"});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, FixtureCsv);
    writeFile("ch.csv", FixtureCsv.toUtf8());
    const Result imported = runCli({"import", path("in.dat"), path("ch.csv"), "-o", "-"});
    QCOMPARE(imported.code, 2);
    QCOMPARE(imported.out, QString());
    QVERIFY2(imported.err.startsWith("fmcps-cli import: -o - is refused"), qPrintable(imported.err));
    QVERIFY(!QFile::exists(path("-")));
    // A PDF is not offered on standard output.
    const Result printed = runCli({"print", path("in.dat"), "-o", "-"});
    QCOMPARE(printed.code, 2);
    QCOMPARE(printed.out, QString());
    // The reason on the last line (Qt may note a missing XDG_RUNTIME_DIR first).
    QCOMPARE(printed.err.section('\n', -2), QString("fmcps-cli print: -o - is refused: the PDF is written to a file "
                                                    "only (./- names a file called '-')\n"));
    QVERIFY(!QFile::exists(path("-")));
}

void TestCli::importTakesADecimalComma_data()
{
    QTest::addColumn<QByteArray>("csv");
    // The first row of each file puts a decimal comma in a quoted field: "145,00625" as the
    // receive frequency and, in the shared layout, "145,5" as the split's transmit frequency.
    QTest::newRow("fmcps layout") << QByteArray("CH,Rx Freq,Tx Freq\n1,\"145,00625\",\"145,5\"\n3,146.0,\n99,174,136\n");
    QTest::newRow("shared layout") << QByteArray("Location,Frequency,Duplex,Offset,Mode\n"
                                                 "1,\"145,00625\",split,\"145,5\",NFM\n"
                                                 "3,146.0,off,,FM\n"
                                                 "99,170.0,-,5,NFM\n");
}

// A decimal comma in a quoted field counts as the point, as in the grid.
void TestCli::importTakesADecimalComma()
{
    QFETCH(QByteArray, csv);
    writeFile("comma.csv", csv);
    const Result r = runCli({"import", path("in.dat"), path("comma.csv"), "-o", path("out.dat")});
    QCOMPARE(r.code, 0);
    const RadioData out = loadDat("out.dat");
    // left(23) is the record's first 8 bytes in spaced hex: 8 bytes take 8 * 3 - 1 = 23
    // characters.
    QCOMPARE(record(out, 1).left(23), QByteArray("25 06 50 14 00 00 55 14"));
}

void TestCli::importThatWouldLoseChannelsIsRefused_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("refusal");   // after "fmcps-cli import: <file>: "; empty when imported
    QTest::addColumn<int>("channels");       // after an import with --allow-partial
    const QByteArray shared("Location,Frequency,Mode\n");
    // Worked against in.dat's three shown channels. In "every row skipped", 121.5 and 446.00625
    // fall outside the band and 145 fails on its DV mode. Three rows with one skipped leave 2,
    // fewer than 3, and are refused. Four rows with one skipped leave 3 and go ahead. One good row
    // goes ahead because nothing was skipped.
    QTest::newRow("every row skipped") << shared + "1,121.5,FM\n2,\"446.00625\",FM\n3,145,DV\n"
                                       << "no channel of the file could be imported (3 rows skipped)" << 0;
    QTest::newRow("rows skipped, fewer channels")
        << shared + "1,145,FM\n2,121.5,FM\n3,146,FM\n" << "1 rows were skipped, so only 2 of the 3 channels would remain"
        << 2;
    QTest::newRow("our layout without channels") << QByteArray("CH,Rx Freq\n")
                                                  << "the file holds no channel" << 0;
    QTest::newRow("rows skipped, as many channels")
        << shared + "1,145,FM\n2,121.5,FM\n3,146,FM\n4,147,NFM\n" << QString() << 3;
    QTest::newRow("fewer channels, none skipped") << shared + "1,145,FM\n" << QString() << 1;
}

// An import that would store no channel, or lose channels because rows were
// skipped, writes nothing (exit 2) unless --allow-partial says so.
void TestCli::importThatWouldLoseChannelsIsRefused()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, refusal);
    QFETCH(int, channels);
    writeFile("list.csv", csv);
    const QStringList args{"import", path("in.dat"), path("list.csv"), "-o", path("out.dat")};
    const Result r = runCli(args);
    if (refusal.isEmpty()) {
        QCOMPARE(r.code, 0);
    } else {
        QCOMPARE(r.code, 2);
        // The refusal is the last line; err ends with a newline, so that line is section -2.
        const QString last = r.err.section('\n', -2, -2);
        QCOMPARE(last, "fmcps-cli import: " + path("list.csv") + ": " + refusal
                           + "; nothing was changed (--allow-partial imports it all the same)");
        QVERIFY(!QFile::exists(path("out.dat")));
    }
    // In each row --allow-partial imports, and the channels the grid then shows are counted.
    const Result partial = runCli(args + QStringList{"--allow-partial"});
    QCOMPARE(partial.code, 0);
    TextTable table;
    RadioData out = loadDat("out.dat");
    Bands bands;
    DecodeBandLimits(out, bands);
    ShowAllChannels(table, out, bands, Language::English);
    int shown = 0;
    for (int row = 1; row < CellTable::RowCount; ++row)
        shown += table.cellText(row, ChannelColumn::RxFreq).isEmpty() ? 0 : 1;
    QCOMPARE(shown, channels);
}

void TestCli::importPlacesChannelsWhereAsked_data()
{
    // The fixture shows channels 1 (145.00625), 3 (146.00000) and 99 (174.00000).
    QTest::addColumn<QStringList>("place");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("shown");   // "row freq" of every channel shown after
    QTest::addColumn<QString>("err");
    QTest::newRow("replace, the default")
        << QStringList() << 0 << QStringList{"5 145.50000", "7 146.50000"} << QString();
    QTest::newRow("replace") << QStringList{"--place", "replace"} << 0 << QStringList{"5 145.50000", "7 146.50000"}
                             << QString();
    // Empty rows are filled in order: 1 and 3 are taken, so channel 5 goes to row 2 and channel 7
    // to row 4.
    QTest::newRow("empty rows")
        << QStringList{"--place=empty"} << 0
        << QStringList{"1 145.00625", "2 145.50000", "3 146.00000", "4 146.50000", "99 174.00000"} << QString();
    // The file's channels go to rows 98 and 99 in order, replacing row 99's 174.00000.
    QTest::newRow("from row 98")
        << QStringList{"--place", "at:98"} << 0
        << QStringList{"1 145.00625", "3 146.00000", "98 145.50000", "99 146.50000"} << QString();
    // One row for two channels: the second channel is reported on standard error, and the command
    // still exits 0.
    QTest::newRow("from row 99, one left over")
        << QStringList{"--place", "at:99"} << 0 << QStringList{"1 145.00625", "3 146.00000", "99 145.50000"}
        << path("seven.csv") + ": channel 7 of the file (146.50000 MHz): no row left for it";
    // Rows start at 1, so at:0 is refused and nothing is written.
    QTest::newRow("no such row")
        << QStringList{"--place", "at:0"} << 2 << QStringList()
        << "fmcps-cli import: --place takes replace, empty or at:N with N a row 1..99, not 'at:0'";
    QTest::newRow("no place given") << QStringList{"--place"} << 2 << QStringList()
                                    << "fmcps-cli import: option --place needs replace, empty or at:N";
}

// --place puts the CSV's channels over the table, into its empty rows or from
// a row down; a channel for which no row is left is reported, not lost silently.
void TestCli::importPlacesChannelsWhereAsked()
{
    QFETCH(QStringList, place);
    QFETCH(int, code);
    QFETCH(QStringList, shown);
    QFETCH(QString, err);
    writeFile("seven.csv", "CH,Rx Freq\n5,145.5\n7,146.5\n");
    const Result r = runCli(QStringList{"import", path("in.dat"), path("seven.csv"), "-o", path("out.dat")} + place);
    QCOMPARE(r.code, code);
    // err gets its newline only when it is not empty.
    QCOMPARE(r.err, err.isEmpty() ? QString() : err + QLatin1Char('\n'));
    if (code != 0) {
        QVERIFY(!QFile::exists(path("out.dat")));
        return;
    }
    RadioData out = loadDat("out.dat");
    QCOMPARE(shownChannels(out), shown);
    // A placed channel is a new one: the grid's defaults, not the row's old cells.
    if (shown.contains("99 145.50000")) {
        Bands bands;
        DecodeBandLimits(out, bands);
        TextTable table;
        ShowAllChannels(table, out, bands, Language::English);
        QCOMPARE(table.cellText(99, ChannelColumn::RxTone), QString("None"));
    }
}

// A file-size limit (ulimit -f) fails the write of an output as a full disk
// would: exit 1 with the reason, nothing written, no signal.
void TestCli::fileSizeLimitFailsAnOutputInWords()
{
    writeFile("ch.csv", FixtureCsv.toUtf8());
    const Result r = runCli({"import", path("in.dat"), path("ch.csv"), "-o", path("out.dat")}, QString(), [] {
        // 100 bytes is less than a data file, so writing out.dat passes the limit.
        const struct rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, "fmcps-cli import: " + path("out.dat") + ": File too large\n");
    // The listing includes hidden files and matches any name starting with out.dat, so no partial
    // file may remain.
    QCOMPARE(QDir(m_dir.path()).entryList({"out.dat*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestCli::outputOntoItsInputIsRefused_data()
{
    QTest::addColumn<QStringList>("args");   // "@out" stands for the output
    QTest::addColumn<QString>("input");      // the input file @out names
    QTest::addColumn<QString>("naming");     // how it names it
    QTest::addColumn<int>("code");
    // Each command is tried onto its own input in four ways and refused with exit 2. An import may
    // write onto the data file it reads, by the same path or through a symbolic link, and exits 0.
    const QList<QPair<QString, QStringList>> commands{
        {"in.dat", {"print", "in.dat", "-o", "@out"}},
        {"in.dat", {"export", "in.dat", "-o", "@out"}},
        {"ch.csv", {"import", "in.dat", "ch.csv", "-o", "@out"}},
    };
    for (const auto &command : commands) {
        for (const char *naming : {"same path", "other spelling", "symbolic link", "hard link"})
            QTest::addRow("%s onto %s, %s", qPrintable(command.second.first()), qPrintable(command.first), naming)
                << command.second << command.first << QString::fromLatin1(naming) << 2;
    }
    // The data file an import reads may take its result.
    for (const char *naming : {"same path", "symbolic link"})
        QTest::addRow("import onto in.dat, %s", naming)
            << QStringList{"import", "in.dat", "ch.csv", "-o", "@out"} << "in.dat" << QString::fromLatin1(naming) << 0;
}

// An output that names an input of the command, by its path or through a
// link, would put the result in place of the input: refused (exit 2) with
// both named, and the input left as it was.
void TestCli::outputOntoItsInputIsRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, input);
    QFETCH(QString, naming);
    QFETCH(int, code);
    writeFile("ch.csv", FixtureCsv.toUtf8());
    const QString target = path(input);
    QString out = target;
    if (naming == "other spelling") {
        // "/./" names the same file with a different path text.
        out = m_dir.path() + "/./" + input;
    } else if (naming == "symbolic link") {
        out = path("link.out");
        QFile::remove(out);
        QVERIFY(QFile::link(target, out));
    } else if (naming == "hard link") {
        out = path("hard.out");
        QFile::remove(out);
        // A hard link is a second name for the same file, which the command must still recognise
        // as its input.
        QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(out).constData()), 0);
    }
    for (QString &a : args)
        a = a == "@out" ? out : a.contains('.') ? path(a) : a;
    // Read before the run, so after a refusal the input can be shown unchanged.
    const QByteArray before = readFile(target);

    const Result r = runCli(args);
    QCOMPARE(r.code, code);
    if (naming == "symbolic link")
        QCOMPARE(KindAt(out), QStringLiteral("link"));
    if (code == 0) {
        QCOMPARE(r.err, QString());
        // An import onto in.dat replaces its content, so the file must differ afterwards.
        QVERIFY(readFile(target) != before);
        return;
    }
    // The reason on the last line (for print, Qt may note a missing XDG_RUNTIME_DIR first).
    QCOMPARE(r.err.section('\n', -2), "fmcps-cli " + args.first() + ": the output " + out + " is the input file "
                                          + target + ": writing it would destroy the input; nothing was written\n");
    QCOMPARE(readFile(target), before);
}

void TestCli::importSkipsFrequenciesOutsideTheBand_data()
{
    // The fixture's band is 136-174 MHz; it shows channels 1, 3 and 99.
    const QStringList unchanged{"1 145.00625", "3 146.00000", "99 174.00000"};
    const QString refusal = "fmcps-cli import: @: no channel of the file could be imported (1 rows skipped); nothing "
                            "was changed (--allow-partial imports it all the same)";
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("err");     // lines; @ is the CSV file
    QTest::addColumn<QStringList>("shown");   // the channels of the output, when written

    // 446.1 lies outside 136-174. With --place empty or at:50 its row is skipped and no channel is
    // imported, so the import is refused unless --allow-partial is given. With that option the
    // three shown channels stay as they were.
    const QByteArray uhf("CH,Rx Freq\n1,446.1\n");
    QTest::newRow("into the empty rows")
        << uhf << QStringList{"--place", "empty"} << 2
        << QStringList{"@:2: 446.1 MHz is outside the band 136-174 MHz", refusal} << QStringList();
    QTest::newRow("into the empty rows, --allow-partial")
        << uhf << QStringList{"--place", "empty", "--allow-partial"} << 0
        << QStringList{"@:2: 446.1 MHz is outside the band 136-174 MHz"} << unchanged;
    QTest::newRow("from row 50") << uhf << QStringList{"--place", "at:50"} << 2
                                 << QStringList{"@:2: 446.1 MHz is outside the band 136-174 MHz", refusal}
                                 << QStringList();

    // Only channel 3's transmit frequency is out of band, yet its whole row is skipped, and
    // replacing then leaves 2 of the 3 channels.
    const QByteArray transmit("CH,Rx Freq,Tx Freq\n1,145.5,145.5\n3,146,446\n99,150,150\n");
    QTest::newRow("a transmit frequency, replacing")
        << transmit << QStringList() << 2
        << QStringList{"@:3: transmit 446 MHz is outside the band 136-174 MHz",
                       "fmcps-cli import: @: 1 rows were skipped, so only 2 of the 3 channels would remain; "
                       "nothing was changed (--allow-partial imports it all the same)"}
        << QStringList();
    QTest::newRow("a transmit frequency, replacing, --allow-partial")
        << transmit << QStringList{"--allow-partial"} << 0
        << QStringList{"@:3: transmit 446 MHz is outside the band 136-174 MHz"}
        << QStringList{"1 145.50000", "99 150.00000"};

    // 135.99 is just below 136. Three rows stay for three shown channels, so only --strict
    // refuses.
    const QByteArray below("CH,Rx Freq\n1,145.5\n3,146\n5,135.99\n99,174\n");
    QTest::newRow("no channel lost") << below << QStringList() << 0
                                     << QStringList{"@:4: 135.99 MHz is outside the band 136-174 MHz"}
                                     << QStringList{"1 145.50000", "3 146.00000", "99 174.00000"};
    QTest::newRow("no channel lost, --strict")
        << below << QStringList{"--strict"} << 2
        << QStringList{"@:4: 135.99 MHz is outside the band 136-174 MHz",
                       "fmcps-cli import: 1 rows skipped; nothing written (--strict)"}
        << QStringList();

    // The band's own edges are in it; a value inside is snapped as typing snaps it.
    QTest::newRow("edges and raster") << QByteArray("CH,Rx Freq,Tx Freq\n1,136,174\n3,146.0011,\n99,173.999,\n")
                                      << QStringList() << 0 << QStringList()
                                      << QStringList{"1 136.00000", "3 146.00000", "99 174.00000"};
}

// A frequency the band cannot hold is never held at the band's edge: its row
// is skipped and named, and the import then goes ahead, or not, as for any
// skipped row (--allow-partial, --strict).
void TestCli::importSkipsFrequenciesOutsideTheBand()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, options);
    QFETCH(int, code);
    QFETCH(QStringList, err);
    QFETCH(QStringList, shown);
    writeFile("list.csv", csv);
    const Result r = runCli(QStringList{"import", path("in.dat"), path("list.csv"), "-o", path("out.dat")} + options);
    QCOMPARE(r.code, code);
    // Each expected line with @ replaced by the CSV's path; empty parts are dropped so the
    // trailing newline does not count.
    QCOMPARE(r.err.split('\n', Qt::SkipEmptyParts), err.replaceInStrings("@", path("list.csv")));
    if (code != 0) {
        QVERIFY(!QFile::exists(path("out.dat")));
        return;
    }
    // In the edges row, 136 and 174 are kept. 146.0011 becomes 146.00000, with 146001.1 / 2.5 =
    // 58400.44 rounding to 58400. 173.999 becomes 174.00000, with 173999 / 2.5 = 69599.6 rounding
    // to 69600.
    QCOMPARE(shownChannels(loadDat("out.dat")), shown);
}

// Creates a core application without a GUI; the program under test runs as a separate process.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
