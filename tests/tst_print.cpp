// The printed channel list: `fmcps-cli print` makes a PDF without a display
// whose text (pdftotext) holds every channel and every setting in either
// language; the pages fit A4 and Letter without a cell wrapping; a file name
// is printed as it stands, never read as markup.

#include "TestData.h"
#include "TestFiles.h"

#include "data/CellTable.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "data/MemoryMap.h"
#include "foundation/SystemPath.h"
#include "foundation/Texts.h"
#include "print/ChannelReport.h"
#include "print/ReportPages.h"
#include "tools/ShownImage.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>

namespace {

struct Run
{
    int code = -1;
    QString err;
};

// fmcps-cli with no display at all: no X, no Wayland, no platform chosen.
Run runCli(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(FMCPS_BIN_DIR "/fmcps-cli"), args);
    Run run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.code = process.exitCode();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Whether some line holds the texts one after the other, only blanks between.
bool hasLine(const QString &text, const QStringList &cells)
{
    QStringList escaped;
    for (const QString &cell : cells)
        escaped << QRegularExpression::escape(cell);
    const QRegularExpression line(QStringLiteral("(^|\\s)") + escaped.join(QStringLiteral("\\s+"))
                                      + QStringLiteral("(\\s|$)"),
                                  QRegularExpression::MultilineOption);
    return line.match(text).hasMatch();
}

// Channel n's frequencies in the fixtures: it receives 420.00625 + n / 2 MHz
// and transmits 5 MHz higher.
QString rxOf(int channel)
{
    return QString::number(420.00625 + channel * 0.5, 'f', 5);
}

QString txOf(int channel)
{
    return QString::number(425.00625 + channel * 0.5, 'f', 5);
}

// The factory image with all 99 channels, each on its own frequencies.
RadioData fullImage()
{
    ChannelRows rows;
    for (int channel = MemoryMap::FirstChannel; channel <= MemoryMap::LastChannel; ++channel)
        rows.append({QString::number(channel), rxOf(channel), txOf(channel)});
    return ImageWithChannels(rows);
}

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void pdfHoldsEveryChannelAndSetting_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("English") << "en";
        QTest::newRow("Chinese") << "zh";
    }
    void pdfHoldsEveryChannelAndSetting()
    {
        QFETCH(QString, lang);
        if (!havePdfText())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const Language language = lang == QLatin1String("zh") ? Language::Chinese : Language::English;
        const QString file = m_dir.filePath(QStringLiteral("radio99.dat"));
        const QString pdf = m_dir.filePath(lang + QStringLiteral(".pdf"));
        const RadioData data = fullImage();
        QString error;
        QVERIFY2(SaveDataFile(file, data, &error), qPrintable(error));

        const Run run =
            runCli({QStringLiteral("print"), file, QStringLiteral("-o"), pdf, QStringLiteral("--lang"), lang});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(readFile(pdf).startsWith("%PDF-"));
        const QString text = pdfText(pdf, true);
        QVERIFY(!text.isEmpty());

        // The title, the band and the count of channels.
        QVERIFY(text.contains(Tr(Texts::reportTitle, language).arg(QStringLiteral("radio99.dat"))));
        QVERIFY(text.contains(Tr(Texts::reportLabelValue, language)
                                  .arg(Tr(Texts::settingLabel[SettingList::Band], language), QStringLiteral("400-480MHz"))));
        QVERIFY(text.contains(Tr(Texts::reportChannels, language).arg(99)));

        // Every setting beside its value, as the settings page shows them.
        const ShownImage shown = ShowImage(data, language);
        for (const int list : SettingList::PageOrder) {
            const QString value = SettingListItems(list, language).value(shown.values.list[size_t(list)]);
            QVERIFY2(hasLine(text, {Tr(Texts::settingLabel[list], language), value}),
                     qPrintable(Tr(Texts::settingLabel[list], language)));
        }
        for (int check = 0; check < SettingCheck::Count; ++check) {
            const bool on = shown.values.check[size_t(check)] == 1;
            QVERIFY2(hasLine(text, {Tr(Texts::settingCheck[check], language),
                                    Tr(on ? Texts::reportOn : Texts::reportOff, language)}),
                     qPrintable(Tr(Texts::settingCheck[check], language)));
        }

        // Every channel on a line of its own: number, receive, transmit, the
        // tones and words as the grid shows them.
        for (int channel = MemoryMap::FirstChannel; channel <= MemoryMap::LastChannel; ++channel) {
            const QStringList cells{QString::number(channel), rxOf(channel), txOf(channel), NoToneText(language),
                                    NoToneText(language), Tr(Texts::wordWide, language)};
            QVERIFY2(hasLine(text, cells), qPrintable(cells.join(QLatin1Char(' '))));
        }

        // "Page n of m" on every page, the file name at the top of each.
        QString pattern = QRegularExpression::escape(Tr(Texts::reportPage, language));
        pattern.replace(QStringLiteral("\\%1"), QStringLiteral("(\\d+)"))
            .replace(QStringLiteral("\\%2"), QStringLiteral("(\\d+)"));
        const QRegularExpression footer(pattern);
        QList<int> pages;
        int total = 0;
        for (auto it = footer.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            pages << match.captured(1).toInt();
            total = match.captured(2).toInt();
        }
        QVERIFY(total >= 2);
        QCOMPARE(pages.size(), total);
        for (int page = 1; page <= total; ++page)
            QCOMPARE(pages.at(page - 1), page);
        QCOMPARE(int(text.count(QStringLiteral("radio99.dat"))), total + 1);   // the header of each page, the title
    }

    // Only the channels in use, unless --all asks for every row.
    void allRowsOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("in use") << false;
        QTest::newRow("--all") << true;
    }
    void allRowsOnlyWhenAsked()
    {
        QFETCH(bool, all);
        if (!havePdfText())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const RadioData data = ImageWithChannels({{QStringLiteral("7"), rxOf(7), txOf(7)}});
        const QString file = m_dir.filePath(QStringLiteral("one.dat"));
        const QString pdf = m_dir.filePath(QStringLiteral("one.pdf"));
        QString error;
        QVERIFY2(SaveDataFile(file, data, &error), qPrintable(error));
        QStringList args{QStringLiteral("print"), file, QStringLiteral("-o"), pdf};
        if (all)
            args << QStringLiteral("--all");
        const Run run = runCli(args);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QString text = pdfText(pdf, true);
        QVERIFY(hasLine(text, {QStringLiteral("7"), rxOf(7), txOf(7)}));
        QCOMPARE(text.contains(QStringLiteral("Channels (all 99 rows, 1 in use)")), all);
        QCOMPARE(text.contains(QStringLiteral("Channels (1)")), !all);
        // An empty row is its number alone.
        const QRegularExpression emptyRow(QStringLiteral("^\\s*98\\s*$"), QRegularExpression::MultilineOption);
        QCOMPARE(emptyRow.match(text).hasMatch(), all);
    }

    void usageAndOutputErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no -o") << QStringList{"print", "IN"} << 2 << "needs -o OUT.pdf";
        QTest::newRow("two files") << QStringList{"print", "IN", "IN", "-o", "OUT"} << 2 << "expects one data file";
        QTest::newRow("paper") << QStringList{"print", "IN", "-o", "OUT", "--paper", "a3"} << 2 << "unknown paper";
        QTest::newRow("output is a folder") << QStringList{"print", "IN", "-o", "DIR"} << 1 << "DIR";
        QTest::newRow("not a data file") << QStringList{"print", "SHORT", "-o", "OUT"} << 2 << "SHORT";
        // Qt's own options are words like any other: Qt never sees them.
        QTest::newRow("Qt's -platform") << QStringList{"print", "IN", "-o", "OUT", "-platform", "xcb"} << 2
                                        << "unknown option '-platform'";
        QTest::newRow("Qt's -platformpluginpath")
            << QStringList{"print", "IN", "-o", "OUT", "-platformpluginpath", "DIR"} << 2
            << "unknown option '-platformpluginpath'";
        QTest::newRow("Qt's -reverse") << QStringList{"print", "IN", "-o", "OUT", "-reverse"} << 2
                                       << "unknown option '-reverse'";
    }
    void usageAndOutputErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString in = m_dir.filePath(QStringLiteral("in.dat"));
        const QString shortFile = m_dir.filePath(QStringLiteral("short.dat"));
        QString error;
        QVERIFY(SaveDataFile(in, factoryImage(), &error));
        writeFile(shortFile, QByteArray(100, '\xFF'));
        const QString out = m_dir.filePath(QStringLiteral("never.pdf"));
        for (QString &word : args) {
            word.replace(QStringLiteral("IN"), in)
                .replace(QStringLiteral("SHORT"), shortFile)
                .replace(QStringLiteral("OUT"), out)
                .replace(QStringLiteral("DIR"), m_dir.path());
        }
        message.replace(QStringLiteral("SHORT"), shortFile).replace(QStringLiteral("DIR"), m_dir.path());
        const Run run = runCli(args);
        QCOMPARE(run.code, code);
        // The reason on a line of its own (Qt may note a missing XDG_RUNTIME_DIR first).
        const QRegularExpression reason(QStringLiteral("^fmcps-cli print: .*") + QRegularExpression::escape(message),
                                        QRegularExpression::MultilineOption);
        QVERIFY2(reason.match(run.err).hasMatch(), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(out));
    }

    // After "--" a word that Qt would take as its option (-platform) is a
    // file name like any other.
    void doubleDashEndsTheOptions()
    {
        QString error;
        QVERIFY(SaveDataFile(m_dir.filePath(QStringLiteral("-platform")), factoryImage(), &error));
        const QString pdf = m_dir.filePath(QStringLiteral("dash.pdf"));
        const QString folder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const Run run = runCli({QStringLiteral("print"), QStringLiteral("-o"), pdf, QStringLiteral("--"),
                                QStringLiteral("-platform")});
        QDir::setCurrent(folder);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // Laid out on A4 and on Letter, all 99 rows with the longest texts of
    // either language: the table keeps to the page and no cell wraps.
    void fitsA4AndLetter_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("A4, English") << int(QPageSize::A4) << false;
        QTest::newRow("A4, Chinese") << int(QPageSize::A4) << true;
        QTest::newRow("Letter, English") << int(QPageSize::Letter) << false;
        QTest::newRow("Letter, Chinese") << int(QPageSize::Letter) << true;
    }
    void fitsA4AndLetter()
    {
        QFETCH(int, paper);
        QFETCH(bool, chinese);
        const Language language = chinese ? Language::Chinese : Language::English;
        TextTable grid;
        for (int channel = MemoryMap::FirstChannel; channel <= MemoryMap::LastChannel; ++channel) {
            const QStringList cells{QStringLiteral("479.99375"), QStringLiteral("479.99375"),
                                    QStringLiteral("D754I"), QStringLiteral("254.1"),
                                    Tr(Texts::wordNarrow, language), Tr(Texts::wordDel, language),
                                    Tr(Texts::wordHigh, language), Tr(Texts::wordCarrier, language)};
            for (int column = ChannelColumn::RxFreq; column <= ChannelColumn::Lockout; ++column)
                grid.setCellText(channel, column, cells.at(column - 1));
        }
        ReportContent content;
        content.grid = &grid;
        content.values = ShowImage(factoryImage(), language).values;
        content.fileName = QStringLiteral("a-rather-long-name-of-a-data-file-kept-by-a-dealer.dat");
        content.language = language;
        content.allChannels = true;

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::PageSizeId(paper)), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        const std::unique_ptr<QTextDocument> document = BuildChannelReport(content);
        const ReportLayout layout = LayOutReport(*document, &writer);
        QVERIFY(layout.pageCount >= 2);
        QVERIFY(layout.document->size().width() <= layout.body.width() + 1);
        // Every cell of the settings and of the channel table on one line.
        for (QTextFrame *frame : layout.document->rootFrame()->childFrames()) {
            auto *table = qobject_cast<QTextTable *>(frame);
            QVERIFY(table);
            for (int row = 0; row < std::min(table->rows(), 3); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextBlock block = table->cellAt(row, column).firstCursorPosition().block();
                    QVERIFY2(block.layout()->lineCount() <= 1, qPrintable(block.text()));
                }
            }
        }
    }

    // A file name's line breaks, invisible formatting characters and bytes
    // that are not UTF-8 are printed escaped: in the title, the document's
    // title and the header of the page, so none can break the header's line
    // or show another name than the file's.
    void fileNameControlsAreEscaped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("printed");
        QTest::newRow("line break") << QStringLiteral("two\nlines.dat") << QStringLiteral("two\\x0Alines.dat");
        QTest::newRow("right-to-left override")
            << QStringLiteral("radio\u202Etad.exe") << QStringLiteral("radio\\u{202E}tad.exe");
        QTest::newRow("tab and escape") << QStringLiteral("a\tb\x1B[2J.dat") << QStringLiteral("a\\x09b\\x1B[2J.dat");
        QTest::newRow("byte that is not UTF-8")
            << PathFromSystem(QByteArray("caf\xE9.dat")) << QStringLiteral("caf\\xE9.dat");
    }
    void fileNameControlsAreEscaped()
    {
        QFETCH(QString, name);
        QFETCH(QString, printed);
        TextTable grid;
        ReportContent content;
        content.grid = &grid;
        content.fileName = name;
        const QString title = QStringLiteral("Radio memory: ") + printed;
        const std::unique_ptr<QTextDocument> document = BuildChannelReport(content);
        QCOMPARE(document->metaInformation(QTextDocument::DocumentTitle), title);
        QVERIFY(document->toPlainText().startsWith(title + QLatin1Char('\n')));
        if (!havePdfText())
            QSKIP("pdftotext (poppler-utils) is not installed");
        int pages = 0;
        const QString pdf = m_dir.filePath(QStringLiteral("escaped.pdf"));
        writeFile(pdf, ReportPdf(content, QPageSize(QPageSize::A4), &pages));
        QCOMPARE(pages, 1);
        // The header's line and the title.
        QCOMPARE(int(pdfText(pdf, true).count(printed)), 2);
    }

    // Text from outside goes into the document as text: a file name that
    // looks like markup is printed as it stands.
    void fileNameIsPlainText()
    {
        TextTable grid;
        ReportContent content;
        content.grid = &grid;
        content.fileName = QStringLiteral("<b>bold</b>&amp;.dat");
        const std::unique_ptr<QTextDocument> document = BuildChannelReport(content);
        QVERIFY(document->toPlainText().contains(QStringLiteral("Radio memory: <b>bold</b>&amp;.dat")));
        QVERIFY(document->toPlainText().contains(QStringLiteral("(no channels)")));
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
