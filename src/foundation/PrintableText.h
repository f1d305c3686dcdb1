#pragma once

#include <QString>

// Text from outside the program (a path, a port name, a value from a file) as
// it may appear in a message: every control character is written as an escape
// ("\n", "\t", "\x1B", "\u{202E}"), so that the text can neither break the
// message's line nor drive the terminal that shows it. Everything else,
// backslashes included, stays as it is.
QString PrintableText(const QString &text);
