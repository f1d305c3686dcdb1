/*
 * Fills the band table with the default receive, transmit and broadcast limits.
 */
#include "data/Bands.h"

void SetDefaultBands(Bands &bands)
{
    bands.BandLow = {400.0f, 400.0f, 87.5f};
    bands.BandHigh = {480.0f, 480.0f, 108.0f};
}
