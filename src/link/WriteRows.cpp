#include "link/WriteRows.h"

#include "link/ClonePlan.h"

const QList<int> &FullWriteRows()
{
    static const QList<int> rows = [] {
        QList<int> list;
        for (int row = ClonePlan::FirstRow; row <= ClonePlan::WriteRowLimit; ++row) {
            if (ClonePlan::WriteSendsRow(row))
                list << row;
        }
        return list;
    }();
    return rows;
}
