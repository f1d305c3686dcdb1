/*
 * Lists the differences between two memory images as the window words them, by rendering both
 * images through ShowImage and comparing the shown texts field by field. Each field comes with the
 * image bits it owns. A field is reported only when its texts differ and at least one of its own
 * bits differs, and its bits are then marked in m_explained. run goes band, settings, channels,
 * then raw bytes, and that order matters: compareBytes reports only bits that no earlier field
 * marked. Setting bits come from running StoreSet on test images, so they follow whatever StoreSet
 * writes.
 */
#include "tools/ImageDiff.h"

#include "tools/ShownImage.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"
#include "settings/FunctionSettings.h"

#include <array>
#include <vector>

namespace {

// Bits of one byte that a field owns.
struct OwnedBits
{
    int address;
    uint8_t mask;
};
using Ownership = std::vector<OwnedBits>;

// The settings page's lists from top to bottom.
constexpr int PageLists[] = {SettingList::Voice,    SettingList::Volume,  SettingList::Backlight,
                             SettingList::ScanMode, SettingList::Squelch, SettingList::Tot,
                             SettingList::VoxDelay, SettingList::VoxGain, SettingList::LampInterval};

// The bits a setting owns are the bits StoreSet writes for it alone: stored
// into an image of 0xFF with only this setting at 0, against nothing stored.
Ownership storedBits(const FunctionValues &only)
{
    RadioData baseline;
    baseline.fill(0, RadioData::Size, 0xFF);
    // The copy is taken before baseline is stored into, so stored starts as the plain 0xFF image.
    RadioData stored = baseline;
    const Bands bands;
    // Both images go through StoreSet, so bytes written the same way whatever this setting holds
    // cancel in the XOR below. Only the bits that change when this one setting is 0 remain.
    StoreSet(FunctionValues{}, baseline, bands);
    StoreSet(only, stored, bands);
    Ownership owned;
    for (int a = 0; a < RadioData::Size; ++a) {
        // Example: if the setting at 0 clears bit 2 of a byte that the default run left set,
        // changed is 0x04, and that bit alone is owned.
        if (const uint8_t changed = baseline.at(a) ^ stored.at(a))
            owned.push_back({a, changed});
    }
    return owned;
}

Ownership listBits(int list)
{
    FunctionValues only;
    only.list[size_t(list)] = 0;
    // Each call runs StoreSet twice over full images, once for every setting of every comparison.
    return storedBits(only);
}

Ownership checkBits(int check)
{
    FunctionValues only;
    only.check[size_t(check)] = 0;
    return storedBits(only);
}

// The band: its limit bytes and BandDefaultFreq, which is written with them.
Ownership bandBits()
{
    Ownership owned;
    // The limit bytes from BandLowTensAddr to BandUnitsAddr are owned whole.
    for (int a = MemoryMap::BandLowTensAddr; a <= MemoryMap::BandUnitsAddr; ++a)
        owned.push_back({a, 0xFF});
    // Eight whole bytes from the start of the BandDefaultFreqRow row.
    const int rowStart = MemoryMap::BandDefaultFreqRow * RadioData::ColumnCount;
    for (int a = rowStart; a < rowStart + 8; ++a)
        owned.push_back({a, 0xFF});
    return owned;
}

// Bytes `first..last` of a channel's record, whole.
Ownership recordBytes(int channel, int first, int last)
{
    Ownership owned;
    for (int offset = first; offset <= last; ++offset)
        owned.push_back({MemoryMap::channelAddress(channel) + offset, 0xFF});
    return owned;
}

// The record bits behind grid column `column` (1..8) of a channel.
Ownership columnBits(int channel, int column)
{
    using namespace ChannelRecord;
    const int flags = MemoryMap::channelAddress(channel) + Flags;
    switch (column) {
    case ChannelColumn::RxFreq: return recordBytes(channel, RxFreq, RxFreq + 3);
    case ChannelColumn::TxFreq: return recordBytes(channel, TxFreq, TxFreq + 3);
    case ChannelColumn::RxTone: return recordBytes(channel, RxTone, RxTone + 1);
    case ChannelColumn::TxTone: return recordBytes(channel, TxTone, TxTone + 1);
    // Each flag column owns one bit of the shared flags byte, so a bandwidth change does not also
    // explain a scan or power change.
    case ChannelColumn::Bandwidth: return {{flags, uint8_t(1u << WideBit)}};
    case ChannelColumn::Scan: return {{flags, uint8_t(1u << ScanBit)}};
    case ChannelColumn::Power: return {{flags, uint8_t(1u << HighPowerBit)}};
    case ChannelColumn::Lockout: return {{flags, uint8_t(LockoutMask)}};
    // Any other column owns nothing, so add can never report it.
    default: return {};
    }
}

class Comparison
{
public:
    Comparison(const RadioData &first, const RadioData &second, Language language)
        : m_first(first),
          m_second(second),
          m_language(language),
          m_shownFirst(ShowImage(first, language)),
          m_shownSecond(ShowImage(second, language))
    {
        // The array is not zeroed by its declaration, and compareBytes needs every byte to start
        // with no explained bits.
        m_explained.fill(0);
    }

