#pragma once

#include "data/Bands.h"
#include "data/RadioData.h"

#include <array>

// The settings page's lists, by the number under which their selection is kept
// (number 5 is unused).
namespace SettingList {
constexpr int Band = 0;
constexpr int Voice = 1;
constexpr int Volume = 2;
constexpr int LampInterval = 3;   // breathing-lamp interval
constexpr int Backlight = 4;
constexpr int ScanMode = 6;
constexpr int Squelch = 7;
constexpr int Tot = 8;            // transmit time-out
constexpr int VoxDelay = 9;
constexpr int VoxGain = 10;
constexpr int Count = 11;
constexpr int All[] = {Band, Voice, Volume, LampInterval, Backlight, ScanMode, Squelch, Tot, VoxDelay, VoxGain};
// The lists of the "Common Set" frame as the page shows them, top to bottom.
constexpr int PageOrder[] = {Voice, Volume, Backlight, ScanMode, Squelch, Tot, VoxDelay, VoxGain, LampInterval};
} // namespace SettingList

// The settings page's check boxes.
namespace SettingCheck {
constexpr int KeyLock = 0;
constexpr int KeyBeep = 1;
constexpr int BreathingLamp = 2;
constexpr int BatterySaver = 3;
constexpr int PanelPtt = 4;
constexpr int RogerTone = 5;
constexpr int DeepSaver = 6;
constexpr int Count = 7;
} // namespace SettingCheck

// The settings page's values as plain data.
struct FunctionValues
{
    // Selection of each SettingList; -1 = no selection.
    std::array<int, SettingList::Count> list{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Each SettingCheck: 0 clear, 1 checked; a larger value leaves the bit as it is.
    std::array<int, SettingCheck::Count> check{2, 2, 2, 2, 2, 2, 2};

    bool operator==(const FunctionValues &other) const { return list == other.list && check == other.check; }
    bool operator!=(const FunctionValues &other) const { return !(*this == other); }
};

// Number of items of a SettingList (0 for the unused number 5).
int SettingListCount(int listIndex);

// Image -> values. Out-of-range stored values select the list's fallback item.
// The band list entry is chosen by SelectBandEntry and applied to elements 0 and
// 1 of the band limits (a pair such as 400-470 becomes 400-480).
FunctionValues LoadSet(const RadioData &data, Bands &bands);

// Values -> image: EncodeBandLimits first, then the function bytes. A list with
// no selection (or one outside the list) and a check value above 1 leave their
// bits as they are; bit 7 of 0x080 is always written 0. The band list's own
// selection is not stored (the band travels in `bands`).
void StoreSet(const FunctionValues &values, RadioData &data, const Bands &bands);

// Band list entry for element 0: 136/174 -> 0, 420/480 -> 2, anything else -> 1.
int SelectBandEntry(const Bands &bands);

// Sets elements 0 and 1 to entry 0..2's limits (136-174, 400-480, 420-480 MHz);
// -1 (no selection) or any other value leaves them.
void ApplyBandEntry(int entry, Bands &bands);
