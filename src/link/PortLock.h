#pragma once

#include <QString>

// The lock file a port is taken with while it is open: "LCK..<name>", <name>
// being the port's device path without "/dev/" and with every "/" as "_", in
// the first of the system's lock folders that can hold it (/var/lock, ...,
// then the temporary folder). The serial port layer takes this very file for
// each opening, and other serial programs look for it too; a transfer session
// keeps it between its openings (SerialTransport::hold). Empty on systems
// that lock ports otherwise, or when no lock folder is usable.
QString PortLockPath(const QString &portName);

// Whether the lock file's name for `portName` would exceed the longest file
// name, so that the port cannot be opened at all.
bool PortLockNameTooLong(const QString &portName);
