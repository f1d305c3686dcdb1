#include "channels/ChannelImport.h"

#include "channels/ChannelCsv.h"
#include "channels/ChannelEdits.h"
#include "channels/CheckFreq.h"
#include "channels/ChirpCsv.h"
#include "channels/CsvRecords.h"
#include "channels/ToneTable.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"
#include "foundation/OutsideText.h"
#include "foundation/SafeFile.h"
#include "foundation/Texts.h"


namespace {

namespace Col = ChannelColumn;

bool isTone(int column)
{
    return column == Col::RxTone || column == Col::TxTone;
}

void copyRow(const CellTable &from, TextTable &to, int row, int toRow = 0)
{
    for (int col = Col::RxFreq; col <= Col::Last; ++col)
        to.setCellText(toRow == 0 ? row : toRow, col, from.cellText(row, col));
}

// Why a line of our layout is not imported: a frequency it gives lies outside
// the band. Typing would hold it at the band's edge, a channel on a frequency
// the file never named; empty when every frequency is in the band.
QString outsideBand(const CsvChannel &c, const Bands &bands, Language language)
{
    for (const FreqKind kind : {Receive, Transmit}) {
        const std::optional<QString> &cell = c.cells[kind == Receive ? Col::RxFreq : Col::TxFreq];
        if (cell && FreqOutsideBand(*cell, kind, bands))
            return OutsideBandReason(EscapeOutsideText(*cell, 60), kind, bands, language);
    }
    return QString();
}

// Our own layout: the grid as it stands, then every line of the file taken as
// typing its cells; a line with a frequency outside the band is skipped.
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
        if (c.cells[Col::RxFreq]->isEmpty())
            continue;
        const QString outside = outsideBand(c, bands, language);
        if (outside.isEmpty())
            byChannel[size_t(c.channel)] = &c;
        else
            import.skipped << QStringLiteral("%1:%2: %3").arg(label, QString::number(c.line), outside);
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

bool showsChannel(const CellTable &table, int row)
{
    return !table.cellText(row, Col::RxFreq).isEmpty();
}

int channelsShown(const CellTable &table)
{
    int count = 0;
    for (int row = MemoryMap::FirstChannel; row <= MemoryMap::LastChannel; ++row)
        count += showsChannel(table, row) ? 1 : 0;
    return count;
}

bool sameRow(const CellTable &a, const CellTable &b, int row)
{
    for (int col = Col::RxFreq; col <= Col::Last; ++col) {
        if (a.cellText(row, col) != b.cellText(row, col))
            return false;
    }
    return true;
}

// What an import that replaces the list does to the grid `table`.
void countReplacement(ChannelImport &import, const CellTable &table)
{
    for (int row = MemoryMap::FirstChannel; row <= MemoryMap::LastChannel; ++row) {
        if (showsChannel(import.rows, row)) {
            ++import.stored;
            import.replaced += showsChannel(table, row) && !sameRow(table, import.rows, row) ? 1 : 0;
        } else {
            import.deleted += showsChannel(table, row) ? 1 : 0;
        }
    }
}

// Moves the file's channels, read as if into an empty grid, into the rows of
// the grid `table` that `placement` gives, in their order; the other rows
// stay as the grid shows them.
void placeChannels(ChannelImport &import, const QString &label, const CellTable &table,
                   const ImportPlacement &placement, Language language)
{
    const TextTable file = import.rows;
    QList<int> targets;
    for (int row = MemoryMap::FirstChannel; row <= MemoryMap::LastChannel; ++row) {
        copyRow(table, import.rows, row);
        if (placement.place == ImportPlace::FromRow ? row >= placement.row : !showsChannel(table, row))
            targets << row;
    }
    for (int row = MemoryMap::FirstChannel; row <= MemoryMap::LastChannel; ++row) {
        if (!showsChannel(file, row))
            continue;
        if (import.stored == targets.size()) {
            import.skipped << PickText(language, "%1：文件中的信道 %2（%3 MHz）没有空余的行，未导入",
                                       "%1: channel %2 of the file (%3 MHz): no row left for it")
                                  .arg(label, QString::number(row), file.cellText(row, Col::RxFreq));
            continue;
        }
        const int target = targets.at(import.stored++);
        import.replaced += showsChannel(table, target) ? 1 : 0;
        copyRow(file, import.rows, row, target);
    }
    import.channelCount = channelsShown(import.rows);
}

// Refuses an import that would store no channel, or that skipped rows and
// would leave the grid with fewer channels than it has.
void refuseLosingImport(ChannelImport &import, const QString &label, const CellTable &table, Language language)
{
    // Enough of the skipped rows to show why; the command line lists them all.
    constexpr int ListedRows = 10;
    const int before = channelsShown(table);
    const qsizetype skipped = import.skipped.size();
    if (import.stored == 0 && skipped == 0) {
        import.refusal = PickText(language, "%1：文件中没有信道；未做任何更改", "%1: the file holds no channel; nothing was changed")
                             .arg(label);
    } else if (import.stored == 0) {
        import.refusal = PickText(language, "%1：文件中没有可导入的信道（跳过 %2 行）；未做任何更改",
                                  "%1: no channel of the file could be imported (%2 rows skipped); nothing was changed")
                             .arg(label, QString::number(skipped));
    } else if (skipped > 0 && import.channelCount < before) {
        import.refusal = PickText(language, "%1：跳过了 %2 行，导入后 %4 个信道只剩 %3 个；未做任何更改",
                                  "%1: %2 rows were skipped, so only %3 of the %4 channels would remain; nothing was changed")
                             .arg(label, QString::number(skipped), QString::number(import.channelCount),
                                  QString::number(before));
    } else {
        return;
    }
    QStringList lines{import.refusal};
    lines += import.skipped.mid(0, ListedRows);
    if (skipped > ListedRows)
        lines << PickText(language, "……另有 %1 行", "... and %1 more").arg(skipped - ListedRows);
    import.error = lines.join(QLatin1Char('\n'));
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

bool ParseImportPlacement(const QString &text, ImportPlacement *placement, QString *error)
{
    if (text == QLatin1String("replace") || text == QLatin1String("empty")) {
        *placement = {text == QLatin1String("replace") ? ImportPlace::Replace : ImportPlace::EmptyRows, 1};
        return true;
    }
    if (text.startsWith(QLatin1String("at:"))) {
        bool number = false;
        const int row = text.mid(3).toInt(&number);
        if (number && row >= MemoryMap::FirstChannel && row <= MemoryMap::LastChannel
            && text.mid(3) == QString::number(row)) {
            *placement = {ImportPlace::FromRow, row};
            return true;
        }
    }
    *error = QStringLiteral("--place takes replace, empty or at:N with N a row 1..99, not '%1'").arg(text);
    return false;
}

ChannelImport ReadChannelImport(const QByteArray &bytes, const QString &fileLabel, const CellTable &table,
                                const Bands &bands, Language language, PartialImport partial,
                                const ImportPlacement &placement)
{
    const std::vector<CsvRecord> records = SplitCsvRecords(bytes);
    const bool chirp = !records.empty() && IsChirpCsvHeader(records.front()) && !IsChannelCsvHeader(records.front());
    const bool replace = placement.place == ImportPlace::Replace;
    // Placed elsewhere, a channel is typed into an empty row, not over the
    // grid's channel of the same number.
    const TextTable emptyGrid;
    ChannelImport import = chirp ? ParseChirpCsv(records, fileLabel, bands, language)
                                 : importChannelCsv(records, fileLabel, replace ? table : emptyGrid, bands, language);
    if (!import.error.isEmpty())
        return import;
    if (replace)
        countReplacement(import, table);
    else
        placeChannels(import, fileLabel, table, placement, language);
    if (partial == PartialImport::Refuse)
        refuseLosingImport(import, fileLabel, table, language);
    return import;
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
    // Only a regular file of sane size is opened: a FIFO or a device would
    // block or never end, and a huge file is never pulled into memory.
    *badInput = false;
    return ReadRegularFile(path, MaxChannelFileBytes, bytes, error, badInput);
}
