// The transfer policy, headless: one table of what a session does (read,
// write, or only the verify of a write) with verify on or off, backups kept
// in a folder that works, cannot be made, or none, and the radio or the port
// failing in each way a user meets; and what comes out: the outcome, the
// backup, the verify's verdict and differences, and the bytes moved. On the
// fake port and the manual clock with a model radio answering.
#include "FakeTransport.h"
#include "ManualClock.h"
#include "RadioModel.h"
#include "TestData.h"
#include "TestFiles.h"
#include "transfer/TransferSession.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray Entry("PROGRAM");

// What the session is asked to do.
enum class Job { Read, Write, CompareOnly };
enum class Folder { None, Writable, Unwritable };
enum class Fault {
    None,
    SilentRadio,       // never answers
    WrongEntryReply,   // answers the entry string with 0x15
    CorruptRow,        // a write of row 200 stores 0xC83 with its lowest bit flipped (compare only: the radio holds it so)
    PortMissing,       // the port cannot be opened
    PortLost,          // the cable is pulled after the 20th packet
    ShortMode,         // the radio answers the entry in short mode (0x30)
    VerifyReadFails,   // the radio falls silent during the verify read
};
// The backup the folder holds afterwards, or that it could not be kept.
enum class Backup { None, Read, Write, NotKept };

constexpr int CorruptRow = 200;
constexpr int CorruptColumn = 3;
constexpr int CorruptAddress = CorruptRow * 16 + CorruptColumn;

} // namespace

class TestTransferSession : public QObject
{
    Q_OBJECT

private slots:
    void policy_data()
    {
        QTest::addColumn<Job>("job");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<Folder>("folder");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<TransferOutcome>("outcome");
        QTest::addColumn<Backup>("backup");
        QTest::addColumn<VerifyState>("verified");
        QTest::addColumn<int>("differences");

        const auto row = [](const char *name, Job job, bool verify, Folder folder, Fault fault,
                            TransferOutcome outcome, Backup backup, VerifyState verified, int differences) {
            QTest::newRow(name) << job << verify << folder << fault << outcome << backup << verified << differences;
        };
        using O = TransferOutcome;
        using V = VerifyState;
        // A read keeps the image read, once the read has completed; verify is for writes only.
        row("read", Job::Read, false, Folder::None, Fault::None, O::Completed, Backup::None, V::Off, 0);
        row("read, backup", Job::Read, false, Folder::Writable, Fault::None, O::Completed, Backup::Read, V::Off, 0);
        row("read, verify asked, backup not kept", Job::Read, true, Folder::Unwritable, Fault::None, O::Completed,
            Backup::NotKept, V::Off, 0);
        row("read, silent radio", Job::Read, false, Folder::Writable, Fault::SilentRadio, O::Stopped, Backup::None,
            V::Off, 0);
        row("read, wrong entry reply", Job::Read, false, Folder::Writable, Fault::WrongEntryReply, O::Stopped,
            Backup::None, V::Off, 0);
        row("read, port missing", Job::Read, false, Folder::Writable, Fault::PortMissing, O::PortError, Backup::None,
            V::Off, 0);
        row("read, port lost", Job::Read, false, Folder::Writable, Fault::PortLost, O::Stopped, Backup::None, V::Off, 0);
        row("read, short", Job::Read, false, Folder::Writable, Fault::ShortMode, O::Completed, Backup::Read, V::Off, 0);
        // A write keeps the image it is about to send, before the first packet,
        // whatever follows; a backup that cannot be kept never stops it.
        row("write", Job::Write, false, Folder::None, Fault::None, O::Completed, Backup::None, V::Off, 0);
        row("write, verify, backup", Job::Write, true, Folder::Writable, Fault::None, O::Completed, Backup::Write,
            V::Passed, 0);
        row("write, verify, backup not kept", Job::Write, true, Folder::Unwritable, Fault::None, O::Completed,
            Backup::NotKept, V::Passed, 0);
        row("write, verify, silent radio", Job::Write, true, Folder::Writable, Fault::SilentRadio, O::Stopped,
            Backup::Write, V::Off, 0);
        row("write, wrong entry reply", Job::Write, false, Folder::None, Fault::WrongEntryReply, O::Stopped,
            Backup::None, V::Off, 0);
        row("write, verify, corrupted row", Job::Write, true, Folder::Writable, Fault::CorruptRow, O::VerifyFailed,
            Backup::Write, V::Failed, 1);
        row("write, corrupted row unseen", Job::Write, false, Folder::Writable, Fault::CorruptRow, O::Completed,
            Backup::Write, V::Off, 0);
        row("write, verify, port missing", Job::Write, true, Folder::Writable, Fault::PortMissing, O::PortError,
            Backup::Write, V::Off, 0);
        row("write, verify, port lost", Job::Write, true, Folder::None, Fault::PortLost, O::Stopped, Backup::None,
            V::Off, 0);
        row("write, verify, short", Job::Write, true, Folder::Writable, Fault::ShortMode, O::Completed, Backup::Write,
            V::Passed, 0);
        row("write, short, backup not kept", Job::Write, false, Folder::Unwritable, Fault::ShortMode, O::Completed,
            Backup::NotKept, V::Off, 0);
        // Written, then the read back fails and is cancelled: written, not verified.
        row("write, verify read fails", Job::Write, true, Folder::Writable, Fault::VerifyReadFails, O::Completed,
            Backup::Write, V::NotDone, 0);
        // The verify alone (fmcps-cli verify) writes nothing and keeps no backup.
        row("compare only", Job::CompareOnly, false, Folder::Writable, Fault::None, O::Completed, Backup::None,
            V::Passed, 0);
        row("compare only, radio differs", Job::CompareOnly, false, Folder::Writable, Fault::CorruptRow,
            O::VerifyFailed, Backup::None, V::Failed, 1);
        row("compare only, port missing", Job::CompareOnly, false, Folder::None, Fault::PortMissing, O::PortError,
            Backup::None, V::NotDone, 0);
    }

