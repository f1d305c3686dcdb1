#pragma once

#include "channels/ChannelImport.h"
#include "channels/ChannelPlans.h"
#include "data/Bands.h"
#include "data/CellTable.h"
#include "foundation/Language.h"

#include <QList>
#include <QString>

// Where a channel plan goes in the grid: into the rows from the current row
// down (replacing the channels there), or into the grid's empty rows, first
// to last.
enum class PlanPlacement { FromRow, EmptyRows };

// What the user chose in the Insert Channel Plan dialog.
struct PlanChoice
{
    int plan = 0;   // index into PublicChannelPlans()
    PlanPlacement placement = PlanPlacement::FromRow;
    bool repeaterPairs = false;   // include the plan's repeater pairs
};

// What inserting a plan would do. Reading it changes nothing; applying
// `channels` (ApplyChannelImport) is the insert.
struct PlanInsert
{
    QString planName;
    // The grid's rows as they will be, and in `channels.skipped` one line per
    // plan channel that is left out because the grid could not hold it as
    // published (outside the band, off the channel raster).
    ChannelImport channels;
    int wanted = 0;      // plan channels the grid can hold
    QList<int> rows;     // rows they go into, in the plan's order; fewer than
                         // `wanted` when the free rows run out
    int replaced = 0;    // channels the grid showed in those rows
    int freeRows = 0;    // rows the placement may use

    int leftOutForRoom() const { return wanted - int(rows.size()); }
};

// Reads the channels of `plan` for the grid `table` (words in `language`,
// frequencies judged against `bands`), placed as `choice` says from
// `currentRow` (1..99). Each channel is stored as typing its frequencies into
// an empty row would store it, with the plan's width and power; a channel
// whose frequencies the grid would change (clamp or snap) is left out and
// listed, never changed.
PlanInsert ReadChannelPlan(const ChannelPlan &plan, const PlanChoice &choice, int currentRow, const CellTable &table,
                           const Bands &bands, Language language);

// One line saying what the insert does: how many channels go into which rows,
// how many channels there it replaces, and how many are left out for want of
// room or because the band cannot hold them.
QString PlanInsertSummary(const PlanInsert &insert, Language language);

// Rows as short ranges: "1-4, 9, 12-20".
QString RowRanges(const QList<int> &rows);
