// CheckFreq and AdjustQtDqt, the normalisation of typed frequencies and tones,
// on arbitrary text and on every band the program can be in.
//
// Properties of CheckFreq: an empty result, or a frequency with five decimals
// (two for the broadcast band) inside the band's limits, on the 2.5 kHz or
// 6.25 kHz raster unless it is a limit itself; normalising it again gives
// it back unchanged. Of AdjustQtDqt: the none word, a DCS code as typed, or a
// tone with one decimal in 50.0..259.9; adjusting it again gives it back.
#include "FuzzSupport.h"
#include "channels/CheckFreq.h"
#include "channels/ToneTable.h"
#include "data/Bands.h"
#include "foundation/Language.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Band element `band` set up from the input: one of the band list's entries,
// or whole-MHz limits such as an image can hold (246 MHz too, whose channels
// end at 245.9875). Element 2 keeps the broadcast band.
Bands bandsFrom(FuzzInput &in, int band)
{
    static const float Entries[][2] = {{136, 174}, {400, 480}, {420, 480}, {100, 246}};
    Bands bands;
    SetDefaultBands(bands);
    const uint8_t choice = in.byte();
    if (band == 2)
        return bands;
    float low = Entries[choice % std::size(Entries)][0];
    float high = Entries[choice % std::size(Entries)][1];
    if (choice & 0x80) {
        low = float(in.byte());
        high = low + 1.0f + float(in.byte());
    }
    bands.BandLow[size_t(band)] = low;
    bands.BandHigh[size_t(band)] = high;
    return bands;
}

void checkFrequency(const QString &text, int band, const Bands &bands)
{
    static const QRegularExpression FiveDecimals(QStringLiteral("^[0-9]+\\.[0-9]{5}$"));
    static const QRegularExpression TwoDecimals(QStringLiteral("^[0-9]+\\.[0-9]{2}$"));
    const QString result = CheckFreq(text, band, bands);
    if (result.isEmpty())
        return;
    FUZZ_CHECK((band == 2 ? TwoDecimals : FiveDecimals).match(result).hasMatch());
    const double low = bands.BandLow[size_t(band)];
    const double high = bands.BandHigh[size_t(band)] == 246.0f ? 245.9875 : double(bands.BandHigh[size_t(band)]);
    const double value = result.toDouble();
    FUZZ_CHECK(value >= low - 1e-9 && value <= high + 1e-9);
    const qint64 tenHz = qint64(std::llround(value * 100000.0));
    if (band != 2) {
        const bool limit = std::fabs(value - low) < 1e-9 || std::fabs(value - high) < 1e-9;
        FUZZ_CHECK(limit || tenHz % 250 == 0 || tenHz % 625 == 0);
    }
    FUZZ_CHECK(CheckFreq(result, band, bands) == result);
}

void checkTone(const QString &text, Language language)
{
    static const QRegularExpression OneDecimal(QStringLiteral("^[0-9]+\\.[0-9]$"));
    const QString result = AdjustQtDqt(text, language);
    if (result == NoToneText(language)) {
        // nothing more to say about it
    } else if (result.startsWith(QLatin1Char('D'))) {
        FUZZ_CHECK(result == text);
    } else {
        FUZZ_CHECK(OneDecimal.match(result).hasMatch());
        FUZZ_CHECK(result.toDouble() >= 50.0 && result.toDouble() <= 259.9);
    }
    FUZZ_CHECK(AdjustQtDqt(result, language) == result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t choice = in.byte();
    const int band = choice % 3;
    const Bands bands = bandsFrom(in, band);
    const QByteArray bytes = in.rest();
    // Typed text arrives as Unicode; bytes that are no UTF-8 stand for Latin-1.
    const QString text = (choice & 0x40) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    checkFrequency(text, band, bands);
    checkTone(text, (choice & 0x20) ? Language::Chinese : Language::English);
    return 0;
}
