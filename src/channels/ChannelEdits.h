#pragma once

#include "foundation/Language.h"
#include "data/Bands.h"
#include "data/CellTable.h"
#include "data/RadioData.h"

#include <QString>
#include <cstdint>

// What an ended grid edit does to the table and, for a deletion, to the image.
// Rows are channel numbers 1..99; other rows are ignored.

// A changed receive frequency. Empty text deletes the channel: cells 1..10 are
// cleared and its 16 record bytes become 0xFF at once. Otherwise cell 1 takes
// CheckFreq of the text; a row that held no channel (empty receive tone cell)
// gets the new-channel defaults. Returns true when the defaults were filled in
// (the grid then makes (row, 1) its current cell).
bool StoreRxFreq(CellTable &table, RadioData &data, const Bands &bands, Language language, int row, const QString &text);

// A changed transmit frequency: cell 2 takes CheckFreq of the text (empty stays empty).
void StoreTxFreq(CellTable &table, const Bands &bands, int row, const QString &text);

// A frequency as typed, with a decimal comma taken as the point ("446,5" is
// 446.5 MHz); every other character stays.
QString TypedFrequencyText(const QString &typed);

// Why the stored frequency differs from the typed one, for the status bar:
// outside the band (clamped), off the channel raster (snapped) or not a
// number (left empty). Empty when the value was stored as typed (a change of
// form only, such as "145" becoming "145.00000", is no change).
QString FrequencyChangeNote(const QString &typed, const QString &stored, const Bands &bands, Language language);

// The Delete button on `row`: rows below move up one (columns 1..10 and their
// records, all 16 bytes), row 99 becomes empty and its record 16 bytes of 0xFF.
// The channel that was on `row` is gone, cells and record.
void DeleteChannelRow(CellTable &table, RadioData &data, int row);

// The Add button on `row`: rows from `row` move down one with their records
// (row 99's channel is pushed out and lost), `row` becomes empty with a record
// of 0xFF bytes.
void InsertChannelRow(CellTable &table, RadioData &data, int row);
