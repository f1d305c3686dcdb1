#pragma once

#include "link/ClonePlan.h"

#include <QList>

// The image rows a full write sends, in order (ClonePlan::WriteSendsRow): 2..8,
// 16..211, 224..231 and 252..255.
const QList<int> &FullWriteRows();

// The image rows a transfer in `direction` with the row limit `rowLimit`
// moves, in order: for a read the four rows of each 64-byte block (2..255 in
// full, 2..13 when short), for a write the rows it sends (2..8 when short).
QList<int> TransferredRows(CloneDirection direction, int rowLimit);
