#pragma once

#include "data/Bands.h"

#include <QString>

// Normalises a typed frequency (MHz): clamps it into band element `band` (0..2)
// and snaps it to the nearer of the 2.5 kHz and 6.25 kHz rasters (2.5 kHz on a
// tie). Returns "0.00000" form ("0.00" for band 2), or empty for an empty or
// unreadable text. An upper limit of exactly 246 MHz is taken as 245.9875.
QString CheckFreq(const QString &text, int band, const Bands &bands);
