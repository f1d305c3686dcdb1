#pragma once

#include "data/RadioData.h"
#include "link/ClonePlan.h"
#include "link/PortFailure.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class LinkClock;
class LinkTransport;

// What a transfer needs to know before it starts.
struct CloneParams
{
    CloneDirection direction = CloneDirection::Read;
    QByteArray entryString;     // the 7 bytes that put the radio into programming mode
    QString port;               // the device to open: "/dev/ttyUSB0", "COM3"

    // The parameters of the Read and Write commands.
    static CloneParams forRead(const QByteArray &entry, const QString &port);
    static CloneParams forWrite(const QByteArray &entry, const QString &port);
};

// Where a transfer is. Every exchange phase names the packet that is due or
// whose reply is awaited; the current row says which block.
enum class ClonePhase {
    Idle,         // not started, cancelled, or the port could not be set up
    Entry,        // the programming-mode entry string; the radio answers 0x06 and a mode byte
    BandRowRead,  // set-up read of row 15: the radio's own band limits (bandRowRead())
    Row8Read,     // set-up read of row 8: the radio's own bytes for the row-8 patch
    Block,        // the data block at the current row
    Acknowledge,  // read only: 0x06 for the block just received; the radio echoes 0x06
    End,          // the end command
    Done,         // the end command has gone out; completion is reported 200 ms later
    Failed,       // a reply was missing or wrong; halted until Retry or Cancel
};

// Why a transfer stopped without completing.
enum class CloneFailure {
    NoReply,            // nothing arrived within the time-out
    IncompleteReply,    // a reply stayed short ~100 ms after its first byte
    WrongEntryReply,    // the entry reply did not start with 0x06
    WrongAcknowledge,   // the answer to an acknowledgement was not 0x06
    PortLost,           // the port went away during the transfer: the radio or the cable is gone
    WriteFailed,        // the port refused the packet
};

// The clone protocol: one read of the radio into a RadioData, or one write of it
// into the radio, over a LinkTransport, timed by a LinkClock. The Sender, the
// Receiver and the Watchdog are one state machine driven by three events:
// bytes arrived, a timer fired, and the user's Start/Retry/Cancel.
//
// Usage (TransferSession drives one engine for a transfer and one for its verify):
//   CloneEngine engine(image, CloneParams::forRead(entry, "1"));
//   connect progress -> bar and label; finished -> completion message;
//   failed -> ask Retry (engine.retry()) or Cancel (engine.cancel());
//   portError -> say why the port cannot be opened; engine.start();
// The engine never blocks: every wait is a timer on the caller's event loop.
// Slots may call cancel() or retry() at any moment; to destroy the engine from
// within one of its own signals, use deleteLater().
class CloneEngine : public QObject
{
    Q_OBJECT
public:
    // Timing, in milliseconds.
    static constexpr int SendDelayMs = 1;        // from a handled reply to the next packet
    static constexpr int EntryTimeoutMs = 2000;  // no reply to the entry string
    static constexpr int StepTimeoutMs = 3000;   // no reply to any other packet
    static constexpr int EndDelayMs = 200;       // after the end command, before completion
    static constexpr int FailDelayMs = 1;        // from a bad reply to the Watchdog
    // A reply must be whole ten looks of 10 ms after its first byte, about
    // 100 ms. Each look is a timer of its own, so a program stopped for a
    // while (a busy PC, a slow wake-up) loses one look, not the whole wait.
    static constexpr int ReplyPollMs = 10;
    static constexpr int ReplyPolls = 10;
    static constexpr int ReplyCompleteMs = ReplyPolls * ReplyPollMs;
    static constexpr int MaxConnectRetries = 5;

    // Production engine: a serial port and the event loop's timers.
    CloneEngine(RadioData &data, const CloneParams &params, QObject *parent = nullptr);
    // Engine on a given transport and clock (not owned; they must outlive it).
    CloneEngine(RadioData &data, const CloneParams &params, LinkTransport *transport,
                LinkClock *clock, QObject *parent = nullptr);
    ~CloneEngine() override;

    // (Re)opens the port and starts from the entry string. A port that cannot
    // be opened gives portError() and nothing else.
    void start();
    // After failed(): the whole transfer again from the entry string on the
    // open port (the port is reopened if it was lost).
    void retry();
    // Stops at once, at any moment, and closes the port. No signal follows.
    void cancel();

