// The transfer policy, headless: one table of what a session does (read,
// write, or only the verify of a write) with verify and the radio backup on
// or off, backups kept in a folder that works, cannot be made, or none, and
// the radio or the port failing in each way a user meets, the radio's band
// not holding the channels, the program stopped in the middle of a reply;
// and what comes out: the outcome, the backups and when they were kept, the
// band guard, the verify's verdict and differences, the bytes moved, and
// that no other program could take the port while the session ran. On the
// fake port and the manual clock with a model radio answering.
#include "FakeTransport.h"
#include "ManualClock.h"
#include "RadioModel.h"
#include "TestData.h"
#include "TestFiles.h"
#include "data/ChannelBinding.h"
#include "link/WriteRows.h"
#include "tools/VerifyWrite.h"
#include "transfer/TransferSession.h"

#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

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
    VerifyReadShort,   // the radio answers the verify read's entry in short mode
    OtherBand,         // the radio's band is 136-174 MHz; the image's channels are at 440 MHz
    UnreadableBand,    // the radio's band bytes are FF FF FF
    BackupReadFails,   // the radio falls silent during the read that backs it up
    GoneBeforeWrite,   // the port has vanished when the write opens it after the radio backup
    ProgramStalls,     // the reply holding row 42 pauses 20 ms half-way (in time), and the
                       // program is stopped 150 ms from its first half, in every read
};
// The automatic backup the folder holds afterwards, or that it could not be kept.
enum class Backup { None, Read, Write, NotKept };
// The radio backup of a write.
enum class Radio { None, Kept, NotKept };

constexpr int CorruptRow = 200;
constexpr int CorruptColumn = 3;
constexpr int CorruptAddress = CorruptRow * 16 + CorruptColumn;
constexpr int StalledRow = 42;

// Whether `packet` asks for the read block at `row`.
bool isReadOf(const QByteArray &packet, int row)
{
    return packet.size() == 4 && packet.at(0) == 'R' && uint8_t(packet.at(3)) == 0x40
           && ((uint8_t(packet.at(1)) << 8) | uint8_t(packet.at(2))) == row * 16;
}

// The rows a whole write sends and a short one (2..8) does not.
const QString RowsAfterRow8 = QStringLiteral("16-211, 224-231, 252-255");

bool isWritePacket(const QByteArray &packet)
{
    return packet.size() == 20 && packet.at(0) == 'W';
}

} // namespace

