#include "data/ChannelBinding.h"

#include "app/Texts.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"

namespace {

namespace Col = ChannelColumn;

// Byte 13 of a record as the table stores it: the new-channel flags, then each
// word column of the current language changes its bit; any other text keeps it.
uint8_t flagsFromRow(const CellTable &table, int n, uint8_t langMode)
{
    uint8_t flags = ChannelRecord::NewChannelFlags;

    const QString lockout = table.cellText(n, Col::Lockout);
    flags &= uint8_t(~ChannelRecord::LockoutMask);
    if (lockout == Tr(Texts::wordCarrier, langMode))
        flags |= 0x02;
    else if (lockout == Tr(Texts::wordQTDcs, langMode))
        flags |= 0x04;

    const QString scan = table.cellText(n, Col::Scan);
    if (scan == Tr(Texts::wordDel, langMode))
        flags = SetBit(flags, ChannelRecord::ScanBit, 0);
    else if (scan == Tr(Texts::wordAdd, langMode))
        flags = SetBit(flags, ChannelRecord::ScanBit, 1);

    const QString bandwidth = table.cellText(n, Col::Bandwidth);
    if (bandwidth == Tr(Texts::wordNarrow, langMode))
        flags = SetBit(flags, ChannelRecord::WideBit, 0);
    else if (bandwidth == Tr(Texts::wordWide, langMode))
        flags = SetBit(flags, ChannelRecord::WideBit, 1);

    const QString power = table.cellText(n, Col::Power);
    if (power == Tr(Texts::wordLow, langMode))
        flags = SetBit(flags, ChannelRecord::HighPowerBit, 0);
    else if (power == Tr(Texts::wordHigh, langMode))
        flags = SetBit(flags, ChannelRecord::HighPowerBit, 1);

    return flags;
}

bool isChannel(int channel)
{
    return channel >= MemoryMap::FirstChannel && channel <= MemoryMap::LastChannel;
}

} // namespace

QString BandwidthWord(int wideBit, uint8_t langMode)
{
    return Tr(wideBit ? Texts::wordWide : Texts::wordNarrow, langMode);
}

QString ScanWord(int scanBit, uint8_t langMode)
{
    return Tr(scanBit ? Texts::wordAdd : Texts::wordDel, langMode);
}

QString PowerWord(int highBit, uint8_t langMode)
{
    return Tr(highBit ? Texts::wordHigh : Texts::wordLow, langMode);
}

QString LockoutWord(int lockoutBits, uint8_t langMode)
{
    switch (lockoutBits) {
    case 1:
        return Tr(Texts::wordCarrier, langMode);
    case 2:
        return Tr(Texts::wordQTDcs, langMode);
    default: // 0, and 3 which the radio does not define
        return Tr(Texts::wordOff, langMode);
    }
}

QStringList ColumnChoices(int column, uint8_t langMode)
{
    switch (column) {
    case Col::Bandwidth:
        return {Tr(Texts::wordWide, langMode), Tr(Texts::wordNarrow, langMode)};
    case Col::Scan:
        return {Tr(Texts::wordAdd, langMode), Tr(Texts::wordDel, langMode)};
    case Col::Power:
        return {Tr(Texts::wordHigh, langMode), Tr(Texts::wordLow, langMode)};
    case Col::Lockout:
        return {Tr(Texts::wordOff, langMode), Tr(Texts::wordCarrier, langMode), Tr(Texts::wordQTDcs, langMode)};
    default:
        return {};
    }
}

void ShowChannel(CellTable &table, int channel, const RadioData &data, const Bands &bands, uint8_t langMode)
{
    if (!isChannel(channel))
        return;
    const int r = MemoryMap::channelRow(channel);
    const QString rx = DecodeFreq(data, r, Receive, bands);
    if (rx.isEmpty()) {
        for (int col = Col::RxFreq; col <= Col::Last; ++col)
            table.setCellText(channel, col, QString());
        return;
    }

    const uint8_t flags = data.at(r, ChannelRecord::Flags);
    table.setCellText(channel, Col::RxFreq, rx);
    table.setCellText(channel, Col::TxFreq, DecodeFreq(data, r, Transmit, bands));
    table.setCellText(channel, Col::RxTone, DecodeTone(data, r, Receive, langMode));
    table.setCellText(channel, Col::TxTone, DecodeTone(data, r, Transmit, langMode));
    table.setCellText(channel, Col::Lockout,
                      LockoutWord((flags & ChannelRecord::LockoutMask) >> ChannelRecord::LockoutShift, langMode));
    table.setCellText(channel, Col::Scan, ScanWord(GetBit(flags, ChannelRecord::ScanBit), langMode));
    table.setCellText(channel, Col::Bandwidth, BandwidthWord(GetBit(flags, ChannelRecord::WideBit), langMode));
    table.setCellText(channel, Col::Power, PowerWord(GetBit(flags, ChannelRecord::HighPowerBit), langMode));
}

void ShowAllChannels(CellTable &table, const RadioData &data, const Bands &bands, uint8_t langMode)
{
    for (int n = MemoryMap::FirstChannel; n <= MemoryMap::LastChannel; ++n)
        ShowChannel(table, n, data, bands, langMode);
}

void StoreAllChannels(const CellTable &table, RadioData &data, uint8_t langMode)
{
    for (int n = MemoryMap::FirstChannel; n <= MemoryMap::LastChannel; ++n) {
        const QString rx = table.cellText(n, Col::RxFreq);
        if (rx.isEmpty())
            continue;
        const int r = MemoryMap::channelRow(n);
        EncodeFreq(data, r, Receive, rx);
        EncodeFreq(data, r, Transmit, table.cellText(n, Col::TxFreq));
        EncodeTone(data, r, Receive, table.cellText(n, Col::RxTone), langMode);
        EncodeTone(data, r, Transmit, table.cellText(n, Col::TxTone), langMode);
        data.set(r, ChannelRecord::Reserved12, 0x00);
        data.set(r, ChannelRecord::Flags, flagsFromRow(table, n, langMode));
    }
}
