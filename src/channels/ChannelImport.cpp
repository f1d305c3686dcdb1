#include "channels/ChannelImport.h"

#include "channels/ChannelCsv.h"
#include "channels/ChannelEdits.h"
#include "channels/ChirpCsv.h"
#include "channels/CsvRecords.h"
#include "channels/ToneTable.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"
#include "foundation/OutsideText.h"

#include <QFile>
#include <QFileInfo>

namespace {

namespace Col = ChannelColumn;

bool isTone(int column)
{
    return column == Col::RxTone || column == Col::TxTone;
}

// Our own layout: the grid as it stands, then every line of the file taken as
// typing its cells. A cell whose text is what the grid shows now is left
// untouched, so the next commit stores it as it stores any untouched cell; a
// changed cell is stored as typing it would be.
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
    // Typing touches only this copy; the deletions reach the image when applied.
    RadioData scratch;
    for (int row = MemoryMap::FirstChannel; row <= MemoryMap::LastChannel; ++row) {
        const CsvChannel *c = byChannel[size_t(row)];
        if (!c)
            continue;
        for (int col = Col::RxFreq; col <= Col::Last; ++col)
            rows.setCellText(row, col, table.cellText(row, col));
        const QString rx = *c->cells[Col::RxFreq];
        if (rows.cellText(row, Col::RxFreq) != rx)
            StoreRxFreq(rows, scratch, bands, language, row, rx);
        for (int col = Col::TxFreq; col <= CsvLastColumn; ++col) {
            const std::optional<QString> &cell = c->cells[size_t(col)];
            if (!cell || rows.cellText(row, col) == *cell)
                continue;
            if (isTone(col) && !IsTypedToneText(*cell)) {
                import.error = QStringLiteral("%1:%2: %3").arg(label).arg(c->line).arg(NotAToneReason(col, *cell));
                return import;
            }
            if (col == Col::TxFreq)
                StoreTxFreq(rows, bands, row, *cell);
            else
                rows.setCellText(row, col, isTone(col) ? AdjustQtDqt(*cell, language) : *cell);
        }
        ++import.channelCount;
    }
    return import;
}

} // namespace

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
    const QString name = EscapeOutsideText(path);
    const QFileInfo info(path);
    *badInput = info.exists();
    // Checked before opening: a FIFO or a device would block or never end, and
    // a huge file is never pulled into memory.
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("%1: not a regular file").arg(name);
        return false;
    }
    if (info.size() > MaxChannelFileBytes) {
        *error = QStringLiteral("%1: too large (%2 bytes, limit %3 bytes)").arg(name).arg(info.size()).arg(MaxChannelFileBytes);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *badInput = false;
        *error = QStringLiteral("%1: %2").arg(name, file.errorString());
        return false;
    }
    // One byte more than allowed, so that a file that grew since the check is caught.
    *bytes = file.read(MaxChannelFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *badInput = false;
        *error = QStringLiteral("%1: %2").arg(name, file.errorString());
        return false;
    }
    if (bytes->size() > MaxChannelFileBytes) {
        *badInput = true;
        *error = QStringLiteral("%1: too large (more than %2 bytes)").arg(name).arg(MaxChannelFileBytes);
        return false;
    }
    return true;
}
