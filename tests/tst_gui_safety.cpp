// File > Backups... and File > Compare with... of the main window, and the
// two dialogs behind them.
#include "ScriptedMain.h"
#include "GuiTestSupport.h"
#include "TestData.h"
#include "TestFiles.h"
#include "foundation/AppSettings.h"
#include "foundation/IniFile.h"
#include "app/MainWindow.h"
#include "channels/ui/ChannelPage.h"
#include "widgets/GridControl.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "data/MemoryMap.h"
#include "settings/FunctionSettings.h"
#include "tools/BackupStore.h"
#include "tools/ui/BackupsDialog.h"
#include "tools/ui/CompareDialog.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

using TestMain = ScriptedMain;

// The backups dialog with the file manager replaced by a counter.
class TestBackups : public BackupsDialog
{
public:
    using BackupsDialog::BackupsDialog;
    // Starts at zero for each dialog; backupsDialogLists expects exactly 1 after one click on
    // cmdOpenFolder.
    int foldersOpened = 0;

protected:
    // Clicking cmdOpenFolder lands here, so the test can count the request without opening any
    // window outside the test.
    void openFolder() override { ++foldersOpened; }
};

// Time stamp for the saved backups; the second backup is stamped 75 seconds later, so 10:31:02
// plus 1 min 15 s lists as 10:32:17.
const QDateTime Morning(QDate(2026, 12, 17), QTime(10, 31, 2));

} // namespace

class TestGuiSafety : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and dropped in cleanup, so each test starts from a folder holding only
    // radio.dat and the settings file.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Settings file, backup folder and factory image path all resolve inside the temporary folder.
    AppPaths paths() const { return AppPaths::inFolder(m_dir->path()); }
    // A VHF image with channels 1 and 2.
    RadioData vhfImage() const
    {
        // Band entry 0 is written into a copy of the factory image, which is why the backup list
        // shows this image as 136-174MHz while the plain factory image shows 400-480MHz.
        RadioData data = factoryImage();
        Bands bands;
        ApplyBandEntry(0, bands);
        EncodeBandLimits(data, bands);
        return WithChannels(data, {{"1", "145.50000"}, {"2", "146.52000"}});
    }

