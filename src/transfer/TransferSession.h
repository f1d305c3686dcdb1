#pragma once

#include "foundation/Language.h"
#include "data/RadioData.h"
#include "link/CloneEngine.h"
#include "link/PortFailure.h"
#include "tools/BackupStore.h"
#include "tools/ImageDiff.h"
#include "transfer/BandGuard.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class LinkClock;
class LinkTransport;

// What one session does; the caller reads it from its settings and options.
struct TransferOptions
{
    CloneDirection direction = CloneDirection::Read;
    QByteArray entryString;   // the radio's 7-byte entry string, already checked
    QString device;           // the port to open: "/dev/ttyUSB0", "COM3"
    QString backupFolder;     // where the automatic backups go (the image read or written); empty: none are kept
    // A write first reads the whole radio (the radio is entered twice) and
    // keeps what it held as a radio backup in `radioBackupFolder`; nothing is
    // written unless that backup is kept, whole and from the radio alone.
    bool radioBackup = false;
    QString radioBackupFolder;
    bool verify = true;       // a write is read back and compared
    // The verify of a write alone (fmcps-cli verify): the radio is read and
    // compared with the image as a write of it would leave it. Nothing is
    // written and no backup is kept; `direction`, `verify` and `radioBackup`
    // do not count.
    bool compareOnly = false;
    Language language = Language::English;   // the words of the verify's differences
};

// The parts of a session, in the order they run.
enum class TransferStage {
    RadioBackup,  // a write's read of what the radio holds, before anything is written
    Transfer,     // the read or the write itself
    Verify,       // the read that checks a write
};

// How a session ended, or where it stands while it runs.
enum class TransferOutcome {
    NotStarted,     // start() was never called: nothing was sent
    PortError,      // the port could not be set up: nothing was sent
    Completed,      // the transfer completed (a write: verified, or not verified)
    VerifyFailed,   // the write completed, but the radio does not hold what was written
    Stopped,        // started, then failed or cancelled before completing
    Refused,        // a write that never began (`refusal` says why): nothing was written
};

// Why a write was refused before its first data block.
enum class WriteRefusal {
    None,
    RadioBackupNotKept,   // the radio's contents were read, but could not be kept (`radioBackupError`)
    RadioBackupShort,     // the radio answered the backup read in short mode (0x30) and sent rows 2..13 only
    OutsideBand,          // channels lie outside the radio's band (`bandCheck`)
};

// What the verify of a write found.
enum class VerifyState {
    Off,       // not asked for, or not a write
    NotDone,   // asked for, but the read back did not complete
    Passed,    // the whole memory was written, and every written row read back as it was written
    Partial,   // the rows compared (`comparedRows`) hold what was written, but not the
               // whole memory was checked: `unwrittenRows` were not written (the radio
               // answered the write in short mode), or `uncomparedRows` were not read
               // back (it answered the verify read so)
    Failed,    // the radio holds other bytes (`differences`)
};

struct TransferResult
{
    TransferOutcome outcome = TransferOutcome::NotStarted;
    // The radio answered the transfer's entry in short mode (0x30) and so
    // took part of its memory only.
    bool shortTransfer = false;
    // Rows a whole write sends that this one did not (a write the radio
    // answered in short mode sends rows 2..8 only): the radio keeps its own there.
    QList<int> unwrittenRows;
    QString backupPath;    // the backup kept; empty when none was
    QString backupError;   // why a backup could not be kept; empty when kept or none wanted
    QString radioBackupPath;    // the radio's contents kept before a write; empty when none were
    QString radioBackupError;   // why they could not be kept
    // A data block of the write has gone out: the radio may hold part of the image.
    bool writeBegun = false;
    WriteRefusal refusal = WriteRefusal::None;
    // The band guard of a write, once the radio has answered the read of its band row.
    std::optional<BandCheck> bandCheck;
    VerifyState verify = VerifyState::Off;
    QList<ImageDifference> differences;      // what the verify found, in the options' language
    QList<int> comparedRows;                 // rows written, read back and compared
    QList<int> uncomparedRows;               // rows written but not read back by the verify
    std::optional<PortFailure> portFailure;  // the port that could not be opened
};

// A failure that waits for the user's choice: retry() or cancel().
struct TransferFailure
{
    TransferStage stage = TransferStage::Transfer;
    CloneFailure kind = CloneFailure::NoReply;
    ClonePhase phase = ClonePhase::Entry;   // the phase the transfer failed in
    int row = 0;                            // the data block's row at that moment
    QString reason;                         // one English line, for logs and the command line
    // For the diagnostic trace: the Sender's timer was armed; bytes waiting
    // on the port in each direction.
    bool sendPending = false;
    qint64 waitingInput = 0;
    qint64 waitingOutput = 0;
};

Q_DECLARE_METATYPE(TransferResult)
Q_DECLARE_METATYPE(TransferFailure)

