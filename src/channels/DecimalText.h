#pragma once

#include <QString>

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
