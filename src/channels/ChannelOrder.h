#pragma once

#include "data/CellTable.h"
#include "data/RadioData.h"

#include <QList>
#include <array>

// Channel rows put in a new order: Move Up and Move Down, rows dragged by their
// numbers, the sort by receive frequency, and the Delete and Add buttons. The
// grid's cells and the image's records move together, so a channel keeps all
// 16 bytes of its record wherever it goes, bytes no cell shows included, and a
// row that shows no channel keeps whatever its record holds (a channel outside
// the band, say) as it moves.

// A new order of rows 1..99.
class RowOrder
{
public:
    // Every row where it is.
    RowOrder();

    // The row whose channel `row` holds afterwards.
    int from(int row) const { return m_from[size_t(row)]; }
    // Where the channel of `row` goes.
    int to(int row) const;
    // The rows `rows` hold afterwards, ascending (a selection follows its channels).
    QList<int> rowsAfter(const QList<int> &rows) const;
    bool isIdentity() const;

    // The order in which row n holds what row order[n - 1] held; `order` must
    // name every row 1..99 once.
    static RowOrder fromList(const QList<int> &order);

private:
    std::array<int, 100> m_from{};   // index 1..99
};

// Move Up (step -1) or Move Down (step +1): each row of `rows` changes places
// with the row above (below) it when that one is not moved itself, so a block
// of rows moves as a whole and one already at row 1 (row 99) stays there.
RowOrder MoveRowsByOne(const QList<int> &rows, int step);

// Drag and drop: the rows of `rows`, in their order, go before row `before`
// (1..100; 100 is after row 99); every other row keeps its order.
RowOrder MoveRowsBefore(const QList<int> &rows, int before);

// The channels of `rows` sorted by receive frequency, ascending, into the same
// rows; rows without a channel go after them, and equal frequencies keep their
// order. Fewer than two rows mean every row 1..99.
RowOrder SortByReceiveFrequency(const CellTable &table, const QList<int> &rows);

// Puts rows 1..99 of `table` (cells 1..10) and their records in `data` into `order`.
void ReorderChannelRows(CellTable &table, RadioData &data, const RowOrder &order);
