#include "link/CloneEngine.h"

#include "data/Codecs.h"
#include "data/MemoryMap.h"
#include "link/CloneTrace.h"
#include "link/LinkClock.h"
#include "link/LinkTransport.h"
#include "link/SerialTransport.h"

namespace {

constexpr uint8_t Ack = 0x06;
constexpr uint8_t ReadCommand = 0x52;   // "R"
constexpr uint8_t WriteCommand = 0x57;  // "W"
constexpr uint8_t EndCommand = 0x45;    // "E"
constexpr uint8_t ShortModeByte = 0x30; // entry reply mode "0": the short transfer
constexpr int EntryReplyBytes = 2;      // 0x06 and the mode byte
constexpr int ReadBlockBytes = ClonePlan::ReadBlockRows * RadioData::ColumnCount;
constexpr int SetupReadBytes = RadioData::ColumnCount;
constexpr int WriteBlockBytes = ClonePlan::WriteBlockRows * RadioData::ColumnCount;
constexpr int ReplyLeadBytes = 4;       // a read reply starts with 4 bytes nobody looks at

QByteArray readRequest(int address, int count)
{
    QByteArray packet;
    packet.append(char(ReadCommand));
    packet.append(char((address >> 8) & 0xFF));
    packet.append(char(address & 0xFF));
    packet.append(char(count));
    return packet;
}

QString hex(uint8_t value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

} // namespace

CloneParams CloneParams::forRead(const QByteArray &entry, const QString &port)
{
    CloneParams p;
    p.direction = CloneDirection::Read;
    p.entryString = entry;
    p.port = port;
    return p;
}

CloneParams CloneParams::forWrite(const QByteArray &entry, const QString &port)
{
    CloneParams p = forRead(entry, port);
    p.direction = CloneDirection::Write;
    return p;
}

CloneEngine::CloneEngine(RadioData &data, const CloneParams &params, QObject *parent)
    : CloneEngine(data, params, nullptr, nullptr, parent)
{
}

CloneEngine::CloneEngine(RadioData &data, const CloneParams &params, LinkTransport *transport,
                         LinkClock *clock, QObject *parent)
    : QObject(parent), m_data(data), m_params(params), m_transport(transport), m_clock(clock)
{
    if (!m_transport) {
        m_ownTransport = std::make_unique<SerialTransport>();
        m_transport = m_ownTransport.get();
    }
    if (!m_clock) {
        m_ownClock = std::make_unique<QtLinkClock>();
        m_clock = m_ownClock.get();
    }
    m_rowLimit = ClonePlan::RowLimit(params.direction);
    m_percentText = QStringLiteral("0%");
    connect(m_transport, &LinkTransport::readyRead, this, &CloneEngine::onBytesArrived);
    connect(m_transport, &LinkTransport::lost, this, &CloneEngine::onPortLost);
}

CloneEngine::~CloneEngine()
{
    // The port is open only while a transfer window exists.
    stopAll();
    m_transport->close();
    disconnect(m_transport, nullptr, this, nullptr);
}

void CloneEngine::start()
{
    openPortAndRestart();
}

void CloneEngine::retry()
{
    if (!m_transport->isOpen()) {
        // The port went away with the failure: set it up again.
        openPortAndRestart();
        return;
    }
    restartTransfer();
}

void CloneEngine::cancel()
{
    stopAll();
    m_phase = ClonePhase::Idle;
    m_transport->close();
}

// The port closed, set up and reopened, then the transfer from the entry string.
void CloneEngine::openPortAndRestart()
{
    stopAll();
    m_transport->close();
    if (const std::optional<PortFailure> failure = m_transport->open(m_params.port)) {
        m_phase = ClonePhase::Idle;
        emit portError(*failure);
        return;
    }
    restartTransfer();
}

// The whole transfer again from the entry string, on the open port.
void CloneEngine::restartTransfer()
{
    stopAll();
    m_phase = ClonePhase::Entry;
    m_row = ClonePlan::FirstRow;
    m_nextRow.reset();
    m_failureReason.clear();
    // Every attempt starts from the full row limit; a short-mode entry reply lowers it again.
    m_rowLimit = ClonePlan::RowLimit(m_params.direction);
    setProgress(0.0f, QStringLiteral("0%"));
    armSend();
}

// Sender: one packet per tick.
void CloneEngine::onSendTimer(unsigned generation)
{
    if (!m_sendTimer.fire(generation))
        return;
    m_transport->discardOutput();

    const QByteArray packet = buildPacket();
    // Stale input goes before the packet leaves, so not even a very quick radio
    // can have its answer thrown away.
    m_transport->discardInput();
    m_reply.clear();
    m_replyPoll.disarm();
    m_replyPolls = 0;
    m_awaitingReply = true;
    const bool written = m_transport->write(packet);
    qCDebug(lcClone).noquote() << "PC    :" << packet.toHex(' ');
    emit packetSent(packet);
    if (m_phase == ClonePhase::Idle)
        return;  // cancelled from the trace

    if (m_phase == ClonePhase::End) {
        // Nothing answers the end command; whatever arrives now is ignored.
        m_awaitingReply = false;
        m_phase = ClonePhase::Done;
        armOvertime(EndDelayMs);
        return;
    }
    if (!written) {
        // A port that closed under the write is a device gone, not a refusal.
        if (m_transport->isOpen())
            fail(CloneFailure::WriteFailed, QStringLiteral("the port refused the packet for %1").arg(stepText(m_phase)));
        else
            onPortLost(QStringLiteral("closed while writing"));
        return;
    }
    armOvertime(m_phase == ClonePhase::Entry ? EntryTimeoutMs : StepTimeoutMs);
}

QByteArray CloneEngine::buildPacket() const
{
    switch (m_phase) {
    case ClonePhase::Entry:
        return m_params.entryString;
    case ClonePhase::BandRowRead:
        return readRequest(MemoryMap::BandLimitsRow * RadioData::ColumnCount, SetupReadBytes);
    case ClonePhase::Row8Read:
        return readRequest(MemoryMap::FunctionRow8 * RadioData::ColumnCount, SetupReadBytes);
    case ClonePhase::Acknowledge:
        return QByteArray(1, char(Ack));
    case ClonePhase::End:
        return QByteArray(1, char(EndCommand));
    case ClonePhase::Block:
        break;
    case ClonePhase::Idle:
    case ClonePhase::Done:
    case ClonePhase::Failed:
        return {};  // nothing is sent outside the exchanges
    }

    const int address = m_row * RadioData::ColumnCount;
    if (m_params.direction == CloneDirection::Read)
        return readRequest(address, ReadBlockBytes);
    QByteArray packet;
    packet.append(char(WriteCommand));
    packet.append(char((address >> 8) & 0xFF));
    packet.append(char(address & 0xFF));
    packet.append(char(WriteBlockBytes));
    for (int c = 0; c < WriteBlockBytes; ++c)
        packet.append(char(m_data.at(address + c)));
    if (m_row == MemoryMap::FunctionRow8) {
        // The radio keeps its own bit 7 of 0x080 and its bytes 0x085, 0x086;
        // only the packet is patched, the image keeps its bytes.
        const int first = 4;
        const uint8_t own = m_data.at(MemoryMap::FuncVoiceAddr);
        packet[first + 0] = char(SetBit(own, 7, GetBit(m_radioRow8[0], 7)));
        packet[first + 5] = char(m_radioRow8[5]);
        packet[first + 6] = char(m_radioRow8[6]);
    }
    return packet;
}

// The number of bytes the radio answers to the packet of the current phase; 0
// when nothing answers.
int CloneEngine::expectedReplyLength() const
{
    switch (m_phase) {
    case ClonePhase::Entry:
        return EntryReplyBytes;
    case ClonePhase::BandRowRead:
    case ClonePhase::Row8Read:
        return ReplyLeadBytes + SetupReadBytes;
    case ClonePhase::Block:
        return m_params.direction == CloneDirection::Read ? ReplyLeadBytes + ReadBlockBytes : 1;
    case ClonePhase::Acknowledge:
        return 1;
    case ClonePhase::Idle:
    case ClonePhase::End:
    case ClonePhase::Done:
    case ClonePhase::Failed:
        break;
    }
    return 0;
}

// Receiver: the first byte of a reply starts the looks at the rest (about
// 100 ms); the reply is taken the moment it is complete.
void CloneEngine::onBytesArrived()
{
    if (!m_awaitingReply)
        return;  // left waiting; the next packet discards it
    if (!m_replyPoll.armed && m_replyPolls == 0) {
        m_overtimeTimer.disarm();
        armReplyPoll();
    }
    m_reply += m_transport->readAll();
    if (m_reply.size() >= expectedReplyLength())
        takeReply();
}

void CloneEngine::armReplyPoll()
{
    const unsigned generation = m_replyPoll.arm();
    m_clock->callAfter(ReplyPollMs, this, [this, generation] { onReplyPoll(generation); });
}

void CloneEngine::onReplyPoll(unsigned generation)
{
    if (!m_replyPoll.fire(generation))
        return;
    // Each look judges what the radio has sent, not what the event loop has
    // fetched: after the program was stopped for a while, the rest of a reply
    // sent in time waits in the port's driver, its notification queued
    // behind this call.
    m_transport->drain();
    if (!m_awaitingReply)
        return;   // the port went away while it was drained
    m_reply += m_transport->readAll();
    const int expected = expectedReplyLength();
    if (m_reply.size() >= expected) {
        takeReply();
        return;
    }
    if (++m_replyPolls < ReplyPolls) {
        armReplyPoll();
        return;
    }
    fail(CloneFailure::IncompleteReply,
         QStringLiteral("incomplete reply to %1: %2 of %3 bytes within %4 ms")
             .arg(stepText(m_phase)).arg(m_reply.size()).arg(expected).arg(ReplyCompleteMs));
}

void CloneEngine::takeReply()
{
    m_awaitingReply = false;
    m_replyPoll.disarm();
    m_replyPolls = 0;
    qCDebug(lcClone).noquote() << "RADIO :" << m_reply.toHex(' ');
    emit replyRead(m_reply);
    // Extra bytes beyond the expected length are dropped.
    const QByteArray reply = m_reply.left(expectedReplyLength());
    m_reply.clear();
    handleReply(reply);
}

void CloneEngine::handleReply(const QByteArray &reply)
{
    const auto byte = [&reply](int i) { return uint8_t(reply.at(i)); };
    switch (m_phase) {
    case ClonePhase::Entry:
        if (byte(0) != Ack) {
            fail(CloneFailure::WrongEntryReply,
                 QStringLiteral("wrong entry reply %1 (expected 0x06)").arg(hex(byte(0))));
            return;
        }
        if (byte(1) == ShortModeByte)
            m_rowLimit = ClonePlan::ShortRowLimit;
        m_phase = ClonePhase::BandRowRead;
        break;
    case ClonePhase::BandRowRead:
        for (int i = 0; i < 16; ++i)
            m_radioBandRow[size_t(i)] = byte(ReplyLeadBytes + i);
        m_phase = ClonePhase::Row8Read;
        emit bandRowRead();
        if (m_phase == ClonePhase::Idle)
            return;   // cancelled from the slot: not even the progress moves on
        break;
    case ClonePhase::Row8Read:
        for (int i = 0; i < 16; ++i)
            m_radioRow8[size_t(i)] = byte(ReplyLeadBytes + i);
        m_phase = ClonePhase::Block;
        m_row = ClonePlan::FirstRow;
        break;
    case ClonePhase::Acknowledge:
        if (byte(0) != Ack) {
            fail(CloneFailure::WrongAcknowledge,
                 QStringLiteral("wrong acknowledgement %1 (expected 0x06) after the block at row %2")
                     .arg(hex(byte(0))).arg(m_row));
            return;
        }
        toNextBlockOrEnd();
        break;
    case ClonePhase::Block:
        handleBlockReply(reply);
        break;
    case ClonePhase::Idle:
    case ClonePhase::End:
    case ClonePhase::Done:
    case ClonePhase::Failed:
        return;  // no reply is awaited in these phases
    }
    updateProgress();
    armSend();
}

void CloneEngine::handleBlockReply(const QByteArray &reply)
{
    m_nextRow = ClonePlan::NextRow(m_params.direction, m_row, m_rowLimit);
    if (m_params.direction == CloneDirection::Write) {
        toNextBlockOrEnd();  // the one-byte answer of a write is not examined
        return;
    }
    for (int k = 0; k < ReadBlockBytes; ++k) {
        const int address = m_row * RadioData::ColumnCount + k;
        if (address < RadioData::Size)  // the last block asks past 0xFFF
            m_data.set(address, uint8_t(reply.at(ReplyLeadBytes + k)));
    }
    m_phase = ClonePhase::Acknowledge;
}

void CloneEngine::toNextBlockOrEnd()
{
    if (m_nextRow) {
        m_phase = ClonePhase::Block;
        m_row = *m_nextRow;
    } else {
        m_phase = ClonePhase::End;
    }
}

void CloneEngine::updateProgress()
{
    if (m_phase == ClonePhase::End) {
        setProgress(100.0f, QStringLiteral("100.00%"));
        return;
    }
    // Progress moves when the next block is due: its row against the row limit.
    if (m_phase != ClonePhase::Block || m_rowLimit <= ClonePlan::FirstRow)
        return;
    const double p = double(m_row - ClonePlan::FirstRow) / double(m_rowLimit - ClonePlan::FirstRow) * 100.0;
    if (p > 100.0)
        return;  // the bar keeps its last value
    const float value = float(p);
    setProgress(value, QString::number(double(value), 'f', 2) + QLatin1Char('%'));
}

void CloneEngine::setProgress(float value, const QString &text)
{
    m_barValue = value;
    m_percentText = text;
    emit progress(value, text);
}

void CloneEngine::fail(CloneFailure kind, const QString &reason)
{
    if (m_phase == ClonePhase::Idle || m_phase == ClonePhase::Failed)
        return;  // cancelled meanwhile, or the first failure is on its way already
    m_failedPhase = m_phase;
    m_phase = ClonePhase::Failed;
    m_awaitingReply = false;
    m_replyPoll.disarm();
    m_replyPolls = 0;
    m_failureKind = kind;
    m_failureReason = reason;
    armOvertime(FailDelayMs);
}

// Watchdog: missing or bad replies, automatic entry retries, completion.
void CloneEngine::onOvertime(unsigned generation)
{
    if (!m_overtimeTimer.fire(generation))
        return;

    if (m_phase == ClonePhase::Done) {
        m_transport->close();
        emit finished(m_params.direction);
        return;
    }
    if (m_phase != ClonePhase::Failed) {
        // No reply in time.
        m_failedPhase = m_phase;
        m_phase = ClonePhase::Failed;
        m_failureKind = CloneFailure::NoReply;
        m_failureReason = m_failedPhase == ClonePhase::Entry
            ? QStringLiteral("the radio did not answer the entry string")
            : QStringLiteral("no reply from the radio to %1").arg(stepText(m_failedPhase));
    }
    if (m_failedPhase == ClonePhase::Entry && m_connectRetries < MaxConnectRetries) {
        ++m_connectRetries;
        openPortAndRestart();
        return;
    }
    // Halted until Retry or Cancel: a late reply is not processed.
    m_awaitingReply = false;
    m_replyPoll.disarm();
    m_replyPolls = 0;
    if (m_failedPhase == ClonePhase::Entry)
        m_failureReason += QStringLiteral(" (%1 attempts)").arg(m_connectRetries + 1);
    emit failed(m_failureKind, m_failureReason);
}

void CloneEngine::onPortLost(const QString &reason)
{
    // Once the end command is out, or the failure is on its way to the user,
    // a lost port changes nothing: Retry sets a lost port up again.
    if (m_phase == ClonePhase::Idle || m_phase == ClonePhase::Done || m_phase == ClonePhase::Failed)
        return;
    stopAll();
    // The system's words for a vanished device ("Input/output error", a stale
    // "Inappropriate ioctl for device") say nothing to the user; the trace keeps them.
    qCDebug(lcClone).noquote() << "port lost:" << reason;
    fail(CloneFailure::PortLost, QStringLiteral("the radio or the cable went away"));
}

// Arming does nothing once the transfer has been cancelled, also when cancel()
// came from a slot connected to one of our signals in the middle of a handler.
void CloneEngine::armSend()
{
    if (m_phase == ClonePhase::Idle)
        return;
    const unsigned generation = m_sendTimer.arm();
    m_clock->callAfter(SendDelayMs, this, [this, generation] { onSendTimer(generation); });
}

void CloneEngine::armOvertime(int ms)
{
    if (m_phase == ClonePhase::Idle)
        return;
    const unsigned generation = m_overtimeTimer.arm();
    m_clock->callAfter(ms, this, [this, generation] { onOvertime(generation); });
}

void CloneEngine::stopAll()
{
    m_sendTimer.disarm();
    m_overtimeTimer.disarm();
    m_replyPoll.disarm();
    m_replyPolls = 0;
    m_awaitingReply = false;
}

// The packet of `phase` at the current row, for the failure reasons.
QString CloneEngine::stepText(ClonePhase phase) const
{
    switch (phase) {
    case ClonePhase::Entry:
        return QStringLiteral("the entry string");
    case ClonePhase::BandRowRead:
        return QStringLiteral("the read of row 15");
    case ClonePhase::Row8Read:
        return QStringLiteral("the read of row 8");
    case ClonePhase::Acknowledge:
        return QStringLiteral("the acknowledgement of the block at row %1").arg(m_row);
    case ClonePhase::End:
    case ClonePhase::Done:
        return QStringLiteral("the end command");
    case ClonePhase::Block:
        return QStringLiteral("the block at row %1 (address 0x%2)")
            .arg(m_row)
            .arg(m_row * RadioData::ColumnCount, 3, 16, QLatin1Char('0'));
    case ClonePhase::Idle:
    case ClonePhase::Failed:
        break;
    }
    return QStringLiteral("no packet");
}
