#pragma once

#include "data/CellTable.h"

#include <QString>
#include <optional>

// Find in the channel grid: a frequency by its first digits, in either
// frequency column, or a tone ("88.5", "D023N", "D023"), in either tone column.

struct FoundCell
{
    int row = 0;   // 1..99
    int col = 0;   // 1..4
};

// The query as typed, ready to compare: blanks trimmed, a decimal comma as the point.
QString FindQuery(const QString &typed);

// The next (forward) or previous cell after the cell (row, col) whose text
// begins with `query` (letter case ignored), going through columns 1..4 row by
// row and round past row 99 to row 1 (and back); the cell (row, col) itself
// comes last. Nothing when no cell matches or the query is empty.
std::optional<FoundCell> FindChannelCell(const CellTable &table, const QString &query, int row, int col,
                                         bool forward);
