// The document's identity: which file Save writes to. A failed Open or Save As
// changes nothing; New, a Read and an opened backup make the document
// untitled; Backups > Open asks about unsaved changes as File > Open does.
#include "FileSizeLimit.h"
#include "GuiTestSupport.h"
#include "ScriptedMain.h"
#include "TestData.h"
#include "TestFiles.h"
#include "VirtualRadio.h"
#include "channels/ui/ChannelPage.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"
#include "foundation/AppSettings.h"
#include "link/EntryString.h"
#include "link/PortNames.h"
#include "settings/FunctionSettings.h"
#include "settings/ui/SettingsPage.h"
#include "tools/BackupStore.h"
#include "tools/ui/BackupsDialog.h"
#include "transfer/ui/TransferWindow.h"
#include "widgets/GridControl.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

using TestMain = ScriptedMain;

// The factory image with three UHF channels.
RadioData ChannelImage()
{
    return ImageWithChannels({{"1", "446.00625"}, {"2", "440.00000", "445.00000"}, {"5", "470.12500"}});
}

// What a test compares before and after a command that must change nothing.
struct Snapshot
{
    QByteArray image;
    QStringList cells;
    QString file;
    QString caption;
    bool modified;
    int steps;
    QString undoText;

    explicit Snapshot(const TestMain &w)
        : image(w.editor()->image().toByteArray()), cells(w.channelPage()->cellTexts()),
          file(w.currentFile()), caption(w.windowTitle()), modified(w.isModified()), steps(w.history()->count()),
          undoText(w.history()->undoText())
    {
    }
    bool operator==(const Snapshot &o) const
    {
        return image == o.image && cells == o.cells && file == o.file && caption == o.caption
               && modified == o.modified && steps == o.steps && undoText == o.undoText;
    }
};

} // namespace

class TestGuiDocument : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFolder> m_folder;
    QString path(const QString &name) const { return m_folder->path(name); }
    AppPaths paths() const { return m_folder->paths(); }
    std::unique_ptr<TestMain> start() { return m_folder->start(); }
    // a.dat opened, channel 5 made Low power: one step, not saved.
    std::unique_ptr<TestMain> startEditing()
    {
        auto w = start();
        [&] { QVERIFY(w->document()->openFile(path("a.dat"))); }();
        w->history()->apply({QStringLiteral("低"), QStringLiteral("Low")}, [&] {
            w->channelPage()->channelGrid()->SetTextMatrix(5, ChannelColumn::Power, QStringLiteral("Low"));
        });
        return w;
    }
    static uint8_t flagsOf(const QByteArray &image, int channel)
    {
        return uint8_t(image.at(MemoryMap::channelAddress(channel) + ChannelRecord::Flags));
    }

