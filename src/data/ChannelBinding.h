#pragma once

#include "foundation/Language.h"
#include "data/Bands.h"
#include "data/CellTable.h"
#include "data/RadioData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// Moving channels between the image and the grid's cell texts. Table row n is
// channel n (1..99), whose record is image row n + 15.
namespace ChannelColumn {
constexpr int Number = 0;
constexpr int RxFreq = 1;
constexpr int TxFreq = 2;
constexpr int RxTone = 3;   // "Decode"
constexpr int TxTone = 4;   // "Encode"
constexpr int Bandwidth = 5;
constexpr int Scan = 6;
constexpr int Power = 7;
constexpr int Lockout = 8;  // busy-channel lockout
constexpr int Scrambler = 9; // not bound to the image
constexpr int Name = 10;     // not bound to the image
constexpr int Last = 10;
} // namespace ChannelColumn

// Fills row `channel` (1..99) from its record: an empty row (columns 1..10
// cleared) when the receive frequency is blank, unreadable or outside band
// element 0; otherwise columns 1..8, leaving 9 and 10 as they are.
void ShowChannel(CellTable &table, int channel, const RadioData &data, const Bands &bands, Language language);

// ShowChannel for channels 1 to 99, in that order.
void ShowAllChannels(CellTable &table, const RadioData &data, const Bands &bands, Language language);

// The channels (1..99, in order) whose record holds a receive frequency, in
// any band: what a write puts into the radio as channels, those the grid shows
// and those it hides because they lie outside the image's band.
QList<int> StoredChannels(const RadioData &data);

// Stores rows 1..99 into their records. A row with an empty receive cell is
// skipped (its 16 bytes stay); otherwise bytes 0..13 are written, byte 12 = 0 and
// the flags from 0x38 and the words of `language`; bytes 14-15 are never written.
void StoreAllChannels(const CellTable &table, RadioData &data, Language language);

// The channels of the memory that the band keeps out of the grid.
struct OutsideBand
{
    // Receive frequency outside band element 0: the row shows empty, and the
    // record stays in the memory as it is.
    QList<int> hidden;
    // Shown, but the transmit frequency lies outside element 1: the Tx Freq
    // cell shows empty, and the next store clears the field.
    QList<int> transmitOutside;
};
OutsideBand ChannelsOutsideBand(const RadioData &data, const Bands &bands);

// Cell words of the flag columns in a language.
// Bandwidth bit (1 wide, 0 narrow), scan bit (1 add, 0 del), power bit (1 high, 0 low).
QString BandwidthWord(int wideBit, Language language);
QString ScanWord(int scanBit, Language language);
QString PowerWord(int highBit, Language language);
// Lockout bits 1-2 of the flags as 0..3: 1 carrier, 2 "QTDcs", 0 and 3 off.
QString LockoutWord(int lockoutBits, Language language);

// Items the drop-down offers for a column 5..8, in list order and language;
// empty for every other column.
QStringList ColumnChoices(int column, Language language);

// A cell text of `column` written in `from`, as the same cell reads in `to`:
// the words of the word columns, the none word of the tone columns and the
// off word of the scrambler change; every other text stays as it is.
QString TranslateCellText(int column, const QString &text, Language from, Language to);
