// The clone engine answered by arbitrary bytes, on the fake port and the manual
// clock. The input says how each packet the engine sends is answered: as a
// radio would (a model radio makes the reply), with raw bytes, in two pieces
// with a pause between them, late, not at all, or by the cable being pulled;
// and, after a failure, whether the user chooses Retry or Cancel.
//
// Properties: every transfer ends (completed, failed and cancelled, or a port
// error) and never stalls with nothing left to wait for; every packet sent is
// one of the protocol's (the entry string, a read of 16 or 64 bytes or a write
// of 16 bytes at a row boundary, an acknowledgement, the end); a write sends
// the image's own bytes and never changes the image, a read changes only rows
// 2..255; completion comes after the end command, with the port closed; the
// port is closed after Cancel; progress stays within 0..100.
#include "FakeTransport.h"
#include "FuzzSupport.h"
#include "ManualClock.h"
#include "RadioModel.h"
#include "data/MemoryMap.h"
#include "link/CloneEngine.h"

#include <memory>

namespace {

const QByteArray Entry("PROGRAM");

// Longest transfer with every step timed out, with a few Retries: far beyond
// anything the engine may take.
constexpr qint64 TimeLimitMs = 20'000'000;
constexpr int MaxRetries = 3;

bool isPacketOfTheProtocol(const QByteArray &p, const CloneParams &params, const RadioData &image)
{
    if (p == params.entryString || p == QByteArray(1, 0x06) || p == QByteArray(1, 'E'))
        return true;
    if (p.size() < 4)
        return false;
    const int address = (uint8_t(p.at(1)) << 8) | uint8_t(p.at(2));
    const int count = uint8_t(p.at(3));
    if (address % 16 != 0 || address >= RadioData::Size)
        return false;
    const int row = address / 16;
    if (p.at(0) == 'R' && p.size() == 4)
        return count == 0x10 ? (row == MemoryMap::BandLimitsRow || row == MemoryMap::FunctionRow8)
                             : count == 0x40 && params.direction == CloneDirection::Read && row >= ClonePlan::FirstRow;
    if (p.at(0) != 'W' || p.size() != 20 || count != 0x10 || params.direction != CloneDirection::Write || row < 2)
        return false;
    // Only row 8 is patched with the radio's own bits and bytes.
    for (int c = 0; c < 16; ++c) {
        const bool patched = row == MemoryMap::FunctionRow8 && (c == 0 || c == 5 || c == 6);
        if (!patched && uint8_t(p.at(4 + c)) != image.at(address + c))
            return false;
    }
    return true;
}

// One transfer, run to its end as the input says.
class Run
{
public:
    Run(const uint8_t *data, size_t size) : m_in(data, size)
    {
        const uint8_t setup = m_in.byte();
        const CloneDirection direction = (setup & 1) ? CloneDirection::Write : CloneDirection::Read;
        m_params = direction == CloneDirection::Read ? CloneParams::forRead(Entry, QStringLiteral("/dev/radio"))
                                          : CloneParams::forWrite(Entry, QStringLiteral("/dev/radio"));
        m_radio.faults.shortMode = (setup & 2) != 0;
        if ((setup & 0x7C) == 0x7C)
            m_port.openFailure = PortFailure{PortFailureKind::Busy, QStringLiteral("/dev/radio"), QString()};
        for (int a = 0; a < RadioData::Size; ++a) {
            m_image.set(a, uint8_t(a * 7 + 3));
            m_radio.memory.set(a, uint8_t(a * 13 + 5));
        }
        m_before = m_image;
        m_engine = std::make_unique<CloneEngine>(m_image, m_params, &m_port, &m_clock);
        QObject::connect(m_engine.get(), &CloneEngine::progress, [](float value, const QString &) {
            FUZZ_CHECK(value >= 0.0f && value <= 100.0f);
        });
        QObject::connect(m_engine.get(), &CloneEngine::finished, [this](CloneDirection) {
            FUZZ_CHECK(!m_port.isOpen());
            FUZZ_CHECK(!m_port.written.isEmpty() && m_port.written.last() == QByteArray(1, 'E'));
            m_ended = true;
        });
        QObject::connect(m_engine.get(), &CloneEngine::failed, [this](CloneFailure, const QString &reason) {
            FUZZ_CHECK(!reason.isEmpty());
            if (m_retries < MaxRetries && (m_in.byte() & 3) == 0) {
                ++m_retries;
                m_engine->retry();
                return;
            }
            m_engine->cancel();
            FUZZ_CHECK(!m_port.isOpen());
            m_ended = true;
        });
        QObject::connect(m_engine.get(), &CloneEngine::portError, [this](const PortFailure &failure) {
            FUZZ_CHECK(!PortFailureText(failure, Language::English, PortFailureForm::Line).isEmpty());
            m_ended = true;
        });
    }

    void exec()
    {
        m_engine->start();
        qsizetype answered = 0;
        while (!m_ended) {
            while (answered < m_port.written.size())
                answer(m_port.written.at(answered++));
            if (m_ended)
                break;
            // Waiting with nothing left to wait for is a hang.
            FUZZ_CHECK(m_clock.advanceToNextCall());
            FUZZ_CHECK(m_clock.now() < TimeLimitMs);
        }
        for (const QByteArray &packet : m_port.written)
            FUZZ_CHECK(isPacketOfTheProtocol(packet, m_params, m_before));
        for (int a = 0; a < RadioData::Size; ++a) {
            const bool readable = m_params.direction == CloneDirection::Read && a >= 2 * 16;
            FUZZ_CHECK(readable || m_image.at(a) == m_before.at(a));
        }
    }

private:
    // Bytes from the radio `delayMs` from now (as long as the port stays open).
    void reply(int delayMs, const QByteArray &bytes)
    {
        if (bytes.isEmpty())
            return;
        FakeTransport *port = &m_port;
        m_clock.callAfter(delayMs, port, [port, bytes] { port->inject(bytes); });
    }

    void answer(const QByteArray &packet)
    {
        QByteArray proper;
        for (const ReplyChunk &chunk : m_radio.receive(packet))
            proper += chunk.bytes;
        // Once the input is used up the radio answers properly and at once.
        const uint8_t how = m_in.byte();
        const int delay = how >> 3;
        switch (how & 7) {
        case 4:   // raw bytes instead of the reply
            reply(delay, m_in.bytes(m_in.byte() % 80));
            break;
        case 5: { // the reply in two pieces, the second up to 255 ms later
            const int cut = m_in.byte() % qMax<qsizetype>(1, proper.size());
            reply(delay, proper.left(cut));
            reply(delay + m_in.byte(), proper.mid(cut));
            break;
        }
        case 6:   // no answer, or a very late one
            if (delay & 1)
                reply(delay * 200, proper);
            break;
        case 7:   // the reply with line noise after it, or the cable pulled
            if (delay & 1) {
                FakeTransport *port = &m_port;
                m_clock.callAfter(delay, port, [port] { port->pull(); });
            } else {
                reply(delay, proper + m_in.bytes(m_in.byte() % 8));
            }
            break;
        default:
            reply(delay, proper);
            break;
        }
    }

    FuzzInput m_in;
    CloneParams m_params;
    ManualClock m_clock;
    RadioModel m_radio{Entry};
    FakeTransport m_port{&m_clock};
    RadioData m_image;
    RadioData m_before;
    std::unique_ptr<CloneEngine> m_engine;
    int m_retries = 0;
    bool m_ended = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Run run(data, size);
    run.exec();
    return 0;
}