class TestTransferSession : public QObject
{
    Q_OBJECT

private slots:
    void policy_data()
    {
        QTest::addColumn<Job>("job");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<bool>("radioBackup");
        QTest::addColumn<Folder>("folder");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<TransferOutcome>("outcome");
        QTest::addColumn<Backup>("backup");
        QTest::addColumn<Radio>("radioKept");
        QTest::addColumn<VerifyState>("verified");
        QTest::addColumn<int>("differences");

        const auto row = [](const char *name, Job job, bool verify, bool radioBackup, Folder folder, Fault fault,
                            TransferOutcome outcome, Backup backup, Radio radioKept, VerifyState verified,
                            int differences) {
            QTest::newRow(name) << job << verify << radioBackup << folder << fault << outcome << backup << radioKept
                                << verified << differences;
        };
        using O = TransferOutcome;
        using V = VerifyState;
        const Radio R0 = Radio::None;
        // A read keeps the image read, once the read has completed; verify and
        // the radio backup are for writes only.
        row("read", Job::Read, false, false, Folder::None, Fault::None, O::Completed, Backup::None, R0, V::Off, 0);
        row("read, backup", Job::Read, false, true, Folder::Writable, Fault::None, O::Completed, Backup::Read, R0,
            V::Off, 0);
        row("read, verify asked, backup not kept", Job::Read, true, false, Folder::Unwritable, Fault::None,
            O::Completed, Backup::NotKept, R0, V::Off, 0);
        row("read, silent radio", Job::Read, false, false, Folder::Writable, Fault::SilentRadio, O::Stopped,
            Backup::None, R0, V::Off, 0);
        row("read, wrong entry reply", Job::Read, false, false, Folder::Writable, Fault::WrongEntryReply, O::Stopped,
            Backup::None, R0, V::Off, 0);
        row("read, port missing", Job::Read, false, false, Folder::Writable, Fault::PortMissing, O::PortError,
            Backup::None, R0, V::Off, 0);
        row("read, port lost", Job::Read, false, false, Folder::Writable, Fault::PortLost, O::Stopped, Backup::None,
            R0, V::Off, 0);
        row("read, short", Job::Read, false, false, Folder::Writable, Fault::ShortMode, O::Completed, Backup::Read,
            R0, V::Off, 0);
        // A reply the radio sent in time is whole when its deadline comes,
        // however late the program gets to it.
        row("read, the program stalls", Job::Read, false, false, Folder::None, Fault::ProgramStalls, O::Completed,
            Backup::None, R0, V::Off, 0);
        // A write keeps the image it is about to send once the radio has
        // answered, before the first data block; a backup that cannot be kept
        // never stops it. Attempts the radio never answers keep nothing.
        row("write", Job::Write, false, false, Folder::None, Fault::None, O::Completed, Backup::None, R0, V::Off, 0);
        row("write, verify, backup", Job::Write, true, false, Folder::Writable, Fault::None, O::Completed,
            Backup::Write, R0, V::Passed, 0);
        row("write, verify, backup not kept", Job::Write, true, false, Folder::Unwritable, Fault::None, O::Completed,
            Backup::NotKept, R0, V::Passed, 0);
        row("write, verify, silent radio", Job::Write, true, false, Folder::Writable, Fault::SilentRadio, O::Stopped,
            Backup::None, R0, V::Off, 0);
        row("write, wrong entry reply", Job::Write, false, false, Folder::Writable, Fault::WrongEntryReply,
            O::Stopped, Backup::None, R0, V::Off, 0);
        row("write, verify, corrupted row", Job::Write, true, false, Folder::Writable, Fault::CorruptRow,
            O::VerifyFailed, Backup::Write, R0, V::Failed, 1);
        row("write, corrupted row unseen", Job::Write, false, false, Folder::Writable, Fault::CorruptRow,
            O::Completed, Backup::Write, R0, V::Off, 0);
        row("write, verify, port missing", Job::Write, true, false, Folder::Writable, Fault::PortMissing,
            O::PortError, Backup::None, R0, V::Off, 0);
        row("write, verify, port lost", Job::Write, true, false, Folder::None, Fault::PortLost, O::Stopped,
            Backup::None, R0, V::Off, 0);
        // A write the radio answers in short mode sends rows 2..8 only: the
        // rest is named, never verified.
        row("write, verify, short", Job::Write, true, false, Folder::Writable, Fault::ShortMode, O::Completed,
            Backup::Write, R0, V::Partial, 0);
        row("write, short, backup not kept", Job::Write, false, false, Folder::Unwritable, Fault::ShortMode,
            O::Completed, Backup::NotKept, R0, V::Off, 0);
        // Written, then the read back fails and is cancelled: written, not verified.
        row("write, verify read fails", Job::Write, true, false, Folder::Writable, Fault::VerifyReadFails,
            O::Completed, Backup::Write, R0, V::NotDone, 0);
        // A verify read in short mode brings rows 2..13 only: the rest of what
        // was written is named, not verified.
        row("write, verify read short", Job::Write, true, false, Folder::Writable, Fault::VerifyReadShort,
            O::Completed, Backup::Write, R0, V::Partial, 0);
        // The radio's contents first, in a read of their own; nothing is
        // written unless they are kept.
        row("write, radio backup, verify", Job::Write, true, true, Folder::Writable, Fault::None, O::Completed,
            Backup::Write, Radio::Kept, V::Passed, 0);
        row("write, radio backup, automatic ones off", Job::Write, false, true, Folder::None, Fault::None,
            O::Completed, Backup::None, Radio::Kept, V::Off, 0);
        row("write, radio backup not kept", Job::Write, true, true, Folder::Unwritable, Fault::None, O::Refused,
            Backup::None, Radio::NotKept, V::Off, 0);
        row("write, radio backup read fails", Job::Write, true, true, Folder::Writable, Fault::BackupReadFails,
            O::Stopped, Backup::None, R0, V::Off, 0);
        row("write, radio backup, port gone before the write", Job::Write, true, true, Folder::Writable,
            Fault::GoneBeforeWrite, O::Stopped, Backup::None, Radio::Kept, V::Off, 0);
        // Rows 2..13 are no backup of the radio: nothing is kept, nothing written.
        row("write, radio backup, short", Job::Write, true, true, Folder::Writable, Fault::ShortMode, O::Refused,
            Backup::None, R0, V::Off, 0);
        row("write, radio backup, verify, the program stalls", Job::Write, true, true, Folder::Writable,
            Fault::ProgramStalls, O::Completed, Backup::Write, Radio::Kept, V::Passed, 0);
        // The band guard: the radio's own band against every channel sent.
        row("write, channels outside the radio's band", Job::Write, true, false, Folder::Writable, Fault::OtherBand,
            O::Refused, Backup::None, R0, V::Off, 0);
        row("write, radio backup, channels outside the band", Job::Write, false, true, Folder::Writable,
            Fault::OtherBand, O::Refused, Backup::None, Radio::Kept, V::Off, 0);
        row("write, band bytes unreadable", Job::Write, false, false, Folder::Writable, Fault::UnreadableBand,
            O::Completed, Backup::Write, R0, V::Off, 0);
        // The verify alone (fmcps-cli verify) writes nothing and keeps no backup.
        row("compare only", Job::CompareOnly, false, true, Folder::Writable, Fault::None, O::Completed, Backup::None,
            R0, V::Passed, 0);
        row("compare only, radio differs", Job::CompareOnly, false, false, Folder::Writable, Fault::CorruptRow,
            O::VerifyFailed, Backup::None, R0, V::Failed, 1);
        row("compare only, port missing", Job::CompareOnly, false, false, Folder::None, Fault::PortMissing,
            O::PortError, Backup::None, R0, V::NotDone, 0);
        row("compare only, short", Job::CompareOnly, false, false, Folder::None, Fault::ShortMode, O::Completed,
            Backup::None, R0, V::Partial, 0);
    }

