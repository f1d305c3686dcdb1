#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// A serial port found on this machine: what the port dialog lists, so that
// users pick "the cable I just plugged in" instead of guessing device names.
struct FoundPort
{
    QString device;         // what to open: "/dev/ttyUSB0" (Linux), "COM3" (Windows)
    QString description;    // as the system names it: "USB-Serial Controller"
    QString manufacturer;   // "Prolific Technology Inc."
    std::optional<uint16_t> vendorId;    // USB ids; none for a port that is not USB
    std::optional<uint16_t> productId;

    bool isUsb() const { return vendorId.has_value(); }
    // "067b:2303", or empty when not USB.
    QString usbId() const;
};

// The serial ports present now, sorted by device.
QList<FoundPort> FindSerialPorts();

// The one USB serial port among `ports`, or nothing when there are none or
// several (built-in ports do not count: they are never the programming cable).
std::optional<FoundPort> SoleUsbPort(const QList<FoundPort> &ports);

// One line for the user: "/dev/ttyUSB0: USB-Serial Controller, Prolific
// Technology Inc., USB 067b:2303" (the parts the system knows).
QString DescribeFoundPort(const FoundPort &port);
