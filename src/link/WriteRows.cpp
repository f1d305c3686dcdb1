/*
 * Lists the image rows a transfer moves by walking ClonePlan's blocks from FirstRow and expanding
 * each block into its rows.
 */
#include "link/WriteRows.h"

#include "data/RadioData.h"

const QList<int> &FullWriteRows()
{
    // Built once, on the first call, and shared afterwards.
    static const QList<int> rows = TransferredRows(CloneDirection::Write, ClonePlan::WriteRowLimit);
    return rows;
}

QList<int> TransferredRows(CloneDirection direction, int rowLimit)
{
    const int blockRows = direction == CloneDirection::Read ? ClonePlan::ReadBlockRows : ClonePlan::WriteBlockRows;
    QList<int> rows;
    for (std::optional<int> block = ClonePlan::FirstRow; block; block = ClonePlan::NextRow(direction, *block, rowLimit)) {
        // Each block adds up to blockRows rows, cut off at RadioData::RowCount.
        for (int row = *block; row < *block + blockRows && row < RadioData::RowCount; ++row)
            rows << row;
    }
    return rows;
}
