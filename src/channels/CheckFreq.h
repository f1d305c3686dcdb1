#pragma once

#include "data/Bands.h"
#include "foundation/Language.h"

#include <QString>

// Normalises a typed frequency (MHz): clamps it into band element `band` (0..2)
// and snaps it to the nearer of the 2.5 kHz and 6.25 kHz rasters (2.5 kHz on a
// tie). Returns "0.00000" form ("0.00" for band 2), or empty for an empty or
// unreadable text. An upper limit of exactly 246 MHz is taken as 245.9875.
QString CheckFreq(const QString &text, int band, const Bands &bands);

// Whether CheckFreq holds `text` at an edge of band element `band` because
// its value lies outside the band, rather than snapping it to the raster
// inside it (246 MHz itself counts as outside, as for a channel). False for an
// empty or unreadable text. An import skips such a frequency instead.
bool FreqOutsideBand(const QString &text, int band, const Bands &bands);

// "146.52 MHz is outside the band 400-480 MHz" ("transmit 481 MHz is ..." for a
// transmit frequency) in `language`: why a frequency of a channel list is not
// imported. `mhz` is the frequency as it is to be shown.
QString OutsideBandReason(const QString &mhz, FreqKind kind, const Bands &bands, Language language);
