#pragma once

#include "foundation/Language.h"
#include "data/Bands.h"
#include "data/RadioData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// A channel a write would send with a frequency outside the radio's band.
struct OutsideChannel
{
    int channel = 0;                 // 1..99
    std::optional<qint64> rxUnits;   // the receive frequency in 10 Hz units, when it lies outside
    std::optional<qint64> txUnits;   // the transmit frequency, when it lies outside
};

// What the band guard found before a write.
struct BandCheck
{
    // The radio's band; none when its band bytes do not decode to a band, and
    // then nothing was checked.
    std::optional<BandRange> radioBand;
    QList<OutsideChannel> outside;   // in channel order; empty when the write may go on
    // The radio's three band bytes (0x0F0..0x0F2) as it sent them, for the note.
    std::array<uint8_t, 3> bandBytes{};

    bool passes() const { return outside.isEmpty(); }
};

// The band guard of a write. The band bytes are the radio's own: a write never
// sends row 15, so the radio keeps its band whatever the image says, and a
// channel outside it would be a channel the radio cannot use. `radioBandRow`
// is image row 15 (0x0F0..0x0FF) as the radio answered the write's set-up
// read, decoded with the codec of the image's band bytes. Every channel of
// `image` the write sends is judged, shown in the grid or not (a record whose
// receive frequency lies outside the image's own band is hidden, yet written):
// its receive frequency and, when it has one, its transmit frequency.
// `channelsSent` is false for a short write (rows 2..8), which sends no channel.
BandCheck CheckBandBeforeWrite(const RadioData &image, const std::array<uint8_t, 16> &radioBandRow,
                               bool channelsSent);

// "136-174 MHz".
QString BandRangeText(const BandRange &band);

// The refusal in words: a first line naming the radio's band, then one line
// per channel outside it ("channel 3: Rx Freq 446.00000"); after `shown`
// channels the rest are counted.
QStringList DescribeBandRefusal(const BandCheck &check, Language language, int shown = 10);

// The note of a guard that could not judge: the band bytes in hex and that the
// channels were not checked.
QString BandNoteText(const BandCheck &check, Language language);
