#include "TestData.h"

#include "data/Codecs.h"
#include "data/DataFile.h"
#include "data/MemoryMap.h"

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

void storeNewChannel(RadioData &data, int channel, const QString &rx, const QString &tx)
{
    const int row = MemoryMap::channelRow(channel);
    EncodeFreq(data, row, Receive, rx);
    EncodeFreq(data, row, Transmit, tx);
    EncodeTone(data, row, Receive, QString(), Language::English);
    EncodeTone(data, row, Transmit, QString(), Language::English);
    data.set(row, ChannelRecord::Reserved12, 0x00);
    data.set(row, ChannelRecord::Flags, ChannelRecord::NewChannelFlags);
}

RadioData factoryImage()
{
    RadioData data;
    QString error;
    if (!LoadDataFile(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), data, &error))
        qFatal("%s", qPrintable(error));
    return data;
}
