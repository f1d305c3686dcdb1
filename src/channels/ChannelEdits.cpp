/*
 * Applies edits of channel rows to the cell table and to the radio image. Frequencies pass through
 * CheckFreq before they are stored, and a row that becomes a channel is filled with default cells
 * in the current language. A cleared or removed row has its record filled with 0xFF. Deleting and
 * inserting reorder rows together with their records through ReorderChannelRows, then clear the
 * row that is left over.
 */
#include "channels/ChannelEdits.h"

#include "foundation/Texts.h"
#include "channels/ChannelOrder.h"
#include "channels/CheckFreq.h"
#include "data/ChannelBinding.h"
#include "foundation/Language.h"
#include "data/MemoryMap.h"

namespace {

namespace Col = ChannelColumn;

// Only rows between FirstChannel and LastChannel map to records; other rows are ignored by every
// edit here.
bool isChannel(int row)
{
    return row >= MemoryMap::FirstChannel && row <= MemoryMap::LastChannel;
}

// Every byte of the channel's record is set to 0xFF.
void eraseRecord(RadioData &data, int channel)
{
    data.fill(MemoryMap::channelAddress(channel), ChannelRecord::Size, 0xFF);
}

void clearRow(CellTable &table, int row)
{
    // Column 0, the row number, is left as it is.
    for (int col = Col::RxFreq; col <= Col::Last; ++col)
        table.setCellText(row, col, QString());
}

} // namespace

// Returns true only when a previously empty row has just become a channel and its defaults were
// filled in. Rows outside the channel range, cleared rows and rows that already held a channel all
// return false.
bool StoreRxFreq(CellTable &table, RadioData &data, const Bands &bands, Language language, int row, const QString &text)
{
    if (!isChannel(row))
        return false;

    if (text.isEmpty()) {
        clearRow(table, row);
        // The image has no name area, so there is no name to blank.
        eraseRecord(data, row);
        return false;
    }

    // The cell holds what CheckFreq returns, which can differ from the typed text;
    // FrequencyChangeNote explains any difference.
    const QString freq = CheckFreq(text, 0, bands);
    table.setCellText(row, Col::RxFreq, freq);
    // A channel always shows a receive tone; an empty one means the row was empty.
    if (!table.cellText(row, Col::RxTone).isEmpty())
        return false;

    // The transmit frequency starts equal to the receive frequency, and the other cells get their
    // defaults in the current language.
    table.setCellText(row, Col::TxFreq, freq);
    table.setCellText(row, Col::RxTone, NoToneText(language));
    table.setCellText(row, Col::TxTone, NoToneText(language));
    table.setCellText(row, Col::Lockout, Tr(Texts::wordOff, language));
    table.setCellText(row, Col::Bandwidth, Tr(Texts::wordWide, language));
    table.setCellText(row, Col::Power, Tr(Texts::wordHigh, language));
    table.setCellText(row, Col::Scrambler, Tr(Texts::wordOff, language));
    table.setCellText(row, Col::Scan, Tr(Texts::wordAdd, language));
    table.setCellText(row, Col::Name, QString());
    return true;
}

// Only commas change, so "446,00625" becomes "446.00625"; the result is not checked further here.
QString TypedFrequencyText(const QString &typed)
{
    QString text = typed;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

// Returns an empty note when nothing was typed, when the typed text is not a number, or when it
// equals the stored value within 0.000005 MHz (5 Hz).
QString FrequencyChangeNote(const QString &typed, const QString &stored, const Bands &bands, Language language)
{
    if (typed.isEmpty())
        return {};
    if (stored.isEmpty()) {
        return PickText(language, "“%1”不是频率：单元格已清空", "\"%1\" is not a frequency: the cell is left empty")
            .arg(typed);
    }
    bool readable = false;
    const double value = TypedFrequencyText(typed).toDouble(&readable);
    const double result = stored.toDouble();
    if (!readable || qAbs(value - result) < 0.000005)
        return {};
    const double low = bands.BandLow[0];
    const double high = bands.BandHigh[0];
    // Only band 0 is checked, and the limits themselves count as outside; for example, with band 0
    // at 400 to 470, a typed 470 gets the outside note.
    if (value <= low || value >= high) {
        return PickText(language, "%1 MHz 超出 %2-%3 MHz 频段：已设为 %4",
                        "%1 MHz is outside %2-%3 MHz: set to %4")
            .arg(typed)
            .arg(low)
            .arg(high)
            .arg(stored);
    }
    return PickText(language, "%1 MHz 不在信道步进上：已设为 %2", "%1 MHz is off the channel raster: set to %2")
        .arg(typed, stored);
}

void StoreTxFreq(CellTable &table, const Bands &bands, int row, const QString &text)
{
    if (!isChannel(row))
        return;
    table.setCellText(row, Col::TxFreq, CheckFreq(text, 0, bands));
}

// The record moves with its row, so the erase at LastChannel removes the deleted channel's data,
// not another channel's.
void DeleteChannelRow(CellTable &table, RadioData &data, int row)
{
    if (!isChannel(row))
        return;
    // The row goes to the end with its record, and is erased there.
    ReorderChannelRows(table, data, MoveRowsBefore({row}, MemoryMap::LastChannel + 1));
    clearRow(table, MemoryMap::LastChannel);
    eraseRecord(data, MemoryMap::LastChannel);
}

// Whatever row 99 held is lost, both its cells and its record.
void InsertChannelRow(CellTable &table, RadioData &data, int row)
{
    if (!isChannel(row))
        return;
    // Row 99 comes up to `row` with its record and is erased there: it is
    // pushed out of the table.
    ReorderChannelRows(table, data, MoveRowsBefore({MemoryMap::LastChannel}, row));
    clearRow(table, row);
    eraseRecord(data, row);
}
