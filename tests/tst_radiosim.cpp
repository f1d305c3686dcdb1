// The virtual radio and the engine on a real serial port: the radio's faults
// that name a row, for every row; QSerialPort on the virtual radio's
// pseudo-terminal, in-process, with the event loop's own timers, alone and
// under a transfer session; the program fmcps-radiosim itself.
#include "FakeTransport.h"
#include "ManualClock.h"
#include "NonRegularFiles.h"
#include "TestData.h"
#include "TestFiles.h"
#include "VirtualRadio.h"
#include "data/ChannelBinding.h"
#include "foundation/AppSettings.h"
#include "foundation/IniFile.h"
#include "link/CloneEngine.h"
#include "link/LinkTransport.h"
#include "link/PortLock.h"
#include "link/PortNames.h"
#include "link/SerialTransport.h"
#include "transfer/TransferSession.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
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

// The faults that name a row.
enum class RowFault { Stall, BadAck, SilentRead, SilentWrite };

// Where a transfer stopped: the phase, and the row of the block at that moment.
struct StopPoint
{
    CloneFailure kind = CloneFailure::NoReply;
    ClonePhase phase = ClonePhase::Idle;
    int row = -1;
    bool operator==(const StopPoint &other) const
    {
        return kind == other.kind && phase == other.phase && row == other.row;
    }
};

