#pragma once

#include "link/LinkTransport.h"

#include <QList>
#include <QMap>

class FakeTransport;
class ManualClock;
class RadioModel;

// The serial devices of one machine, for fake transports that compete for
// them: a device opened or held by one transport is busy for every other.
struct FakeDevices
{
    QMap<QString, const FakeTransport *> owners;
};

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
    void discardInput() override
    {
        m_input.clear();
        m_driver.clear();
        ++discardInputCount;
    }
    void discardOutput() override {}
    QByteArray readAll() override;
    qint64 bytesAvailable() const override { return m_input.size(); }
    qint64 bytesToWrite() const override { return 0; }
    void drain() override;
    std::optional<PortFailure> hold(const QString &device) override;
    void release() override;

    // Bytes arrive from the radio now.
    void inject(const QByteArray &bytes);
    // The device disappears.
    void pull(const QString &reason = QStringLiteral("Device removed"));
    // The program stops for `ms` from now (a busy PC, a slow wake-up): bytes
    // that arrive meanwhile wait in the driver, and readyRead() for them comes
    // when it runs again, after whatever else is due by then. Only drain()
    // takes them earlier.
    void stallProgram(int ms);
    // Bytes in the driver, not yet taken into the input.
    qint64 bytesInDriver() const { return m_driver.size(); }

    // When set, the device is busy for this transport while another on the
    // same devices has it open or held.
    FakeDevices *devices = nullptr;
    // The device held (hold()), empty when none.
    QString heldDevice() const { return m_held; }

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
    bool takeDevice(const QString &device);
    void freeDevice();

    bool m_open = false;
    QString m_openDevice;
    QString m_held;
    QByteArray m_input;
    QByteArray m_driver;       // arrived while the program was stopped
    qint64 m_stalledUntil = -1;
    quint64 m_session = 0;   // replies of an earlier opening never arrive
};
