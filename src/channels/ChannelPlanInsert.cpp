/*
 * Works out what inserting a public channel plan into the grid would do, without changing the
 * grid. ReadChannelPlan copies the grid's rows, drops plan channels that the band or raster would
 * alter, picks the rows the placement allows and writes each fitting channel into that copy.
 * PlanInsertSummary turns the resulting PlanInsert into one line of text, using RowRanges to
 * shorten the list of rows.
 */
#include "channels/ChannelPlanInsert.h"

#include "channels/ChannelEdits.h"
#include "channels/CheckFreq.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"

namespace {

namespace Col = ChannelColumn;

bool shownAsChannel(const CellTable &table, int row)
{
    // A row counts as a channel exactly when its receive-frequency cell has text. The same test
    // decides which rows are free, how many channels are replaced and the final channel count.
    return !table.cellText(row, Col::RxFreq).isEmpty();
}

// Why the grid cannot hold `freq` (10 Hz steps) as published; empty when it can.
QString misfit(int freq, const Bands &bands, Language language)
{
    const QString text = PlanFrequencyText(freq);
    // The frequency fits only when CheckFreq on band 0 hands back the same text, since any clamp
    // or snap changes it. Once it differs, a value beyond the band limits is reported as outside
    // the band, and any other value as off the raster.
    if (CheckFreq(text, 0, bands) == text)
        return {};
    const double mhz = freq / 100000.0;
    if (mhz < bands.BandLow[0] || mhz > bands.BandHigh[0]) {
        return PickText(language, "%1 MHz 超出 %2-%3 MHz 频段", "%1 MHz is outside %2-%3 MHz")
            .arg(text, QString::number(bands.BandLow[0]), QString::number(bands.BandHigh[0]));
    }
    return PickText(language, "%1 MHz 不在信道步进上", "%1 MHz is off the channel raster").arg(text);
}

// The rows a placement may fill, in order.
QList<int> freeRows(PlanPlacement placement, int currentRow, const CellTable &table)
{
    QList<int> rows;
    for (int row = MemoryMap::FirstChannel; row <= MemoryMap::LastChannel; ++row) {
        // FromRow takes every row from currentRow to the last, whether or not it holds a channel.
        // EmptyRows takes only rows with an empty receive cell, in ascending order.
        if (placement == PlanPlacement::FromRow ? row >= currentRow : !shownAsChannel(table, row))
            rows << row;
    }
    return rows;
}

// `row` of `rows` becomes the plan channel, as typing its receive frequency
// into an empty row makes a channel with the grid's defaults.
void storePlanChannel(TextTable &rows, const PlanChannel &c, int row, const Bands &bands, Language language)
{
    // Clearing the row first means nothing of the old channel survives, so the other cells get the
    // defaults StoreRxFreq gives a fresh row.
    for (int col = Col::RxFreq; col <= Col::Last; ++col)
        rows.setCellText(row, col, QString());
    RadioData scratch;   // nothing is deleted: the image is not touched
    StoreRxFreq(rows, scratch, bands, language, row, PlanFrequencyText(c.rx));
    if (c.tx != c.rx)
        StoreTxFreq(rows, bands, row, c.tx == 0 ? QString() : PlanFrequencyText(c.tx));
    rows.setCellText(row, Col::Bandwidth, BandwidthWord(c.wide ? 1 : 0, language));
    rows.setCellText(row, Col::Power, PowerWord(c.lowPower ? 0 : 1, language));
}

} // namespace