    void policy()
    {
        QFETCH(Job, job);
        QFETCH(bool, verify);
        QFETCH(Folder, folder);
        QFETCH(Fault, fault);
        QFETCH(TransferOutcome, outcome);
        QFETCH(Backup, backup);
        QFETCH(VerifyState, verified);
        QFETCH(int, differences);

        ManualClock clock;
        RadioModel radio(Entry);
        FakeTransport port(&clock, &radio);
        RadioData image;
        fillRandom(image, 51);
        fillRandom(radio.memory, 52);
        if (job == Job::CompareOnly)
            radio.memory = RadioAfterWrite(image, radio.memory);
        const RadioData imageBefore = image;
        const RadioData radioBefore = radio.memory;
        switch (fault) {
        case Fault::None:
        case Fault::PortLost:
        case Fault::VerifyReadFails:
            break;
        case Fault::SilentRadio:
            radio.faults.silent = true;
            break;
        case Fault::WrongEntryReply:
            radio.faults.wrongEntryReply = true;
            break;
        case Fault::CorruptRow:
            radio.faults.corruptRow = CorruptRow;
            radio.faults.corruptColumn = CorruptColumn;
            if (job == Job::CompareOnly)
                radio.memory.set(CorruptAddress, radio.memory.at(CorruptAddress) ^ 1);
            break;
        case Fault::PortMissing:
            port.openFailure = PortFailure{PortFailureKind::Missing, QStringLiteral("/dev/radio"),
                                           QStringLiteral("No such file or directory")};
            break;
        case Fault::ShortMode:
            radio.faults.shortMode = true;
            break;
        }

        QTemporaryDir dir;
        TransferOptions options;
        options.direction = job == Job::Read ? CloneDirection::Read : CloneDirection::Write;
        options.entryString = Entry;
        options.device = QStringLiteral("/dev/radio");
        options.verify = verify;
        options.compareOnly = job == Job::CompareOnly;
        if (folder != Folder::None)
            options.backupFolder = dir.filePath("backups");
        if (folder == Folder::Unwritable)
            writeFile(options.backupFolder, "a file where the folder should be");

        TransferSession session(image, options, &port, &clock);
        QSignalSpy finished(&session, &TransferSession::finished);
        QSignalSpy portFailed(&session, &TransferSession::portFailed);
        bool cancelled = false;
        qsizetype packetsAtBackup = -1;
        // The user answers every Retry or Cancel question with Cancel.
        connect(&session, &TransferSession::failed, &session, [&] {
            session.cancel();
            cancelled = true;
        });
        connect(&session, &TransferSession::backupKept, &session, [&] { packetsAtBackup = port.written.size(); });
        connect(&session, &TransferSession::packetSent, &session, [&] {
            if (fault == Fault::PortLost && port.written.size() == 20)
                clock.callAfter(0, &port, [&port] { port.pull(); });
        });
        connect(&session, &TransferSession::stageStarted, &session, [&](TransferStage stage) {
            if (fault == Fault::VerifyReadFails && stage == TransferStage::Verify)
                radio.faults.silentFromRow = 130;
        });
        session.start();
        QVERIFY(clock.advanceUntil([&] { return cancelled || !finished.isEmpty() || !portFailed.isEmpty(); }, 120000));
        clock.advance(10000);   // nothing follows the end

        const TransferResult &result = session.result();
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.verify, verified);
        QCOMPARE(result.differences.size(), differences);
        // One end: by itself (finished), at the port, or by the user's Cancel.
        QCOMPARE(finished.size() + portFailed.size() + int(cancelled), 1);
        QCOMPARE(portFailed.size(), fault == Fault::PortMissing ? 1 : 0);
        QCOMPARE(result.portFailure.has_value(), fault == Fault::PortMissing);
        QCOMPARE(result.shortTransfer, fault == Fault::ShortMode);
        QVERIFY(!port.isOpen());
        if (result.verify == VerifyState::Failed)
            QCOMPARE(result.differences.first().subject, QStringLiteral("address 0xC83"));

