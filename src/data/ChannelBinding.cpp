/*
 * Converts between the 16-byte channel records of a RadioData image and the text cells of a
 * channel grid. ShowChannel and ShowAllChannels decode frequencies, tones and the flags byte into
 * cell texts in one language. StoreAllChannels reads them back, encoding frequencies and tones and
 * rebuilding the flags through flagsFromRow. The flag columns hold words from Tr, so a table must
 * be stored in the language it was written in, or passed through TranslateCellText first.
 * ChannelsOutsideBand and StoredChannels scan the records without touching any table.
 */
#include "data/ChannelBinding.h"

#include "foundation/Texts.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"

namespace {

namespace Col = ChannelColumn;

// Byte 13 of a record as the table stores it: the new-channel flags, then each
// word column of the current language changes its bit; any other text keeps it.
uint8_t flagsFromRow(const CellTable &table, int n, Language language)
{
    // Starts from the new-channel flags, not from the record's current byte, so any bit not set
    // below comes from those defaults, whatever the record held before.
    uint8_t flags = ChannelRecord::NewChannelFlags;

    const QString lockout = table.cellText(n, Col::Lockout);
    // The lockout bits are cleared first, so the off word or any unmatched text stores 0. Carrier
    // stores 0x02 and QTDcs stores 0x04, which LockoutWord reads back as 1 and 2.
    flags &= uint8_t(~ChannelRecord::LockoutMask);
    if (lockout == Tr(Texts::wordCarrier, language))
        flags |= 0x02;
    else if (lockout == Tr(Texts::wordQTDcs, language))
        flags |= 0x04;

    const QString scan = table.cellText(n, Col::Scan);
    if (scan == Tr(Texts::wordDel, language))
        flags = SetBit(flags, ChannelRecord::ScanBit, 0);
    else if (scan == Tr(Texts::wordAdd, language))
        flags = SetBit(flags, ChannelRecord::ScanBit, 1);

    const QString bandwidth = table.cellText(n, Col::Bandwidth);
    if (bandwidth == Tr(Texts::wordNarrow, language))
        flags = SetBit(flags, ChannelRecord::WideBit, 0);
    else if (bandwidth == Tr(Texts::wordWide, language))
        flags = SetBit(flags, ChannelRecord::WideBit, 1);

    const QString power = table.cellText(n, Col::Power);
    if (power == Tr(Texts::wordLow, language))
        flags = SetBit(flags, ChannelRecord::HighPowerBit, 0);
    else if (power == Tr(Texts::wordHigh, language))
        flags = SetBit(flags, ChannelRecord::HighPowerBit, 1);

    return flags;
}

bool isChannel(int channel)
{
    return channel >= MemoryMap::FirstChannel && channel <= MemoryMap::LastChannel;
}

} // namespace

OutsideBand ChannelsOutsideBand(const RadioData &data, const Bands &bands)
{
    OutsideBand outside;
    for (int channel = MemoryMap::FirstChannel; channel <= MemoryMap::LastChannel; ++channel) {
        const int row = MemoryMap::channelRow(channel);
        const std::optional<qint64> rx = DecodeFreqUnits(data, row, Receive);
        if (!rx)
            continue;   // blank or unreadable: no channel in any band
        // A receive frequency outside element 0 hides the channel, so its transmit field is never
        // judged. A shown channel is listed only when its transmit field decodes and lies outside
        // element 1, so a blank transmit field is never listed.
        if (!FreqUnitsInBand(*rx, Receive, bands)) {
            outside.hidden << channel;
            continue;
        }
        const std::optional<qint64> tx = DecodeFreqUnits(data, row, Transmit);
        if (tx && !FreqUnitsInBand(*tx, Transmit, bands))
            outside.transmitOutside << channel;
    }
    return outside;
}

QString BandwidthWord(int wideBit, Language language)
{
    return Tr(wideBit ? Texts::wordWide : Texts::wordNarrow, language);
}

QString ScanWord(int scanBit, Language language)
{
    return Tr(scanBit ? Texts::wordAdd : Texts::wordDel, language);
}

QString PowerWord(int highBit, Language language)
{
    return Tr(highBit ? Texts::wordHigh : Texts::wordLow, language);
}

QString LockoutWord(int lockoutBits, Language language)
{
    switch (lockoutBits) {
    case 1:
        return Tr(Texts::wordCarrier, language);
    case 2:
        return Tr(Texts::wordQTDcs, language);
    default: // 0, and 3 which the radio does not define
        return Tr(Texts::wordOff, language);
    }
}

QStringList ColumnChoices(int column, Language language)
{
    switch (column) {
    case Col::Bandwidth:
        return {Tr(Texts::wordWide, language), Tr(Texts::wordNarrow, language)};
    case Col::Scan:
        return {Tr(Texts::wordAdd, language), Tr(Texts::wordDel, language)};
    case Col::Power:
        return {Tr(Texts::wordHigh, language), Tr(Texts::wordLow, language)};
    case Col::Lockout:
        return {Tr(Texts::wordOff, language), Tr(Texts::wordCarrier, language), Tr(Texts::wordQTDcs, language)};
    default:
        return {};
    }
}

