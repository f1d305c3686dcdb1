#pragma once

#include "foundation/Language.h"
#include "data/RadioData.h"
#include "link/CloneEngine.h"
#include "link/PortFailure.h"
#include "tools/BackupStore.h"
#include "tools/ImageDiff.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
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
    QString backupFolder;     // where backups go; empty: none are kept
    bool verify = true;       // a write is read back and compared
    // The verify of a write alone (fmcps-cli verify): the radio is read and
    // compared with the image as a write of it would leave it. Nothing is
    // written and no backup is kept; `direction` and `verify` do not count.
    bool compareOnly = false;
    Language language = Language::English;   // the words of the verify's differences
};

// The parts of a session, in the order they run.
enum class TransferStage {
    Transfer,   // the read or the write itself
    Verify,     // the read that checks a write
};

// How a session ended, or where it stands while it runs.
enum class TransferOutcome {
    NotStarted,     // start() was never called: nothing was sent
    PortError,      // the port could not be set up: nothing was sent
    Completed,      // the transfer completed (a write: verified, or not verified)
    VerifyFailed,   // the write completed, but the radio does not hold what was written
    Stopped,        // started, then failed or cancelled before completing
};

// What the verify of a write found.
enum class VerifyState {
    Off,       // not asked for, or not a write
    NotDone,   // asked for, but the read back did not complete
    Passed,    // the written rows read back as they were written
    Failed,    // the radio holds other bytes (`differences`)
};

struct TransferResult
{
    TransferOutcome outcome = TransferOutcome::NotStarted;
    // The radio answered the transfer's entry in short mode (0x30) and so
    // took part of its memory only.
    bool shortTransfer = false;
    QString backupPath;    // the backup kept; empty when none was
    QString backupError;   // why a backup could not be kept; empty when kept or none wanted
    VerifyState verify = VerifyState::Off;
    QList<ImageDifference> differences;      // what the verify found, in the options' language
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

// One read or one write of the radio with everything around it: the backup
// (a read keeps the image read, a write the image it is about to send, before
// the first byte goes out; one that cannot be saved is reported and never
// stops the transfer), the transfer itself, and for a write the verify: a
// second transfer reads the radio into a scratch copy of the image and the
// written rows are compared.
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

    // Starts the session, once: the backup of a write, then the transfer.
    void start();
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
    // A backup was kept at `path`, or could not be (`error`).
    void backupKept(const QString &path, const QString &error);
    // A part completed (the end command's 200 ms have passed); whether the
    // radio answered in short mode.
    void stageCompleted(TransferStage stage, bool shortTransfer);
    // A failure that needs the user's choice: retry() or cancel().
    void failed(const TransferFailure &failure);
    // The port could not be set up; the session has stopped (result()).
    void portFailed(TransferStage stage, const PortFailure &failure);
    // The session has ended by itself: completed, or the verify found differences.
    void finished(const TransferResult &result);
    // Diagnostic trace: each packet as written, each reply as read.
    void packetSent(const QByteArray &packet);
    void replyRead(const QByteArray &bytes);

private:
    std::unique_ptr<CloneEngine> makeEngine(RadioData &data, CloneDirection direction, TransferStage stage);
    void runStage(TransferStage stage, CloneEngine &engine);
    void startVerify();
    void keepBackup(BackupKind kind);
    void onPacketSent(const CloneEngine &engine, const QByteArray &packet);
    void onFinished(TransferStage stage, const CloneEngine &engine);
    void onFailed(TransferStage stage, const CloneEngine &engine, CloneFailure kind, const QString &reason);
    void onPortError(TransferStage stage, const PortFailure &failure);
    // The engine of the part that runs now.
    CloneEngine *current() const { return m_verifyEngine ? m_verifyEngine.get() : m_engine.get(); }

    RadioData &m_image;
    TransferOptions m_options;
    LinkTransport *m_transport = nullptr;   // for tests; nullptr: each engine makes its own
    LinkClock *m_clock = nullptr;
    std::unique_ptr<CloneEngine> m_engine;         // the transfer
    std::unique_ptr<CloneEngine> m_verifyEngine;   // the verify read, once it has started
    RadioData m_readBack;                          // the radio as the verify read it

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
