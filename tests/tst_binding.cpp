/*
 * Checks the binding between 16-byte channel records in RadioData and the ten text columns of a
 * channel table. ShowChannel and ShowAllChannels turn records into cell texts for a chosen band
 * set and language, and StoreAllChannels turns the cells back into bytes. Each case fills records
 * with setRecord, shows them, stores into a copy and compares bytes with recordOf, so a round trip
 * shows which bytes are rebuilt (0 to 13), which are kept (14 and 15) and which records are left
 * alone. Column 0 is never written, and columns 9 and 10 keep their text on a row that shows a
 * channel.
 */
#include "TestData.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"

#include <QtTest>

namespace {

// Returns one channel's 16-byte record, read at the address MemoryMap gives for that channel.
QByteArray recordOf(const RadioData &data, int channel)
{
    return data.toByteArray().mid(MemoryMap::channelAddress(channel), 16);
}

// Writes one channel's record byte by byte, so bytes must hold at least 16 entries.
void setRecord(RadioData &data, int channel, const QByteArray &bytes)
{
    for (int i = 0; i < 16; ++i)
        data.set(MemoryMap::channelAddress(channel) + i, uint8_t(bytes.at(i)));
}

// 145.00625 rx, 146.5 tx, 88.5 decode, D023N encode.
const QByteArray kChannel = QByteArray::fromHex("25065014" "00006514" "8508" "2380" "FF" "38" "FFFF");

// Column 0 is skipped, so index 0 is the receive cell and indexes 4 to 7 are the four word
// columns.
QStringList rowTexts(const CellTable &table, int row)
{
    QStringList texts;
    for (int col = 1; col <= 10; ++col)
        texts << table.cellText(row, col);
    return texts;
}

} // namespace

class TestBinding : public QObject
{
    Q_OBJECT
private slots:
    void showsAChannel();
    void emptyRowClearsEveryColumn();
    void storeWritesBytesZeroToThirteen();
    void txOutOfBandStoresBlank();
    void rxOutOfBandRecordUntouched();
    void flagsC7();
    void flagWords_data();
    void flagWords();
    void everyFlagCombinationRoundTrips();
    void languageSwitchStoresSameBytes();
    void columnChoicesMatchShownWords();
};

void TestBinding::showsAChannel()
{
    RadioData data;
    setRecord(data, 5, kChannel);
    TextTable table;
    // Columns 9 and 10 are filled first to show that ShowChannel leaves them alone on a row that
    // shows a channel.
    table.setCellText(5, 9, "keep9");
    table.setCellText(5, 10, "keep10");
    ShowChannel(table, 5, data, vhfBands(), Language::English);
    QCOMPARE(rowTexts(table, 5), (QStringList{"145.00625", "146.50000", "88.5", "D023N", "Wide", "Add",
                                              "High", "Off", "keep9", "keep10"}));
    // Redrawing in Chinese switches the words of columns 5 to 8.
    ShowChannel(table, 5, data, vhfBands(), Language::Chinese);
    QCOMPARE(rowTexts(table, 5).mid(4, 4), (QStringList{"宽", "添加", "高", "关"}));
}

void TestBinding::emptyRowClearsEveryColumn()
{
    RadioData data;
    // An image filled with 0xFF holds no channel, so columns 1 to 10 are cleared while column 0
    // keeps its text.
    data.fill(0, RadioData::Size, 0xFF);
    TextTable table;
    for (int col = 0; col <= 10; ++col)
        table.setCellText(3, col, "x");
    ShowChannel(table, 3, data, vhfBands(), Language::English);
    QCOMPARE(table.cellText(3, 0), QStringLiteral("x"));
    QCOMPARE(rowTexts(table, 3), QStringList(10, QString()));
}

void TestBinding::storeWritesBytesZeroToThirteen()
{
    RadioData data;
    data.fill(0, RadioData::Size, 0xFF);
    setRecord(data, 99, kChannel);
    // Byte 12 gets a value other than 0xFF, and bytes 14 and 15 get marker values: the store
    // rewrites byte 12 (to 00 here) and keeps 14 and 15 as set.
    data.set(MemoryMap::channelAddress(99) + 12, 0x5A);
    data.set(MemoryMap::channelAddress(99) + 14, 0x11);
    data.set(MemoryMap::channelAddress(99) + 15, 0x22);
    TextTable table;
    ShowAllChannels(table, data, vhfBands(), Language::English);

    RadioData stored = data;
    StoreAllChannels(table, stored, Language::English);
    QCOMPARE(recordOf(stored, 99), QByteArray::fromHex("25065014" "00006514" "8508" "2380" "00" "38" "1122"));
    // Every other byte, including 0x730 just past channel 99, is untouched.
    for (int a = 0; a < RadioData::Size; ++a) {
        if (a < MemoryMap::channelAddress(99) || a >= MemoryMap::channelAddress(99) + 16)
            QCOMPARE(stored.at(a), data.at(a));
    }
}

