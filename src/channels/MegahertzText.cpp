/*
 * Reads decimal MHz text into whole 10 Hz steps with string arithmetic only, so no binary rounding
 * enters.
 */
#include "channels/MegahertzText.h"

#include "channels/ChannelEdits.h"

#include <QRegularExpression>

namespace {
constexpr qint64 TenHzPerMHz = 100000;
} // namespace

MegahertzRead ReadMegahertz(const QString &text, qint64 *units)
{
    static const QRegularExpression number(QStringLiteral("^(\\d{0,6})(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = number.match(TypedFrequencyText(text));
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return MegahertzRead::NotANumber;
    QString decimals = m.captured(2);
    // Zeros past the fifth decimal are dropped, so "146.520000" reads, while "446.006251" is
    // TooFine.
    while (decimals.size() > 5 && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (decimals.size() > 5)
        return MegahertzRead::TooFine;
    *units = m.captured(1).toLongLong() * TenHzPerMHz + decimals.leftJustified(5, QLatin1Char('0')).toLongLong();
    return MegahertzRead::Ok;
}