// One read or one write of the radio with everything around it:
// - the port is kept for the whole session (LinkTransport::hold): no other
//   program can open it between the radio backup, the write and the verify,
//   nor between the attempts of one part;
// - a write with `radioBackup` first reads the whole radio into a scratch
//   image and keeps it as a radio backup, built from what the radio sent
//   alone; a read that fails, that the radio answers in short mode, or a
//   backup that cannot be kept stops the session before anything is written;
// - the automatic backup: a read keeps the image read; a write keeps the
//   image it is about to send once the radio has answered (after the entry
//   and the band guard, before the first data block). One that cannot be
//   saved is reported and never stops the transfer;
// - the band guard of a write: the radio's band row, read in the write's
//   set-up, against every channel the write sends; a channel outside it stops
//   the write before its first data block;
// - the transfer itself, and for a write the verify: a second transfer reads
//   the radio into a scratch copy of the image and the written rows it read
//   back are compared; written rows it did not read back, and rows a short
//   write did not send, are named, never counted as verified.
//
// The transfer window and fmcps-cli are two views of it: it speaks only in
// signals and a result, never shows anything and never blocks. A failure
// waits for retry() or cancel(), as the user chooses.
//
// Usage:
//   TransferSession session(image, options);
//   connect progress -> bar; failed -> ask, then retry() or cancel();
//   portFailed -> say why; finished -> say how it ended; session.start();
class TransferSession : public QObject
{
    Q_OBJECT
public:
    // A session on `image` (a read fills it). `transport` and `clock` (not
    // owned; they must outlive the session) replace the serial port and the
    // real timers, for tests.
    TransferSession(RadioData &image, const TransferOptions &options, LinkTransport *transport = nullptr,
                    LinkClock *clock = nullptr, QObject *parent = nullptr);
    ~TransferSession() override;

    const TransferOptions &options() const { return m_options; }
    // Verify after writing, as the user leaves it until Start; before start() only.
    void setVerify(bool on);
    // Back up the radio before writing, likewise.
    void setRadioBackup(bool on);

    // Starts the session, once: the radio backup of a write, then the transfer.
    void start();
    // After a write whose verify found differences (finished() with
    // VerifyFailed): the write again, with its band guard and verify (the
    // radio's contents are kept already).
    void writeAgain();
    // After failed(): the failed transfer again from the entry string.
    void retry();
    // Stops at once, at any moment, and closes the port. No signal follows;
    // result() says how far the session came.
    void cancel();

    TransferStage stage() const { return m_stage; }
    const TransferResult &result() const { return m_result; }

signals:
    // A part of the session begins (the verify read after a completed write).
    void stageStarted(TransferStage stage);
    // Progress of the running part: bar value 0..100 and its text ("0%" at a
    // (re)start, else "66.67%"; "100.00%" once the end command is due).
    void progress(TransferStage stage, float value, const QString &percentText);
    // The entry string goes out: attempt `attempt` of the `attempts` this
    // round has (six, fewer after a Retry, which has the attempts left).
    void connecting(int attempt, int attempts);
    // The radio has answered the entry string.
    void connected();
    // A backup of `kind` was kept at `path`, or could not be (`error`).
    void backupKept(BackupKind kind, const QString &path, const QString &error);
    // A part completed (the end command's 200 ms have passed); whether the
    // radio answered in short mode.
    void stageCompleted(TransferStage stage, bool shortTransfer);
    // A failure that needs the user's choice: retry() or cancel().
    void failed(const TransferFailure &failure);
    // The port could not be set up, or another program has it; the session
    // has stopped (result()).
    void portFailed(TransferStage stage, const PortFailure &failure);
    // The session has ended by itself: completed, the verify found
    // differences, or a write was refused.
    void finished(const TransferResult &result);
    // Diagnostic trace: each packet as written, each reply as read.
    void packetSent(const QByteArray &packet);
    void replyRead(const QByteArray &bytes);

private:
    // Starts `stage` with a new engine moving `data` in `direction`.
    void runStage(TransferStage stage, RadioData &data, CloneDirection direction);
    void startTransfer();
    void startVerify();
    // The automatic backup of `kind` (read or write), when a folder is given.
    void keepBackup(BackupKind kind);
    void keepRadioBackup();
    void finishVerify(const CloneEngine &engine);
    void refuse(WriteRefusal refusal);
    // The session has ended by itself: the port is let go, then finished().
    void end();
    // The part a session starts with.
    TransferStage firstStage() const;
    void onBandRowRead(CloneEngine &engine);
    void onPacketSent(const CloneEngine &engine, const QByteArray &packet);
    void onFinished(TransferStage stage, const CloneEngine &engine);
    void onFailed(TransferStage stage, const CloneEngine &engine, CloneFailure kind, const QString &reason);
    void onPortError(TransferStage stage, const CloneEngine &engine, const PortFailure &failure);
    // The engine of the part that runs now.
    CloneEngine *current() const { return m_engines[size_t(m_stage)].get(); }

    RadioData &m_image;
    TransferOptions m_options;
    // The port every part goes through, held from start() to the end: the
    // serial port, or the one given for tests. Declared before the engines,
    // which close it when they go.
    std::unique_ptr<LinkTransport> m_ownTransport;
    LinkTransport *m_transport = nullptr;
    LinkClock *m_clock = nullptr;   // nullptr: each engine uses the event loop's timers
    // One engine per stage, kept until the session ends: a stage starts the
    // next from within its engine's last signal.
    std::array<std::unique_ptr<CloneEngine>, 3> m_engines;
    RadioData m_radioCopy;   // the radio's contents, as the radio backup read them
    RadioData m_readBack;    // the radio as the verify read it
    QList<int> m_writtenRows;   // the rows the write sent (all of a full write, 2..8 of a short one)

    TransferStage m_stage = TransferStage::Transfer;
    TransferResult m_result;
    bool m_started = false;
    bool m_sentAnything = false;   // a packet has gone out on the port
    // Automatic connection attempts used before this round (a stage's start
    // or a Retry), so each round counts its own; and whether the radio has
    // answered in it.
    int m_attemptBase = 0;
    bool m_connected = false;
};
