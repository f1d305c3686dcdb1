/*
 * Table-driven tests of the byte codecs: four-byte BCD frequencies checked against band limits,
 * two-byte CTCSS and DCS tones, the three-byte band-limit record, and the single-bit helpers. Each
 * case writes bytes into a fresh RadioData at channel row Row with putBytes, calls the codec, and
 * reads the result back with getBytes. The row and column addressing of RadioData is the state
 * every test shares. Decoders and encoders are run on both Receive and Transmit fields, and
 * round-trip cases feed one into the other. Several tests also check which bytes a codec must
 * leave untouched.
 */
#include "data/Codecs.h"
#include "data/MemoryMap.h"

#include <QtTest>

namespace {

// Turns a hex literal into raw bytes in the order written: hex("00256013") gives 0x00, 0x25, 0x60,
// 0x13, so the first pair lands in the lowest column.
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text)); }

// Writes one byte per column, starting at column, all on the same row; how many bytes are written
// depends only on bytes.size().
void putBytes(RadioData &data, int row, int column, const QByteArray &bytes)
{
    for (int i = 0; i < bytes.size(); ++i)
        data.set(row, column + i, static_cast<uint8_t>(bytes.at(i)));
}

// The inverse of putBytes: reads count bytes from consecutive columns of row, so a codec's output
// can be compared as hex text.
QByteArray getBytes(const RadioData &data, int row, int column, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out.append(static_cast<char>(data.at(row, column + i)));
    return out;
}

// Sets the first two entries of both limit arrays to low..high, so Receive and Transmit decode
// against the same range; the third entry is fixed at 87.5–108.
Bands band(float low, float high)
{
    Bands b;
    b.BandLow = {low, low, 87.5f};
    b.BandHigh = {high, high, 108.0f};
    return b;
}

// Channel 5's row, used by every test. encodeFreqTouchesOnlyItsFourBytes takes Row * 16 as the
// row's first flat address, which makes a row 16 bytes.
constexpr int Row = MemoryMap::channelRow(5);

} // namespace

class TestCodecs : public QObject
{
    Q_OBJECT
private slots:
    void decodeFreq_data();
    void decodeFreq();
    void decodeFreqUsesTheBandOfItsKind();
    void encodeFreq_data();
    void encodeFreq();
    void encodeFreqTouchesOnlyItsFourBytes();
    void freqRoundTrip_data();
    void freqRoundTrip();
    void encodeFreqRefusesTextsWithoutBcdForm_data();
    void encodeFreqRefusesTextsWithoutBcdForm();
    void decodeTone_data();
    void decodeTone();
    void encodeTone_data();
    void encodeTone();
    void toneRoundTripsThroughBothFields();
    void decodeBandLimits_data();
    void decodeBandLimits();
    void decodeBandLimitsRepairsUnreadableBytes_data();
    void decodeBandLimitsRepairsUnreadableBytes();
    void encodeBandLimits_data();
    void encodeBandLimits();
    void bits_data();
    void bits();
};