PlanInsert ReadChannelPlan(const ChannelPlan &plan, const PlanChoice &choice, int currentRow, const CellTable &table,
                           const Bands &bands, Language language)
{
    PlanInsert insert;
    insert.planName = plan.name;
    ChannelImport &channels = insert.channels;
    // The whole grid is copied first, so unfilled rows keep their cells and channels.rows
    // describes the grid after the insert.
    for (int row = MemoryMap::FirstChannel; row <= MemoryMap::LastChannel; ++row) {
        for (int col = Col::RxFreq; col <= Col::Last; ++col)
            channels.rows.setCellText(row, col, table.cellText(row, col));
    }

    QList<const PlanChannel *> fitting;
    for (const PlanChannel &c : plan.channels) {
        // Unchosen repeater pairs are dropped silently: they count neither in wanted nor in
        // skipped.
        if (c.repeaterPair && !choice.repeaterPairs)
            continue;
        QString reason = misfit(c.rx, bands, language);
        // Transmit is checked only for a channel that transmits and whose receive frequency
        // fitted, so each skipped channel gets exactly one reason.
        if (reason.isEmpty() && c.tx != 0)
            reason = misfit(c.tx, bands, language);
        if (reason.isEmpty()) {
            fitting << &c;
            continue;
        }
        channels.skipped << PickText(language, "%1 信道 %2：%3，未插入", "%1 channel %2: %3; left out")
                                .arg(plan.name, c.label, reason);
    }
    insert.wanted = int(fitting.size());

    const QList<int> rows = freeRows(choice.placement, currentRow, table);
    insert.freeRows = int(rows.size());
    // Fitting channels pair with free rows in order. For example, 8 fitting channels and 5 free
    // rows fill 5 rows, which leaves leftOutForRoom() at 3.
    for (int i = 0; i < fitting.size() && i < rows.size(); ++i) {
        const int row = rows.at(i);
        insert.rows << row;
        insert.replaced += shownAsChannel(table, row) ? 1 : 0;
        storePlanChannel(channels.rows, *fitting.at(i), row, bands, language);
    }
    // This is counted over the finished copy, so it includes untouched channels as well as
    // inserted ones.
    for (int row = MemoryMap::FirstChannel; row <= MemoryMap::LastChannel; ++row)
        channels.channelCount += shownAsChannel(channels.rows, row) ? 1 : 0;
    return insert;
}

QString RowRanges(const QList<int> &rows)
{
    QStringList ranges;
    for (int i = 0; i < rows.size();) {
        int j = i;
        // The run grows while each next row is one more than the last, so 1,2,3,4,9 gives "1-4,
        // 9". Rows out of order or repeated simply start new entries, and an empty list gives an
        // empty string.
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
            ++j;
        ranges << (j == i ? QString::number(rows.at(i)) : QStringLiteral("%1-%2").arg(rows.at(i)).arg(rows.at(j)));
        i = j + 1;
    }
    return ranges.join(QStringLiteral(", "));
}

QString PlanInsertSummary(const PlanInsert &insert, Language language)
{
    QStringList parts;
    // No filled rows means that either nothing fitted (wanted is 0) or no row was free.
    if (insert.rows.isEmpty()) {
        parts << (insert.wanted == 0 ? PickText(language, "没有可插入的信道。", "No channel of the plan can be inserted.")
                                     : PickText(language, "没有空闲的行。", "No row is free."));
    } else if (insert.leftOutForRoom() == 0) {
        parts << PickText(language, "%1 个信道放入第 %2 行。", "%1 channels go into rows %2.")
                     .arg(insert.rows.size())
                     .arg(RowRanges(insert.rows));
    } else {
        parts << PickText(language, "只有 %1 个信道（共 %2 个）能放入第 %3 行；其余 %4 个放不下。",
                          "Only %1 of the %2 channels fit, into rows %3; %4 are left out.")
                     .arg(insert.rows.size())
                     .arg(insert.wanted)
                     .arg(RowRanges(insert.rows))
                     .arg(insert.leftOutForRoom());
    }
    if (insert.replaced > 0) {
        parts << PickText(language, "这些行中的 %1 个信道将被替换。", "%1 channels there are replaced.")
                     .arg(insert.replaced);
    }
    if (!insert.channels.skipped.isEmpty()) {
        parts << PickText(language, "%1 个信道不在对讲机的频段或信道步进上，不插入。",
                          "%1 channels lie outside the radio's band or channel raster and are left out.")
                     .arg(insert.channels.skipped.size());
    }
    return parts.join(QLatin1Char(' '));
}
