#pragma once

#include "data/Bands.h"
#include "data/RadioData.h"

#include <array>

// The settings page's values as plain data.
struct FunctionValues
{
    // Selection of Combo1 item i: 0 the band list, 1 voice, 2 volume, 3 lamp
    // interval, 4 backlight, 6 scan mode, 7 squelch, 8 TOT, 9 VOX delay, 10 VOX gain
    // (5 unused). -1 = no selection.
    std::array<int, 11> list{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // ChkSet item i: 0 key lock, 1 key beep, 2 breathing lamp, 3 battery saver,
    // 4 panel PTT, 5 roger tone, 6 deep battery saver. 0 clear, 1 checked; a
    // larger value leaves the bit as it is.
    std::array<int, 7> check{2, 2, 2, 2, 2, 2, 2};
};

// Number of items of Combo1 item `listIndex` (0..10; 0 for the unused 5).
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
