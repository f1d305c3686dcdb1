// The main window on real widgets: start-up, the file commands, the settings
// page, the language switch, the toolbar and status bar, shutdown.

#include "FileSizeLimit.h"
#include "GuiTestSupport.h"
#include "ScriptedMain.h"
#include "TestData.h"
#include "TestFiles.h"
#include "foundation/AppSettings.h"
#include "foundation/Texts.h"
#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "widgets/GridControl.h"
#include "widgets/MessageBox.h"
#include "channels/ui/ChannelPage.h"
#include "data/MemoryMap.h"
#include "settings/ui/SettingsPage.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "tools/ShownImage.h"

#include "BuildConfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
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

using TestMain = ScriptedMain;

// The factory image with three channels in the 400-480 MHz band.
RadioData ChannelImage()
{
    // Each row gives the channel number and then grid columns 1 to 8 in order, starting with
    // receive and transmit frequency; fields left out take ImageWithChannels' defaults, which is
    // why row 1 later shows "Wide" in column 5. All three receive frequencies lie inside 400-480
    // MHz and outside 136-174 MHz, so picking 136-174 hides exactly three channels.
    return ImageWithChannels({{"1", "446.00625", "446.00625", "88.5", "88.5"},
                              {"2", "440.00000", "445.00000", "D023N", "None", "Narrow", "Del", "Low", "QTDcs"},
                              {"5", "470.12500", "", "None", "D754I", "Wide", "Del", "High", "Carrier"}});
}

// Tab 0 is the channel editing page and tab 1 the Function Setup page, as the Chinese tab texts
// checked in the language test show.
QTabWidget *pageTabs(const MainWindow &w)
{
    return Named<QTabWidget>(&w, "pageTabs");
}

// Menus are looked up by object name, for example "fileMenu", "helpMenu" or "recentMenu".
QMenu *menu(const MainWindow &w, const char *name)
{
    return Named<QMenu>(&w, name);
}

} // namespace

// Qt Test calls init() before and cleanup() after every private slot, and once per data row for
// slots with a _data function, so each case starts from a fresh folder with the default file and
// an English Radio.INI.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can make a new temporary folder and cleanup() can delete it,
    // with all its files, between test functions.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Valid only between init() and cleanup(), while m_dir holds a folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Overwrites the settings file that start() reads. It must therefore be called before start(),
    // because settings are loaded only when the window is built.
    void writeIni(const QByteArray &text) { writeFile(path("Radio.INI"), text); }
    // The window's paths all point into the test folder. The settings are loaded from Radio.INI
    // before construction, so whatever a test wrote with writeIni() is what the window starts
    // with. Returning a unique_ptr means the window is destroyed when the test function returns,
    // before cleanup() removes the folder it uses.
    std::unique_ptr<TestMain> start()
    {
        const AppPaths paths = AppPaths::inFolder(m_dir->path());
        auto window = std::make_unique<TestMain>(LoadSettings(paths.settingsFile), paths);
        window->countMemoryMap = true;
        window->show();
        return window;
    }
    // Row 0 is the header row (column 1 there reads "接收频率" in Chinese), and rows 1 to 99 hold the
    // channels.
    QString cell(TestMain &w, int row, int col) { return w.channelPage()->channelGrid()->TextMatrix(row, col); }
    // Types into the receive frequency of a grid row: the first key opens the
    // cell editor, the rest goes to the editor.
    void typeIntoCell(GridControl *grid, int row, const QString &text)
    {
        // Column 1 is the receive frequency.
        grid->SetCurrentCell(row, 1);
        grid->view()->setFocus();
        QTest::keyClicks(grid->view(), text.left(1));
        // This is sent after the first click, so the focus widget is the cell editor that the
        // first key opened. No commit key follows, which leaves the edit open. Callers rely on
        // that to check that a commit or a language switch closes it.
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }

