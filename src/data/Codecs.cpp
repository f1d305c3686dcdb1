/*
 * Converts between the raw bytes of the memory image and the texts the window shows: frequencies
 * as eight BCD digits of 10 Hz, lowest pair first; tones as BCD tenths of a hertz or as flagged
 * DCS codes; band limits packed into three bytes. Frequency and tone fields are located by a row
 * plus a column derived from the FreqKind, so receive and transmit share one code path. Encoding
 * band limits also rewrites BandDefaultFreq in row 0, and decoding them repairs unreadable band
 * bytes in the image itself.
 */
#include "data/Codecs.h"

#include "foundation/Language.h"
#include "data/MemoryMap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 TenHzPerMHz = 100000;
constexpr qint64 MaxFreqUnits = 99999999;   // eight BCD digits

// The 4-byte field starts at kind x 4, so a kind of value 1 lands on column 4.
int freqColumn(FreqKind kind) { return static_cast<int>(kind) * 4; }
int toneColumn(FreqKind kind) { return ChannelRecord::RxTone + static_cast<int>(kind) * 2; }

// Packs two decimal digits into one BCD byte: 45 gives 4 * 16 + 5 = 0x45. The caller keeps the
// value within 0..99.
uint8_t bcdByte(int twoDigits) { return static_cast<uint8_t>((twoDigits / 10) * 16 + twoDigits % 10); }

bool isDecimalNibble(uint8_t nibble) { return nibble <= 9; }

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Stores units as four BCD bytes, lowest pair first: 14652500 (146.525 MHz) gives 00 25 65 14.
// Digits beyond the eighth are never written, so EncodeFreq range-checks before calling this.
void writeFreqUnits(RadioData &data, int row, FreqKind kind, qint64 units)
{
    const int col = freqColumn(kind);
    qint64 rest = units;
    for (int i = 0; i < 4; ++i) {
        data.set(row, col + i, bcdByte(static_cast<int>(rest % 100)));
        rest /= 100;
    }
}

void writeTone(RadioData &data, int row, FreqKind kind, uint8_t lo, uint8_t hi)
{
    data.set(row, toneColumn(kind), lo);
    data.set(row, toneColumn(kind) + 1, hi);
}

// Whole MHz of a band limit as the band bytes hold it (0..999).
int wholeMHz(float limit)
{
    // Rounds to the nearest whole MHz and clamps to three digits, so 136.4 gives 136 and -5 gives
    // 0.
    const long v = std::lround(static_cast<double>(limit));
    return static_cast<int>(std::clamp(v, 0L, 999L));
}

// A band-limit text from the hex digits of the band bytes; -1 when any digit is A-F.
int bandLimitValue(uint8_t tens, uint8_t units)
{
    // The tens byte carries the hundreds and tens digits, and units carries the last digit: 0x13
    // with 6 gives 136.
    if (!isDecimalNibble(tens >> 4) || !isDecimalNibble(tens & 0x0F) || !isDecimalNibble(units))
        return -1;
    return (tens >> 4) * 100 + (tens & 0x0F) * 10 + units;
}

} // namespace

std::optional<qint64> DecodeFreqUnits(const RadioData &data, int row, FreqKind kind)
{
    const int col = freqColumn(kind);
    qint64 units = 0;
    // Reads from the last byte down, so the most significant pair comes first: 00 25 65 14 gives
    // 14652500. A blank field of FF bytes fails the nibble check and yields none.
    for (int i = 3; i >= 0; --i) {
        const uint8_t b = data.at(row, col + i);
        if (!isDecimalNibble(b >> 4) || !isDecimalNibble(b & 0x0F))
            return std::nullopt;
        units = units * 100 + (b >> 4) * 10 + (b & 0x0F);
    }
    return units;
}

QString DecodeFreq(const RadioData &data, int row, FreqKind kind, const Bands &bands)
{
    const std::optional<qint64> units = DecodeFreqUnits(data, row, kind);
    // Both checks must pass. A readable frequency outside the band still shows as empty text.
    return units && FreqUnitsInBand(*units, kind, bands) ? FreqUnitsText(*units) : QString();
}

