// The engine on a real serial port: QSerialPort on the virtual radio's
// pseudo-terminal, in-process, with the event loop's own timers.
#include "TestData.h"
#include "VirtualRadio.h"
#include "foundation/AppSettings.h"
#include "foundation/IniFile.h"
#include "link/CloneEngine.h"
#include "link/LinkTransport.h"
#include "link/PortNames.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>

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

} // namespace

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
};

QTEST_GUILESS_MAIN(TestRadioSim)
#include "tst_radiosim.moc"
