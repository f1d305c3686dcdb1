#pragma once

#include <QList>
#include <QString>

// Profile-file access with the Windows semantics our Radio.INI relies on:
// section and key names compare case-insensitively with surrounding blanks
// ignored on both sides; values are cut to their first 9999 bytes. A line
// ends at LF, CR LF or a lone CR; a rewritten file keeps each line's own
// ending, and new lines take the ending most of its lines have. A UTF-8
// byte-order mark at the start of the file is no part of its first line and
// is kept when the file is rewritten.
//
// The file is read only when it is a regular file of at most 1 MiB (a FIFO
// would block the program's start for ever); anything else reads as a missing
// file and is never rewritten.

// Value of `key` in `section`, or empty when the file, section or key is missing.
QString ReadIniValue(const QString &section, const QString &key, const QString &file);

// Replaces or adds the one line of `key`, creating file and section when missing;
// every other line stays byte-for-byte as it was. A link stays a link and its
// target takes the new content. Returns false, with the reason in `error`, when
// the file cannot be read or written, or a name or the value holds a line break.
bool WriteIniValue(const QString &section, const QString &key, const QString &value, const QString &file,
                   QString *error = nullptr);

// One line for WriteIniValues.
struct IniValue
{
    QString section;
    QString key;
    QString value;
};

// WriteIniValue for each of `values` in turn, the file written once: all of
// them or, on failure, none.
bool WriteIniValues(const QList<IniValue> &values, const QString &file, QString *error = nullptr);

// One key line of a section: the key with its blanks trimmed, and its value.
struct IniEntry
{
    QString key;
    QString value;
};

// Every key line of the first section called `section`, in file order; empty
// when the file or the section is missing.
QList<IniEntry> ReadIniSection(const QString &section, const QString &file);

// The file's content as the two above read it: empty when it is missing or
// cannot be read. Read once, it answers many lookups (below) for one read.
QByteArray ReadIniFile(const QString &file);

// The same on the file's content in memory.
QString IniValueIn(const QByteArray &content, const QString &section, const QString &key);
QList<IniEntry> IniSectionIn(const QByteArray &content, const QString &section);
// False, with `content` unchanged, when a name or the value holds a line break
// or the key is empty or holds '='.
bool SetIniValueIn(QByteArray *content, const QString &section, const QString &key, const QString &value);
