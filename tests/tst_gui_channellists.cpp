// Channel lists in the window: File > Import channels... reads either CSV
// layout as one undo step and lists what it skipped; File > Export channels...
// writes the layout of the chosen file type. The menus are driven with their
// keys on the offscreen platform; file dialogs are answered from queues, or
// driven as real dialogs where the file type matters.
#include "GuiTestSupport.h"
#include "ScriptedMain.h"
#include "TestData.h"
#include "TestFiles.h"
#include "app/MainWindow.h"
#include "channels/ChannelCsv.h"
#include "channels/ui/ChannelPage.h"
#include "channels/ui/ChannelListReport.h"
#include "channels/ui/ImportPlacementDialog.h"
#include "data/ChannelBinding.h"
#include "widgets/GridControl.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace Col = ChannelColumn;

namespace {

using Window = ScriptedMain;

// What the user edits, as the window holds it.
struct Shown
{
    QByteArray image;
    QStringList cells;

    bool operator==(const Shown &o) const { return image == o.image && cells == o.cells; }
};

Shown shownBy(MainWindow &w)
{
    return {w.radioData().toByteArray(), w.channelPage()->cellTexts()};
}

// The factory image (band 400-480 MHz) with channels whose cells are given in
// English as the grid shows them: every duplex and tone form the shared layout
// knows, all of them in the tone table.
QByteArray channelImage(const ChannelRows &extra = {})
{
    return ImageWithChannels(ChannelRows{
                                 {"1", "440.00000", "440.00000", "None", "None", "Wide", "Add", "High", "Off"},
                                 {"2", "442.50000", "447.50000", "None", "88.5", "Narrow", "Add", "High", "Off"},
                                 {"3", "443.00000", "438.00000", "100.0", "100.0", "Wide", "Del", "Low", "Off"},
                                 {"4", "444.00000", "444.00000", "D023N", "D023N", "Wide", "Add", "High", "Off"},
                                 {"5", "445.00000", "445.00000", "D754I", "D023N", "Narrow", "Add", "Low", "Off"},
                                 {"6", "446.00625", "", "67.0", "None", "Narrow", "Add", "High", "Off"},
                                 {"12", "430.00000", "470.00000", "D155N", "127.3", "Wide", "Add", "High", "Off"},
                                 {"99", "479.97500", "479.97500", "None", "D411N", "Wide", "Del", "Low", "Off"},
                             } + extra)
        .toByteArray();
}

QByteArray fixture(const char *name)
{
    return readFile(QStringLiteral(FMCPS_SOURCE_DIR "/tests/csv/") + QLatin1String(name));
}

} // namespace