private slots:
    void init()
    {
        // From here the tests read shown message boxes from g_boxes.
        RecordBoxes();
        m_dir = std::make_unique<QTemporaryDir>();
        // A failed copy stops the test here instead of letting it run without radio.dat.
        QVERIFY(QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), path("radio.dat")));
        // The window title "Test CPS — untitled[*]" and the error box title "Test CPS" both come
        // from this SoftName.
        QVERIFY(WriteIniValue(SetupSection(), QStringLiteral("SoftName"), QStringLiteral("Test CPS"), paths().settingsFile));
    }
    void cleanup()
    {
        // Clears the message-box hook so no hook set for this test outlives it.
        SetMessageBoxHook(nullptr);
        // Deleting the QTemporaryDir removes the folder and everything the test wrote into it.
        m_dir.reset();
    }

    // The list shows each backup's date and time, read or write, channels and
    // band, newest first; the folder can be opened.
    void backupsDialogLists()
    {
        const BackupStore store(paths().backupFolder);
        QString error;
        QVERIFY(!store.save(factoryImage(), BackupKind::Read, Morning, &error).isEmpty());
        QVERIFY(!store.save(vhfImage(), BackupKind::Write, Morning.addSecs(75), &error).isEmpty());
        // The file's name carries the latest time, so it sorts first even though its contents
        // cannot be read, which leaves its channels and band as "?".
        writeFile(paths().backupFolder + "/2026-12-18_08-00-00_read.dat", "cut short");

        TestBackups dialog(paths().backupFolder, Language::English);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Backups"));
        QTreeWidget *list = dialog.backupList;
        QCOMPARE(list->topLevelItemCount(), 3);
        // Collects the text of the first four columns of a row: time, kind, channels, band.
        const auto row = [list](int i) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << list->topLevelItem(i)->text(c);
            return cells;
        };
        QCOMPARE(row(0), (QStringList{"2026-12-18 08:00:00", "read", "?", "?"}));
        QCOMPARE(row(1), (QStringList{"2026-12-17 10:32:17", "write", "2", "136-174MHz"}));
        QCOMPARE(row(2), (QStringList{"2026-12-17 10:31:02", "read", "0", "400-480MHz"}));
        QCOMPARE(list->headerItem()->text(3), QStringLiteral("Band"));
        QTest::mouseClick(dialog.cmdOpenFolder, Qt::LeftButton);
        QCOMPARE(dialog.foldersOpened, 1);

        // The folder "none" does not exist: the list then holds a single placeholder row and Open
        // stays disabled.
        TestBackups empty(path("none"), Language::Chinese);
        QCOMPARE(empty.windowTitle(), QStringLiteral("备份"));
        QCOMPARE(empty.backupList->topLevelItem(0)->text(0), QStringLiteral("还没有备份。"));
        QVERIFY(!empty.cmdOpen->isEnabled());
    }

    // File > Backups..., a backup chosen and opened: the window shows it, and
    // Save then asks for a name rather than changing the backup.
    void openingABackup()
    {
        QString error;
        const QString saved = BackupStore(paths().backupFolder).save(vhfImage(), BackupKind::Write, Morning, &error);
        // On failure the message printed is the error text that save filled in.
        QVERIFY2(!saved.isEmpty(), qPrintable(error));
        TestMain main(LoadSettings(paths().settingsFile), paths());
        main.show();
        QCOMPARE(main.action("backupsAction")->text(), QStringLiteral("&Backups..."));
        QCOMPARE(main.action("compareAction")->text(), QStringLiteral("Co&mpare with..."));
        // Set up before the action is triggered so it is in place when the dialog appears; ran()
        // then proves the dialog was shown at all.
        const WhenShown<BackupsDialog> shown1([](BackupsDialog *dialog) {
            dialog->backupList->setCurrentItem(dialog->backupList->topLevelItem(0));
            QTest::mouseClick(dialog->cmdOpen, Qt::LeftButton);
        });
        main.action("backupsAction")->trigger();
        QVERIFY(shown1.ran());
        QCOMPARE(main.radioData(), vhfImage());
        // Row 2, column 1 holds channel 2's frequency, so the grid was refilled from the opened
        // image.
        QCOMPARE(main.channelPage()->channelGrid()->TextMatrix(2, 1), QStringLiteral("146.52000"));
        // An empty current file and an untitled caption mean a later Save must ask for a name
        // instead of writing over the backup.
        QVERIFY(main.currentFile().isEmpty());
        QCOMPARE(main.windowTitle(), QStringLiteral("Test CPS — untitled[*]"));
        QVERIFY(g_boxes.isEmpty());
    }

    // File > Compare with... takes the pending edits first and lists the
    // differences with the chosen file; a file that is the same says so.
    void compareWithAFile()
    {
        TestMain main(LoadSettings(paths().settingsFile), paths());
        main.show();
        RadioData other = factoryImage();
        // The main window shows squelch 5, so this one changed byte gives the first difference
        // line below.
        other.set(MemoryMap::FuncSquelchAddr, 2);
        writeFile(path("other.dat"), other.toByteArray());
        // An edit still in the grid: channel 3 typed in, not yet stored.
        main.channelPage()->channelGrid()->SetTextMatrix(3, 1, QStringLiteral("446.00625"));
        // The open prompt is answered with this name instead of asking the user.
        main.openAnswers = {path("other.dat")};
        QStringList shown;
        QString caption;
        const WhenShown<CompareDialog> shown2([&](CompareDialog *dialog) {
            caption = dialog->windowTitle();
            for (int i = 0; i < dialog->differenceList->count(); ++i)
                shown << dialog->differenceList->item(i)->text();
            QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);
        });
        main.action("compareAction")->trigger();
        QVERIFY(shown2.ran());
        QCOMPARE(caption, QStringLiteral("Compare with other.dat"));
        // Two differences: the squelch byte, and channel 3, which was taken from the grid before
        // the comparison ran.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], QStringLiteral("Squelch Level: now 5, file has 2"));
        QVERIFY2(shown[1].startsWith(QStringLiteral("channel 3: now 446.00625 / ")), qPrintable(shown[1]));

        main.openAnswers = {paths().factoryImage};
        QString summary;
        const WhenShown<CompareDialog> shown3([&](CompareDialog *dialog) {
            summary = dialog->summaryLabel->text();
            // Closing the window directly ends the dialog as cmdClose does.
            dialog->close();
        });
        // The committed channel 3 is the one difference from the factory image.
        main.action("compareAction")->trigger();
        QVERIFY(shown3.ran());
        QCOMPARE(summary, QStringLiteral("Differences: 1"));

        // A file that cannot be read gives one critical box with the program name as title, and no
        // compare dialog.
        main.openAnswers = {path("missing.dat")};
        main.action("compareAction")->trigger();
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(g_boxes[0].title, QStringLiteral("Test CPS"));
    }

    void compareSame()
    {
        // An empty difference list gives the "same" summary and hides the list.
        CompareDialog same(QStringLiteral("a.dat"), {}, Language::Chinese);
        QCOMPARE(same.windowTitle(), QStringLiteral("比较：a.dat"));
        QCOMPARE(same.summaryLabel->text(), QStringLiteral("两份数据相同。"));
        QVERIFY(same.differenceList->isHidden());
    }
};

QTEST_MAIN(TestGuiSafety)
#include "tst_gui_safety.moc"