// Frequencies are eight BCD digits in 10 Hz units, least significant byte first. Read back to
// front, 00 25 60 13 is 13 60 25 00, which is 136.02500 MHz. Decoding gives five decimals, or
// empty text when a nibble is not a decimal digit or the value lies outside [low, high].
void TestCodecs::decodeFreq_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::addColumn<QString>("text");

    QTest::newRow("136.025") << hex("00256013") << 136.0f << 174.0f << "136.02500";
    QTest::newRow("every digit shown") << hex("25065014") << 136.0f << 174.0f << "145.00625";
    QTest::newRow("last digit") << hex("75185014") << 136.0f << 174.0f << "145.01875";
    QTest::newRow("upper limit inclusive") << hex("00004017") << 136.0f << 174.0f << "174.00000";
    QTest::newRow("lower limit inclusive") << hex("00006013") << 136.0f << 174.0f << "136.00000";
    QTest::newRow("10 Hz above upper") << hex("01004017") << 136.0f << 174.0f << "";
    QTest::newRow("10 Hz below lower") << hex("99995913") << 136.0f << 174.0f << "";
    QTest::newRow("above band") << hex("00000018") << 136.0f << 174.0f << "";
    QTest::newRow("blank") << hex("FFFFFFFF") << 136.0f << 174.0f << "";
    QTest::newRow("one A nibble") << hex("0A256013") << 136.0f << 174.0f << "";
    QTest::newRow("high nibble of top byte") << hex("002560A3") << 0.0f << 999.0f << "";
    QTest::newRow("480 inclusive") << hex("00000048") << 400.0f << 480.0f << "480.00000";
    // By these expectations, 246 as an upper limit is itself excluded, while 174 and 480 are
    // included.
    QTest::newRow("246 exclusive") << hex("00006024") << 136.0f << 246.0f << "";
    QTest::newRow("just under 246") << hex("50875924") << 136.0f << 246.0f << "245.98750";
    QTest::newRow("leading zero digits") << hex("00007508") << 87.5f << 108.0f << "87.50000";
    // 00 50 00 00 reversed is 00 00 50 00, and 5000 × 10 Hz is 0.05 MHz. Leading zero digits
    // before the point are dropped, but one zero is kept.
    QTest::newRow("below one MHz") << hex("00500000") << 0.0f << 1.0f << "0.05000";
    // With both limits at zero, only a zero frequency falls inside the band, so 136.025 is
    // refused.
    QTest::newRow("zero band, zero bytes") << hex("00000000") << 0.0f << 0.0f << "0.00000";
    QTest::newRow("zero band, real freq") << hex("00256013") << 0.0f << 0.0f << "";
}

// The same bytes go into both fields, so each row checks Receive and Transmit alike against the
// same band from band().
void TestCodecs::decodeFreq()
{
    QFETCH(QByteArray, bytes);
    QFETCH(float, low);
    QFETCH(float, high);
    QFETCH(QString, text);
    RadioData data;
    putBytes(data, Row, ChannelRecord::RxFreq, bytes);
    putBytes(data, Row, ChannelRecord::TxFreq, bytes);
    QCOMPARE(DecodeFreq(data, Row, Receive, band(low, high)), text);
    QCOMPARE(DecodeFreq(data, Row, Transmit, band(low, high)), text);
}

// The two limit pairs here differ. 136.025 decodes for Receive but is empty for Transmit, which
// shows the two kinds are checked against different entries of the band.
void TestCodecs::decodeFreqUsesTheBandOfItsKind()
{
    RadioData data;
    putBytes(data, Row, ChannelRecord::RxFreq, hex("00256013"));   // 136.025
    putBytes(data, Row, ChannelRecord::TxFreq, hex("00256013"));
    Bands b;
    b.BandLow = {136.0f, 400.0f, 87.5f};
    b.BandHigh = {174.0f, 480.0f, 108.0f};
    QCOMPARE(DecodeFreq(data, Row, Receive, b), QString("136.02500"));
    QCOMPARE(DecodeFreq(data, Row, Transmit, b), QString());
}

// Encoding is the inverse of decoding. 462.5625 is padded to 46256250 and written as 50 62 25 46.
// Empty text writes FF into all four bytes, and 999.99999 is the largest value eight digits hold.
void TestCodecs::encodeFreq_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("136.025") << "136.025" << hex("00256013");
    QTest::newRow("145.00625") << "145.00625" << hex("25065014");
    QTest::newRow("174") << "174" << hex("00004017");
    QTest::newRow("87.5") << "87.5" << hex("00007508");
    QTest::newRow("462.5625") << "462.5625" << hex("50622546");
    QTest::newRow("shown form") << "400.02500" << hex("00250040");
    QTest::newRow("empty") << "" << hex("FFFFFFFF");
    QTest::newRow("largest") << "999.99999" << hex("99999999");
}

