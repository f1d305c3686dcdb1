/*
 * Checks how LoadSet turns the function bytes of a RadioData image into a FunctionValues of list
 * choices and check boxes, and how StoreSet writes such values back. LoadSet also takes a Bands:
 * it picks a band entry for list[0] and may rewrite the bands to match, the same rule
 * SelectBandEntry and ApplyBandEntry apply on their own. The tests cover an erased image, bytes
 * past a list's end that load as a fallback item, a full store-and-reload round trip, bits
 * StoreSet must keep or clear, and the band rule.
 */
#include "data/MemoryMap.h"
#include "settings/FunctionSettings.h"

#include <QtTest>

namespace {

// Sets elements 0 and 1 to the same low..high pair; element 2 is fixed at 87.5–108.0, and the band
// tests expect it to stay untouched.
Bands bandsOf(float low, float high)
{
    Bands bands;
    bands.BandLow = {low, low, 87.5f};
    bands.BandHigh = {high, high, 108.0f};
    return bands;
}

// Every function-setting byte StoreSet writes; noSelectionLeavesFields fills exactly these to see
// which of them it changes.
const int kFunctionAddresses[] = {0x080, 0x081, 0x082, 0x083, 0x084, 0x800, 0x802, 0x804};

// Addresses a StoreSet may write: the function bytes, the band bytes, row 0's
// BandDefaultFreq.
bool storeSetMayWrite(int address)
{
    for (int a : kFunctionAddresses)
        if (a == address)
            return true;
    // Any other address must come out of StoreSet unchanged, as erasedImage checks byte by byte.
    return (address >= 0x0F0 && address <= 0x0F2) || address < 8;
}

} // namespace

class TestFunctionSettings : public QObject
{
    Q_OBJECT
private slots:
    void erasedImage();
    void loadFallbacks_data();
    void loadFallbacks();
    void storesEveryField();
    void foreignBitsKeptAndBit7Cleared();
    void noSelectionLeavesFields();
    void bandRule_data();
    void bandRule();
    void applyBandEntry();
    void listCounts();
};

void TestFunctionSettings::erasedImage()
{
    RadioData data;
    // An erased image: every byte is 0xFF, so every field is out of range and LoadSet must fall
    // back.
    data.fill(0, RadioData::Size, 0xFF);
    const RadioData before = data;
    Bands bands = bandsOf(136.0f, 174.0f);
    const FunctionValues v = LoadSet(data, bands);
    QCOMPARE(v.list[1], 1);  // voice English
    QCOMPARE(v.list[7], 5);  // squelch 5
    // Every list loads as item 0 except voice (1) and squelch (5), and every check box loads as 1.
    for (int i : {2, 3, 4, 6, 8, 9, 10})
        QCOMPARE(v.list[size_t(i)], 0);
    for (int c : v.check)
        QCOMPARE(c, 1);

    // Storing those fallbacks must replace the 0xFF bytes with in-range values; the bytes at
    // 0x0F0–0x0F2 depend on the 136/174 band passed in, since storesEveryField gets a different
    // 0x0F0 with 420/480.
    StoreSet(v, data, bands);
    QCOMPARE(data.at(0x080), uint8_t(0x7D));
    QCOMPARE(data.at(0x081), uint8_t(5));
    for (int a : {0x082, 0x083, 0x084, 0x804, 0x802})
        QCOMPARE(data.at(a), uint8_t(0));
    QCOMPARE(data.at(0x800), uint8_t(0xCC));
    QCOMPARE(data.at(0x0F0), uint8_t(0x13));
    QCOMPARE(data.at(0x0F1), uint8_t(0x17));
    QCOMPARE(data.at(0x0F2), uint8_t(0x64));
    // Everything outside the allowed addresses must still equal the erased original.
    for (int a = 0; a < RadioData::Size; ++a)
        if (!storeSetMayWrite(a))
            QCOMPARE(data.at(a), before.at(a));
}

