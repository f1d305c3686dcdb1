#include "TestData.h"

#include "data/Codecs.h"
#include "data/MemoryMap.h"

#include <QRandomGenerator>

void fillRandom(RadioData &data, quint32 seed)
{
    QRandomGenerator rng(seed);
    for (int a = 0; a < RadioData::Size; ++a)
        data.set(a, uint8_t(rng.bounded(256)));
}

void fillPlausible(RadioData &data, quint32 seed)
{
    fillRandom(data, seed);
    QRandomGenerator rng(seed ^ 0x5EED);
    // Band limit bytes of 136-174, 400-480 and 420-480 MHz, and their limits.
    static const uint8_t BandBytes[3][3] = {{0x13, 0x17, 0x64}, {0x40, 0x48, 0x00}, {0x42, 0x48, 0x00}};
    static const int Limits[3][2] = {{136, 174}, {400, 480}, {420, 480}};
    const int band = int(rng.bounded(3));
    data.set(MemoryMap::BandLowTensAddr, BandBytes[band][0]);
    data.set(MemoryMap::BandHighTensAddr, BandBytes[band][1]);
    data.set(MemoryMap::BandUnitsAddr, BandBytes[band][2]);
    const qint64 low = qint64(Limits[band][0]) * 100000;
    const qint64 span = qint64(Limits[band][1] - Limits[band][0]) * 100000;
    for (int channel = MemoryMap::FirstChannel; channel <= MemoryMap::LastChannel; ++channel) {
        const int row = MemoryMap::channelRow(channel);
        for (FreqKind kind : {Receive, Transmit}) {
            // Most in the band; some left as random bytes (mostly unreadable).
            if (rng.bounded(10) < 8) {
                const qint64 tenHz = low + qint64(rng.bounded(quint64(span) + 1));
                EncodeFreq(data, row, kind, QString::number(double(tenHz) / 100000.0, 'f', 5));
            }
        }
    }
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
