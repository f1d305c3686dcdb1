// The comparison of two memory images in words, and the check of a write
// against the radio read back.
#include "TestData.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "data/MemoryMap.h"
#include "settings/FunctionSettings.h"
#include "tools/ImageDiff.h"
#include "tools/VerifyWrite.h"
#include "link/WriteRows.h"

#include <QTest>

namespace {

// The factory image with channel 12 on 446.00000 / 446.01250 MHz, and the
// first and the last channel.
RadioData baseImage()
{
    return ImageWithChannels({{"1", "440.00000", "440.00000"},
                              {"12", "446.00000", "446.01250"},
                              {"99", "479.97500", "479.97500"}});
}

using Change = void (*)(RadioData &);
const int Ch12 = MemoryMap::channelAddress(12);

} // namespace

Q_DECLARE_METATYPE(Change)

class TestImageDiff : public QObject
{
    Q_OBJECT

private slots:
    void inWords_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("equal") << Change([](RadioData &) {}) << QStringList{};
        QTest::newRow("one channel field") << Change([](RadioData &d) {
            EncodeFreq(d, MemoryMap::channelRow(12), Transmit, QStringLiteral("446.00000"));
        }) << QStringList{"channel 12 Tx Freq: 446.01250 -> 446.00000"};
        QTest::newRow("two flag columns, in grid order") << Change([](RadioData &d) {
            d.set(Ch12 + ChannelRecord::Flags, 0x38 & ~0x10 & ~0x20);
        }) << QStringList{"channel 12 W/N: Wide -> Narrow", "channel 12 Tx Power: High -> Low"};
        QTest::newRow("a channel only one image has") << Change([](RadioData &d) {
            EncodeFreq(d, MemoryMap::channelRow(20), Receive, QStringLiteral("462.55000"));
            EncodeTone(d, MemoryMap::channelRow(20), Transmit, QStringLiteral("88.5"), Language::English);
            d.set(MemoryMap::channelRow(20), ChannelRecord::Flags, 0x02);
        }) << QStringList{"channel 20: (empty) -> 462.55000 / (empty) / None / 88.5 / Narrow / Del / Low / Carrier"};
        QTest::newRow("one list setting") << Change([](RadioData &d) {
            d.set(MemoryMap::FuncSquelchAddr, 3);
        }) << QStringList{"Squelch Level: 5 -> 3"};
        QTest::newRow("one check box") << Change([](RadioData &d) {
            d.set(MemoryMap::FuncScanAddr, d.at(MemoryMap::FuncScanAddr) & ~0x80);
        }) << QStringList{"Key Beep: on -> off"};
        // The channel at 446 MHz leaves the grid with the band, but its bytes
        // are the same: the band alone is named.
        QTest::newRow("band") << Change([](RadioData &d) {
            Bands vhf;
            ApplyBandEntry(0, vhf);
            EncodeBandLimits(d, vhf);
        }) << QStringList{"Band: 400-480MHz -> 136-174MHz"};
        // The first and the last channel are channels too; the byte after
        // the last channel's record is not.
        QTest::newRow("channel 1") << Change([](RadioData &d) {
            EncodeFreq(d, MemoryMap::channelRow(1), Receive, QStringLiteral("441.00000"));
        }) << QStringList{"channel 1 Rx Freq: 440.00000 -> 441.00000"};
        QTest::newRow("channel 99") << Change([](RadioData &d) {
            EncodeFreq(d, MemoryMap::channelRow(99), Transmit, QStringLiteral("470.00000"));
        }) << QStringList{"channel 99 Tx Freq: 479.97500 -> 470.00000"};
        QTest::newRow("an unowned byte") << Change([](RadioData &d) { d.set(0x730, 0x5A); })
                                         << QStringList{"address 0x730: FF -> 5A"};
        QTest::newRow("the radio's own bit of 0x080") << Change([](RadioData &d) {
            d.set(0x080, d.at(0x080) | 0x80);
        }) << QStringList{"address 0x080: 01 -> 81"};
        // Bits no field shows are named by address even inside a channel's record.
        QTest::newRow("a flag bit the grid does not show") << Change([](RadioData &d) {
            d.set(Ch12 + ChannelRecord::Flags, 0x39);
        }) << QStringList{"address 0x1BD: 38 -> 39"};
        QTest::newRow("a value shown as the same list item") << Change([](RadioData &d) {
            d.set(MemoryMap::FuncSquelchAddr, 0x0F);   // out of the list: shown as 5 too
        }) << QStringList{"address 0x081: 05 -> 0F"};
        QTest::newRow("band bytes shown as the same entry") << Change([](RadioData &d) {
            d.set(MemoryMap::BandHighTensAddr, 0x47);  // 400-470 shows as 400-480
        }) << QStringList{"address 0x0F1: 48 -> 47"};
        QTest::newRow("setting, channel and byte together, in that order") << Change([](RadioData &d) {
            d.set(0xC80, 0x00);
            EncodeFreq(d, MemoryMap::channelRow(12), Receive, QStringLiteral("446.10000"));
            d.set(MemoryMap::FuncVolumeAddr, 7);
        }) << QStringList{"Volume: 4 -> 8", "channel 12 Rx Freq: 446.00000 -> 446.10000", "address 0xC80: FF -> 00"};
    }

    void inWords()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, lines);
        const RadioData first = baseImage();
        RadioData second = first;
        change(second);
        QCOMPARE(DescribeDifferences(CompareImages(first, second, Language::English), Texts::sidesDiff,
                                     Language::English),
                 lines);
    }

    void inChinese()
    {
        const RadioData first = baseImage();
        RadioData second = first;
        turnKeyBeepOffAndMoveTx(second);
        QCOMPARE(DescribeDifferences(CompareImages(first, second, Language::Chinese), Texts::sidesVerify,
                                     Language::Chinese),
                 (QStringList{QString::fromUtf8("按键音：写入 开，对讲机为 关"),
                              QString::fromUtf8("信道 12 发射频率：写入 446.01250，对讲机为 446.00000")}));
    }

    // Rows a write does not send, and the bits it leaves as the radio holds
    // them, never count; a changed byte in a written row does, in words.
    void verifyComparesTheWrittenRows_data()
    {
        QTest::addColumn<Change>("radio");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("what was written") << Change([](RadioData &) {}) << QStringList{};
        QTest::newRow("unwritten rows and the radio's own bits") << Change([](RadioData &d) {
            d.set(0x000, 0x12);                            // row 0, never sent
            d.set(MemoryMap::BandLowTensAddr, 0x13);       // the band, read but never written
            d.set(0x090, 0x77);                            // rows 9..15, first and last
            d.set(0x0FF, 0x77);
            d.set(0xD40, 0x77);                            // rows 212..223
            d.set(0xDFF, 0x77);
            d.set(0xE80, 0x77);                            // rows 232..251
            d.set(0xFBF, 0x77);
            d.set(0x080, d.at(0x080) | 0x80);              // the radio's bit 7
            d.set(0x085, 0x11);
            d.set(0x086, 0x22);
        }) << QStringList{};
        QTest::newRow("a channel byte stored changed") << Change([](RadioData &d) {
            d.set(Ch12 + ChannelRecord::TxFreq, d.at(Ch12 + ChannelRecord::TxFreq) ^ 0x01);
        }) << QStringList{"channel 12 Tx Freq: wrote 446.01250, radio has 446.01251"};
        QTest::newRow("a byte of row 200") << Change([](RadioData &d) { d.set(0xC80, 0x5B); })
                                           << QStringList{"address 0xC80: wrote FF, radio has 5B"};
        QTest::newRow("the other bits of 0x080") << Change([](RadioData &d) { d.set(0x080, 0x82); })
                                                 << QStringList{"Voice: wrote English, radio has Chinese"};
    }

    void verifyComparesTheWrittenRows()
    {
        QFETCH(Change, radio);
        QFETCH(QStringList, lines);
        const RadioData written = baseImage();
        RadioData readBack = written;
        radio(readBack);
        QCOMPARE(DescribeDifferences(VerifyWrite(written, readBack, FullWriteRows(), Language::English),
                                     Texts::sidesVerify, Language::English),
                 lines);
    }

    // A byte the radio stored changed at either end of each run of written
    // rows is found; the rows a write never sends were checked above.
    void verifyComparesBothEndsOfTheWrittenRows_data()
    {
        QTest::addColumn<int>("address");
        for (const int address : {0x020, 0x08F, 0x100, 0xD3F, 0xE00, 0xE7F, 0xFC0, 0xFFF})
            QTest::addRow("0x%03X", address) << address;
    }
    void verifyComparesBothEndsOfTheWrittenRows()
    {
        QFETCH(int, address);
        const RadioData written = baseImage();
        RadioData readBack = written;
        readBack.set(address, readBack.at(address) ^ 0x01);
        QCOMPARE(VerifyWrite(written, readBack, FullWriteRows(), Language::English).size(), 1);
    }

private:
    static void turnKeyBeepOffAndMoveTx(RadioData &d)
    {
        d.set(MemoryMap::FuncScanAddr, d.at(MemoryMap::FuncScanAddr) & ~0x80);
        EncodeFreq(d, MemoryMap::channelRow(12), Transmit, QStringLiteral("446.00000"));
    }
};

QTEST_GUILESS_MAIN(TestImageDiff)
#include "tst_imagediff.moc"
