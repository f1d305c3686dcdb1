#pragma once

#include <QString>

// Frequencies written as decimal MHz ("146.52", "146.520000", "446.00625"),
// read exactly in the radio's 10 Hz steps.

enum class MegahertzRead { Ok, NotANumber, TooFine };

// Reads `text` into `units` (10 Hz steps). NotANumber for anything but up to
// six digits, a point and decimals; TooFine for a non-zero digit finer than
// 10 Hz. Whole MHz beyond six digits are no frequency of any band. A decimal
// comma (a quoted "446,00625") counts as the point, as in the grid.
MegahertzRead ReadMegahertz(const QString &text, qint64 *units);
