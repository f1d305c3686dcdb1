/*
 * Checks the tone list that BuildToneTable produces for each language and how AdjustQtDqt
 * normalises entered text against it. The list is one language-dependent "none" entry, then tone
 * values with one decimal, then normal DCS codes ending in N, then the same codes ending in I. The
 * adjust rows cover empty and unreadable text, D-codes passed through, clamping to 50.0..259.9,
 * and rounding to one decimal.
 */
#include "channels/ToneTable.h"

#include <QtTest>

class TestTones : public QObject
{
    Q_OBJECT
private slots:
    void tableLayout();
    void noneEntryFollowsLanguage();
    void adjust_data();
    void adjust();
};

void TestTones::tableLayout()
{
    const QStringList table = BuildToneTable(Language::English);
    // 261 entries: 1 "none" entry, 50 tones (1..50), 105 normal codes (51..155) and 105 inverted
    // codes (156..260).
    QCOMPARE(table.size(), 261);
    QCOMPARE(table.at(1), QStringLiteral("67.0"));
    QCOMPARE(table.at(13), QStringLiteral("100.0"));
    QCOMPARE(table.at(50), QStringLiteral("254.1"));
    QCOMPARE(table.at(51), QStringLiteral("D023N"));
    QCOMPARE(table.at(155), QStringLiteral("D754N"));
    QCOMPARE(table.at(156), QStringLiteral("D023I"));
    QCOMPARE(table.at(260), QStringLiteral("D754I"));
    // Code k sits at 51+k and its inverted twin at 156+k, e.g. k=0 pairs "D023N" with "D023I";
    // both share "D023".
    for (int k = 0; k < 105; ++k) {
        QString normal = table.at(51 + k);
        const QString inverted = table.at(156 + k);
        QCOMPARE(normal.size(), 5);
        QVERIFY(normal.endsWith('N') && inverted.endsWith('I'));
        QCOMPARE(normal.chopped(1), inverted.chopped(1));
    }
    // Ascending and free of duplicates, so every picked text finds its own cell.
    for (int i = 2; i <= 50; ++i)
        QVERIFY(table.at(i).toDouble() > table.at(i - 1).toDouble());
    // Digits 1..3 are read as octal, so "D023N" gives 023 octal = 19, and each code must exceed
    // the one before.
    for (int i = 52; i <= 155; ++i)
        QVERIFY(table.at(i).mid(1, 3).toInt(nullptr, 8) > table.at(i - 1).mid(1, 3).toInt(nullptr, 8));
    QVERIFY(!table.contains("D017N"));
    QVERIFY(!table.contains("60.0"));
}

void TestTones::noneEntryFollowsLanguage()
{
    // Only entry 0 depends on the language; the rest compare equal.
    QCOMPARE(BuildToneTable(Language::Chinese).at(0), QStringLiteral("无"));
    QCOMPARE(BuildToneTable(Language::English).at(0), QStringLiteral("None"));
    QCOMPARE(BuildToneTable(Language::Chinese).mid(1), BuildToneTable(Language::English).mid(1));
}

void TestTones::adjust_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty, English") << 0 << "" << "None";
    QTest::newRow("empty, Chinese") << 1 << "" << "无";
    QTest::newRow("DCS unchanged") << 0 << "D023N" << "D023N";
    QTest::newRow("any D text unchanged") << 0 << "D017X" << "D017X";
    QTest::newRow("table tone") << 0 << "88.5" << "88.5";
    QTest::newRow("one decimal added") << 0 << "100" << "100.0";
    QTest::newRow("below 50 clamps") << 0 << "0.0" << "50.0";
    QTest::newRow("above 259.9 clamps") << 0 << "300.0" << "259.9";
    QTest::newRow("upper limit itself") << 0 << "259.9" << "259.9";
    QTest::newRow("half rounds up") << 0 << "88.45" << "88.5";
    QTest::newRow("below half rounds down") << 0 << "88.44" << "88.4";
    QTest::newRow("unreadable gives none") << 1 << "abc" << "无";
    QTest::newRow("inf is no number") << 0 << "inf" << "None";
    // Out of single precision is still out of range, not unreadable.
    QTest::newRow("39 digits clamp high") << 0 << QString(39, '9') << "259.9";
    QTest::newRow("too small clamps low") << 0 << "1e-60" << "50.0";
}

void TestTones::adjust()
{
    QFETCH(int, lang);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The rows use 0 for English and 1 for Chinese, as their expected "None" and "无" show.
    QCOMPARE(AdjustQtDqt(text, LanguageFromLangValue(lang)), expected);
}

QTEST_APPLESS_MAIN(TestTones)
#include "tst_tones.moc"
