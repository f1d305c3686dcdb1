#pragma once

#include "foundation/Language.h"
#include "foundation/SafeFile.h"

#include <QMetaType>
#include <QString>

// Why a serial port could not be opened, as the port layer found out while
// opening it. The layer that shows it chooses the words (PortFailureText).
enum class PortFailureKind {
    Missing,      // no such device: the cable is not plugged in, or the path is wrong
    NoPermission, // the device is there, but this user may not open it
    Busy,         // the device is there and this user may use it, yet it was refused: another program holds it
    NotSerial,    // the path names something that is not a serial port (a file, a folder, /dev/null...)
    NameTooLong,  // the path is longer than the system allows (a name, the whole path, or the port's lock)
    Other,        // the system gave another reason
};

struct PortFailure
{
    PortFailureKind kind = PortFailureKind::Other;
    QString device;      // the path tried ("/dev/ttyUSB0", "COM3"); empty when no port was given
    QString systemText;  // the system's own words ("No such file or directory"); empty when
                         // the path was refused before the system was asked
    PathKind pathKind = PathKind::Device;  // what the path is (a folder, a FIFO...), for NotSerial
};
Q_DECLARE_METATYPE(PortFailure)

// How much to say: a message box of the window names the menu to look at;
// a line of the command-line tool keeps the system's own words.
enum class PortFailureForm { Message, Line };

// The words for `failure` in `language`. Message: "The port /dev/ttyUSB0 does
// not exist: the cable is not plugged in, ..."; Line: "/dev/ttyUSB0: No such
// file or directory". On Linux a missing permission adds how to join the
// "dialout" group. The device is escaped (it is outside text).
QString PortFailureText(const PortFailure &failure, Language language, PortFailureForm form);