private slots:
    // Copies the built default file, radio.dat, which the window loads at start-up. Lang=0 selects
    // English.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // QFile::copy refuses to overwrite an existing file, which is why a fresh folder per test
        // matters here.
        QVERIFY(QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), path("radio.dat")));
        writeIni("[Setup]\r\nSoftName=Test CPS\r\nLang=0\r\nPort=3\r\n");
        // From here on, message boxes are recorded in g_boxes, so each test can count and inspect
        // them.
        RecordBoxes();
    }

    // Clears the message box hook so that no answer or recording from one test leaks into the
    // next.
    void cleanup()
    {
        SetMessageBoxHook(nullptr);
        m_dir.reset();
    }

    // Lang=2 is neither 0 nor 1, and it behaves as English.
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

        QVERIFY(g_boxes.isEmpty());
        // The "[*]" is Qt's placeholder for the modified mark, so the title itself stays the same
        // whether or not the document is modified.
        QCOMPARE(w->windowTitle(), chinese ? QStringLiteral("Test CPS — 未命名[*]") : QStringLiteral("Test CPS — untitled[*]"));
        QVERIFY(!w->isWindowModified());
        QVERIFY(w->currentFile().isEmpty());
        QCOMPARE(w->action("chineseAction")->isChecked(), chinese);
        QCOMPARE(w->action("englishAction")->isChecked(), !chinese);
        QVERIFY(w->action("toolBarAction")->isChecked());
        QVERIFY(w->action("statusBarAction")->isChecked());
        QCOMPARE(pageTabs(*w)->currentIndex(), 0);
        QCOMPARE(w->status(), chinese ? QStringLiteral("准备") : QStringLiteral("Ready"));

        // The default file is in the image, its band decoded and selected.
        QCOMPARE(w->radioData().toByteArray(), readFile(path("radio.dat")));
        // The band bytes of the default file decode to a low edge of 400 and a high edge of 480
        // MHz.
        QCOMPARE(w->bands().BandLow[0], 400.0f);
        QCOMPARE(w->bands().BandHigh[1], 480.0f);
        SettingsPage *page = w->settingsPage();
        // The entries are ordered 136-174, 400-480 and 420-480 MHz. That is why Key_Up from
        // 400-480 reaches 136-174 and Key_Down reaches 420-480 in the band tests.
        QCOMPARE(page->bandList()->count(), 3);
        QCOMPARE(page->bandList()->currentText(), QStringLiteral("400-480MHz"));
        QCOMPARE(page->list(SettingList::ScanMode)->currentIndex(), 1); // 0x800 = 0x99: scan mode CO
        QCOMPARE(page->list(SettingList::Tot)->currentText(), QStringLiteral("180"));
        QCOMPARE(page->list(SettingList::Voice)->currentText(), chinese ? QStringLiteral("英文") : QStringLiteral("English"));
    }

    // Without radio.dat, the window reports a single critical box titled with SoftName. It then
    // starts with an empty image and an empty grid instead of giving up.
    void startupWithoutDefaultFileReportsAndGoesOn()
    {
        QVERIFY(QFile::remove(path("radio.dat")));
        auto w = start();
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(g_boxes[0].title, QStringLiteral("Test CPS"));
        QVERIFY(!g_boxes[0].text.isEmpty());
        // The image is compared with a default-constructed RadioData.
        QCOMPARE(w->radioData(), RadioData());
        QCOMPARE(cell(*w, 1, 1), QString());
        // A commit with nothing shown on the page neither fails nor invents values.
        w->editor()->CommitEdits();
        // The squelch byte stays 0, which shows that the commit wrote no fallback value into an
        // image the page never showed.
        QCOMPARE(w->radioData().at(MemoryMap::FuncSquelchAddr), uint8_t(0x00));
    }

    // Every function byte in this list is set to 0xFF, the value of erased memory. The page then
    // has to show a usable value for each control, and the commit has to overwrite every one of
    // these bytes with a value the page can read.
    void erasedFunctionBytesShowFallbacksAndStoreClean()
    {
        RadioData data = ChannelImage();
        for (int address : {0x080, 0x081, 0x082, 0x083, 0x084, 0x800, 0x802, 0x804})
            data.set(address, 0xFF);
        writeFile(path("erased.dat"), data.toByteArray());
        auto w = start();
        QVERIFY(w->document()->openFile(path("erased.dat")));

        SettingsPage *page = w->settingsPage();
        QCOMPARE(page->list(SettingList::Voice)->currentText(), QStringLiteral("English"));
        QCOMPARE(page->list(SettingList::Squelch)->currentText(), QStringLiteral("5"));
        // Each of these lists falls back to its first entry.
        for (int i : {2, 3, 4, 6, 8, 9, 10})
            QCOMPARE(page->list(i)->currentIndex(), 0);
        // All seven check boxes come up checked.
        for (int i = 0; i < 7; ++i)
            QVERIFY(page->checkBox(i)->isChecked());

        w->editor()->CommitEdits();
        const RadioData &image = w->radioData();
        // After the commit, none of the erased bytes is still 0xFF: each one holds the value the
        // page stands for.
        QCOMPARE(image.at(0x080), uint8_t(0x7D));
        QCOMPARE(image.at(0x081), uint8_t(5));
        QCOMPARE(image.at(0x800), uint8_t(0xCC));
        for (int address : {0x082, 0x083, 0x084, 0x802, 0x804})
            QCOMPARE(image.at(address), uint8_t(0));
    }

    // The bits set here are ones no control on the page shows. A commit has to merge the page's
    // values into them and must not overwrite the whole byte.
    void foreignBitsSurviveACommit()
    {
        RadioData data = ChannelImage();
        data.set(0x080, 0x40);
        data.set(0x800, 0x04);
        writeFile(path("foreign.dat"), data.toByteArray());
        auto w = start();
        QVERIFY(w->document()->openFile(path("foreign.dat")));
        // Edits on the page reach the image only at the commit.
        w->settingsPage()->checkBox(SettingCheck::KeyLock)->setChecked(true);
        w->settingsPage()->list(SettingList::Squelch)->setCurrentIndex(9);
        // The edits are not yet committed, so byte 0x800 still holds only the foreign 0x04.
        QCOMPARE(w->radioData().at(0x800), uint8_t(0x04));

        w->editor()->CommitEdits();
        QCOMPARE(w->radioData().at(0x080), uint8_t(0x40));
        // The foreign 0x04 survives next to the bit set by the key lock box, which gives 0x44.
        QCOMPARE(w->radioData().at(0x800), uint8_t(0x44));
        // The squelch list index (9) is stored as the byte value itself.
        QCOMPARE(w->radioData().at(0x081), uint8_t(9));
    }

    // Picking a band stores the rows as shown under the old band, then shows
    // the memory under the new one at once: channels outside it leave the
    // grid but stay in the memory, and the page says how many. One step.
    void pickingABandShowsTheMemoryUnderIt_data()
    {
        // Each row is one pick. key moves the focused band list one entry from 400-480 MHz, low
        // and high are the decoded edges afterwards, lowTens is the low-tens band byte after the
        // next commit, and hidden is the number of channels that fall outside the new band.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<float>("low");
        QTest::addColumn<float>("high");
        QTest::addColumn<int>("lowTens");
        QTest::addColumn<int>("hidden");
        // Here 420 MHz is written as 0x42 in the low-tens byte, and all three channels stay inside
        // the band.
        QTest::newRow("420-480MHz") << int(Qt::Key_Down) << "420-480MHz" << 420.0f << 480.0f << 0x42 << 0;
        // Here 136 MHz is written as 0x13, and all three channels (446, 440 and 470 MHz) fall
        // outside 136-174.
        QTest::newRow("136-174MHz") << int(Qt::Key_Up) << "136-174MHz" << 136.0f << 174.0f << 0x13 << 3;
    }
    void pickingABandShowsTheMemoryUnderIt()
    {
        QFETCH(int, key);
        QFETCH(QString, entry);
        QFETCH(float, low);
        QFETCH(float, high);
        QFETCH(int, lowTens);
        QFETCH(int, hidden);
        writeFile(path("chan.dat"), ChannelImage().toByteArray());
        auto w = start();
        QVERIFY(w->document()->openFile(path("chan.dat")));
        QCOMPARE(cell(*w, 1, 1), QStringLiteral("446.00625"));
        QLabel *note = w->settingsPage()->bandNote();
        // The note starts hidden because every channel lies inside 400-480 MHz.
        QVERIFY(note->isHidden());

        // An edit that lives only in the grid, stored under the old band limits.
        const QStringList cellsBefore = w->channelPage()->cellTexts();
        w->channelPage()->channelGrid()->SetTextMatrix(2, 7, QStringLiteral("High"));
        // Bit 0x20 of row 2's flags byte is clear now. Further down it is set after the band pick,
        // which proves that the grid-only "High" was stored before the band changed.
        const uint8_t flagsBefore = w->radioData().at(MemoryMap::channelAddress(2) + ChannelRecord::Flags);
        QCOMPARE(flagsBefore & 0x20, 0);

        // Showing the Function Setup tab is what makes the page build its controls.
        pageTabs(*w)->setCurrentIndex(1);
        QComboBox *band = w->settingsPage()->bandList();
        band->setFocus();
        // A key press on the focused combo box changes the entry the way a user would, unlike a
        // setCurrentIndex call made from code.
        QTest::keyClick(band, Qt::Key(key)); // the user picks a neighbouring entry
        QCOMPARE(band->currentText(), entry);

        QCOMPARE(w->radioData().at(MemoryMap::channelAddress(2) + ChannelRecord::Flags) & 0x20, 0x20);
        // Both entries of BandLow and BandHigh take the picked band.
        QCOMPARE(w->bands().BandLow[0], low);
        QCOMPARE(w->bands().BandHigh[0], high);
        QCOMPARE(w->bands().BandLow[1], low);
        QCOMPARE(w->bands().BandHigh[1], high);
        // The grid shows the memory under the new band, no stale rows.
        const ShownImage shown = ShowImage(w->editor()->committedImage(), Language::English);
        for (int row = 1; row <= 99; ++row) {
            for (int col = ChannelColumn::RxFreq; col <= ChannelColumn::Lockout; ++col)
                QCOMPARE(cell(*w, row, col), shown.grid.cellText(row, col));
        }
        // When channels are hidden, rows 1 and 2 show empty even though the memory still holds
        // them.
        QCOMPARE(cell(*w, 1, 1), hidden ? QString() : QStringLiteral("446.00625"));
        QCOMPARE(cell(*w, 2, 7), hidden ? QString() : QStringLiteral("High"));
        // The memory keeps the hidden channels.
        QCOMPARE(ChannelsOutsideBand(w->radioData(), w->bands()).hidden.size(), hidden);
        // Channel 1's first byte still matches the source image, so hiding a channel changed none
        // of its bytes.
        QCOMPARE(w->radioData().at(MemoryMap::channelAddress(1)), ChannelImage().at(MemoryMap::channelAddress(1)));
        QCOMPARE(note->isVisible(), hidden > 0);
        // The image's band bytes change only at the next commit.
        QCOMPARE(w->radioData().at(MemoryMap::BandLowTensAddr), uint8_t(0x40));
        if (hidden) {
            QCOMPARE(note->text(), QStringLiteral("Channels outside 136-174MHz: 3. They are kept in the memory but "
                                                  "hidden: their rows show empty (a channel typed into such a row "
                                                  "replaces the hidden one)."));
            // The note is rebuilt in the new language, with the count and the band filled in.
            w->action("chineseAction")->trigger();
            QVERIFY(note->text().startsWith(QStringLiteral("有 3 个信道不在 136-174MHz 内")));
            w->action("englishAction")->trigger();
        }

        // One step puts the band, the rows and the note back.
        QCOMPARE(w->history()->count(), 1);
        w->history()->undo();
        QCOMPARE(band->currentText(), QStringLiteral("400-480MHz"));
        QCOMPARE(w->channelPage()->cellTexts(), cellsBefore);
        QVERIFY(note->isHidden());
        w->history()->redo();
        QCOMPARE(band->currentText(), entry);
        QCOMPARE(note->isVisible(), hidden > 0);
        // After the commit the low-tens byte holds lowTens: 0x42 for 420 MHz or 0x13 for 136 MHz.
        w->editor()->CommitEdits();
        QCOMPARE(w->radioData().at(MemoryMap::BandLowTensAddr), uint8_t(lowTens));
    }

    // A channel whose transmit frequency lies outside the band picked: the
    // page says its Tx Freq shows empty and is cleared when stored.
    void bandNoteNamesTransmitFrequenciesCut()
    {
        // The receive frequency of 430 MHz lies inside 420-480, but the transmit frequency of 410
        // MHz does not.
        writeFile(path("chan.dat"), ImageWithChannels({{"1", "430.00000", "410.00000"}}).toByteArray());
        auto w = start();
        QVERIFY(w->document()->openFile(path("chan.dat")));
        pageTabs(*w)->setCurrentIndex(1);
        QComboBox *band = w->settingsPage()->bandList();
        band->setFocus();
        // One step down from 400-480 MHz is 420-480 MHz.
        QTest::keyClick(band, Qt::Key_Down);
        QCOMPARE(band->currentText(), QStringLiteral("420-480MHz"));
        QCOMPARE(cell(*w, 1, 1), QStringLiteral("430.00000"));
        // The receive frequency stays, and only the Tx Freq cell shows empty.
        QCOMPARE(cell(*w, 1, 2), QString());
        QCOMPARE(w->settingsPage()->bandNote()->text(),
                 QStringLiteral("Channels transmitting outside 420-480MHz: 1. Their Tx Freq shows empty and is "
                                "cleared when the memory is next saved or written."));
    }

    // A case with neither change is left out: the start-up test already covers a page that shows
    // the default file in English.
    void settingsPageFirstShownShowsTheDocument_data()
    {
        QTest::addColumn<bool>("openFile");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("file opened") << true << false;
        QTest::newRow("language switched") << false << true;
        QTest::newRow("file opened, language switched") << true << true;
    }
    // The Function Setup page makes its controls when first shown: what was
    // loaded and the language chosen before then are what it shows, down to
    // the line on the channels the band keeps out.
    void settingsPageFirstShownShowsTheDocument()
    {
        QFETCH(bool, openFile);
        QFETCH(bool, chinese);
        // The three channels lie outside 136-174 MHz; squelch 7, key lock set.
        RadioData vhf = ChannelImage();
        // Low tens 0x13 and high tens 0x17 set the band to 136-174 MHz, outside which all three
        // channels lie.
        vhf.set(MemoryMap::BandLowTensAddr, 0x13);
        vhf.set(MemoryMap::BandHighTensAddr, 0x17);
        vhf.set(MemoryMap::BandUnitsAddr, 0x64);
        vhf.set(MemoryMap::FuncSquelchAddr, 7);
        writeFile(path("vhf.dat"), vhf.toByteArray());
        // The expected values go through the same decoding as the window, DecodeBandLimits
        // followed by LoadSet, applied to whichever image should be on show.
        RadioData shown = openFile ? vhf : factoryImage();
        Bands bands;
        DecodeBandLimits(shown, bands);
        const FunctionValues expected = LoadSet(shown, bands);

        auto w = start();
        // The squelch list does not exist before the page is first shown, so the file load and the
        // language switch happen while the page has no controls yet.
        QVERIFY(!w->findChild<QComboBox *>(QStringLiteral("squelchList")));   // not made yet
        if (openFile)
            QVERIFY(w->document()->openFile(path("vhf.dat")));
        if (chinese)
            w->action("chineseAction")->trigger();
        const Language lang = chinese ? Language::Chinese : Language::English;
        pageTabs(*w)->setCurrentIndex(1);

        QCOMPARE(Named<QGroupBox>(w.get(), "commonSetFrame")->title(), Tr(Texts::frameCommonSet, lang));
        QCOMPARE(Named<QLabel>(w.get(), "totListLabel")->text(), Tr(Texts::settingLabel[SettingList::Tot], lang));
        QCOMPARE(Named<QComboBox>(w.get(), "voiceList")->currentText(),
                 SettingListItems(SettingList::Voice, lang).at(expected.list[SettingList::Voice]));
        QCOMPARE(Named<QComboBox>(w.get(), "squelchList")->currentIndex(), expected.list[SettingList::Squelch]);
        QCOMPARE(Named<QCheckBox>(w.get(), "keyLockBox")->isChecked(), expected.check[SettingCheck::KeyLock] == 1);
        QCOMPARE(Named<QComboBox>(w.get(), "bandList")->currentText(),
                 openFile ? QStringLiteral("136-174MHz") : QStringLiteral("400-480MHz"));
        QCOMPARE(w->settingsPage()->values(), expected);
        QLabel *note = Named<QLabel>(w.get(), "bandNote");
        // Only the opened file narrows the band to 136-174 MHz, which hides the three channels and
        // makes the note appear.
        QCOMPARE(note->isVisible(), openFile);
        if (openFile)
            QCOMPARE(note->text(), Tr(Texts::bandHidesChannels, lang).arg(3).arg(QStringLiteral("136-174MHz")));
        // Building and filling the controls on first show must not count as an edit.
        QVERIFY(!w->isModified());
    }

    // The band list says where the band comes from, in both languages.
    void bandListSaysTheBandIsTheRadios()
    {
        auto w = start();
        QComboBox *band = w->settingsPage()->bandList();
        // Only the start of the tooltip is checked.
        QVERIFY(band->toolTip().startsWith(QStringLiteral("The band is the radio's own: a Read takes it from the "
                                                          "radio, and a Write never changes it.")));
        w->action("chineseAction")->trigger();
        QVERIFY(band->toolTip().startsWith(QStringLiteral("频段是对讲机本身的")));
    }

    // Opens a 400-480 MHz file first and then a 136-174 MHz file, so the refresh after the second
    // load has to change the selected band.
    void loadSelectsNoBandChoice()
    {
        // A refresh selects the band entry without storing the grid over the
        // freshly loaded image.
        writeFile(path("chan.dat"), ChannelImage().toByteArray());
        RadioData narrow = ChannelImage();
        narrow.set(MemoryMap::BandLowTensAddr, 0x13);
        narrow.set(MemoryMap::BandHighTensAddr, 0x17);
        narrow.set(MemoryMap::BandUnitsAddr, 0x64);
        // 16 * 5 bytes from channel 1 erase five 16-byte channel records, channels 1 to 5.
        // WithChannels then puts a 145.5 MHz channel back in slot 3.
        narrow.fill(MemoryMap::channelAddress(1), 16 * 5, 0xFF);
        narrow = WithChannels(narrow, {{"3", "145.50000"}});
        writeFile(path("vhf.dat"), narrow.toByteArray());

        auto w = start();
        QVERIFY(w->document()->openFile(path("chan.dat")));
        QVERIFY(w->document()->openFile(path("vhf.dat")));
        QCOMPARE(w->settingsPage()->bandList()->currentText(), QStringLiteral("136-174MHz"));
        QCOMPARE(cell(*w, 1, 1), QString());
        QCOMPARE(cell(*w, 3, 1), QStringLiteral("145.50000"));
        // The image in memory equals the file byte for byte. If the refresh had stored the
        // previous grid rows, this comparison would fail.
        QCOMPARE(w->radioData().toByteArray(), narrow.toByteArray());
    }

    void unreadableBandBytesFallBackTo400To480()
    {
        RadioData data = ChannelImage();
        // 0xAB cannot be read as a band byte.
        data.set(MemoryMap::BandLowTensAddr, 0xAB);
        writeFile(path("badband.dat"), data.toByteArray());
        auto w = start();
        QVERIFY(w->document()->openFile(path("badband.dat")));
        // The fallback happens without a message box.
        QVERIFY(g_boxes.isEmpty());
        // Both band bytes are rewritten to the 400-480 MHz values, 0x40 and 0x48, so the image
        // agrees with the band list.
        QCOMPARE(w->radioData().at(MemoryMap::BandLowTensAddr), uint8_t(0x40));
        QCOMPARE(w->radioData().at(MemoryMap::BandHighTensAddr), uint8_t(0x48));
        QCOMPARE(w->settingsPage()->bandList()->currentText(), QStringLiteral("400-480MHz"));
        QCOMPARE(cell(*w, 1, 1), QStringLiteral("446.00625"));
    }

    void enterMovesTheFocusOnLikeTab()
    {
        auto w = start();
        pageTabs(*w)->setCurrentIndex(1);
        // Without an active window there is no focus widget, and the focus checks below would read
        // null.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        SettingsPage *page = w->settingsPage();

        page->list(SettingList::Voice)->setFocus();
        QTest::keyClick(page->list(SettingList::Voice), Qt::Key_Return);
        // Return moves the focus from the voice list to the volume list, the way Tab would.
        QCOMPARE(QApplication::focusWidget(), page->list(SettingList::Volume));
        page->list(SettingList::LampInterval)->setFocus();
        QTest::keyClick(page->list(SettingList::LampInterval), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), page->checkBox(SettingCheck::KeyLock));
        // Enter changes no value on its way.
        const bool checked = page->checkBox(SettingCheck::DeepSaver)->isChecked();
        page->checkBox(SettingCheck::RogerTone)->setFocus();
        // Key_Enter with KeypadModifier is the keypad's Enter key, as opposed to Return. Both have
        // to move the focus.
        QTest::keyClick(page->checkBox(SettingCheck::RogerTone), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), page->checkBox(SettingCheck::DeepSaver));
        QTest::keyClick(page->checkBox(SettingCheck::DeepSaver), Qt::Key_Return);
        // Return on a check box moves on without toggling it.
        QCOMPARE(page->checkBox(SettingCheck::DeepSaver)->isChecked(), checked);
        QCOMPARE(QApplication::focusWidget(), page->bandList());
    }

    void languageSwitchKeepsEditsAndStoresTheSameBytes()
    {
        writeFile(path("chan.dat"), ChannelImage().toByteArray());
        auto w = start();
        QVERIFY(w->document()->openFile(path("chan.dat")));
        // Index 2 is "On", which the Chinese list later shows as "常开". That proves the uncommitted
        // choice survives the switch.
        w->settingsPage()->list(SettingList::Backlight)->setCurrentIndex(2);  // backlight On, not yet committed

        // A cell edit left open: type a new receive frequency into row 3.
        GridControl *grid = w->channelPage()->channelGrid();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The typed edit is left open so that the commit below has to close it first.
        typeIntoCell(grid, 3, QStringLiteral("450"));

        // This closes the open row 3 edit and stores it, giving the English baseline bytes.
        w->editor()->CommitEdits();
        const QByteArray englishBytes = w->radioData().toByteArray();
        const QString typed = cell(*w, 3, 1);
        QVERIFY(typed.startsWith(QStringLiteral("450")));
        // Re-open an edit so that the switch has to close it.
        typeIntoCell(grid, 4, QStringLiteral("460"));
        QVERIFY(QApplication::focusWidget() != grid->view()); // the editor is open
        const QStringList toolCaptions = [&] {
            QStringList captions;
            for (QAction *a : Named<QToolBar>(w.get(), "barTool")->actions())
                captions << a->text();
            return captions;
        }();

        // The language switch has to close the row 4 editor without losing what was typed.
        w->action("chineseAction")->trigger();

        QVERIFY(w->action("chineseAction")->isChecked());
        QVERIFY(!w->action("englishAction")->isChecked());
        QCOMPARE(w->language(), Language::Chinese);
        QVERIFY(cell(*w, 4, 1).startsWith(QStringLiteral("460")));
        // Every visible word of the window is Chinese now.
        QCOMPARE(menu(*w, "fileMenu")->title(), QStringLiteral("文件(&F)"));
        QCOMPARE(w->action("saveAsAction")->text(), QStringLiteral("另存为(&A)..."));
        QCOMPARE(menu(*w, "helpMenu")->title(), QStringLiteral("帮助(&H)"));
        QCOMPARE(w->action("englishAction")->text(), QStringLiteral("英语"));
        QCOMPARE(w->status(), QStringLiteral("准备"));
        QCOMPARE(pageTabs(*w)->tabText(0), QStringLiteral("信道编辑"));
        QCOMPARE(pageTabs(*w)->tabText(1), QStringLiteral("功能设置"));
        QCOMPARE(cell(*w, 0, 1), QStringLiteral("接收频率"));
        QCOMPARE(cell(*w, 1, 5), QStringLiteral("宽"));
        QCOMPARE(cell(*w, 2, 8), QStringLiteral("QTDcs"));
        QCOMPARE(cell(*w, 2, 4), QStringLiteral("无"));
        QCOMPARE(w->settingsPage()->commonSetFrame()->title(), QStringLiteral("整机功能"));
        QCOMPARE(w->settingsPage()->label(8)->text(), QStringLiteral("超时禁发[秒]"));
        QCOMPARE(w->settingsPage()->checkBox(SettingCheck::KeyLock)->text(), QStringLiteral("键锁开"));
        // The uncommitted backlight choice is still selected, now with its Chinese text.
        QCOMPARE(w->settingsPage()->list(SettingList::Backlight)->currentText(), QStringLiteral("常开"));
        QCOMPARE(w->settingsPage()->list(SettingList::Tot)->currentText(), QStringLiteral("180"));
        // The toolbar keeps its captions.
        QStringList captionsAfter;
        for (QAction *a : Named<QToolBar>(w.get(), "barTool")->actions())
            captionsAfter << a->text();
        QCOMPARE(captionsAfter, toolCaptions);

        // The same table stored in Chinese gives the bytes stored in English
        // (apart from the edit of row 4 committed by the switch).
        w->editor()->CommitEdits();
        QByteArray chineseBytes = w->radioData().toByteArray();
        const int row4 = MemoryMap::channelAddress(4);
        // Row 4's 16-byte record must differ, which shows that the switch committed the "460"
        // edit.
        QVERIFY(chineseBytes.mid(row4, 16) != englishBytes.mid(row4, 16));
        // Copying the English row 4 record into the Chinese bytes removes the one expected
        // difference. Any other difference left would come from storing in Chinese.
        chineseBytes.replace(row4, 16, englishBytes.mid(row4, 16));
        QCOMPARE(chineseBytes, englishBytes);

        // And back to English.
        w->action("englishAction")->trigger();
        QCOMPARE(menu(*w, "fileMenu")->title(), QStringLiteral("&File"));
        QCOMPARE(cell(*w, 1, 5), QStringLiteral("Wide"));
        QCOMPARE(w->status(), QStringLiteral("Ready"));
    }

    // Texts that were plainly wrong: the key lock box locks the keys when
    // checked, and the third scan mode is "search".
    void settingsPageTextsSayWhatTheyDo_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("keyLock");
        QTest::addColumn<QStringList>("scanModes");
        // Lang 0 is English and Lang 1 is Chinese. The scan mode texts are listed in list order.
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
        // Lang=2 shows English. Clicking English must not rewrite it to 0.
        writeIni("[Setup]\r\nSoftName=Test CPS\r\nLang=2\r\nPort=3\r\n");
        writeFile(path("chan.dat"), ChannelImage().toByteArray());
        auto w = start();
        QVERIFY(w->document()->openFile(path("chan.dat")));
        // Uncommitted changes show whether a commit or a redraw ran.
        w->channelPage()->channelGrid()->SetTextMatrix(1, 7, QStringLiteral("Low"));
        w->settingsPage()->list(SettingList::Squelch)->setCurrentIndex(0);
        Named<QLabel>(w.get(), "statusText")->setText(QStringLiteral("busy"));
        const QByteArray before = w->radioData().toByteArray();

        w->action("englishAction")->trigger();

        QVERIFY(w->action("englishAction")->isChecked());
        QVERIFY(!w->action("chineseAction")->isChecked());
        // langValue is still 2, so it was not normalised to 0.
        QCOMPARE(int(w->settings().langValue), 2);
        QCOMPARE(w->radioData().toByteArray(), before);
        QCOMPARE(cell(*w, 1, 7), QStringLiteral("Low"));
        QCOMPARE(w->settingsPage()->list(SettingList::Squelch)->currentIndex(), 0);
        QCOMPARE(w->status(), QStringLiteral("busy"));
    }

    // The INI holds a comment line, a key the program does not use, a blank line and a second
    // section with its own Lang key. Closing must change only the values of its own keys and leave
    // all of these as they are.
    void closingWritesLangAndPortOnly()
    {
        const QByteArray ini = "; installation\r\n[Setup]\r\nSoftName=Test CPS\r\nLang=0\r\nPort=3\r\n"
                               "Extra=keep me\r\n\r\n[Other]\r\nLang=9\r\n";
        writeIni(ini);
        auto w = start();
        // The Chinese choice is held in memory until exit, which the next check confirms by
        // finding the file unchanged.
        w->action("chineseAction")->trigger();
        QCOMPARE(readFile(path("Radio.INI")), ini); // nothing written before closing
        w->action("exitAction")->trigger();
        QVERIFY(!w->isVisible());
        QByteArray expected = ini;
        // QByteArray::replace changes every occurrence, but "Lang=0" occurs only once, because the
        // [Other] section holds Lang=9.
        expected.replace("Lang=0", "Lang=1");
        QCOMPARE(readFile(path("Radio.INI")), expected);
    }

    // Settings that cannot be written are reported once, in the current
    // language, and the window still closes.
    void unwritableSettingsAreReportedOnce()
    {
        // A plain file called "config" prevents the settings folder config/fmcps from being
        // created, so writing the settings has to fail.
        writeFile(path("config"), "a file where the settings folder should be");
        AppPaths paths = AppPaths::inFolder(m_dir->path());
        paths.settingsFile = path("config/fmcps/Radio.INI");
        // No Radio.INI exists at that path, so the settings come from defaults, which is why the
        // box title below is the default SoftName.
        TestMain w(LoadSettings(paths.settingsFile), paths);
        w.show();
        w.action("chineseAction")->trigger();
        w.action("exitAction")->trigger();
        QVERIFY(!w.isVisible());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Exclamation);
        QCOMPARE(g_boxes[0].title, QStringLiteral(FMCPS_DEFAULT_SOFTNAME));
        // The report comes in Chinese because the language was switched before exit.
        QVERIFY2(g_boxes[0].text.startsWith(QStringLiteral("设置未能保存")), qPrintable(g_boxes[0].text));
        QVERIFY2(g_boxes[0].text.contains(path("config/fmcps")), qPrintable(g_boxes[0].text));
        w.close();
        // Closing again after exit adds no second report.
        QCOMPARE(g_boxes.size(), 1);
    }

    void failedSaveReportsAndKeepsTheOldFile()
    {
        auto w = start();
        // The old file holds 4096 bytes of 0x5A, so a partial overwrite would show up as any other
        // byte.
        const QByteArray old(4096, char(0x5A));
        writeFile(path("old.dat"), old);
        // This is the answer queued for the save dialog that the next save opens.
        w->saveAnswers << path("old.dat");

        // A file-size limit makes the write fail even for a privileged user.
        {
            // 1000 bytes is below the 4096-byte image, so the write fails. The scope lifts the
            // limit again at the closing brace.
            FileSizeLimit limit(1000);
            QVERIFY(limit.active());
            // With no current file, save asks for a name the way Save As does.
            w->document()->save();
        }

        // The failed Save As named no file: the document stays untitled.
        QVERIFY(w->currentFile().isEmpty());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(g_boxes[0].title, QStringLiteral("Test CPS"));
        QVERIFY(!g_boxes[0].text.isEmpty());
        QCOMPARE(readFile(path("old.dat")), old);
        // The three files are radio.dat, Radio.INI and old.dat. Any fourth file would be a
        // temporary copy left behind by the failed write.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 3); // no temporary left

        // The same save works once the limit is gone.
        w->saveAnswers << path("old.dat");
        w->document()->save();
        QCOMPARE(readFile(path("old.dat")), w->radioData().toByteArray());
        QCOMPARE(w->currentFile(), path("old.dat"));
    }

    void wrongLengthLoadChangesNothing_data()
    {
        // 4096 bytes is the size of an image, as the saved files in other tests show, so these
        // rows test empty, one byte short and one byte over.
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("4095") << 4095;
        QTest::newRow("4097") << 4097;
    }
    void wrongLengthLoadChangesNothing()
    {
        QFETCH(int, size);
        writeFile(path("chan.dat"), ChannelImage().toByteArray());
        writeFile(path("bad.dat"), QByteArray(size, char(0x11)));
        auto w = start();
        // The answers are used in order: the first Open gets chan.dat and the second gets bad.dat.
        w->openAnswers << path("chan.dat") << path("bad.dat");
        w->action("openAction")->trigger();
        // This uncommitted choice has to survive the failed load unchanged.
        w->settingsPage()->list(SettingList::Squelch)->setCurrentIndex(2); // uncommitted
        const QByteArray before = w->radioData().toByteArray();
        const Bands bands = w->bands();

        w->action("openAction")->trigger();

        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(g_boxes[0].title, QStringLiteral("Test CPS"));
        QCOMPARE(w->radioData().toByteArray(), before);
        QCOMPARE(w->bands().BandLow, bands.BandLow);
        QCOMPARE(w->bands().BandHigh, bands.BandHigh);
        QCOMPARE(cell(*w, 1, 1), QStringLiteral("446.00625"));
        QCOMPARE(w->settingsPage()->list(SettingList::Squelch)->currentIndex(), 2);
        // The file that failed is not taken as the document's name.
        QCOMPARE(w->currentFile(), path("chan.dat"));
    }

    void openCancelThenSaveWritesTheFirstFile()
    {
        writeFile(path("a.dat"), ChannelImage().toByteArray());
        auto w = start();
        // An empty answer cancels the second Open.
        w->openAnswers << path("a.dat") << QString();
        w->action("openAction")->trigger();
        w->action("openAction")->trigger(); // cancelled: nothing changes
        QCOMPARE(w->openAsked, 2);
        QCOMPARE(w->currentFile(), path("a.dat"));
        QVERIFY(g_boxes.isEmpty());

        w->channelPage()->channelGrid()->SetTextMatrix(5, 7, QStringLiteral("Low"));
        // The file name comes from the first Open, so save writes there without a dialog and
        // commits the grid edit of row 5 on its way.
        w->document()->save();
        QVERIFY(w->saveInitialPaths.isEmpty()); // no dialog
        const QByteArray saved = readFile(path("a.dat"));
        QCOMPARE(saved.size(), 4096);
        QCOMPARE(uint8_t(saved[MemoryMap::channelAddress(5) + ChannelRecord::Flags]), uint8_t(0x12));
    }

    void saveAsUsesThePathAsChosen()
    {
        // The existing 5000-byte file has no .dat ending. Save As has to overwrite it under that
        // exact name.
        writeFile(path("big"), QByteArray(5000, char(0x33)));
        auto w = start();
        // Save with no current file asks like Save As; cancelling changes nothing.
        w->document()->save();
        QCOMPARE(w->saveInitialPaths, QStringList{QString()});
        QVERIFY(w->currentFile().isEmpty());

        w->saveAnswers << path("big");
        w->document()->saveAs();
        QCOMPARE(w->currentFile(), path("big"));
        // The old 5000 bytes are replaced by exactly one 4096-byte image, with no .dat added to
        // the name.
        QCOMPARE(readFile(path("big")).size(), 4096);
        QVERIFY(!QFile::exists(path("big.dat")));

        // The next Save As starts from the current file.
        w->document()->saveAs();
        QCOMPARE(w->saveInitialPaths.last(), path("big"));
        QCOMPARE(w->currentFile(), path("big"));
    }

    // The tools keep their Chinese captions and do what their menu items do,
    // enabled as those are.
    void toolsRunTheirMenuItems()
    {
        auto w = start();
        QToolBar *tools = Named<QToolBar>(w.get(), "barTool");
        QStringList captions;
        for (QAction *a : tools->actions())
            captions << a->text();
        // The empty strings are the three separators.
        QCOMPARE(captions, (QStringList{"新建(&N)", "打开(&O)", "保存(&S)", "", "撤销", "重做", "", "读频(&R)",
                                        "写频(&W)", "", "关于..."}));

        // The tools show their captions as given: "&" marks the access key, "..." stays.
        QStringList shown;
        for (QAction *a : tools->actions()) {
            // Separators have no tool button, so the cast yields null for them and they drop out
            // of the list.
            if (auto *tool = qobject_cast<QToolButton *>(tools->widgetForAction(a)))
                shown << tool->text();
        }
        QCOMPARE(shown, (QStringList{"新建(&N)", "打开(&O)", "保存(&S)", "撤销", "重做", "读频(&R)", "写频(&W)", "关于..."}));

        // Clicking the tool's button checks that the tool and the menu action share one behaviour.
        const auto click = [tools, &w](const char *tool) {
            QTest::mouseClick(tools->widgetForAction(w->action(tool)), Qt::LeftButton);
        };
        // Open asks for a file; Save, with no current file, asks for a name.
        click("openTool");
        QCOMPARE(w->openAsked, 1);
        click("saveTool");
        QCOMPARE(w->saveInitialPaths, QStringList{QString()});
        // Undo is off until there is a step, and then undoes it.
        QVERIFY(!w->action("undoTool")->isEnabled());
        // A key beep click is a quick way to create one undo step.
        w->settingsPage()->checkBox(SettingCheck::KeyBeep)->click();
        QVERIFY(w->isModified());
        QVERIFY(w->action("undoTool")->isEnabled());
        click("undoTool");
        QVERIFY(!w->isModified());
        QVERIFY(w->action("redoTool")->isEnabled());
        // The box is closed as soon as it appears, so the modal About box cannot block the test.
        const WhenShown<AboutBox> about([](AboutBox *box) { box->close(); });
        click("aboutTool");
        QVERIFY(about.ran());
        // An access key works as a click does (the button shows the click first).
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // "&O" in the Open caption makes Alt+O its access key.
        QTest::keyClick(w.get(), Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(w->openAsked, 2);
    }

    // The window and every tool show their icons from the first paint on
    // (they are decoded beside the building of the window); under Qt's own
    // style a tool shows the image that style draws it with.
    void toolsAndWindowHaveTheirIcons()
    {
        auto w = start();
        // Both sides are converted to the same pixel format, so the comparison looks only at
        // pixels.
        const auto image = [](const QIcon &icon, int pixels) {
            return icon.pixmap(pixels, pixels).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        const auto file = [](const QString &name) {
            return QImage(name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        QCOMPARE(image(w->windowIcon(), 64), file(":/fmcps/fmcps.png"));
        for (QAction *a : Named<QToolBar>(w.get(), "barTool")->actions())
            QVERIFY2(a->isSeparator() || !a->icon().isNull(), qPrintable(a->objectName()));
        // The standard icons are compared only under the fusion style, because other styles draw
        // the tools with different images.
        if (w->style()->name() == QLatin1String("fusion")) {
            QCOMPARE(image(w->action("openTool")->icon(), 16),
                     file(":/qt-project.org/styles/commonstyle/images/standardbutton-open-16.png"));
            QCOMPARE(image(w->action("readTool")->icon(), 32),
                     file(":/qt-project.org/styles/commonstyle/images/down-32.png"));
        }
    }

    // Every tool has a tooltip in the current language, with its shortcut;
    // undo and redo name their step.
    void toolTipsFollowTheLanguage()
    {
        auto w = start();
        const auto tips = [&w] {
            QStringList list;
            for (QAction *a : Named<QToolBar>(w.get(), "barTool")->actions()) {
                if (!a->isSeparator())
                    list << a->toolTip();
            }
            return list;
        };
        // Every tooltip ends with the action's shortcut in brackets. About has no shortcut, so it
        // has none.
        QCOMPARE(tips(), (QStringList{"New: load the factory data (Ctrl+N)", "Open a data file (Ctrl+O)",
                                      "Save the data file (Ctrl+S)", "Undo (Ctrl+Z)", "Redo (Ctrl+Y)",
                                      "Read the radio (Ctrl+R)", "Write to the radio (Ctrl+W)",
                                      "About this program"}));
        w->settingsPage()->checkBox(SettingCheck::KeyBeep)->click();
        // After a key beep click, the undo tip names the setting it would undo.
        QCOMPARE(w->action("undoTool")->toolTip(), QStringLiteral("Undo: Key Beep (Ctrl+Z)"));
        w->action("chineseAction")->trigger();
        // The Chinese tips translate the step name too, and the redo tip stays plain because there
        // is nothing to redo.
        QCOMPARE(tips(), (QStringList{"新建：载入出厂数据 (Ctrl+N)", "打开数据文件 (Ctrl+O)", "保存数据文件 (Ctrl+S)",
                                      "撤销：按键音 (Ctrl+Z)", "重做 (Ctrl+Y)", "从对讲机读频 (Ctrl+R)",
                                      "写频到对讲机 (Ctrl+W)", "关于本程序"}));
    }

    // Save As has Ctrl+Shift+S.
    void saveAsShortcut()
    {
        auto w = start();
        QCOMPARE(w->action("saveAsAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        // The shortcut only fires in the active window.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->saveAnswers << path("as.dat");
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->saveInitialPaths.size(), 1);
        QCOMPARE(readFile(path("as.dat")), w->radioData().toByteArray());
    }

    // File > Recent Files: the files last opened or saved, newest first, up
    // to 8, kept in Radio.INI across a restart; one chosen opens as Open does,
    // one that is gone leaves the list.
    void recentFilesSurviveARestart()
    {
        // Nine files are one more than the list holds, so one of them has to drop out.
        for (int i = 1; i <= 9; ++i)
            writeFile(path(QStringLiteral("f%1.dat").arg(i)), ChannelImage().toByteArray());
        {
            auto w = start();
            // An empty list shows a single disabled "(none)" entry.
            QCOMPARE(menu(*w, "recentMenu")->actions().size(), 1);
            QVERIFY(!menu(*w, "recentMenu")->actions().at(0)->isEnabled());   // "(none)"
            // After these eight opens the list reads f8 down to f1. Saving as f9 puts f9 first and
            // pushes f1 out. Reopening f5 moves it to the front, giving f5, f9, f8, f7, f6, f4,
            // f3, f2, which is the list checked after the restart.
            for (int i = 1; i <= 8; ++i)
                QVERIFY(w->document()->openFile(path(QStringLiteral("f%1.dat").arg(i))));
            w->saveAnswers << path("f9.dat");
            QVERIFY(w->document()->saveAs());
            QVERIFY(w->document()->openFile(path("f5.dat")));
            // Exit writes the list to Radio.INI, and the window after the restart reads it back
            // from there.
            w->action("exitAction")->trigger();
        }
        auto w = start();
        QStringList shown;
        for (QAction *a : menu(*w, "recentMenu")->actions())
            shown << a->text();
        QCOMPARE(shown, (QStringList{"&1 " + path("f5.dat"), "&2 " + path("f9.dat"), "&3 " + path("f8.dat"),
                                     "&4 " + path("f7.dat"), "&5 " + path("f6.dat"), "&6 " + path("f4.dat"),
                                     "&7 " + path("f3.dat"), "&8 " + path("f2.dat")}));

        // Changes are asked about first: Cancel keeps everything, Discard opens.
        w->settingsPage()->checkBox(SettingCheck::KeyBeep)->click();
        QVERIFY(w->isModified());
        // This answers the question about unsaved changes. Cancel has to keep the modified state
        // and leave the document untitled.
        g_answers.push_back(MsgResult::Cancel);
        // Entry index 2 is f8.dat here.
        menu(*w, "recentMenu")->actions().at(2)->trigger();
        QVERIFY(w->currentFile().isEmpty());
        QVERIFY(w->isModified());
        g_answers.push_back(MsgResult::Discard);
        menu(*w, "recentMenu")->actions().at(2)->trigger();
        QCOMPARE(w->currentFile(), path("f8.dat"));
        QCOMPARE(cell(*w, 1, 1), QStringLiteral("446.00625"));
        // Opening f8 moves it to the front, giving f8, f5, f9 and so on, so index 2 now names f9.
        QCOMPARE(menu(*w, "recentMenu")->actions().at(0)->text(), "&1 " + path("f8.dat"));

        QVERIFY(QFile::remove(path("f9.dat")));
        g_boxes.clear();
        menu(*w, "recentMenu")->actions().at(2)->trigger();   // f9.dat
        QCOMPARE(g_boxes.size(), 1);   // the load failure
        // The load failure removes f9 and leaves seven entries.
        QCOMPARE(menu(*w, "recentMenu")->actions().size(), 7);
        for (QAction *a : menu(*w, "recentMenu")->actions())
            QVERIFY(!a->text().contains(QStringLiteral("f9.dat")));
    }

    // The file dialogs start in the current file's folder, else in the user's
    // documents, never in the program's folder.
    void fileDialogsStartNearTheUsersFiles()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
        writeFile(path("sub/a.dat"), ChannelImage().toByteArray());
        const AppPaths paths = AppPaths::inFolder(m_dir->path());
        // A plain MainWindow has no scripted answers, so real file dialogs open and WhenShown
        // records their folder before rejecting them.
        MainWindow w(LoadSettings(paths.settingsFile), paths);
        w.show();
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // This repeats the program's fallback in the expected value: home when no documents folder
        // exists.
        if (documents.isEmpty() || !QDir(documents).exists())
            documents = QDir::homePath();
        QStringList seen;
        const auto answer = [&seen](QFileDialog *dialog) {
            seen << dialog->directory().absolutePath();
            dialog->reject();
        };
        {
            const WhenShown<QFileDialog> dialog(answer);
            Named<QAction>(&w, "openAction")->trigger();
            QVERIFY(dialog.ran());
        }
        QVERIFY(w.document()->openFile(path("sub/a.dat")));
        for (const char *command : {"openAction", "saveAsAction"}) {
            const WhenShown<QFileDialog> dialog(answer);
            Named<QAction>(&w, command)->trigger();
            QVERIFY(dialog.ran());
        }
        // The first Open starts in the documents folder. Once sub/a.dat is open, both Open and
        // Save As start in its folder.
        QCOMPARE(seen, (QStringList{QDir(documents).absolutePath(), path("sub"), path("sub")}));
    }

    void toolbarAndStatusBarToggles()
    {
        auto w = start();
        // The central panel's top edge in window coordinates shows whether the toolbar above it
        // takes room.
        const int tabTop = Named<QWidget>(w.get(), "centralPanel")->mapTo(w.get(), QPoint()).y();
        const int statusTop = w->statusBar()->y();
        w->action("toolBarAction")->trigger();
        QVERIFY(!w->action("toolBarAction")->isChecked());
        QVERIFY(!Named<QToolBar>(w.get(), "barTool")->isVisible());
        // Layout changes are applied later, which is why this waits instead of checking at once.
        QTRY_VERIFY(Named<QWidget>(w.get(), "centralPanel")->mapTo(w.get(), QPoint()).y() < tabTop);
        w->action("toolBarAction")->trigger();
        QVERIFY(w->action("toolBarAction")->isChecked());
        QVERIFY(Named<QToolBar>(w.get(), "barTool")->isVisible());
        QTRY_COMPARE(Named<QWidget>(w.get(), "centralPanel")->mapTo(w.get(), QPoint()).y(), tabTop);

        w->action("statusBarAction")->trigger();
        QVERIFY(!w->statusBar()->isVisible());
        // The status bar sits below the panel, so hiding it must not move the panel's top edge.
        QTRY_COMPARE(Named<QWidget>(w.get(), "centralPanel")->mapTo(w.get(), QPoint()).y(), tabTop);
        w->action("statusBarAction")->trigger();
        QVERIFY(w->statusBar()->isVisible());
        QTRY_COMPARE(w->statusBar()->y(), statusTop);
    }

    void statusBarPanels()
    {
        auto w = start();
        QCOMPARE(Named<QLabel>(w.get(), "statusCaps")->text(), QStringLiteral("CAPS"));
        QCOMPARE(Named<QLabel>(w.get(), "statusNum")->text(), QStringLiteral("NUM"));
        QCOMPARE(Named<QLabel>(w.get(), "statusScrl")->text(), QStringLiteral("SCRL"));
        // The offscreen platform cannot tell the lock states: all dimmed.
        QVERIFY(!Named<QLabel>(w.get(), "statusCaps")->isEnabled());
        QVERIFY(!Named<QLabel>(w.get(), "statusNum")->isEnabled());
        QVERIFY(!Named<QLabel>(w.get(), "statusScrl")->isEnabled());
    }

    // The tabs and the grid follow the window: a larger window shows more rows
    // and wider columns, the smallest one still every column whole; a hidden
    // toolbar or status bar gives its room to the grid.
    void theGridFollowsTheWindow()
    {
        auto w = start();
        // The size is given in twips and converted to pixels.
        w->resize(twips(14010), twips(9060));   // the designed size
        QVERIFY(w->minimumSizeHint().width() <= 800);
        QVERIFY(w->minimumSizeHint().height() <= 600);
        GridControl *grid = w->channelPage()->channelGrid();
        QTableView *view = grid->view();
        // This uses integer division by the height of row 0. For example, a 400-pixel viewport
        // with 20-pixel rows shows 20 rows.
        const auto rowsShown = [view] { return view->viewport()->height() / view->rowHeight(0); };
        // The lockout column's width at the designed size is the width it has to keep at every
        // window size.
        const int lockoutWidth = grid->ColWidth(8);
        // The lockout column keeps its width and ends inside the view, with no scroll bar.
        const auto everyColumnWhole = [grid, view, lockoutWidth] {
            return grid->CellRect(1, 8).right() < view->viewport()->geometry().right() + view->frameWidth()
                   && grid->CellRect(1, 8).width() == lockoutWidth && view->horizontalScrollBar()->maximum() == 0;
        };
        QTRY_VERIFY(everyColumnWhole());
        const int designedRows = rowsShown();
        const int designedWidth = grid->ColWidth(1);

        w->resize(1600, 1000);
        // A window larger in both directions has to show more than 15 extra rows and a receive
        // column more than 80 pixels wider.
        QTRY_VERIFY(rowsShown() > designedRows + 15);
        QTRY_VERIFY(grid->ColWidth(1) > designedWidth + 80);
        QVERIFY(everyColumnWhole());

        w->resize(800, 600);
        // This waits until the window has really reached 800 by 600 before checking the fit.
        QTRY_COMPARE(w->size(), QSize(800, 600));
        QTRY_VERIFY(everyColumnWhole());
        QVERIFY(grid->ColWidth(1) < designedWidth);
        const int rows = rowsShown();
        // Even the smallest window keeps at least eight rows visible.
        QVERIFY(rows >= 8);

        w->action("toolBarAction")->trigger();
        QTRY_VERIFY(rowsShown() > rows);
        w->action("statusBarAction")->trigger();
        // Hiding the status bar as well has to add at least one more row on top of the toolbar's
        // gain.
        QTRY_VERIFY(rowsShown() > rows + 1);
        w->action("toolBarAction")->trigger();
        w->action("statusBarAction")->trigger();
        // With both bars shown again, the row count returns to exactly what it was.
        QTRY_COMPARE(rowsShown(), rows);
    }

    void memoryMapHotKeyNeedsExactlyCtrlShiftAlt_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("opened");
        // Only this exact combination opens the memory map. A missing Shift or Alt, or an added
        // Meta, does not.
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
        writeFile(path("chan.dat"), ChannelImage().toByteArray());
        auto w = start();
        QVERIFY(w->document()->openFile(path("chan.dat")));
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        GridControl *grid = w->channelPage()->channelGrid();
        grid->SetCurrentCell(1, 1);
        grid->view()->setFocus();
        const QByteArray before = w->radioData().toByteArray();
        // Neither Ctrl+K nor Ctrl+D may change the cell or open an edit. The commit below proves
        // it by leaving every byte as it was.
        QTest::keyClick(grid->view(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(grid->view(), Qt::Key_D, Qt::ControlModifier);
        w->editor()->CommitEdits();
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
        // The labels use a full-width colon, and the English version label pads with two spaces.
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
        // The box is built straight from a Lang value, 0 for English or 1 for Chinese, without a
        // main window.
        AboutBox about{LanguageFromLangValue(lang)};
        QCOMPARE(about.windowTitle(), caption);
        QCOMPARE(about.versionLabel->text(), version);
        // The version number has three dot-separated numbers.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(about.versionNumberLabel->text()).hasMatch());
        QCOMPARE(about.okButton->text(), ok);
        QVERIFY(about.rightsLabel->text().startsWith(rights));
        // The About box offers neither a minimize nor a maximize button.
        QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
        // Nothing overlaps.
        QVERIFY(!about.versionLabel->geometry().intersects(about.versionNumberLabel->geometry()));
        QVERIFY(about.rect().contains(about.okButton->geometry()));
        // The licence line, inside the box and clear of OK.
        QVERIFY(about.licenceLabel->text().endsWith(QStringLiteral("GPL-3.0-or-later")));
        QVERIFY(about.rect().contains(about.licenceLabel->geometry()));
        QVERIFY(!about.licenceLabel->geometry().intersects(about.okButton->geometry()));
        QVERIFY(!about.licenceLabel->geometry().intersects(about.rightsLabel->geometry()));
    }

    void aboutFromTheMenuFollowsTheLanguageAndCloses()
    {
        auto w = start();
        w->action("chineseAction")->trigger();
        QString seen;
        // WhenShown runs this as soon as the box appears, so the modal box never blocks the test.
        const WhenShown<AboutBox> about([&](AboutBox *box) {
            seen = box->windowTitle();
            box->close(); // the close box does what OK does
        });
        w->action("aboutAction")->trigger();
        QVERIFY(about.ran());
        QCOMPARE(seen, QStringLiteral("关于"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot of TestMainWindow in order.
QTEST_MAIN(TestMainWindow)
#include "tst_gui_mainwin.moc"
