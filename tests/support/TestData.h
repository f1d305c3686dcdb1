#pragma once

#include "data/Bands.h"
#include "data/RadioData.h"
#include "link/ClonePlan.h"
#include "RadioModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// Fills the whole image with bytes drawn from a generator seeded with `seed`,
// the same bytes for the same seed.
void fillRandom(RadioData &data, quint32 seed);

// An image for property tests of the channel table, the same for the same
// seed: every byte random, then band bytes the band list knows (one time in
// eight left random), and three channels in four given an in-band receive
// frequency, so that the grid shows them. Their transmit frequencies, tones
// and flags take the forms the grid meets: valid, blank, out of band and odd
// (tones with hex digits or above 259.9, stray bits).
RadioData randomChannelImage(quint32 seed);

// What the radio's memory holds after a write of `image` into a radio that held
// `radioBefore`: the rows the write sends (up to `rowLimit`) carry the image,
// except that the radio keeps its own bit 7 of 0x080 and its bytes 0x085 and
// 0x086; every other row keeps the radio's bytes.
RadioData RadioAfterWrite(const RadioData &image, const RadioData &radioBefore,
                          int rowLimit = ClonePlan::WriteRowLimit);

// The first address where `actual` differs from `expected`, with both bytes
// ("0x080: 0x7F, expected 0xFF"); empty when they are equal. For QCOMPARE
// against QString(), so a failure names the byte.
QString FirstDifference(const RadioData &actual, const RadioData &expected);

// The radio's faults for a data row: FaultsWith([](RadioFaults &f) { f.stallRow = 42; }).
RadioFaults FaultsWith(const std::function<void(RadioFaults &)> &set);

// `data` with the band bytes of `lowMHz`-`highMHz` (and row 0's
// BandDefaultFreq), as EncodeBandLimits writes them.
void SetBand(RadioData &data, int lowMHz, int highMHz);

// Every channel `data` holds (StoredChannels, shown or not) moved into
// 440-449.99 MHz: the byte of hundreds and tens of its receive frequency, and
// of its transmit frequency when it has one, becomes 0x44. A random image then
// suits a radio of the 400-480 MHz band.
void MoveChannelsInto440(RadioData &data);

// A single-band VHF radio: 136-174 MHz for both bands, 87.5-108 MHz broadcast.
Bands vhfBands();

// The factory image radio.dat the build puts beside the programs; the test
// program stops when it cannot be read.
RadioData factoryImage();

// Channels as the grid shows them, in English, one row each: the channel
// number, then the cells Rx Freq, Tx Freq, Decode, Encode, W/N, Scan Add,
// Tx Power and BCL. Cells left off the end take the grid's defaults for a new
// channel: Tx Freq as Rx Freq, no tones, Wide, Add, High, Off.
//
//   {{"1", "446.00625"},
//    {"2", "440.00000", "445.00000", "D023N", "None", "Narrow", "Del", "Low", "QTDcs"}}
using ChannelRows = QList<QStringList>;

// `image` with the channels of `rows` stored as the window's commit stores the
// grid (StoreAllChannels): bytes 0-13 of each listed channel's record rebuilt
// from its cells; bytes 14 and 15, and every other byte, as they were.
RadioData WithChannels(RadioData image, const ChannelRows &rows);
// The factory image (band 400-480 MHz) with the channels of `rows`.
RadioData ImageWithChannels(const ChannelRows &rows);
// The factory image with channels 1..5 and 99 (440.25, 440.50 ... 441.25 and
// 464.75 MHz), all simplex, decode 88.5: the first, a run and the last row.
RadioData SixChannelImage();