class TestChannelLists : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<Window> start(Language language = Language::English)
    {
        return StartScriptedMain(m_dir->path(), language, path("chan.dat"));
    }
    static GridControl *grid(MainWindow &w) { return w.channelPage()->channelGrid(); }
    static QString cells(MainWindow &w, int row) { return RowCells(w, row); }
    // Columns Rx Freq..BCL of rows 1..99: what a channel list carries.
    static QStringList listedCells(MainWindow &w)
    {
        QStringList rows;
        for (int row = 1; row <= 99; ++row)
            rows << cells(w, row);
        return rows;
    }
    static int channelCount(MainWindow &w)
    {
        int count = 0;
        for (int row = 1; row <= 99; ++row)
            count += grid(w)->TextMatrix(row, Col::RxFreq).isEmpty() ? 0 : 1;
        return count;
    }

    // Picks a File menu item as a user does: Alt+F, then its underlined letter.
    static void fileMenu(MainWindow &w, Qt::Key letter)
    {
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
        QMenu *fileMenu = Named<QMenu>(&w, "fileMenu");
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(fileMenu));
        QTest::keyClick(fileMenu, letter);
    }
    static void importChannels(MainWindow &w) { fileMenu(w, Qt::Key_I); }
    static void exportChannels(MainWindow &w) { fileMenu(w, Qt::Key_E); }

    // Imports `file` through the menu; the report dialog, when it shows, is
    // read and closed with OK. Returns its lines (empty when it did not show).
    static QStringList importAndReadReport(Window &w, const QString &file, QString *summary = nullptr)
    {
        QStringList lines;
        w.importAnswers << file;
        WhenShown<ChannelListReport> report([&](ChannelListReport *r) {
            for (int i = 0; i < r->lineList->count(); ++i)
                lines << r->lineList->item(i)->text();
            if (summary)
                *summary = r->summaryLabel->text();
            QTest::mouseClick(r->cmdOK, Qt::LeftButton);
        });
        importChannels(w);
        return lines;
    }

    // Puts a path into a file dialog's name box and presses Enter (typed key
    // by key, the box's completer would take the Enter).
    static void enterFileName(QFileDialog *dialog, const QString &file)
    {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(file);
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
    }

    // The file a `fmcps-cli import` of `csv` into chan.dat saves.
    QByteArray cliImport(const QString &csv)
    {
        QProcess cli;
        cli.start(QStringLiteral(FMCPS_BIN_DIR "/fmcps-cli"),
                  {QStringLiteral("import"), path("chan.dat"), csv, QStringLiteral("-o"), path("cli.dat")});
        if (!cli.waitForFinished(10000) || cli.exitCode() != 0)
            return "<fmcps-cli import failed>";
        return readFile(path("cli.dat"));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), path("radio.dat")));
        writeFile(path("chan.dat"), channelImage());
        RecordBoxes();
    }
    void cleanup()
    {
        SetMessageBoxHook(nullptr);
        m_dir.reset();
    }

    // The two items stand after Save As, in both languages.
    void menuItems()
    {
        auto w = start(Language::Chinese);
        const QList<QAction *> items = Named<QMenu>(w.get(), "fileMenu")->actions();
        QCOMPARE(items.indexOf(w->action("importChannelsAction")), items.indexOf(w->action("saveAsAction")) + 1);
        QCOMPARE(items.indexOf(w->action("exportChannelsAction")), items.indexOf(w->action("saveAsAction")) + 2);
        QCOMPARE(w->action("importChannelsAction")->text(), QStringLiteral("导入信道(&I)..."));
        w->action("englishAction")->trigger();
        QCOMPARE(w->action("exportChannelsAction")->text(), QStringLiteral("&Export channels..."));
    }

    // Each layout is imported through the menu as one step that marks the
    // memory modified: the grid holds the file's channels, every other channel
    // is deleted, and the saved memory is what `fmcps-cli import` saves. Rows
    // skipped and names dropped are listed in the report dialog, which also
    // says how many channels were replaced or deleted.
    void importEachLayout_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("sampleRow");
        QTest::addColumn<QString>("sampleCells");
        QTest::addColumn<QStringList>("reportLines");
        QTest::addColumn<QString>("status");

        QTest::newRow("shared layout, repeaters")
            << "uhf-repeaters.csv" << fixture("uhf-repeaters.csv") << 11 << 5
            << "443.30000 448.30000 D754I D754N Wide Del Low Off"
            << QStringList{"uhf-repeaters.csv:11: 145.5 MHz is outside the band 400-480 MHz",
                           "uhf-repeaters.csv:13: Mode DV cannot be stored",
                           "uhf-repeaters.csv:14: tone 69.4 is not in the tone table",
                           "uhf-repeaters.csv: 11 channel names dropped: the radio has no channel names"}
            << "Imported 11 channels from %1; 3 rows skipped; 6 channels replaced, 2 deleted";
        QStringList beyond;
        for (int line = 101; line <= 121; ++line)
            beyond << QStringLiteral("national-list.csv:%1: location %2 is beyond channel 99").arg(line).arg(line - 1);
        QTest::newRow("shared layout, more than 99 rows")
            << "national-list.csv" << fixture("national-list.csv") << 99 << 99
            << "432.47500 437.47500 None 123.0 Narrow Add High Off"
            << beyond + QStringList{"national-list.csv: 99 channel names dropped: the radio has no channel names"}
            << "Imported 99 channels from %1; 21 rows skipped; 8 channels replaced, 0 deleted";
        QTest::newRow("fmcps layout")
            << "mine.csv"
            << QByteArray("CH,Rx Freq,Tx Freq,Decode,Encode,W/N,Scan Add,Tx Power,BCL\r\n"
                          "3,446.1,446.1,None,67.0,Narrow,Del,Low,Carrier\r\n"
                          "40,450.00000,455.00000,D023N,D023N,Wide,Add,High,Off\r\n")
            << 2 << 3 << "446.10000 446.10000 None 67.0 Narrow Del Low Carrier" << QStringList()
            << "Imported 2 channels from %1; 1 channels replaced, 7 deleted";
    }
    void importEachLayout()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, channels);
        QFETCH(int, sampleRow);
        QFETCH(QString, sampleCells);
        QFETCH(QStringList, reportLines);
        QFETCH(QString, status);
        writeFile(path(file), content);
        auto w = start();

        QString summary;
        QCOMPARE(importAndReadReport(*w, path(file), &summary), reportLines);
        QCOMPARE(g_boxes.size(), 0);
        QCOMPARE(w->status(), status.arg(QDir::toNativeSeparators(path(file))));
        // Channels replaced or deleted are always told, in the dialog too.
        if (reportLines.isEmpty())
            QCOMPARE(summary, w->status());
        else
            QVERIFY2(summary.startsWith(w->status() + QLatin1Char('\n')), qPrintable(summary));
        QCOMPARE(channelCount(*w), channels);
        QCOMPARE(cells(*w, sampleRow), sampleCells);
        QCOMPARE(w->history()->count(), 1);
        QCOMPARE(w->history()->undoText(), QStringLiteral("Import ") + file);
        QVERIFY(w->isWindowModified());

        QVERIFY(w->document()->save());
        QCOMPARE(readFile(path("chan.dat")), cliImport(path(file)));
    }

    // Once the file is chosen the window asks where its channels go, Replace
    // all channels marked; the arrow keys and Enter choose. Each placement is
    // one undo step that keeps every channel it does not overwrite, and the
    // status says how many were replaced; Escape imports nothing.
    void placementChosenInTheDialog_data()
    {
        QTest::addColumn<QString>("choice");   // the button clicked; empty: Escape
        QTest::addColumn<QStringList>("channels");   // "row Rx Freq" after
        QTest::addColumn<QString>("status");
        const QStringList kept{"1 440.00000", "2 442.50000", "3 443.00000", "4 444.00000"};
        QTest::newRow("replace all")
            << "replaceButton" << QStringList{"1 450.10000", "2 450.20000"} << "Imported 2 channels from %1; 2 channels replaced, 6 deleted";
        QTest::newRow("empty rows")
            << "emptyRowsButton" << kept + QStringList{"5 445.00000", "6 446.00625", "7 450.10000", "8 450.20000", "12 430.00000", "99 479.97500"}
            << "Imported 2 channels from %1";
        QTest::newRow("from the current row")
            << "fromRowButton" << kept + QStringList{"5 450.10000", "6 450.20000", "12 430.00000", "99 479.97500"}
            << "Imported 2 channels from %1; 2 channels replaced, 0 deleted";
        QTest::newRow("cancelled") << QString() << QStringList() << QString();
    }
    void placementChosenInTheDialog()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, channels);
        QFETCH(QString, status);
        writeFile(path("two.csv"), "CH,Rx Freq\n1,450.1\n2,450.2\n");
        auto w = start();
        w->realPlacementDialog = true;
        const Shown before = shownBy(*w);
        grid(*w)->SetCurrentCell(5, Col::RxFreq);
        QString question;
        WhenShown<ImportPlacementDialog> dialog([&](ImportPlacementDialog *d) {
            question = d->findChild<QLabel *>()->text();
            QVERIFY(d->replaceButton()->isChecked());
            QCOMPARE(d->fromRowButton()->text(), QStringLiteral("From the current row (row 5) down (replacing the channels there)"));
            if (choice.isEmpty()) {
                QTest::keyClick(d, Qt::Key_Escape);
                return;
            }
            QTest::mouseClick(Named<QRadioButton>(d, choice.toLatin1()), Qt::LeftButton);
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        importAndReadReport(*w, path("two.csv"));
        QVERIFY(dialog.ran());
        QCOMPARE(question, QStringLiteral("Where do the channels of two.csv go?"));
        if (choice.isEmpty()) {
            QVERIFY(shownBy(*w) == before);
            QCOMPARE(w->history()->count(), 0);
            return;
        }
        QStringList shown;
        for (int row = 1; row <= 99; ++row) {
            if (!grid(*w)->TextMatrix(row, Col::RxFreq).isEmpty())
                shown << QString::number(row) + ' ' + grid(*w)->TextMatrix(row, Col::RxFreq);
        }
        QCOMPARE(shown, channels);
        QCOMPARE(w->status(), status.arg(QDir::toNativeSeparators(path("two.csv"))));
        QCOMPARE(w->history()->count(), 1);
        w->history()->undo();
        QVERIFY(shownBy(*w) == before);
        w->history()->setClean();
    }

    // Undo puts back the grid and the memory exactly as they were, step by
    // step: an edit left open in a cell is its own step, before the import.
    // Redo imports again.
    void undoRestoresEverything()
    {
        writeFile(path("uhf.csv"), fixture("uhf-repeaters.csv"));
        auto w = start();
        const Shown opened = shownBy(*w);
        grid(*w)->SetCurrentCell(7, 1);
        grid(*w)->view()->setFocus();
        QTest::keyClicks(grid(*w)->view(), QStringLiteral("4"));
        QTest::keyClicks(w->channelPage()->txtInput(), QStringLiteral("41.5"));   // left open

        importAndReadReport(*w, path("uhf.csv"));
        QCOMPARE(w->history()->count(), 2);
        const Shown imported = shownBy(*w);
        QCOMPARE(cells(*w, 7), QStringLiteral("446.00625  107.2 None Narrow Add Low Off"));

        // The window's keys reach it once it is active again after the report.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(grid(*w)->view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cells(*w, 7), QStringLiteral("441.50000 441.50000 None None Wide Add High Off"));
        QCOMPARE(w->status(), QStringLiteral("Undo: Import uhf.csv"));
        QTest::keyClick(grid(*w)->view(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(shownBy(*w) == opened);
        QVERIFY(!w->isWindowModified());
        QTest::keyClick(grid(*w)->view(), Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(grid(*w)->view(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(shownBy(*w) == imported);
        w->history()->setClean();
    }

    // A file that cannot be imported is refused with the reason in a critical
    // box; the grid, the memory and the history stay as they were. So is one
    // that would lose channels because its rows were skipped.
    void refusedFileChangesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "missing.csv" << QByteArray() << "missing.csv: ";
        QTest::newRow("a folder") << "folder.csv" << QByteArray() << "folder.csv is a folder, not a file";
        QTest::newRow("too large") << "big.csv" << QByteArray(MaxChannelFileBytes + 1, ' ') << "big.csv is too large";
        QTest::newRow("unknown word")
            << "bad.csv" << QByteArray("CH,Rx Freq,W/N\n1,446.00000,Wide\n2,446.10000,Broad\n") << "bad.csv:3: ";
        QTest::newRow("shared layout without Frequency")
            << "nofreq.csv" << QByteArray("Location,Name,Duplex\n1,A,\n") << "nofreq.csv:1: missing column 'Frequency'";
        QTest::newRow("not a channel list") << "notes.txt" << QByteArray("shopping list\nmilk\n") << "notes.txt:1: ";
        QTest::newRow("every row skipped")
            << "vhf.csv" << QByteArray("Location,Frequency\n1,145.5\n2,146.52\n")
            << "vhf.csv: no channel of the file could be imported (2 rows skipped); nothing was changed\n"
               "vhf.csv:2: 145.5 MHz is outside the band 400-480 MHz\n";
        QTest::newRow("rows skipped, fewer channels")
            << "few.csv" << QByteArray("Location,Frequency\n1,446.1\n2,146.52\n3,446.2\n")
            << "few.csv: 1 rows were skipped, so only 2 of the 8 channels would remain; nothing was changed\n"
               "few.csv:3: 146.52 MHz is outside the band 400-480 MHz";
        // A line of our layout is never held at the band's edge.
        QTest::newRow("our layout, outside the band")
            << "vhf-mine.csv" << QByteArray("CH,Rx Freq\n1,146.52\n")
            << "vhf-mine.csv: no channel of the file could be imported (1 rows skipped); nothing was changed\n"
               "vhf-mine.csv:2: 146.52 MHz is outside the band 400-480 MHz";
    }
    void refusedFileChangesNothing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        if (file == "folder.csv")
            QVERIFY(QDir(m_dir->path()).mkdir(file));
        else if (file != "missing.csv")
            writeFile(path(file), content);
        auto w = start();
        const Shown before = shownBy(*w);

        const QStringList lines = importAndReadReport(*w, path(file));
        QCOMPARE(lines, QStringList());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        QVERIFY2(g_boxes[0].text.contains(reason), qPrintable(g_boxes[0].text));
        QVERIFY(shownBy(*w) == before);
        QCOMPARE(w->history()->count(), 0);
        QVERIFY(!w->isWindowModified());
    }

    // Export then import through the window gives back the same channels, in
    // either layout and either language; the saved memory is the one the
    // channels came from.
    void exportImportRoundTrip_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("header");
        for (const auto &[layout, header] : {std::pair{ChannelLayout::Fmcps, "CH,Rx Freq,Tx Freq,"},
                                             std::pair{ChannelLayout::Chirp, "Location,Name,Frequency,Duplex,"}}) {
            for (const Language language : {Language::English, Language::Chinese}) {
                QTest::addRow("%s, %s", layout == ChannelLayout::Fmcps ? "fmcps" : "shared",
                              language == Language::English ? "English" : "Chinese")
                    << int(layout) << int(language) << header;
            }
        }
    }
    void exportImportRoundTrip()
    {
        QFETCH(int, layout);
        QFETCH(int, language);
        QFETCH(QString, header);
        auto w = start(Language(language));
        const QStringList channels = listedCells(*w);

        w->exportAnswers << Window::ExportChoice{path("out.csv"), ChannelLayout(layout)};
        WhenShown<ChannelListReport> noReport([](ChannelListReport *r) { r->reject(); });
        exportChannels(*w);
        QVERIFY(!noReport.ran());
        QCOMPARE(w->exportSuggested, path("chan.csv"));
        const QByteArray written = readFile(path("out.csv"));
        QVERIFY2(written.startsWith(header.toUtf8()), written.left(80).constData());
        QCOMPARE(written.count('\n'), 8 + 1);
        QCOMPARE(w->status(), PickText(Language(language), "已导出 8 个信道到 %1", "Exported 8 channels to %1")
                                            .arg(QDir::toNativeSeparators(path("out.csv"))));
        QVERIFY(!w->isWindowModified());

        w->action("newAction")->trigger();
        QCOMPARE(channelCount(*w), 0);
        QCOMPARE(importAndReadReport(*w, path("out.csv")), QStringList());
        QCOMPARE(listedCells(*w), channels);
        w->saveAnswers << path("again.dat");
        QVERIFY(w->document()->saveAs());
        QCOMPARE(readFile(path("again.dat")), readFile(path("chan.dat")));
    }

    // What the shared layout cannot carry is listed: a channel whose tone is
    // not in the tone table is left out, and the busy-channel lockout is
    // counted. Our own layout carries both.
    void exportListsWhatIsLeftOut()
    {
        writeFile(path("chan.dat"),
                  channelImage({{"20", "450.00000", "450.00000", "None", "259.9", "Wide", "Add", "High", "Off"},
                                     {"21", "451.00000", "451.00000", "None", "None", "Wide", "Add", "High", "Carrier"},
                                     {"22", "452.00000", "452.00000", "None", "None", "Wide", "Add", "High", "QTDcs"}}));
        auto w = start();
        QString summary;
        QStringList lines;
        w->exportAnswers << Window::ExportChoice{path("shared.csv"), ChannelLayout::Chirp}
                         << Window::ExportChoice{path("mine.csv"), ChannelLayout::Fmcps};
        {
            WhenShown<ChannelListReport> report([&](ChannelListReport *r) {
                summary = r->summaryLabel->text();
                for (int i = 0; i < r->lineList->count(); ++i)
                    lines << r->lineList->item(i)->text();
                QTest::keyClick(r->cmdOK, Qt::Key_Space);
            });
            exportChannels(*w);
            QVERIFY(report.ran());
        }
        QCOMPARE(lines, (QStringList{"channel 20 left out: tone 259.9 is not in the tone table",
                                     "The busy-channel lockout of 2 channels is not carried by this layout"}));
        const QString status = QStringLiteral("Exported 10 channels to %1; 1 channels left out")
                                   .arg(QDir::toNativeSeparators(path("shared.csv")));
        QCOMPARE(w->status(), status);
        QVERIFY(summary.startsWith(status));
        QCOMPARE(readFile(path("shared.csv")).count('\n'), 10 + 1);

        WhenShown<ChannelListReport> noReport([](ChannelListReport *r) { r->reject(); });
        exportChannels(*w);
        QVERIFY(!noReport.ran());
        QCOMPARE(readFile(path("mine.csv")).count('\n'), 11 + 1);
    }

    // The export takes what is typed in an open cell; a failed write says why
    // and leaves the file that was there untouched.
    void exportTakesPendingEditAndFailsSafely()
    {
        auto w = start();
        grid(*w)->SetCurrentCell(30, 1);
        grid(*w)->view()->setFocus();
        QTest::keyClicks(grid(*w)->view(), QStringLiteral("4"));
        QTest::keyClicks(w->channelPage()->txtInput(), QStringLiteral("60.5"));   // left open
        w->exportAnswers << Window::ExportChoice{path("out.csv"), ChannelLayout::Fmcps}
                         << Window::ExportChoice{path("no-such-folder/out.csv"), ChannelLayout::Fmcps};
        exportChannels(*w);
        QVERIFY(readFile(path("out.csv")).contains("\n30,460.50000,460.50000,"));
        QCOMPARE(w->history()->count(), 1);   // the typed cell

        exportChannels(*w);
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        QVERIFY2(g_boxes[0].text.startsWith(path("no-such-folder/out.csv") + QStringLiteral(": ")),
                 qPrintable(g_boxes[0].text));
        QVERIFY(!QFileInfo::exists(path("no-such-folder")));
        w->history()->setClean();
    }

    // With the real file dialogs: the file type chosen for an export picks its
    // layout (a name without a suffix gets .csv); the import takes any file
    // the dialog gives and tells the layout from the header.
    void fileTypePicksTheLayout_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("header");
        QTest::newRow("fmcps channels") << false << "CH,Rx Freq,";
        QTest::newRow("shared channel list") << true << "Location,Name,";
    }
    void fileTypePicksTheLayout()
    {
        QFETCH(bool, shared);
        QFETCH(QString, header);
        auto w = start();
        w->realDialogs = true;
        const QStringList channels = listedCells(*w);
        {
            WhenShown<QFileDialog> dialog([&](QFileDialog *d) {
                QCOMPARE(d->nameFilters().size(), 2);
                d->selectNameFilter(d->nameFilters().at(shared ? 1 : 0));
                enterFileName(d, path("list"));
            });
            exportChannels(*w);
            QVERIFY(dialog.ran());
        }
        QVERIFY(readFile(path("list.csv")).startsWith(header.toUtf8()));

        w->action("newAction")->trigger();
        {
            WhenShown<QFileDialog> dialog([&](QFileDialog *d) {
                enterFileName(d, path("list.csv"));
            });
            importChannels(*w);
            QVERIFY(dialog.ran());
        }
        QCOMPARE(listedCells(*w), channels);
        w->history()->setClean();
    }
};

QTEST_MAIN(TestChannelLists)
#include "tst_gui_channellists.moc"
