// The engine on a real serial port: QSerialPort on the virtual radio's
// pseudo-terminal, in-process, with the event loop's own timers.
#include "NonRegularFiles.h"
#include "TestData.h"
#include "TestFiles.h"
#include "VirtualRadio.h"
#include "foundation/AppSettings.h"
#include "foundation/IniFile.h"
#include "link/CloneEngine.h"
#include "link/LinkTransport.h"
#include "link/PortNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray Entry("PROGRAM");

struct Outcome
{
    int finished = 0;
    int failed = 0;
    CloneFailure kind = CloneFailure::NoReply;
    QString reason;
    QString portError;
};

// Runs one transfer to its end (completion, the Retry/Cancel point or a port error).
Outcome runTransfer(CloneEngine &engine, int timeoutMs = 20000)
{
    Outcome outcome;
    QEventLoop loop;
    const auto done = [&loop] { loop.quit(); };
    QObject::connect(&engine, &CloneEngine::finished, [&](CloneDirection) { ++outcome.finished; done(); });
    QObject::connect(&engine, &CloneEngine::failed, [&](CloneFailure kind, const QString &reason) {
        ++outcome.failed;
        outcome.kind = kind;
        outcome.reason = reason;
        done();
    });
    QObject::connect(&engine, &CloneEngine::portError, [&](const PortFailure &failure) {
        outcome.portError = PortFailureText(failure, Language::English, PortFailureForm::Line);
        done();
    });
    // A plain event loop: QTest::qWait polls in 10 ms sleeps, which would stretch
    // every exchange of the transfer.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QTimer::singleShot(0, &engine, [&engine] { engine.start(); });
    loop.exec();
    return outcome;
}

const QString RadioSim = QStringLiteral(FMCPS_BIN_DIR "/fmcps-radiosim");

// What may stand at the path given to --link before the radio starts.
enum class AtLinkPath { Nothing, File, Folder, LinkToFile, StaleRadioLink, LiveRadioLink };

