#include "TestData.h"

#include <QRandomGenerator>

void fillRandom(RadioData &data, quint32 seed)
{
    QRandomGenerator rng(seed);
    for (int a = 0; a < RadioData::Size; ++a)
        data.set(a, uint8_t(rng.bounded(256)));
}

Bands vhfBands()
{
    Bands bands;
    bands.BandLow = {136.0f, 136.0f, 87.5f};
    bands.BandHigh = {174.0f, 174.0f, 108.0f};
    return bands;
}

bool inWriteSet(int row)
{
    return (row >= 2 && row <= 8) || (row >= 16 && row <= 211) || (row >= 224 && row <= 231) || row >= 252;
}