private slots:
    void init()
    {
        RecordBoxes();
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY(m_folder->valid());
        writeFile(path("a.dat"), ChannelImage().toByteArray());
    }
    void cleanup()
    {
        SetMessageBoxHook(nullptr);
        m_folder.reset();
    }

    // Ctrl+O on a file that is not a data file: the box says why, and the
    // image, grid, name, caption, "*" and history stay; the next Save still
    // writes the file that was open, never the one that failed.
    void failedOpenChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("CSV") << "channels.csv" << QByteArray("CH,Rx Freq,Tx Freq\n1,446.00625,446.00625\n");
        QTest::newRow("2048 bytes") << "half.dat" << QByteArray(2048, char(0x11));
        QTest::newRow("empty") << "empty.dat" << QByteArray();
    }
    void failedOpenChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        writeFile(path(name), content);
        auto w = startEditing();
        const Snapshot before(*w);
        QCOMPARE(before.caption, QStringLiteral("Test CPS — a.dat[*]"));

        g_answers = {MsgResult::Discard};
        w->openAnswers << path(name);
        w->action("openAction")->trigger();

        QCOMPARE(g_boxes.size(), 2);   // the question, then the reason
        QCOMPARE(g_boxes[1].icon, MsgIcon::Critical);
        QVERIFY(Snapshot(*w) == before);
        QVERIFY(w->isWindowModified());

        w->document()->save();
        QVERIFY(w->saveInitialPaths.isEmpty());   // no dialog: the name is known
        QCOMPARE(readFile(path(name)), content);
        QCOMPARE(flagsOf(readFile(path("a.dat")), 5) & 0x20, 0);
        QVERIFY(!w->isModified());
    }

    // Save As that fails keeps the document's name: the caption, the "*" and
    // the next Save stay with the file that was open.
    void failedSaveAsKeepsTheName_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("fileTooLarge");
        QTest::newRow("write fails") << "b.dat" << true;
        QTest::newRow("missing folder") << "no-such-folder/b.dat" << false;
        QTest::newRow("under /proc") << "/proc/fmcps-test.dat" << false;
        QTest::newRow("a folder") << "." << false;
    }
    void failedSaveAsKeepsTheName()
    {
        QFETCH(QString, target);
        QFETCH(bool, fileTooLarge);
        const QString chosen = target.startsWith(QLatin1Char('/')) ? target : path(target);
        auto w = startEditing();
        const Snapshot before(*w);
        w->saveAnswers << chosen;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (fileTooLarge)
                limit = std::make_unique<FileSizeLimit>(1000);
            QVERIFY(!w->document()->saveAs());
        }
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        // The commit the save began with is kept; the document is as it was.
        QCOMPARE(w->currentFile(), before.file);
        QCOMPARE(w->windowTitle(), before.caption);
        QVERIFY(w->isModified());
        QCOMPARE(w->history()->count(), before.steps);
        QVERIFY(!QFileInfo(chosen).isFile());
        QVERIFY(!QFile::exists(path("b.dat")));

        w->document()->save();
        QCOMPARE(w->saveInitialPaths.size(), 1);   // no second dialog
        QCOMPARE(flagsOf(readFile(path("a.dat")), 5) & 0x20, 0);
        // The dialog still starts beside the document.
        QCOMPARE(w->document()->dialogFolder(), m_folder->folder());
    }

    // New: an untitled document; Save asks for a name instead of replacing
    // the file that was open before.
    void newMakesAnUntitledDocument()
    {
        auto w = start();
        QVERIFY(w->document()->openFile(path("a.dat")));
        w->action("newAction")->trigger();
        QVERIFY(w->currentFile().isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Test CPS — untitled[*]"));
        QVERIFY(!w->isModified());
        QVERIFY(w->channelPage()->channelGrid()->TextMatrix(1, 1).isEmpty());

        w->channelPage()->channelGrid()->SetTextMatrix(1, 1, QStringLiteral("446.10000"));
        w->document()->save();   // the dialog is cancelled
        QCOMPARE(w->saveInitialPaths, QStringList{QString()});
        QCOMPARE(readFile(path("a.dat")), ChannelImage().toByteArray());
        w->saveAnswers << path("new.dat");
        QVERIFY(w->document()->save());
        QCOMPARE(w->windowTitle(), QStringLiteral("Test CPS — new.dat[*]"));
        QCOMPARE(readFile(path("a.dat")), ChannelImage().toByteArray());
    }

    // A completed Read: "untitled (read from radio)" with "*"; Save proposes
    // radio-YYYY-MM-DD.dat in the documents folder and never writes the file
    // that was open.
    void readMakesAnUntitledDocument()
    {
        VirtualRadio radio(DefaultEntryString());
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        radio.model().memory = WithChannels(factoryImage(), {{"7", "462.55000"}});
        QVERIFY(WriteIniValue(PortsSection(), PortKey(1), radio.devicePath(), paths().settingsFile));
        QVERIFY(WriteIniValue(SetupSection(), QStringLiteral("Port"), QStringLiteral("1"), paths().settingsFile));

        auto w = start();
        QVERIFY(w->document()->openFile(path("a.dat")));
        const WhenShown<TransferWindow> clone([](TransferWindow *t) { QTest::mouseClick(t->cmdStart, Qt::LeftButton); });
        w->action("readAction")->trigger();
        QVERIFY(clone.ran());
        QCOMPARE(w->channelPage()->channelGrid()->TextMatrix(7, 1), QStringLiteral("462.55000"));

        QVERIFY(w->currentFile().isEmpty());
        QVERIFY(w->document()->isFromRadio());
        QCOMPARE(w->windowTitle(), QStringLiteral("Test CPS — untitled (read from radio)[*]"));
        QVERIFY(w->isModified());

        w->document()->save();   // cancelled in the dialog
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(w->saveInitialPaths,
                 QStringList{QDir(w->document()->dialogFolder()).filePath(QStringLiteral("radio-%1.dat").arg(today))});
        QCOMPARE(readFile(path("a.dat")), ChannelImage().toByteArray());
        QVERIFY(w->isModified());

        // Undoing the Read keeps the document untitled: Save still asks.
        w->history()->undo();
        QVERIFY(w->currentFile().isEmpty());
        w->document()->save();
        QCOMPARE(w->saveInitialPaths.size(), 2);
        QCOMPARE(readFile(path("a.dat")), ChannelImage().toByteArray());

        // Chinese caption.
        w->action("chineseAction")->trigger();
        QCOMPARE(w->windowTitle(), QStringLiteral("Test CPS — 未命名（从对讲机读取）[*]"));
    }

    // Backups > Open, by its button or by a double click, asks Save / Don't
    // Save / Cancel before it replaces unsaved changes, as File > Open does.
    void backupsOpenAsksFirst_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<int>("answer");
        QTest::newRow("button, Cancel") << false << int(MsgResult::Cancel);
        QTest::newRow("double click, Cancel") << true << int(MsgResult::Cancel);
        QTest::newRow("button, Don't Save") << false << int(MsgResult::Discard);
        QTest::newRow("double click, Save") << true << int(MsgResult::Save);
    }
    void backupsOpenAsksFirst()
    {
        QFETCH(bool, doubleClick);
        QFETCH(int, answer);
        QString error;
        const RadioData backup = WithChannels(factoryImage(), {{"9", "433.50000"}});
        QVERIFY2(!BackupStore(paths().backupFolder).save(backup, BackupKind::Read, QDateTime::currentDateTime(), &error).isEmpty(),
                 qPrintable(error));
        auto w = startEditing();
        const Snapshot before(*w);
        g_answers = {MsgResult(answer)};
        const WhenShown<BackupsDialog> shown([doubleClick](BackupsDialog *dialog) {
            QTreeWidgetItem *item = dialog->backupList->topLevelItem(0);
            dialog->backupList->setCurrentItem(item);
            if (doubleClick) {
                const QPoint at = dialog->backupList->visualItemRect(item).center();
                QTest::mouseClick(dialog->backupList->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(dialog->backupList->viewport(), Qt::LeftButton, {}, at);
            } else {
                QTest::mouseClick(dialog->cmdOpen, Qt::LeftButton);
            }
            QVERIFY(!dialog->isVisible());
        });
        w->action("backupsAction")->trigger();
        QVERIFY(shown.ran());

        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].buttons, MsgButtons::SaveDiscardCancel);
        if (MsgResult(answer) == MsgResult::Cancel) {
            QVERIFY(Snapshot(*w) == before);
            return;
        }
        QCOMPARE(w->radioData(), backup);
        QVERIFY(w->currentFile().isEmpty());
        QVERIFY(!w->isModified());
        QCOMPARE(w->history()->count(), 0);
        // Saved at the question, or left as it was.
        QCOMPARE(flagsOf(readFile(path("a.dat")), 5) & 0x20, MsgResult(answer) == MsgResult::Save ? 0 : 0x20);
    }
};

QTEST_MAIN(TestGuiDocument)
#include "tst_gui_document.moc"
