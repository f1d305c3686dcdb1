// Export and import of channel lists over many seeded random images: what
// export writes, import takes, and a round trip changes nothing the grid's own
// load and save would not.
#include "TestData.h"

#include "channels/ChannelCsv.h"
#include "channels/ChannelImport.h"
#include "channels/ChirpCsv.h"
#include "channels/ToneTable.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "settings/FunctionSettings.h"

#include <QtTest>

namespace {

// Under the sanitizers every step runs about ten times slower; a quarter of
// the images still takes every path the full run takes.
#ifdef __SANITIZE_ADDRESS__
constexpr int ImageCount = 250;
#else
constexpr int ImageCount = 1000;
#endif

// An image as the program holds it after loading: band limits decoded (and
// repaired), then set by the band list entry.
struct Loaded
{
    RadioData data;
    Bands bands;
};

Loaded load(const RadioData &image)
{
    Loaded l{image, {}};
    DecodeBandLimits(l.data, l.bands);
    LoadSet(l.data, l.bands);
    return l;
}

TextTable shown(const Loaded &l, Language language)
{
    TextTable table;
    ShowAllChannels(table, l.data, l.bands, language);
    return table;
}

// Imports `bytes` into `table`, the grid of `l` shown in `language`, and stores
// the grid, as the command-line import does.
RadioData imported(const Loaded &l, TextTable table, const QByteArray &bytes, Language language,
                   ChannelImport *result = nullptr)
{
    // A random image may show no channel at all: its export is still imported.
    const ChannelImport import =
        ReadChannelImport(bytes, QStringLiteral("random.csv"), table, l.bands, language, PartialImport::Allow);
    if (result)
        *result = import;
    RadioData data = l.data;
    if (!import.error.isEmpty())
        return data;
    ApplyChannelImport(import, table, data);
    StoreAllChannels(table, data, language);
    return data;
}

QString describe(quint32 seed, const QString &what)
{
    return QStringLiteral("seed %1: %2").arg(seed).arg(what);
}

Language languageOf(quint32 seed, int bit)
{
    return (seed >> bit) & 1 ? Language::Chinese : Language::English;
}

// Columns 1..8 of the rows that show a channel, with lockout left out: the
// shared layout has no lockout column.
QStringList channelsWithoutLockout(const TextTable &table)
{
    QStringList rows;
    for (int n = 1; n < CellTable::RowCount; ++n) {
        if (table.cellText(n, ChannelColumn::RxFreq).isEmpty())
            continue;
        QStringList cells{QString::number(n)};
        for (int c = ChannelColumn::RxFreq; c < ChannelColumn::Lockout; ++c)
            cells << table.cellText(n, c);
        rows << cells.join(QLatin1Char(','));
    }
    return rows;
}

} // namespace

class TestCsvProperties : public QObject
{
    Q_OBJECT
private slots:
    void generatedImagesShowChannels();
    void ownLayoutRoundTrips();
    void sharedLayoutRoundTrips();
};

// The generator is what makes the properties below worth anything: most
// images must show many channels, with odd tones among them.
void TestCsvProperties::generatedImagesShowChannels()
{
    int shownChannels = 0;
    int oddTones = 0;
    const QStringList toneTable = BuildToneTable(Language::English);
    for (quint32 seed = 1; seed <= 100; ++seed) {
        const TextTable table = shown(load(randomChannelImage(seed)), Language::English);
        for (int n = 1; n < CellTable::RowCount; ++n) {
            if (table.cellText(n, ChannelColumn::RxFreq).isEmpty())
                continue;
            ++shownChannels;
            oddTones += toneTable.contains(table.cellText(n, ChannelColumn::RxTone)) ? 0 : 1;
        }
    }
    QVERIFY2(shownChannels > 100 * 60, qPrintable(QString::number(shownChannels)));
    QVERIFY2(oddTones > 100 * 10, qPrintable(QString::number(oddTones)));
}

// Our layout: export never fails and import takes what it wrote; an import of
// an unchanged export stores what a load and save in the window stores; a
// second export is the first one, and so is every one after it.
void TestCsvProperties::ownLayoutRoundTrips()
{
    for (quint32 seed = 1; seed <= ImageCount; ++seed) {
        const Loaded l = load(randomChannelImage(seed));
        // The file may be written in one language and imported into a grid of the other.
        const Language exportLanguage = languageOf(seed, 0);
        const Language gridLanguage = languageOf(seed, 1);

        const TextTable grid = shown(l, gridLanguage);
        RadioData saved = l.data;
        StoreAllChannels(grid, saved, gridLanguage);

        const QByteArray first = FormatChannelCsv(exportLanguage == gridLanguage ? grid : shown(l, exportLanguage));
        ChannelImport import;
        const RadioData once = imported(l, grid, first, gridLanguage, &import);
        QVERIFY2(import.error.isEmpty(), qPrintable(describe(seed, import.error)));
        QVERIFY2(import.skipped.isEmpty(), qPrintable(describe(seed, import.skipped.join('\n'))));
        if (once != saved) {
            for (int a = 0; a < RadioData::Size; ++a) {
                QVERIFY2(once.at(a) == saved.at(a),
                         qPrintable(describe(seed, QStringLiteral("byte 0x%1 differs from a load and save").arg(a, 3, 16))));
            }
        }

        const Loaded second = load(once);
        const TextTable secondGrid = shown(second, gridLanguage);
        const QByteArray again
            = FormatChannelCsv(exportLanguage == gridLanguage ? secondGrid : shown(second, exportLanguage));
        QVERIFY2(again == first, qPrintable(describe(seed, QString::fromUtf8(again))));
        const RadioData twice = imported(second, secondGrid, again, gridLanguage);
        QVERIFY2(twice == once, qPrintable(describe(seed, QStringLiteral("second import changed bytes"))));
    }
}

// The shared layout: every channel export writes comes back with the same
// cells (but lockout, which the layout lacks); the channels it leaves out are
// exactly those whose tones the tone table does not hold, and each is named.
void TestCsvProperties::sharedLayoutRoundTrips()
{
    const QStringList toneTable = BuildToneTable(Language::English);
    for (quint32 seed = 1; seed <= ImageCount; ++seed) {
        const Loaded l = load(randomChannelImage(seed));
        const Language language = languageOf(seed, 0);
        const TextTable before = shown(l, language);
        const ChirpExport exported = FormatChirpCsv(before, language);

        ChannelImport import;
        const RadioData after = imported(l, before, exported.bytes, language, &import);
        QVERIFY2(import.error.isEmpty(), qPrintable(describe(seed, import.error)));
        QVERIFY2(import.skipped.isEmpty(), qPrintable(describe(seed, import.skipped.join('\n'))));
        QCOMPARE(import.layout, ChannelLayout::Chirp);

        QStringList expected;
        int leftOut = 0;
        const QStringList rows = channelsWithoutLockout(before);
        for (const QString &row : rows) {
            const QStringList cells = row.split(',');
            const bool tonesInTable = (cells.at(3) == NoToneText(language) || toneTable.contains(cells.at(3)))
                                      && (cells.at(4) == NoToneText(language) || toneTable.contains(cells.at(4)));
            if (tonesInTable)
                expected << row;
            else
                ++leftOut;
        }
        QCOMPARE(exported.leftOut.size(), leftOut);
        const QStringList got = channelsWithoutLockout(shown(load(after), language));
        QVERIFY2(got == expected, qPrintable(describe(seed, QString::fromUtf8(exported.bytes))));
    }
}

QTEST_GUILESS_MAIN(TestCsvProperties)
#include "tst_csvproperties.moc"
