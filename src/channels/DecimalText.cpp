#include "channels/DecimalText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

double RoundSignificant(double value, int digits)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    // printf's %e rounds correctly to the requested digits; reading it back
    // gives the nearest double to that decimal.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    return std::strtod(buffer, nullptr);
}

double RoundHalfUp(double value)
{
    const double v = RoundSignificant(value, 15);
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

QString FormatHalfUp(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = RoundHalfUp(value * scale);
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e18)
        return QString();
    const bool negative = scaled < 0;
    // Whole units of the last decimal, written with integer arithmetic so the
    // digits are exact.
    const long long units = static_cast<long long>(std::fabs(scaled));
    const long long factor = static_cast<long long>(scale);
    QString text = QString::number(units / factor);
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(units % factor).rightJustified(decimals, QLatin1Char('0'));
    return negative && units != 0 ? QLatin1Char('-') + text : text;
}

std::optional<double> ReadSingle(const QString &text)
{
    bool ok = false;
    const float single = text.toFloat(&ok);
    // "inf" and "nan" spelled out are no typed numbers.
    if (ok)
        return std::isfinite(single) ? std::optional<double>(single) : std::nullopt;
    if (std::isinf(single))
        return single;
    (void)text.toDouble(&ok);
    return ok ? std::optional<double>(0.0) : std::nullopt;
}
