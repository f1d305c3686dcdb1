#pragma once

#include <QList>
#include <QString>

// Profile-file access with the Windows semantics our Radio.INI relies on:
// section and key names compare case-insensitively with surrounding blanks
// ignored on both sides; values are cut to their first 9999 bytes.

// Value of `key` in `section`, or empty when the file, section or key is missing.
QString ReadIniValue(const QString &section, const QString &key, const QString &file);

// Replaces or adds the one line of `key`, creating file and section when missing;
// every other line stays byte-for-byte as it was. Returns false on I/O failure,
// with "<file>: <reason>" in `error` when given.
bool WriteIniValue(const QString &section, const QString &key, const QString &value, const QString &file,
                   QString *error = nullptr);

// One key line of a section: the key with its blanks trimmed, and its value.
struct IniEntry
{
    QString key;
    QString value;
};

// Every key line of the first section called `section`, in file order; empty
// when the file or the section is missing.
QList<IniEntry> ReadIniSection(const QString &section, const QString &file);
