#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Paths as the system's bytes. On Unix a file name is any bytes but '/' and
// NUL, not always UTF-8, and Qt's own decoding of such a name (the program's
// arguments, QFile::decodeName) turns the bytes it cannot decode into U+FFFD:
// the file can then no longer be named. A path made by PathFromSystem keeps
// them: each byte that is no part of a well-formed UTF-8 character becomes
// one of the code points U+DC80..U+DCFF (a lone low surrogate, which no
// decoded text holds), so SystemPathBytes gives back exactly the bytes it was
// made from. The files a path names are opened through SystemPathBytes
// (SafeFile), and messages show the kept bytes as \xNN (EscapeOutsideText).

// The path named by the system's `bytes` (an argument, a link's target).
QString PathFromSystem(const QByteArray &bytes);

// The bytes to hand to the system for `path`: the bytes PathFromSystem took,
// UTF-8 for everything else.
QByteArray SystemPathBytes(const QString &path);

// The program's arguments after its name, each kept byte for byte (on Unix
// from `argv`; elsewhere the system hands them over as text already: the
// application object's, or before one exists `argv` in the local code page).
// Needs no application object on Unix.
QStringList ProgramArguments(int argc, char **argv);
