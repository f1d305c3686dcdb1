#pragma once

#include <QByteArray>
#include <QString>

// Whole files read from or written to a path the user names (data files, CSV,
// the settings file): no path can make the program block, and none is
// destroyed by it. Only a regular file is ever opened for reading, and only a
// regular file or a new path is written; a link stays a link and its final
// target takes the content. Messages name the path, control characters escaped.

// What stands at a path, links followed.
enum class PathKind { Missing, RegularFile, Folder, Device, Fifo, Socket, Other };
PathKind KindOfPath(const QString &path);
// "a regular file", "a folder", "a named pipe (FIFO)"..., for messages.
QString PathKindText(PathKind kind);

// The bytes of `path` when it is a regular file (or a link to one) of at most
// `maxBytes` bytes. A folder, device, FIFO or socket is never opened (a FIFO
// would block for ever, a device might never end). On failure returns false,
// leaves `bytes` as it was and puts a sentence naming the path into `error`.
bool ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error);

// Whether WriteFileSafely could write `path` now: its final target is a
// writable regular file, or nothing stands there yet and the folder exists and
// may be written. Lets a long task (a read from the radio) check its output
// before it starts. On failure puts a sentence naming the path into `error`.
bool CheckOutputFile(const QString &path, QString *error);

// Replaces the file at `path` (or at its final target, when it is a link) by
// `bytes`, atomically: a failed write leaves the old file as it was. Refuses,
// without touching it, anything CheckOutputFile refuses.
bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error);