bool FreqUnitsInBand(qint64 units, FreqKind kind, const Bands &bands)
{
    // A float limit times 100000 is exact in double (24 + 17 bits of mantissa),
    // and so is the unit count: the comparison is exact.
    const double high = static_cast<double>(bands.BandHigh[kind]) * TenHzPerMHz;
    const double low = static_cast<double>(bands.BandLow[kind]) * TenHzPerMHz;
    const double f = static_cast<double>(units);
    if (f > high)
        return false;
    // An upper limit of exactly 246.0 excludes the limit itself; any other upper limit is
    // inclusive, so 174.0 accepts 17400000.
    if (f == high && bands.BandHigh[kind] == 246.0f)
        return false;
    return f >= low;
}

QString FreqUnitsText(qint64 units)
{
    // Whole MHz, a point, then the remainder padded to five digits: 14652500 gives "146.52500" and
    // 100005 gives "1.00005".
    return QString::number(units / TenHzPerMHz) + QLatin1Char('.')
           + QString::number(units % TenHzPerMHz).rightJustified(5, QLatin1Char('0'));
}

void EncodeFreq(RadioData &data, int row, FreqKind kind, const QString &text)
{
    // Empty text clears the field to FF FF FF FF, which DecodeFreqUnits reads back as no
    // frequency.
    if (text.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            data.set(row, freqColumn(kind) + i, 0xFF);
        return;
    }
    bool ok = false;
    const double mhz = text.toDouble(&ok);
    // Rounding to whole units absorbs binary error: "146.525" times 100000 can land a hair off
    // 14652500, and a plain cast would then truncate to the wrong unit.
    const double units = ok ? std::round(mhz * TenHzPerMHz) : -1.0;
    // Not a number or beyond eight digits: there is no BCD form for it, so the
    // field is left without a frequency rather than filled with garbage nibbles.
    if (!ok || !std::isfinite(units) || units < 0 || units > MaxFreqUnits) {
        for (int i = 0; i < 4; ++i)
            data.set(row, freqColumn(kind) + i, 0xFF);
        return;
    }
    writeFreqUnits(data, row, kind, static_cast<qint64>(units));
}

