#include "link/SerialTransport.h"

#include <QSerialPort>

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

bool SerialTransport::open(const QString &device, QString *error)
{
    close();
    if (device.isEmpty()) {
        if (error)
            *error = QStringLiteral("No serial port was given.");
        return false;
    }
    m_port->setPortName(device);
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        if (error) {
            QString text = QStringLiteral("%1: %2").arg(device, m_port->errorString());
            if (m_port->error() == QSerialPort::PermissionError) {
#ifdef Q_OS_LINUX
                text += QStringLiteral(". To use serial ports, add your user to the \"dialout\" group"
                                       " (sudo usermod -aG dialout $USER) and log in again.");
#endif
            }
            *error = text;
        }
        m_port->clearError();
        return false;
    }
    // A pseudo-terminal or some adapters have no modem lines ("Inappropriate
    // ioctl for device"); the transfer works without them.
    m_port->setDataTerminalReady(true);
    m_port->setRequestToSend(true);
    m_port->clearError();
    m_port->clear(QSerialPort::AllDirections);
    return true;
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
