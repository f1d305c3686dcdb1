#pragma once

#include "data/Bands.h"
#include "data/RadioData.h"

#include <QtGlobal>

// Fills the whole image with bytes drawn from a generator seeded with `seed`,
// the same bytes for the same seed.
void fillRandom(RadioData &data, quint32 seed);

// A single-band VHF radio: 136-174 MHz for both bands, 87.5-108 MHz broadcast.
Bands vhfBands();
