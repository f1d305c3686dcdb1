#pragma once

#include "foundation/Language.h"
#include "data/Bands.h"
#include "data/RadioData.h"

#include <QString>
#include <cstdint>
#include <optional>

// Conversions between raw image bytes and the texts the window shows.
// `row` is an image row 0..255 (a channel's row is channel + 15).

// Frequency of a row's receive or transmit field as "0.00000" MHz, or empty when
// the bytes are not BCD digits or the value lies outside bands' element `kind`
// (an upper limit of exactly 246.0 MHz is exclusive, every other is inclusive).
QString DecodeFreq(const RadioData &data, int row, FreqKind kind, const Bands &bands);

// A row's receive or transmit frequency in 10 Hz units, judged against no
// band; none when its bytes are not BCD digits (the blank FF FF FF FF included).
std::optional<qint64> DecodeFreqUnits(const RadioData &data, int row, FreqKind kind);

// True when a frequency of `units` x 10 Hz is one DecodeFreq shows for `kind`.
bool FreqUnitsInBand(qint64 units, FreqKind kind, const Bands &bands);

// A frequency of `units` x 10 Hz (0 or more) as "0.00000" MHz.
QString FreqUnitsText(qint64 units);

// Writes a frequency text in MHz as 8 BCD digits of 10 Hz; empty text -> FF FF FF FF.
void EncodeFreq(RadioData &data, int row, FreqKind kind, const QString &text);

// Tone text of a row's receive/transmit tone: "88.5", "D023N", "D754I" or NoToneText.
QString DecodeTone(const RadioData &data, int row, FreqKind kind, Language language);

// Writes a tone text; empty or the none word of `language` -> FF FF.
void EncodeTone(RadioData &data, int row, FreqKind kind, const QString &text, Language language);

// The limits the band bytes 0x0F0..0x0F2 hold, as DecodeBandLimits reads
// them but without repairing anything; none when a digit is not decimal.
std::optional<BandRange> ReadBandLimits(const RadioData &data);

// Reads the band-limit bytes into element 0; unreadable bytes are repaired to
// the default band (SetDefaultBands, then EncodeBandLimits).
void DecodeBandLimits(RadioData &data, Bands &bands);

// Writes element 0 into 0x0F0..0x0F2 and BandDefaultFreq (low + 0.025 MHz) into row 0.
void EncodeBandLimits(RadioData &data, const Bands &bands);

// Writes BandDefaultFreq, a band's lower limit `lowMHz` + 0.025 MHz, into both
// halves of row 0 (as EncodeBandLimits does with the band bytes).
void EncodeBandDefaultFreq(RadioData &data, int lowMHz);

// Bit n (0..7) of a byte as 0 or 1.
int GetBit(uint8_t value, int bit);
// The byte with bit n set (1), cleared (0) or left as it is (any larger value).
uint8_t SetBit(uint8_t value, int bit, int bitValue);

