/*
 * Simulates a serial link for protocol tests: writes are recorded, and when a clock and a
 * RadioModel are both given, the model's reply chunks are scheduled on the clock and delivered
 * through inject(). Incoming bytes go to the input and raise readyRead(), or wait in the driver
 * buffer during a stall. Each open bumps a session number that scheduled callbacks capture, and
 * the shared `devices` map is claimed by open and hold and freed by close, release and pull.
 */
#include "FakeTransport.h"

#include "ManualClock.h"
#include "RadioModel.h"

FakeTransport::FakeTransport(ManualClock *clock, RadioModel *radio) : m_clock(clock), m_radio(radio)
{
}

std::optional<PortFailure> FakeTransport::open(const QString &port)
{
    // A preset failure wins before any device check and leaves every counter and list untouched.
    if (openFailure)
        return openFailure;
    if (!takeDevice(port))
        return PortFailure{PortFailureKind::Busy, port, QStringLiteral("Device or resource busy")};
    m_open = true;
    m_openDevice = port;
    ++openCount;
    // Callbacks scheduled before this open still carry the old session and do nothing.
    ++m_session;
    openedPorts.append(port);
    openedAt.append(m_clock ? m_clock->now() : 0);
    m_input.clear();
    return std::nullopt;
}

void FakeTransport::close()
{
    // Only closing an open transport is counted, so repeated close() calls count once.
    if (m_open)
        ++closeCount;
    m_open = false;
    m_openDevice.clear();
    m_input.clear();
    m_driver.clear();
    // A device still held through hold() stays claimed.
    freeDevice();
}

void FakeTransport::drain()
{
    m_input += m_driver;
    m_driver.clear();
}

std::optional<PortFailure> FakeTransport::hold(const QString &device)
{
    // Holding a new device first gives up the previous hold.
    release();
    if (!takeDevice(device))
        return PortFailure{PortFailureKind::Busy, device, QString()};
    m_held = device;
    return std::nullopt;
}

void FakeTransport::release()
{
    m_held.clear();
    freeDevice();
}

bool FakeTransport::takeDevice(const QString &device)
{
    // Without a shared device map every device is free.
    if (!devices)
        return true;
    const FakeTransport *owner = devices->owners.value(device);
    if (owner && owner != this)
        return false;
    devices->owners.insert(device, this);
    return true;
}

// The device goes back to the machine once this transport neither has it
// open nor holds it.
void FakeTransport::freeDevice()
{
    if (!devices)
        return;
    for (auto it = devices->owners.begin(); it != devices->owners.end();) {
        if (it.value() == this && it.key() != m_held && it.key() != m_openDevice)
            it = devices->owners.erase(it);
        else
            ++it;
    }
}

void FakeTransport::stallProgram(int ms)
{
    if (!m_clock)
        return;
    m_stalledUntil = m_clock->now() + ms;
    const quint64 session = m_session;
    // Acts only if the same opening is still live and stalled bytes remain; drain() may already
    // have taken them.
    m_clock->callAfter(ms, this, [this, session] {
        if (!m_open || session != m_session || m_driver.isEmpty())
            return;
        m_input += m_driver;
        m_driver.clear();
        emit readyRead();
    });
}

bool FakeTransport::write(const QByteArray &bytes)
{
    if (!m_open)
        return false;
    written.append(bytes);
    writtenAt.append(m_clock ? m_clock->now() : 0);
    if (m_radio && m_clock) {
        int delay = replyDelayMs;
        const quint64 session = m_session;
        for (const ReplyChunk &chunk : m_radio->receive(bytes)) {
            // Delays add up: with replyDelayMs 5 and chunk delays 0 and 10, the chunks arrive 5
            // and 15 ms after the write.
            delay += chunk.delayMs;
            const QByteArray reply = chunk.bytes;
            m_clock->callAfter(delay, this, [this, reply, session] {
                if (m_open && session == m_session)
                    inject(reply);
            });
        }
    }
    return true;
}

QByteArray FakeTransport::readAll()
{
    const QByteArray bytes = m_input;
    m_input.clear();
    return bytes;
}

void FakeTransport::inject(const QByteArray &bytes)
{
    if (!m_open)
        return;
    // Checked on each arrival, so bytes that come after the stall ends go straight to the input.
    if (m_clock && m_clock->now() < m_stalledUntil) {
        m_driver += bytes;
        return;
    }
    m_input += bytes;
    emit readyRead();
}

void FakeTransport::pull(const QString &reason)
{
    // Unlike close(), closeCount is not raised, and lost() is emitted only after the state is
    // cleared.
    m_open = false;
    m_openDevice.clear();
    m_input.clear();
    m_driver.clear();
    freeDevice();
    emit lost(reason);
}
