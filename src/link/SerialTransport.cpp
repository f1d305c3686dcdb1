#include "link/SerialTransport.h"

#include "foundation/SafeFile.h"

#include <QFile>
#include <QSerialPort>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The device the port layer opens for `name`: on Linux a path as given and a
// bare name ("ttyUSB0") in /dev; on Windows the name itself ("COM3").
QString systemLocation(const QString &name)
{
#ifdef Q_OS_UNIX
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("./"))
        || name.startsWith(QLatin1String("../")))
        return name;
    return QStringLiteral("/dev/") + name;
#else
    return name;
#endif
}

// What kind of failure the port layer's `error` on opening `path` is. A
// permission error is also what another program's hold on the port gives
// (its lock file, or the exclusive mode every serial program sets): when this
// user may read and write the device, the port is busy.
PortFailureKind failureKind(QSerialPort::SerialPortError error, const QString &path)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return PortFailureKind::Missing;
    case QSerialPort::PermissionError:
#ifdef Q_OS_UNIX
        return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0 ? PortFailureKind::Busy
                                                                               : PortFailureKind::NoPermission;
#else
        return PortFailureKind::Other;
#endif
    case QSerialPort::UnsupportedOperationError:
        // A device without the terminal settings of a serial port (/dev/null, a disk).
        return PortFailureKind::NotSerial;
    default:
        return PortFailureKind::Other;
    }
}

} // namespace

SerialTransport::SerialTransport(QObject *parent)
    : LinkTransport(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &LinkTransport::readyRead);
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { onError(int(error)); });
}

SerialTransport::~SerialTransport()
{
    close();
}

std::optional<PortFailure> SerialTransport::open(const QString &device)
{
    close();
    if (device.isEmpty())
        return PortFailure{PortFailureKind::Missing, QString(), QString(), PathKind::Missing};
    // The path tried, not only the name given: a bare name means a device in /dev.
    const QString path = systemLocation(device);
    PathKind kind = PathKind::Device;
#ifdef Q_OS_UNIX
    // Only a device can be a serial port; a regular file, a folder or a FIFO
    // given by mistake is named as such rather than failing in an ioctl.
    kind = KindOfPath(path);
    if (kind != PathKind::Missing && kind != PathKind::Device)
        return PortFailure{PortFailureKind::NotSerial, path, QString(), kind};
#endif
    m_port->setPortName(device);
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const PortFailure failure{failureKind(m_port->error(), path), path, m_port->errorString(), kind};
        m_port->clearError();
        return failure;
    }
    // A pseudo-terminal or some adapters have no modem lines ("Inappropriate
    // ioctl for device"); the transfer works without them.
    m_port->setDataTerminalReady(true);
    m_port->setRequestToSend(true);
    m_port->clearError();
    m_port->clear(QSerialPort::AllDirections);
    return std::nullopt;
}

void SerialTransport::close()
{
    if (m_port->isOpen())
        m_port->close();
    m_port->clearError();
}

bool SerialTransport::isOpen() const
{
    return m_port->isOpen();
}

bool SerialTransport::write(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return false;
    return m_port->write(bytes) == bytes.size();
}

void SerialTransport::discardInput()
{
    if (!m_port->isOpen())
        return;
    // clear() also flushes the device's queue; readAll() empties our side even
    // where the driver refuses the flush.
    m_port->clear(QSerialPort::Input);
    m_port->readAll();
}

void SerialTransport::discardOutput()
{
    if (m_port->isOpen())
        m_port->clear(QSerialPort::Output);
}

QByteArray SerialTransport::readAll()
{
    return m_port->isOpen() ? m_port->readAll() : QByteArray();
}

qint64 SerialTransport::bytesAvailable() const
{
    return m_port->isOpen() ? m_port->bytesAvailable() : 0;
}

qint64 SerialTransport::bytesToWrite() const
{
    return m_port->isOpen() ? m_port->bytesToWrite() : 0;
}

void SerialTransport::onError(int error)
{
    // Modem-line and flush requests a device cannot serve are not failures.
    const bool deviceFailed = error == QSerialPort::ResourceError || error == QSerialPort::ReadError
                              || error == QSerialPort::WriteError;
    if (!deviceFailed || !m_port->isOpen())
        return;
    // The device is gone (cable pulled) or failing: close so no notifier spins on
    // a dead descriptor, then tell the engine.
    const QString reason = m_port->errorString();
    m_port->close();
    m_port->clearError();
    emit lost(reason);
}
