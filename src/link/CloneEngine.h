#pragma once

#include "data/RadioData.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class LinkClock;
class LinkTransport;

// Direction of a transfer (CloneDirection).
constexpr uint8_t CloneRead = 0;
constexpr uint8_t CloneWrite = 1;

// What a transfer needs to know before it starts.
struct CloneParams
{
    uint8_t CloneDirection = CloneRead;
    int16_t DataStep = 2;       // row of the first data block
    int16_t ExitStep = 252;     // block-row limit: 252 for a read, 255 for a write
    QByteArray EntryString;     // the 7 bytes that put the radio into programming mode
    QString port;               // the device to open: "/dev/ttyUSB0", "COM3"

    // The parameters of the Read and Write commands.
    static CloneParams forRead(const QByteArray &entry, const QString &port);
    static CloneParams forWrite(const QByteArray &entry, const QString &port);
};

// Why a transfer stopped without completing.
enum class CloneFailure {
    NoReply,            // nothing arrived within the time-out
    IncompleteReply,    // a reply stayed short ~100 ms after its first byte
    WrongEntryReply,    // the entry reply did not start with 0x06
    WrongAcknowledge,   // the answer to an acknowledgement was not 0x06
    PortLost,           // the port went away during the transfer
    WriteFailed,        // the port refused the packet
};

// The clone protocol: one read of the radio into a RadioData, or one write of it
// into the radio, over a LinkTransport, timed by a LinkClock. The Sender, the
// Receiver and the Watchdog are one state machine driven by three events:
// bytes arrived, a timer fired, and the user's Start/Retry/Cancel.
//
// Usage (the transfer window and the CLI are two views of the same signals):
//   CloneEngine engine(image, CloneParams::forRead(entry, "1"));
//   connect progress -> bar and label; finished -> completion message;
//   failed -> ask Retry (engine.Retry()) or Cancel (engine.Cancel());
//   portError -> show the text; engine.Start();
// The engine never blocks: every wait is a timer on the caller's event loop.
// Slots may call Cancel() or Retry() at any moment; to destroy the engine from
// within one of its own signals, use deleteLater().
class CloneEngine : public QObject
{
    Q_OBJECT
public:
    // Step markers (CurStep, NextStep); 2..255 are block rows.
    static constexpr int16_t StepEntry = -2;
    static constexpr int16_t StepBandRow = -6;   // set-up read of row 15, discarded
    static constexpr int16_t StepRow8 = -10;     // set-up read of row 8 into RadioRow8
    static constexpr int16_t StepAck = -9;       // read only: acknowledge the block
    static constexpr int16_t StepEnd = 800;

    // Timing, in milliseconds.
    static constexpr int SendDelayMs = 1;        // from a handled reply to the next packet
    static constexpr int EntryTimeoutMs = 2000;  // no reply to the entry string
    static constexpr int StepTimeoutMs = 3000;   // no reply at any other step
    static constexpr int EndDelayMs = 200;       // after the end command, before completion
    static constexpr int FailDelayMs = 1;        // from a bad reply to the Watchdog
    static constexpr int ReplyCompleteMs = 100;  // a reply must be whole this long after its first byte
    static constexpr uint8_t MaxConnectRetries = 5;

    // Production engine: a serial port and the event loop's timers.
    CloneEngine(RadioData &data, const CloneParams &params, QObject *parent = nullptr);
    // Engine on a given transport and clock (not owned; they must outlive it).
    CloneEngine(RadioData &data, const CloneParams &params, LinkTransport *transport,
                LinkClock *clock, QObject *parent = nullptr);
    ~CloneEngine() override;

    // TransferDatas: (re)opens the port and starts from the entry string. A port
    // that cannot be opened gives portError() and nothing else.
    void Start();
    // RestartTransfer after failed(): the whole transfer again from the entry
    // string on the open port (the port is reopened if it was lost).
    void Retry();
    // Stops at once, at any moment, and closes the port. No signal follows.
    void Cancel();

