#pragma once

#include "foundation/Language.h"
#include "tools/ImageDiff.h"
#include "data/RadioData.h"

#include <QList>
#include <QString>

// Checking a write by reading the radio back.

// What the radio holds of a write: `written` with every row of `writtenRows`
// taken from `readBack`, except the bits a write leaves as the radio holds
// them (bit 7 of 0x080, bytes 0x085 and 0x086), which keep `written`'s values.
// Rows outside `writtenRows` keep `written`'s bytes, so the band and the other
// rows a write never sends cannot differ.
RadioData WrittenRowsAsRead(const RadioData &written, const RadioData &readBack, const QList<int> &writtenRows);

// The differences between what was written and what the radio holds in the
// written rows (see CompareImages); empty when the write is verified.
// `readBack` should start as a copy of `written` before the read fills it, so
// that rows a short transfer neither writes nor reads compare equal.
QList<ImageDifference> VerifyWrite(const RadioData &written, const RadioData &readBack, const QList<int> &writtenRows,
                                   Language language);

// Rows as ranges in order: {16, 17, ..., 211, 224, ..., 231} -> "16-211, 224-231".
QString RowRangesText(const QList<int> &rows);
