#pragma once

#include "channels/ChannelCsv.h"
#include "data/Bands.h"
#include "data/CellTable.h"
#include "data/RadioData.h"
#include "foundation/Language.h"

#include <QString>
#include <vector>

// Channels pasted into the grid: the CSV text that copying channels puts on the
// clipboard (the layout of `fmcps-cli export`), with or without its header line,
// in English or Chinese words.

// Reads pasted text. Without a header line the fields are taken in the export's
// order (CH, Rx Freq, Tx Freq, Decode, Encode, W/N, Scan Add, Tx Power, BCL).
// False with the first fault (line number counted in the pasted text) when the
// text is no channel list.
bool ParsePastedChannels(const QString &text, std::vector<CsvChannel> *channels, CsvError *error);

// Stores the channels into rows startRow, startRow + 1, ... in their order, as
// typing each cell would (frequencies through CheckFreq, new channels with the
// defaults, an empty receive frequency deletes the channel), with the cell words
// of `language`. The channel numbers of the text are not used. Channels that
// would go past row 99 are left out. Returns how many rows were stored.
int StorePastedChannels(CellTable &table, RadioData &data, const Bands &bands, Language language, int startRow,
                        const std::vector<CsvChannel> &channels);
