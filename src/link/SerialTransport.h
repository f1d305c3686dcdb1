#pragma once

#include "link/LinkTransport.h"

class QSerialPort;

// LinkTransport on a serial port: 9600 baud, 8N1, binary, DTR and RTS on.
class SerialTransport final : public LinkTransport
{
    Q_OBJECT
public:
    explicit SerialTransport(QObject *parent = nullptr);
    ~SerialTransport() override;

    std::optional<PortFailure> open(const QString &device) override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray &bytes) override;
    void discardInput() override;
    void discardOutput() override;
    QByteArray readAll() override;
    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;

private:
    void onError(int error);

    QSerialPort *m_port = nullptr;
};
