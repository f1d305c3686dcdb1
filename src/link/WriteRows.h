#pragma once

#include <QList>

// The image rows a full write sends, in order: 2..8, 16..211, 224..231 and
// 252..255. Rows 0, 1 and 9..15 (with the band limits) are never written.
const QList<int> &FullWriteRows();