void TestCodecs::encodeFreq()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    RadioData data;
    EncodeFreq(data, Row, Receive, text);
    QCOMPARE(getBytes(data, Row, ChannelRecord::RxFreq, 4).toHex(), bytes.toHex());
    EncodeFreq(data, Row, Transmit, text);
    QCOMPARE(getBytes(data, Row, ChannelRecord::TxFreq, 4).toHex(), bytes.toHex());
}

// Fills the whole image with 0x5A, encodes Transmit, then checks that every address outside
// Row*16+4 to Row*16+7 is still 0x5A. This puts the Transmit field at columns 4–7 and shows no
// neighbouring byte is written.
void TestCodecs::encodeFreqTouchesOnlyItsFourBytes()
{
    RadioData data;
    data.fill(0, RadioData::Size, 0x5A);
    EncodeFreq(data, Row, Transmit, "145.00625");
    for (int a = 0; a < RadioData::Size; ++a) {
        const int rel = a - Row * 16;
        if (rel >= 4 && rel < 8)
            continue;
        QCOMPARE(data.at(a), uint8_t(0x5A));
    }
}

// Each text is encoded into Receive and decoded against a 400–480 band; it must come back padded
// to five decimals.
void TestCodecs::freqRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << "400" << "400.00000";
    QTest::newRow("one decimal") << "433.1" << "433.10000";
    QTest::newRow("five decimals") << "479.99999" << "479.99999";
    QTest::newRow("12.5 kHz") << "446.00625" << "446.00625";
    // 410.00001 has eight significant digits, more than a float holds exactly, so a conversion
    // through float would not give this text back.
    QTest::newRow("float-unfriendly") << "410.00001" << "410.00001";
    QTest::newRow("0.3 step") << "400.3" << "400.30000";
}

void TestCodecs::freqRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    RadioData data;
    EncodeFreq(data, Row, Receive, text);
    QCOMPARE(DecodeFreq(data, Row, Receive, band(400.0f, 480.0f)), shown);
}

// Texts that cannot be written as eight BCD digits in 10 Hz units; 1000 would need 100000000,
// which is nine digits. Each must leave the field at FF FF FF FF, the same as empty text.
void TestCodecs::encodeFreqRefusesTextsWithoutBcdForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("word") << "abc";
    QTest::newRow("negative") << "-1";
    QTest::newRow("nine digits") << "1000";
    QTest::newRow("nan") << "nan";
}

void TestCodecs::encodeFreqRefusesTextsWithoutBcdForm()
{
    QFETCH(QString, text);
    RadioData data;
    EncodeFreq(data, Row, Receive, text);
    QCOMPARE(getBytes(data, Row, ChannelRecord::RxFreq, 4).toHex(), QByteArray("ffffffff"));
}

