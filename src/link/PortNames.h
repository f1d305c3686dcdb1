#pragma once

#include <QMap>
#include <QString>

// Where a port number of the port dialog (1..20) leads on this system.
// On Windows port n is COMn. On Linux it is the device the settings map it to
// (`configured`, for example {1: "/dev/ttyACM0"}), and by default
// /dev/ttyUSB<n-1>, the usual name of the n-th USB programming cable.

constexpr int FirstPortNumber = 1;
constexpr int LastPortNumber = 20;

// Port number -> device, as the caller read it from its settings.
using PortDeviceMap = QMap<int, QString>;

// Device of port number `number` (>= 1) on this system.
QString PortDeviceForNumber(int number, const PortDeviceMap &configured);

// What to open for a user's port text: a number maps through
// PortDeviceForNumber; a device path ("/dev/ttyUSB0") or a bare name ("ttyUSB0",
// "COM3") is used as given. Empty when the text is empty or the number is 0.
QString ResolvePortDevice(const QString &port, const PortDeviceMap &configured);

// For the port dialog: the device port n maps to and whether it exists now.
struct PortInfo
{
    QString device;
    bool present = false;
};
PortInfo DescribePort(int number, const PortDeviceMap &configured);
