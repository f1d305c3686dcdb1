/*
 * Table-driven test of CheckFreq, which turns a typed frequency text into the grid's text for one
 * band entry. normalises_data lists the band limits, the band index, the typed text and the
 * expected result for each row. normalises loads only that band entry into a fresh Bands and
 * compares one call's result per row.
 */
#include "channels/CheckFreq.h"

#include <QtTest>

class TestCheckFreq : public QObject
{
    Q_OBJECT
private slots:
    void normalises_data();
    void normalises();
};

void TestCheckFreq::normalises_data()
{
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    // Raster choice, band 136-174.
    QTest::newRow("2.5 kHz nearer") << 136.0f << 174.0f << 0 << "145.004" << "145.00500";
    QTest::newRow("6.25 kHz nearer") << 136.0f << 174.0f << 0 << "145.006" << "145.00625";
    // Traced: 145.00125 MHz is 145001.25 kHz, and 145001.25 / 2.5 = 58000.5, which rounds up to
    // 58001, i.e. 145.0025. On the 6.25 kHz raster, 23200.2 rounds to 23200, i.e. 145.000. Both
    // lie 1.25 kHz away, and the 2.5 kHz result is the one expected.
    QTest::newRow("tie goes to 2.5 kHz, 58000.5 rounds up") << 136.0f << 174.0f << 0 << "145.00125" << "145.00250";
    QTest::newRow("on both rasters") << 136.0f << 174.0f << 0 << "145.0125" << "145.01250";
    QTest::newRow("whole MHz, single precision read") << 136.0f << 174.0f << 0 << "145" << "145.00000";
    QTest::newRow("below the band") << 136.0f << 174.0f << 0 << "100" << "136.00000";
    QTest::newRow("above the band") << 136.0f << 174.0f << 0 << "500" << "174.00000";
    QTest::newRow("equal to the upper limit") << 136.0f << 174.0f << 0 << "174" << "174.00000";
    QTest::newRow("equal to the lower limit") << 136.0f << 174.0f << 0 << "136.0" << "136.00000";
    QTest::newRow("1 clamps low") << 136.0f << 174.0f << 0 << "1" << "136.00000";
    QTest::newRow("9999 clamps high") << 136.0f << 174.0f << 0 << "9999" << "174.00000";
    // 150.123456789 lies about 0.96 kHz from 150.1225 on the 2.5 kHz raster and about 1.54 kHz
    // from 150.125 on the 6.25 kHz raster, so the nearer 2.5 kHz value is expected.
    QTest::newRow("many decimals") << 136.0f << 174.0f << 0 << "150.123456789" << "150.12250";

    // The 246 MHz upper limit is exclusive.
    QTest::newRow("246 -> 245.9875") << 136.0f << 246.0f << 0 << "246" << "245.98750";
    QTest::newRow("245.99 -> 245.9875") << 136.0f << 246.0f << 0 << "245.99" << "245.98750";
    QTest::newRow("245.98 stays") << 136.0f << 246.0f << 0 << "245.98" << "245.98000";

    // 462.5625 is a multiple of 6.25 kHz, so it comes back unchanged apart from padding to five
    // decimals.
    QTest::newRow("UHF 462.5625") << 400.0f << 480.0f << 0 << "462.5625" << "462.56250";
    QTest::newRow("UHF 438.1") << 400.0f << 480.0f << 0 << "438.1" << "438.10000";

    // Texts with a point: leading digits, first point, digits after; rest ignored.
    QTest::newRow("second point ignored") << 400.0f << 480.0f << 0 << "438.1.5" << "438.10000";
    QTest::newRow("trailing junk ignored") << 400.0f << 480.0f << 0 << "438.1abc" << "438.10000";
    QTest::newRow("no number before the point reads 0") << 400.0f << 480.0f << 0 << "x.5" << "400.00000";
    QTest::newRow("bare point reads 0") << 400.0f << 480.0f << 0 << "." << "400.00000";
    QTest::newRow("trailing point") << 400.0f << 480.0f << 0 << "450." << "450.00000";
    // A band starting at 0 is the only way a reading below 1 survives the clamp; in the 400-480
    // rows above, a reading of 0 is raised to 400.
    QTest::newRow("leading point") << 0.0f << 480.0f << 0 << ".5" << "0.50000";

    // Texts without a point are read whole; unreadable gives empty.
    QTest::newRow("empty") << 136.0f << 174.0f << 0 << "" << "";
    QTest::newRow("letters") << 136.0f << 174.0f << 0 << "abc" << "";
    // "145abc" has no point, so it is read as a whole and fails, while "438.1abc" above keeps the
    // digits before the junk.
    QTest::newRow("digits then letters") << 136.0f << 174.0f << 0 << "145abc" << "";
    QTest::newRow("not a finite number") << 136.0f << 174.0f << 0 << "inf" << "";
    QTest::newRow("nan") << 136.0f << 174.0f << 0 << "nan" << "";

    // A number too large for its precision is still above the band, whatever
    // the number of digits; one too small is below it.
    QTest::newRow("too large for a single") << 136.0f << 174.0f << 0 << "1e60" << "174.00000";
    // 38 fours is about 4.4e37, still inside float's range (largest about 3.4e38); 39 fours is
    // about 4.4e38 and overflows it; 309 fours exceed even double's largest value of about
    // 1.8e308. Each row still expects the band's upper limit.
    QTest::newRow("38 digits") << 136.0f << 174.0f << 0 << QString(38, '4') << "174.00000";
    QTest::newRow("39 digits") << 136.0f << 174.0f << 0 << QString(39, '4') << "174.00000";
    QTest::newRow("309 digits and a point") << 136.0f << 174.0f << 0 << QString(309, '4') + ".0" << "174.00000";
    QTest::newRow("too small for a single") << 136.0f << 174.0f << 0 << "1e-60" << "136.00000";

    // Band 2 (broadcast FM) gives two decimals, halves up.
    QTest::newRow("FM two decimals, half up") << 87.5f << 108.0f << 2 << "98.125" << "98.13";
    QTest::newRow("FM clamped") << 87.5f << 108.0f << 2 << "50" << "87.50";
    QTest::newRow("FM upper limit") << 87.5f << 108.0f << 2 << "108" << "108.00";

    // No band loaded yet: everything clamps, nothing breaks.
    QTest::newRow("zero band") << 0.0f << 0.0f << 0 << "145.5" << "0.00000";
}

void TestCheckFreq::normalises()
{
    QFETCH(float, low);
    QFETCH(float, high);
    QFETCH(int, band);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    // Only entry `band` of the default-constructed Bands gets limits, so each row tests one band
    // index on its own.
    Bands bands;
    bands.BandLow[size_t(band)] = low;
    bands.BandHigh[size_t(band)] = high;
    // The result is compared as text, so the count of decimals and the padding are checked along
    // with the value.
    QCOMPARE(CheckFreq(typed, band, bands), expected);
}

// Runs without creating an application object; CheckFreq is called directly.
QTEST_APPLESS_MAIN(TestCheckFreq)
#include "tst_checkfreq.moc"
