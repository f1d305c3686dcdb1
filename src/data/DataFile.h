#pragma once

#include "data/RadioData.h"

#include <QString>

// Data files (*.dat): exactly 4096 bytes, file offset = image address, no header.

// Loads `path` into `data`. On any failure (missing, unreadable, not a regular
// file, not exactly 4096 bytes) returns false, sets `error` to a sentence for the
// user and leaves `data` untouched. The size is checked before anything is read,
// and again on what was read (a file of the kernel's, under /sys or /proc, says
// 4096 or 0 bytes whatever it holds). `wrongKind`, when given, tells a path
// that is no data file (wrong length, not a regular file, an empty path) from
// one that cannot be found or read.
bool LoadDataFile(const QString &path, RadioData &data, QString *error, bool *wrongKind = nullptr);

// Writes the 4096 bytes to `path` atomically: a failed save leaves the old file as
// it was. Only a regular file or a new path is written (a link's target takes the
// bytes); a folder, device, FIFO or socket is refused and left as it is. Returns
// false with a reason in `error` on failure.
bool SaveDataFile(const QString &path, const RadioData &data, QString *error);