// Tones are two bytes, low then high. For CTCSS they are four BCD digits of tenths: 85 08 reads
// 0885, which is 88.5. When the high byte's top bit is set the tone is DCS. Bit 6 then picks N
// (0x80) or I (0xC0), and the high byte's low nibble plus the low byte give three digits, so 54 C7
// is D754I.
void TestCodecs::decodeTone_data()
{
    QTest::addColumn<QByteArray>("loHi");
    QTest::addColumn<int>("langMode");
    QTest::addColumn<QString>("text");
    QTest::newRow("88.5") << hex("8508") << 0 << "88.5";
    QTest::newRow("254.1") << hex("4125") << 0 << "254.1";
    QTest::newRow("67.0") << hex("7006") << 0 << "67.0";
    QTest::newRow("D023N") << hex("2380") << 0 << "D023N";
    QTest::newRow("D023I") << hex("23C0") << 0 << "D023I";
    QTest::newRow("D006N leading zero") << hex("0680") << 0 << "D006N";
    QTest::newRow("D754I") << hex("54C7") << 0 << "D754I";
    // B1 has bits 7, 5, 4 and 0 set. Bits 4 and 5 do not change the result, which stays D125N.
    QTest::newRow("bits 4-5 ignored") << hex("25B1") << 0 << "D125N";
    // DCS digits are not checked as decimal: nibbles A, B and F appear as upper-case hex digits.
    QTest::newRow("hex digits upper case") << hex("AB8F") << 0 << "DFABN";
    QTest::newRow("FF FF none") << hex("FFFF") << 0 << "None";
    QTest::newRow("lo FF none") << hex("FF08") << 0 << "None";
    QTest::newRow("hi FF none") << hex("85FF") << 0 << "None";
    // A non-decimal nibble in a CTCSS tone, or FF in either byte, gives the no-tone text rather
    // than a number.
    QTest::newRow("non-decimal CTCSS") << hex("850A") << 0 << "None";
    QTest::newRow("non-decimal lo") << hex("8A08") << 0 << "None";
    // Language value 1 gives the Chinese no-tone text, and 2 falls back to English.
    QTest::newRow("none in Chinese") << hex("FFFF") << 1 << QString::fromUtf8("无");
    QTest::newRow("Lang 2 is English") << hex("FFFF") << 2 << "None";
    // All-zero bytes are a readable CTCSS value and show as 0.0, not as no tone.
    QTest::newRow("zero") << hex("0000") << 0 << "0.0";
}

void TestCodecs::decodeTone()
{
    QFETCH(QByteArray, loHi);
    QFETCH(int, langMode);
    QFETCH(QString, text);
    RadioData data;
    putBytes(data, Row, ChannelRecord::RxTone, loHi);
    putBytes(data, Row, ChannelRecord::TxTone, loHi);
    QCOMPARE(DecodeTone(data, Row, Receive, LanguageFromLangValue(langMode)), text);
    QCOMPARE(DecodeTone(data, Row, Transmit, LanguageFromLangValue(langMode)), text);
}

// None, empty text, the Chinese no-tone text and a bare D all write FF FF.
void TestCodecs::encodeTone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("langMode");
    QTest::addColumn<QByteArray>("loHi");
    QTest::newRow("88.5") << "88.5" << 0 << hex("8508");
    QTest::newRow("67.0") << "67.0" << 0 << hex("7006");
    QTest::newRow("254.1") << "254.1" << 0 << hex("4125");
    QTest::newRow("D023N") << "D023N" << 0 << hex("2380");
    QTest::newRow("D125N") << "D125N" << 0 << hex("2581");
    QTest::newRow("D754I") << "D754I" << 0 << hex("54C7");
    QTest::newRow("None") << "None" << 0 << hex("FFFF");
    QTest::newRow("empty") << "" << 0 << hex("FFFF");
    QTest::newRow("Chinese none") << QString::fromUtf8("无") << 1 << hex("FFFF");
    QTest::newRow("malformed DCS") << "D" << 0 << hex("FFFF");
}

// After both encodes, TxFreq and Reserved12 must still hold the zeros of the fresh RadioData,
// which shows each tone write stays within its two bytes.
void TestCodecs::encodeTone()
{
    QFETCH(QString, text);
    QFETCH(int, langMode);
    QFETCH(QByteArray, loHi);
    RadioData data;
    EncodeTone(data, Row, Receive, text, LanguageFromLangValue(langMode));
    QCOMPARE(getBytes(data, Row, ChannelRecord::RxTone, 2).toHex(), loHi.toHex());
    EncodeTone(data, Row, Transmit, text, LanguageFromLangValue(langMode));
    QCOMPARE(getBytes(data, Row, ChannelRecord::TxTone, 2).toHex(), loHi.toHex());
    QCOMPARE(data.at(Row, ChannelRecord::TxFreq), uint8_t(0));
    QCOMPARE(data.at(Row, ChannelRecord::Reserved12), uint8_t(0));
}

