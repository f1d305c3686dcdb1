#include "FakeTransport.h"

#include "ManualClock.h"
#include "RadioModel.h"

FakeTransport::FakeTransport(ManualClock *clock, RadioModel *radio) : m_clock(clock), m_radio(radio)
{
}

std::optional<PortFailure> FakeTransport::open(const QString &port)
{
    if (openFailure)
        return openFailure;
    m_open = true;
    ++openCount;
    ++m_session;
    openedPorts.append(port);
    openedAt.append(m_clock ? m_clock->now() : 0);
    m_input.clear();
    return std::nullopt;
}

void FakeTransport::close()
{
    if (m_open)
        ++closeCount;
    m_open = false;
    m_input.clear();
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
    m_input += bytes;
    emit readyRead();
}

void FakeTransport::pull(const QString &reason)
{
    m_open = false;
    m_input.clear();
    emit lost(reason);
}
