// fmcps-cli's safety commands, run as a program: backups around read and
// write (the radio's own contents before a write), the band guard, write
// --verify and verify against the virtual radio (also with its corrupting
// fault and in short mode), diff between data files, and the list of
// backups. Every run gets its own per-user data folder (XDG_DATA_HOME), never
// the real one.
#include "TestData.h"
#include "TestFiles.h"
#include "VirtualRadio.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "data/MemoryMap.h"
#include "settings/FunctionSettings.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Entry("PROGRAM");  // the build's default
const QString Cli = QStringLiteral(FMCPS_BIN_DIR "/fmcps-cli");

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs fmcps-cli with `args` and the per-user data folder `dataHome`, while
// this process's event loop keeps the radio answering; with `locale` set as
// LC_ALL, in `folder` when given.
Run runCli(const QStringList &args, const QString &dataHome, const QString &program = Cli,
           const QString &locale = QString(), const QString &folder = QString())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    if (!locale.isEmpty())
        env.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    QSignalSpy done(&process, &QProcess::finished);
    process.start(program, args);
    if (!done.wait(30000)) {
        process.kill();
        process.waitForFinished();
    }
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The factory image with channel 12 on 446.00000 / 446.01250 MHz.
RadioData imageWithChannel12()
{
    return ImageWithChannels({{"12", "446.00000", "446.01250"}});
}

using Change = void (*)(RadioData &);

// File names that are not UTF-8, as the system's bytes.
const QByteArray BadName("bad\xff\xfe.dat");
const QByteArray BadCsvName("bad\xff\xfe.csv");
const QByteArray BadShortName("short\xe9.dat");