// Each round rewrites Receive with a new tone and Transmit with D023N. Decoding both fields checks
// that neither write disturbs the other and that every listed tone survives an encode and decode.
void TestCodecs::toneRoundTripsThroughBothFields()
{
    const QStringList tones{"67.0", "88.5", "254.1", "D023N", "D754I", "D371I", "None"};
    RadioData data;
    for (const QString &t : tones) {
        EncodeTone(data, Row, Receive, t, Language::English);
        EncodeTone(data, Row, Transmit, "D023N", Language::English);
        QCOMPARE(DecodeTone(data, Row, Receive, Language::English), t);
        QCOMPARE(DecodeTone(data, Row, Transmit, Language::English), QString("D023N"));
    }
}

// Band limits are three bytes. Byte 0 holds the low limit's hundreds and tens, byte 1 the high
// limit's, and byte 2 both units digits, with the low limit in the high nibble. So 13 17 64 gives
// 136 and 174, and 09 10 75 gives 97 and 105.
void TestCodecs::decodeBandLimits_data()
{
    QTest::addColumn<QByteArray>("bandBytes");
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::newRow("136-174") << hex("131764") << 136.0f << 174.0f;
    QTest::newRow("137-178") << hex("131778") << 137.0f << 178.0f;
    QTest::newRow("400-480") << hex("404800") << 400.0f << 480.0f;
    QTest::newRow("420-480") << hex("424800") << 420.0f << 480.0f;
    QTest::newRow("one tens digit") << hex("091075") << 97.0f << 105.0f;
    QTest::newRow("small numbers") << hex("080975") << 87.0f << 95.0f;
    QTest::newRow("all zero") << hex("000000") << 0.0f << 0.0f;
}

void TestCodecs::decodeBandLimits()
{
    QFETCH(QByteArray, bandBytes);
    QFETCH(float, low);
    QFETCH(float, high);
    RadioData data;
    putBytes(data, MemoryMap::BandLimitsRow, 0, bandBytes);
    const RadioData before = data;
    // The starting values 1 to 6 cannot come from any decode, so any of them still present
    // afterwards was left alone.
    Bands b;
    b.BandLow = {1.0f, 2.0f, 3.0f};
    b.BandHigh = {4.0f, 5.0f, 6.0f};
    DecodeBandLimits(data, b);
    QCOMPARE(b.BandLow[0], low);
    QCOMPARE(b.BandHigh[0], high);
    // Only element 0 changes, and readable bytes are left as they were.
    QCOMPARE(b.BandLow[1], 2.0f);
    QCOMPARE(b.BandHigh[2], 6.0f);
    QVERIFY(data == before);
}

void TestCodecs::decodeBandLimitsRepairsUnreadableBytes_data()
{
    QTest::addColumn<QByteArray>("bandBytes");
    QTest::newRow("erased") << hex("FFFFFF");
    QTest::newRow("A in low tens") << hex("1A1764");
    QTest::newRow("A in high tens") << hex("13A764");
    QTest::newRow("B in low units") << hex("1317B4");
    QTest::newRow("C in high units") << hex("13176C");
}

// When any band nibble is not a decimal digit, or all three bytes are FF, decoding falls back to
// 400–480. It rewrites the band bytes as 40 48 00 and both default frequencies in
// BandDefaultFreqRow as 400.025 (00 25 00 40), while the 0x77 fill at the two checked addresses
// stays as it was.
void TestCodecs::decodeBandLimitsRepairsUnreadableBytes()
{
    QFETCH(QByteArray, bandBytes);
    RadioData data;
    data.fill(0, RadioData::Size, 0x77);
    putBytes(data, MemoryMap::BandLimitsRow, 0, bandBytes);
    Bands b;
    DecodeBandLimits(data, b);
    QCOMPARE(b.BandLow[0], 400.0f);
    QCOMPARE(b.BandHigh[0], 480.0f);
    QCOMPARE(b.BandLow[1], 400.0f);
    QCOMPARE(b.BandLow[2], 87.5f);
    QCOMPARE(b.BandHigh[2], 108.0f);
    QCOMPARE(getBytes(data, MemoryMap::BandLimitsRow, 0, 3).toHex(), QByteArray("404800"));
    QCOMPARE(getBytes(data, MemoryMap::BandDefaultFreqRow, 0, 8).toHex(), QByteArray("0025004000250040"));
    QCOMPARE(data.at(0x008), uint8_t(0x77));
    QCOMPARE(data.at(0x0F3), uint8_t(0x77));
}