    void policy()
    {
        QFETCH(Job, job);
        QFETCH(bool, verify);
        QFETCH(bool, radioBackup);
        QFETCH(Folder, folder);
        QFETCH(Fault, fault);
        QFETCH(TransferOutcome, outcome);
        QFETCH(Backup, backup);
        QFETCH(Radio, radioKept);
        QFETCH(VerifyState, verified);
        QFETCH(int, differences);

        ManualClock clock;
        RadioModel radio(Entry);
        FakeTransport port(&clock, &radio);
        RadioData image;
        fillRandom(image, 51);
        fillRandom(radio.memory, 52);
        // The radio's band holds every channel of the image, unless a fault says otherwise.
        MoveChannelsInto440(image);
        SetBand(radio.memory, 400, 480);
        if (job == Job::CompareOnly)
            radio.memory = RadioAfterWrite(image, radio.memory);
        const RadioData imageBefore = image;
        switch (fault) {
        case Fault::None:
        case Fault::PortLost:
        case Fault::VerifyReadFails:
        case Fault::VerifyReadShort:
        case Fault::BackupReadFails:
        case Fault::GoneBeforeWrite:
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
        case Fault::OtherBand:
            SetBand(radio.memory, 136, 174);
            break;
        case Fault::UnreadableBand:
            radio.memory.fill(0x0F0, 3, 0xFF);
            break;
        case Fault::ProgramStalls:
            radio.faults.stallRow = StalledRow;
            radio.faults.stallCount = 3;
            radio.faults.stallMs = 20;
            break;
        }
        const RadioData radioBefore = radio.memory;

        QTemporaryDir dir;
        TransferOptions options;
        options.direction = job == Job::Read ? CloneDirection::Read : CloneDirection::Write;
        options.entryString = Entry;
        options.device = QStringLiteral("/dev/radio");
        options.verify = verify;
        options.compareOnly = job == Job::CompareOnly;
        options.radioBackup = radioBackup;
        // The radio backup goes to the backup folder whether the automatic ones are on or not.
        options.radioBackupFolder = dir.filePath("backups");
        if (folder != Folder::None)
            options.backupFolder = dir.filePath("backups");
        if (folder == Folder::Unwritable)
            writeFile(dir.filePath("backups"), "a file where the folder should be");

        // Another program on the same machine tries the port whenever a part
        // of the session ends or begins: the port is kept for the session.
        FakeDevices devices;
        port.devices = &devices;
        FakeTransport otherProgram(&clock);
        otherProgram.devices = &devices;
        QStringList otherProgramGotIn;
        const auto tryPort = [&](const QString &when) {
            if (!otherProgram.open(options.device)) {
                otherProgramGotIn << when;
                otherProgram.close();
            }
        };
        // The program stops once in each read, from the first half of the reply holding row 42.
        qsizetype stalledAtPacket = -1;
        connect(&port, &LinkTransport::readyRead, &port, [&] {
            if (fault == Fault::ProgramStalls && !port.written.isEmpty() && port.written.size() != stalledAtPacket
                && isReadOf(port.written.last(), StalledRow)) {
                stalledAtPacket = port.written.size();
                port.stallProgram(150);
            }
        });

        TransferSession session(image, options, &port, &clock);
        QSignalSpy finished(&session, &TransferSession::finished);
        QSignalSpy portFailed(&session, &TransferSession::portFailed);
        bool cancelled = false;
        QList<TransferFailure> failures;
        // Packets out when each backup was kept, by kind.
        QMap<BackupKind, qsizetype> packetsAtBackup;
        // The user answers every Retry or Cancel question with Cancel.
        connect(&session, &TransferSession::failed, &session, [&](const TransferFailure &failure) {
            failures << failure;
            session.cancel();
            cancelled = true;
        });
        connect(&session, &TransferSession::backupKept, &session, [&](BackupKind kind) {
            packetsAtBackup[kind] = port.written.size();
            tryPort(QStringLiteral("after a backup"));
        });
        connect(&session, &TransferSession::stageCompleted, &session,
                [&] { tryPort(QStringLiteral("after a part")); });
        connect(&session, &TransferSession::packetSent, &session, [&] {
            if (fault == Fault::PortLost && port.written.size() == 20)
                clock.callAfter(0, &port, [&port] { port.pull(); });
        });
        connect(&session, &TransferSession::stageStarted, &session, [&](TransferStage stage) {
            tryPort(QStringLiteral("at the start of a part"));
            if (fault == Fault::VerifyReadFails && stage == TransferStage::Verify)
                radio.faults.silentFromRow = 130;
            if (fault == Fault::VerifyReadShort && stage == TransferStage::Verify)
                radio.faults.shortMode = true;
            if (fault == Fault::BackupReadFails && stage == TransferStage::RadioBackup)
                radio.faults.silentFromRow = 130;
            if (fault == Fault::GoneBeforeWrite && stage == TransferStage::Transfer)
                port.openFailure = PortFailure{PortFailureKind::Missing, QStringLiteral("/dev/radio"),
                                               QStringLiteral("No such file or directory")};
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
        // The transfer itself was short (a short radio backup refuses the write before it).
        QCOMPARE(result.shortTransfer,
                 fault == Fault::ShortMode && job != Job::CompareOnly && outcome == TransferOutcome::Completed);
        QVERIFY(!port.isOpen());
        if (result.verify == VerifyState::Failed)
            QCOMPARE(result.differences.first().subject, QStringLiteral("address 0xC83"));
        // What a partial verify names: the rows a short write did not send, or
        // those a short verify read did not bring back; rows 2..8 compared.
        const bool shortWrite = fault == Fault::ShortMode && job == Job::Write && result.writeBegun;
        QCOMPARE(RowRangesText(result.unwrittenRows), shortWrite ? RowsAfterRow8 : QString());
        const bool notReadBack = result.verify == VerifyState::Partial && !shortWrite;
        QCOMPARE(RowRangesText(result.uncomparedRows), notReadBack ? RowsAfterRow8 : QString());
        if (result.verify == VerifyState::Partial)
            QCOMPARE(RowRangesText(result.comparedRows), QStringLiteral("2-8"));
        if (result.verify == VerifyState::Passed)
            QCOMPARE(result.comparedRows, FullWriteRows());
        QCOMPARE(otherProgramGotIn, QStringList());
        if (fault == Fault::ProgramStalls)
            QCOMPARE(radio.faults.stallCount, 3 - (job == Job::Read ? 1 : 2));   // it did stall, in each read
        if (fault == Fault::GoneBeforeWrite) {
            QCOMPARE(failures.size(), 1);
            QCOMPARE(failures[0].kind, CloneFailure::PortLost);
            QCOMPARE(failures[0].stage, TransferStage::Transfer);
        }
        if (fault == Fault::BackupReadFails)
            QCOMPARE(failures.value(0).stage, TransferStage::RadioBackup);

        // The band guard: what it found, and that it refused before any data block.
        if (job == Job::Write && (outcome == TransferOutcome::Completed || fault == Fault::OtherBand)) {
            QVERIFY(result.bandCheck.has_value());
            QCOMPARE(result.bandCheck->radioBand.has_value(), fault != Fault::UnreadableBand);
            const bool checked = fault == Fault::OtherBand;
            QCOMPARE(result.bandCheck->outside.size(), checked ? StoredChannels(image).size() : 0);
            QCOMPARE(result.refusal, checked ? WriteRefusal::OutsideBand : WriteRefusal::None);
        }
        if (outcome == TransferOutcome::Refused)
            QCOMPARE(result.refusal, fault == Fault::OtherBand   ? WriteRefusal::OutsideBand
                                     : fault == Fault::ShortMode ? WriteRefusal::RadioBackupShort
                                                                 : WriteRefusal::RadioBackupNotKept);

        // The backups: where they are, what they hold, and for a write that
        // they came before the first data block (the write's after the radio
        // had answered).
        const QList<BackupEntry> kept = BackupStore(dir.filePath("backups")).list();
        QCOMPARE(result.backupError.isEmpty(), backup != Backup::NotKept);
        QCOMPARE(result.radioBackupError.isEmpty(), radioKept != Radio::NotKept);
        const int automatic = backup == Backup::Read || backup == Backup::Write ? 1 : 0;
        QCOMPARE(kept.size(), automatic + (radioKept == Radio::Kept ? 1 : 0));
        for (const BackupEntry &entry : kept) {
            if (entry.kind == BackupKind::Radio) {
                QCOMPARE(entry.path, result.radioBackupPath);
                // Rows 2..255 as the radio held them. Rows 0 and 1, never
                // read, hold the default frequency of the radio's band (its
                // lower limit + 25 kHz, both halves) and are erased beyond it:
                // nothing of the image being written.
                QCOMPARE(readFile(entry.path).mid(0x20), radioBefore.toByteArray().mid(0x20));
                const QByteArray bandDefault = fault == Fault::OtherBand ? "00 25 60 13 00 25 60 13"   // 136.025 MHz
                                                                         : "00 25 00 40 00 25 00 40";  // 400.025 MHz
                QCOMPARE(readFile(entry.path).left(0x20).toHex(' '), bandDefault + QByteArray(" ff").repeated(24));
            } else {
                QCOMPARE(entry.kind, backup == Backup::Read ? BackupKind::Read : BackupKind::Write);
                QCOMPARE(entry.path, result.backupPath);
                QCOMPARE(readFile(entry.path), image.toByteArray());
            }
        }
        for (auto it = packetsAtBackup.cbegin(); it != packetsAtBackup.cend(); ++it) {
            if (it.key() == BackupKind::Read)
                continue;
            const QList<QByteArray> before = port.written.mid(0, it.value());
            QVERIFY(std::none_of(before.cbegin(), before.cend(), isWritePacket));
            if (it.key() == BackupKind::Write)
                QVERIFY(before.size() > 1);   // the radio has answered the entry string
        }
        QCOMPARE(result.writeBegun, radio.writeCount() > 0);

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
        if (job == Job::Write && result.writeBegun && outcome != TransferOutcome::Stopped) {
            RadioData expected = RadioAfterWrite(image, radioBefore,
                                                 fault == Fault::ShortMode ? ClonePlan::ShortRowLimit
                                                                           : ClonePlan::WriteRowLimit);
            if (fault == Fault::CorruptRow)
                expected.set(CorruptAddress, expected.at(CorruptAddress) ^ 1);
            QCOMPARE(FirstDifference(radio.memory, expected), QString());
        }
        // A refused write, or one stopped before its first data block, leaves the radio as it was.
        if (job == Job::CompareOnly || outcome == TransferOutcome::PortError || outcome == TransferOutcome::Refused
            || !result.writeBegun) {
            QCOMPARE(radio.writeCount(), 0);
            QCOMPARE(FirstDifference(radio.memory, radioBefore), QString());
        }
        // The radio is entered once per part: the radio backup, the transfer, the verify.
        const int parts = (radioBackup && job == Job::Write ? 1 : 0) + (job != Job::CompareOnly ? 1 : 0)
                          + (job != Job::Read && verified != VerifyState::Off ? 1 : 0);
        if (outcome == TransferOutcome::Completed || outcome == TransferOutcome::VerifyFailed)
            QCOMPARE(radio.endCount(), verified == VerifyState::NotDone ? parts - 1 : parts);
        // The guard costs no packet: a plain write is the entry string, the two
        // set-up reads, the data blocks and the end command.
        if (job == Job::Write && !radioBackup && !verify && fault == Fault::None)
            QCOMPARE(port.written.size(), 3 + FullWriteRows().size() + 1);

        // The port is free once the session has ended; a write whose verify
        // found differences keeps it for writing again, until it is let go.
        if (outcome == TransferOutcome::VerifyFailed) {
            QVERIFY(otherProgram.open(options.device).has_value());
            session.cancel();
        }
        QVERIFY(!otherProgram.open(options.device).has_value());
    }

    // A second session started while one runs (a read begun the moment the
    // first has kept its radio backup) finds the port kept before it sends
    // anything; the first goes on undisturbed.
    void secondSessionFindsThePortKept()
    {
        ManualClock clock;
        RadioModel radio(Entry);
        SetBand(radio.memory, 400, 480);
        FakeDevices devices;
        FakeTransport port(&clock, &radio);
        FakeTransport otherPort(&clock, &radio);
        port.devices = &devices;
        otherPort.devices = &devices;
        RadioData image = ImageWithChannels({{"1", "446.00625"}});
        QTemporaryDir dir;
        TransferOptions options;
        options.direction = CloneDirection::Write;
        options.entryString = Entry;
        options.device = QStringLiteral("/dev/radio");
        options.radioBackup = true;
        options.radioBackupFolder = dir.filePath("backups");
        TransferSession session(image, options, &port, &clock);
        RadioData readImage;
        TransferOptions readOptions = options;
        readOptions.direction = CloneDirection::Read;
        TransferSession other(readImage, readOptions, &otherPort, &clock);
        QList<PortFailure> otherFailures;
        connect(&other, &TransferSession::portFailed, &other,
                [&](TransferStage, const PortFailure &failure) { otherFailures << failure; });
        connect(&session, &TransferSession::backupKept, &session, [&](BackupKind kind) {
            if (kind == BackupKind::Radio)
                other.start();
        });
        QSignalSpy finished(&session, &TransferSession::finished);
        session.start();
        QVERIFY(clock.advanceUntil([&] { return !finished.isEmpty(); }, 120000));
        QCOMPARE(otherFailures.size(), 1);
        QCOMPARE(otherFailures[0].kind, PortFailureKind::Busy);
        QCOMPARE(otherFailures[0].device, QStringLiteral("/dev/radio"));
        QCOMPARE(other.result().outcome, TransferOutcome::PortError);
        QCOMPARE(otherPort.openCount, 0);
        QCOMPARE(session.result().outcome, TransferOutcome::Completed);
        QCOMPARE(session.result().verify, VerifyState::Passed);
        QCOMPARE(radio.entryCount(), 3);   // the radio backup, the write, the verify
    }

    // A verify that found differences offers the write again: it runs with
    // its band guard and verify, without reading the radio's contents again,
    // and the same image is not kept as a second write backup.
    void writeAgainAfterVerifyFailed()
    {
        ManualClock clock;
        RadioModel radio(Entry);
        FakeTransport port(&clock, &radio);
        RadioData image = ImageWithChannels({{"1", "446.00625"}});
        SetBand(radio.memory, 400, 480);
        radio.faults.corruptRow = CorruptRow;
        QTemporaryDir dir;
        TransferOptions options;
        options.direction = CloneDirection::Write;
        options.entryString = Entry;
        options.device = QStringLiteral("/dev/radio");
        options.backupFolder = dir.filePath("backups");
        options.radioBackup = true;
        options.radioBackupFolder = dir.filePath("backups");
        TransferSession session(image, options, &port, &clock);
        QList<TransferResult> results;
        QList<TransferStage> stages;
        connect(&session, &TransferSession::stageStarted, &session, [&](TransferStage stage) { stages << stage; });
        connect(&session, &TransferSession::finished, &session, [&](const TransferResult &result) {
            results << result;
            if (results.size() == 1) {
                radio.faults.corruptRow = -1;   // the radio stores it right this time
                session.writeAgain();
            }
        });
        session.start();
        QVERIFY(clock.advanceUntil([&] { return results.size() == 2; }, 120000));
        QCOMPARE(results[0].outcome, TransferOutcome::VerifyFailed);
        QCOMPARE(results[1].outcome, TransferOutcome::Completed);
        QCOMPARE(results[1].verify, VerifyState::Passed);
        QVERIFY(results[1].differences.isEmpty());
        const QList<TransferStage> expected{TransferStage::RadioBackup, TransferStage::Transfer, TransferStage::Verify,
                                            TransferStage::Transfer, TransferStage::Verify};
        QCOMPARE(stages, expected);
        QCOMPARE(radio.entryCount(), 5);
        QCOMPARE(FirstDifference(radio.memory, RadioAfterWrite(image, radio.memory)), QString());
        const QList<BackupEntry> kept = BackupStore(dir.filePath("backups")).list();
        QCOMPARE(kept.size(), 2);   // the radio's contents and one write backup
        QCOMPARE(results[1].backupPath, results[0].backupPath);
        QVERIFY(!port.isOpen());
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
