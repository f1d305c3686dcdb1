#pragma once

#include "data/Bands.h"
#include "data/CellTable.h"
#include "foundation/Language.h"

#include <QList>
#include <QString>
#include <optional>

// The repeater and tone helpers of the Edit menu, on the channels of the
// selected rows (rows without a channel are left alone). Each changes cell
// texts only, as typing them would; the commit stores them.

// Where the transmit frequency goes from the receive frequency.
enum class TransmitShift { Simplex, Plus, Minus };

struct HelperResult
{
    int changed = 0;   // channels whose cells changed
    int clamped = 0;   // transmit frequencies held at the band's edge
};

// Set Transmit Offset: Tx Freq becomes Rx Freq (simplex), Rx Freq + offset or
// Rx Freq - offset (`offsetUnits` in 10 Hz steps), clamped into the band and
// snapped to the raster like a typed value (CheckFreq).
HelperResult SetTransmitOffset(CellTable &table, const Bands &bands, const QList<int> &rows, TransmitShift shift,
                               qint64 offsetUnits);

// An offset as typed in MHz ("0.6", "7,6"): 10 Hz steps, or nothing when the
// text is no number of MHz in 10 Hz steps up to 100 MHz.
std::optional<qint64> ReadOffsetMegahertz(const QString &text);

// Same Tone Both Ways: Encode takes the Decode tone.
HelperResult CopyDecodeToEncode(CellTable &table, const QList<int> &rows);

// Clear Tones: Decode and Encode become the none word of `language`.
HelperResult ClearTones(CellTable &table, const QList<int> &rows, Language language);