// One transfer against a model radio with `fault` at `row`, on the fake port
// and the manual clock, until it stops; where it stopped, or nothing when it completed.
std::optional<StopPoint> transferWithFaultAt(RowFault fault, int row)
{
    ManualClock clock;
    RadioModel radio(Entry);
    FakeTransport port(&clock, &radio);
    switch (fault) {
    case RowFault::Stall:
        radio.faults.stallRow = row;
        break;
    case RowFault::BadAck:
        radio.faults.badAckRow = row;
        break;
    case RowFault::SilentRead:
    case RowFault::SilentWrite:
        radio.faults.silentFromRow = row;
        break;
    }
    RadioData image;
    const QString device = QStringLiteral("/dev/radio");
    CloneEngine engine(image, fault == RowFault::SilentWrite ? CloneParams::forWrite(Entry, device)
                                                             : CloneParams::forRead(Entry, device),
                       &port, &clock);
    std::optional<StopPoint> stop;
    bool finished = false;
    QObject::connect(&engine, &CloneEngine::failed, [&](CloneFailure kind) {
        stop = StopPoint{kind, engine.failedPhase(), engine.row()};
    });
    QObject::connect(&engine, &CloneEngine::finished, [&] { finished = true; });
    engine.start();
    while (!stop && !finished && clock.advanceToNextCall()) {
    }
    return stop;
}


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
Q_DECLARE_METATYPE(RowFault)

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

    // A fault that names a row (2..255) hits the reply or the block holding
    // that row, whichever row of a 64-byte read block it is: a stalled reply
    // is incomplete, a refused acknowledgement wrong, and a radio falling
    // silent from a row leaves that block unanswered. Rows 8 and 15 are read
    // first on their own (the set-up reads), so a stall hits those replies.
    void rowFaultsHitTheBlockHoldingTheRow_data()
    {
        QTest::addColumn<RowFault>("fault");
        QTest::newRow("--stall-row") << RowFault::Stall;
        QTest::newRow("--bad-ack-row") << RowFault::BadAck;
        QTest::newRow("--silent-from-row, read") << RowFault::SilentRead;
        QTest::newRow("--silent-from-row, write") << RowFault::SilentWrite;
    }

    void rowFaultsHitTheBlockHoldingTheRow()
    {
        QFETCH(RowFault, fault);
        for (int row = ClonePlan::FirstRow; row < RadioData::RowCount; ++row) {
            const int readBlock = row - (row - ClonePlan::FirstRow) % ClonePlan::ReadBlockRows;
            StopPoint expected;
            switch (fault) {
            case RowFault::Stall:
                expected = row == 15  ? StopPoint{CloneFailure::IncompleteReply, ClonePhase::BandRowRead, 2}
                           : row == 8 ? StopPoint{CloneFailure::IncompleteReply, ClonePhase::Row8Read, 2}
                                      : StopPoint{CloneFailure::IncompleteReply, ClonePhase::Block, readBlock};
                break;
            case RowFault::BadAck:
                expected = {CloneFailure::WrongAcknowledge, ClonePhase::Acknowledge, readBlock};
                break;
            case RowFault::SilentRead:
                expected = {CloneFailure::NoReply, ClonePhase::Block, readBlock};
                break;
            case RowFault::SilentWrite: {
                // The first block a write sends at or past the row.
                int written = row;
                while (!ClonePlan::WriteSendsRow(written))
                    ++written;
                expected = {CloneFailure::NoReply, ClonePhase::Block, written};
                break;
            }
            }
            const std::optional<StopPoint> stop = transferWithFaultAt(fault, row);
            QVERIFY2(stop.has_value(), qPrintable(QStringLiteral("row %1: the transfer completed").arg(row)));
            QVERIFY2(*stop == expected, qPrintable(QStringLiteral("row %1: stopped in phase %2 at row %3")
                                                       .arg(row).arg(int(stop->phase)).arg(stop->row)));
        }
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

    // What the driver holds is taken at once by drain(), with no readyRead()
    // of its own; a read notification that then finds nothing (it was
    // already on its way) leaves the port open and working. While the port
    // is open the port layer holds the lock file PortLockPath names.
    void drainTakesWhatTheDriverHolds()
    {
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        SerialTransport port;
        QVERIFY(!port.open(radio.devicePath()));
        const QString lock = PortLockPath(QFileInfo(radio.devicePath()).canonicalFilePath());
        QVERIFY2(QFileInfo::exists(lock), qPrintable(lock));
        QSignalSpy ready(&port, &LinkTransport::readyRead);
        QSignalSpy lost(&port, &LinkTransport::lost);

        radio.sendRaw("in the driver");   // written to the line at once, the event loop not run
        QCOMPARE(port.bytesAvailable(), qint64(0));
        port.drain();
        QCOMPARE(port.readAll(), QByteArray("in the driver"));
        QCOMPARE(ready.size(), 0);

        const QList<QSocketNotifier *> notifiers = port.findChildren<QSocketNotifier *>();
        const auto reader = std::find_if(notifiers.cbegin(), notifiers.cend(), [](const QSocketNotifier *n) {
            return n->type() == QSocketNotifier::Read;
        });
        if (reader == notifiers.cend())
            QSKIP("the port layer's read notifier is out of reach");
        QEvent activation(QEvent::SockAct);
        QCoreApplication::sendEvent(*reader, &activation);
        QVERIFY(port.isOpen());
        QCOMPARE(lost.size(), 0);
        radio.sendRaw("next");
        QTRY_COMPARE_WITH_TIMEOUT(port.bytesAvailable(), qint64(4), 5000);
        QCOMPARE(port.readAll(), QByteArray("next"));

        port.close();
        QVERIFY(!QFileInfo::exists(lock));
    }

    // A write with the radio backup and verify on the real port: at every
    // moment between its parts, with the port closed, another program's
    // opening finds it busy; once the session has ended the port is free.
    void sessionKeepsThePortBetweenItsParts()
    {
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        SetBand(radio.model().memory, 400, 480);
        RadioData image = ImageWithChannels({{"1", "446.00625"}});
        QTemporaryDir dir;
        TransferOptions options;
        options.direction = CloneDirection::Write;
        options.entryString = Entry;
        options.device = radio.devicePath();
        options.radioBackup = true;
        options.radioBackupFolder = dir.path();
        auto session = std::make_unique<TransferSession>(image, options);
        SerialTransport otherProgram;
        QStringList tried;
        const auto tryPort = [&](const QString &when) {
            const std::optional<PortFailure> failure = otherProgram.open(radio.devicePath());
            tried << when + QStringLiteral(": ")
                         + (failure ? PortFailureText(*failure, Language::English, PortFailureForm::Line)
                                    : QStringLiteral("opened"));
            otherProgram.close();
        };
        connect(session.get(), &TransferSession::backupKept, session.get(),
                [&](BackupKind) { tryPort(QStringLiteral("radio backup kept")); });
        connect(session.get(), &TransferSession::stageStarted, session.get(), [&](TransferStage stage) {
            if (stage == TransferStage::Verify)
                tryPort(QStringLiteral("verify starts"));
        });
        QEventLoop loop;
        connect(session.get(), &TransferSession::finished, &loop, &QEventLoop::quit);
        connect(session.get(), &TransferSession::failed, &loop, &QEventLoop::quit);
        connect(session.get(), &TransferSession::portFailed, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        QTimer::singleShot(0, session.get(), [&session] { session->start(); });
        loop.exec();

        QCOMPARE(session->result().outcome, TransferOutcome::Completed);
        QCOMPARE(session->result().verify, VerifyState::Passed);
        const QString busy = QStringLiteral(": %1: the port is in use by another program; close it and try again.")
                                 .arg(radio.devicePath());
        QCOMPARE(tried, QStringList({"radio backup kept" + busy, "verify starts" + busy}));
        session.reset();
        QVERIFY(!otherProgram.open(radio.devicePath()));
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
        QTest::newRow("row 256") << QStringList{"--stall-row", "256"} << "--stall-row needs a whole number 2..255, not '256'";
        // Rows 0 and 1 are never transferred: no reply or block holds them.
        QTest::newRow("row 1") << QStringList{"--bad-ack-row", "1"} << "--bad-ack-row needs a whole number 2..255, not '1'";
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
