// Editing in the real main window (offscreen) with all 99 channels: each
// action 20 times as the user's keys and clicks cause it, timed from the event
// to the end of the repaint it triggers (a channel plan from the click on the
// dialog's OK). One line per action: median, 90th
// percentile and maximum in ms, and how much of the grid's cell area was
// repainted (100 % = the whole visible grid once). Then start-up to the first
// paint and resident memory, each measured in a fresh process of this program,
// against a minimal window of a 99 x 10 QTableWidget.
//
//   bench_gui_editing [--rounds N]
#include "app/DocumentFile.h"
#include "app/EditHistory.h"
#include "app/Editor.h"
#include "app/MainWindow.h"
#include "app/UserChoices.h"
#include "channels/ChannelCsv.h"
#include "channels/ChannelImport.h"
#include "channels/ui/ChannelPage.h"
#include "channels/ui/ChannelPlanDialog.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "data/MemoryMap.h"
#include "data/RadioData.h"
#include "foundation/AppSettings.h"
#include "foundation/Texts.h"
#include "widgets/GridControl.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

int g_rounds = 20;
// The first empty row of the image a channel plan goes into.
constexpr int PlanFirstRow = 41;

// Exits with status 1, so a run that breaks a check never prints figures, and startUpRatios treats
// such a child process as failed.
[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_gui_editing: %s\n", what);
    std::exit(1);
}

// Adds up the area the grid's cell area repaints.
class PaintMeter : public QObject
{
public:
    // Sums width × height of every rectangle of every paint event since it was last set to zero,
    // so two repaints of the whole cell area add up to 200 %.
    qint64 area = 0;
    // Set on the first paint and never cleared; startUp waits on it.
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            painted = true;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                area += qint64(rect.width()) * rect.height();
        }
        return false;
    }
};

// The work an event posted, the repaint included.
void settle()
{
    // A second pass delivers what the first pass posts, such as the repaint a changed cell
    // requests, so the timed work includes it.
    QApplication::processEvents();
    QApplication::processEvents();
}