// fmcps-cli run through the shell, which passes the words "@bad", "@badcsv"
// and "@short" on as the bytes of the names above (QProcess can pass text only).
QStringList throughShell(const QStringList &args)
{
    QString script = QStringLiteral("exec \"$0\"");
    for (const QString &a : args) {
        if (a == "@bad")
            script += QStringLiteral(" \"$(printf 'bad\\377\\376.dat')\"");
        else if (a == "@badcsv")
            script += QStringLiteral(" \"$(printf 'bad\\377\\376.csv')\"");
        else if (a == "@short")
            script += QStringLiteral(" \"$(printf 'short\\351.dat')\"");
        else
            script += QStringLiteral(" '") + a + QLatin1Char('\'');
    }
    return {QStringLiteral("-c"), script, Cli};
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestCliSafety : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<VirtualRadio> m_radio;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString dataHome() const { return path("data-home"); }
    QString backupFolder() const { return path("data-home/fmcps/backups"); }
    QStringList backups() const { return QDir(backupFolder()).entryList(QDir::Files, QDir::Name); }
    QString saveImage(const QString &name, const RadioData &image)
    {
        QString error;
        if (!SaveDataFile(path(name), image, &error))
            qWarning("%s", qPrintable(error));
        return path(name);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_radio = std::make_unique<VirtualRadio>(Entry);
        QString error;
        QVERIFY2(m_radio->start(&error), qPrintable(error));
    }
    void cleanup()
    {
        m_radio.reset();
        removeFilesByteForByte(m_dir->path());
        m_dir.reset();
    }

    // A read keeps the image read, in the per-user data folder.
    void readKeepsABackup()
    {
        fillRandom(m_radio->model().memory, 31);
        const Run run = runCli({"read", "--port", m_radio->devicePath(), "-o", path("out.dat"), "--quiet"}, dataHome());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.err, QString());
        const QStringList names = backups();
        QCOMPARE(names.size(), 1);
        QVERIFY2(names[0].endsWith("_read.dat"), qPrintable(names[0]));
        // The image as the radio gave it (the output's band bytes may have been repaired).
        const QByteArray backup = readFile(backupFolder() + "/" + names[0]);
        QCOMPARE(backup.mid(0x20), m_radio->model().memory.toByteArray().mid(0x20));
    }

    // A write first reads the radio and keeps what it held (its path on
    // stdout), then, once the radio has answered, the image it is about to
    // send. A write whose port cannot be opened keeps nothing: failed
    // attempts never push real backups out.
    void writeKeepsTheRadioThenTheImage_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("portMissing");
        QTest::addColumn<QStringList>("kinds");   // the backups kept, oldest first
        QTest::newRow("write completes") << QStringList{} << false << QStringList{"radio", "write"};
        QTest::newRow("--no-radio-backup") << QStringList{"--no-radio-backup"} << false << QStringList{"write"};
        QTest::newRow("--no-backup") << QStringList{"--no-backup"} << false << QStringList{"radio"};
        QTest::newRow("port missing") << QStringList{} << true << QStringList{};
    }
    void writeKeepsTheRadioThenTheImage()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, portMissing);
        QFETCH(QStringList, kinds);
        RadioData image;
        fillRandom(image, 32);
        EncodeFreq(image, MemoryMap::channelRow(5), Receive, QStringLiteral("446.00000"));
        MoveChannelsInto440(image);
        fillRandom(m_radio->model().memory, 35);
        SetBand(m_radio->model().memory, 400, 480);
        const RadioData radioBefore = m_radio->model().memory;
        const QString in = saveImage("in.dat", image);
        const QString port = portMissing ? path("no-such-port") : m_radio->devicePath();
        const Run run = runCli(QStringList{"write", "--port", port, in, "--quiet"} + options, dataHome());
        QCOMPARE(run.exitCode, portMissing ? 1 : 0);
        const QStringList names = backups();
        QCOMPARE(names.size(), kinds.size());
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY2(QRegularExpression("_" + kinds[i] + "(-\\d+)?\\.dat$").match(names[i]).hasMatch(), qPrintable(names[i]));
            const QByteArray kept = readFile(backupFolder() + "/" + names[i]);
            if (kinds[i] == "write")
                QCOMPARE(kept, image.toByteArray());
            else
                QCOMPARE(kept.mid(0x20), radioBefore.toByteArray().mid(0x20));
        }
        const QString radioLine = kinds.contains("radio")
                                      ? "Radio backup saved: " + backupFolder() + "/" + names.first() + "\n"
                                      : QString();
        QCOMPARE(run.out, radioLine);
        QCOMPARE(m_radio->model().entryCount(), portMissing ? 0 : int(kinds.contains("radio")) + 1);
    }

    // A write that stops once data blocks have gone out leaves the radio
    // with part of the new memory: said on stderr with what to do, naming the
    // radio backup when one was kept. A write that completed is whole, even
    // when its verify read fails.
    void writeStoppedPartWaySaysWhatToDo_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("silentForVerify");   // the radio goes silent in the verify read, not the write
        QTest::addColumn<QStringList>("advice");      // the lines after the failure; @file, @backup
        QTest::newRow("radio backup kept")
            << QStringList{} << false
            << QStringList{"fmcps-cli write: the radio may now hold a partly written memory: write @file again",
                           "fmcps-cli write: or write the radio backup @backup to put back what it held before"};
        QTest::newRow("--no-radio-backup")
            << QStringList{"--no-radio-backup"} << false
            << QStringList{"fmcps-cli write: the radio may now hold a partly written memory: write @file again",
                           "fmcps-cli write: no radio backup was kept of what it held before"};
        QTest::newRow("the verify read fails") << QStringList{"--verify", "--no-radio-backup"} << true << QStringList{};
    }
    void writeStoppedPartWaySaysWhatToDo()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, silentForVerify);
        QFETCH(QStringList, advice);
        SetBand(m_radio->model().memory, 400, 480);
        // The radio falls silent in the part under test only: at row 100 of
        // the write (the radio backup before it reads that row too), or at
        // row 102 of the verify read, after the whole write.
        connect(m_radio.get(), &VirtualRadio::packetReceived, this, [this, silentForVerify](const QByteArray &packet) {
            if (silentForVerify && packet == QByteArray("E"))
                m_radio->model().faults.silentFromRow = 102;
            if (!silentForVerify && packet.startsWith('W'))
                m_radio->model().faults.silentFromRow = 100;
        });
        const QString in = saveImage("in.dat", imageWithChannel12());
        const Run run = runCli(QStringList{"write", "--port", m_radio->devicePath(), in, "--quiet"} + options, dataHome());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(m_radio->model().writeCount(), silentForVerify ? 215 : 91);
        QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
        QVERIFY2(!lines.isEmpty() && lines.takeFirst().startsWith(silentForVerify ? "fmcps-cli write: verify: failed: "
                                                                                  : "fmcps-cli write: failed: "),
                 qPrintable(run.err));
        const QString backup = run.out.isEmpty() ? QString() : run.out.section(": ", 1).chopped(1);
        QCOMPARE(backup.isEmpty(), options.contains("--no-radio-backup"));
        QCOMPARE(lines, advice.replaceInStrings("@file", in).replaceInStrings("@backup", backup));
    }

    // The band guard: channels outside the radio's own band stop the write
    // before its first data block, with the band and the channels named. A
    // short write sends no channel, so the band is no matter (the write fails
    // for the rows it did not send); band bytes that do not decode to a band
    // skip the guard with a note.
    void bandGuard_data()
    {
        QTest::addColumn<int>("radioLow");   // -1: the radio's band bytes are FF FF FF
        QTest::addColumn<int>("radioHigh");
        QTest::addColumn<bool>("shortMode");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::newRow("inside") << 136 << 480 << false << 0 << "";
        QTest::newRow("outside") << 136 << 174 << false << 1
                                 << "fmcps-cli write: The radio's band is 136-174 MHz, and these channels lie outside"
                                    " it; nothing was written:\n"
                                    "  channel 3: Rx Freq 446.00000, Tx Freq 446.50000\n"
                                    "  channel 7: Rx Freq 440.00000\n";
        QTest::newRow("outside, short write") << 136 << 174 << true << 1
                                              << "fmcps-cli write: Short transfer: the radio answered in mode 0x30, so"
                                                 " only rows 2-8 were written.\nfmcps-cli write: Not written: rows"
                                                 " 16-211, 224-231, 252-255; the radio still holds what it held"
                                                 " there.\n";
        QTest::newRow("band unreadable") << -1 << -1 << false << 0
                                         << "fmcps-cli write: warning: The radio's band bytes (FF FF FF) do not"
                                            " decode to a band; the channels were not checked against it.\n";
    }
    void bandGuard()
    {
        QFETCH(int, radioLow);
        QFETCH(int, radioHigh);
        QFETCH(bool, shortMode);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        RadioData &radio = m_radio->model().memory;
        if (radioLow < 0)
            radio.fill(0x0F0, 3, 0xFF);
        else
            SetBand(radio, radioLow, radioHigh);
        m_radio->model().faults.shortMode = shortMode;
        // Channel 7 has its transmit frequency in the VHF band.
        const RadioData image = ImageWithChannels({{"3", "446.00000", "446.50000"}, {"7", "440.00000", "144.00000"}});
        const QString in = saveImage("in.dat", image);
        const Run run = runCli({"write", "--port", m_radio->devicePath(), in, "--quiet", "--no-radio-backup"}, dataHome());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, err);
        const bool written = exitCode == 0 || shortMode;
        QCOMPARE(m_radio->model().writeCount(), written ? (shortMode ? 7 : 215) : 0);
        // A refused write keeps no write backup: nothing was sent.
        QCOMPARE(backups().size(), written ? 1 : 0);
    }

    // A memory without channels would clear the radio: refused unless
    // --allow-empty is given.
    void emptyMemoryIsRefused()
    {
        const QString in = saveImage("factory.dat", factoryImage());
        Run run = runCli({"write", "--port", m_radio->devicePath(), in, "--quiet"}, dataHome());
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, "fmcps-cli write: " + in + " holds no channels: writing it would clear every channel of the"
                          " radio (--allow-empty writes it all the same)\n");
        QCOMPARE(m_radio->model().entryCount(), 0);
        run = runCli({"write", "--port", m_radio->devicePath(), in, "--quiet", "--allow-empty", "--no-radio-backup"},
                     dataHome());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(m_radio->model().writeCount(), 215);
    }

    // --no-backup and Backups=0 in Radio.INI keep none.
    void backupsSwitchedOff_data()
    {
        QTest::addColumn<bool>("fromIni");
        QTest::newRow("--no-backup") << false;
        QTest::newRow("Radio.INI Backups=0") << true;
    }
    void backupsSwitchedOff()
    {
        QFETCH(bool, fromIni);
        QString program = Cli;
        QStringList args{"read", "--port", m_radio->devicePath(), "-o", path("out.dat"), "--quiet"};
        if (fromIni) {
            // A copy of the program in a folder of its own, with its own Radio.INI.
            program = path("fmcps-cli");
            QVERIFY(QFile::copy(Cli, program));
            QVERIFY(QFile::copy(FMCPS_BIN_DIR "/radio.dat", path("radio.dat")));
            writeFile(path("Radio.INI"), "[Setup]\r\nLang=0\r\nPort=1\r\nBackups=0\r\n");
        } else {
            args << "--no-backup";
        }
        const Run run = runCli(args, dataHome(), program);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(QFile::exists(path("out.dat")));
        QVERIFY(backups().isEmpty());
    }

    // A backup folder that cannot be made is reported on stderr, and the read
    // goes on and succeeds.
    void unwritableBackupFolderWarns()
    {
        QVERIFY(QDir().mkpath(dataHome()));
        writeFile(dataHome() + "/fmcps", "a file where the folder should be");
        fillRandom(m_radio->model().memory, 33);
        const Run run = runCli({"read", "--port", m_radio->devicePath(), "-o", path("out.dat"), "--quiet"}, dataHome());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.err.startsWith("fmcps-cli read: warning: Backup not saved: " + backupFolder()), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
        QCOMPARE(readFile(path("out.dat")).mid(0x100, 0x600), m_radio->model().memory.toByteArray().mid(0x100, 0x600));
    }

    // write --verify reads the radio back: verified against a sound radio;
    // against one that stores a byte changed, exit 1 with the difference named.
    void writeVerify_data()
    {
        QTest::addColumn<int>("corruptRow");
        QTest::addColumn<int>("corruptColumn");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::newRow("verified") << -1 << 0 << 0 << "";
        QTest::newRow("channel 12 Tx Freq stored changed")
            << MemoryMap::channelRow(12) << 4 << 1
            << "fmcps-cli write: Verify failed: the radio does not hold what was written\n"
               "  channel 12 Tx Freq: wrote 446.01250, radio has 446.01251\n"
               "fmcps-cli write: write the file again to put it into the radio\n";
        QTest::newRow("row 200 stored changed")
            << 200 << 3 << 1
            << "fmcps-cli write: Verify failed: the radio does not hold what was written\n"
               "  address 0xC83: wrote FF, radio has FE\n"
               "fmcps-cli write: write the file again to put it into the radio\n";
        QTest::newRow("a setting stored changed")
            << MemoryMap::FunctionRow8 << 1 << 1
            << "fmcps-cli write: Verify failed: the radio does not hold what was written\n"
               "  Squelch Level: wrote 5, radio has 4\n"
               "fmcps-cli write: write the file again to put it into the radio\n";
    }
    void writeVerify()
    {
        QFETCH(int, corruptRow);
        QFETCH(int, corruptColumn);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        m_radio->model().faults.corruptRow = corruptRow;
        m_radio->model().faults.corruptColumn = corruptColumn;
        fillRandom(m_radio->model().memory, 34);
        SetBand(m_radio->model().memory, 400, 480);
        const QString in = saveImage("in.dat", imageWithChannel12());
        const int writesBefore = m_radio->model().writeCount();
        const Run run = runCli({"write", "--port", m_radio->devicePath(), in, "--verify", "--quiet", "--no-radio-backup"},
                               dataHome());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, exitCode == 0 ? QStringLiteral("Verified: the radio holds what was written\n") : QString());
        QCOMPARE(m_radio->model().writeCount() - writesBefore, 215);
        QCOMPARE(m_radio->model().entryCount(), 2);   // the write, then the read back
    }

    // verify compares the radio with a file without writing; the radio's own
    // bits of row 8 and the rows a write never sends do not count.
    void verifyWithoutWriting_data()
    {
        QTest::addColumn<Change>("radio");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::newRow("holds the file") << Change([](RadioData &) {}) << 0 << "";
        QTest::newRow("own bits and unsent rows") << Change([](RadioData &d) {
            d.set(0x080, d.at(0x080) | 0x80);
            d.set(0x085, 0x42);
            d.set(0x0F0, 0x13);
            d.set(0xD50, 0x00);
        }) << 0 << "";
        QTest::newRow("a setting differs") << Change([](RadioData &d) { d.set(MemoryMap::FuncSquelchAddr, 2); })
                                           << 1
                                           << "fmcps-cli verify: Verify failed: the radio does not hold what was written\n"
                                              "  Squelch Level: file has 5, radio has 2\n"
                                              "fmcps-cli verify: 'fmcps-cli write --verify' puts the file into the radio\n";
    }
    void verifyWithoutWriting()
    {
        QFETCH(Change, radio);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        const RadioData image = imageWithChannel12();
        m_radio->model().memory = image;
        radio(m_radio->model().memory);
        const QString file = saveImage("file.dat", image);
        const Run run = runCli({"verify", "--port", m_radio->devicePath(), file, "--quiet"}, dataHome());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, err);
        QCOMPARE(m_radio->model().writeCount(), 0);
        QVERIFY(backups().isEmpty());
    }

    // A radio answering the verify read in short mode gives back rows 2..13
    // only: never "Verified" for the rest, which are named (exit 1).
    void shortVerifyReadIsNotVerified_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("verify") << "verify";
        QTest::newRow("write --verify") << "write";
    }
    void shortVerifyReadIsNotVerified()
    {
        QFETCH(QString, command);
        const RadioData image = imageWithChannel12();
        // The radio differs from the file in channel 12, which a short read never fetches.
        m_radio->model().memory = RadioData(image);
        EncodeFreq(m_radio->model().memory, MemoryMap::channelRow(12), Transmit, QStringLiteral("446.02500"));
        const QString file = saveImage("file.dat", image);
        QStringList args{command, "--port", m_radio->devicePath(), file, "--quiet"};
        if (command == "write") {
            args << "--verify" << "--no-radio-backup";
            // The write goes in full; the radio turns short for the verify read.
            connect(m_radio.get(), &VirtualRadio::packetReceived, this, [this](const QByteArray &packet) {
                if (packet == QByteArray("E"))
                    m_radio->model().faults.shortMode = true;
            });
        } else {
            m_radio->model().faults.shortMode = true;
        }
        const Run run = runCli(args, dataHome());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.endsWith("fmcps-cli " + command + ": Not verified: rows 16-211, 224-231, 252-255 were not read"
                                  " back (the radio answered the verify read in short mode, 0x30).\n"),
                 qPrintable(run.err));
    }

    // diff in words, with the exit codes of diff: 0 equal, 1 different, 2 bad input.
    void diff_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        const Change none = [](RadioData &) {};
        QTest::newRow("equal") << none << QStringList{} << 0 << "";
        QTest::newRow("one channel field") << Change([](RadioData &d) {
            EncodeFreq(d, MemoryMap::channelRow(12), Transmit, QStringLiteral("446.00000"));
        }) << QStringList{} << 1 << "channel 12 Tx Freq: 446.01250 -> 446.00000\n";
        QTest::newRow("one setting") << Change([](RadioData &d) { d.set(MemoryMap::FuncTotAddr, 2); })
                                     << QStringList{} << 1 << "TOT[s]: 180 -> 60\n";
        QTest::newRow("band") << Change([](RadioData &d) {
            Bands uhf;
            ApplyBandEntry(2, uhf);
            EncodeBandLimits(d, uhf);
        }) << QStringList{} << 1 << "Band: 400-480MHz -> 420-480MHz\n";
        QTest::newRow("an unowned byte") << Change([](RadioData &d) { d.set(0x805, 0x00); }) << QStringList{} << 1
                                         << "address 0x805: FF -> 00\n";
        QTest::newRow("in Chinese") << Change([](RadioData &d) {
            EncodeFreq(d, MemoryMap::channelRow(12), Transmit, QStringLiteral("446.00000"));
        }) << QStringList{"--lang", "zh"} << 1 << QString::fromUtf8("信道 12 发射频率：446.01250 -> 446.00000\n");
        QTest::newRow("B of wrong length") << none << QStringList{"@short"} << 2 << "";
        QTest::newRow("B missing") << none << QStringList{"@missing"} << 2 << "";
        QTest::newRow("one file only") << none << QStringList{"@only"} << 2 << "";
        QTest::newRow("unknown language") << none << QStringList{"--lang", "fr"} << 2 << "";
    }
    void diff()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, extra);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        const RadioData a = imageWithChannel12();
        RadioData b = a;
        change(b);
        QStringList args{"diff", saveImage("a.dat", a), saveImage("b.dat", b)};
        writeFile(path("short.dat"), QByteArray(4095, '\0'));
        if (extra.value(0) == "@short")
            args[2] = path("short.dat");
        else if (extra.value(0) == "@missing")
            args[2] = path("missing.dat");
        else if (extra.value(0) == "@only")
            args.removeLast();
        else
            args << extra;
        const Run run = runCli(args, dataHome());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err.count('\n'), exitCode == 2 ? 1 : 0);
    }

    // Every command takes a file name that is not UTF-8 as the system's bytes,
    // in any locale: the file is found, read and written under its own name.
    void namesThatAreNotUtf8_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("written");   // the file the command writes, if any
        for (const char *locale : {"C", "C.UTF-8"}) {
            QTest::addRow("show, %s", locale) << QStringList{locale, "show", "@bad"} << QByteArray();
            QTest::addRow("export, %s", locale) << QStringList{locale, "export", "@bad", "-o", "@badcsv"} << BadCsvName;
            QTest::addRow("import, %s", locale)
                << QStringList{locale, "import", "@bad", "@badcsv", "-o", "@bad"} << BadName;
            QTest::addRow("diff, %s", locale) << QStringList{locale, "diff", "@bad", "@bad"} << QByteArray();
            QTest::addRow("read, %s", locale)
                << QStringList{locale, "read", "--port", "@port", "-o", "@bad", "--quiet"} << BadName;
            QTest::addRow("write, %s", locale)
                << QStringList{locale, "write", "--port", "@port", "@bad", "--quiet"} << QByteArray();
            QTest::addRow("verify, %s", locale)
                << QStringList{locale, "verify", "--port", "@port", "@bad", "--quiet"} << QByteArray();
        }
    }
    void namesThatAreNotUtf8()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, written);
        const QString locale = args.takeFirst();
        const QByteArray folder = QFile::encodeName(m_dir->path()) + '/';
        const RadioData image = imageWithChannel12();
        m_radio->model().memory = image;
        const auto put = [&](const QByteArray &name, const QByteArray &bytes) {
            QFile file;
            const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        };
        put(BadName, image.toByteArray());
        put(BadCsvName, "CH,Rx Freq\n12,446.00000\n");
        for (QString &a : args)
            a = a == "@port" ? m_radio->devicePath() : a;
        const qint64 since = QDateTime::currentSecsSinceEpoch();

        const Run run = runCli(throughShell(args), dataHome(), "/bin/sh", locale, m_dir->path());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.err, QString());
        if (!written.isEmpty()) {
            struct stat st {};
            QCOMPARE(::stat((folder + written).constData(), &st), 0);
            QVERIFY(st.st_mtime >= since);
        }
        // No file under a name that lost its bytes.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).filter(QChar(0xFFFD)), QStringList());
    }

    // A message names such a file with the bytes escaped; an empty name is
    // refused in words (no warning of Qt's), as bad input.
    void namesInMessages_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        const QString wrongLength = QStringLiteral(": Wrong file length: 4095 bytes; a data file holds exactly 4096 bytes.\n");
        QTest::newRow("show") << QStringList{"show", "@short"} << "fmcps-cli show: short\\xE9.dat" + wrongLength;
        QTest::newRow("diff") << QStringList{"diff", "@bad", "@short"} << "fmcps-cli diff: short\\xE9.dat" + wrongLength;
        QTest::newRow("empty name, show") << QStringList{"show", ""}
                                          << "fmcps-cli show: no file name given (the path is empty)\n";
        QTest::newRow("empty name, diff") << QStringList{"diff", "@bad", ""}
                                          << "fmcps-cli diff: no file name given (the path is empty)\n";
    }
    void namesInMessages()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const QByteArray folder = QFile::encodeName(m_dir->path()) + '/';
        for (const auto &[name, size] : {std::pair{BadName, 4096}, std::pair{BadShortName, 4095}}) {
            QFile file;
            const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
            QCOMPARE(file.write(QByteArray(size, '\xff')), qint64(size));
        }
        const Run run = runCli(throughShell(args), dataHome(), "/bin/sh", "C.UTF-8", m_dir->path());
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, err);
        QCOMPARE(m_radio->model().entryCount(), 0);
    }

    // backups lists what reads and writes kept, newest first.
    void backupsListed()
    {
        Run run = runCli({"backups"}, dataHome());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, "Backup folder: " + backupFolder() + "\nNo backups yet.\n");

        m_radio->model().memory = imageWithChannel12();
        QCOMPARE(runCli({"read", "--port", m_radio->devicePath(), "-o", path("out.dat"), "--quiet"}, dataHome()).exitCode, 0);
        // The radio is a VHF one now: its UHF channel 12 is hidden under its band.
        SetBand(m_radio->model().memory, 136, 174);
        RadioData vhf = factoryImage();
        Bands bands;
        ApplyBandEntry(0, bands);
        EncodeBandLimits(vhf, bands);
        vhf = WithChannels(vhf, {{"1", "145.50000"}, {"2", "146.52000"}});
        // The write keeps the radio's contents, then the image it sends;
        // within the same second each is numbered after the one before.
        QCOMPARE(runCli({"write", "--port", m_radio->devicePath(), saveImage("vhf.dat", vhf), "--quiet"}, dataHome())
                     .exitCode, 0);

        run = runCli({"backups"}, dataHome());
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[1].simplified(), QStringLiteral("Date and time Kind Channels Band"));
        const QRegularExpression write("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d +write +2 +136-174MHz +"
                                       + QRegularExpression::escape(backupFolder()) + "/.*_write(-\\d+)?\\.dat$");
        QVERIFY2(write.match(lines[2]).hasMatch(), qPrintable(lines[2]));
        QVERIFY2(QRegularExpression(" +radio +0 +136-174MHz +.*_radio(-\\d+)?\\.dat$").match(lines[3]).hasMatch(),
                 qPrintable(lines[3]));
        QVERIFY2(QRegularExpression(" +read +1 +400-480MHz +.*_read\\.dat$").match(lines[4]).hasMatch(), qPrintable(lines[4]));
    }
};

QTEST_GUILESS_MAIN(TestCliSafety)
#include "tst_cli_safety.moc"