    // State, for the diagnostic trace and the tests.
    const CloneParams &params() const { return m_params; }
    ClonePhase phase() const { return m_phase; }
    // The phase in which the transfer failed (meaningful in Failed).
    ClonePhase failedPhase() const { return m_failedPhase; }
    // The row of the current data block: the block due or awaited in Block,
    // the block just received in Acknowledge.
    int row() const { return m_row; }
    // The row limit in effect: the direction's, or 8 after a short-mode entry reply.
    int rowLimit() const { return m_rowLimit; }
    int connectRetries() const { return m_connectRetries; }
    // The Sender's timer is armed: a packet goes out on the next tick.
    bool sendPending() const { return m_sendTimer.armed; }
    // The radio answered the entry in short mode (0x30): the row limit was
    // lowered, and only rows 2..13 (read) or 2..8 (write) are transferred.
    bool isShortTransfer() const { return m_rowLimit < ClonePlan::RowLimit(m_params.direction); }
    const std::array<uint8_t, 16> &radioRow8() const { return m_radioRow8; }
    // The radio's own row 15 (0x0F0..0x0FF, the band limits) as it answered
    // the set-up read of this attempt.
    const std::array<uint8_t, 16> &radioBandRow() const { return m_radioBandRow; }
    float progressValue() const { return m_barValue; }
    QString percentText() const { return m_percentText; }
    LinkTransport &transport() const { return *m_transport; }

signals:
    // New progress: bar value 0..100 and its text ("0%" at a (re)start, else
    // "66.67%"; "100.00%" once the end command is due).
    void progress(float value, const QString &percentText);
    // The transfer completed (200 ms after the end command); the port is closed.
    void finished(CloneDirection direction);
    // The transfer stopped and needs the user's choice: retry() or cancel().
    // `reason` is one English line for logs and the command line.
    void failed(CloneFailure kind, const QString &reason);
    // The port could not be set up, for the reason given.
    void portError(const PortFailure &failure);
    // The radio has answered the set-up read of row 15 (radioBandRow()); no
    // data block has gone out yet. A slot may cancel() here: nothing follows.
    void bandRowRead();
    // Diagnostic trace: each packet as written, each reply as read.
    void packetSent(const QByteArray &packet);
    void replyRead(const QByteArray &bytes);

private:
    // A one-shot call on the clock cannot be taken back: each carries the
    // generation it was armed with, and disarming moves the generation on, so
    // a late call is recognised and ignored.
    struct TimerSlot
    {
        unsigned generation = 0;
        bool armed = false;

        unsigned arm() { armed = true; return ++generation; }
        void disarm() { armed = false; ++generation; }
        // Whether the call armed with `g` is still wanted; it is used up then.
        bool fire(unsigned g)
        {
            if (!armed || g != generation)
                return false;
            armed = false;
            return true;
        }
    };

    void openPortAndRestart();
    void restartTransfer();
    void onSendTimer(unsigned generation);
    void onBytesArrived();
    void onReplyPoll(unsigned generation);
    void armReplyPoll();
    void onOvertime(unsigned generation);
    void onPortLost(const QString &reason);

    QByteArray buildPacket() const;
    int expectedReplyLength() const;
    void takeReply();
    void handleReply(const QByteArray &reply);
    void handleBlockReply(const QByteArray &reply);
    void toNextBlockOrEnd();
    void updateProgress();
    void fail(CloneFailure kind, const QString &reason);

    void armSend();
    void armOvertime(int ms);
    void stopAll();
    QString stepText(ClonePhase phase) const;
    void setProgress(float value, const QString &text);

    RadioData &m_data;
    CloneParams m_params;
    std::unique_ptr<LinkTransport> m_ownTransport;
    std::unique_ptr<LinkClock> m_ownClock;
    LinkTransport *m_transport = nullptr;
    LinkClock *m_clock = nullptr;

    ClonePhase m_phase = ClonePhase::Idle;
    ClonePhase m_failedPhase = ClonePhase::Idle;
    int m_row = ClonePlan::FirstRow;
    std::optional<int> m_nextRow;   // the block after the current one; none: the end command
    int m_rowLimit = ClonePlan::ReadRowLimit;
    int m_connectRetries = 0;
    std::array<uint8_t, 16> m_radioRow8{};
    std::array<uint8_t, 16> m_radioBandRow{};
    float m_barValue = 0.0f;
    QString m_percentText;

    bool m_awaitingReply = false;   // the last packet's reply is awaited (receive threshold 1)
    QByteArray m_reply;             // the reply so far, once its first byte has arrived
    CloneFailure m_failureKind = CloneFailure::NoReply;
    QString m_failureReason;

    TimerSlot m_sendTimer;       // the Sender's 1 ms tick
    TimerSlot m_overtimeTimer;   // the Watchdog: time-outs, failures, completion
    TimerSlot m_replyPoll;       // the next look at a reply whose first byte has arrived
    int m_replyPolls = 0;        // looks taken at the reply so far
};
