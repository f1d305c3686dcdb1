#pragma once

#include "link/LinkTransport.h"

#include <memory>

class QLockFile;
class QSerialPort;

// LinkTransport on a serial port: 9600 baud, 8N1, binary, DTR and RTS on.
// Opened exclusively under the port's lock file (PortLockPath); hold() keeps
// that lock between openings.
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
    void drain() override;
    std::optional<PortFailure> hold(const QString &device) override;
    void release() override;

private:
    void onError(int error);
    void takeBackHeldLock();

    QSerialPort *m_port = nullptr;
    bool m_draining = false;   // drain() is reading: its readyRead is not passed on
    // The port held (hold()): its name as the port layer gets it, and its lock
    // file, kept by this transport while the port is closed and handed to the
    // port layer, which takes the same file, for each opening.
    QString m_heldPort;
    std::unique_ptr<QLockFile> m_heldLock;
};