void TestFunctionSettings::loadFallbacks_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("shown");

    // Each row writes one byte into an otherwise default image and names the list it feeds and the
    // item shown; a value past the list's end shows that list's fallback, e.g. squelch 10 shows 5
    // and VOX gain 10 shows item 0.
    QTest::newRow("voice 3 shows English") << 0x080 << 0x03 << 1 << 1;
    QTest::newRow("voice Chinese") << 0x080 << 0x02 << 1 << 2;
    QTest::newRow("scan mode 3 shows item 0") << 0x800 << 0x03 << 6 << 0;
    QTest::newRow("scan mode search") << 0x800 << 0x02 << 6 << 2;
    QTest::newRow("backlight 3 shows item 0") << 0x800 << 0x30 << 4 << 0;
    QTest::newRow("backlight on") << 0x800 << 0x20 << 4 << 2;
    QTest::newRow("squelch 9") << 0x081 << 9 << 7 << 9;
    QTest::newRow("squelch 10 shows 5") << 0x081 << 10 << 7 << 5;
    QTest::newRow("VOX gain 10 shows off") << 0x082 << 10 << 10 << 0;
    QTest::newRow("VOX delay 7") << 0x083 << 7 << 9 << 7;
    QTest::newRow("VOX delay 8 shows item 0") << 0x083 << 8 << 9 << 0;
    QTest::newRow("volume 8 shows item 0") << 0x084 << 8 << 2 << 0;
    QTest::newRow("TOT 9 (270 s)") << 0x802 << 9 << 8 << 9;
    QTest::newRow("TOT 10 shows off") << 0x802 << 10 << 8 << 0;
    QTest::newRow("interval 3 (48 s)") << 0x804 << 3 << 3 << 3;
    QTest::newRow("interval 4 shows item 0") << 0x804 << 4 << 3 << 0;
}

void TestFunctionSettings::loadFallbacks()
{
    QFETCH(int, address);
    QFETCH(int, value);
    QFETCH(int, list);
    QFETCH(int, shown);
    RadioData data;
    data.set(address, uint8_t(value));
    Bands bands = bandsOf(400.0f, 480.0f);
    // Only the named list is compared; the 400/480 band gives the band entry a match.
    QCOMPARE(LoadSet(data, bands).list[size_t(list)], shown);
}

void TestFunctionSettings::storesEveryField()
{
    FunctionValues v;
    // list[5] is -1 and SettingListCount(5) is 0, so that slot has nothing to store.
    v.list = {0, 2, 7, 3, 1, -1, 2, 9, 9, 7, 9};
    v.check = {1, 0, 1, 0, 1, 0, 1};
    RadioData data;
    StoreSet(v, data, bandsOf(420.0f, 480.0f));
    // 0x080: voice 2, breathing 1 (bit 2), panel PTT 1 (bit 3), roger 0, deep saver 1 (bit 5).
    QCOMPARE(data.at(0x080), uint8_t(0x2E));
    QCOMPARE(data.at(0x081), uint8_t(9));
    QCOMPARE(data.at(0x082), uint8_t(9));
    QCOMPARE(data.at(0x083), uint8_t(7));
    QCOMPARE(data.at(0x084), uint8_t(7));
    QCOMPARE(data.at(0x804), uint8_t(3));
    QCOMPARE(data.at(0x802), uint8_t(9));
    // 0x800: scan 2, saver 0, backlight 1 (bits 4-5), key lock 1 (bit 6), key beep 0.
    QCOMPARE(data.at(0x800), uint8_t(0x52));
    QCOMPARE(data.at(0x0F0), uint8_t(0x42));

    // What was stored loads back as the same values.
    Bands bands = bandsOf(420.0f, 480.0f);
    const FunctionValues back = LoadSet(data, bands);
    FunctionValues expected = v;
    // Element 0 is the band entry, which LoadSet takes from the bands: 420/480 gives entry 2, not
    // the 0 that was stored.
    expected.list[0] = 2;
    QCOMPARE(back.list, expected.list);
    QCOMPARE(back.check, expected.check);
}

void TestFunctionSettings::foreignBitsKeptAndBit7Cleared()
{
    RadioData data;
    // After one load and store, 0xC0 at 0x080 must come back as 0x40 and 0x04 at 0x800 must come
    // back as it was.
    data.set(0x080, 0xC0);
    data.set(0x800, 0x04);
    Bands bands = bandsOf(136.0f, 174.0f);
    StoreSet(LoadSet(data, bands), data, bands);
    QCOMPARE(data.at(0x080), uint8_t(0x40));
    QCOMPARE(data.at(0x800), uint8_t(0x04));
}

