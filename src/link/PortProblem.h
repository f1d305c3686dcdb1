#pragma once

#include <QString>

// Why a serial port could not be opened, as far as the system tells: the
// transfer window says it in words instead of the system's error number text.
enum class PortProblem {
    Missing,     // no such device (the cable is not plugged in, or the path is wrong)
    Forbidden,   // the device is there, but this user may not open it
    NotSerial,   // the path names something that is not a serial port (a file, a disk...)
    Busy,        // the device is there and may be opened, yet was refused: in use by another program
    Unknown,     // this system cannot tell (Windows device names)
};

// Looks at `device` (a path such as "/dev/ttyUSB0") after an open has failed.
// Opens and closes it once to find out; nothing is sent to it.
PortProblem DiagnosePort(const QString &device);
