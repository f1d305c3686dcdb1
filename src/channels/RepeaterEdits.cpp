/*
 * Implements the Edit-menu helpers on a CellTable. Each helper runs its edit through
 * forEachChannel, which skips rows outside the channel range, rows without Rx Freq and repeated
 * rows. A channel counts as changed when any cell from Rx Freq to the last column differs after
 * the edit. SetTransmitOffset also counts the transmit frequencies that fall outside the receive
 * band.
 */
#include "channels/RepeaterEdits.h"

#include "channels/ChannelEdits.h"
#include "channels/MegahertzText.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"

#include <functional>

namespace {

namespace Col = ChannelColumn;
constexpr qint64 MaxOffsetUnits = 100 * 100000;   // 100 MHz

bool isChannelRow(const CellTable &table, int row)
{
    // A row is a channel only when it lies in the memory's channel range and its Rx Freq cell
    // holds text.
    return row >= MemoryMap::FirstChannel && row <= MemoryMap::LastChannel
           && !table.cellText(row, Col::RxFreq).isEmpty();
}

// Runs `edit` on each channel of `rows` once and counts those whose cells changed.
HelperResult forEachChannel(CellTable &table, const QList<int> &rows, const std::function<void(int)> &edit)
{
    HelperResult result;
    QList<int> done;
    for (const int row : rows) {
        if (done.contains(row) || !isChannelRow(table, row))
            continue;
        // Remembering done rows keeps a row listed twice from being edited or counted twice.
        done << row;
        QStringList before;
        for (int col = Col::RxFreq; col <= Col::Last; ++col)
            before << table.cellText(row, col);
        edit(row);
        for (int col = Col::RxFreq; col <= Col::Last; ++col) {
            if (table.cellText(row, col) != before.at(col - Col::RxFreq)) {
                ++result.changed;
                break;
            }
        }
    }
    return result;
}

} // namespace

HelperResult SetTransmitOffset(CellTable &table, const Bands &bands, const QList<int> &rows, TransmitShift shift,
                               qint64 offsetUnits)
{
    int clamped = 0;
    HelperResult result = forEachChannel(table, rows, [&](int row) {
        qint64 rx = 0;
        // A receive frequency that does not read as MHz leaves the channel untouched.
        if (ReadMegahertz(table.cellText(row, Col::RxFreq), &rx) != MegahertzRead::Ok)
            return;
        const qint64 offset = shift == TransmitShift::Simplex ? 0 : offsetUnits;
        // For example, rx 14500000 (145 MHz) with Minus and an offset of 60000 gives 14440000
        // (144.4 MHz).
        const qint64 tx = shift == TransmitShift::Minus ? rx - offset : rx + offset;
        // Below 0 MHz is below every band: the lower edge, as a typed 0 would be.
        const QString typed = tx < 0 ? QStringLiteral("0") : FreqUnitsText(tx);
        // StoreTxFreq normalises the typed text as a typed value would be.
        StoreTxFreq(table, bands, row, typed);
        // The grid judges both frequencies against band element 0.
        if (!FreqUnitsInBand(tx, Receive, bands))
            ++clamped;
    });
    result.clamped = clamped;
    return result;
}

std::optional<qint64> ReadOffsetMegahertz(const QString &text)
{
    QString mhz = text.trimmed();
    // "7,6" becomes "7.6", which is 760000 steps.
    mhz.replace(QLatin1Char(','), QLatin1Char('.'));
    qint64 units = 0;
    // MaxOffsetUnits is 10000000 steps, so "100" is accepted and "100.01" is refused.
    if (ReadMegahertz(mhz, &units) != MegahertzRead::Ok || units > MaxOffsetUnits)
        return std::nullopt;
    return units;
}

HelperResult CopyDecodeToEncode(CellTable &table, const QList<int> &rows)
{
    return forEachChannel(table, rows, [&table](int row) {
        table.setCellText(row, Col::TxTone, table.cellText(row, Col::RxTone));
    });
}

HelperResult ClearTones(CellTable &table, const QList<int> &rows, Language language)
{
    return forEachChannel(table, rows, [&table, language](int row) {
        table.setCellText(row, Col::RxTone, NoToneText(language));
        table.setCellText(row, Col::TxTone, NoToneText(language));
    });
}
