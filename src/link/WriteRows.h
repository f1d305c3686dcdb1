#pragma once

#include <QList>

// The image rows a full write sends, in order (ClonePlan::WriteSendsRow): 2..8,
// 16..211, 224..231 and 252..255.
const QList<int> &FullWriteRows();