// Resident memory of this process in KiB.
long residentKiB()
{
    // The VmRSS line exists only where /proc is mounted; without it the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// 99 channels; `variant` shifts every frequency so two images differ in every row.
RadioData channelImage(const RadioData &factory, int variant)
{
    // A copy of the factory image, so every byte outside the channels keeps its factory value.
    RadioData image = factory;
    for (int n = 1; n <= 99; ++n) {
        const int row = MemoryMap::channelRow(n);
        // Variant 2 runs from the highest frequency down.
        const int step = variant == 2 ? 100 - n : n;
        // For n = 1: variant 0 gives "400.51250" and variant 1 gives "400.53750"; variant 2 uses
        // step 99 and gives "449.56250". Channel 99 of variant 2 gives "400.56250", its lowest
        // frequency, which the sort check expects in row 1.
        const QString freq = QString::number(400.0125 + step * 0.5 + variant * 0.025, 'f', 5);
        EncodeFreq(image, row, Receive, freq);
        EncodeFreq(image, row, Transmit, freq);
        // Channels whose number is a multiple of 3 get no receive tone; the others get 88.5.
        EncodeTone(image, row, Receive, n % 3 ? QStringLiteral("88.5") : QStringLiteral("None"), Language::English);
        EncodeTone(image, row, Transmit, n % 2 ? QStringLiteral("D023N") : QStringLiteral("123.0"), Language::English);
        // Odd and even channels get different values of this byte.
        image.set(MemoryMap::channelAddress(n) + 13, n % 2 ? 0x38 : 0x30);
    }
    return image;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write fails like a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail("cannot write a file in the temporary folder");
}

// The files the window starts from and the bench opens and imports.
struct Workspace
{
    // Holds every file the bench writes; QTemporaryDir removes it when the Workspace is destroyed,
    // so the window using these paths must be gone first.
    QTemporaryDir dir;
    AppPaths paths;
    RadioData images[3];

    Workspace()
    {
        if (!dir.isValid())
            fail("no temporary folder");
        RadioData factory;
        QString reason;
        if (!LoadDataFile(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), factory, &reason))
            fail("no factory radio.dat in the build tree");
        for (int variant : {0, 1, 2})
            images[variant] = channelImage(factory, variant);
        // The same image is written as both radio.dat and a.dat.
        writeFile(path("radio.dat"), images[0].toByteArray());
        writeFile(path("a.dat"), images[0].toByteArray());
        writeFile(path("b.dat"), images[1].toByteArray());
        writeFile(path("descending.dat"), images[2].toByteArray());
        // Channels 1-40, rows 41-99 empty for a channel plan.
        RadioData plans = images[0];
        // Fills 16 × (100 − 41) = 944 bytes with 0xFF from channel 41's address, the span of
        // channels 41 to 99.
        plans.fill(MemoryMap::channelAddress(PlanFirstRow), 16 * (100 - PlanFirstRow), 0xFF);
        writeFile(path("plans.dat"), plans.toByteArray());
        writeFile(path("Radio.INI"), "[Setup]\r\nSoftName=Bench CPS\r\nLang=0\r\nPort=1\r\n");
        // The paths are taken only after every file they name has been written.
        paths = AppPaths::inFolder(dir.path());
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// The file dialogs answer from the bench.
class BenchChoices : public UserChoices
{
public:
    // Set by the bench before each action that opens a file dialog; returned as is at every call.
    QString nextOpen;
    QString nextImport;
    QString openPath(QWidget *, const QString &) override { return nextOpen; }
    QString importPath(QWidget *, Language) override { return nextImport; }
    // The imported list replaces the grid's.
    std::optional<ImportPlacement> importPlacement(QWidget *, Language, const QString &, int, int) override
    {
        return ImportPlacement{};
    }
    QList<FoundPort> foundPorts() override { return {}; }
};

// Discard for "save changes?", OK for the others.
MsgResult answerBox(QWidget *, MsgIcon, MsgButtons buttons, const QString &, const QString &)
{
    // Answering Discard lets Open and Import replace edited channels without saving them.
    return buttons == MsgButtons::SaveDiscardCancel ? MsgResult::Discard : MsgResult::Ok;
}

struct Figures
{
    const char *name;
    std::vector<double> ms;
    // Summed over all rounds of the action; run divides it by the number of rounds and the cell
    // area.
    qint64 area = 0;
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    // Nearest rank: with 20 values, p = 0.5 picks index int(9.5 + 0.5) = 10 and p = 0.9 picks
    // int(17.1 + 0.5) = 17; the min keeps p = 1 on the last index.
    const size_t at = std::min(values.size() - 1, size_t(p * (values.size() - 1) + 0.5));
    return values[at];
}

class EditingBench
{
public:
    // m_choices is declared before m_window, so it is constructed before the window receives its
    // address.
    explicit EditingBench(Workspace &space)
        : m_space(space), m_window(LoadSettings(space.paths.settingsFile), space.paths, &m_choices)
    {
        m_window.show();
        settle();
        m_grid = m_window.channelPage()->channelGrid();
        m_grid->viewport()->installEventFilter(&m_meter);
        // Measured once, after the first show; this area is the 100 % of the printed painted
        // share.
        m_cellArea = qint64(m_grid->viewport()->width()) * m_grid->viewport()->height();
        // Each variant's image is shown and its grid is saved as CSV. These bytes are both the
        // files the import reads and the expected grid after each paste or import.
        for (int variant : {0, 1}) {
            m_window.editor()->showImage(space.images[variant]);
            m_csv[variant] = FormatChannelCsv(m_window.channelPage()->cellTable());
            writeFile(space.path(variant ? "b.csv" : "a.csv"), m_csv[variant]);
        }
        // The timed phases start from a.dat's channels.
        openUntimed("a.dat");
    }

    void run()
    {
        // The phases share one window in this order, and each relies on the grid the previous one
        // leaves: undo restores 99 channels, and an import ends on a full grid.
        typingAndUndo();
        rowsAndUndo();
        pasteAndImport();
        languageSwitch();
        eraseAll();
        moveAndSort();
        readAndOpen();
        std::printf("%-34s %8s %8s %8s %9s\n", "action (20 times each)", "median", "p90", "max", "painted");
        for (const Figures &f : m_figures) {
            // Average share of the cell area repainted per round, for example an area of 40 full
            // grids over 20 rounds prints 200 %.
            std::printf("%-34s %8.2f %8.2f %8.2f %8.1f%%\n", f.name, percentile(f.ms, 0.5), percentile(f.ms, 0.9),
                        *std::max_element(f.ms.begin(), f.ms.end()),
                        100.0 * double(f.area) / double(m_cellArea * qint64(f.ms.size())));
        }
    }

private:
    QAction *action(const char *name) const
    {
        // Actions are found by object name; a missing one ends the run with its name.
        auto *found = m_window.findChild<QAction *>(QString::fromLatin1(name));
        if (!found)
            fail(name);
        return found;
    }
    QString cell(int row, int col) const { return m_grid->TextMatrix(row, col); }

    // Looked up by content, not by pointer. A new entry is appended at first use, so the table is
    // printed in the order the actions first ran.
    Figures &figures(const char *name)
    {
        for (Figures &f : m_figures)
            if (qstrcmp(f.name, name) == 0)
                return f;
        m_figures.push_back({name, {}, 0});
        return m_figures.back();
    }
    // Times `step`, its repaint included, under `name`.
    void time(const char *name, const std::function<void()> &step)
    {
        // Settling before the clock starts keeps work left from the setup out of the time and out
        // of the area.
        settle();
        m_meter.area = 0;
        QElapsedTimer timer;
        timer.start();
        step();
        settle();
        record(name, timer);
    }
    // The time since `timer` started and the area repainted since the meter was reset.
    void record(const char *name, const QElapsedTimer &timer)
    {
        Figures &f = figures(name);
        f.ms.push_back(timer.nsecsElapsed() / 1e6);
        f.area += m_meter.area;
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // The keys go straight to the grid's view widget.
        QTest::keyClick(m_grid->view(), Qt::Key(key), modifiers);
    }
    void focusGrid()
    {
        // The grid's view gets focus before the keys, and the settle keeps the repaint this causes
        // out of the next timing.
        m_grid->view()->setFocus(Qt::OtherFocusReason);
        settle();
    }
    void openUntimed(const char *file)
    {
        // openPath answers with nextOpen, so it must be set before the action triggers.
        m_choices.nextOpen = m_space.path(file);
        action("openAction")->trigger();
        settle();
    }

    void typingAndUndo()
    {
        for (int i = 0; i < g_rounds; ++i) {
            // Each round edits a different row, 1 to 20 with the default rounds.
            const int row = 1 + i;
            // For i = 3 the text is "443.125": the first "4" opens the editor, "43.125" is typed
            // into it, and the grid stores "443.12500".
            const QString typed = QStringLiteral("44%1.125").arg(i % 10);
            m_grid->SetCurrentCell(row, ChannelColumn::RxFreq);
            focusGrid();
            time("open cell editor (first digit)", [&] { key(Qt::Key_4); });
            QTest::keyClicks(m_window.channelPage()->txtInput(), typed.mid(1));
            time("commit typed frequency (Enter)", [&] {
                QTest::keyClick(m_window.channelPage()->txtInput(), Qt::Key_Return);
            });
            if (cell(row, ChannelColumn::RxFreq) != typed + QStringLiteral("00"))
                fail("the typed frequency was not stored");
            // Undo followed by redo leaves the typed frequency in the row.
            time("undo typed frequency (Ctrl+Z)", [&] { key(Qt::Key_Z, Qt::ControlModifier); });
            time("redo typed frequency (Ctrl+Y)", [&] { key(Qt::Key_Y, Qt::ControlModifier); });
        }
    }

    void rowsAndUndo()
    {
        QPushButton *del = m_window.channelPage()->deleteButton();
        QPushButton *add = m_window.channelPage()->addButton();
        for (int i = 0; i < g_rounds; ++i) {
            const int row = 1 + i;
            // After Del, the row below moves up into this row, so its frequency is the one
            // expected there.
            const QString above = cell(row + 1, ChannelColumn::RxFreq);
            m_grid->SetCurrentCell(row, ChannelColumn::RxFreq);
            focusGrid();
            time("Del (row button)", [&] { QTest::mouseClick(del, Qt::LeftButton); });
            if (cell(row, ChannelColumn::RxFreq) != above)
                fail("Del did not remove the row");
            time("undo Del", [&] { key(Qt::Key_Z, Qt::ControlModifier); });
            time("redo Del", [&] { key(Qt::Key_Y, Qt::ControlModifier); });
            // Row 99 is empty now: Add pushes out nothing and asks nothing.
            time("Add (row button)", [&] { QTest::mouseClick(add, Qt::LeftButton); });
            if (!cell(row, ChannelColumn::RxFreq).isEmpty())
                fail("Add did not insert a row");
            time("undo Add", [&] { key(Qt::Key_Z, Qt::ControlModifier); });
            time("redo Add", [&] { key(Qt::Key_Y, Qt::ControlModifier); });
            // These undo Add and then Del, so each round starts from the same 99 channels.
            key(Qt::Key_Z, Qt::ControlModifier);
            key(Qt::Key_Z, Qt::ControlModifier);
            settle();
        }
    }

    void pasteAndImport()
    {
        for (int i = 0; i < g_rounds; ++i) {
            // The grid holds a.dat at first, so the pastes alternate b, a, b, … and each one
            // changes every row.
            const int variant = 1 - i % 2;
            QGuiApplication::clipboard()->setText(QString::fromUtf8(m_csv[variant]));
            m_grid->SetCurrentCell(1, ChannelColumn::RxFreq);
            focusGrid();
            time("paste 99 channels (Ctrl+V)", [&] { key(Qt::Key_V, Qt::ControlModifier); });
            // The whole grid is compared with the copied CSV, not only the pasted cells.
            if (FormatChannelCsv(m_window.channelPage()->cellTable()) != m_csv[variant])
                fail("the paste did not store the 99 channels");
        }
        for (int i = 0; i < g_rounds; ++i) {
            const int variant = i % 2;
            m_choices.nextImport = m_space.path(variant ? "b.csv" : "a.csv");
            // Into an empty grid: replacing channels would end with the
            // report that lists them, a window of its own.
            focusGrid();
            // Select all and Delete empty the grid outside the timing.
            key(Qt::Key_A, Qt::ControlModifier);
            key(Qt::Key_Delete);
            settle();
            time("import 99 rows", [&] { action("importChannelsAction")->trigger(); });
            if (FormatChannelCsv(m_window.channelPage()->cellTable()) != m_csv[variant])
                fail("the import did not store the 99 channels");
        }
    }

    void languageSwitch()
    {
        for (int i = 0; i < g_rounds; ++i) {
            // Only the switch to Chinese is checked; the switch back is timed without a check.
            time("language English -> Chinese", [&] { action("chineseAction")->trigger(); });
            if (m_window.language() != Language::Chinese)
                fail("no switch to Chinese");
            time("language Chinese -> English", [&] { action("englishAction")->trigger(); });
        }
    }

    void eraseAll()
    {
        for (int i = 0; i < g_rounds; ++i) {
            focusGrid();
            // Selected again each round, because the undo of the previous round leaves the
            // selection open to change.
            time("select all (Ctrl+A)", [&] { key(Qt::Key_A, Qt::ControlModifier); });
            time("delete channels (Delete)", [&] { key(Qt::Key_Delete); });
            if (m_window.editor()->channelCount() != 0)
                fail("the channels were not deleted");
            // Undo brings back the 99 channels, so the next round has something to delete.
            time("undo delete channels", [&] { key(Qt::Key_Z, Qt::ControlModifier); });
        }
    }

    void moveAndSort()
    {
        for (int i = 0; i < g_rounds; ++i) {
            // Rows 10 to 29. The move down and then up returns the channel to its row, so the grid
            // is unchanged after each round.
            const int row = 10 + i;
            const QString moved = cell(row, ChannelColumn::RxFreq);
            m_grid->SetCurrentCell(row, ChannelColumn::RxFreq);
            focusGrid();
            time("move channel down (Ctrl+Shift+Down)", [&] { key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier); });
            if (cell(row + 1, ChannelColumn::RxFreq) != moved)
                fail("the channel was not moved down");
            time("move channel up (Ctrl+Shift+Up)", [&] { key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier); });
            if (cell(row, ChannelColumn::RxFreq) != moved)
                fail("the channel was not moved up");
        }
        // channelPlan opens plans.dat; descending.dat then replaces it for the sort.
        channelPlan();
        openUntimed("descending.dat");
        for (int i = 0; i < g_rounds; ++i) {
            // One row selected: the sort takes every row.
            m_window.channelPage()->selectRows(1, 1);
            // Rows go from the highest frequency down before the sort.
            time("sort by receive frequency", [&] { action("sortAction")->trigger(); });
            // descending.dat's lowest frequency is 400.56250 (channel 99), so after the sort it is
            // expected in row 1.
            if (cell(1, ChannelColumn::RxFreq) != QStringLiteral("400.56250"))
                fail("the channels were not sorted");
            // The undo restores the descending order for the next round.
            key(Qt::Key_Z, Qt::ControlModifier);
            settle();
        }
    }

    // Edit > Insert Channel Plan...: the dialog answered as the user would
    // (PMR446 picked, into the empty rows); timed from the click on OK to the
    // end of the repaint the insert causes.
    void channelPlan()
    {
        // Channels 41 to 99 are empty in this file, so the plan goes into rows that hold nothing.
        openUntimed("plans.dat");
        for (int i = 0; i < g_rounds; ++i) {
            QElapsedTimer timer;
            QTimer poll;
            poll.setInterval(1);
            // The dialog runs modally inside the action's trigger, so this timer, firing in the
            // dialog's own event loop, is what finds and answers it. The clock starts only here,
            // just before the click on OK.
            QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
                auto *dialog = qobject_cast<ChannelPlanDialog *>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible())
                    return;
                // Stopped first, so the dialog is answered only once.
                poll.stop();
                QListWidget *plans = dialog->planList();
                // The last plan whose name starts with "PMR446 (" stays selected.
                for (int row = 0; row < plans->count(); ++row) {
                    if (plans->item(row)->text().startsWith(QStringLiteral("PMR446 (")))
                        plans->setCurrentRow(row);
                }
                // The selection's repaint is settled and the meter reset before the clock starts,
                // so only the insert is measured.
                settle();
                m_meter.area = 0;
                timer.start();
                QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            });
            poll.start();
            action("insertPlanAction")->trigger();
            // trigger has returned once the dialog closed; the settle adds the repaint of the
            // inserted rows to the time.
            settle();
            // The timer stays invalid when the poll never found the dialog.
            if (!timer.isValid())
                fail("the channel plan dialog did not show");
            record("insert channel plan (OK)", timer);
            if (cell(PlanFirstRow, ChannelColumn::RxFreq) != QStringLiteral("446.00625"))
                fail("the channel plan was not inserted");
            // The window is active again, as after any dialog, for the keys.
            m_window.activateWindow();
            settle();
            // The undo empties rows 41 to 99 again for the next round.
            key(Qt::Key_Z, Qt::ControlModifier);
            settle();
            if (!cell(PlanFirstRow, ChannelColumn::RxFreq).isEmpty())
                fail("the channel plan was not undone");
        }
    }

    void readAndOpen()
    {
        // The step a completed Read makes (the radio's image shown, one undo
        // step), without the transfer itself.
        for (int i = 0; i < g_rounds; ++i) {
            // Alternates images 1 and 0, so every refresh changes every row of the grid shown
            // before it.
            const RadioData &read = m_space.images[1 - i % 2];
            time("refresh after a completed Read", [&] {
                // One undo step named in Chinese and English, whose action shows the image.
                m_window.history()->apply({Tr(Texts::stepRead, Language::Chinese), Tr(Texts::stepRead, Language::English)},
                                          [&] { m_window.editor()->showImage(read); });
            });
        }
        // a.dat is open, so the first timed open (b.dat) and each one after it changes the file.
        openUntimed("a.dat");
        for (int i = 0; i < g_rounds; ++i) {
            m_choices.nextOpen = m_space.path(i % 2 ? "a.dat" : "b.dat");
            focusGrid();
            time("open a file (Ctrl+O)", [&] { key(Qt::Key_O, Qt::ControlModifier); });
            // The open counts only when the window reports the chosen path as its current file.
            if (m_window.currentFile() != m_choices.nextOpen)
                fail("the file was not opened");
        }
    }

    Workspace &m_space;
    BenchChoices m_choices;
    MainWindow m_window;
    GridControl *m_grid = nullptr;
    PaintMeter m_meter;
    // Starts at 1, not 0, as a divisor; the constructor replaces it.
    qint64 m_cellArea = 1;
    QByteArray m_csv[2];
    std::vector<Figures> m_figures;
};