void TestBinding::txOutOfBandStoresBlank()
{
    RadioData data;
    // The transmit bytes hold a value that the VHF bands do not show, so column 2 stays empty and
    // the store writes FFFFFFFF for the transmit frequency.
    setRecord(data, 1, QByteArray::fromHex("00006014" "00000018" "FFFF" "FFFF" "00" "38" "FFFF"));
    TextTable table;
    ShowAllChannels(table, data, vhfBands(), Language::English);
    QCOMPARE(table.cellText(1, 1), QStringLiteral("146.00000"));
    QCOMPARE(table.cellText(1, 2), QString());
    StoreAllChannels(table, data, Language::English);
    QCOMPARE(recordOf(data, 1).mid(4, 4), QByteArray::fromHex("FFFFFFFF"));
}

void TestBinding::rxOutOfBandRecordUntouched()
{
    RadioData data;
    const QByteArray uhf = QByteArray::fromHex("00250044" "00250044" "8508" "FFFF" "7E" "C7" "1234");
    setRecord(data, 2, uhf);
    TextTable table;
    table.setCellText(2, 9, "scrambler");
    // The receive frequency lies outside the VHF bands, so the row shows empty (column 9 included)
    // and the store leaves all 16 bytes as read.
    ShowAllChannels(table, data, vhfBands(), Language::English);
    QCOMPARE(rowTexts(table, 2), QStringList(10, QString()));
    StoreAllChannels(table, data, Language::English);
    QCOMPARE(recordOf(data, 2), uhf);
}

void TestBinding::flagsC7()
{
    RadioData data;
    // With byte 12 at FF and flags C7, the store writes 00 to both: byte 12 as in
    // storeWritesBytesZeroToThirteen, and byte 13 by the mask in everyFlagCombinationRoundTrips
    // (C7 & 3E = 06, both 0x06 bits set, so 00).
    setRecord(data, 4, QByteArray::fromHex("00006014" "00006014" "FFFF" "FFFF" "FF" "C7" "FFFF"));
    TextTable table;
    ShowAllChannels(table, data, vhfBands(), Language::English);
    QCOMPARE(rowTexts(table, 4).mid(4, 4), (QStringList{"Narrow", "Del", "Low", "Off"}));
    StoreAllChannels(table, data, Language::English);
    QCOMPARE(recordOf(data, 4).mid(12), QByteArray::fromHex("0000FFFF"));
}

void TestBinding::flagWords_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QStringList>("words"); // columns 5, 6, 7, 8
    QTest::addColumn<int>("flags");

    // Each row gives the language value, the words typed in columns 5 to 8 and the flags byte
    // stored. 0x38 is the byte for Wide, Add, High and Off, the fallback for any word that does
    // not match exactly in the chosen language.
    QTest::newRow("QTDcs/Del/Wide/High") << 0 << QStringList{"Wide", "Del", "High", "QTDcs"} << 0x34;
    QTest::newRow("Carrier/Add/Narrow/Low") << 0 << QStringList{"Narrow", "Add", "Low", "Carrier"} << 0x0A;
    QTest::newRow("defaults") << 0 << QStringList{"Wide", "Add", "High", "Off"} << 0x38;
    QTest::newRow("unknown words keep the defaults") << 0 << QStringList{"?", "", "x", "y"} << 0x38;
    QTest::newRow("letter case counts") << 0 << QStringList{"narrow", "del", "low", "carrier"} << 0x38;
    QTest::newRow("other language's words do not count")
        << 0 << QStringList{"窄", "删除", "低", "载波"} << 0x38;
    QTest::newRow("Chinese words") << 1 << QStringList{"窄", "删除", "低", "载波"} << 0x02;
    QTest::newRow("QTDcs in Chinese") << 1 << QStringList{"宽", "添加", "高", "QTDcs"} << 0x3C;
    QTest::newRow("English words in Chinese") << 1 << QStringList{"Narrow", "Del", "Low", "Carrier"} << 0x38;
}

