#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to the file at `path`, replacing it; fails the running test
// when the file cannot be written whole.
void writeFile(const QString &path, const QByteArray &bytes);

// The bytes of the file at `path`, or "<missing>" when it cannot be read, so
// that a missing file never compares equal to an empty one.
QByteArray readFile(const QString &path);
