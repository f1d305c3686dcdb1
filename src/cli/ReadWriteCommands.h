#pragma once

#include <QStringList>

// The commands that talk to the radio over a serial port. Each takes the words
// after its name and returns an ExitCode.
int RunRead(const QStringList &args);
int RunWrite(const QStringList &args);
int RunVerify(const QStringList &args);
