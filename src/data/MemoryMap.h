#pragma once

// Where things live in the 4096-byte image. Byte addresses unless named *Row.
namespace MemoryMap {

// Row 0: BandDefaultFreq, the band's lower limit + 25 kHz, receive and transmit halves.
constexpr int BandDefaultFreqRow = 0;

// Band limits in whole MHz: 0x0F0 BCD tens of the low limit, 0x0F1 BCD tens of the
// high limit, 0x0F2 units digits (low in the high nibble, high in the low nibble).
constexpr int BandLowTensAddr = 0x0F0;
constexpr int BandHighTensAddr = 0x0F1;
constexpr int BandUnitsAddr = 0x0F2;
constexpr int BandLimitsRow = 15;

// Whole-radio function bytes (settings page).
constexpr int FuncVoiceAddr = 0x080;      // bits 0-1 voice, 2 breathing lamp, 3 panel PTT,
                                          // 4 roger tone, 5 deep saver, 6 foreign, 7 radio's own
constexpr int FuncSquelchAddr = 0x081;
constexpr int FuncVoxGainAddr = 0x082;
constexpr int FuncVoxDelayAddr = 0x083;
constexpr int FuncVolumeAddr = 0x084;
constexpr int FuncScanAddr = 0x800;       // bits 0-1 scan mode, 2 foreign, 3 saver,
                                          // 4-5 backlight, 6 key lock, 7 key beep
constexpr int FuncTotAddr = 0x802;
constexpr int FuncIntervalAddr = 0x804;
constexpr int FunctionRow8 = 8;           // row of 0x080..0x08F
// What a write leaves in the radio as the radio holds it: bit 7 of 0x080 and
// the bytes 0x085 and 0x086 of row 8 (the image keeps its own values).
constexpr int RadioOwnBitAddr = 0x080;
constexpr unsigned char RadioOwnBitMask = 0x80;
constexpr int RadioOwnBytes[] = {0x085, 0x086};

// Channels 1..99, one 16-byte record per row: channel n is row n + 15 (0x100 + (n-1)*16).
constexpr int FirstChannel = 1;
constexpr int LastChannel = 99;
constexpr int ChannelCount = 99;
constexpr int ChannelRowOffset = 15;
constexpr int channelRow(int channel) { return channel + ChannelRowOffset; }
constexpr int channelAddress(int channel) { return channelRow(channel) * 16; }

} // namespace MemoryMap

// Offsets within one channel's 16-byte record.
namespace ChannelRecord {
constexpr int RxFreq = 0;       // 4 bytes BCD, 10 Hz units, least significant pair first
constexpr int TxFreq = 4;       // same form
constexpr int RxTone = 8;       // low byte, then high byte
constexpr int TxTone = 10;
constexpr int Reserved12 = 12;  // written 0x00 on every store
constexpr int Flags = 13;       // ChannelFlags
constexpr int Size = 16;

// ChannelFlags bits.
constexpr int LockoutShift = 1; // bits 1-2: 0 off, 1 carrier, 2 tone (QTDcs), 3 shown as off
constexpr int LockoutMask = 0x06;
constexpr int ScanBit = 3;      // 1 = added to scan list
constexpr int WideBit = 4;      // 1 = wide
constexpr int HighPowerBit = 5; // 1 = high power
constexpr unsigned char NewChannelFlags = 0x38; // scan add, wide, high, lockout off
} // namespace ChannelRecord
