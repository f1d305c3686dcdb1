#pragma once

#include "foundation/Language.h"
#include "data/Bands.h"
#include "data/CellTable.h"
#include "data/RadioData.h"
#include "settings/FunctionSettings.h"

#include <QString>

// A memory image as the main window shows it after loading it: the band limits
// decoded and set by the band list's entry, the settings page's values and the
// channel grid's cell texts in one language.
struct ShownImage
{
    Bands bands;
    FunctionValues values;
    TextTable grid;   // row n = channel n, columns as ChannelColumn
};

// Shows `data` as a load does (DecodeBandLimits on a copy, LoadSet,
// ShowAllChannels); `data` itself is not changed, not even repaired.
ShownImage ShowImage(const RadioData &data, Language language);

// Channels the grid shows (those with a receive frequency in the band), in
// a shown image or in the grid's cell texts.
int ShownChannelCount(const ShownImage &shown);
int ShownChannelCount(const CellTable &grid);

// The band list's entry as the settings page shows it: "400-480MHz".
QString ShownBand(const ShownImage &shown);
