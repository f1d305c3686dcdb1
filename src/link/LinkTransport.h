#pragma once

#include "link/PortFailure.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

// The byte pipe the clone engine talks through: a serial port in the program,
// a fake in the protocol tests. The engine never sees the port class itself.
class LinkTransport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~LinkTransport() override = default;

    // Opens `device` (a device path or name such as "/dev/ttyUSB0" or "COM3") at
    // 9600 baud, 8N1, raw bytes, DTR and RTS on, input and output discarded.
    // Returns nothing when the port is open, else why it could not be opened.
    virtual std::optional<PortFailure> open(const QString &device) = 0;
    // Closes the port; nothing further arrives. Harmless when already closed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Queues the bytes for sending, in order. False when the port refused them.
    virtual bool write(const QByteArray &bytes) = 0;
    // Drops every byte received and not yet read.
    virtual void discardInput() = 0;
    // Drops every byte queued and not yet sent.
    virtual void discardOutput() = 0;
    // Every byte received so far, in order; the input is empty afterwards.
    virtual QByteArray readAll() = 0;
    // Bytes received and not yet read / queued and not yet sent.
    virtual qint64 bytesAvailable() const = 0;
    virtual qint64 bytesToWrite() const = 0;
    // Takes every byte the system holds for the port into the input that
    // readAll() returns, without readyRead(): a program stopped for a while
    // (a busy PC, a slow wake-up) finds the bytes that arrived meanwhile still
    // in the driver, their notification queued behind whatever runs first.
    virtual void drain() = 0;

    // Keeps `device` for this transport from now until release(), across any
    // number of open() and close() of it: no other program or transport can
    // open the device in between. Returns why the device cannot be kept
    // (another program has it); nothing when it is kept, or when the system
    // has no way to keep a port that is not open (each opening is exclusive
    // then, and no more).
    virtual std::optional<PortFailure> hold(const QString &device) = 0;
    // Lets the held device go; an open port stays open until close().
    virtual void release() = 0;

signals:
    // At least one byte is waiting to be read.
    void readyRead();
    // The port went away (cable pulled, device removed). It is closed already.
    void lost(const QString &reason);
};
