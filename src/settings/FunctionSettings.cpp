/*
 * Converts the radio image's function bytes to FunctionValues and back. LoadSet reads two bytes
 * packed with several settings and some whole bytes, and a value beyond a list's items becomes
 * that list's fallback. StoreSet writes each setting by read-modify-write, so bits no setting owns
 * keep their value. The band list is not in these bytes: SelectBandEntry and ApplyBandEntry derive
 * it from the band limits and bring the limits in line with it. SettingListCount bounds the lists
 * in both directions.
 */
#include "settings/FunctionSettings.h"

#include "foundation/Texts.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"

#include <iterator>

namespace {

namespace Map = MemoryMap;

using namespace SettingList;
using namespace SettingCheck;

struct BandEntry
{
    float low;
    float high;
};
// Low and high band limits in MHz, indexed by the band list's selection.
constexpr BandEntry kBandEntries[3] = {{136.0f, 174.0f}, {400.0f, 480.0f}, {420.0f, 480.0f}};

// A stored value as a list selection: `fallback` when the list has no such item.
int clampToList(int value, int list, int fallback)
{
    // Bytes read from the image are never negative, so only the upper end is checked; a byte past
    // the list's last index gives `fallback`.
    return value < SettingListCount(list) ? value : fallback;
}

bool hasSelection(const FunctionValues &values, int list)
{
    const int index = values.list[size_t(list)];
    // False for -1 (no selection) and for an index beyond the list.
    return index >= 0 && index < SettingListCount(list);
}

// Puts a list's index into the bits `mask` (starting at `shift`) of a byte;
// a list without a selection leaves them.
void storeField(const FunctionValues &values, int list, RadioData &data, int address, uint8_t mask, int shift)
{
    if (!hasSelection(values, list))
        return;
    const int index = values.list[size_t(list)];
    const uint8_t kept = data.at(address) & uint8_t(~mask);
    // Example: mask 0x30, shift 4, byte 0xC5, index 2 gives kept 0xC5 and field 0x20, so the byte
    // becomes 0xE5. An index too wide for the mask is cut by it.
    data.set(address, uint8_t(kept | ((index << shift) & mask)));
}

void storeByte(const FunctionValues &values, int list, RadioData &data, int address)
{
    storeField(values, list, data, address, 0xFF, 0);
}

void storeBit(const FunctionValues &values, int check, RadioData &data, int address, int bit)
{
    data.set(address, SetBit(data.at(address), bit, values.check[size_t(check)]));
}

} // namespace

int SettingListCount(int listIndex)
{
    // The band list counts the entries of the table, not the items of a text list.
    if (listIndex == Band)
        return int(std::size(kBandEntries));
    return int(SettingListItems(listIndex, Language::English).size());
}

int SelectBandEntry(const Bands &bands)
{
    // Exact comparisons: the limits are whole MHz read from the image.
    if (bands.BandLow[0] == 136.0f && bands.BandHigh[0] == 174.0f)
        return 0;
    if (bands.BandLow[0] == 420.0f && bands.BandHigh[0] == 480.0f)
        return 2;
    // Every other pair, 400-480 among them, selects entry 1.
    return 1;
}

void ApplyBandEntry(int entry, Bands &bands)
{
    if (entry < 0 || entry >= int(std::size(kBandEntries)))
        return;
    // Elements 0 and 1 both receive the same entry's limits.
    for (int element = 0; element < 2; ++element) {
        bands.BandLow[size_t(element)] = kBandEntries[entry].low;
        bands.BandHigh[size_t(element)] = kBandEntries[entry].high;
    }
}

FunctionValues LoadSet(const RadioData &data, Bands &bands)
{
    FunctionValues v;
    // Loading also rewrites `bands`: a pair such as 400-470 selects entry 1 and becomes 400-480.
    v.list[Band] = SelectBandEntry(bands);
    ApplyBandEntry(v.list[Band], bands);

    const uint8_t b080 = data.at(Map::FuncVoiceAddr);
    const uint8_t b800 = data.at(Map::FuncScanAddr);

    // The two low bits give 0..3; a value past the Voice list selects item 1.
    v.list[Voice] = clampToList(b080 & 0x03, Voice, 1);
    v.check[BreathingLamp] = GetBit(b080, 2);
    v.check[PanelPtt] = GetBit(b080, 3);
    v.list[Squelch] = clampToList(data.at(Map::FuncSquelchAddr), Squelch, 5);
    v.list[VoxGain] = clampToList(data.at(Map::FuncVoxGainAddr), VoxGain, 0);
    v.list[VoxDelay] = clampToList(data.at(Map::FuncVoxDelayAddr), VoxDelay, 0);
    v.list[Volume] = clampToList(data.at(Map::FuncVolumeAddr), Volume, 0);
    v.list[LampInterval] = clampToList(data.at(Map::FuncIntervalAddr), LampInterval, 0);
    v.list[ScanMode] = clampToList(b800 & 0x03, ScanMode, 0);
    v.check[RogerTone] = GetBit(b080, 4);
    v.check[BatterySaver] = GetBit(b800, 3);
    v.check[DeepSaver] = GetBit(b080, 5);
    // Backlight sits in bits 4 and 5 of the scan byte.
    v.list[Backlight] = clampToList((b800 >> 4) & 0x03, Backlight, 0);
    v.check[KeyLock] = GetBit(b800, 6);
    v.check[KeyBeep] = GetBit(b800, 7);
    v.list[Tot] = clampToList(data.at(Map::FuncTotAddr), Tot, 0);
    return v;
}

void StoreSet(const FunctionValues &values, RadioData &data, const Bands &bands)
{
    EncodeBandLimits(data, bands);

    // Voice, breathing lamp, panel PTT, roger tone and deep saver share the byte at FuncVoiceAddr.
    // Each store reads the byte afresh, so the order of these calls loses no bit.
    storeField(values, Voice, data, Map::FuncVoiceAddr, 0x03, 0);
    storeBit(values, BreathingLamp, data, Map::FuncVoiceAddr, 2);
    storeBit(values, PanelPtt, data, Map::FuncVoiceAddr, 3);
    // Bit 7 of 0x080 belongs to the radio; the image always holds it clear.
    data.set(Map::FuncVoiceAddr, SetBit(data.at(Map::FuncVoiceAddr), 7, 0));

    storeByte(values, Squelch, data, Map::FuncSquelchAddr);
    storeByte(values, VoxGain, data, Map::FuncVoxGainAddr);
    storeByte(values, VoxDelay, data, Map::FuncVoxDelayAddr);
    storeByte(values, Volume, data, Map::FuncVolumeAddr);
    storeByte(values, LampInterval, data, Map::FuncIntervalAddr);

    // In the scan byte: bits 0-1 scan mode, 3 battery saver, 4-5 backlight, 6 key lock, 7 key
    // beep. Bit 2 is never written.
    storeField(values, ScanMode, data, Map::FuncScanAddr, 0x03, 0);
    storeBit(values, RogerTone, data, Map::FuncVoiceAddr, 4);
    storeBit(values, BatterySaver, data, Map::FuncScanAddr, 3);
    storeBit(values, DeepSaver, data, Map::FuncVoiceAddr, 5);
    storeField(values, Backlight, data, Map::FuncScanAddr, 0x30, 4);
    storeBit(values, KeyLock, data, Map::FuncScanAddr, 6);
    storeBit(values, KeyBeep, data, Map::FuncScanAddr, 7);
    storeByte(values, Tot, data, Map::FuncTotAddr);
}
