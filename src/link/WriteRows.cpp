#include "link/WriteRows.h"

const QList<int> &FullWriteRows()
{
    static const QList<int> rows = [] {
        QList<int> list;
        const struct
        {
            int first, last;
        } ranges[] = {{2, 8}, {16, 211}, {224, 231}, {252, 255}};
        for (const auto &range : ranges) {
            for (int row = range.first; row <= range.last; ++row)
                list << row;
        }
        return list;
    }();
    return rows;
}
