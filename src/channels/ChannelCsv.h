#pragma once

#include "channels/CsvRecords.h"
#include "data/CellTable.h"
#include "foundation/Language.h"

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
// The rows `rows` in the order given with `separator` between the fields (a
// comma, or a tab for the text spreadsheets paste into cells): the header line,
// then a line per row that shows a channel. With `keepEmptyRows` a row without
// a channel is a line too, with its number and empty cells.
QString FormatChannelLines(const CellTable &table, const QList<int> &rows, QChar separator, bool keepEmptyRows);

// One channel line of an imported CSV, its cells checked and ready to be
// compared with the grid's cells: words and the none word in the grid's
// language, frequencies and tones as the file writes them.
struct CsvChannel
{
    int line = 0;       // line number in the file, from 1
    int channel = 0;    // 1..99
    // Grid column c (1..8) at index c; nothing when the CSV has no such column
    // or, for the four word columns, leaves the cell empty.
    std::array<std::optional<QString>, CsvLastColumn + 1> cells;
};

struct CsvError
{
    int line = 0;
    QString reason;   // outside text in it is quoted and escaped
};

// A tone cell of the file that may be typed into the grid: a DCS code with
// hex digits is accepted only as what the grid already shows (odd bytes of a
// record), never as a change.
bool IsTypedToneText(const QString &text);

// The reason given for a tone text of grid column `column` that is no tone.
QString NotAToneReason(int column, const QString &text);

// True when the header record names one of the grid's columns, so the file is
// meant to be in this layout.
bool IsChannelCsvHeader(const CsvRecord &header);

// Reads the records of a channel CSV. The header names the columns (English or
// Chinese grid headers, any letter case, any order; CH and Rx Freq required).
// Cell words may be of either language; an empty tone cell or the none word of
// either language means no tone. A tone is a number of Hz or a DCS code as the
// grid shows one (D, three hex digits, N or I). Returns false with the first fault:
// text that is not UTF-8, unknown or repeated column, bad or repeated channel
// number, wrong field count, unknown word, a frequency that is no decimal
// number, a tone of neither form, a broken quote.
bool ParseChannelCsv(const std::vector<CsvRecord> &records, Language language, std::vector<CsvChannel> *channels,
                     CsvError *error);
