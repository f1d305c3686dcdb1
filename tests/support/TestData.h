#pragma once

#include "data/Bands.h"
#include "data/RadioData.h"

#include <QString>
#include <QtGlobal>

// Fills the whole image with bytes drawn from a generator seeded with `seed`,
// the same bytes for the same seed.
void fillRandom(RadioData &data, quint32 seed);

// An image for property tests of the channel table, the same for the same
// seed: every byte random, then band bytes the band list knows (one time in
// eight left random), and three channels in four given an in-band receive
// frequency, so that the grid shows them. Their transmit frequencies, tones
// and flags take the forms the grid meets: valid, blank, out of band and odd
// (tones with hex digits or above 259.9, stray bits).
RadioData randomChannelImage(quint32 seed);

// True for the image rows a full write sends: 2..8, 16..211, 224..231, 252..255.
bool inWriteSet(int row);

// A single-band VHF radio: 136-174 MHz for both bands, 87.5-108 MHz broadcast.
Bands vhfBands();

// The factory image radio.dat the build puts beside the programs; the test
// program stops when it cannot be read.
RadioData factoryImage();

// Stores channel `channel` (1..99) on receive `rx` / transmit `tx` MHz as the
// grid stores a new channel: no tones, byte 12 = 0, flags 0x38 (scan add,
// wide, high power, lockout off); bytes 14 and 15 stay.
void storeNewChannel(RadioData &data, int channel, const QString &rx, const QString &tx);
