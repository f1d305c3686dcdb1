#pragma once

#include <QMetaType>
#include <QString>

// Things that can stand at a path besides a regular file, for the tests that
// make sure no output replaces them and no input blocks on them.
enum class NonRegularFile { Fifo, Socket, Device, Folder };
Q_DECLARE_METATYPE(NonRegularFile)

// Every kind, for data-driven tests.
constexpr NonRegularFile AllNonRegularFiles[] = {NonRegularFile::Fifo, NonRegularFile::Socket, NonRegularFile::Device,
                                          NonRegularFile::Folder};

// Name of a kind, for data-driven test rows and messages.
QString NonRegularFileName(NonRegularFile kind);

// Makes a `kind` at `path`. A device node (a copy of /dev/null) needs root:
// returns false with the reason in `error` when it cannot be made.
bool MakeNonRegularFile(NonRegularFile kind, const QString &path, QString *error);

// What stands at `path` itself, links not followed: "file", "folder", "fifo",
// "socket", "device", "link" or "missing".
QString KindAt(const QString &path);
