// Edit > Insert Channel Plan... in the window: the dialog driven with clicks
// and keys on the offscreen platform, the plan in the grid as one undo step,
// the question when the rows run out, the band deciding which plans are offered.
#include "GuiTestSupport.h"
#include "ScriptedMain.h"
#include "TestData.h"
#include "TestFiles.h"
#include "channels/ui/ChannelPage.h"
#include "channels/ui/ChannelPlanDialog.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"
#include "widgets/GridControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace Col = ChannelColumn;

namespace {

using Window = ScriptedMain;

// Returns the first list item whose text is the plan name followed by " (". A name that is only
// the start of another plan's name does not match that plan. Returns nullptr when no item matches,
// and callers check for that.
QListWidgetItem *planItem(ChannelPlanDialog *d, const QString &name)
{
    for (int i = 0; i < d->planList()->count(); ++i) {
        if (d->planList()->item(i)->text().startsWith(name + QStringLiteral(" (")))
            return d->planList()->item(i);
    }
    return nullptr;
}

void clickPlan(ChannelPlanDialog *d, const QString &name)
{
    QListWidgetItem *item = planItem(d, name);
    // QVERIFY2 returns from this helper only. A missing plan is then reported under its own name,
    // and no click is sent for a null item.
    QVERIFY2(item, qPrintable(name));
    // visualItemRect is in viewport coordinates, so the click goes to the viewport at the centre
    // of the item's row.
    QTest::mouseClick(d->planList()->viewport(), Qt::LeftButton, {}, d->planList()->visualItemRect(item).center());
}

// A click on a radio button's or check box's mark (its middle may lie past its text).
void clickButton(QAbstractButton *button)
{
    // Clicks a square at the left edge, half the button's height in from the left and from the
    // top. For a 20 px tall button that is the point (10, 10).
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
}

} // namespace

