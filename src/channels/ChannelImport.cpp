#include "channels/ChannelImport.h"

#include "channels/ChannelCsv.h"
#include "channels/ChannelEdits.h"
#include "channels/ChirpCsv.h"
#include "channels/CsvRecords.h"
#include "channels/ToneTable.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"
#include "foundation/OutsideText.h"
#include "foundation/SafeFile.h"
#include "foundation/Texts.h"

#include <QFileInfo>

namespace {

namespace Col = ChannelColumn;

bool isTone(int column)
{
    return column == Col::RxTone || column == Col::TxTone;
}

void copyRow(const CellTable &from, TextTable &to, int row)
{
    for (int col = Col::RxFreq; col <= Col::Last; ++col)
        to.setCellText(row, col, from.cellText(row, col));
}

// Our own layout: the grid as it stands, then every line of the file taken as
// typing its cells.
ChannelImport importChannelCsv(const std::vector<CsvRecord> &records, const QString &label, const CellTable &table,
                               const Bands &bands, Language language)
{
    ChannelImport import;
    import.layout = ChannelLayout::Fmcps;
    std::vector<CsvChannel> channels;
    CsvError error;
    if (!ParseChannelCsv(records, language, &channels, &error)) {
        import.error = QStringLiteral("%1:%2: %3").arg(label).arg(error.line).arg(error.reason);
        return import;
    }

    TextTable &rows = import.rows;
    std::vector<const CsvChannel *> byChannel(CellTable::RowCount, nullptr);
    for (const CsvChannel &c : channels) {
        if (!c.cells[Col::RxFreq]->isEmpty())
            byChannel[size_t(c.channel)] = &c;
    }
    for (int row = MemoryMap::FirstChannel; row <= MemoryMap::LastChannel; ++row) {
        const CsvChannel *c = byChannel[size_t(row)];
        if (!c)
            continue;
        copyRow(table, rows, row);
        QString reason;
        if (!TypeChannelLine(rows, bands, language, row, *c, &reason)) {
            import.error = QStringLiteral("%1:%2: %3").arg(label).arg(c->line).arg(reason);
            return import;
        }
        ++import.channelCount;
    }
    return import;
}

} // namespace

bool TypeChannelLine(CellTable &rows, const Bands &bands, Language language, int row, const CsvChannel &c,
                     QString *reason)
{
    // Typing touches only `rows`; deletions reach the image when applied.
    RadioData scratch;
    if (const std::optional<QString> &rx = c.cells[Col::RxFreq]) {
        if (rows.cellText(row, Col::RxFreq) != *rx)
            StoreRxFreq(rows, scratch, bands, language, row, *rx);
    }
    if (rows.cellText(row, Col::RxFreq).isEmpty())
        return true;   // no channel (deleted), nothing more to type
    for (int col = Col::TxFreq; col <= CsvLastColumn; ++col) {
        const std::optional<QString> &cell = c.cells[size_t(col)];
        if (!cell || rows.cellText(row, col) == *cell)
            continue;
        if (isTone(col) && !IsTypedToneText(*cell)) {
            *reason = NotAToneReason(col, *cell);
            return false;
        }
        if (col == Col::TxFreq)
            StoreTxFreq(rows, bands, row, *cell);
        else
            rows.setCellText(row, col, isTone(col) ? AdjustQtDqt(*cell, language) : *cell);
    }
    return true;
}

ChannelImport ReadChannelImport(const QByteArray &bytes, const QString &fileLabel, const CellTable &table,
                                const Bands &bands, Language language)
{
    const std::vector<CsvRecord> records = SplitCsvRecords(bytes);
    if (!records.empty() && IsChirpCsvHeader(records.front()) && !IsChannelCsvHeader(records.front()))
        return ParseChirpCsv(records, fileLabel, bands, language);
    return importChannelCsv(records, fileLabel, table, bands, language);
}

void ApplyChannelImport(const ChannelImport &import, CellTable &table, RadioData &data)
{
    for (int row = MemoryMap::FirstChannel; row <= MemoryMap::LastChannel; ++row) {
        const bool deleted = import.rows.cellText(row, Col::RxFreq).isEmpty();
        if (deleted && !table.cellText(row, Col::RxFreq).isEmpty())
            data.fill(MemoryMap::channelAddress(row), ChannelRecord::Size, 0xFF);
        for (int col = Col::RxFreq; col <= Col::Last; ++col)
            table.setCellText(row, col, import.rows.cellText(row, col));
    }
}

bool ReadChannelFile(const QString &path, QByteArray *bytes, QString *error, bool *badInput)
{
    // Checked before opening: a FIFO or a device would block or never end, and
    // a huge file is never pulled into memory.
    const PathKind kind = KindOfPath(path);
    *badInput = kind != PathKind::Missing
                && (kind != PathKind::RegularFile || QFileInfo(path).size() > MaxChannelFileBytes);
    return ReadRegularFile(path, MaxChannelFileBytes, bytes, error);
}
