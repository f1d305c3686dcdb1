/*
 * Builds radio memory images for tests: random fills, band and channel edits, the factory image,
 * channels stored from grid-style rows, and a seeded random image whose channels mix valid and
 * malformed encodings. It also predicts the radio's memory after a write and names the first
 * differing byte for failure messages. Frequencies are written as eight BCD digits in 10 Hz units,
 * two digits per byte, least significant byte first.
 */
#include "TestData.h"

#include "channels/ToneTable.h"
#include "data/CellTable.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "data/MemoryMap.h"

#include <QRandomGenerator>

void fillRandom(RadioData &data, quint32 seed)
{
    QRandomGenerator rng(seed);
    // Each address gets a value from 0 to 255 in address order, so one seed always yields the same
    // bytes.
    for (int a = 0; a < RadioData::Size; ++a)
        data.set(a, uint8_t(rng.bounded(256)));
}

void SetBand(RadioData &data, int lowMHz, int highMHz)
{
    Bands bands;
    // Only the first band entry is set; the others keep Bands' defaults when EncodeBandLimits
    // writes them.
    bands.BandLow[0] = float(lowMHz);
    bands.BandHigh[0] = float(highMHz);
    EncodeBandLimits(data, bands);
}

void MoveChannelsInto440(RadioData &data)
{
    for (const int channel : StoredChannels(data)) {
        const int row = MemoryMap::channelRow(channel);
        // Offset 3 holds the most significant BCD pair in writeFreq's byte order, so 0x44 sets the
        // hundreds and tens digits to 4 and 4.
        data.set(row, ChannelRecord::RxFreq + 3, 0x44);
        // The transmit byte is changed only when DecodeFreqUnits yields a value, so a blank
        // transmit frequency stays blank.
        if (DecodeFreqUnits(data, row, Transmit))
            data.set(row, ChannelRecord::TxFreq + 3, 0x44);
    }
}

Bands vhfBands()
{
    Bands bands;
    bands.BandLow = {136.0f, 136.0f, 87.5f};
    bands.BandHigh = {174.0f, 174.0f, 108.0f};
    return bands;
}

RadioData RadioAfterWrite(const RadioData &image, const RadioData &radioBefore, int rowLimit)
{
    RadioData expected = radioBefore;
    // Rows past RowCount are ignored even with a larger limit, and rows ClonePlan does not send
    // keep the radio's bytes.
    for (int row = 0; row <= rowLimit && row < RadioData::RowCount; ++row) {
        if (!ClonePlan::WriteSendsRow(row))
            continue;
        for (int column = 0; column < RadioData::ColumnCount; ++column)
            expected.set(row, column, image.at(row, column));
    }
    if (rowLimit >= 8) {  // row 8 went out patched
        // Bit 7 comes from the radio and bits 0 to 6 from the image: image 0xFF over radio 0x00
        // gives 0x7F.
        expected.set(0x080, uint8_t((image.at(0x080) & 0x7F) | (radioBefore.at(0x080) & 0x80)));
        expected.set(0x085, radioBefore.at(0x085));
        expected.set(0x086, radioBefore.at(0x086));
    }
    return expected;
}

QString FirstDifference(const RadioData &actual, const RadioData &expected)
{
    const auto hex = [](int value, int digits) {
        return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
    };
    for (int a = 0; a < RadioData::Size; ++a) {
        if (actual.at(a) != expected.at(a))
            return QStringLiteral("%1: %2, expected %3").arg(hex(a, 3), hex(actual.at(a), 2), hex(expected.at(a), 2));
    }
    return {};
}

RadioFaults FaultsWith(const std::function<void(RadioFaults &)> &set)
{
    RadioFaults faults;
    set(faults);
    return faults;
}

RadioData WithChannels(RadioData image, const ChannelRows &rows)
{
    // The grid's cells for a new channel, from Tx Freq on; Tx Freq follows Rx Freq.
    const QStringList defaults{QString(), "None", "None", "Wide", "Add", "High", "Off"};
    TextTable table;
    for (const QStringList &row : rows) {
        // Position 0 is the channel number and picks the table row; later cells are read at their
        // column number through row.value, so a short list falls back for the columns it lacks.
        const int channel = row.at(0).toInt();
        table.setCellText(channel, ChannelColumn::RxFreq, row.at(1));
        for (int col = ChannelColumn::TxFreq; col <= ChannelColumn::Lockout; ++col) {
            const int i = col - ChannelColumn::TxFreq;
            // defaults[0] is never used, because Tx Freq falls back to the row's Rx Freq.
            const QString fallback = col == ChannelColumn::TxFreq ? row.at(1) : defaults.at(i);
            table.setCellText(channel, col, row.value(col, fallback));
        }
    }
    StoreAllChannels(table, image, Language::English);
    return image;
}

RadioData ImageWithChannels(const ChannelRows &rows)
{
    return WithChannels(factoryImage(), rows);
}