// Each private slot runs between init and cleanup, so every test gets its own folder and a fresh
// window.
class TestGuiChannelPlans : public QObject
{
    Q_OBJECT

private:
    // Created in init and reset in cleanup; path() is only valid in between.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // The image must be written to chan.dat before the window starts, because the window opens
    // that file from the folder.
    std::unique_ptr<Window> start(const RadioData &image, Language language = Language::English)
    {
        writeFile(path("chan.dat"), image.toByteArray());
        return StartScriptedMain(m_dir->path(), language, path("chan.dat"));
    }
    static GridControl *grid(MainWindow &w) { return w.channelPage()->channelGrid(); }
    static QString cells(MainWindow &w, int row) { return RowCells(w, row); }
    // Both ends are included, and an empty row yields an empty string. For example, rows 89 to 99
    // give eleven entries.
    static QStringList rxFreqs(MainWindow &w, int first, int last)
    {
        QStringList freqs;
        for (int row = first; row <= last; ++row)
            freqs << grid(w)->TextMatrix(row, Col::RxFreq);
        return freqs;
    }
    // Edit > Insert Channel Plan... as a user picks it: Alt+E, then its letter.
    static void insertPlanFromMenu(MainWindow &w)
    {
        // The window must be active for Alt+E to reach its menu bar.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);
        QMenu *editMenu = Named<QMenu>(&w, "editMenu");
        // Polls until the Edit menu is the active popup, so the next key goes to the menu and not
        // to the window.
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(editMenu));
        // H is the item's mnemonic, which the Chinese text shows as (&H).
        QTest::keyClick(editMenu, Qt::Key_H);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The radio.dat from the build folder sits beside chan.dat in the folder the window starts
        // on.
        QVERIFY(QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), path("radio.dat")));
        // From here on, the tests read shown message boxes from g_boxes and queue their answers in
        // g_answers.
        RecordBoxes();
    }
    void cleanup()
    {
        // Removes the message-box hook before the folder is deleted.
        SetMessageBoxHook(nullptr);
        m_dir.reset();
    }

    // PMR446 into the empty rows of a 400-480 MHz radio: MURS is listed but
    // cannot be chosen; the plan lands in one step that Undo takes back whole.
    void insertsAPlanAsOneStep()
    {
        // Only row 2 holds a channel, so 98 rows are free. The 16 PMR446 channels skip it: row 1
        // plus rows 3-17 is 1 + 15 = 16.
        auto w = start(ImageWithChannels({{"2", "440.00000"}}));
        // This is the grid before the insert, to compare against after Undo.
        const QStringList before = w->channelPage()->cellTexts();
        WhenShown<ChannelPlanDialog> dialog([](ChannelPlanDialog *d) {
            QCOMPARE(d->windowTitle(), QString("Insert Channel Plan"));
            QListWidgetItem *murs = planItem(d, "MURS");
            QVERIFY(murs);
            // A plan outside the radio's band stays in the list but has Qt::ItemIsEnabled cleared,
            // so it cannot be selected.
            QVERIFY(!(murs->flags() & Qt::ItemIsEnabled));
            QVERIFY(murs->text().contains("the radio is set to 400-480 MHz"));
            QVERIFY(d->emptyRowsButton()->isChecked());
            QCOMPARE(d->emptyRowsButton()->text(), QString("Into empty rows (98 free)"));
            clickPlan(d, "PMR446");
            QVERIFY(d->rulesLabel()->text().contains("0.5 W"));
            // PMR446 has no repeater pairs, so the repeater box is disabled.
            QVERIFY(!d->repeaterBox()->isEnabled());
            QCOMPARE(d->summaryLabel()->text(), QString("16 channels go into rows 1, 3-17."));
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        insertPlanFromMenu(*w);
        QVERIFY(dialog.ran());

        // Row 1 gets the first PMR446 channel, row 2 keeps its own channel, row 17 gets the
        // sixteenth, and row 18 stays empty.
        QCOMPARE(cells(*w, 1), QString("446.00625 446.00625 None None Narrow Add Low Off"));
        QCOMPARE(cells(*w, 2), QString("440.00000 440.00000 None None Wide Add High Off"));
        QCOMPARE(cells(*w, 17), QString("446.19375 446.19375 None None Narrow Add Low Off"));
        QCOMPARE(grid(*w)->TextMatrix(18, Col::RxFreq), QString());
        QCOMPARE(w->status(), QString("Channel plan PMR446: 16 channels inserted (rows 1, 3-17)"));
        // The whole plan is one history entry, so a single Ctrl+Z removes all 16 channels.
        QCOMPARE(w->history()->count(), 1);
        QCOMPARE(w->history()->undoText(), QString("Insert channel plan PMR446"));
        QVERIFY(w->isWindowModified());
        const QStringList inserted = w->channelPage()->cellTexts();

        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The keys go to the grid's view, which needs the window active to receive them.
        QTest::keyClick(grid(*w)->view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->channelPage()->cellTexts(), before);
        // Undoing the only step brings the document back to its saved state.
        QVERIFY(!w->isWindowModified());
        QTest::keyClick(grid(*w)->view(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w->channelPage()->cellTexts(), inserted);

        // Saved, the plan is in the memory as shown.
        QVERIFY(w->document()->save());
        // Reading the saved file back and showing it again checks the bytes written, not only the
        // grid.
        RadioData saved;
        saved.assign(readFile(path("chan.dat")));
        TextTable reloaded;
        ShowAllChannels(reloaded, saved, w->bands(), Language::English);
        QCOMPARE(reloaded.cellText(17, Col::RxFreq), QString("446.19375"));
        QCOMPARE(reloaded.cellText(17, Col::Bandwidth), QString("Narrow"));
    }

    // From the current row near the end of the grid: the dialog says how many
    // fit, the window asks, Cancel changes nothing and OK inserts those that
    // fit over the channels there.
    void fromTheCurrentRowAsksWhenRowsRunOut()
    {
        // Channels sit in rows 95 and 99, both inside rows 90-99. That is where the two replaced
        // channels in the summary come from.
        auto w = start(ImageWithChannels({{"95", "440.00000"}, {"99", "441.00000"}}));
        const QStringList before = w->channelPage()->cellTexts();
        const auto chooseLpdFromRow90 = [](ChannelPlanDialog *d) {
            clickPlan(d, "LPD433");
            clickButton(d->fromRowButton());
            QVERIFY(d->fromRowButton()->isChecked());
            QCOMPARE(d->fromRowButton()->text(), QString("From the current row (row 90) down"));
            // Rows 90-99 are 10 rows. LPD433 has 69 channels, so 69 − 10 = 59 are left out.
            QCOMPARE(d->summaryLabel()->text(),
                     QString("Only 10 of the 69 channels fit, into rows 90-99; 59 are left out. "
                             "2 channels there are replaced."));
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        };
        // The current row must be set before the dialog opens, because the from-row button names
        // it ("row 90").
        grid(*w)->SetCurrentCell(90, Col::RxFreq);
        {
            // Each block scopes one WhenShown to one showing of the dialog, so the two runs do not
            // share a watcher.
            WhenShown<ChannelPlanDialog> dialog(chooseLpdFromRow90);
            // The answer is queued before the question is asked, because the question is answered
            // from g_answers.
            g_answers.push_back(MsgResult::Cancel);
            insertPlanFromMenu(*w);
            QVERIFY(dialog.ran());
        }
        // Only the Cancel run has happened so far, so exactly one question box was shown.
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes.first().icon, MsgIcon::Question);
        QVERIFY(g_boxes.first().text.endsWith("Insert the 10 channels that fit?"));
        QCOMPARE(w->channelPage()->cellTexts(), before);
        QCOMPARE(w->history()->count(), 0);

        {
            WhenShown<ChannelPlanDialog> dialog(chooseLpdFromRow90);
            g_answers.push_back(MsgResult::Ok);
            insertPlanFromMenu(*w);
            QVERIFY(dialog.ran());
        }
        // Row 89 stays empty. Rows 90-99 take the first ten LPD433 channels, 25 kHz apart from
        // 433.075.
        QCOMPARE(rxFreqs(*w, 89, 99), QStringList({"", "433.07500", "433.10000", "433.12500", "433.15000", "433.17500",
                                                   "433.20000", "433.22500", "433.25000", "433.27500", "433.30000"}));
        // The channel that was in row 95 (440 MHz) is replaced by the sixth plan channel.
        QCOMPARE(cells(*w, 95), QString("433.20000 433.20000 None None Wide Add Low Off"));
        QCOMPARE(w->history()->count(), 1);
        // After the insert, the inserted rows 90-99 are selected.
        QCOMPARE(w->channelPage()->selectedRows().first(), 90);
        QCOMPARE(w->channelPage()->selectedRows().last(), 99);
    }

    // The repeater box is offered where the plan has pairs; chosen by keys, the
    // pairs follow the plan's 22 channels.
    void repeaterPairsByKeys()
    {
        auto w = start(ImageWithChannels({}));
        WhenShown<ChannelPlanDialog> dialog([](ChannelPlanDialog *d) {
            // The keys start on the list.
            QCOMPARE(d->focusWidget(), static_cast<QWidget *>(d->planList()));
            // The list starts on PMR446 with focus. Down moves to the next plan, which has 22
            // channels and 8 pairs.
            QCOMPARE(d->planList()->currentItem()->text().left(6), QString("PMR446"));
            QTest::keyClick(d->planList(), Qt::Key_Down);
            QVERIFY(d->repeaterBox()->isEnabled());
            QCOMPARE(d->repeaterBox()->text(), QString("Include the 8 repeater pairs (transmit on the repeater's input)"));
            QCOMPARE(d->summaryLabel()->text(), QString("22 channels go into rows 1-22."));
            d->repeaterBox()->setFocus();
            // Space toggles the check box, and the summary grows by the 8 pairs: 22 + 8 = 30.
            QTest::keyClick(d->repeaterBox(), Qt::Key_Space);
            QCOMPARE(d->summaryLabel()->text(), QString("30 channels go into rows 1-30."));
            // Return in the list accepts the dialog, as the inserted rows below show.
            QTest::keyClick(d->planList(), Qt::Key_Return);
        });
        insertPlanFromMenu(*w);
        QVERIFY(dialog.ran());
        QCOMPARE(cells(*w, 22), QString("462.72500 462.72500 None None Wide Add High Off"));
        // The pairs follow the 22 channels in rows 23-30, each transmitting 5 MHz above its
        // receive frequency (467.550 − 462.550).
        QCOMPARE(cells(*w, 23), QString("462.55000 467.55000 None None Wide Add High Off"));
        QCOMPARE(cells(*w, 30), QString("462.72500 467.72500 None None Wide Add High Off"));
        // Row 8 holds a narrow, low-power channel among the plan's first 22.
        QCOMPARE(cells(*w, 8), QString("467.56250 467.56250 None None Narrow Add Low Off"));
    }

    // A 136-174 MHz radio is offered MURS alone, chosen from the start.
    // Cancel and Escape insert nothing.
    void theBandDecidesThePlansOffered()
    {
        RadioData image = ImageWithChannels({});
        image.set(MemoryMap::BandLowTensAddr, 0x13);
        image.set(MemoryMap::BandHighTensAddr, 0x17);
        image.set(MemoryMap::BandUnitsAddr, 0x64);
        auto w = start(image);
        QCOMPARE(w->bands().BandHigh[0], 174.0f);
        {
            WhenShown<ChannelPlanDialog> dialog([](ChannelPlanDialog *d) {
                // Exactly one plan in the list may be enabled for this band.
                int enabled = 0;
                for (int i = 0; i < d->planList()->count(); ++i)
                    enabled += (d->planList()->item(i)->flags() & Qt::ItemIsEnabled) ? 1 : 0;
                QCOMPARE(enabled, 1);
                // The only plan that can be chosen is already current when the dialog opens.
                QVERIFY(d->planList()->currentItem()->text().startsWith("MURS"));
                QVERIFY(planItem(d, "PMR446")->text().contains("needs 446.00625-446.19375 MHz"));
                QTest::keyClick(d->planList(), Qt::Key_Escape);
            });
            insertPlanFromMenu(*w);
            QVERIFY(dialog.ran());
        }
        QCOMPARE(w->history()->count(), 0);
        {
            // MURS is already current, so OK alone inserts it.
            WhenShown<ChannelPlanDialog> dialog([](ChannelPlanDialog *d) { QTest::mouseClick(d->okButton(), Qt::LeftButton); });
            insertPlanFromMenu(*w);
            QVERIFY(dialog.ran());
        }
        // The plan has five channels, so row 6 stays empty.
        QCOMPARE(rxFreqs(*w, 1, 6), QStringList({"151.82000", "151.88000", "151.94000", "154.57000", "154.60000", ""}));
        QCOMPARE(cells(*w, 1), QString("151.82000 151.82000 None None Narrow Add High Off"));
        QCOMPARE(cells(*w, 4), QString("154.57000 154.57000 None None Wide Add High Off"));
    }

    // The item stands in the Edit menu and acts on the channel tab only; in
    // Chinese the dialog and the grid's words are Chinese.
    void channelTabOnlyAndChinese()
    {
        // The window starts in Chinese from the beginning, not switched after opening.
        auto w = start(ImageWithChannels({}), Language::Chinese);
        QAction *insertPlan = w->action("insertPlanAction");
        QCOMPARE(insertPlan->text(), QString("插入信道规划(&H)..."));
        QVERIFY(Named<QMenu>(w.get(), "editMenu")->actions().contains(insertPlan));
        auto *tabs = Named<QTabWidget>(w.get(), "pageTabs");
        // On tab 1 the action is disabled, and it is enabled again on tab 0.
        tabs->setCurrentIndex(1);
        QVERIFY(!insertPlan->isEnabled());
        tabs->setCurrentIndex(0);
        QVERIFY(insertPlan->isEnabled());

        WhenShown<ChannelPlanDialog> dialog([](ChannelPlanDialog *d) {
            QCOMPARE(d->windowTitle(), QString("插入信道规划"));
            QCOMPARE(d->okButton()->text(), QString("确定"));
            // With an empty image, the default PMR446 plan fills rows 1-16.
            QCOMPARE(d->summaryLabel()->text(), QString("16 个信道放入第 1-16 行。"));
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        insertPlanFromMenu(*w);
        QVERIFY(dialog.ran());
        // The grid's words for tone, bandwidth, scan, power and lock are translated along with the
        // dialog.
        QCOMPARE(cells(*w, 16), QString("446.19375 446.19375 无 无 窄 添加 低 关"));
        QCOMPARE(w->status(), QString("信道规划 PMR446：已插入 16 个信道（第 1-16 行）"));
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestGuiChannelPlans)
#include "tst_gui_channelplans.moc"
