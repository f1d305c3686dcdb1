#pragma once

#include "data/Bands.h"
#include "data/RadioData.h"

#include <QtGlobal>

// Fills the whole image with bytes drawn from a generator seeded with `seed`,
// the same bytes for the same seed.
void fillRandom(RadioData &data, quint32 seed);

// An image as a radio might hold it, drawn from `seed`: random bytes, then one
// of the band list's three bands and, for most channels, receive and transmit
// frequencies inside it (any 10 Hz step, on the raster or not), so that the
// grid shows most channels with whatever tones and flags the random bytes make.
void fillPlausible(RadioData &data, quint32 seed);

// True for the image rows a full write sends: 2..8, 16..211, 224..231, 252..255.
bool inWriteSet(int row);

// A single-band VHF radio: 136-174 MHz for both bands, 87.5-108 MHz broadcast.
Bands vhfBands();
