// Editing in the main window without losing work: the question before
// discarding changes, undo and redo of every kind of step, rows selected by
// their numbers, copy and paste through the clipboard, the push-out question,
// and what the status bar and the caption say. Real key and mouse events on the
// offscreen platform; modal windows are answered from the event loop.
#include "GuiTestSupport.h"
#include "ScriptedMain.h"
#include "TestData.h"
#include "TestFiles.h"
#include "VirtualRadio.h"
#include "app/MainWindow.h"
#include "channels/ui/ChannelPage.h"
#include "channels/ui/TonePicker.h"
#include "channels/ui/TransmitOffsetDialog.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"
#include "link/EntryString.h"
#include "transfer/ui/TransferWindow.h"
#include "settings/ui/SettingsPage.h"
#include "tools/ui/MemoryMapEditor.h"
#include "widgets/GridControl.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <memory>

namespace {

// Counts only the recorded boxes that offer Save, Discard and Cancel, which is the question before
// changes are discarded. Error boxes and the push-out box are left out, so a test can require
// exactly one question even when other boxes appear as well.
int questionsAsked()
{
    int count = 0;
    for (const ShownBox &box : g_boxes)
        count += box.buttons == MsgButtons::SaveDiscardCancel ? 1 : 0;
    return count;
}

using Window = ScriptedMain;

// What the user edits, as the window holds it.
struct Shown
{
    // The image bytes as the window holds them. Comparing these shows whether an undo put every
    // stored byte back.
    QByteArray image;
    QStringList cells;
    FunctionValues values;

    // Compares only what the user edits. The history, the file name and the modified flag are left
    // out, so undo checks test the content alone.
    bool operator==(const Shown &o) const { return image == o.image && cells == o.cells && values == o.values; }
};

Shown shownBy(MainWindow &w)
{
    // Reads the image through radioData(), the grid through its cell texts and the settings page
    // through its values. An equal result therefore means all three views agree with the earlier
    // state.
    return {w.radioData().toByteArray(), w.channelPage()->cellTexts(), w.settingsPage()->values()};
}

} // namespace

class TestEditing : public QObject
{
    Q_OBJECT

private:
    // A new folder is made in init and removed in cleanup. Every file a test opens, saves or reads
    // lives in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<Window> start()
    {
        // The settings come from Radio.INI in the test folder, so whatever init or a test writes
        // there is what the window starts with.
        const AppPaths paths = AppPaths::inFolder(m_dir->path());
        auto w = std::make_unique<Window>(LoadSettings(paths.settingsFile), paths);
        w->show();
        // QTest key events only reach an active window. A failure here only warns, and the test
        // then fails on its own checks.
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not active");
        return w;
    }
    // The window on chan.dat, nothing changed yet.
    std::unique_ptr<Window> startOnFile()
    {
        auto w = start();
        // A failed open only warns. The test's comparisons against chan.dat then fail instead.
        if (!w->document()->openFile(path("chan.dat")))
            qWarning("chan.dat not opened");
        return w;
    }
    static GridControl *grid(MainWindow &w) { return w.channelPage()->channelGrid(); }
    static QString cell(MainWindow &w, int row, int col) { return grid(w)->TextMatrix(row, col); }

