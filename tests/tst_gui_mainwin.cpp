// The main window on real widgets: start-up, the file commands, the settings
// page, the language switch, the toolbar and status bar, shutdown.

#include "ScriptedMain.h"
#include "FileSizeLimit.h"
#include "WhenShown.h"
#include "foundation/AppSettings.h"
#include "foundation/Texts.h"
#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "widgets/GridControl.h"
#include "widgets/MessageBox.h"
#include "channels/ui/ChannelPage.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"
#include "settings/ui/SettingsPage.h"

#include "BuildConfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QFileDialog>
#include <QScrollBar>
#include <QStandardPaths>
#include "widgets/Twips.h"

#include <memory>

namespace {

struct ShownMessage
{
    MsgIcon icon;
    QString title;
    QString text;
};
QList<ShownMessage> g_messages;

MsgResult RecordMessage(QWidget *, MsgIcon icon, MsgButtons, const QString &title, const QString &text)
{
    g_messages.append({icon, title, text});
    return MsgResult::Ok;
}

using TestMain = ScriptedMain;

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The factory image with three channels in the 400-480 MHz band.
RadioData ImageWithChannels()
{
    RadioData data;
    data.assign(ReadAll(QStringLiteral(FMCPS_BIN_DIR "/radio.dat")));
    const struct
    {
        int channel;
        const char *rx, *tx, *rxTone, *txTone;
        uint8_t flags;
    } channels[] = {
        {1, "446.00625", "446.00625", "88.5", "88.5", 0x38},
        {2, "440.00000", "445.00000", "D023N", "None", 0x04},
        {5, "470.12500", "", "None", "D754I", 0x32},
    };
    for (const auto &c : channels) {
        const int row = MemoryMap::channelRow(c.channel);
        EncodeFreq(data, row, Receive, QString::fromLatin1(c.rx));
        EncodeFreq(data, row, Transmit, QString::fromLatin1(c.tx));
        EncodeTone(data, row, Receive, QString::fromLatin1(c.rxTone), Language::English);
        EncodeTone(data, row, Transmit, QString::fromLatin1(c.txTone), Language::English);
        data.set(row * 16 + ChannelRecord::Reserved12, 0x00);
        data.set(row * 16 + ChannelRecord::Flags, c.flags);
    }
    return data;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void writeIni(const QByteArray &text) { WriteAll(path("Radio.INI"), text); }
    std::unique_ptr<TestMain> start()
    {
        const AppPaths paths = AppPaths::inFolder(m_dir->path());
        auto window = std::make_unique<TestMain>(LoadSettings(paths.settingsFile), paths);
        window->countMemoryMap = true;
        window->show();
        return window;
    }
    QString cell(TestMain &w, int row, int col) { return w.channelPage()->channelGrid()->TextMatrix(row, col); }
    // Types into the receive frequency of a grid row: the first key opens the
    // cell editor, the rest goes to the editor.
    void typeIntoCell(GridControl *grid, int row, const QString &text)
    {
        grid->SetCurrentCell(row, 1);
        grid->view()->setFocus();
        QTest::keyClicks(grid->view(), text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), path("radio.dat")));
        writeIni("[Setup]\r\nSoftName=Test CPS\r\nLang=0\r\nPort=3\r\n");
        g_messages.clear();
        SetMessageBoxHook(&RecordMessage);
    }

    void cleanup()
    {
        SetMessageBoxHook(nullptr);
        m_dir.reset();
    }

    void startupShowsDefaultFile_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("Lang=0") << QByteArray("0") << false;
        QTest::newRow("Lang=1") << QByteArray("1") << true;
        QTest::newRow("Lang=2") << QByteArray("2") << false;
    }
    void startupShowsDefaultFile()
    {
        QFETCH(QByteArray, lang);
        QFETCH(bool, chinese);
        writeIni("[Setup]\r\nSoftName=Test CPS\r\nLang=" + lang + "\r\nPort=3\r\n");
        auto w = start();

        QVERIFY(g_messages.isEmpty());
        QCOMPARE(w->windowTitle(), chinese ? QStringLiteral("Test CPS — 未命名[*]") : QStringLiteral("Test CPS — untitled[*]"));
        QVERIFY(!w->isWindowModified());
        QVERIFY(w->currentFile().isEmpty());
        QCOMPARE(w->miChinese->isChecked(), chinese);
        QCOMPARE(w->miEnglish->isChecked(), !chinese);
        QVERIFY(w->miToolBar->isChecked());
        QVERIFY(w->miStatusBar->isChecked());
        QCOMPARE(w->pageTabs->currentIndex(), 0);
        QCOMPARE(w->statusText->text(), chinese ? QStringLiteral("准备") : QStringLiteral("Ready"));

        // The default file is in the image, its band decoded and selected.
        QCOMPARE(w->radioData().toByteArray(), ReadAll(path("radio.dat")));
        QCOMPARE(w->bands().BandLow[0], 400.0f);
        QCOMPARE(w->bands().BandHigh[1], 480.0f);
        SettingsPage *page = w->settingsPage();
        QCOMPARE(page->bandList()->count(), 3);
        QCOMPARE(page->bandList()->currentText(), QStringLiteral("400-480MHz"));
        QCOMPARE(page->list(SettingList::ScanMode)->currentIndex(), 1); // 0x800 = 0x99: scan mode CO
        QCOMPARE(page->list(SettingList::Tot)->currentText(), QStringLiteral("180"));
        QCOMPARE(page->list(SettingList::Voice)->currentText(), chinese ? QStringLiteral("英文") : QStringLiteral("English"));
    }

    void startupWithoutDefaultFileReportsAndGoesOn()
    {
        QVERIFY(QFile::remove(path("radio.dat")));
        auto w = start();
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages[0].icon, MsgIcon::Critical);
        QCOMPARE(g_messages[0].title, QStringLiteral("Test CPS"));
        QVERIFY(!g_messages[0].text.isEmpty());
        QCOMPARE(w->radioData(), RadioData());
        QCOMPARE(cell(*w, 1, 1), QString());
        // A commit with nothing shown on the page neither fails nor invents values.
        w->CommitEdits();
        QCOMPARE(w->radioData().at(MemoryMap::FuncSquelchAddr), uint8_t(0x00));
    }

    void erasedFunctionBytesShowFallbacksAndStoreClean()
    {
        RadioData data = ImageWithChannels();
        for (int address : {0x080, 0x081, 0x082, 0x083, 0x084, 0x800, 0x802, 0x804})
            data.set(address, 0xFF);
        WriteAll(path("erased.dat"), data.toByteArray());
        auto w = start();
        QVERIFY(w->openFile(path("erased.dat")));

        SettingsPage *page = w->settingsPage();
        QCOMPARE(page->list(SettingList::Voice)->currentText(), QStringLiteral("English"));
        QCOMPARE(page->list(SettingList::Squelch)->currentText(), QStringLiteral("5"));
        for (int i : {2, 3, 4, 6, 8, 9, 10})
            QCOMPARE(page->list(i)->currentIndex(), 0);
        for (int i = 0; i < 7; ++i)
            QVERIFY(page->checkBox(i)->isChecked());

        w->CommitEdits();
        const RadioData &image = w->radioData();
        QCOMPARE(image.at(0x080), uint8_t(0x7D));
        QCOMPARE(image.at(0x081), uint8_t(5));
        QCOMPARE(image.at(0x800), uint8_t(0xCC));
        for (int address : {0x082, 0x083, 0x084, 0x802, 0x804})
            QCOMPARE(image.at(address), uint8_t(0));
    }

    void foreignBitsSurviveACommit()
    {
        RadioData data = ImageWithChannels();
        data.set(0x080, 0x40);
        data.set(0x800, 0x04);
        WriteAll(path("foreign.dat"), data.toByteArray());
        auto w = start();
        QVERIFY(w->openFile(path("foreign.dat")));
        // Edits on the page reach the image only at the commit.
        w->settingsPage()->checkBox(SettingCheck::KeyLock)->setChecked(true);
        w->settingsPage()->list(SettingList::Squelch)->setCurrentIndex(9);
        QCOMPARE(w->radioData().at(0x800), uint8_t(0x04));

        w->CommitEdits();
        QCOMPARE(w->radioData().at(0x080), uint8_t(0x40));
        QCOMPARE(w->radioData().at(0x800), uint8_t(0x44));
        QCOMPARE(w->radioData().at(0x081), uint8_t(9));
    }

    void pickingABandStoresTheChannelsFirst_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<float>("low");
        QTest::addColumn<float>("high");
        QTest::addColumn<int>("lowTens");
        QTest::newRow("420-480MHz") << int(Qt::Key_Down) << "420-480MHz" << 420.0f << 480.0f << 0x42;
        QTest::newRow("136-174MHz") << int(Qt::Key_Up) << "136-174MHz" << 136.0f << 174.0f << 0x13;
    }
    void pickingABandStoresTheChannelsFirst()
    {
        QFETCH(int, key);
        QFETCH(QString, entry);
        QFETCH(float, low);
        QFETCH(float, high);
        QFETCH(int, lowTens);
        WriteAll(path("chan.dat"), ImageWithChannels().toByteArray());
        auto w = start();
        QVERIFY(w->openFile(path("chan.dat")));
        QCOMPARE(cell(*w, 1, 1), QStringLiteral("446.00625"));

        // An edit that lives only in the grid, stored under the old band limits.
        w->channelPage()->channelGrid()->SetTextMatrix(2, 7, QStringLiteral("High"));
        const uint8_t flagsBefore = w->radioData().at(MemoryMap::channelAddress(2) + ChannelRecord::Flags);
        QCOMPARE(flagsBefore & 0x20, 0);

        w->pageTabs->setCurrentIndex(1);
        QComboBox *band = w->settingsPage()->bandList();
        band->setFocus();
        QTest::keyClick(band, Qt::Key(key)); // the user picks a neighbouring entry
        QCOMPARE(band->currentText(), entry);

        QCOMPARE(w->radioData().at(MemoryMap::channelAddress(2) + ChannelRecord::Flags) & 0x20, 0x20);
        QCOMPARE(w->bands().BandLow[0], low);
        QCOMPARE(w->bands().BandHigh[0], high);
        QCOMPARE(w->bands().BandLow[1], low);
        QCOMPARE(w->bands().BandHigh[1], high);
        // No redraw: the rows stay as shown, even where they lie outside the new band.
        QCOMPARE(cell(*w, 2, 1), QStringLiteral("440.00000"));
        QCOMPARE(cell(*w, 1, 1), QStringLiteral("446.00625"));
        // The image's band bytes change only at the next commit.
        QCOMPARE(w->radioData().at(MemoryMap::BandLowTensAddr), uint8_t(0x40));
        w->CommitEdits();
        QCOMPARE(w->radioData().at(MemoryMap::BandLowTensAddr), uint8_t(lowTens));
    }

    void loadSelectsNoBandChoice()
    {
        // A refresh selects the band entry without storing the grid over the
        // freshly loaded image.
        WriteAll(path("chan.dat"), ImageWithChannels().toByteArray());
        RadioData narrow = ImageWithChannels();
        narrow.set(MemoryMap::BandLowTensAddr, 0x13);
        narrow.set(MemoryMap::BandHighTensAddr, 0x17);
        narrow.set(MemoryMap::BandUnitsAddr, 0x64);
        narrow.fill(MemoryMap::channelAddress(1), 16 * 5, 0xFF);
        EncodeFreq(narrow, MemoryMap::channelRow(3), Receive, QStringLiteral("145.50000"));
        EncodeFreq(narrow, MemoryMap::channelRow(3), Transmit, QStringLiteral("145.50000"));
        WriteAll(path("vhf.dat"), narrow.toByteArray());

        auto w = start();
        QVERIFY(w->openFile(path("chan.dat")));
        QVERIFY(w->openFile(path("vhf.dat")));
        QCOMPARE(w->settingsPage()->bandList()->currentText(), QStringLiteral("136-174MHz"));
        QCOMPARE(cell(*w, 1, 1), QString());
        QCOMPARE(cell(*w, 3, 1), QStringLiteral("145.50000"));
        QCOMPARE(w->radioData().toByteArray(), narrow.toByteArray());
    }

    void unreadableBandBytesFallBackTo400To480()
    {
        RadioData data = ImageWithChannels();
        data.set(MemoryMap::BandLowTensAddr, 0xAB);
        WriteAll(path("badband.dat"), data.toByteArray());
        auto w = start();
        QVERIFY(w->openFile(path("badband.dat")));
        QVERIFY(g_messages.isEmpty());
        QCOMPARE(w->radioData().at(MemoryMap::BandLowTensAddr), uint8_t(0x40));
        QCOMPARE(w->radioData().at(MemoryMap::BandHighTensAddr), uint8_t(0x48));
        QCOMPARE(w->settingsPage()->bandList()->currentText(), QStringLiteral("400-480MHz"));
        QCOMPARE(cell(*w, 1, 1), QStringLiteral("446.00625"));
    }

    void enterMovesTheFocusOnLikeTab()
    {
        auto w = start();
        w->pageTabs->setCurrentIndex(1);
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        SettingsPage *page = w->settingsPage();

        page->list(SettingList::Voice)->setFocus();
        QTest::keyClick(page->list(SettingList::Voice), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), page->list(SettingList::Volume));
        page->checkBox(SettingCheck::RogerTone)->setFocus();
        QTest::keyClick(page->checkBox(SettingCheck::RogerTone), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), page->bandList());
        // Enter changes no value on its way.
        const bool checked = page->checkBox(SettingCheck::DeepSaver)->isChecked();
        page->checkBox(SettingCheck::DeepSaver)->setFocus();
        QTest::keyClick(page->checkBox(SettingCheck::DeepSaver), Qt::Key_Return);
        QCOMPARE(page->checkBox(SettingCheck::DeepSaver)->isChecked(), checked);
        QCOMPARE(QApplication::focusWidget(), page->list(SettingList::LampInterval));
    }

    void languageSwitchKeepsEditsAndStoresTheSameBytes()
    {
        WriteAll(path("chan.dat"), ImageWithChannels().toByteArray());
        auto w = start();
        QVERIFY(w->openFile(path("chan.dat")));
        w->settingsPage()->list(SettingList::Backlight)->setCurrentIndex(2);  // backlight On, not yet committed

        // A cell edit left open: type a new receive frequency into row 3.
        GridControl *grid = w->channelPage()->channelGrid();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        typeIntoCell(grid, 3, QStringLiteral("450"));

        w->CommitEdits();
        const QByteArray englishBytes = w->radioData().toByteArray();
        const QString typed = cell(*w, 3, 1);
        QVERIFY(typed.startsWith(QStringLiteral("450")));
        // Re-open an edit so that the switch has to close it.
        typeIntoCell(grid, 4, QStringLiteral("460"));
        QVERIFY(QApplication::focusWidget() != grid->view()); // the editor is open
        const QStringList toolCaptions = [&] {
            QStringList captions;
            for (QAction *a : w->toolBar->actions())
                captions << a->text();
            return captions;
        }();

        w->miChinese->trigger();

        QVERIFY(w->miChinese->isChecked());
        QVERIFY(!w->miEnglish->isChecked());
        QCOMPARE(w->language(), Language::Chinese);
        QVERIFY(cell(*w, 4, 1).startsWith(QStringLiteral("460")));
        // Every visible word of the window is Chinese now.
        QCOMPARE(w->miFile->title(), QStringLiteral("文件(&F)"));
        QCOMPARE(w->miSaveAs->text(), QStringLiteral("另存为(&A)..."));
        QCOMPARE(w->miHelp->title(), QStringLiteral("帮助(&H)"));
        QCOMPARE(w->miEnglish->text(), QStringLiteral("英语"));
        QCOMPARE(w->statusText->text(), QStringLiteral("准备"));
        QCOMPARE(w->pageTabs->tabText(0), QStringLiteral("信道编辑"));
        QCOMPARE(w->pageTabs->tabText(1), QStringLiteral("功能设置"));
        QCOMPARE(cell(*w, 0, 1), QStringLiteral("接收频率"));
        QCOMPARE(cell(*w, 1, 5), QStringLiteral("宽"));
        QCOMPARE(cell(*w, 2, 8), QStringLiteral("QTDcs"));
        QCOMPARE(cell(*w, 2, 4), QStringLiteral("无"));
        QCOMPARE(w->settingsPage()->commonSetFrame()->title(), QStringLiteral("整机功能"));
        QCOMPARE(w->settingsPage()->label(8)->text(), QStringLiteral("超时禁发[秒]"));
        QCOMPARE(w->settingsPage()->checkBox(SettingCheck::KeyLock)->text(), QStringLiteral("键锁开"));
        QCOMPARE(w->settingsPage()->list(SettingList::Backlight)->currentText(), QStringLiteral("常开"));
        QCOMPARE(w->settingsPage()->list(SettingList::Tot)->currentText(), QStringLiteral("180"));
        // The toolbar keeps its captions.
        QStringList captionsAfter;
        for (QAction *a : w->toolBar->actions())
            captionsAfter << a->text();
        QCOMPARE(captionsAfter, toolCaptions);

        // The same table stored in Chinese gives the bytes stored in English
        // (apart from the edit of row 4 committed by the switch).
        w->CommitEdits();
        QByteArray chineseBytes = w->radioData().toByteArray();
        const int row4 = MemoryMap::channelAddress(4);
        QVERIFY(chineseBytes.mid(row4, 16) != englishBytes.mid(row4, 16));
        chineseBytes.replace(row4, 16, englishBytes.mid(row4, 16));
        QCOMPARE(chineseBytes, englishBytes);

        // And back to English.
        w->miEnglish->trigger();
        QCOMPARE(w->miFile->title(), QStringLiteral("&File"));
        QCOMPARE(cell(*w, 1, 5), QStringLiteral("Wide"));
        QCOMPARE(w->statusText->text(), QStringLiteral("Ready"));
    }

    // Texts that were plainly wrong: the key lock box locks the keys when
    // checked, and the third scan mode is "search".
    void settingsPageTextsSayWhatTheyDo_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("keyLock");
        QTest::addColumn<QStringList>("scanModes");
        QTest::newRow("English") << 0 << "Key Lock" << QStringList{"TO", "CO", "SE"};
        QTest::newRow("Chinese") << 1 << "键锁开" << QStringList{"时间", "载波", "搜索"};
    }
    void settingsPageTextsSayWhatTheyDo()
    {
        QFETCH(int, lang);
        QFETCH(QString, keyLock);
        QFETCH(QStringList, scanModes);
        writeIni("[Setup]\r\nSoftName=Test CPS\r\nLang=" + QByteArray::number(lang) + "\r\nPort=3\r\n");
        auto w = start();
        SettingsPage *page = w->settingsPage();
        QCOMPARE(page->checkBox(SettingCheck::KeyLock)->text(), keyLock);
        QStringList items;
        for (int i = 0; i < page->list(SettingList::ScanMode)->count(); ++i)
            items << page->list(SettingList::ScanMode)->itemText(i);
        QCOMPARE(items, scanModes);
    }

    void clickingTheCheckedLanguageDoesNothing()
    {
        writeIni("[Setup]\r\nSoftName=Test CPS\r\nLang=2\r\nPort=3\r\n");
        WriteAll(path("chan.dat"), ImageWithChannels().toByteArray());
        auto w = start();
        QVERIFY(w->openFile(path("chan.dat")));
        // Uncommitted changes show whether a commit or a redraw ran.
        w->channelPage()->channelGrid()->SetTextMatrix(1, 7, QStringLiteral("Low"));
        w->settingsPage()->list(SettingList::Squelch)->setCurrentIndex(0);
        w->statusText->setText(QStringLiteral("busy"));
        const QByteArray before = w->radioData().toByteArray();

        w->miEnglish->trigger();

        QVERIFY(w->miEnglish->isChecked());
        QVERIFY(!w->miChinese->isChecked());
        QCOMPARE(int(w->settings().langValue), 2);
        QCOMPARE(w->radioData().toByteArray(), before);
        QCOMPARE(cell(*w, 1, 7), QStringLiteral("Low"));
        QCOMPARE(w->settingsPage()->list(SettingList::Squelch)->currentIndex(), 0);
        QCOMPARE(w->statusText->text(), QStringLiteral("busy"));
    }

    void closingWritesLangAndPortOnly()
    {
        const QByteArray ini = "; installation\r\n[Setup]\r\nSoftName=Test CPS\r\nLang=0\r\nPort=3\r\n"
                               "Extra=keep me\r\n\r\n[Other]\r\nLang=9\r\n";
        writeIni(ini);
        auto w = start();
        w->miChinese->trigger();
        QCOMPARE(ReadAll(path("Radio.INI")), ini); // nothing written before closing
        w->miExit->trigger();
        QVERIFY(!w->isVisible());
        QByteArray expected = ini;
        expected.replace("Lang=0", "Lang=1");
        QCOMPARE(ReadAll(path("Radio.INI")), expected);
    }

    // Settings that cannot be written are reported once, in the current
    // language, and the window still closes.
    void unwritableSettingsAreReportedOnce()
    {
        WriteAll(path("config"), "a file where the settings folder should be");
        AppPaths paths = AppPaths::inFolder(m_dir->path());
        paths.settingsFile = path("config/fmcps/Radio.INI");
        TestMain w(LoadSettings(paths.settingsFile), paths);
        w.show();
        w.miChinese->trigger();
        w.miExit->trigger();
        QVERIFY(!w.isVisible());
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages[0].icon, MsgIcon::Exclamation);
        QCOMPARE(g_messages[0].title, QStringLiteral(FMCPS_DEFAULT_SOFTNAME));
        QVERIFY2(g_messages[0].text.startsWith(QStringLiteral("设置未能保存")), qPrintable(g_messages[0].text));
        QVERIFY2(g_messages[0].text.contains(path("config/fmcps")), qPrintable(g_messages[0].text));
        w.close();
        QCOMPARE(g_messages.size(), 1);
    }

    void failedSaveReportsAndKeepsTheOldFile()
    {
        auto w = start();
        const QByteArray old(4096, char(0x5A));
        WriteAll(path("old.dat"), old);
        w->saveAnswers << path("old.dat");

        // A file-size limit makes the write fail even for a privileged user.
        {
            FileSizeLimit limit(1000);
            QVERIFY(limit.active());
            w->onSave();
        }

        QCOMPARE(w->currentFile(), path("old.dat"));
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages[0].icon, MsgIcon::Critical);
        QCOMPARE(g_messages[0].title, QStringLiteral("Test CPS"));
        QVERIFY(!g_messages[0].text.isEmpty());
        QCOMPARE(ReadAll(path("old.dat")), old);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 3); // no temporary left

        // The same save works once the limit is gone.
        w->onSave();
        QCOMPARE(ReadAll(path("old.dat")), w->radioData().toByteArray());
    }

    void wrongLengthLoadChangesNothing_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("4095") << 4095;
        QTest::newRow("4097") << 4097;
    }
    void wrongLengthLoadChangesNothing()
    {
        QFETCH(int, size);
        WriteAll(path("chan.dat"), ImageWithChannels().toByteArray());
        WriteAll(path("bad.dat"), QByteArray(size, char(0x11)));
        auto w = start();
        w->openAnswers << path("chan.dat") << path("bad.dat");
        w->onOpen();
        w->settingsPage()->list(SettingList::Squelch)->setCurrentIndex(2); // uncommitted
        const QByteArray before = w->radioData().toByteArray();
        const Bands bands = w->bands();

        w->onOpen();

        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages[0].icon, MsgIcon::Critical);
        QCOMPARE(g_messages[0].title, QStringLiteral("Test CPS"));
        QCOMPARE(w->radioData().toByteArray(), before);
        QCOMPARE(w->bands().BandLow, bands.BandLow);
        QCOMPARE(w->bands().BandHigh, bands.BandHigh);
        QCOMPARE(cell(*w, 1, 1), QStringLiteral("446.00625"));
        QCOMPARE(w->settingsPage()->list(SettingList::Squelch)->currentIndex(), 2);
        // The chosen path stays current although its load failed.
        QCOMPARE(w->currentFile(), path("bad.dat"));
    }

    void openCancelThenSaveWritesTheFirstFile()
    {
        WriteAll(path("a.dat"), ImageWithChannels().toByteArray());
        auto w = start();
        w->openAnswers << path("a.dat") << QString();
        w->onOpen();
        w->onOpen(); // cancelled: nothing changes
        QCOMPARE(w->openAsked, 2);
        QCOMPARE(w->currentFile(), path("a.dat"));
        QVERIFY(g_messages.isEmpty());

        w->channelPage()->channelGrid()->SetTextMatrix(5, 7, QStringLiteral("Low"));
        w->onSave();
        QVERIFY(w->saveInitialPaths.isEmpty()); // no dialog
        const QByteArray saved = ReadAll(path("a.dat"));
        QCOMPARE(saved.size(), 4096);
        QCOMPARE(uint8_t(saved[MemoryMap::channelAddress(5) + ChannelRecord::Flags]), uint8_t(0x12));
    }

    void newAfterOpenThenSaveOverwritesTheOpenedFile()
    {
        WriteAll(path("a.dat"), ImageWithChannels().toByteArray());
        auto w = start();
        QVERIFY(w->openFile(path("a.dat")));
        w->onNew();
        QCOMPARE(cell(*w, 1, 1), QString());
        QCOMPARE(w->currentFile(), path("a.dat"));
        w->onSave();
        QCOMPARE(ReadAll(path("a.dat")), w->radioData().toByteArray());
        QCOMPARE(ReadAll(path("a.dat")).mid(0x100, 0x100), ReadAll(path("radio.dat")).mid(0x100, 0x100));
    }

    void saveAsUsesThePathAsChosen()
    {
        WriteAll(path("big"), QByteArray(5000, char(0x33)));
        auto w = start();
        // Save with no current file asks like Save As; cancelling changes nothing.
        w->onSave();
        QCOMPARE(w->saveInitialPaths, QStringList{QString()});
        QVERIFY(w->currentFile().isEmpty());

        w->saveAnswers << path("big");
        w->onSaveAs();
        QCOMPARE(w->currentFile(), path("big"));
        QCOMPARE(ReadAll(path("big")).size(), 4096);
        QVERIFY(!QFile::exists(path("big.dat")));

        // The next Save As starts from the current file.
        w->onSaveAs();
        QCOMPARE(w->saveInitialPaths.last(), path("big"));
        QCOMPARE(w->currentFile(), path("big"));
    }

    void toolbarRunsCommandsAndKeepsChineseCaptions()
    {
        auto w = start();
        QStringList captions;
        for (QAction *a : w->toolBar->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"新建(&N)", "打开(&O)", "保存(&S)", "", "撤销", "重做", "", "读频(&R)",
                                        "写频(&W)", "", "关于..."}));

        // The tools show their captions as given: "&" marks the access key, "..." stays.
        QStringList shown;
        for (QAction *a : w->toolBar->actions()) {
            if (auto *tool = qobject_cast<QToolButton *>(w->toolBar->widgetForAction(a)))
                shown << tool->text();
        }
        QCOMPARE(shown, (QStringList{"新建(&N)", "打开(&O)", "保存(&S)", "撤销", "重做", "读频(&R)", "写频(&W)", "关于..."}));

        // A click on the Open tool opens the file dialog.
        QAction *open = w->toolBar->actions().at(1);
        auto *button = qobject_cast<QToolButton *>(w->toolBar->widgetForAction(open));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(w->openAsked, 1);
        // Names are matched exactly; anything else does nothing.
        w->onToolClick(QStringLiteral("mi打开(o)"));
        w->onToolClick(QStringLiteral("barTool"));
        QCOMPARE(w->openAsked, 1);
        w->onToolClick(QStringLiteral("mi打开(O)"));
        QCOMPARE(w->openAsked, 2);
        // Its access key works as a click does (the button shows the click first).
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(w->openAsked, 3);
    }

    // Every tool has a tooltip in the current language, with its shortcut;
    // undo and redo name their step.
    void toolTipsFollowTheLanguage()
    {
        auto w = start();
        const auto tips = [&w] {
            QStringList list;
            for (QAction *a : w->toolBar->actions()) {
                if (!a->isSeparator())
                    list << a->toolTip();
            }
            return list;
        };
        QCOMPARE(tips(), (QStringList{"New: load the factory data (Ctrl+N)", "Open a data file (Ctrl+O)",
                                      "Save the data file (Ctrl+S)", "Undo (Ctrl+Z)", "Redo (Ctrl+Y)",
                                      "Read the radio (Ctrl+R)", "Write to the radio (Ctrl+W)",
                                      "About this program"}));
        w->settingsPage()->checkBox(SettingCheck::KeyBeep)->click();
        QCOMPARE(w->undoTool->toolTip(), QStringLiteral("Undo: Key Beep (Ctrl+Z)"));
        w->miChinese->trigger();
        QCOMPARE(tips(), (QStringList{"新建：载入出厂数据 (Ctrl+N)", "打开数据文件 (Ctrl+O)", "保存数据文件 (Ctrl+S)",
                                      "撤销：按键音 (Ctrl+Z)", "重做 (Ctrl+Y)", "从对讲机读频 (Ctrl+R)",
                                      "写频到对讲机 (Ctrl+W)", "关于本程序"}));
    }

    // Save As has Ctrl+Shift+S.
    void saveAsShortcut()
    {
        auto w = start();
        QCOMPARE(w->miSaveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->saveAnswers << path("as.dat");
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->saveInitialPaths.size(), 1);
        QCOMPARE(ReadAll(path("as.dat")), w->radioData().toByteArray());
    }

    // File > Recent Files: the files last opened or saved, newest first, up
    // to 8, kept in Radio.INI across a restart; one chosen opens as Open does,
    // one that is gone leaves the list.
    void recentFilesSurviveARestart()
    {
        for (int i = 1; i <= 9; ++i)
            WriteAll(path(QStringLiteral("f%1.dat").arg(i)), ImageWithChannels().toByteArray());
        {
            auto w = start();
            QCOMPARE(w->recentMenu->actions().size(), 1);
            QVERIFY(!w->recentMenu->actions().at(0)->isEnabled());   // "(none)"
            for (int i = 1; i <= 8; ++i)
                QVERIFY(w->openFile(path(QStringLiteral("f%1.dat").arg(i))));
            w->saveAnswers << path("f9.dat");
            QVERIFY(w->onSaveAs());
            QVERIFY(w->openFile(path("f5.dat")));
            w->miExit->trigger();
        }
        auto w = start();
        QStringList shown;
        for (QAction *a : w->recentMenu->actions())
            shown << a->text();
        QCOMPARE(shown, (QStringList{"&1 " + path("f5.dat"), "&2 " + path("f9.dat"), "&3 " + path("f8.dat"),
                                     "&4 " + path("f7.dat"), "&5 " + path("f6.dat"), "&6 " + path("f4.dat"),
                                     "&7 " + path("f3.dat"), "&8 " + path("f2.dat")}));

        // Changes are asked about first: Cancel keeps everything, Discard opens.
        w->settingsPage()->checkBox(SettingCheck::KeyBeep)->click();
        QVERIFY(w->isModified());
        SetMessageBoxHook([](QWidget *, MsgIcon, MsgButtons, const QString &, const QString &) {
            return MsgResult::Cancel;
        });
        w->recentMenu->actions().at(2)->trigger();
        QVERIFY(w->currentFile().isEmpty());
        QVERIFY(w->isModified());
        SetMessageBoxHook([](QWidget *, MsgIcon, MsgButtons, const QString &, const QString &) {
            return MsgResult::Discard;
        });
        w->recentMenu->actions().at(2)->trigger();
        SetMessageBoxHook(&RecordMessage);
        QCOMPARE(w->currentFile(), path("f8.dat"));
        QCOMPARE(cell(*w, 1, 1), QStringLiteral("446.00625"));
        QCOMPARE(w->recentMenu->actions().at(0)->text(), "&1 " + path("f8.dat"));

        QVERIFY(QFile::remove(path("f9.dat")));
        g_messages.clear();
        w->recentMenu->actions().at(2)->trigger();   // f9.dat
        QCOMPARE(g_messages.size(), 1);   // the load failure
        QCOMPARE(w->recentMenu->actions().size(), 7);
        for (QAction *a : w->recentMenu->actions())
            QVERIFY(!a->text().contains(QStringLiteral("f9.dat")));
    }

    // The file dialogs start in the current file's folder, else in the user's
    // documents, never in the program's folder.
    void fileDialogsStartNearTheUsersFiles()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
        WriteAll(path("sub/a.dat"), ImageWithChannels().toByteArray());
        const AppPaths paths = AppPaths::inFolder(m_dir->path());
        MainWindow w(LoadSettings(paths.settingsFile), paths);
        w.show();
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty() || !QDir(documents).exists())
            documents = QDir::homePath();
        QStringList seen;
        const auto answer = [&seen](QFileDialog *dialog) {
            seen << dialog->directory().absolutePath();
            dialog->reject();
        };
        {
            const WhenShown<QFileDialog> dialog(answer);
            w.miOpen->trigger();
            QVERIFY(dialog.ran());
        }
        QVERIFY(w.openFile(path("sub/a.dat")));
        for (QAction *command : {w.miOpen, w.miSaveAs}) {
            const WhenShown<QFileDialog> dialog(answer);
            command->trigger();
            QVERIFY(dialog.ran());
        }
        QCOMPARE(seen, (QStringList{QDir(documents).absolutePath(), path("sub"), path("sub")}));
    }

    void toolbarAndStatusBarToggles()
    {
        auto w = start();
        const int tabTop = w->centralPanel->mapTo(w.get(), QPoint()).y();
        const int statusTop = w->statusBar()->y();
        w->miToolBar->trigger();
        QVERIFY(!w->miToolBar->isChecked());
        QVERIFY(!w->toolBar->isVisible());
        QTRY_VERIFY(w->centralPanel->mapTo(w.get(), QPoint()).y() < tabTop);
        w->onToolBar();
        QVERIFY(w->miToolBar->isChecked());
        QVERIFY(w->toolBar->isVisible());
        QTRY_COMPARE(w->centralPanel->mapTo(w.get(), QPoint()).y(), tabTop);

        w->miStatusBar->trigger();
        QVERIFY(!w->statusBar()->isVisible());
        QTRY_COMPARE(w->centralPanel->mapTo(w.get(), QPoint()).y(), tabTop);
        w->onStatusBar();
        QVERIFY(w->statusBar()->isVisible());
        QTRY_COMPARE(w->statusBar()->y(), statusTop);
    }

    void statusBarPanels()
    {
        auto w = start();
        QCOMPARE(w->statusCaps->text(), QStringLiteral("CAPS"));
        QCOMPARE(w->statusNum->text(), QStringLiteral("NUM"));
        QCOMPARE(w->statusScrl->text(), QStringLiteral("SCRL"));
        // The offscreen platform cannot tell the lock states: all dimmed.
        QVERIFY(!w->statusCaps->isEnabled());
        QVERIFY(!w->statusNum->isEnabled());
        QVERIFY(!w->statusScrl->isEnabled());
    }

    // The tabs and the grid follow the window: a larger window shows more rows
    // and wider columns, the smallest one still every column whole; a hidden
    // toolbar or status bar gives its room to the grid.
    void theGridFollowsTheWindow()
    {
        auto w = start();
        // The designed size at start-up, within the screen (the offscreen
        // platform's screen is 800 pixels wide).
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QCOMPARE(w->size(), QSize(twips(14010), twips(9060)).boundedTo(screen).expandedTo(w->minimumSizeHint()));
        w->resize(twips(14010), twips(9060));
        QVERIFY(w->minimumSizeHint().width() <= 800);
        QVERIFY(w->minimumSizeHint().height() <= 600);
        GridControl *grid = w->channelPage()->channelGrid();
        QTableView *view = grid->view();
        const auto rowsShown = [view] { return view->viewport()->height() / view->rowHeight(0); };
        const auto everyColumnWhole = [grid, view] {
            return grid->CellRect(1, 8).right() < view->viewport()->geometry().right() + view->frameWidth()
                   && grid->CellRect(1, 8).width() == twips(1380) && view->horizontalScrollBar()->maximum() == 0;
        };
        QTRY_VERIFY(everyColumnWhole());
        const int designedRows = rowsShown();
        const int designedWidth = grid->ColWidth(1);

        w->resize(1600, 1000);
        QTRY_COMPARE(w->pageTabs->width(), w->centralPanel->width() - 2 * twips(120));
        QTRY_VERIFY(rowsShown() > designedRows + 15);
        QTRY_VERIFY(grid->ColWidth(1) > designedWidth + 80);
        QVERIFY(everyColumnWhole());

        w->resize(800, 600);
        QTRY_COMPARE(w->size(), QSize(800, 600));
        QTRY_VERIFY(everyColumnWhole());
        QVERIFY(grid->ColWidth(1) < designedWidth);
        const int rows = rowsShown();
        QVERIFY(rows >= 8);

        w->miToolBar->trigger();
        QTRY_VERIFY(rowsShown() > rows);
        w->miStatusBar->trigger();
        QTRY_VERIFY(rowsShown() > rows + 1);
        w->miToolBar->trigger();
        w->miStatusBar->trigger();
        QTRY_COMPARE(rowsShown(), rows);
    }

    void memoryMapHotKeyNeedsExactlyCtrlShiftAlt_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("opened");
        QTest::newRow("Ctrl+Shift+Alt+M") << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier) << 1;
        QTest::newRow("Ctrl+Alt+M") << int(Qt::ControlModifier | Qt::AltModifier) << 0;
        QTest::newRow("Ctrl+Shift+M") << int(Qt::ControlModifier | Qt::ShiftModifier) << 0;
        QTest::newRow("Ctrl+Shift+Alt+Meta+M")
            << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier) << 0;
    }
    void memoryMapHotKeyNeedsExactlyCtrlShiftAlt()
    {
        QFETCH(int, modifiers);
        QFETCH(int, opened);
        auto w = start();
        // Whichever control has the focus, the window sees the key first.
        QTest::keyClick(w->channelPage()->channelGrid()->view(), Qt::Key_M, Qt::KeyboardModifiers(modifiers));
        QTest::keyClick(w->settingsPage()->list(SettingList::Voice), Qt::Key_M, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w->memoryMapOpened, 2 * opened);
    }

    void ctrlKAndCtrlDAreHarmless()
    {
        WriteAll(path("chan.dat"), ImageWithChannels().toByteArray());
        auto w = start();
        QVERIFY(w->openFile(path("chan.dat")));
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        GridControl *grid = w->channelPage()->channelGrid();
        grid->SetCurrentCell(1, 1);
        grid->view()->setFocus();
        const QByteArray before = w->radioData().toByteArray();
        QTest::keyClick(grid->view(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(grid->view(), Qt::Key_D, Qt::ControlModifier);
        w->CommitEdits();
        QCOMPARE(w->radioData().toByteArray(), before);
        QCOMPARE(cell(*w, 1, 1), QStringLiteral("446.00625"));
    }

    void aboutBoxInBothLanguages_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("rights");
        QTest::newRow("English") << 0 << "About" << "Version  ：" << "OK" << "Copyright：";
        QTest::newRow("Chinese") << 1 << "关于" << "版本    ：" << "确定" << "版权：";
    }
    void aboutBoxInBothLanguages()
    {
        QFETCH(int, lang);
        QFETCH(QString, caption);
        QFETCH(QString, version);
        QFETCH(QString, ok);
        QFETCH(QString, rights);
        AboutBox about{LanguageFromLangValue(lang)};
        QCOMPARE(about.windowTitle(), caption);
        QCOMPARE(about.lblVersion->text(), version);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(about.versionNumberLabel->text()).hasMatch());
        QCOMPARE(about.okButton->text(), ok);
        QVERIFY(about.lblDescription->text().startsWith(rights));
        QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
        // Nothing overlaps.
        QVERIFY(!about.lblVersion->geometry().intersects(about.versionNumberLabel->geometry()));
        QVERIFY(about.rect().contains(about.okButton->geometry()));
        // The licence line, inside the box and clear of OK.
        QVERIFY(about.licenceLabel->text().endsWith(QStringLiteral("GPL-3.0-or-later")));
        QVERIFY(about.rect().contains(about.licenceLabel->geometry()));
        QVERIFY(!about.licenceLabel->geometry().intersects(about.okButton->geometry()));
        QVERIFY(!about.licenceLabel->geometry().intersects(about.lblDescription->geometry()));
    }

    void aboutFromTheMenuFollowsTheLanguageAndCloses()
    {
        auto w = start();
        w->miChinese->trigger();
        QString seen;
        const WhenShown<AboutBox> about([&](AboutBox *box) {
            seen = box->windowTitle();
            box->close(); // the close box does what OK does
        });
        w->miAbout->trigger();
        QVERIFY(about.ran());
        QCOMPARE(seen, QStringLiteral("关于"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_gui_mainwin.moc"
