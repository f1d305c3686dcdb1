#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Whole files read from or written to a path the user names (data files, CSV,
// the settings file): no path can make the program block, and none is
// destroyed by it. Only a regular file is ever opened for reading, and only a
// regular file or a new path is written; a link stays a link and its final
// target takes the content. Paths are opened through the system's bytes
// (SystemPath), so a name that is not UTF-8 works too. Messages name the path,
// control characters and such bytes escaped.

// What stands at a path, links followed.
enum class PathKind { Missing, RegularFile, Folder, Device, Fifo, Socket, Other };
PathKind KindOfPath(const QString &path);
// "a regular file", "a folder", "a named pipe (FIFO)"..., for messages.
QString PathKindText(PathKind kind);

// Where the link at `path` points, a relative target taken from the link's
// folder; nothing when `path` is no link.
std::optional<QString> LinkTarget(const QString &path);

// The size in bytes of the regular file at `path` (links followed); nothing
// when something else or nothing stands there.
std::optional<qint64> RegularFileSize(const QString &path);

// The bytes of `path` when it is a regular file (or a link to one) of at most
// `maxBytes` bytes. A folder, device, FIFO or socket is never opened (a FIFO
// would block for ever, a device might never end). On failure returns false,
// leaves `bytes` as it was and puts a sentence naming the path into `error`;
// `wrongKind`, when given, tells a path that names no input of this kind (an
// empty path, something other than a regular file, a file too large) from one
// that cannot be found or read.
bool ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error,
                     bool *wrongKind = nullptr);

// Whether `a` and `b` name the same file: when either exists, both exist and
// are one file (the same device and inode: through links, hard links and other
// spellings of the path alike); when neither does, their final link targets
// are the same absolute path. Lets a command refuse to write over its input.
bool SameFile(const QString &a, const QString &b);

// Whether WriteFileSafely could write `path` now: its final target is a
// writable regular file, or nothing stands there yet and the folder exists and
// may be written. A file or folder without any write permission bit counts as
// read-only for root too, who could write it anyway. Lets a long task (a read
// from the radio) check its output before it starts. On failure puts a
// sentence naming the path into `error`.
bool CheckOutputFile(const QString &path, QString *error);

// Replaces the file at `path` (or at its final target, when it is a link) by
// `bytes`, atomically: a failed write leaves the old file as it was. A file
// replaced keeps its permissions (and, written by root, its owner). Refuses,
// without touching it, anything CheckOutputFile refuses.
bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error);