        // The backup: where it is, what it holds, and for a write that it came first.
        const QList<BackupEntry> kept = BackupStore(dir.filePath("backups")).list();
        QCOMPARE(result.backupError.isEmpty(), backup != Backup::NotKept);
        QCOMPARE(kept.size(), backup == Backup::Read || backup == Backup::Write ? 1 : 0);
        if (!kept.isEmpty()) {
            QCOMPARE(kept[0].kind, backup == Backup::Read ? BackupKind::Read : BackupKind::Write);
            QCOMPARE(kept[0].path, result.backupPath);
            QCOMPARE(readFile(kept[0].path), image.toByteArray());
        }
        if (backup == Backup::Write || (backup == Backup::NotKept && job == Job::Write))
            QCOMPARE(packetsAtBackup, 0);

        // The bytes: a write never changes the image, a read fills rows 2.. of
        // it (up to row 13 when short); what the radio holds after a write.
        if (options.direction == CloneDirection::Write || outcome != TransferOutcome::Completed) {
            if (options.direction == CloneDirection::Write)
                QCOMPARE(FirstDifference(image, imageBefore), QString());
        } else {
            const int end = fault == Fault::ShortMode ? 14 * 16 : RadioData::Size;
            for (int a = 0; a < RadioData::Size; ++a)
                QCOMPARE(image.at(a), a >= 0x20 && a < end ? radio.memory.at(a) : imageBefore.at(a));
        }
        if (job == Job::Read && fault == Fault::PortLost) {
            // The blocks that came before the loss stay; the rest is as it was
            // (the main window reads into a copy and drops it).
            QCOMPARE(image.toByteArray().mid(0x20, 0x40), radio.memory.toByteArray().mid(0x20, 0x40));
            QCOMPARE(image.toByteArray().mid(0xF00), imageBefore.toByteArray().mid(0xF00));
        }
        if (job == Job::Write && outcome != TransferOutcome::Stopped && outcome != TransferOutcome::PortError) {
            RadioData expected = RadioAfterWrite(image, radioBefore,
                                                 fault == Fault::ShortMode ? ClonePlan::ShortRowLimit
                                                                           : ClonePlan::WriteRowLimit);
            if (fault == Fault::CorruptRow)
                expected.set(CorruptAddress, expected.at(CorruptAddress) ^ 1);
            QCOMPARE(FirstDifference(radio.memory, expected), QString());
        }
        if (job == Job::CompareOnly || outcome == TransferOutcome::PortError)
            QCOMPARE(radio.writeCount(), 0);
        // A write with verify reads the radio back with a second entry string.
        const int sessions = (job == Job::Write && verified != VerifyState::Off) ? 2 : 1;
        if (outcome == TransferOutcome::Completed || outcome == TransferOutcome::VerifyFailed)
            QCOMPARE(radio.endCount(), verified == VerifyState::NotDone ? 1 : sessions);
    }

    // Connecting is counted per round, as the window shows it: six attempts,
    // then a Retry has the one left; the radio answering ends the count.
    void connectionAttempts()
    {
        ManualClock clock;
        RadioModel radio(Entry);
        FakeTransport port(&clock, &radio);
        radio.faults.ignoreEntries = 7;
        RadioData image;
        TransferOptions options;
        options.entryString = Entry;
        options.device = QStringLiteral("/dev/radio");
        TransferSession session(image, options, &port, &clock);
        QList<QPair<int, int>> attempts;
        int connected = 0;
        QList<TransferFailure> failures;
        connect(&session, &TransferSession::connecting, &session,
                [&](int attempt, int of) { attempts.append({attempt, of}); });
        connect(&session, &TransferSession::connected, &session, [&] { ++connected; });
        connect(&session, &TransferSession::failed, &session, [&](const TransferFailure &f) {
            failures << f;
            if (failures.size() < 3)
                session.retry();
        });
        QSignalSpy finished(&session, &TransferSession::finished);
        session.start();
        QVERIFY(clock.advanceUntil([&] { return !finished.isEmpty(); }, 60000));
        const QList<QPair<int, int>> expected{{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {1, 1}, {1, 1}};
        QCOMPARE(attempts, expected);
        QCOMPARE(connected, 1);
        QCOMPARE(failures.size(), 2);
        QCOMPARE(failures[0].kind, CloneFailure::NoReply);
        QCOMPARE(failures[0].phase, ClonePhase::Entry);
        QCOMPARE(failures[0].stage, TransferStage::Transfer);
        QCOMPARE(session.result().outcome, TransferOutcome::Completed);
    }
};

QTEST_GUILESS_MAIN(TestTransferSession)
#include "tst_transfersession.moc"
