#pragma once

#include <QString>
#include <optional>

// Decimal rounding as the radio's texts need it: binary doubles are first taken
// as decimals of a given number of significant digits, so that a value such as
// 58000.5 or 98.125 counts as an exact half and rounds upward.

// `value` rounded to `digits` significant decimal digits (1..17).
double RoundSignificant(double value, int digits);

// Nearest whole number, halves away from zero, of `value` taken to 15 significant digits.
double RoundHalfUp(double value);

// `value` written with exactly `decimals` decimals (at least one digit before the
// point), rounding halves upward; `value` is taken to 15 significant digits.
QString FormatHalfUp(double value, int decimals);

// A typed number held in single precision, as a double. A number too large for
// a single is infinite (so it is clamped like every other number out of range)
// and one too small is 0; nothing when the text is no number.
std::optional<double> ReadSingle(const QString &text);