// Each default frequency is the low limit plus 25 kHz: 137 gives 137.025, written 00 25 70 13.
void TestCodecs::encodeBandLimits_data()
{
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::addColumn<QByteArray>("bandBytes");
    QTest::addColumn<QByteArray>("defaultFreq");
    QTest::newRow("136-174") << 136.0f << 174.0f << hex("131764") << hex("00256013");
    QTest::newRow("400-480") << 400.0f << 480.0f << hex("404800") << hex("00250040");
    QTest::newRow("420-480") << 420.0f << 480.0f << hex("424800") << hex("00250042");
    QTest::newRow("137-178") << 137.0f << 178.0f << hex("131778") << hex("00257013");
}

// Both four-byte halves of BandDefaultFreqRow must get the same value, and decoding what was
// written must give back the original limits with no repair.
void TestCodecs::encodeBandLimits()
{
    QFETCH(float, low);
    QFETCH(float, high);
    QFETCH(QByteArray, bandBytes);
    QFETCH(QByteArray, defaultFreq);
    RadioData data;
    data.fill(0, RadioData::Size, 0x77);
    EncodeBandLimits(data, band(low, high));
    QCOMPARE(getBytes(data, MemoryMap::BandLimitsRow, 0, 3).toHex(), bandBytes.toHex());
    QCOMPARE(getBytes(data, MemoryMap::BandDefaultFreqRow, 0, 4).toHex(), defaultFreq.toHex());
    QCOMPARE(getBytes(data, MemoryMap::BandDefaultFreqRow, 4, 4).toHex(), defaultFreq.toHex());
    QCOMPARE(data.at(0x0F3), uint8_t(0x77));
    QCOMPARE(data.at(0x008), uint8_t(0x77));

    // What was encoded decodes to the same band.
    Bands back;
    DecodeBandLimits(data, back);
    QCOMPARE(back.BandLow[0], low);
    QCOMPARE(back.BandHigh[0], high);
}

// A bitValue of 0 clears the bit, 1 sets it, and 2 leaves the byte unchanged whether the bit is
// set or not: 0x30 with bit 4 and value 2 stays 0x30.
void TestCodecs::bits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("bit");
    QTest::addColumn<int>("bitValue");
    QTest::addColumn<int>("result");
    QTest::newRow("clear scan") << 0x38 << 3 << 0 << 0x30;
    QTest::newRow("set bit 7") << 0x30 << 7 << 1 << 0xB0;
    QTest::newRow("grey leaves") << 0x30 << 2 << 2 << 0x30;
    QTest::newRow("grey leaves set bit") << 0x30 << 4 << 2 << 0x30;
    QTest::newRow("set already set") << 0x01 << 0 << 1 << 0x01;
    QTest::newRow("clear bit 0") << 0xFF << 0 << 0 << 0xFE;
}

void TestCodecs::bits()
{
    QFETCH(int, value);
    QFETCH(int, bit);
    QFETCH(int, bitValue);
    QFETCH(int, result);
    // GetBit is checked against bitValue only for 0 and 1, because 2 is not a bit value. The loop
    // then checks all eight bits of the result against a plain shift and mask.
    const uint8_t changed = SetBit(uint8_t(value), bit, bitValue);
    QCOMPARE(int(changed), result);
    if (bitValue <= 1)
        QCOMPARE(GetBit(changed, bit), bitValue);
    for (int n = 0; n < 8; ++n)
        QCOMPARE(GetBit(uint8_t(result), n), (result >> n) & 1);
}

QTEST_APPLESS_MAIN(TestCodecs)
#include "tst_codecs.moc"
