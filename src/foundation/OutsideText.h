#pragma once

#include <QByteArray>
#include <QString>

// Text that comes from outside the program (file contents, file names) made
// safe to put into a one-line message: control characters, bytes that are not
// UTF-8 and invisible formatting characters (such as a right-to-left override)
// are written as \xNN (a byte) or \u{NNNN} (a character), so a message can
// neither break a line, move the terminal's cursor nor hide what it quotes.

// No limit on the length of the escaped text.
constexpr int NoLengthLimit = -1;

// `bytes` read as UTF-8 and escaped. Past `maxChars` characters the text is
// cut and ends in "...".
QString EscapeOutsideText(const QByteArray &bytes, int maxChars = NoLengthLimit);

// A text already decoded (a file name, say), escaped the same way; the bytes a
// path keeps from the system (PathFromSystem) show as \xNN.
QString EscapeOutsideText(const QString &text, int maxChars = NoLengthLimit);

// 'bytes' in single quotes, escaped, at most 60 characters: for quoting a
// field of an input file in a message.
QString QuoteOutsideText(const QByteArray &bytes);
QString QuoteOutsideText(const QString &text);

// Length of the well-formed UTF-8 sequence that starts at bytes[i] (a lead
// byte 0x80 or above) and its character in `ucs4`; 0 when the bytes there are
// no such sequence (overlong forms and encoded surrogates included).
int Utf8SequenceAt(const QByteArray &bytes, int i, char32_t *ucs4);