    // Types `text` into a frequency cell as a user would: the first key opens
    // the cell's text box, Enter stores.
    static void typeCell(MainWindow &w, int row, int col, const QString &text)
    {
        // Make the target cell current first, because the first key goes to whichever cell is
        // current.
        grid(w)->SetCurrentCell(row, col);
        grid(w)->view()->setFocus();
        // The first character goes to the grid and opens the cell's text box; the rest is typed
        // into that box. For "446.5", "4" goes to the grid and "46.5" to txtInput. With an empty
        // `text`, no key opens the box.
        QTest::keyClicks(grid(w)->view(), text.left(1));
        QTest::keyClicks(w.channelPage()->txtInput(), text.mid(1));
        QTest::keyClick(w.channelPage()->txtInput(), Qt::Key_Return);
    }
    // Opens the drop-down of a word cell with Enter, moves `down` items, Enter.
    static void chooseWord(MainWindow &w, int row, int col, int down)
    {
        // `down` counts from the item the drop-down opens on. With `down` set to 1 the next word
        // is chosen, for example High to Low in the power column.
        grid(w)->SetCurrentCell(row, col);
        grid(w)->view()->setFocus();
        QTest::keyClick(grid(w)->view(), Qt::Key_Return);
        for (int i = 0; i < down; ++i)
            QTest::keyClick(w.channelPage()->cboInput(), Qt::Key_Down);
        QTest::keyClick(w.channelPage()->cboInput(), Qt::Key_Return);
    }
    static void clickRowNumber(MainWindow &w, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView *numbers = grid(w)->view()->verticalHeader();
        // Header sections start at zero while grid rows start at one, so row 3 is section 2.
        const int section = row - 1;
        // Scrolling the row into view first keeps the computed point inside the header's viewport.
        // Without it, a click on row 90 or 99 would miss.
        grid(w)->ShowCell(row, 1);
        // The click lands at the middle of the section, both across and down, so it never hits the
        // border between two rows.
        const QPoint at(numbers->width() / 2, numbers->sectionViewportPosition(section) + numbers->sectionSize(section) / 2);
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, modifiers, at);
    }
    static void key(MainWindow &w, int key, Qt::KeyboardModifiers modifiers = {})
    {
        // The grid view takes focus first, so the key cannot go to the text box, the drop-down or
        // a settings list that had focus before.
        grid(w)->view()->setFocus();
        QTest::keyClick(grid(w)->view(), Qt::Key(key), modifiers);
    }
    static QStringList rowCells(MainWindow &w, int row)
    {
        QStringList cells;
        // Columns 1 to 8 are the channel's values after its number. In the Chinese paste these are
        // the eight fields after the leading channel number.
        for (int col = 1; col <= 8; ++col)
            cells << cell(w, row, col);
        return cells;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // radio.dat comes from the build folder. other.dat is a copy of it, giving Open a second
        // valid file that differs from chan.dat.
        QVERIFY(QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), path("radio.dat")));
        // Com1 names a device path that does not exist in the test folder. A Read started from
        // this settings file therefore never reaches a real port.
        writeFile(path("Radio.INI"), "[Setup]\r\nSoftName=Test CPS\r\nLang=0\r\nPort=1\r\n[Ports]\r\nCom1="
                                         + path("no-such-device").toUtf8() + "\r\n");
        writeFile(path("chan.dat"), SixChannelImage().toByteArray());
        writeFile(path("other.dat"), readFile(path("radio.dat")));
        // Called before every test, ahead of any window, so that each test's g_boxes and g_answers
        // start from the boxes it shows itself.
        RecordBoxes();
        // Clearing the clipboard keeps a paste from picking up text left behind by an earlier test
        // or by the desktop.
        QGuiApplication::clipboard()->clear();
    }
    void cleanup()
    {
        // The hook is removed before the folder goes away, so no box shown during teardown uses
        // the test's scripted answers.
        SetMessageBoxHook(nullptr);
        m_dir.reset();
    }

    // Exit, the close box, New, Open and Read ask before they discard a change:
    // Save saves and goes on, Discard goes on, Cancel leaves everything as it was.
    void askBeforeDiscarding_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        // Five commands times three answers gives fifteen rows.
        for (const char *command : {"exit", "close", "new", "open", "read"}) {
            QTest::addRow("%s, Save", command) << command << int(MsgResult::Save);
            QTest::addRow("%s, Discard", command) << command << int(MsgResult::Discard);
            QTest::addRow("%s, Cancel", command) << command << int(MsgResult::Cancel);
        }
    }
    void askBeforeDiscarding()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        const MsgResult chosen = MsgResult(answer);
        auto w = startOnFile();
        // The typed value is formatted to five decimals, so "446.5" shows as 446.50000. This
        // change to channel 6 is the unsaved change that each command has to ask about.
        typeCell(*w, 6, 1, QStringLiteral("446.5"));
        QCOMPARE(cell(*w, 6, 1), QStringLiteral("446.50000"));
        QVERIFY(w->isModified());
        QVERIFY(w->isWindowModified());
        // The bytes on disk before the command. After Discard or Cancel the file must still equal
        // them.
        const QByteArray onDisk = readFile(path("chan.dat"));

        // Exactly one answer is queued, for the single question the command should ask.
        g_answers.push_back(chosen);
        // Only Open uses this file-dialog answer. The other commands leave it unused.
        w->openAnswers << path("other.dat");
        bool transferShown = false;
        // Cancelling the transfer window at once keeps Read from touching any port. transferShown
        // records whether Read got past the question.
        WhenShown<TransferWindow> transfer([&](TransferWindow *t) {
            transferShown = true;
            t->cmdCancel->click();
        });
        if (command == "exit")
            w->action("exitAction")->trigger();
        else if (command == "close")
            w->close();
        else if (command == "new")
            w->action("newAction")->trigger();
        else if (command == "open")
            w->action("openAction")->trigger();
        else
            w->action("readAction")->trigger();

        // Each command asks exactly once, whatever the answer.
        QCOMPARE(questionsAsked(), 1);
        const bool goesOn = chosen != MsgResult::Cancel;
        if (chosen == MsgResult::Save) {
            RadioData saved;
            saved.assign(readFile(path("chan.dat")));
            // After Save the file on disk is decoded again. This shows that the typed value
            // reached the saved bytes, not only the grid.
            QCOMPARE(DecodeFreq(saved, MemoryMap::channelRow(6), Receive, w->bands()), QStringLiteral("446.50000"));
        } else {
            QCOMPARE(readFile(path("chan.dat")), onDisk);
        }
        if (command == "exit" || command == "close") {
            // Exit and the close box hide the window only when the answer lets them go on.
            QCOMPARE(w->isVisible(), !goesOn);
        } else if (command == "new") {
            QCOMPARE(cell(*w, 1, 1).isEmpty(), goesOn);   // the factory image has no channels
        } else if (command == "open") {
            // The file dialog comes after the question. It is shown once after Save or Discard and
            // never after Cancel.
            QCOMPARE(w->openAsked, goesOn ? 1 : 0);
            QCOMPARE(w->currentFile(), goesOn ? path("other.dat") : path("chan.dat"));
        } else {
            QCOMPARE(transferShown, goesOn);
        }
        // After Cancel the edit must still be in the grid and still count as unsaved.
        if (!goesOn) {
            QCOMPARE(cell(*w, 6, 1), QStringLiteral("446.50000"));
            QVERIFY(w->isModified());
        }
        w->history()->setClean();   // nothing to ask at the end of the test
    }

    // Nothing is asked when nothing changed, nor when a file is opened at start-up.
    void nothingIsAskedWithoutChanges()
    {
        auto w = start();
        // The file is opened before any change is made, so New, Open and closing all find a clean
        // history.
        QVERIFY(w->document()->openFile(path("chan.dat")));
        w->action("newAction")->trigger();
        w->openAnswers << path("chan.dat");
        w->action("openAction")->trigger();
        w->close();
        QVERIFY(!w->isVisible());
        // None of the three commands asked, because nothing was ever changed.
        QCOMPARE(questionsAsked(), 0);
    }

    // Each kind of step is undone and redone exactly, with Ctrl+Z and Ctrl+Y.
    void undoAndRedoEachKindOfStep_data()
    {
        QTest::addColumn<QString>("step");
        // One row for each kind of step. Each row makes that step once and then undoes and redoes
        // it.
        for (const char *step : {"typed cell", "tone", "word", "Del", "Add", "delete channels", "setting", "check box",
                                 "band", "memory map", "paste", "paste into cells", "move down", "drag", "sort",
                                 "transmit offset", "same tone", "clear tones"})
            QTest::newRow(step) << step;
    }
    void undoAndRedoEachKindOfStep()
    {
        QFETCH(QString, step);
        auto w = startOnFile();
        const Shown before = shownBy(*w);

        // Watchers exist only for steps that show a modal window. They are kept alive until their
        // ran() checks below.
        std::unique_ptr<WhenShown<TonePicker>> picker;
        std::unique_ptr<WhenShown<MemoryMapEditor>> memoryMap;
        std::unique_ptr<WhenShown<TransmitOffsetDialog>> offset;
        if (step == "typed cell") {
            typeCell(*w, 2, 2, QStringLiteral("441.5"));
        } else if (step == "tone") {
            picker = std::make_unique<WhenShown<TonePicker>>([](TonePicker *p) {
                // Choosing the DQTN kind and pressing Return accepts the picker with a different
                // tone. Cancelling would make no step.
                QTest::mouseClick(p->kindButton(TonePicker::KindDQTN), Qt::LeftButton);
                QTest::keyClick(p, Qt::Key_Return);
            });
            grid(*w)->SetCurrentCell(3, 4);
            // Return on a tone cell (column 4) opens the picker, not a text box.
            key(*w, Qt::Key_Return);
        } else if (step == "word") {
            chooseWord(*w, 4, 7, 1);
        } else if (step == "Del") {
            grid(*w)->SetCurrentCell(2, 1);
            QTest::mouseClick(w->channelPage()->deleteButton(), Qt::LeftButton);
        } else if (step == "Add") {
            grid(*w)->SetCurrentCell(2, 1);
            g_answers.push_back(MsgResult::Ok);   // row 99 holds a channel: pushed out
            QTest::mouseClick(w->channelPage()->addButton(), Qt::LeftButton);
        } else if (step == "delete channels") {
            clickRowNumber(*w, 3);
            // Delete on a selected row removes the whole channel; the Del button removes only the
            // current one.
            key(*w, Qt::Key_Delete);
        } else if (step == "setting") {
            QComboBox *squelch = w->settingsPage()->list(SettingList::Squelch);
            // The settings are on tab 1. Their widgets must be visible to take focus and keys.
            Named<QTabWidget>(w.get(), "pageTabs")->setCurrentIndex(1);
            squelch->setFocus();
            QTest::keyClick(squelch, Qt::Key_Down);
        } else if (step == "check box") {
            Named<QTabWidget>(w.get(), "pageTabs")->setCurrentIndex(1);
            w->settingsPage()->checkBox(SettingCheck::KeyBeep)->setFocus();
            QTest::keyClick(w->settingsPage()->checkBox(SettingCheck::KeyBeep), Qt::Key_Space);
        } else if (step == "band") {
            QComboBox *band = w->settingsPage()->bandList();
            Named<QTabWidget>(w.get(), "pageTabs")->setCurrentIndex(1);
            band->setFocus();
            QTest::keyClick(band, Qt::Key_Down);   // 400-480 to 420-480
        } else if (step == "memory map") {
            memoryMap = std::make_unique<WhenShown<MemoryMapEditor>>([](MemoryMapEditor *m) {
                QTest::keyClick(m->msgMemory()->view(), Qt::Key_Return);
                // Return on the memory view opens its text box, the typed value is stored with
                // Return, and OK applies all of it as one step.
                QTest::keyClicks(m->txtMemory(), "a7");
                QTest::keyClick(m->txtMemory(), Qt::Key_Return);
                m->cmdOK()->click();
            });
            // Ctrl+Shift+Alt+M in the grid opens the memory map editor that the watcher above
            // answers.
            QTest::keyClick(grid(*w)->view(), Qt::Key_M, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        } else if (step == "paste") {
            // A single comma-separated line whose channel number is 9, pasted onto selected row 9.
            QGuiApplication::clipboard()->setText(QStringLiteral("9,450.00000,450.00000,None,67.0,Narrow,Del,Low,Off\n"));
            clickRowNumber(*w, 9);
            key(*w, Qt::Key_V, Qt::ControlModifier);
        } else if (step == "paste into cells") {
            QGuiApplication::clipboard()->setText(QStringLiteral("Narrow"));
            grid(*w)->SetCurrentCell(2, 5);
            // Shift+Down selects cells (2,5) and (3,5). The single word is then pasted into both,
            // and the test still expects one step.
            key(*w, Qt::Key_Down, Qt::ShiftModifier);
            key(*w, Qt::Key_V, Qt::ControlModifier);
        } else if (step == "move down") {
            clickRowNumber(*w, 2);
            // Ctrl+Shift+Down moves the selected row 2 down by one row.
            key(*w, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (step == "drag") {
            clickRowNumber(*w, 1);
            QHeaderView *numbers = grid(*w)->view()->verticalHeader();
            const auto middle = [numbers](int row) {
                return QPoint(numbers->width() / 2, numbers->sectionViewportPosition(row - 1) + numbers->sectionSize(row - 1) / 2);
            };
            // Pressing on row 1's number, moving to row 4 and releasing drags that channel. The
            // step must still count as one.
            QTest::mousePress(numbers->viewport(), Qt::LeftButton, {}, middle(1));
            QTest::mouseMove(numbers->viewport(), middle(4));
            QTest::mouseRelease(numbers->viewport(), Qt::LeftButton, {}, middle(4));
        } else if (step == "sort") {
            clickRowNumber(*w, 90);
            // A Shift click extends the selection from 90 to 99, so Sort orders only those rows.
            clickRowNumber(*w, 99, Qt::ShiftModifier);
            w->action("sortAction")->trigger();
        } else if (step == "transmit offset") {
            offset = std::make_unique<WhenShown<TransmitOffsetDialog>>(
                [](TransmitOffsetDialog *d) {
                    QTest::keyClick(d->offsetBox()->lineEdit(), Qt::Key_Return);
                    // Return in the offset box accepts the dialog. It must be closed before the
                    // step is checked.
                    QVERIFY(!d->isVisible());
                });
            clickRowNumber(*w, 1);
            w->action("transmitOffsetAction")->trigger();
        } else if (step == "same tone") {
            clickRowNumber(*w, 3);
            w->action("sameToneAction")->trigger();
        } else if (step == "clear tones") {
            clickRowNumber(*w, 2);
            w->action("clearTonesAction")->trigger();
        }
        // A dialog that was never shown would leave its step undone, so the watcher's run is
        // checked as well.
        if (picker)
            QVERIFY(picker->ran());
        if (memoryMap)
            QVERIFY(memoryMap->ran());
        if (offset)
            QVERIFY(offset->ran());

        const Shown after = shownBy(*w);
        // A step that changed nothing would make the undo checks pass trivially.
        QVERIFY2(!(after == before), "the step changed nothing");
        // Each kind makes exactly one history step, however many cells it touches.
        QCOMPARE(w->history()->count(), 1);
        QVERIFY(w->isModified());

        // Back to the channel tab, so the grid view can take focus for the undo keys.
        Named<QTabWidget>(w.get(), "pageTabs")->setCurrentIndex(0);
        // The window's keys reach it once it is active again after a modal window.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        key(*w, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(shownBy(*w) == before);
        QVERIFY(!w->isModified());
        // The status bar reports the undo.
        QVERIFY(w->status().startsWith(QStringLiteral("Undo: ")));
        key(*w, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(shownBy(*w) == after);
        // Ctrl+Shift+Z redoes as Ctrl+Y does: after undoing once more, it must bring back the same
        // state.
        key(*w, Qt::Key_Z, Qt::ControlModifier);
        key(*w, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(shownBy(*w) == after);
        w->history()->setClean();
    }

    // Storing the edits into the memory (a save, a language switch) is no step
    // of its own: the history stays clean, and undoing a later step puts back
    // the memory as it was stored.
    void storingTheEditsIsNoStep()
    {
        auto w = startOnFile();
        typeCell(*w, 6, 1, QStringLiteral("446.5"));
        // The save clears the modified flag. The two language switches after it must neither add a
        // step nor make the document modified.
        QVERIFY(w->document()->save());
        const Shown first = shownBy(*w);
        w->action("chineseAction")->trigger();
        w->action("englishAction")->trigger();
        // Only the typed cell counts as a step; the save and the two switches add nothing.
        QCOMPARE(w->history()->count(), 1);
        QVERIFY(!w->isModified());
        QVERIFY(shownBy(*w) == first);

        typeCell(*w, 7, 1, QStringLiteral("447.5"));
        QVERIFY(w->document()->save());
        QCOMPARE(w->history()->count(), 2);
        const Shown saved = shownBy(*w);
        // A step after the second save, then its undo. The clean point is where the file was
        // saved, so the state is unmodified again.
        chooseWord(*w, 1, 7, 1);
        key(*w, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(shownBy(*w) == saved);
        QVERIFY(!w->isModified());
    }

    // Edits, undos and redos in any order save the bytes that typing the final
    // state directly saves.
    void mixedHistorySavesTheFinalStateExactly()
    {
        auto a = startOnFile();
        // Window a reaches the final state indirectly. The channel 8 edit is undone, and Del and
        // the squelch change are undone and then redone. The net result is channel 7 at 446.5,
        // channel 1 at Low, channel 2 deleted and squelch one item up.
        typeCell(*a, 7, 1, QStringLiteral("446,5"));          // decimal comma
        chooseWord(*a, 1, 7, 1);                               // channel 1 power Low
        grid(*a)->SetCurrentCell(2, 1);
        QTest::mouseClick(a->channelPage()->deleteButton(), Qt::LeftButton);
        a->settingsPage()->list(SettingList::Squelch)->setFocus();
        QTest::keyClick(a->settingsPage()->list(SettingList::Squelch), Qt::Key_Up);
        typeCell(*a, 8, 1, QStringLiteral("447"));
        key(*a, Qt::Key_Z, Qt::ControlModifier);   // channel 8
        key(*a, Qt::Key_Z, Qt::ControlModifier);   // squelch
        key(*a, Qt::Key_Z, Qt::ControlModifier);   // Del
        key(*a, Qt::Key_Y, Qt::ControlModifier);   // Del again
        key(*a, Qt::Key_Y, Qt::ControlModifier);   // squelch again
        // The language switch sits between the undos and the save, so the saved bytes also show
        // that the history outlived it.
        a->action("chineseAction")->trigger();                  // the history survives a language switch
        a->action("englishAction")->trigger();
        a->saveAnswers << path("a.dat");
        QVERIFY(a->document()->saveAs());

        auto b = startOnFile();
        // Window b types the same net result directly, with a decimal point where a used a comma.
        // Equal files therefore also show that both separators store the same value.
        typeCell(*b, 7, 1, QStringLiteral("446.5"));
        chooseWord(*b, 1, 7, 1);
        grid(*b)->SetCurrentCell(2, 1);
        QTest::mouseClick(b->channelPage()->deleteButton(), Qt::LeftButton);
        b->settingsPage()->list(SettingList::Squelch)->setFocus();
        QTest::keyClick(b->settingsPage()->list(SettingList::Squelch), Qt::Key_Up);
        b->saveAnswers << path("b.dat");
        QVERIFY(b->document()->saveAs());

        // Byte-equal saves mean the roundabout history left no trace in the image.
        QCOMPARE(readFile(path("a.dat")), readFile(path("b.dat")));
        // Both files also have to differ from chan.dat, so the edits did reach the saved bytes.
        QVERIFY(readFile(path("a.dat")) != readFile(path("chan.dat")));
    }

    // A click on a row number makes that row current and selected, so the
    // Delete button removes that row; Shift and Ctrl extend the selection.
    void rowNumbersSelectRows()
    {
        auto w = startOnFile();
        // Channel 4's values are captured before the delete. Rows below a deleted row move up by
        // one.
        const QStringList four = rowCells(*w, 4);
        clickRowNumber(*w, 3);
        QCOMPARE(grid(*w)->Row(), 3);
        QCOMPARE(w->channelPage()->selectedRows(), QList<int>{3});
        QTest::mouseClick(w->channelPage()->deleteButton(), Qt::LeftButton);
        // Row 3 now holds what row 4 held, so only the clicked row was removed.
        QCOMPARE(rowCells(*w, 3), four);
        // Row 1 lies above the deleted row and keeps its value.
        QCOMPARE(cell(*w, 1, 1), QStringLiteral("440.25000"));

        clickRowNumber(*w, 2);
        // A Shift click selects the whole range from the current row: 2, 3 and 4.
        clickRowNumber(*w, 4, Qt::ShiftModifier);
        QCOMPARE(w->channelPage()->selectedRows(), (QList<int>{2, 3, 4}));
        // Shift+Down extends the same selection by one row, to row 5.
        QTest::keyClick(grid(*w)->view(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w->channelPage()->selectedRows(), (QList<int>{2, 3, 4, 5}));
        // A Ctrl click adds row 7 without losing rows 2 to 5.
        clickRowNumber(*w, 7, Qt::ControlModifier);
        QCOMPARE(w->channelPage()->selectedRows(), (QList<int>{2, 3, 4, 5, 7}));
        w->history()->setClean();
    }

    // Copy puts the selected channels on the clipboard as tab-separated text
    // with the export's header; Paste stores them from the current row down;
    // one step undoes the paste.
    void copyAndPasteThroughTheClipboard()
    {
        auto w = startOnFile();
        // Setting channel 2 to narrow makes it differ from channel 1. The paste check below then
        // also proves the order of the rows.
        chooseWord(*w, 2, 5, 1);   // channel 2 narrow, so the rows differ
        clickRowNumber(*w, 1);
        clickRowNumber(*w, 2, Qt::ShiftModifier);
        key(*w, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("CH\tRx Freq\tTx Freq\tDecode\tEncode\tW/N\tScan Add\tTx Power\tBCL"));
        // Three line ends: the header line and one line for each of the two channels.
        QCOMPARE(copied.count(QLatin1Char('\n')), 3);
        QCOMPARE(w->status(), QStringLiteral("Copied 2 channels"));

        const Shown beforePaste = shownBy(*w);
        clickRowNumber(*w, 10);
        // The two channels go to rows 10 and 11, and the pasted rows become the selection.
        key(*w, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rowCells(*w, 10), rowCells(*w, 1));
        QCOMPARE(rowCells(*w, 11), rowCells(*w, 2));
        QCOMPARE(w->channelPage()->selectedRows(), (QList<int>{10, 11}));
        // A single undo removes the whole two-row paste.
        key(*w, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(shownBy(*w) == beforePaste);

        // The same text in Chinese words and without its header line.
        w->action("chineseAction")->trigger();
        // Commas instead of tabs, Chinese words and no header line. The leading "1" does not move
        // the paste: it still lands on the current row, 20.
        QGuiApplication::clipboard()->setText(QStringLiteral("1,445.00000,445.00000,无,D023N,窄,删除,低,载波\n"));
        clickRowNumber(*w, 20);
        key(*w, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rowCells(*w, 20), (QStringList{"445.00000", "445.00000", "无", "D023N", "窄", "删除", "低", "载波"}));

        // Cut takes the channels off the grid.
        clickRowNumber(*w, 20);
        // Cut empties the row and leaves its values on the clipboard.
        key(*w, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(cell(*w, 20, 1).isEmpty());
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("445.00000")));
        w->history()->setClean();
    }

    // A paste that is no channel list changes nothing and names the line.
    void malformedPasteChangesNothing()
    {
        auto w = startOnFile();
        const Shown before = shownBy(*w);
        QGuiApplication::clipboard()->setText(QStringLiteral("CH,Rx Freq\n3,446.1\n4,abc\n"));
        clickRowNumber(*w, 30);
        key(*w, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(shownBy(*w) == before);
        QCOMPARE(w->history()->count(), 0);
        QCOMPARE(g_boxes.size(), 1);
        QVERIFY2(g_boxes[0].text.startsWith(QStringLiteral("Line 3 of the pasted text")), qPrintable(g_boxes[0].text));
    }

    // Channels that would go past row 99 are left out only when the user says so.
    void pastePastRow99Asks()
    {
        auto w = startOnFile();
        // Two channels pasted from row 99: the second would land on row 100.
        QGuiApplication::clipboard()->setText(QStringLiteral("1,450.00000,450.00000,None,None,Wide,Add,High,Off\n"
                                                             "2,451.00000,451.00000,None,None,Wide,Add,High,Off\n"));
        const Shown before = shownBy(*w);
        clickRowNumber(*w, 99);
        // Cancel on the push-out question leaves the grid unchanged.
        g_answers.push_back(MsgResult::Cancel);
        key(*w, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(shownBy(*w) == before);
        g_answers.push_back(MsgResult::Ok);
        // With Ok, the first channel goes to row 99 and the second is left out.
        key(*w, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(*w, 99, 1), QStringLiteral("450.00000"));
        // One question for each paste, and no other box.
        QCOMPARE(g_boxes.size(), 2);
        w->history()->setClean();
    }

    // The caption names the file and marks unsaved changes; the status bar
    // says what a typed value became.
    void captionAndStatusBar()
    {
        auto w = startOnFile();
        QCOMPARE(w->windowTitle(), QStringLiteral("Test CPS — chan.dat[*]"));
        QVERIFY(!w->isWindowModified());
        typeCell(*w, 9, 1, QStringLiteral("145.5"));
        // 145.5 lies outside the 400–480 band, so the value is set to the band's lower edge.
        QCOMPARE(cell(*w, 9, 1), QStringLiteral("400.00000"));
        QCOMPARE(w->status(), QStringLiteral("145.5 MHz is outside 400-480 MHz: set to 400.00000"));
        QVERIFY(w->isWindowModified());
        typeCell(*w, 10, 1, QStringLiteral("446,5"));
        QCOMPARE(cell(*w, 10, 1), QStringLiteral("446.50000"));
        // 446.004 is not a raster frequency and is set to 446.005, as the status text reports.
        typeCell(*w, 11, 1, QStringLiteral("446.004"));
        QCOMPARE(w->status(),
                 QStringLiteral("446.004 MHz is off the channel raster: set to 446.00500"));
        key(*w, Qt::Key_Z, Qt::ControlModifier);
        // The undo text names the column and the channel of the step it undid.
        QCOMPARE(w->status(), QStringLiteral("Undo: Rx Freq of channel 11"));
        QVERIFY(w->document()->save());
        QVERIFY(!w->isWindowModified());
        // The path is reported with native separators.
        QCOMPARE(w->status(), QStringLiteral("Saved ") + QDir::toNativeSeparators(path("chan.dat")));
    }

    // A Read that completes is one step: undo puts the memory from before back.
    // A Write stopped part-way says the radio must be written again.
    void readIsAStepAndAStoppedWriteSaysSo()
    {
        VirtualRadio radio(DefaultEntryString());
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        // Six channels plus channel 50, which makes the seven channels the status bar reports.
        radio.model().memory = WithChannels(SixChannelImage(), {{"50", "470.00000"}});
        // Radio.INI is rewritten before start(), because the window reads its port from the
        // settings only then.
        writeFile(path("Radio.INI"), "[Setup]\r\nSoftName=Test CPS\r\nLang=0\r\nPort=1\r\n[Ports]\r\nCom1="
                                         + radio.devicePath().toUtf8() + "\r\n");

        auto w = start();
        // A window started without a file holds the factory image. Undoing the Read must bring
        // exactly that back.
        const Shown before = shownBy(*w);
        {
            // Scoped so that this watcher is gone before the Write shows its own transfer window.
            WhenShown<TransferWindow> transfer([](TransferWindow *t) { t->cmdStart->click(); });
            w->action("readAction")->trigger();
            QVERIFY(transfer.ran());
        }
        // The transfer window took activation, and Ctrl+Z below needs the main window active.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(cell(*w, 50, 1), QStringLiteral("470.00000"));
        QVERIFY(w->isModified());
        QVERIFY(w->status().startsWith(QStringLiteral("Read complete: 7 channels; Backup saved: ")));
        key(*w, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(shownBy(*w) == before);

        // Clearing the recorded boxes makes the indexes below count from the Write.
        g_boxes.clear();
        g_answers.push_back(MsgResult::Ok);   // the factory image, put back, holds no channels
        {
            WhenShown<TransferWindow> transfer([](TransferWindow *t) {
                // Cancelled in the write itself, after the radio's contents were kept.
                QObject::connect(&t->session(), &TransferSession::progress, t, [t](TransferStage stage, float value) {
                    if (stage == TransferStage::Transfer && value > 10.0f)
                        t->cmdCancel->click();
                });
                t->cmdStart->click();
            });
            w->action("writeAction")->trigger();
            QVERIFY(transfer.ran());
        }
        // Box 0 is the one answered with Ok; box 1 is the warning about the stopped write.
        QCOMPARE(g_boxes.size(), 2);
        QCOMPARE(g_boxes[1].icon, MsgIcon::Exclamation);
        QVERIFY(g_boxes[1].text.contains(QStringLiteral("write it again")));
        w->history()->setClean();
    }

    // The grid repaints only the cells that changed and draws texts from
    // layouts it keeps: after each kind of change, what the window shows must
    // be what a fresh drawing of the grid shows (no stale cell, no stale word).
    void shownGridMatchesAFreshDrawing_data()
    {
        QTest::addColumn<QString>("change");
        // Every kind of change whose repaint the grid has to get right, including switching the
        // words' language.
        for (const char *change : {"typed", "word", "undo", "redo", "delete", "paste", "language", "undo language"})
            QTest::newRow(change) << change;
    }
    void shownGridMatchesAFreshDrawing()
    {
        QFETCH(QString, change);
        auto w = startOnFile();
        GridControl *g = grid(*w);
        // Letting the first paint finish first means the change below repaints only the cells it
        // touched.
        QApplication::processEvents();
        if (change == "typed" || change == "undo" || change == "redo") {
            typeCell(*w, 2, 1, QStringLiteral("446.5"));
            if (change != "typed")
                key(*w, Qt::Key_Z, Qt::ControlModifier);
            if (change == "redo")
                key(*w, Qt::Key_Y, Qt::ControlModifier);
        } else if (change == "word") {
            chooseWord(*w, 3, 5, 1);
        } else if (change == "delete") {
            g->SetCurrentCell(2, 1);
            QTest::mouseClick(w->channelPage()->deleteButton(), Qt::LeftButton);
        } else if (change == "paste") {
            // Rows 1 to 5 are copied and pasted from row 7, which repaints a block of rows.
            w->channelPage()->selectRows(1, 5);
            w->action("copyAction")->trigger();
            g->SetCurrentCell(7, 1);
            key(*w, Qt::Key_V, Qt::ControlModifier);
        } else {
            w->action("chineseAction")->trigger();
            QApplication::processEvents();
            if (change == "undo language") {
                // The cell is typed while the grid shows Chinese words. After the switch back to
                // English, the undo has to redraw the words in English.
                typeCell(*w, 2, 1, QStringLiteral("446.5"));
                QApplication::processEvents();
                w->action("englishAction")->trigger();
                key(*w, Qt::Key_Z, Qt::ControlModifier);
            }
        }
        // Two rounds of events let repaints queued by the first round also land before the grab.
        QApplication::processEvents();
        QApplication::processEvents();
        const QRect area(g->mapTo(w.get(), QPoint(0, 0)), g->size());
        // grabWindow takes what the window shows, clipped to the grid's rectangle in window
        // coordinates.
        const QImage shown = w->screen()->grabWindow(w->winId(), area.x(), area.y(), area.width(), area.height())
                                 .toImage().convertToFormat(QImage::Format_RGB32);
        // grab() draws the grid anew. Both images are converted to RGB32 so that a difference in
        // format alone cannot fail the comparison.
        const QImage fresh = g->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Sizes are compared first, so a size mismatch is reported on its own.
        QCOMPARE(shown.size(), fresh.size());
        QVERIFY(shown == fresh);
    }
};

// Creates the application and runs each private slot in turn, with init and cleanup around every
// test and every data row.
QTEST_MAIN(TestEditing)
#include "tst_gui_editing.moc"