    // State, for the diagnostic trace and the tests.
    const CloneParams &params() const { return m_params; }
    int16_t CurStep() const { return m_curStep; }
    int16_t NextStep() const { return m_nextStep; }
    int16_t ExitStep() const { return m_exitStep; }
    // The radio answered the entry in short mode (0x30): the row limit was
    // lowered, and only rows 2..13 (read) or 2..8 (write) are transferred.
    bool ShortTransfer() const { return m_exitStep < m_params.ExitStep; }
    uint8_t ReplyLen() const { return m_replyLen; }
    uint8_t ConnectRetries() const { return m_connectRetries; }
    bool TransferDone() const { return m_transferDone; }
    bool TransferFailed() const { return m_transferFailed; }
    bool ReportDone() const { return m_reportDone; }
    bool sendPending() const { return m_sendArmed; }
    const std::array<uint8_t, 16> &RadioRow8() const { return m_radioRow8; }
    float progressValue() const { return m_barValue; }
    QString PercentText() const { return m_percentText; }
    LinkTransport &transport() const { return *m_transport; }

signals:
    // New progress: bar value 0..100 and its text ("0%" at a (re)start, else
    // "66.67%"; "100.00%" once the end command is due).
    void progress(float value, const QString &percentText);
    // The transfer completed (200 ms after the end command); the port is closed.
    void finished(uint8_t direction);
    // The transfer stopped and needs the user's choice: Retry() or Cancel().
    // `reason` is one English line for logs and the command line.
    void failed(CloneFailure kind, const QString &reason);
    // The port could not be set up; `text` is the port layer's own description.
    void portError(const QString &text);
    // Diagnostic trace: each packet as written, each reply as read.
    void packetSent(const QByteArray &packet);
    void replyRead(const QByteArray &bytes);

private:
    void TransferDatas();
    void RestartTransfer();
    void onSendTimer(unsigned generation);
    void onBytesArrived();
    void onReplyDeadline(unsigned generation);
    void onOvertime(unsigned generation);
    void onPortLost(const QString &reason);

    QByteArray buildPacket();
    void takeReply();
    void handleReply(const QByteArray &reply);
    void applyNextBlockRule();
    void updateProgress();
    void fail(CloneFailure kind, const QString &reason);

    void armSend();
    void armOvertime(int ms);
    void disarmOvertime();
    void stopAll();
    QString stepText(int16_t step) const;
    void setProgress(float value, const QString &text);

    RadioData &m_data;
    CloneParams m_params;
    std::unique_ptr<LinkTransport> m_ownTransport;
    std::unique_ptr<LinkClock> m_ownClock;
    LinkTransport *m_transport = nullptr;
    LinkClock *m_clock = nullptr;

    int16_t m_dataStep = 2;
    int16_t m_exitStep = 252;
    int16_t m_nextStep = StepEntry;
    int16_t m_curStep = StepEntry;
    bool m_transferDone = false;
    bool m_transferFailed = false;
    uint8_t m_replyLen = 0;
    bool m_reportDone = false;
    uint8_t m_connectRetries = 0;
    std::array<uint8_t, 16> m_radioRow8{};
    float m_barValue = 0.0f;
    QString m_percentText;

    bool m_active = false;      // between Start and completion, failure or Cancel
    bool m_listening = false;   // a reply to the last packet is awaited (receive threshold 1)
    bool m_collecting = false;  // the first byte of that reply has arrived
    QByteArray m_reply;
    int16_t m_lastBlock = 0;    // row of the last data block answered
    CloneFailure m_failureKind = CloneFailure::NoReply;
    QString m_failureReason;

    // Each armed timer carries the generation it was armed with; disarming or
    // re-arming moves the generation on, so a late call is recognised and ignored.
    unsigned m_sendGen = 0;
    unsigned m_overtimeGen = 0;
    unsigned m_replyGen = 0;
    bool m_sendArmed = false;
};
