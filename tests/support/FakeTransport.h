#pragma once

#include "link/LinkTransport.h"

#include <QList>

class ManualClock;
class RadioModel;

// A LinkTransport for protocol tests. Records what the engine does; bytes from
// "the radio" are injected by the test or produced by a RadioModel answering on
// the manual clock (each reply `replyDelayMs` after the packet).
class FakeTransport final : public LinkTransport
{
    Q_OBJECT
public:
    explicit FakeTransport(ManualClock *clock = nullptr, RadioModel *radio = nullptr);

    std::optional<PortFailure> open(const QString &port) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray &bytes) override;
    void discardInput() override { m_input.clear(); ++discardInputCount; }
    void discardOutput() override {}
    QByteArray readAll() override;
    qint64 bytesAvailable() const override { return m_input.size(); }
    qint64 bytesToWrite() const override { return 0; }

    // Bytes arrive from the radio now.
    void inject(const QByteArray &bytes);
    // The device disappears.
    void pull(const QString &reason = QStringLiteral("Device removed"));

    std::optional<PortFailure> openFailure;   // when set, open() fails so
    QList<QByteArray> written;
    QList<qint64> writtenAt;  // clock time of each packet
    QStringList openedPorts;
    int openCount = 0;
    int closeCount = 0;
    int discardInputCount = 0;
    int replyDelayMs = 0;
    // Time (on the clock) of every open.
    QList<qint64> openedAt;

private:
    ManualClock *m_clock;
    RadioModel *m_radio;
    bool m_open = false;
    QByteArray m_input;
    quint64 m_session = 0;   // replies of an earlier opening never arrive
};
