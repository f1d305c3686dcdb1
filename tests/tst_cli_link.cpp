// fmcps-cli read and write, run as a program against the virtual radio on a
// pseudo-terminal (the radio lives in this process, the CLI in its own).
#include "NonRegularFiles.h"
#include "TestData.h"
#include "VirtualRadio.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "data/MemoryMap.h"
#include "link/SerialTransport.h"
#include "link/WriteRows.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// The entry string every VirtualRadio here is built with, except in entryStringSources, so the CLI
// gets in without --entry or a Radio.INI.
const QByteArray Entry("PROGRAM");  // the build's default

// Outcome of one CLI run: its exit code and its two output streams decoded as UTF-8, for the tests
// to compare against exact messages.
struct Run
{
    // Stays -1 when the process did not exit normally, which includes one killed after the
    // timeout, so no expected exit code can match it.
    int exitCode = -1;
    QString err;
    QString out;
};

// Runs fmcps-cli with `args` while this process's event loop keeps the radio answering.
Run runCli(const QStringList &args, const QString &program = QStringLiteral(FMCPS_BIN_DIR "/fmcps-cli"),
           int timeoutMs = 30000, const QString &workingDir = QString())
{
    // Each call gets its own process, so runs never share state beyond the data folder below.
    QProcess process;
    // The backups of these reads and writes go to a folder of the test's own.
    static const QTemporaryDir dataHome;
    // Starts from this process's environment so PATH and the rest still apply; only XDG_DATA_HOME
    // is replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    process.setProcessEnvironment(env);
    // Waiting on the spy spins this process's event loop, which is what lets the in-process
    // VirtualRadio answer the pseudo-terminal; QProcess::waitForFinished would block the loop and
    // leave the radio silent.
    QSignalSpy done(&process, &QProcess::finished);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, args);
    // On timeout the process is killed and reaped, so its exit status is a crash and exitCode
    // becomes -1 below.
    if (!done.wait(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    Run run;
    // Exit code 1 stands for a failed open or transfer and 2 for bad arguments or settings in the
    // data rows below.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromUtf8(process.readAllStandardError());
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

// A copy of the program in a folder of its own, for tests that need their own
// Radio.INI beside it.
QString copyProgram(const QTemporaryDir &dir)
{
    // Both copies must succeed or an empty path is returned, which the callers reject with
    // QVERIFY; radio.dat goes along because entryStringSources writes that file and
    // settingsFifoDoesNotHang runs the copy.
    const QString program = dir.filePath("fmcps-cli");
    if (!QFile::copy(FMCPS_BIN_DIR "/fmcps-cli", program)
        || !QFile::copy(FMCPS_BIN_DIR "/radio.dat", dir.filePath("radio.dat")))
        return QString();
    return program;
}

} // namespace

class TestCliLink : public QObject
{
    Q_OBJECT

private slots:
    // Rows are 16 bytes, so address 0x20 starts row 2: bytes 0x00-0x1F (rows 0 and 1) must match
    // the build's radio.dat, and every byte from 0x20 on must match the radio, e.g. 0x1F from the
    // defaults and 0x20 from the radio.
    void readMovesRows2To255IntoTheFile()
    {
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        // A fixed seed makes the radio's contents the same on every run, so a failing comparison
        // can be reproduced.
        fillRandom(radio.model().memory, 21);
        // Band 136-174 MHz, so the band check after the read has nothing to repair.
        radio.model().memory.set(0x0F0, 0x13);
        radio.model().memory.set(0x0F1, 0x17);
        radio.model().memory.set(0x0F2, 0x64);
        // The defaults the read keeps for rows 0 and 1, loaded from the same radio.dat the CLI
        // ships with.
        RadioData defaults;
        QVERIFY(LoadDataFile(FMCPS_BIN_DIR "/radio.dat", defaults, &error));

        QTemporaryDir dir;
        const QString out = dir.filePath("out.dat");
        // With --quiet there is no progress, so a successful read must leave stderr empty, as
        // checked next.
        const Run run = runCli({"read", "--port", radio.devicePath(), "-o", out, "--quiet"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.err, QString());
        RadioData image;
        QVERIFY(LoadDataFile(out, image, &error));
        for (int a = 0; a < RadioData::Size; ++a)
            QCOMPARE(image.at(a), a < 0x20 ? defaults.at(a) : radio.model().memory.at(a));
    }

    // A write sends only the write-row set; RadioAfterWrite works out the memory expected from the
    // image and the radio's memory before, and FirstDifference returns an empty string when they
    // agree.
    void writeMovesTheWriteRowSetIntoTheRadio()
    {
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        fillRandom(radio.model().memory, 22);
        // The radio's band is set to 400-480 MHz before the snapshot, so the 446 MHz channel
        // written into the image lies inside it.
        SetBand(radio.model().memory, 400, 480);
        // Snapshot taken before the CLI runs, so the expected memory is built from what the radio
        // held, not from what the write left.
        const RadioData before = radio.model().memory;
        RadioData image;
        fillRandom(image, 23);
        EncodeFreq(image, MemoryMap::channelRow(9), Receive, QStringLiteral("446.00000"));
        MoveChannelsInto440(image);
        QTemporaryDir dir;
        const QString in = dir.filePath("in.dat");
        QVERIFY(SaveDataFile(in, image, &error));

        // Without --quiet or --no-radio-backup, so both the backup read and the write report
        // progress.
        const Run run = runCli({"write", "--port", radio.devicePath(), in});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Progress goes to stderr one line per 10% when it is not a terminal:
        // the read that backs the radio up, then the write.
        QVERIFY(run.err.startsWith("Backing up:  0%\n"));
        QVERIFY(run.err.contains("Backing up:  100.00%\nWriting:  0%\n"));
        QVERIFY(run.err.endsWith("Writing:  100.00%\n"));
        // Each phase prints 0% and then a line per 10% up to 100%, 11 lines, and two phases make
        // 22.
        QCOMPARE(run.err.count('\n'), 22);
        QCOMPARE(FirstDifference(radio.model().memory, RadioAfterWrite(image, before)), QString());
        RadioData after;
        // The write must leave its input file unchanged: reloading it gives the same image.
        QVERIFY(LoadDataFile(in, after, &error));
        QCOMPARE(after, image);
    }

    // A radio that refuses every entry string: the command gives up after six
    // attempts, each on a freshly opened port, and writes no file. (The six
    // attempts of 2 s against a silent radio are timed on the manual clock in
    // the engine's test.)
    void refusedEntryGivesUpAfterSixAttempts()
    {
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        // The radio answers the entry string with 0x15 instead of 0x06, as the expected message
        // shows.
        radio.model().faults.wrongEntryReply = true;
        QTemporaryDir dir;
        const QString out = dir.filePath("out.dat");
        const Run run = runCli({"read", "--port", radio.devicePath(), "-o", out, "--quiet"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringLiteral("fmcps-cli read: failed: wrong entry reply 0x15 (expected 0x06) (6 attempts)\n"));
        QCOMPARE(radio.model().entryCount(), 6);
        // One open per attempt shows the port was closed and reopened between retries rather than
        // reused.
        QCOMPARE(radio.openCount(), 6);  // closed and reopened before each retry
        QVERIFY(!QFile::exists(out));
    }

    // The @radio, @out and @short markers are replaced in failuresAndBadInput, since the device
    // path and temporary files exist only at run time; an empty message means only the line count
    // of stderr is checked.
    void failuresAndBadInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // This is the only row that reaches the transfer, so it is the one that meets the bad
        // acknowledgement set at row 50.
        QTest::newRow("wrong acknowledgement") << QStringList{"read", "--port", "@radio", "-o", "@out", "--quiet"} << 1
                                               << "fmcps-cli read: failed: wrong acknowledgement 0x15 (expected 0x06) after the block at row 50\n";
        QTest::newRow("missing port") << QStringList{"read", "--port", "/dev/fmcps-none", "-o", "@out"} << 1
                                      << "fmcps-cli read: cannot open the port: /dev/fmcps-none: No such file or directory\n";
        QTest::newRow("short entry string") << QStringList{"read", "--port", "@radio", "-o", "@out", "--entry", "ABC"} << 2
                                            << "fmcps-cli read: The entry string \"ABC\" is not valid: it must be exactly 7 printable ASCII characters. (from --entry)\n";
        // Numbered ports are accepted only in 1..20, so 21 is refused before anything is opened.
        QTest::newRow("port 21") << QStringList{"write", "--port", "21", "@out"} << 2
                                 << "fmcps-cli write: port number 21 is outside 1..20\n";
        QTest::newRow("no port") << QStringList{"read", "-o", "@out"} << 2
                                 << "fmcps-cli read: --port PORT is required (see --help)\n";
        QTest::newRow("blank port") << QStringList{"read", "--port", " ", "-o", "@out"} << 2
                                    << "fmcps-cli read: --port \" \" names no port: give a number 1..20 or a device\n";
        // A tab is shown escaped as \x09 in the message, so control characters in the argument
        // cannot disturb the terminal.
        QTest::newRow("write: blank port") << QStringList{"write", "--port", "\t", "@out"} << 2
                                           << "fmcps-cli write: --port \"\\x09\" names no port: give a number 1..20 or"
                                              " a device\n";
        QTest::newRow("no output") << QStringList{"read", "--port", "@radio"} << 2
                                   << "fmcps-cli read: -o OUT.dat is required (see --help)\n";
        // The 4095-byte file is rejected for its length; its exact text is not compared, only that
        // it is one line.
        QTest::newRow("write: file of wrong length") << QStringList{"write", "--port", "@radio", "@short"} << 2 << "";
        // Here @out names the input, which does not exist, so the write fails with exit code 1.
        QTest::newRow("write: missing file") << QStringList{"write", "--port", "@radio", "@out"} << 1 << "";
    }

    void failuresAndBadInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        // Set for every row, but it only matters to rows whose command gets as far as sending
        // blocks.
        radio.model().faults.badAckRow = 50;
        QTemporaryDir dir;
        const QString out = dir.filePath("out.dat");
        QFile shortFile(dir.filePath("short.dat"));
        QVERIFY(shortFile.open(QIODevice::WriteOnly));
        // 4095 zero bytes: a file too short to be a radio image, used by the "file of wrong
        // length" row.
        shortFile.write(QByteArray(4095, '\0'));
        shortFile.close();
        args.replaceInStrings("@radio", radio.devicePath());
        args.replaceInStrings("@out", out);
        args.replaceInStrings("@short", shortFile.fileName());

        const Run run = runCli(args);
        QCOMPARE(run.exitCode, exitCode);
        if (!message.isEmpty())
            QCOMPARE(run.err, message);
        else
            QCOMPARE(run.err.count('\n'), 1);
        // No row may leave a file at @out: a failed read writes none, and the writes use @out only
        // as an input that never exists.
        QVERIFY(!QFile::exists(out));
    }

    void portWithoutPermissionNamesTheFix()
    {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        // The unprivileged user is reached through setpriv, which needs root; without either the
        // test is skipped rather than failed.
        if (::geteuid() != 0 || setpriv.isEmpty())
            QSKIP("needs root and setpriv to run the program as an unprivileged user");
        const QStringList asNobody{"--reuid=65534", "--regid=65534", "--clear-groups", FMCPS_BIN_DIR "/fmcps-cli"};
        // A --help run first proves the unprivileged user can start the program at all, so a later
        // failure is about the port only.
        if (runCli(asNobody + QStringList{"--help"}, setpriv).exitCode != 0)
            QSKIP("the program cannot run as an unprivileged user here");
        VirtualRadio radio(Entry);  // its device belongs to root, mode 0600
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        QTemporaryDir dir;
        // The output folder must be writable for the unprivileged user: it is checked first.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOther | QFileDevice::WriteOther
                                                      | QFileDevice::ExeOther | QFileDevice::ReadOwner
                                                      | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // The read runs as the unprivileged user against a device it may not open, so the open
        // fails with a permission error.
        const Run run = runCli(asNobody + QStringList{"read", "--port", radio.devicePath(), "-o", dir.filePath("x.dat")},
                               setpriv);
        QCOMPARE(run.exitCode, 1);
        // The message adds the group advice only for a permission error; busyPortSaysInUse checks
        // it is absent when the port is merely busy.
        QCOMPARE(run.err, QStringLiteral("fmcps-cli read: cannot open the port: %1: Permission denied. To use serial"
                                         " ports, add your user to the \"dialout\" group (sudo usermod -aG dialout"
                                         " $USER) and log in again.\n").arg(radio.devicePath()));
    }

    // The entry string comes from --entry, else Radio.INI, else the build (the
    // radio here expects SECRET1, not the build's default).
    void entryStringSources_data()
    {
        QTest::addColumn<QString>("iniValue");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("exitCode");
        // Each row gives the Radio.INI value, an optional --entry value and the expected exit
        // code; a 5-character INI value fails the 7-character rule with exit code 2.
        QTest::newRow("from Radio.INI") << "SECRET1" << "" << 0;
        QTest::newRow("--entry wins") << "WRONG12" << "SECRET1" << 0;
        QTest::newRow("Radio.INI value refused") << "SHORT" << "" << 2;
    }

    void entryStringSources()
    {
        QFETCH(QString, iniValue);
        QFETCH(QString, option);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        // The copy has a folder of its own, so the Radio.INI written beside it is the one it
        // reads.
        const QString program = copyProgram(dir);
        QVERIFY(!program.isEmpty());
        QFile ini(dir.filePath("Radio.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Written with CRLF line ends and a [Setup] section, as the program reads Radio.INI.
        ini.write("[Setup]\r\nLang=0\r\nPort=1\r\nEntryString=" + iniValue.toLatin1() + "\r\n");
        ini.close();

        VirtualRadio radio("SECRET1");
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        // --no-radio-backup skips the backup read and --allow-empty lets the copied radio.dat be
        // written, so the radio sees only the write rows.
        QStringList args{"write", "--port", radio.devicePath(), "--quiet", "--allow-empty", "--no-radio-backup",
                         dir.filePath("radio.dat")};
        if (!option.isEmpty())
            args << "--entry" << option;
        const Run run = runCli(args, program);
        QCOMPARE(run.exitCode, exitCode);
        // A refused INI value must be named in the error, so the user knows which source to
        // change.
        if (exitCode == 2)
            QVERIFY(run.err.contains("Radio.INI"));
        else
            QCOMPARE(radio.model().writeCount(), FullWriteRows().size());
    }

    // Another program holding the port is not a matter of permissions; a link
    // and its target are one port, whichever of them each program names.
    void busyPortSaysInUse_data()
    {
        QTest::addColumn<bool>("otherThroughLink");
        QTest::addColumn<bool>("cliThroughLink");
        QTest::newRow("the same path") << false << false;
        QTest::newRow("the tool names a link") << false << true;
        QTest::newRow("the other program names a link") << true << false;
    }
    // The port is held open by this process while the CLI tries it, with the link and the device
    // path combined in each of the three ways.
    void busyPortSaysInUse()
    {
        QFETCH(bool, otherThroughLink);
        QFETCH(bool, cliThroughLink);
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        QTemporaryDir dir;
        const QString link = dir.filePath("radio");
        // A symbolic link to the pseudo-terminal, so each program can name the port by another
        // path.
        QVERIFY(QFile::link(radio.devicePath(), link));
        SerialTransport otherProgram;
        // The transport stays open until the test ends, holding the port through the whole CLI
        // run.
        QVERIFY(!otherProgram.open(otherThroughLink ? link : radio.devicePath()));
        const QString port = cliThroughLink ? link : radio.devicePath();
        const Run run = runCli({"read", "--port", port, "-o", dir.filePath("x.dat"), "--quiet"});
        QCOMPARE(run.exitCode, 1);
        // The message names the path the CLI was given, link or not, rather than a resolved
        // target.
        QVERIFY2(run.err.startsWith("fmcps-cli read: cannot open the port: " + port), qPrintable(run.err));
        QVERIFY2(run.err.contains("in use by another program"), qPrintable(run.err));
        QVERIFY2(!run.err.contains("dialout"), qPrintable(run.err));
        // The radio saw no entry string: the busy port was detected before anything was sent.
        QCOMPARE(radio.model().entryCount(), 0);
    }

    void portMessagesNameThePathTried_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        // A bare name is looked up under /dev even though a file of that name exists in the
        // working directory.
        QTest::newRow("bare name of a file here") << "regular.txt"
                                                  << "cannot open the port: /dev/regular.txt: No such file or directory";
        QTest::newRow("regular file") << "./regular.txt" << "cannot open the port: ./regular.txt is not a serial port";
        QTest::newRow("folder") << "@dir" << "cannot open the port: @dir is not a serial port";
        QTest::newRow("fifo") << "@dir/fifo" << "cannot open the port: @dir/fifo is not a serial port";
        // The escape byte is printed as \x1B, and the test below also checks that no raw escape
        // reaches stderr.
        QTest::newRow("control bytes escaped") << "/dev/fmcps\x1b[31mred"
                                               << "cannot open the port: /dev/fmcps\\x1B[31mred: No such file";
        // One path component of 300 characters, longer than the system allows, is reported in
        // words instead of failing the open.
        QTest::newRow("a name longer than the system allows")
            << "@dir/" + QString(300, 'n')
            << "cannot open the port: @dir/" + QString(300, 'n')
                   + ": the path is longer than the system allows for a serial port.";
        // Thirteen components of 21 characters each, 273 in all, make a long path that still
        // reaches the open and gets the system's ENOENT.
        QTest::newRow("a long path to nothing") << "@dir" + QString("/dddddddddddddddddddd").repeated(13)
                                                << "cannot open the port: @dir" + QString("/dddddddddddddddddddd").repeated(13)
                                                       + ": No such file or directory";
    }

    void portMessagesNameThePathTried()
    {
        QFETCH(QString, port);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile regular(dir.filePath("regular.txt"));
        QVERIFY(regular.open(QIODevice::WriteOnly));
        regular.close();
        QString error;
        QVERIFY2(MakeNonRegularFile(NonRegularFile::Fifo, dir.filePath("fifo"), &error), qPrintable(error));
        port.replace("@dir", dir.path());
        message.replace("@dir", dir.path());
        // The working directory is the temporary folder, so "./regular.txt" and the bare name
        // resolve against it; 10 s is ample for an open that fails at once.
        const Run run = runCli({"read", "--port", port, "-o", dir.filePath("x.dat"), "--quiet"},
                               QStringLiteral(FMCPS_BIN_DIR "/fmcps-cli"), 10000, dir.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("fmcps-cli read: " + message), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QChar(0x1b)), qPrintable(run.err));
        // Each case produces exactly one line on stderr.
        QCOMPARE(run.err.count('\n'), 1);
        // The FIFO is still a FIFO: the CLI neither replaced nor opened it, since opening a FIFO
        // with no writer would block.
        QCOMPARE(KindAt(dir.filePath("fifo")), QStringLiteral("fifo"));
    }

    void readChecksItsOutputFirst_data()
    {
        QTest::addColumn<QString>("output");
        // Each row is an output path the read cannot save to: a folder that does not exist, a
        // folder, or a FIFO.
        QTest::newRow("missing folder") << "@dir/missing/x.dat";
        QTest::newRow("folder") << "@dir";
        QTest::newRow("fifo") << "@dir/fifo";
    }

    // Nothing is transferred when the result could not be saved anyway.
    void readChecksItsOutputFirst()
    {
        QFETCH(QString, output);
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        QTemporaryDir dir;
        QVERIFY2(MakeNonRegularFile(NonRegularFile::Fifo, dir.filePath("fifo"), &error), qPrintable(error));
        output.replace("@dir", dir.path());
        const Run run = runCli({"read", "--port", radio.devicePath(), "-o", output, "--quiet"});
        QCOMPARE(run.exitCode, 1);
        // The message starts with the output path, not the port, since the output is checked
        // first.
        QVERIFY2(run.err.startsWith("fmcps-cli read: " + output), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
        // The port was never opened, so no transfer took place.
        QCOMPARE(radio.openCount(), 0);
        QCOMPARE(KindAt(dir.filePath("fifo")), QStringLiteral("fifo"));
    }

    // A radio answering in short mode (0x30) takes part of its memory only:
    // a read warns; a write names the rows it did not write and fails, its
    // verify says which rows it compared and never "Verified"; the read that
    // backs the radio up refuses the write, so no file is kept as the radio's
    // that holds anything but the radio's bytes.
    void shortTransfers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("rowsWritten");
        // Rows 2-8 are seven rows, the rowsWritten the write rows expect.
        const QString shortWrite = "fmcps-cli write: Short transfer: the radio answered in mode 0x30, so only rows 2-8"
                                   " were written.\n";
        const QString notWritten = "fmcps-cli write: Not written: rows 16-211, 224-231, 252-255; the radio still"
                                   " holds what it held there.\n";
        // A short read still succeeds with exit code 0 but warns, and the radio receives no
        // writes.
        QTest::newRow("read") << QStringList{"read", "-o", "@file"} << 0
                              << "fmcps-cli read: warning: Short transfer: the radio answered in mode 0x30, so only"
                                 " rows 2-13 were read.\n"
                              << 0;
        QTest::newRow("write") << QStringList{"write", "@file", "--no-radio-backup"} << 1 << shortWrite + notWritten
                               << 7;
        // The verify read also comes back short, so it compares only rows 2-8 and says so, and the
        // rows left unwritten are still listed.
        QTest::newRow("write --verify")
            << QStringList{"write", "@file", "--no-radio-backup", "--verify"} << 1
            << "fmcps-cli write: verify: warning: Short transfer: the radio answered in mode 0x30, so only rows 2-13"
               " were read.\n"
                   + shortWrite + "fmcps-cli write: Verified only rows 2-8: they hold what was written.\n" + notWritten
            << 7;
        // With the backup read on, its short answer stops the write before any row is sent, so no
        // row is written.
        QTest::newRow("write with the radio backup")
            << QStringList{"write", "@file", "--verify"} << 1
            << "fmcps-cli write: The radio answered the backup read in short mode (0x30) and sent rows 2-13 only, so"
               " its contents could not be backed up; nothing was written.\n"
            << 0;
    }

    void shortTransfers()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        QFETCH(int, rowsWritten);
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        radio.model().faults.shortMode = true;
        QTemporaryDir dir;
        const QString file = dir.filePath("x.dat");
        RadioData channels = ImageWithChannels({{"1", "446.00625"}, {"30", "440.00000"}});
        QVERIFY(SaveDataFile(file, channels, &error));
        SetBand(radio.model().memory, 400, 480);
        args.replaceInStrings("@file", file);
        // The command word is taken off the front so --port and --quiet follow it, then the rest
        // of the row's arguments come after.
        const Run run = runCli(QStringList{args.takeFirst(), "--port", radio.devicePath(), "--quiet"} + args);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, err);
        // Neither a full verification nor a kept backup may be reported on stdout in any short
        // case.
        QVERIFY2(!run.out.contains("Verified"), qPrintable(run.out));
        QVERIFY2(!run.out.contains("Radio backup saved"), qPrintable(run.out));
        QCOMPARE(radio.model().writeCount(), rowsWritten);
    }

    // The radio going away in the middle of a write is said in plain words,
    // not in the system's ("Input/output error", "No such file or directory").
    void radioGoneMidTransferIsNamed()
    {
        // On the heap so the handler below can delete it while the write is running.
        auto *radio = new VirtualRadio(Entry);
        QString error;
        QVERIFY2(radio->start(&error), qPrintable(error));
        const QString device = radio->devicePath();
        SetBand(radio->model().memory, 400, 480);
        // The radio answers nothing from row 40 on, and is gone the moment that block arrives.
        radio->model().faults.silentFromRow = 40;
        // The pointer is captured by reference, so nulling it here makes later packets skip the
        // check and makes the final delete do nothing.
        connect(radio, &VirtualRadio::packetReceived, this, [&radio](const QByteArray &packet) {
            // A 20-byte packet starting with 'W' whose third byte is the low byte of row 40's
            // address: 40 × 16 = 640 and 640 % 256 = 128.
            if (radio && packet.size() == 20 && packet.at(0) == 'W' && uint8_t(packet.at(2)) == (40 * 16) % 256) {
                // deleteLater runs during the event loop that runCli spins, so the device vanishes
                // while the CLI still writes.
                radio->deleteLater();
                radio = nullptr;
            }
        });
        QTemporaryDir dir;
        const QString in = dir.filePath("in.dat");
        QVERIFY(SaveDataFile(in, ImageWithChannels({{"1", "446.00000"}}), &error));
        const Run run = runCli({"write", "--port", device, in, "--quiet", "--no-radio-backup"});
        QCOMPARE(run.exitCode, 1);
        // Three lines: the plain-words failure, advice to write the same file again, and that no
        // backup exists because of --no-radio-backup.
        QCOMPARE(run.err, "fmcps-cli write: failed: the radio or the cable went away\n"
                          "fmcps-cli write: the radio may now hold a partly written memory: write " + in + " again\n"
                          "fmcps-cli write: no radio backup was kept of what it held before\n");
        // Frees the radio if the handler never ran; otherwise the pointer is null and this does
        // nothing.
        delete radio;
    }

    // A Radio.INI that is a FIFO would block the start for ever.
    void settingsFifoDoesNotHang()
    {
        QTemporaryDir dir;
        const QString program = copyProgram(dir);
        QVERIFY(!program.isEmpty());
        QString error;
        // A FIFO with no writer in place of Radio.INI: a program that opened it for reading would
        // wait for ever.
        QVERIFY2(MakeNonRegularFile(NonRegularFile::Fifo, dir.filePath("Radio.INI"), &error), qPrintable(error));
        // The 10 s timeout catches a hang: the process would be killed and its exit code would be
        // -1, not 1.
        const Run run = runCli({"read", "--port", "/dev/fmcps-none", "-o", dir.filePath("x.dat")}, program, 10000);
        QCOMPARE(run.exitCode, 1);
        // The run got as far as the port, so the settings file did not stop the start.
        QVERIFY2(run.err.contains("/dev/fmcps-none"), qPrintable(run.err));
        QCOMPARE(KindAt(dir.filePath("Radio.INI")), QStringLiteral("fifo"));
    }
};

// A QCoreApplication main without a GUI, whose event loop the spy waits use to serve the virtual
// radio.
QTEST_GUILESS_MAIN(TestCliLink)
#include "tst_cli_link.moc"