// Puts `what` at `path` (a live radio's link points to `liveDevice`).
void place(AtLinkPath what, const QString &path, const QString &liveDevice)
{
    switch (what) {
    case AtLinkPath::Nothing:
        break;
    case AtLinkPath::File: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's data");
        break;
    }
    case AtLinkPath::Folder:
        QVERIFY(QDir().mkdir(path));
        break;
    case AtLinkPath::LinkToFile:
        QVERIFY(QFile::link(path + ".target", path));
        break;
    case AtLinkPath::StaleRadioLink:
        QVERIFY(QFile::link(QStringLiteral("/dev/pts/999999"), path));
        break;
    case AtLinkPath::LiveRadioLink:
        QVERIFY(QFile::link(liveDevice, path));
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(AtLinkPath)

class TestRadioSim : public QObject
{
    Q_OBJECT

private slots:
    void readOverAPseudoTerminal_data()
    {
        QTest::addColumn<int>("extraBytes");
        QTest::addColumn<int>("stallRow");
        QTest::addColumn<bool>("completes");
        QTest::newRow("plain") << 0 << -1 << true;
        QTest::newRow("70-byte replies") << 2 << -1 << true;
        QTest::newRow("reply stalls 150 ms") << 0 << 90 << false;
    }

    void readOverAPseudoTerminal()
    {
        QFETCH(int, extraBytes);
        QFETCH(int, stallRow);
        QFETCH(bool, completes);
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        fillRandom(radio.model().memory, 11);
        radio.model().faults.extraBytes = extraBytes;
        radio.model().faults.stallRow = stallRow;

        RadioData image;
        CloneEngine engine(image, CloneParams::forRead(Entry, radio.devicePath()));
        const Outcome outcome = runTransfer(engine);
        QCOMPARE(outcome.portError, QString());
        if (!completes) {
            QCOMPARE(outcome.failed, 1);
            QCOMPARE(outcome.kind, CloneFailure::IncompleteReply);
            QCOMPARE(engine.failedPhase(), ClonePhase::Block);
            QCOMPARE(engine.row(), stallRow);
            return;
        }
        QCOMPARE(outcome.finished, 1);
        for (int a = 0x20; a < RadioData::Size; ++a)
            QCOMPARE(image.at(a), radio.model().memory.at(a));
        QCOMPARE(radio.model().packets().size(), 3 + 64 * 2 + 1);
        QCOMPARE(radio.openCount(), 1);
        QVERIFY(!engine.transport().isOpen());
    }

    void writeOverAPseudoTerminal()
    {
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        fillRandom(radio.model().memory, 12);
        const RadioData before = radio.model().memory;
        RadioData image;
        fillRandom(image, 13);

        CloneEngine engine(image, CloneParams::forWrite(Entry, radio.devicePath()));
        const Outcome outcome = runTransfer(engine);
        QCOMPARE(outcome.finished, 1);
        QCOMPARE(FirstDifference(radio.model().memory, RadioAfterWrite(image, before)), QString());
    }

    void staleBytesOnTheLineAreDiscarded()
    {
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        radio.model().faults.shortMode = true;
        // Noise already waiting on the line would otherwise be taken for the entry reply.
        qint64 noiseSent = 0;
        connect(&radio, &VirtualRadio::bytesSent, this, [&noiseSent](const QByteArray &bytes) { noiseSent += bytes.size(); });
        radio.sendRaw(QByteArray(50, char(0x15)));
        QTRY_COMPARE_WITH_TIMEOUT(noiseSent, qint64(50), 1000);
        RadioData image;
        CloneEngine engine(image, CloneParams::forRead(Entry, radio.devicePath()));
        const Outcome outcome = runTransfer(engine);
        QCOMPARE(outcome.finished, 1);
        QCOMPARE(radio.model().entryCount(), 1);
    }

    void portNamesNumbersAndPaths()
    {
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        radio.model().faults.shortMode = true;

        const PortDeviceMap ports{{3, radio.devicePath()}};
        QCOMPARE(ResolvePortDevice("3", ports), radio.devicePath());
        QCOMPARE(ResolvePortDevice("1", ports), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(ResolvePortDevice("ttyUSB0", ports), QStringLiteral("ttyUSB0"));
        QCOMPARE(ResolvePortDevice("0", ports), QString());
        const PortInfo three = DescribePort(3, ports);
        QCOMPARE(three.device, radio.devicePath());
        QVERIFY(three.present);
        QCOMPARE(DescribePort(20, ports).device, QStringLiteral("/dev/ttyUSB19"));

        // A number, a full path and a bare name under /dev all reach the radio.
        const QString bare = radio.devicePath().mid(QStringLiteral("/dev/").size());
        for (const QString &port : {QStringLiteral("3"), radio.devicePath(), bare}) {
            RadioData image;
            CloneEngine engine(image, CloneParams::forRead(Entry, ResolvePortDevice(port, ports)));
            const Outcome outcome = runTransfer(engine);
            QVERIFY2(outcome.finished == 1, qPrintable(port + ": " + outcome.portError));
        }
    }

    void missingPortGivesThePortLayersText()
    {
        RadioData image;
        CloneEngine engine(image, CloneParams::forRead(Entry, "/dev/fmcps-no-such-port"));
        const Outcome outcome = runTransfer(engine, 2000);
        QVERIFY(outcome.portError.contains("/dev/fmcps-no-such-port"));
        QCOMPARE(outcome.failed + outcome.finished, 0);

        CloneEngine zero(image, CloneParams::forRead(Entry, "0"));
        QVERIFY(!runTransfer(zero, 2000).portError.isEmpty());
    }

    void portWithoutPermissionNamesTheFix()
    {
        if (::geteuid() == 0)
            QSKIP("root may open any device");
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        QVERIFY(QFile::setPermissions(radio.devicePath(), QFileDevice::Permissions()));
        RadioData image;
        CloneEngine engine(image, CloneParams::forRead(Entry, radio.devicePath()));
        const Outcome outcome = runTransfer(engine, 2000);
        QVERIFY2(outcome.portError.contains("dialout"), qPrintable(outcome.portError));
    }

    // The radio goes away between two blocks: the transfer fails at once, not
    // after the 3 s time-out. Where the engine notices depends on how the
    // event loop is scheduled: the port reports the loss (and is closed), the
    // next request cannot be written, or a reply breaks off. Each is the same
    // disappearance; the fake port's test pins PortLost down exactly.
    void radioVanishingMidTransferIsAFailure()
    {
        auto *radio = new VirtualRadio(Entry);
        QString error;
        QVERIFY2(radio->start(&error), qPrintable(error));
        radio->setPacing(true);
        RadioData image;
        CloneEngine engine(image, CloneParams::forRead(Entry, radio->devicePath()));
        QObject::connect(&engine, &CloneEngine::progress, [&radio, &engine](float, const QString &) {
            if (engine.phase() == ClonePhase::Block && engine.row() == 30 && radio) {
                radio->deleteLater();
                radio = nullptr;
            }
        });
        QElapsedTimer timer;
        timer.start();
        const Outcome outcome = runTransfer(engine);
        const QString seen = QStringLiteral("finished %1, failed %2 (%3), port error \"%4\", after %5 ms at row %6")
                                 .arg(outcome.finished).arg(outcome.failed).arg(outcome.reason, outcome.portError)
                                 .arg(timer.elapsed()).arg(engine.row());
        QVERIFY2(outcome.failed == 1 && outcome.finished == 0, qPrintable(seen));
        QVERIFY2(outcome.kind == CloneFailure::PortLost || outcome.kind == CloneFailure::WriteFailed
                     || outcome.kind == CloneFailure::IncompleteReply,
                 qPrintable(outcome.reason));
        QVERIFY(timer.elapsed() < CloneEngine::StepTimeoutMs);
        if (outcome.kind == CloneFailure::PortLost)
            QVERIFY(!engine.transport().isOpen());
    }

    void linkIsMadeOnlyWhereNothingStands_data()
    {
        QTest::addColumn<AtLinkPath>("before");
        QTest::addColumn<bool>("made");
        QTest::newRow("nothing") << AtLinkPath::Nothing << true;
        QTest::newRow("a regular file") << AtLinkPath::File << false;
        QTest::newRow("a folder") << AtLinkPath::Folder << false;
        QTest::newRow("the user's link") << AtLinkPath::LinkToFile << false;
        QTest::newRow("another radio's link") << AtLinkPath::LiveRadioLink << false;
        QTest::newRow("a link left by a killed radio") << AtLinkPath::StaleRadioLink << true;
    }

    // --link never deletes what it finds (arguments swapped by mistake must not
    // cost the user a file); a stale link of its own kind is replaced. At the
    // end only the link made is removed, and only while it is still there.
    void linkIsMadeOnlyWhereNothingStands()
    {
        QFETCH(AtLinkPath, before);
        QFETCH(bool, made);
        QTemporaryDir dir;
        const QString path = dir.filePath("radio");
        VirtualRadio other(Entry);
        QString error;
        QVERIFY2(other.start(&error), qPrintable(error));
        place(before, path, other.devicePath());
        const QString beforeKind = KindAt(path);
        // Read only when a regular file: a link to a live radio would block.
        const auto content = [&path] { return KindAt(path) == "file" ? readFile(path) : QByteArray(); };
        const QByteArray beforeContent = content();
        {
            VirtualRadio radio(Entry);
            QVERIFY2(radio.start(&error), qPrintable(error));
            QCOMPARE(radio.createLink(path, &error), made);
            if (made) {
                QCOMPARE(QFileInfo(path).symLinkTarget(), radio.devicePath());
            } else {
                QCOMPARE(error, path + " exists and is no link left by a virtual radio; it was left as it is "
                                       "(choose another path for --link)");
            }
        }
        if (!made) {
            QCOMPARE(KindAt(path), beforeKind);
            QCOMPARE(content(), beforeContent);
            return;
        }
        QCOMPARE(KindAt(path), QStringLiteral("missing"));

        // A file the user put in the link's place meanwhile stays.
        {
            VirtualRadio radio(Entry);
            QVERIFY2(radio.start(&error), qPrintable(error));
            QVERIFY(radio.createLink(path, &error));
            QVERIFY(QFile::remove(path));
            place(AtLinkPath::File, path, QString());
        }
        QCOMPARE(readFile(path), QByteArray("the user's data"));
    }

    void optionsOutOfRangeAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("negative extra bytes") << QStringList{"--extra-bytes", "-5"}
                                              << "--extra-bytes needs a whole number 0..4096, not '-5'";
        QTest::newRow("huge extra bytes") << QStringList{"--extra-bytes", "100000000"}
                                          << "--extra-bytes needs a whole number 0..4096, not '100000000'";
        QTest::newRow("column 99") << QStringList{"--corrupt-row", "20", "--corrupt-column", "99"}
                                   << "--corrupt-column needs a whole number 0..15, not '99'";
        QTest::newRow("row 256") << QStringList{"--stall-row", "256"} << "--stall-row needs a whole number 0..255, not '256'";
        QTest::newRow("no number") << QStringList{"--ignore-entries", "two"}
                                   << "--ignore-entries needs a whole number 0..1000, not 'two'";
        QTest::newRow("link onto a file") << QStringList{"--link", "@file"} << "@file exists and is no link";
    }

    // Bad options end the program at once with a reason and exit code 2, before
    // any device or link is made.
    void optionsOutOfRangeAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const QString file = dir.filePath("mine.dat");
        place(AtLinkPath::File, file, QString());
        args.replaceInStrings("@file", file);
        err.replace("@file", file);
        QProcess sim;
        sim.start(RadioSim, args);
        QVERIFY(sim.waitForFinished(10000));
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 2);
        QCOMPARE(sim.readAllStandardOutput(), QByteArray());
        const QString stderrText = QString::fromUtf8(sim.readAllStandardError());
        QVERIFY2(stderrText.startsWith("fmcps-radiosim: " + err), qPrintable(stderrText));
        QCOMPARE(readFile(file), QByteArray("the user's data"));
    }

    // SIGTERM ends the program promptly, also while the longest replies it
    // may make pile up unread, and its link goes with it.
    void endsPromptlyOnSigterm()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath("radio");
        QProcess sim;
        sim.start(RadioSim, {"--extra-bytes", "4096", "--link", link});
        QVERIFY(sim.waitForReadyRead(10000));
        const QByteArray device = sim.readLine().trimmed();
        QCOMPARE(KindAt(link), QStringLiteral("link"));
        const int fd = ::open(device.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        QByteArray requests = Entry;
        for (int row = 2; row < 256; row += 4)
            requests += QByteArray("R") + char(row >> 4) + char((row & 0x0F) << 4) + char(0x40);
        QCOMPARE(::write(fd, requests.constData(), size_t(requests.size())), ssize_t(requests.size()));
        // The first reply arrives; the rest is never read.
        char first = 0;
        QTRY_VERIFY_WITH_TIMEOUT(::read(fd, &first, 1) == 1, 10000);
        ::kill(pid_t(sim.processId()), SIGTERM);
        QVERIFY(sim.waitForFinished(5000));
        ::close(fd);
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 0);
        QCOMPARE(KindAt(link), QStringLiteral("missing"));
    }
};

QTEST_GUILESS_MAIN(TestRadioSim)
#include "tst_radiosim.moc"
