#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to the file at `path`, replacing it; fails the running test
// when the file cannot be written whole.
void writeFile(const QString &path, const QByteArray &bytes);

// The bytes of the file at `path`, or "<missing>" when it cannot be read, so
// that a missing file never compares equal to an empty one.
QByteArray readFile(const QString &path);

// Removes the files in `folder` (not in its subfolders) by the system's bytes
// of their names: QTemporaryDir, going through Qt's decoding of names, cannot
// remove a file whose name is not UTF-8.
void removeFilesByteForByte(const QString &folder);
