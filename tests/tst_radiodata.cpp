/*
 * Checks RadioData's 4096-byte image: it starts all zero, the row-and-column view and the address
 * view reach the same byte, and toByteArray then assign gives an equal image; also where MemoryMap
 * puts channel rows.
 */
#include "data/MemoryMap.h"
#include "data/RadioData.h"

#include <QtTest>

class TestRadioData : public QObject
{
    Q_OBJECT
private slots:
    void startsZeroed();
    void rowColumnAndAddressViewsAgree();
    void channelRowsFollowTheMap();
};

void TestRadioData::startsZeroed()
{
    RadioData data;
    for (int a = 0; a < RadioData::Size; ++a)
        QCOMPARE(data.at(a), uint8_t(0));
}

void TestRadioData::rowColumnAndAddressViewsAgree()
{
    RadioData data;
    // Row 0x72, column 0x0F is address 0x72 * 16 + 15 = 0x72F.
    data.set(0x72, 0x0F, 0xAB);
    QCOMPARE(data.at(0x72F), uint8_t(0xAB));
    // Address 0xFFF, the last byte, is row 255, column 15.
    data.set(0xFFF, 0x12);
    QCOMPARE(data.at(255, 15), uint8_t(0x12));
    const QByteArray raw = data.toByteArray();
    QCOMPARE(raw.size(), 4096);
    RadioData copy;
    copy.assign(raw);
    QVERIFY(copy == data);
}

void TestRadioData::channelRowsFollowTheMap()
{
    QCOMPARE(MemoryMap::channelAddress(1), 0x100);
    // Channel rows lie 16 bytes apart from 0x100: channel 7 is at 0x100 + 6 * 0x10 = 0x160.
    QCOMPARE(MemoryMap::channelAddress(7), 0x160);
    QCOMPARE(MemoryMap::channelAddress(99), 0x720);
}

QTEST_APPLESS_MAIN(TestRadioData)
#include "tst_radiodata.moc"