RadioData SixChannelImage()
{
    ChannelRows rows;
    for (int n : {1, 2, 3, 4, 5, 99}) {
        // Example: n 99 gives 440 + 24.75, written as "464.75000" and used for both Rx and Tx
        // Freq.
        const QString freq = QString::number(440.0 + n * 0.25, 'f', 5);
        rows.append({QString::number(n), freq, freq, QStringLiteral("88.5"), QStringLiteral("None")});
    }
    return ImageWithChannels(rows);
}

RadioData factoryImage()
{
    RadioData data;
    QString error;
    // A missing or unreadable radio.dat stops the test program with the loader's error.
    if (!LoadDataFile(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), data, &error))
        qFatal("%s", qPrintable(error));
    return data;
}

namespace {

// Band bytes 0x0F0..0x0F2 and the limits in 10 Hz units of the band list's entries.
struct BandBytes
{
    uint8_t low, high, units;
    qint64 from, to;
};
constexpr BandBytes kBands[] = {
    {0x13, 0x17, 0x64, 13600000, 17400000},
    {0x40, 0x48, 0x00, 40000000, 48000000},
    {0x42, 0x48, 0x00, 42000000, 48000000},
};

// Eight BCD digits of 10 Hz, least significant pair first.
void writeFreq(RadioData &data, int row, FreqKind kind, qint64 units)
{
    // Example: 44600625 units (446.00625 MHz) become the bytes 0x25, 0x06, 0x60, 0x44 at columns 4
    // * kind + 0 to 3.
    for (int i = 0; i < 4; ++i, units /= 100)
        data.set(row, 4 * int(kind) + i, uint8_t((units % 100 / 10) * 16 + units % 10));
}

// Two tone bytes (low, high) in one of the forms a record may hold.
void writeTone(RadioData &data, int row, FreqKind kind, QRandomGenerator &rng)
{
    static const QStringList table = BuildToneTable(Language::English);
    const int column = ChannelRecord::RxTone + 2 * int(kind);
    const auto bcd = [](int v) { return uint8_t((v / 10) * 16 + v % 10); };
    uint8_t lo = uint8_t(rng.bounded(256));
    uint8_t hi = uint8_t(rng.bounded(256));
    switch (rng.bounded(6)) {
    case 0:   // none
        lo = hi = 0xFF;
        break;
    case 1:   // a tone of the tone table, CTCSS or DCS
        // Drawing from 1 to Size - 1 skips table index 0.
        EncodeTone(data, row, kind, table.at(1 + rng.bounded(ToneTableIndex::Size - 1)), Language::English);
        return;
    case 2: { // any CTCSS number the grid shows, 0.0 to 999.9
        // Example: 8850 tenths give lo 0x50 and hi 0x88, the BCD of 50 and 88.
        const int tenths = rng.bounded(10000);
        lo = bcd(tenths % 100);
        hi = bcd(tenths / 100);
        break;
    }
    case 3:   // a DCS code with any digits and stray bits 4-5
        hi |= 0x80;
        break;
    default:  // whatever the bytes are
        break;
    }
    data.set(row, column, lo);
    data.set(row, column + 1, hi);
}

} // namespace

RadioData randomChannelImage(quint32 seed)
{
    RadioData data;
    fillRandom(data, seed);
    // A second generator, seeded differently from fillRandom's, draws the layout, so the same seed
    // always gives the same image.
    QRandomGenerator rng(seed ^ 0x5eed5eedu);
    const BandBytes &band = kBands[rng.bounded(3)];
    if (rng.bounded(8) != 0) {
        data.set(MemoryMap::BandLowTensAddr, band.low);
        data.set(MemoryMap::BandHighTensAddr, band.high);
        data.set(MemoryMap::BandUnitsAddr, band.units);
    }
    const auto inBand = [&] {
        switch (rng.bounded(8)) {
        case 0:
            return band.from;
        case 1:
            return band.to;
        case 2:   // on the 2.5 kHz raster
            // 250 units of 10 Hz are 2.5 kHz, and bounded() excludes its bound, so this case and
            // the next never return band.to itself.
            return band.from + 250 * rng.bounded(int((band.to - band.from) / 250));
        default:  // anywhere, to 10 Hz
            return band.from + qint64(rng.bounded(int(band.to - band.from)));
        }
    };
    for (int n = MemoryMap::FirstChannel; n <= MemoryMap::LastChannel; ++n) {
        if (rng.bounded(4) == 0)
            continue;
        const int row = MemoryMap::channelRow(n);
        const qint64 rx = inBand();
        writeFreq(data, row, Receive, rx);
        switch (rng.bounded(6)) {
        case 0:
            writeFreq(data, row, Transmit, rx);
            break;
        case 1:
            writeFreq(data, row, Transmit, inBand());
            break;
        case 2:   // a repeater offset, in or out of the band
            // 500000 units are 5 MHz up or down, which can leave the band near its edges.
            writeFreq(data, row, Transmit, rx + (rng.bounded(2) ? 500000 : -500000));
            break;
        case 3:
            EncodeFreq(data, row, Transmit, QString());
            break;
        case 4:   // out of every band
            writeFreq(data, row, Transmit, 99000000 + rng.bounded(999999));
            break;
        default:  // random bytes, often not BCD
            break;
        }
        writeTone(data, row, Receive, rng);
        writeTone(data, row, Transmit, rng);
    }
    return data;
}
