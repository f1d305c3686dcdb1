/*
 * Finds the next or previous cell of the channel grid's columns 1..4 whose text begins with a
 * query. The cells are walked as one ring, numbered row by row, so the search wraps past row 99 to
 * row 1 and back. FindQuery prepares the typed text, and FindChannelCell then steps from the
 * starting cell.
 */
#include "channels/ChannelFind.h"

#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"

namespace {

namespace Col = ChannelColumn;
constexpr int Searched = Col::TxTone;   // columns 1..4
constexpr int CellCount = MemoryMap::ChannelCount * Searched;

// Cell (row, col) of the searched columns as 0..CellCount-1, row by row.
int indexOf(int row, int col)
{
    return (row - MemoryMap::FirstChannel) * Searched + (col - Col::RxFreq);
}

} // namespace

QString FindQuery(const QString &typed)
{
    QString query = typed.trimmed();
    query.replace(QLatin1Char(','), QLatin1Char('.'));
    return query;
}

std::optional<FoundCell> FindChannelCell(const CellTable &table, const QString &query, int row, int col,
                                         bool forward)
{
    if (query.isEmpty())
        return std::nullopt;
    row = qBound(MemoryMap::FirstChannel, row, MemoryMap::LastChannel);
    // A column outside 1..4 lies after column 4 of its row (or before column 1).
    int start = indexOf(row, qBound(Col::RxFreq, col, Searched));
    if (col > Searched && !forward)
        ++start;
    if (col < Col::RxFreq && forward)
        --start;
    const int step = forward ? 1 : -1;
    for (int k = 1; k <= CellCount; ++k) {
        // Adding CellCount before the second modulo keeps a backward index non-negative: from
        // index 0, k = 1 gives CellCount - 1, which is column 4 of row 99.
        const int i = ((start + step * k) % CellCount + CellCount) % CellCount;
        const int r = MemoryMap::FirstChannel + i / Searched;
        const int c = Col::RxFreq + i % Searched;
        if (table.cellText(r, c).startsWith(query, Qt::CaseInsensitive))
            return FoundCell{r, c};
    }
    return std::nullopt;
}