    QList<ImageDifference> run()
    {
        compareBand();
        compareSettings();
        for (int channel = MemoryMap::FirstChannel; channel <= MemoryMap::LastChannel; ++channel)
            compareChannel(channel);
        compareBytes();
        return m_differences;
    }

private:
    QString word(const BiText &text) const { return Tr(text, m_language); }
    QString shownOrEmpty(const QString &text) const { return text.isEmpty() ? word(Texts::diffEmpty) : text; }

    // Names the difference when its texts differ and so do some of its own bits,
    // and counts those bits as explained.
    void add(const QString &subject, const QString &first, const QString &second, const Ownership &owned)
    {
        // When the texts are equal nothing is reported even if bits differ; those bits stay
        // unexplained and show up in compareBytes.
        if (first == second)
            return;
        bool bitsDiffer = false;
        for (const OwnedBits &bits : owned)
            bitsDiffer = bitsDiffer || ((m_first.at(bits.address) ^ m_second.at(bits.address)) & bits.mask);
        // Texts that differ only through other fields' bytes, such as a channel shown under a
        // different band, are not reported here.
        if (!bitsDiffer)
            return;
        for (const OwnedBits &bits : owned)
            m_explained[size_t(bits.address)] |= bits.mask;
        m_differences.append({subject, first, second});
    }

    void compareBand()
    {
        add(word(Texts::settingLabel[SettingList::Band]), ShownBand(m_shownFirst), ShownBand(m_shownSecond),
            bandBits());
    }

    QString listText(const ShownImage &shown, int list) const
    {
        // QList::value gives an empty string for an index outside the items, such as -1 for no
        // selection.
        return SettingListItems(list, m_language).value(shown.values.list[size_t(list)]);
    }

    QString checkText(const ShownImage &shown, int check) const
    {
        // Any value but 1 counts as off.
        return word(shown.values.check[size_t(check)] == 1 ? Texts::diffOn : Texts::diffOff);
    }

    void compareSettings()
    {
        for (const int list : PageLists) {
            add(word(Texts::settingLabel[list]), listText(m_shownFirst, list), listText(m_shownSecond, list),
                listBits(list));
        }
        for (int check = 0; check < SettingCheck::Count; ++check) {
            add(word(Texts::settingCheck[check]), checkText(m_shownFirst, check), checkText(m_shownSecond, check),
                checkBits(check));
        }
    }

    // A channel's cells as one text, in grid order: "146.52000 / (empty) / None / ...".
    QString rowText(const ShownImage &shown, int channel) const
    {
        QStringList cells;
        for (int column = ChannelColumn::RxFreq; column <= ChannelColumn::Lockout; ++column)
            cells << shownOrEmpty(shown.grid.cellText(channel, column));
        return cells.join(QStringLiteral(" / "));
    }

    void compareChannel(int channel)
    {
        // A channel counts as present when its Rx Freq cell shows any text.
        const bool inFirst = !m_shownFirst.grid.cellText(channel, ChannelColumn::RxFreq).isEmpty();
        const bool inSecond = !m_shownSecond.grid.cellText(channel, ChannelColumn::RxFreq).isEmpty();
        if (inFirst != inSecond) {
            add(word(Texts::diffChannel).arg(channel),
                inFirst ? rowText(m_shownFirst, channel) : word(Texts::diffEmpty),
                inSecond ? rowText(m_shownSecond, channel) : word(Texts::diffEmpty),
                recordBytes(channel, 0, ChannelRecord::Size - 1));
            return;
        }
        // When both are empty, any byte differences in the record fall through to compareBytes.
        if (!inFirst)
            return;
        for (int column = ChannelColumn::RxFreq; column <= ChannelColumn::Lockout; ++column) {
            add(word(Texts::diffChannelField).arg(channel).arg(word(Texts::gridHeader[column])),
                shownOrEmpty(m_shownFirst.grid.cellText(channel, column)),
                shownOrEmpty(m_shownSecond.grid.cellText(channel, column)), columnBits(channel, column));
        }
    }

    void compareBytes()
    {
        const auto hex = [](int value, int digits) {
            return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
        };
        for (int a = 0; a < RadioData::Size; ++a) {
            // Only bits that no field marked count. Example: 0x5A against 0x58 differs only in bit
            // 1, so if bit 1 is explained there is no line.
            if ((m_first.at(a) ^ m_second.at(a)) & ~m_explained[size_t(a)])
                m_differences.append({word(Texts::diffAddress).arg(hex(a, 3)), hex(m_first.at(a), 2),
                                      hex(m_second.at(a), 2)});
        }
    }

    const RadioData &m_first;
    const RadioData &m_second;
    Language m_language;
    ShownImage m_shownFirst;
    ShownImage m_shownSecond;
    std::array<uint8_t, RadioData::Size> m_explained;
    QList<ImageDifference> m_differences;
};

} // namespace

QList<ImageDifference> CompareImages(const RadioData &first, const RadioData &second, Language language)
{
    // Equal images return early, without building the two shown images.
    if (first == second)
        return {};
    return Comparison(first, second, language).run();
}

QString DescribeDifference(const ImageDifference &difference, const BiText &sides, Language language)
{
    // The sides text takes the two values first; diffLine then places the subject and that result.
    return Tr(Texts::diffLine, language).arg(difference.subject, Tr(sides, language).arg(difference.first, difference.second));
}

QStringList DescribeDifferences(const QList<ImageDifference> &differences, const BiText &sides, Language language)
{
    QStringList lines;
    for (const ImageDifference &difference : differences)
        lines << DescribeDifference(difference, sides, language);
    return lines;
}