// In a fresh process: the window from its construction to its first paint
// and the resident memory then. Prints "<ms> <KiB>".
int startUp(const QString &which)
{
    // The files are written before the clock starts, so the time covers only the window.
    Workspace space;
    PaintMeter meter;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QWidget> window;
    if (which == QLatin1String("main")) {
        auto *main = new MainWindow(LoadSettings(space.paths.settingsFile), space.paths, nullptr);
        // The meter watches the grid's cell area, so the time runs to the first paint of cells,
        // not just of the frame.
        main->editor()->channelPage()->channelGrid()->viewport()->installEventFilter(&meter);
        window.reset(main);
    } else {
        // The comparison window: 99 × 10 cells, each with a five-decimal frequency string.
        auto *table = new QTableWidget(99, 10);
        for (int row = 0; row < 99; ++row)
            for (int col = 0; col < 10; ++col)
                table->setItem(row, col, new QTableWidgetItem(QString::number(400.0125 + row * 0.5, 'f', 5)));
        table->viewport()->installEventFilter(&meter);
        table->resize(935, 604);
        window.reset(table);
    }
    window->show();
    // WaitForMoreEvents sleeps until events arrive instead of spinning while the first paint is
    // pending.
    while (!meter.painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = timer.nsecsElapsed() / 1e6;
    // The parent reads exactly these two fields.
    std::printf("%.3f %ld\n", ms, residentKiB());
    return 0;
}

double median(std::vector<double> values)
{
    // With 21 values the sort puts the middle one at index 10.
    return percentile(std::move(values), 0.5);
}

void startUpRatios(const QString &program)
{
    // The two windows alternate, so that a change of load or of the core a
    // process runs on falls on both alike.
    const int runs = 21;
    // Index 0 holds the minimal window's figures and index 1 the main window's, as in kinds.
    std::vector<double> ms[2], kib[2];
    const QString kinds[2] = {QStringLiteral("minimal"), QStringLiteral("main")};
    for (int run = 0; run < runs; ++run) {
        for (int kind : {0, 1}) {
            QProcess child;
            // The bench starts itself again, and main sends "--startup" to startUp.
            child.start(program, {QStringLiteral("--startup"), kinds[kind]});
            // A child that runs over 60 s or exits with a nonzero status ends the run.
            if (!child.waitForFinished(60000) || child.exitCode() != 0)
                fail("a start-up process failed");
            // The output is trimmed and split on a space; anything other than two fields is
            // treated as no output.
            const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
            if (out.size() != 2)
                fail("a start-up process printed nothing");
            ms[kind].push_back(out[0].toDouble());
            kib[kind].push_back(out[1].toDouble());
        }
    }
    std::printf("start-up to first paint: %.1f ms, minimal table window %.1f ms: %.2f x (median of %d processes each)\n",
                median(ms[1]), median(ms[0]), median(ms[1]) / median(ms[0]), runs);
    // Noise only ever adds time: the fastest process of each kind shows the
    // start-up on a core that nothing else slowed down.
    const double best[2] = {*std::min_element(ms[0].begin(), ms[0].end()), *std::min_element(ms[1].begin(), ms[1].end())};
    // The ratio of the two fastest processes, with the main window over the minimal one.
    std::printf("start-up to first paint, fastest process: %.1f ms, minimal table window %.1f ms: %.2f x\n", best[1],
                best[0], best[1] / best[0]);
    // KiB ÷ 1024 gives MiB; the ratio takes both medians.
    std::printf("resident memory at first paint: %.1f MiB, minimal table window %.1f MiB: %.2f x\n",
                median(kib[1]) / 1024, median(kib[0]) / 1024, median(kib[1]) / median(kib[0]));
}

} // namespace

int main(int argc, char **argv)
{
    // A platform set in the environment is kept; otherwise the offscreen one is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // indexOf > 0 skips the program name at index 0, and a value must follow the flag.
    const int startup = int(args.indexOf(QStringLiteral("--startup")));
    if (startup > 0 && startup + 1 < args.size())
        return startUp(args.at(startup + 1));
    const int rounds = int(args.indexOf(QStringLiteral("--rounds")));
    if (rounds > 0 && rounds + 1 < args.size())
        g_rounds = std::max(1, args.at(rounds + 1).toInt());

    // From here every message box is answered by answerBox instead of being shown.
    SetMessageBoxHook(answerBox);
    {
        // The block ends the window and removes the temporary folder before the start-up processes
        // run.
        Workspace space;
        EditingBench bench(space);
        bench.run();
    }
    startUpRatios(QApplication::applicationFilePath());
    return 0;
}
