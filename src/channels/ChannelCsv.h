#pragma once

#include "data/CellTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The channel table as CSV: a header line "CH,Rx Freq,Tx Freq,Decode,Encode,W/N,
// Scan Add,Tx Power,BCL", then one line per channel.

// Columns 1..8 of the channel grid as the CSV carries them.
constexpr int CsvFirstColumn = 1;
constexpr int CsvLastColumn = 8;

// CSV of the rows of `table` that show a channel (non-empty receive cell), cells
// exactly as the table holds them, header always in English.
QByteArray FormatChannelCsv(const CellTable &table);
// The same for the rows `rows` (1..99) only, in the order given.
QByteArray FormatChannelCsv(const CellTable &table, const QList<int> &rows);

// One channel line of an imported CSV, its cells already checked and written in
// the English words the grid uses (tones as the tone picker stores them).
struct CsvChannel
{
    int line = 0;       // 1-based line number in the file
    int channel = 0;    // 1..99
    // Grid column c (1..8) at index c; nothing when the CSV has no such column
    // or, for the four word columns, leaves the cell empty.
    std::array<std::optional<QString>, CsvLastColumn + 1> cells;
};

struct CsvError
{
    int line = 0;
    QString reason;
};

// Reads a channel CSV. The header names the columns (English or Chinese grid
// headers, any letter case, any order; CH and Rx Freq required). Cell words may
// be of either language; an empty tone cell or the none word of either language
// means no tone. Returns false with the first fault: unknown or repeated column,
// bad or repeated channel number, wrong field count, unknown word, a frequency
// that is no decimal number, a tone that is neither a number nor D + 3 octal
// digits + N/I, a broken quote.
bool ParseChannelCsv(const QByteArray &bytes, std::vector<CsvChannel> *channels, CsvError *error);