QString DecodeTone(const RadioData &data, int row, FreqKind kind, Language language)
{
    const uint8_t lo = data.at(row, toneColumn(kind));
    const uint8_t hi = data.at(row, toneColumn(kind) + 1);
    // Either byte at 0xFF means no tone, shown as the language's none word.
    if (lo == 0xFF || hi == 0xFF)
        return NoToneText(language);

    if (hi & 0x80) {
        return QStringLiteral("D%1%2%3")
            .arg(hi & 0x0F, 1, 16)
            .arg(lo, 2, 16, QLatin1Char('0'))
            .arg((hi & 0x40) ? QLatin1Char('I') : QLatin1Char('N'))
            .toUpper();
    }

    // Otherwise the four nibbles are BCD tenths of a hertz: hi 0x08, lo 0x85 gives 885, shown as
    // "88.5". Any non-decimal nibble reads as no tone.
    if (!isDecimalNibble(hi >> 4) || !isDecimalNibble(hi & 0x0F) || !isDecimalNibble(lo >> 4)
        || !isDecimalNibble(lo & 0x0F))
        return NoToneText(language);
    const int tenths = (hi >> 4) * 1000 + (hi & 0x0F) * 100 + (lo >> 4) * 10 + (lo & 0x0F);
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

void EncodeTone(RadioData &data, int row, FreqKind kind, const QString &text, Language language)
{
    if (text.isEmpty() || text == NoToneText(language)) {
        writeTone(data, row, kind, 0xFF, 0xFF);
        return;
    }

    // Three hex digits follow the D. Any text not ending in N, including one ending in I, sets the
    // inverted bit 0x40 as well as 0x80. For example, "D023N" writes lo 0x23 and hi 0x80.
    if (text.startsWith(QLatin1Char('D'))) {
        const int d1 = text.size() > 1 ? hexDigitValue(text.at(1)) : -1;
        const int d2 = text.size() > 2 ? hexDigitValue(text.at(2)) : -1;
        const int d3 = text.size() > 3 ? hexDigitValue(text.at(3)) : -1;
        // A malformed code cannot be encoded; leaving no tone is the safe reading.
        if (d1 < 0 || d2 < 0 || d3 < 0) {
            writeTone(data, row, kind, 0xFF, 0xFF);
            return;
        }
        uint8_t hi = static_cast<uint8_t>(d1);
        const uint8_t lo = static_cast<uint8_t>(d2 * 16 + d3);
        hi |= text.endsWith(QLatin1Char('N')) ? 0x80 : 0xC0;
        writeTone(data, row, kind, lo, hi);
        return;
    }

    bool ok = false;
    const double hz = text.toDouble(&ok);
    // Tenths must fit four BCD digits, giving 0..999.9 Hz: "88.5" gives 885, written as lo 0x85
    // and hi 0x08.
    const double tenths = ok ? std::round(hz * 10.0) : -1.0;
    if (!ok || !std::isfinite(tenths) || tenths < 0 || tenths > 9999) {
        writeTone(data, row, kind, 0xFF, 0xFF);
        return;
    }
    const int v = static_cast<int>(tenths);
    writeTone(data, row, kind, bcdByte(v % 100), bcdByte(v / 100));
}

std::optional<BandRange> ReadBandLimits(const RadioData &data)
{
    // One units byte serves both limits: its high nibble is the low limit's last digit, and its
    // low nibble is the high limit's.
    const uint8_t units = data.at(MemoryMap::BandUnitsAddr);
    const int low = bandLimitValue(data.at(MemoryMap::BandLowTensAddr), units >> 4);
    const int high = bandLimitValue(data.at(MemoryMap::BandHighTensAddr), units & 0x0F);
    if (low < 0 || high < 0)
        return std::nullopt;
    return BandRange{low, high};
}

void DecodeBandLimits(RadioData &data, Bands &bands)
{
    // When any digit is not decimal, the default band is set and written straight back into the
    // image, so this call can change data.
    const std::optional<BandRange> limits = ReadBandLimits(data);
    if (!limits) {
        SetDefaultBands(bands);
        EncodeBandLimits(data, bands);
        return;
    }
    // Only element 0 of the bands is filled from the image.
    bands.BandLow[0] = static_cast<float>(limits->lowMHz);
    bands.BandHigh[0] = static_cast<float>(limits->highMHz);
}

void EncodeBandLimits(RadioData &data, const Bands &bands)
{
    // Example: a low of 136 and a high of 174 store 0x13, 0x17 and units byte 0x64, followed by
    // BandDefaultFreq 136.02500.
    const int low = wholeMHz(bands.BandLow[0]);
    const int high = wholeMHz(bands.BandHigh[0]);
    data.set(MemoryMap::BandLowTensAddr, bcdByte(low / 10));
    data.set(MemoryMap::BandHighTensAddr, bcdByte(high / 10));
    data.set(MemoryMap::BandUnitsAddr, static_cast<uint8_t>((low % 10) * 16 + high % 10));
    EncodeBandDefaultFreq(data, low);
}

void EncodeBandDefaultFreq(RadioData &data, int lowMHz)
{
    // Low + 25 kHz, in exact 10 Hz units so that no float rounding creeps in.
    const qint64 defaultUnits = static_cast<qint64>(lowMHz) * TenHzPerMHz + 2500;
    // Both halves of row 0 take the same value; with a lowMHz of 136 that is 13602500 units.
    writeFreqUnits(data, MemoryMap::BandDefaultFreqRow, Receive, defaultUnits);
    writeFreqUnits(data, MemoryMap::BandDefaultFreqRow, Transmit, defaultUnits);
}

int GetBit(uint8_t value, int bit)
{
    return (value >> bit) & 1;
}

uint8_t SetBit(uint8_t value, int bit, int bitValue)
{
    if (bitValue == 1)
        return static_cast<uint8_t>(value | (1u << bit));
    if (bitValue == 0)
        return static_cast<uint8_t>(value & ~(1u << bit));
    return value;
}
