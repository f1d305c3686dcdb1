#pragma once

#include <array>

// FreqKind: selects a record's receive or transmit fields and the band element
// that judges them.
enum FreqKind { Receive = 0, Transmit = 1 };

// Band limits in MHz, single precision. Element 0 judges receive frequencies,
// element 1 transmit frequencies, element 2 holds the broadcast FM band.
// All 0.0 until a data file is loaded.
struct Bands
{
    std::array<float, 3> BandLow{0.0f, 0.0f, 0.0f};
    std::array<float, 3> BandHigh{0.0f, 0.0f, 0.0f};
};

// A band's limits in whole MHz (0..999 each), as the band bytes hold them.
struct BandRange
{
    int lowMHz = 0;
    int highMHz = 0;
};

// Loads the default table: 400-480, 400-480, 87.5-108.0 MHz.
void SetDefaultBands(Bands &bands);
