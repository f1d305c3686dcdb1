/*
 * Builds new orders for the channel rows and applies them. Each builder lays out a list where slot
 * n - 1 names the row whose channel row n takes, and RowOrder::fromList stores that list as
 * m_from. ReorderChannelRows then moves cells 1..10 and the whole record of each row by that map,
 * reading from snapshots so no source is overwritten before it is read.
 */
#include "channels/ChannelOrder.h"

#include "channels/MegahertzText.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

namespace Col = ChannelColumn;
constexpr int First = MemoryMap::FirstChannel;
constexpr int Last = MemoryMap::LastChannel;

bool isChannel(int row)
{
    return row >= First && row <= Last;
}

// The rows of `rows` that are channel rows, each once, ascending.
QList<int> channelRows(const QList<int> &rows)
{
    // Rows outside 1..99 and repeats are dropped, so a selection that names a row twice moves it
    // only once.
    QList<int> kept;
    for (const int row : rows) {
        if (isChannel(row) && !kept.contains(row))
            kept << row;
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

QList<int> allRows()
{
    QList<int> rows;
    for (int row = First; row <= Last; ++row)
        rows << row;
    return rows;
}

} // namespace

RowOrder::RowOrder()
{
    for (int row = First; row <= Last; ++row)
        m_from[size_t(row)] = row;
}

RowOrder RowOrder::fromList(const QList<int> &order)
{
    RowOrder result;
    // A list shorter than 99 fills only its own rows; later rows keep the identity set by the
    // default constructor.
    for (int row = First; row <= Last && row - First < order.size(); ++row)
        result.m_from[size_t(row)] = order.at(row - First);
    return result;
}

int RowOrder::to(int row) const
{
    for (int n = First; n <= Last; ++n) {
        if (m_from[size_t(n)] == row)
            return n;
    }
    // A row that no slot names, such as one outside 1..99, stays where it is.
    return row;
}

QList<int> RowOrder::rowsAfter(const QList<int> &rows) const
{
    QList<int> after;
    for (const int row : channelRows(rows))
        after << to(row);
    std::sort(after.begin(), after.end());
    return after;
}

bool RowOrder::isIdentity() const
{
    for (int row = First; row <= Last; ++row) {
        if (m_from[size_t(row)] != row)
            return false;
    }
    return true;
}

RowOrder MoveRowsByOne(const QList<int> &rows, int step)
{
    QList<int> order = allRows();
    std::vector<bool> moving(Last + 1, false);
    for (const int row : channelRows(rows))
        moving[size_t(row)] = true;
    // Walk towards the move, so that a block's leading row clears the way for
    // the next one; a moved row never passes another moved row.
    const bool up = step < 0;
    // Example, rows 5 and 6 moving up: i = 5 swaps with row 4 and hands the moving mark to row 4,
    // which frees row 5 for i = 6. Rows 4, 5 and 6 end up holding channels 5, 6 and 4.
    for (int i = up ? First : Last; up ? i <= Last : i >= First; i += up ? 1 : -1) {
        const int neighbour = i + (up ? -1 : 1);
        // isChannel must be tested before moving is indexed: going down from row 99, the neighbour
        // is 100, one past the end of the flags.
        if (!moving[size_t(i)] || !isChannel(neighbour) || moving[size_t(neighbour)])
            continue;
        std::swap(order[i - First], order[neighbour - First]);
        moving[size_t(neighbour)] = true;
        moving[size_t(i)] = false;
    }
    return RowOrder::fromList(order);
}

RowOrder MoveRowsBefore(const QList<int> &rows, int before)
{
    const QList<int> moved = channelRows(rows);
    before = std::clamp(before, First, Last + 1);
    QList<int> order;
    // The loop runs to Last + 1 so that before = 100 appends the moved rows at the end; rows {2,
    // 3} before 1 give 2, 3, 1, 4, 5, ...
    for (int row = First; row <= Last + 1; ++row) {
        if (row == before)
            order << moved;
        if (row <= Last && !moved.contains(row))
            order << row;
    }
    return RowOrder::fromList(order);
}

RowOrder SortByReceiveFrequency(const CellTable &table, const QList<int> &rows)
{
    QList<int> places = channelRows(rows);
    if (places.size() < 2)
        places = allRows();
    // A receive cell that is no frequency (it cannot be typed, but a cell is
    // text) sorts after every frequency and before the empty rows.
    const auto key = [&table](int row) -> std::pair<int, qint64> {
        const QString text = table.cellText(row, Col::RxFreq);
        qint64 units = 0;
        if (text.isEmpty())
            return {2, 0};
        if (ReadMegahertz(text, &units) != MegahertzRead::Ok)
            return {1, 0};
        return {0, units};
    };
    QList<int> sorted = places;
    // Keys compare as pairs, so frequencies (0) come before unreadable text (1), which comes
    // before empty rows (2); the stable sort keeps equal keys in row order.
    std::stable_sort(sorted.begin(), sorted.end(), [&key](int a, int b) { return key(a) < key(b); });

    QList<int> order = allRows();
    for (int i = 0; i < places.size(); ++i)
        order[places.at(i) - First] = sorted.at(i);
    return RowOrder::fromList(order);
}

void ReorderChannelRows(CellTable &table, RadioData &data, const RowOrder &order)
{
    if (order.isIdentity())
        return;
    std::array<std::array<QString, Col::Last + 1>, Last + 1> cells;
    // Whole copies are read from because a row's source may already have been written over, as
    // when two rows trade places.
    const RadioData before = data;
    for (int row = First; row <= Last; ++row) {
        for (int col = Col::RxFreq; col <= Col::Last; ++col)
            cells[size_t(row)][size_t(col)] = table.cellText(row, col);
    }
    for (int row = First; row <= Last; ++row) {
        const int from = order.from(row);
        for (int col = Col::RxFreq; col <= Col::Last; ++col)
            table.setCellText(row, col, cells[size_t(from)][size_t(col)]);
        const int source = MemoryMap::channelAddress(from);
        const int target = MemoryMap::channelAddress(row);
        for (int i = 0; i < ChannelRecord::Size; ++i)
            data.set(target + i, before.at(source + i));
    }
}