void TestBinding::flagWords()
{
    QFETCH(int, lang);
    QFETCH(QStringList, words);
    QFETCH(int, flags);

    RadioData data;
    TextTable table;
    // Row 6 is given only a receive frequency and the four words.
    table.setCellText(6, 1, "150.00000");
    for (int i = 0; i < 4; ++i)
        table.setCellText(6, 5 + i, words.at(i));
    StoreAllChannels(table, data, LanguageFromLangValue(lang));
    // channelRow with column 13 reads the flags byte of channel 6's record.
    const int r = MemoryMap::channelRow(6);
    QCOMPARE(int(data.at(r, 13)), flags);
    // Empty tone cells and an empty transmit cell mean none.
    QCOMPARE(recordOf(data, 6).mid(4, 8), QByteArray::fromHex("FFFFFFFFFFFFFFFF"));
}

void TestBinding::everyFlagCombinationRoundTrips()
{
    // Every value of byte 13 is shown and stored again in both languages; only the bits the four
    // word columns can show survive.
    for (int flags = 0; flags < 256; ++flags) {
        RadioData data;
        setRecord(data, 1, kChannel);
        data.set(MemoryMap::channelRow(1), 13, uint8_t(flags));
        for (const Language lang : {Language::English, Language::Chinese}) {
            TextTable table;
            ShowAllChannels(table, data, vhfBands(), lang);
            RadioData stored = data;
            StoreAllChannels(table, stored, lang);
            // Bits outside 0x3E are lost, and the 0x06 pair set together stores as neither. For
            // example, 0xFF gives 0x3E and then 0x38, while 0x02 stays 0x02.
            int expected = flags & 0x3E;
            if ((expected & 0x06) == 0x06)
                expected &= ~0x06;
            QCOMPARE(int(stored.at(MemoryMap::channelRow(1), 13)), expected);
        }
    }
}

void TestBinding::languageSwitchStoresSameBytes()
{
    RadioData data;
    data.fill(0, RadioData::Size, 0xFF);
    setRecord(data, 1, kChannel);
    // Records 2 and 3 carry a blank transmit frequency, a tone and a flags value whose Chinese
    // redraw is checked below.
    setRecord(data, 2, QByteArray::fromHex("00006014" "FFFFFFFF" "FFFF" "54C7" "FF" "2A" "FFFF"));
    setRecord(data, 3, QByteArray::fromHex("00006014" "00006014" "FFFF" "FFFF" "FF" "0C" "FFFF"));

    TextTable english;
    ShowAllChannels(english, data, vhfBands(), Language::English);
    RadioData storedEnglish = data;
    StoreAllChannels(english, storedEnglish, Language::English);

    // The switch commits in one language, then redraws in the other.
    TextTable chinese;
    ShowAllChannels(chinese, storedEnglish, vhfBands(), Language::Chinese);
    QCOMPARE(chinese.cellText(2, 3), QStringLiteral("无"));
    QCOMPARE(chinese.cellText(2, 4), QStringLiteral("D754I"));
    QCOMPARE(chinese.cellText(3, 8), QStringLiteral("QTDcs"));
    RadioData storedChinese = storedEnglish;
    StoreAllChannels(chinese, storedChinese, Language::Chinese);
    // Committing the Chinese table over the English result must change no byte, so both languages'
    // words map to the same bytes.
    QVERIFY(storedChinese == storedEnglish);
}

void TestBinding::columnChoicesMatchShownWords()
{
    for (const Language lang : {Language::English, Language::Chinese}) {
        // Choices list the shown words in the order of the values they stand for: 1 before 0 for
        // the two-way columns, 0 to 2 for column 8, and none for the tone column 4.
        QCOMPARE(ColumnChoices(5, lang), (QStringList{BandwidthWord(1, lang), BandwidthWord(0, lang)}));
        QCOMPARE(ColumnChoices(6, lang), (QStringList{ScanWord(1, lang), ScanWord(0, lang)}));
        QCOMPARE(ColumnChoices(7, lang), (QStringList{PowerWord(1, lang), PowerWord(0, lang)}));
        QCOMPARE(ColumnChoices(8, lang),
                 (QStringList{LockoutWord(0, lang), LockoutWord(1, lang), LockoutWord(2, lang)}));
        QVERIFY(ColumnChoices(4, lang).isEmpty());
    }
    QCOMPARE(ColumnChoices(8, Language::English), (QStringList{"Off", "Carrier", "QTDcs"}));
}

QTEST_APPLESS_MAIN(TestBinding)
#include "tst_binding.moc"
