/*
 * Builds what the main window would show for an image by running the load steps on a private copy,
 * then answers two questions from that result: how many channels the grid shows and which band
 * entry the settings hold. ShowImage decodes the bands first because LoadSet and ShowAllChannels
 * both take them.
 */
#include "tools/ShownImage.h"

#include "foundation/Texts.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"

ShownImage ShowImage(const RadioData &data, Language language)
{
    ShownImage shown;
    // Unreadable band bytes are repaired by the decode; the caller's image stays as it is.
    RadioData copy = data;
    DecodeBandLimits(copy, shown.bands);
    shown.values = LoadSet(copy, shown.bands);
    ShowAllChannels(shown.grid, copy, shown.bands, language);
    return shown;
}

int ShownChannelCount(const ShownImage &shown)
{
    return ShownChannelCount(shown.grid);
}

int ShownChannelCount(const CellTable &grid)
{
    int count = 0;
    // Only rows FirstChannel through LastChannel are looked at, and any non-empty receive
    // frequency text counts the channel.
    for (int channel = MemoryMap::FirstChannel; channel <= MemoryMap::LastChannel; ++channel) {
        if (!grid.cellText(channel, ChannelColumn::RxFreq).isEmpty())
            ++count;
    }
    return count;
}

QString ShownBand(const ShownImage &shown)
{
    return BandListItems().value(shown.values.list[SettingList::Band]);
}