void TestFunctionSettings::noSelectionLeavesFields()
{
    RadioData data;
    for (int a : kFunctionAddresses)
        data.set(a, 0xEE);
    const FunctionValues nothing; // no list selected, every box "leave as it is"
    StoreSet(nothing, data, bandsOf(136.0f, 174.0f));
    QCOMPARE(data.at(0x080), uint8_t(0x6E)); // only bit 7 written
    for (int a : kFunctionAddresses)
        if (a != 0x080)
            QCOMPARE(data.at(a), uint8_t(0xEE));

    // A selection beyond the list is treated as none rather than spilling into other bits.
    FunctionValues wild;
    // Apart from the band entry (0), each choice is at or past its list's count from listCounts,
    // e.g. voice 7 of 3 items and squelch 10 of 10.
    wild.list = {0, 7, 200, 9, 5, 0, 4, 10, 10, 8, 10};
    StoreSet(wild, data, bandsOf(136.0f, 174.0f));
    for (int a : kFunctionAddresses)
        if (a != 0x080)
            QCOMPARE(data.at(a), uint8_t(0xEE));
    // 0x080 still ends as 0x6E: as above, only its bit 7 is cleared.
    QCOMPARE(data.at(0x080), uint8_t(0x6E));
}

void TestFunctionSettings::bandRule_data()
{
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::addColumn<int>("entry");
    QTest::addColumn<float>("newLow");
    QTest::addColumn<float>("newHigh");

    // 136/174 is entry 0, 400/480 entry 1 and 420/480 entry 2; any other pair, all zero included,
    // picks entry 1 and the bands become 400/480.
    QTest::newRow("136/174") << 136.0f << 174.0f << 0 << 136.0f << 174.0f;
    QTest::newRow("420/480") << 420.0f << 480.0f << 2 << 420.0f << 480.0f;
    QTest::newRow("400/480") << 400.0f << 480.0f << 1 << 400.0f << 480.0f;
    QTest::newRow("400/470 becomes 400/480") << 400.0f << 470.0f << 1 << 400.0f << 480.0f;
    QTest::newRow("137/178 becomes 400/480") << 137.0f << 178.0f << 1 << 400.0f << 480.0f;
    QTest::newRow("nothing loaded yet") << 0.0f << 0.0f << 1 << 400.0f << 480.0f;
}

void TestFunctionSettings::bandRule()
{
    QFETCH(float, low);
    QFETCH(float, high);
    QFETCH(int, entry);
    QFETCH(float, newLow);
    QFETCH(float, newHigh);

    Bands bands;
    bands.BandLow = {low, 1.0f, 87.5f};  // element 1 is replaced by the entry too
    bands.BandHigh = {high, 2.0f, 108.0f};
    // SelectBandEntry and LoadSet's list[0] must agree; afterwards elements 0 and 1 both hold the
    // entry's pair and element 2 is left alone.
    QCOMPARE(SelectBandEntry(bands), entry);
    RadioData data;
    QCOMPARE(LoadSet(data, bands).list[0], entry);
    QCOMPARE(bands.BandLow[0], newLow);
    QCOMPARE(bands.BandHigh[0], newHigh);
    QCOMPARE(bands.BandLow[1], newLow);
    QCOMPARE(bands.BandHigh[1], newHigh);
    QCOMPARE(bands.BandLow[2], 87.5f);
    QCOMPARE(bands.BandHigh[2], 108.0f);
}

void TestFunctionSettings::applyBandEntry()
{
    Bands bands = bandsOf(136.0f, 174.0f);
    // Entries -1 and 3 are out of range and leave the bands as they were; entry 2 sets elements 0
    // and 1 to 420/480.
    ApplyBandEntry(-1, bands);
    ApplyBandEntry(3, bands);
    QCOMPARE(bands.BandLow[1], 136.0f);
    QCOMPARE(bands.BandHigh[1], 174.0f);
    ApplyBandEntry(2, bands);
    QCOMPARE(bands.BandLow[0], 420.0f);
    QCOMPARE(bands.BandLow[1], 420.0f);
    QCOMPARE(bands.BandHigh[0], 480.0f);
    QCOMPARE(bands.BandHigh[1], 480.0f);
    QCOMPARE(bands.BandLow[2], 87.5f);
}

void TestFunctionSettings::listCounts()
{
    // Item counts of the eleven lists in list order; list 5 has none, which is why the other tests
    // give it -1 or 0.
    const int expected[11] = {3, 3, 8, 4, 3, 0, 3, 10, 10, 8, 10};
    for (int i = 0; i < 11; ++i)
        QCOMPARE(SettingListCount(i), expected[i]);
}

QTEST_APPLESS_MAIN(TestFunctionSettings)
#include "tst_functionsettings.moc"
