#pragma once

#include <QByteArray>
#include <QString>

// Whole files the user names (a channel list chosen in the window) written so
// that none is ever left half-written.

// Replaces the file at `path` by `bytes` atomically: the new content is written
// beside it and takes its place only when complete, so a failed write (disk
// full, no permission) leaves the old file as it was. On failure returns false
// with "path: reason" in `error`.
bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error);
