#include "channels/CheckFreq.h"

#include "channels/DecimalText.h"
#include "foundation/Texts.h"

#include <cmath>

namespace {

// A text with a point reads like a typed number: its leading digits, the point
// right after them and the digits after that; the rest is ignored, and a text
// that starts with no number is 0.
double readPointedNumber(const QString &text)
{
    QString number;
    int i = 0;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        number += text.at(i++);
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        number += text.at(i++);
        while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
            number += text.at(i++);
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    // Too many digits for a double is still a number, far above every band.
    if (!ok && std::isinf(v))
        return v;
    return ok ? v : 0.0;
}

// The nearest point of a raster of `step` 10 Hz units.
double nearestRasterPoint(double n, double step)
{
    return step * RoundHalfUp(n / step);
}

// The value of a typed frequency in MHz: a text with a point as typed, one
// without as a number held in single precision; nothing when it is no number.
std::optional<double> typedValue(const QString &text)
{
    if (text.contains(QLatin1Char('.')))
        return readPointedNumber(text);
    return ReadSingle(text);
}

} // namespace

QString CheckFreq(const QString &text, int band, const Bands &bands)
{
    if (text.isEmpty() || band < 0 || band > 2)
        return QString();

    const std::optional<double> typed = typedValue(text);
    if (!typed)
        return QString();
    const double v = *typed;

    const float lo = bands.BandLow[size_t(band)];
    float hi = bands.BandHigh[size_t(band)];
    // 246 MHz itself is outside the band: the highest channel is 245.9875.
    if (hi == 246.0f)
        hi = 245.9875f;

    QString result;
    if (double(lo) < v && v < double(hi)) {
        // Steps of 10 Hz. Taken to 15 digits so that a typed value with at most
        // five decimals is a whole number, whatever the binary error.
        const double n = RoundSignificant(v * 100000.0, 15);
        const double a = nearestRasterPoint(n, 250.0);   // 2.5 kHz
        const double b = nearestRasterPoint(n, 625.0);   // 6.25 kHz
        const double snapped = std::fabs(n - a) <= std::fabs(n - b) ? a : b;
        result = FormatHalfUp(snapped / 100000.0, 5);
    } else {
        result = FormatHalfUp(v >= double(hi) ? double(hi) : double(lo), 5);
    }

    if (band == 2)
        result = FormatHalfUp(result.toDouble(), 2);
    return result;
}

bool FreqOutsideBand(const QString &text, int band, const Bands &bands)
{
    if (text.isEmpty() || band < 0 || band > 2)
        return false;
    const std::optional<double> v = typedValue(text);
    if (!v)
        return false;
    const double lo = double(bands.BandLow[size_t(band)]);
    const double hi = double(bands.BandHigh[size_t(band)]);
    // Between 245.9875 and 246 MHz a value is in the band and held at its
    // highest channel, as typing holds it.
    return *v < lo || *v > hi || (hi == 246.0 && *v >= hi);
}

QString OutsideBandReason(const QString &mhz, FreqKind kind, const Bands &bands, Language language)
{
    const QString band = QStringLiteral("%1-%2 MHz").arg(double(bands.BandLow[kind])).arg(double(bands.BandHigh[kind]));
    return Tr(kind == Transmit ? Texts::importTransmitOutsideBand : Texts::importOutsideBand, language).arg(mhz, band);
}
