// Editing channels as a radio owner expects, in the main window: moving rows
// with the keys and by dragging their numbers, the sort, copy and paste with
// spreadsheets (tab-separated rows, single values into cells, the question
// before channels are replaced), the repeater and tone helpers, find, and Tab
// in the grid. Real keys, clicks and the clipboard on the offscreen platform;
// the undo of each step is in tst_gui_editing.
#include "GuiTestSupport.h"
#include "ScriptedMain.h"
#include "TestData.h"
#include "TestFiles.h"
#include "app/MainWindow.h"
#include "channels/ui/ChannelPage.h"
#include "channels/ui/TransmitOffsetDialog.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"
#include "widgets/GridControl.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

namespace Col = ChannelColumn;

// The frequency SixChannelImage() gives channel n.
QString freqOf(int n)
{
    return QString::number(440.0 + n * 0.25, 'f', 5);
}

} // namespace

class TestChannelTools : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedMain> m_window;
    QString path(const QString &name) const { return m_dir->filePath(name); }

    ScriptedMain &w() { return *m_window; }
    GridControl *grid() { return w().channelPage()->channelGrid(); }
    QString cell(int row, int col) { return grid()->TextMatrix(row, col); }
    QStringList rxColumn(int rows)
    {
        QStringList cells;
        for (int row = 1; row <= rows; ++row)
            cells << cell(row, Col::RxFreq);
        return cells;
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    void focusGrid(int row, int col)
    {
        grid()->SetCurrentCell(row, col);
        grid()->view()->setFocus();
    }
    // The middle of a row's number, in the numbers' viewport.
    QPoint rowNumber(int row, int dy = 0)
    {
        QHeaderView *numbers = grid()->view()->verticalHeader();
        const int section = row - 1;
        return {numbers->width() / 2, numbers->sectionViewportPosition(section) + numbers->sectionSize(section) / 2 + dy};
    }
    void clickRowNumber(int row, Qt::KeyboardModifiers modifiers = {})
    {
        grid()->ShowCell(row, 1);
        QTest::mouseClick(grid()->view()->verticalHeader()->viewport(), Qt::LeftButton, modifiers, rowNumber(row));
    }
    void selectRows(int first, int last)
    {
        clickRowNumber(first);
        clickRowNumber(last, Qt::ShiftModifier);
    }
    void setClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        writeFile(path("Radio.INI"), "[Setup]\r\nSoftName=Test CPS\r\nLang=0\r\nPort=1\r\n");
        QVERIFY(QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), path("radio.dat")));
        writeFile(path("chan.dat"), SixChannelImage().toByteArray());
        RecordBoxes();
        QGuiApplication::clipboard()->clear();
        const AppPaths paths = AppPaths::inFolder(m_dir->path());
        m_window = std::make_unique<ScriptedMain>(LoadSettings(paths.settingsFile), paths);
        w().show();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        QVERIFY(w().document()->openFile(path("chan.dat")));
    }
    void cleanup()
    {
        if (m_window)
            w().history()->setClean();   // nothing to ask at the end
        m_window.reset();
        SetMessageBoxHook(nullptr);
        m_dir.reset();
    }

    // Ctrl+Shift+Down and Up move the selected rows, whole records and all;
    // the selection follows; at the edge nothing moves and the status says so.
    void moveWithTheKeys()
    {
        const QByteArray secondRecord = w().radioData().toByteArray().mid(MemoryMap::channelAddress(2), 16);
        selectRows(2, 3);
        key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(rxColumn(5), (QStringList{freqOf(1), freqOf(4), freqOf(2), freqOf(3), freqOf(5)}));
        QCOMPARE(w().channelPage()->selectedRows(), (QList<int>{3, 4}));
        QCOMPARE(w().radioData().toByteArray().mid(MemoryMap::channelAddress(3), 16), secondRecord);
        key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(rxColumn(4), (QStringList{freqOf(2), freqOf(3), freqOf(1), freqOf(4)}));
        QCOMPARE(w().history()->count(), 3);
        key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w().history()->count(), 3);
        QCOMPARE(w().status(), QStringLiteral("The selected rows are at the edge already"));
    }

    // Rows dragged by their numbers go where the line shows; a press that
    // does not move selects the row alone.
    void dragRowsByTheirNumbers()
    {
        selectRows(1, 2);
        QWidget *numbers = grid()->view()->verticalHeader()->viewport();
        QTest::mousePress(numbers, Qt::LeftButton, {}, rowNumber(1));
        QTest::mouseMove(numbers, rowNumber(3));
        QTest::mouseMove(numbers, rowNumber(5, 3));   // the lower half of row 5
        QVERIFY(Named<QWidget>(grid(), "dropLine")->isVisible());
        QTest::mouseRelease(numbers, Qt::LeftButton, {}, rowNumber(5, 3));
        QVERIFY(!Named<QWidget>(grid(), "dropLine")->isVisible());
        QCOMPARE(rxColumn(6), (QStringList{freqOf(3), freqOf(4), freqOf(5), freqOf(1), freqOf(2), QString()}));
        QCOMPARE(w().channelPage()->selectedRows(), (QList<int>{4, 5}));
        QCOMPARE(w().history()->count(), 1);
        QCOMPARE(w().history()->undoText(), QStringLiteral("Drag Channels"));

        QTest::mouseClick(numbers, Qt::LeftButton, {}, rowNumber(5));
        QCOMPARE(w().channelPage()->selectedRows(), QList<int>{5});
        QCOMPARE(w().history()->count(), 1);
    }

    // Edit > Sort Channels by Receive Frequency: every channel when one row is
    // selected, empty rows last; the selection only when it has several rows.
    void sortByReceiveFrequency()
    {
        selectRows(1, 2);
        key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);   // 3, 1, 2, 4, 5
        clickRowNumber(99);
        key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);     // 464.75 in row 98
        selectRows(1, 3);
        w().action("sortAction")->trigger();
        QCOMPARE(rxColumn(3), (QStringList{freqOf(1), freqOf(2), freqOf(3)}));
        QCOMPARE(cell(98, Col::RxFreq), freqOf(99));
        QCOMPARE(w().status(), QStringLiteral("Sorted 3 channels by receive frequency"));

        clickRowNumber(40);
        w().action("sortAction")->trigger();
        QCOMPARE(rxColumn(7), (QStringList{freqOf(1), freqOf(2), freqOf(3), freqOf(4), freqOf(5), freqOf(99), QString()}));
        w().action("sortAction")->trigger();
        QCOMPARE(w().status(), QStringLiteral("The channels are in order already"));
    }

    // Copy puts tab-separated text and CSV on the clipboard, an empty row
    // between channels as its number alone; the paste keeps it empty, and
    // asks before it replaces channels.
    void copyAndPasteWithAnEmptyRowBetween()
    {
        clickRowNumber(3);
        key(Qt::Key_Delete);
        selectRows(2, 4);
        key(Qt::Key_C, Qt::ControlModifier);
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        const QStringList lines = mime->text().split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("CH\tRx Freq\tTx Freq\tDecode\tEncode\tW/N\tScan Add\tTx Power\tBCL"));
        QCOMPARE(lines.value(1), "2\t" + freqOf(2) + '\t' + freqOf(2) + "\t88.5\tNone\tWide\tAdd\tHigh\tOff");
        QCOMPARE(lines.value(2), QStringLiteral("3\t\t\t\t\t\t\t\t"));
        QVERIFY(mime->data("text/csv").startsWith("CH,Rx Freq,Tx Freq,"));
        QVERIFY(mime->data("text/csv").contains("\n3,,,,,,,,\n"));
        QCOMPARE(w().status(), QStringLiteral("Copied 2 channels"));

        clickRowNumber(20);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rxColumn(23).mid(19), (QStringList{freqOf(2), QString(), freqOf(4), QString()}));
        QCOMPARE(g_boxes.size(), 0);

        // Over channels 1..3 (row 3 is empty): Cancel changes nothing, OK pastes.
        const QStringList before = w().channelPage()->cellTexts();
        clickRowNumber(1);
        g_answers.push_back(MsgResult::Cancel);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(g_boxes.size(), 1);
        QVERIFY2(g_boxes[0].text.startsWith(QStringLiteral("The paste replaces channels 1, 2.")), qPrintable(g_boxes[0].text));
        QCOMPARE(w().channelPage()->cellTexts(), before);
        g_answers.push_back(MsgResult::Ok);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rxColumn(3), (QStringList{freqOf(2), QString(), freqOf(4)}));
    }

    // A spreadsheet's rows (tab-separated, decimal commas) and the shared
    // layout paste; a single value goes into the selected cells of a column
    // through the cell's own check, without a question.
    void spreadsheetRowsAndSingleValues()
    {
        setClipboard(QStringLiteral("446,5\t441\n447.25\t447.25\n"));
        clickRowNumber(30);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(30, Col::RxFreq), QStringLiteral("446.50000"));
        QCOMPARE(cell(30, Col::TxFreq), QStringLiteral("441.00000"));
        QCOMPARE(cell(31, Col::RxFreq), QStringLiteral("447.25000"));

        setClipboard(QStringLiteral("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                                    "DtcsPolarity,Mode,TStep,Skip,Comment\n"
                                    "7,RPT,446.10000,+,5.00000,Tone,100.0,88.5,023,NN,NFM,5,,\n"));
        clickRowNumber(40);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(40, Col::TxFreq), QStringLiteral("451.10000"));
        QCOMPARE(cell(40, Col::TxTone), QStringLiteral("100.0"));
        QCOMPARE(cell(40, Col::Bandwidth), QStringLiteral("Narrow"));

        // Low into Tx Power of rows 1..3, selected with Shift+Down.
        const int steps = w().history()->count();
        setClipboard(QStringLiteral("Low"));
        focusGrid(1, Col::Power);
        key(Qt::Key_Down, Qt::ShiftModifier);
        key(Qt::Key_Down, Qt::ShiftModifier);
        key(Qt::Key_V, Qt::ControlModifier);
        for (int row = 1; row <= 3; ++row)
            QCOMPARE(cell(row, Col::Power), QStringLiteral("Low"));
        QCOMPARE(cell(4, Col::Power), QStringLiteral("High"));
        QCOMPARE(w().history()->count(), steps + 1);

        // A frequency is snapped like a typed one; a word a frequency cell
        // cannot take is refused with the reason.
        setClipboard(QStringLiteral("441.006"));
        focusGrid(2, Col::TxFreq);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(2, Col::TxFreq), QStringLiteral("441.00625"));
        setClipboard(QStringLiteral("Low"));
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(2, Col::TxFreq), QStringLiteral("441.00625"));
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].text, QStringLiteral("Line 1 of the pasted text: Tx Freq 'Low' is not a frequency in MHz"));
    }

    // A text far larger than any channel list (here 10 MB) is refused at
    // once, in the interface language, and nothing changes.
    void hugePasteIsRefused_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("start");
        QTest::newRow("English") << false << "The pasted text is too large for a channel list: 10000000 characters";
        QTest::newRow("Chinese") << true << "粘贴的文本太大，不是信道列表：共 10000000 个字符";
    }
    void hugePasteIsRefused()
    {
        QFETCH(bool, chinese);
        QFETCH(QString, start);
        if (chinese)
            w().action("chineseAction")->trigger();
        const QByteArray image = w().radioData().toByteArray();
        const QString line = QStringLiteral("1\t146.52\t146.52\n");
        setClipboard(line.repeated(10000000 / line.size()));
        clickRowNumber(1);
        const int steps = w().history()->count();
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Exclamation);
        QVERIFY2(g_boxes[0].text.startsWith(start), qPrintable(g_boxes[0].text));
        QCOMPARE(w().history()->count(), steps);
        QCOMPARE(cell(1, Col::RxFreq), freqOf(1));
        w().editor()->CommitEdits();
        QCOMPARE(w().radioData().toByteArray(), image);
    }

    // Set Transmit Offset... on the selected channels: − 7.6 MHz, typed with a
    // decimal comma; the status bar says how many changed, in either language.
    void transmitOffsetAndToneHelpers()
    {
        selectRows(1, 2);
        bool shown = false;
        {
            WhenShown<TransmitOffsetDialog> dialog([&shown](TransmitOffsetDialog *d) {
                shown = d->windowTitle() == QStringLiteral("Set Transmit Offset");
                QTest::mouseClick(d->shiftButton(TransmitShift::Minus), Qt::LeftButton);
                QLineEdit *offset = d->offsetBox()->lineEdit();
                offset->selectAll();
                QTest::keyClicks(offset, QStringLiteral("7,6"));
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
            });
            w().action("transmitOffsetAction")->trigger();
            QVERIFY(dialog.ran());
        }
        QVERIFY(shown);
        QCOMPARE(cell(1, Col::TxFreq), QStringLiteral("432.65000"));
        QCOMPARE(cell(2, Col::TxFreq), QStringLiteral("432.90000"));
        QCOMPARE(cell(3, Col::TxFreq), freqOf(3));
        QCOMPARE(w().status(), QStringLiteral("2 channels changed"));

        // The grid's right-click menu offers the tone helpers.
        QMenu *menu = Named<QMenu>(&w(), "channelMenu");
        QVERIFY(menu->actions().contains(w().action("sameToneAction")));
        QVERIFY(menu->actions().contains(w().action("moveUpAction")));
        w().action("chineseAction")->trigger();
        selectRows(1, 3);
        w().action("sameToneAction")->trigger();
        QCOMPARE(cell(2, Col::TxTone), QStringLiteral("88.5"));
        QCOMPARE(w().status(), QStringLiteral("已修改 3 个信道"));
        w().action("clearTonesAction")->trigger();
        QCOMPARE(cell(3, Col::RxTone), QStringLiteral("无"));
        QCOMPARE(cell(3, Col::TxTone), QStringLiteral("无"));
        QCOMPARE(cell(4, Col::RxTone), QStringLiteral("88.5"));
    }

    // Ctrl+F goes to the find box; Enter, F3 and Shift+F3 find the next and
    // previous frequency or tone; what is not there is said.
    void findWithCtrlFAndF3()
    {
        focusGrid(1, Col::RxFreq);
        key(Qt::Key_F, Qt::ControlModifier);
        QLineEdit *box = w().channelPage()->findBox();
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QStringLiteral("441"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(grid()->Row(), 4);
        QCOMPARE(grid()->Col(), int(Col::RxFreq));
        QCOMPARE(w().status(), QStringLiteral("Channel 4: Rx Freq 441.00000"));
        key(Qt::Key_F3);
        QCOMPARE(grid()->Col(), int(Col::TxFreq));
        key(Qt::Key_F3);
        QCOMPARE(grid()->Row(), 5);
        key(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(grid()->Row(), 4);
        QCOMPARE(grid()->Col(), int(Col::TxFreq));

        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("d023"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(w().status(), QStringLiteral("No channel holds \"d023\""));
        QCOMPARE(grid()->Row(), 4);
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), grid()->view());
        QCOMPARE(w().history()->count(), 0);
    }

    // Tab and Shift+Tab move cell to cell without an open editor, wrapping
    // to the next row; Ctrl+Tab leaves the grid.
    void tabInTheGrid()
    {
        focusGrid(1, Col::Lockout);
        key(Qt::Key_Tab);
        QCOMPARE(grid()->Row(), 2);
        QCOMPARE(grid()->Col(), int(Col::RxFreq));
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(grid()->Row(), 1);
        QCOMPARE(grid()->Col(), int(Col::Lockout));
        focusGrid(99, Col::Lockout);
        key(Qt::Key_Tab);
        QCOMPARE(grid()->Row(), 1);
        QCOMPARE(grid()->Col(), int(Col::RxFreq));
        QVERIFY(!w().channelPage()->txtInput()->isVisible());
        QCOMPARE(QApplication::focusWidget(), grid()->view());
        key(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(QApplication::focusWidget() != grid()->view());
        QCOMPARE(Named<QTabWidget>(&w(), "pageTabs")->currentIndex(), 0);
    }

    // On the settings tab the channel commands are off.
    void channelTabOnly()
    {
        Named<QTabWidget>(&w(), "pageTabs")->setCurrentIndex(1);
        for (const char *name : {"moveUpAction", "moveDownAction", "sortAction", "transmitOffsetAction",
                                 "sameToneAction", "clearTonesAction", "findAction", "findNextAction",
                                 "findPreviousAction", "pasteAction"})
            QVERIFY2(!w().action(name)->isEnabled(), name);
        Named<QTabWidget>(&w(), "pageTabs")->setCurrentIndex(0);
        QVERIFY(w().action("moveUpAction")->isEnabled());
    }
};

QTEST_MAIN(TestChannelTools)
#include "tst_gui_channeltools.moc"
