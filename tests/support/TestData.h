#pragma once

#include "data/Bands.h"
#include "data/RadioData.h"

#include <QtGlobal>

// Fills the whole image with bytes drawn from a generator seeded with `seed`,
// the same bytes for the same seed.
void fillRandom(RadioData &data, quint32 seed);

// True for the image rows a full write sends: 2..8, 16..211, 224..231, 252..255.
bool inWriteSet(int row);

// A single-band VHF radio: 136-174 MHz for both bands, 87.5-108 MHz broadcast.
Bands vhfBands();
