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
constexpr uint8_t ShortModeByte = 0x30; // entry reply mode "0": only rows 2..13 / 2..8
constexpr int ReadBlockBytes = 0x40;
constexpr int SetupReadBytes = 0x10;
constexpr int WriteBlockBytes = 0x10;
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
    p.CloneDirection = CloneRead;
    p.DataStep = 2;
    p.ExitStep = 252;
    p.EntryString = entry;
    p.port = port;
    return p;
}

CloneParams CloneParams::forWrite(const QByteArray &entry, const QString &port)
{
    CloneParams p = forRead(entry, port);
    p.CloneDirection = CloneWrite;
    p.ExitStep = 255;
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
    m_dataStep = params.DataStep;
    m_exitStep = params.ExitStep;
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

void CloneEngine::Start()
{
    TransferDatas();
}

void CloneEngine::Retry()
{
    if (!m_transport->isOpen()) {
        // The port went away with the failure: set it up again.
        TransferDatas();
        return;
    }
    RestartTransfer();
}

void CloneEngine::Cancel()
{
    stopAll();
    m_active = false;
    m_transport->close();
}

void CloneEngine::TransferDatas()
{
    stopAll();
    m_transport->close();
    QString error;
    if (!m_transport->open(m_params.port, &error)) {
        m_active = false;
        emit portError(error);
        return;
    }
    RestartTransfer();
}

void CloneEngine::RestartTransfer()
{
    stopAll();
    m_active = true;
    m_nextStep = StepEntry;
    m_curStep = StepEntry;
    m_transferDone = false;
    m_transferFailed = false;
    m_reportDone = false;
    m_failureReason.clear();
    // Every attempt starts from the full row limit; a short-mode entry reply lowers it again.
    m_exitStep = m_params.ExitStep;
    setProgress(0.0f, QStringLiteral("0%"));
    armSend();
}

// Sender: one packet per tick.
void CloneEngine::onSendTimer(unsigned generation)
{
    if (generation != m_sendGen || !m_sendArmed)
        return;
    m_sendArmed = false;
    m_transport->discardOutput();

    const QByteArray packet = buildPacket();
    // Stale input goes before the packet leaves, so not even a very quick radio
    // can have its answer thrown away.
    m_transport->discardInput();
    m_reply.clear();
    m_collecting = false;
    m_listening = true;
    const bool written = m_transport->write(packet);
    qCDebug(lcClone).noquote() << "PC    :" << packet.toHex(' ');
    emit packetSent(packet);
    if (!m_active)
        return;  // cancelled from the trace

    if (m_curStep == StepEnd) {
        m_listening = false;
        m_transferDone = true;
        m_reportDone = true;
        armOvertime(EndDelayMs);
        return;
    }
    if (!written) {
        fail(CloneFailure::WriteFailed, QStringLiteral("the port refused the packet for %1").arg(stepText(m_curStep)));
        return;
    }
    armOvertime(m_curStep == StepEntry ? EntryTimeoutMs : StepTimeoutMs);
}

QByteArray CloneEngine::buildPacket()
{
    QByteArray packet;
    switch (m_curStep) {
    case StepEntry:
        packet = m_params.EntryString;
        m_replyLen = 2;
        break;
    case StepBandRow:
        packet = readRequest(MemoryMap::BandLimitsRow * RadioData::ColumnCount, SetupReadBytes);
        m_replyLen = ReplyLeadBytes + SetupReadBytes;
        break;
    case StepRow8:
        packet = readRequest(MemoryMap::FunctionRow8 * RadioData::ColumnCount, SetupReadBytes);
        m_replyLen = ReplyLeadBytes + SetupReadBytes;
        break;
    case StepAck:
        packet.append(char(Ack));
        m_replyLen = 1;
        break;
    case StepEnd:
        packet.append(char(EndCommand));
        m_replyLen = 0;
        break;
    default: {
        const int row = m_curStep;
        const int address = row * RadioData::ColumnCount;
        if (m_params.CloneDirection == CloneRead) {
            packet = readRequest(address, ReadBlockBytes);
            m_replyLen = ReplyLeadBytes + ReadBlockBytes;
        } else {
            packet.append(char(WriteCommand));
            packet.append(char((address >> 8) & 0xFF));
            packet.append(char(address & 0xFF));
            packet.append(char(WriteBlockBytes));
            for (int c = 0; c < WriteBlockBytes; ++c)
                packet.append(char(m_data.at(address + c)));
            if (row == MemoryMap::FunctionRow8) {
                // The radio keeps its own bit 7 of 0x080 and its bytes 0x085, 0x086;
                // only the packet is patched, the image keeps its bytes.
                const int first = 4;
                const uint8_t own = m_data.at(MemoryMap::FuncVoiceAddr);
                packet[first + 0] = char(SetBit(own, 7, GetBit(m_radioRow8[0], 7)));
                packet[first + 5] = char(m_radioRow8[5]);
                packet[first + 6] = char(m_radioRow8[6]);
            }
            m_replyLen = 1;
        }
        break;
    }
    }
    return packet;
}

// Receiver: the first byte of a reply starts a ~100 ms window for the rest; the
// reply is taken the moment it is complete.
void CloneEngine::onBytesArrived()
{
    if (!m_active || m_transferFailed || m_transferDone || m_replyLen == 0 || !m_listening)
        return;  // left waiting; the next packet discards it
    if (!m_collecting) {
        m_collecting = true;
        disarmOvertime();
        const unsigned generation = ++m_replyGen;
        m_clock->callAfter(ReplyCompleteMs, this, [this, generation] { onReplyDeadline(generation); });
    }
    m_reply += m_transport->readAll();
    if (m_reply.size() >= m_replyLen)
        takeReply();
}

void CloneEngine::onReplyDeadline(unsigned generation)
{
    if (generation != m_replyGen || !m_collecting)
        return;
    // Bytes may be waiting whose notification is still queued behind this call.
    m_reply += m_transport->readAll();
    if (m_reply.size() >= m_replyLen) {
        takeReply();
        return;
    }
    fail(CloneFailure::IncompleteReply,
         QStringLiteral("incomplete reply to %1: %2 of %3 bytes within %4 ms")
             .arg(stepText(m_curStep)).arg(m_reply.size()).arg(m_replyLen).arg(ReplyCompleteMs));
}

void CloneEngine::takeReply()
{
    m_collecting = false;
    m_listening = false;
    ++m_replyGen;
    qCDebug(lcClone).noquote() << "RADIO :" << m_reply.toHex(' ');
    emit replyRead(m_reply);
    // Extra bytes beyond the expected length are dropped.
    const QByteArray reply = m_reply.left(m_replyLen);
    m_reply.clear();
    handleReply(reply);
}

void CloneEngine::handleReply(const QByteArray &reply)
{
    const auto byte = [&reply](int i) { return uint8_t(reply.at(i)); };
    switch (m_curStep) {
    case StepEntry:
        if (byte(0) != Ack) {
            fail(CloneFailure::WrongEntryReply,
                 QStringLiteral("wrong entry reply %1 (expected 0x06)").arg(hex(byte(0))));
            return;
        }
        if (byte(1) == ShortModeByte)
            m_exitStep = 8;
        m_nextStep = m_curStep = StepBandRow;
        break;
    case StepBandRow:
        m_nextStep = m_curStep = StepRow8;
        break;
    case StepRow8:
        for (int i = 0; i < 16; ++i)
            m_radioRow8[size_t(i)] = byte(ReplyLeadBytes + i);
        m_nextStep = m_curStep = m_dataStep;
        break;
    case StepAck:
        if (byte(0) != Ack) {
            fail(CloneFailure::WrongAcknowledge,
                 QStringLiteral("wrong acknowledgement %1 (expected 0x06) after the block at row %2")
                     .arg(hex(byte(0))).arg(m_lastBlock));
            return;
        }
        m_curStep = m_nextStep;
        break;
    default: {
        const int row = m_nextStep;
        m_lastBlock = int16_t(row);
        applyNextBlockRule();
        if (m_params.CloneDirection == CloneRead) {
            for (int k = 0; k < ReadBlockBytes; ++k) {
                const int address = row * RadioData::ColumnCount + k;
                if (address < RadioData::Size)  // the last block asks past 0xFFF
                    m_data.set(address, byte(ReplyLeadBytes + k));
            }
            m_curStep = StepAck;
        } else {
            m_curStep = m_nextStep;
        }
        break;
    }
    }
    updateProgress();
    armSend();
}

void CloneEngine::applyNextBlockRule()
{
    const int r = m_nextStep;
    if (r < m_exitStep) {
        if (m_params.CloneDirection == CloneRead) {
            m_nextStep = int16_t(r + 4);
        } else {
            // A write skips rows 9..15, 212..223 and 232..251.
            int next = (r == 8) ? 16 : r + 1;
            if (next == 212)
                next = 224;
            else if (next == 232)
                next = 252;
            m_nextStep = int16_t(next);
        }
    } else {
        m_nextStep = StepEnd;
    }
}

void CloneEngine::updateProgress()
{
    if (m_curStep == StepEnd) {
        setProgress(100.0f, QStringLiteral("100.00%"));
        return;
    }
    if (m_curStep < m_dataStep || m_exitStep <= m_dataStep)
        return;
    const double p = double(m_curStep - m_dataStep) / double(m_exitStep - m_dataStep) * 100.0;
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
    m_transferFailed = true;
    m_listening = false;
    m_collecting = false;
    ++m_replyGen;
    m_failureKind = kind;
    m_failureReason = reason;
    armOvertime(FailDelayMs);
}

// Watchdog: missing or bad replies, automatic entry retries, completion.
void CloneEngine::onOvertime(unsigned generation)
{
    if (generation != m_overtimeGen)
        return;
    ++m_overtimeGen;

    if (m_curStep == StepEntry && m_connectRetries < MaxConnectRetries) {
        ++m_connectRetries;
        TransferDatas();
        return;
    }
    if (m_transferDone) {
        m_active = false;
        m_transport->close();
        if (m_reportDone)
            emit finished(m_params.CloneDirection);
        return;
    }
    if (!m_transferFailed) {
        m_failureKind = CloneFailure::NoReply;
        m_failureReason = m_curStep == StepEntry
            ? QStringLiteral("the radio did not answer the entry string")
            : QStringLiteral("no reply from the radio to %1").arg(stepText(m_curStep));
    }
    // Halted until Retry or Cancel: a late reply is not processed.
    m_transferFailed = true;
    m_listening = false;
    m_collecting = false;
    if (m_curStep == StepEntry)
        m_failureReason += QStringLiteral(" (%1 attempts)").arg(m_connectRetries + 1);
    emit failed(m_failureKind, m_failureReason);
}

void CloneEngine::onPortLost(const QString &reason)
{
    if (!m_active || m_transferDone)
        return;
    stopAll();
    fail(CloneFailure::PortLost, QStringLiteral("the port went away: %1").arg(reason));
}

// Arming does nothing once the transfer has been cancelled, also when Cancel()
// came from a slot connected to one of our signals in the middle of a handler.
void CloneEngine::armSend()
{
    if (!m_active)
        return;
    m_sendArmed = true;
    const unsigned generation = ++m_sendGen;
    m_clock->callAfter(SendDelayMs, this, [this, generation] { onSendTimer(generation); });
}

void CloneEngine::armOvertime(int ms)
{
    if (!m_active)
        return;
    const unsigned generation = ++m_overtimeGen;
    m_clock->callAfter(ms, this, [this, generation] { onOvertime(generation); });
}

void CloneEngine::disarmOvertime()
{
    ++m_overtimeGen;
}

void CloneEngine::stopAll()
{
    ++m_sendGen;
    ++m_overtimeGen;
    ++m_replyGen;
    m_sendArmed = false;
    m_listening = false;
    m_collecting = false;
}

QString CloneEngine::stepText(int16_t step) const
{
    switch (step) {
    case StepEntry:
        return QStringLiteral("the entry string");
    case StepBandRow:
        return QStringLiteral("the read of row 15");
    case StepRow8:
        return QStringLiteral("the read of row 8");
    case StepAck:
        return QStringLiteral("the acknowledgement of the block at row %1").arg(m_lastBlock);
    case StepEnd:
        return QStringLiteral("the end command");
    default:
        return QStringLiteral("the block at row %1 (address 0x%2)")
            .arg(step)
            .arg(step * RadioData::ColumnCount, 3, 16, QLatin1Char('0'));
    }
}