// Words are matched by position: the text's index in the from list picks the word at the same
// index in the to list. This needs ColumnChoices to keep one order in every language.
QString TranslateCellText(int column, const QString &text, Language from, Language to)
{
    if (from == to)
        return text;
    QStringList fromWords;
    QStringList toWords;
    switch (column) {
    case Col::RxTone:
    case Col::TxTone:
        fromWords << NoToneText(from);
        toWords << NoToneText(to);
        break;
    case Col::Scrambler:
        fromWords << Tr(Texts::wordOff, from);
        toWords << Tr(Texts::wordOff, to);
        break;
    default:
        fromWords = ColumnChoices(column, from);
        toWords = ColumnChoices(column, to);
        break;
    }
    // Columns with no words, such as the frequency, number and name columns, give empty lists, so
    // indexOf returns -1 and the text comes back unchanged.
    const int i = fromWords.indexOf(text);
    return i >= 0 ? toWords.at(i) : text;
}

void ShowChannel(CellTable &table, int channel, const RadioData &data, const Bands &bands, Language language)
{
    // Rows outside 1..99, including header row 0, are left untouched.
    if (!isChannel(channel))
        return;
    const int r = MemoryMap::channelRow(channel);
    const QString rx = DecodeFreq(data, r, Receive, bands);
    // DecodeFreq gives an empty text for a blank, unreadable or out-of-band receive field. The
    // whole row is then cleared, scrambler and name included, so no text from an earlier image
    // stays behind.
    if (rx.isEmpty()) {
        for (int col = Col::RxFreq; col <= Col::Last; ++col)
            table.setCellText(channel, col, QString());
        return;
    }

    const uint8_t flags = data.at(r, ChannelRecord::Flags);
    table.setCellText(channel, Col::RxFreq, rx);
    table.setCellText(channel, Col::TxFreq, DecodeFreq(data, r, Transmit, bands));
    table.setCellText(channel, Col::RxTone, DecodeTone(data, r, Receive, language));
    table.setCellText(channel, Col::TxTone, DecodeTone(data, r, Transmit, language));
    // Example: a flags byte with bit 2 set and bit 1 clear gives lockout value 2 and shows the
    // QTDcs word.
    table.setCellText(channel, Col::Lockout,
                      LockoutWord((flags & ChannelRecord::LockoutMask) >> ChannelRecord::LockoutShift, language));
    table.setCellText(channel, Col::Scan, ScanWord(GetBit(flags, ChannelRecord::ScanBit), language));
    table.setCellText(channel, Col::Bandwidth, BandwidthWord(GetBit(flags, ChannelRecord::WideBit), language));
    table.setCellText(channel, Col::Power, PowerWord(GetBit(flags, ChannelRecord::HighPowerBit), language));
}

void ShowAllChannels(CellTable &table, const RadioData &data, const Bands &bands, Language language)
{
    for (int n = MemoryMap::FirstChannel; n <= MemoryMap::LastChannel; ++n)
        ShowChannel(table, n, data, bands, language);
}

QList<int> StoredChannels(const RadioData &data)
{
    QList<int> channels;
    // Only checks that the receive field decodes, with no band test, so hidden channels are
    // counted too.
    for (int channel = MemoryMap::FirstChannel; channel <= MemoryMap::LastChannel; ++channel) {
        if (DecodeFreqUnits(data, MemoryMap::channelRow(channel), Receive))
            channels << channel;
    }
    return channels;
}

void StoreAllChannels(const CellTable &table, RadioData &data, Language language)
{
    for (int n = MemoryMap::FirstChannel; n <= MemoryMap::LastChannel; ++n) {
        const QString rx = table.cellText(n, Col::RxFreq);
        // An empty Rx Freq cell skips the record entirely. A row that ShowChannel emptied because
        // its channel is hidden therefore leaves that record unchanged in the image.
        if (rx.isEmpty())
            continue;
        const int r = MemoryMap::channelRow(n);
        EncodeFreq(data, r, Receive, rx);
        EncodeFreq(data, r, Transmit, table.cellText(n, Col::TxFreq));
        EncodeTone(data, r, Receive, table.cellText(n, Col::RxTone), language);
        EncodeTone(data, r, Transmit, table.cellText(n, Col::TxTone), language);
        // Byte 12 is always zeroed, whatever it held, and byte 13 is replaced by flags rebuilt
        // from the row's words.
        data.set(r, ChannelRecord::Reserved12, 0x00);
        data.set(r, ChannelRecord::Flags, flagsFromRow(table, n, language));
    }
}
