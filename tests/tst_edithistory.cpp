// The edit history on its own, without a window: what it records for a
// command, for the pages' own edits and for a commit, and how it puts states
// back and names its steps in the language in force.
#include "app/EditHistory.h"
#include "data/ChannelBinding.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

constexpr int CellsPerRow = ChannelColumn::Last;

// The index of a cell in EditorState::cells.
int cellIndex(int row, int col)
{
    return (row - 1) * CellsPerRow + (col - 1);
}

// A stand-in for the editor: the state the history captures and puts back is
// a plain value the test changes as the pages or a command would.
struct FakeEditor
{
    EditorState state;
    int restores = 0;
    EditHistory history{[this] { return state; },
                        [this](const EditorState &shown) {
                            state = shown;
                            ++restores;
                        }};

    FakeEditor()
    {
        state.cells = QStringList(99 * CellsPerRow);
        history.restart();
    }
    void setCell(int row, int col, const QString &text) { state.cells[cellIndex(row, col)] = text; }
    QString cell(int row, int col) const { return state.cells.at(cellIndex(row, col)); }
};

const DualText Typed{QStringLiteral("信道1的接收频率"), QStringLiteral("Rx Freq of channel 1")};
const DualText MemoryMapStep{QStringLiteral("内存映射"), QStringLiteral("Memory map")};

} // namespace

class TestEditHistory : public QObject
{
    Q_OBJECT

private slots:
    // A command's change is one step; a command that changes nothing leaves
    // none. The push does not redraw what the editor shows already; undo and
    // redo put the states back.
    void applyRecordsWhatTheCommandChanged()
    {
        FakeEditor editor;
        QSignalSpy changed(&editor.history, &EditHistory::changed);
        QVERIFY(editor.history.apply(MemoryMapStep, [&] { editor.state.image.set(0x730, 0x5A); }));
        QVERIFY(!editor.history.apply(MemoryMapStep, [] {}));
        QCOMPARE(editor.history.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(editor.restores, 0);
        QVERIFY(!editor.history.isClean());
        QCOMPARE(editor.history.undoText(), QStringLiteral("Memory map"));

        editor.history.undo();
        QCOMPARE(editor.state.image.at(0x730), uint8_t(0x00));
        QVERIFY(editor.history.isClean());
        QCOMPARE(editor.history.undoText(), QString());
        QCOMPARE(editor.history.redoText(), QStringLiteral("Memory map"));
        editor.history.redo();
        QCOMPARE(editor.state.image.at(0x730), uint8_t(0x5A));
        QCOMPARE(editor.restores, 2);
    }

    // A page reports its edit after making it: the step runs from the state
    // the history holds. A commit in between keeps the content, makes no step
    // and moves that state, so undo puts the committed image back, not the
    // one from before the commit.
    void pageEditsRunFromTheStateHeld()
    {
        FakeEditor editor;
        editor.setCell(1, ChannelColumn::RxFreq, QStringLiteral("446.00625"));
        editor.history.record(Typed);
        QCOMPARE(editor.history.count(), 1);

        editor.history.reform([&] { editor.state.image.set(0x100, 0x25); });   // the row stored
        QCOMPARE(editor.history.count(), 1);
        editor.history.record(Typed);   // reported, but nothing changed since
        QCOMPARE(editor.history.count(), 1);

        editor.setCell(2, ChannelColumn::RxFreq, QStringLiteral("446.01250"));
        editor.history.record(Typed);
        QCOMPARE(editor.history.count(), 2);
        editor.history.undo();
        QCOMPARE(editor.cell(2, ChannelColumn::RxFreq), QString());
        QCOMPARE(editor.state.image.at(0x100), uint8_t(0x25));
        editor.history.undo();
        QCOMPARE(editor.cell(1, ChannelColumn::RxFreq), QString());
    }

    // What the pages report while a command runs belongs to the command's step.
    void editsDuringACommandAreItsStep()
    {
        FakeEditor editor;
        editor.history.apply(MemoryMapStep, [&] {
            editor.setCell(1, ChannelColumn::RxFreq, QStringLiteral("446.00625"));
            editor.history.record(Typed);
            editor.state.image.set(0x730, 0x5A);
        });
        QCOMPARE(editor.history.count(), 1);
        QCOMPARE(editor.history.undoText(), QStringLiteral("Memory map"));
        editor.history.undo();
        QCOMPARE(editor.cell(1, ChannelColumn::RxFreq), QString());
        QCOMPARE(editor.state.image.at(0x730), uint8_t(0x00));
    }

    // After a language switch the menus name the steps in the new language,
    // and a state put back shows its words in it.
    void stepsFollowTheLanguage()
    {
        FakeEditor editor;
        editor.setCell(1, ChannelColumn::RxFreq, QStringLiteral("446.00625"));
        editor.setCell(1, ChannelColumn::Bandwidth, QStringLiteral("Wide"));
        editor.history.record(Typed);
        editor.setCell(1, ChannelColumn::Bandwidth, QStringLiteral("Narrow"));
        editor.history.record({QStringLiteral("信道1的宽窄带"), QStringLiteral("W/N of channel 1")});

        // The switch redraws the words in Chinese: the same content, no step.
        editor.history.reform([&] {
            editor.history.setLanguage(Language::Chinese);
            editor.state.language = Language::Chinese;
            editor.setCell(1, ChannelColumn::Bandwidth, QStringLiteral("窄"));
        });
        QCOMPARE(editor.history.count(), 2);
        QCOMPARE(editor.history.undoText(), QStringLiteral("信道1的宽窄带"));
        editor.history.undo();
        QCOMPARE(editor.cell(1, ChannelColumn::Bandwidth), QStringLiteral("宽"));
        QCOMPARE(editor.state.language, Language::Chinese);
        QCOMPARE(editor.history.redoText(), QStringLiteral("信道1的宽窄带"));
        QCOMPARE(editor.history.undoText(), QStringLiteral("信道1的接收频率"));
    }

    // The clean state is the one saved last; a new document has no steps and
    // is clean.
    void cleanStateAndRestart()
    {
        FakeEditor editor;
        QSignalSpy clean(&editor.history, &EditHistory::cleanChanged);
        editor.history.apply(MemoryMapStep, [&] { editor.state.image.set(0x730, 0x5A); });
        editor.history.setClean();
        editor.history.apply(MemoryMapStep, [&] { editor.state.image.set(0x730, 0x5B); });
        QVERIFY(!editor.history.isClean());
        editor.history.undo();
        QVERIFY(editor.history.isClean());
        QCOMPARE(clean.count(), 4);   // dirty, clean (saved), dirty, clean (undone to it)

        editor.history.redo();
        editor.history.restart();
        QCOMPARE(editor.history.count(), 0);
        QVERIFY(editor.history.isClean());
        QVERIFY(!editor.history.canUndo());
        // The state held is the one now: a page edit runs from there.
        editor.setCell(3, ChannelColumn::RxFreq, QStringLiteral("446.00625"));
        editor.history.record(Typed);
        editor.history.undo();
        QCOMPARE(editor.state.image.at(0x730), uint8_t(0x5B));
    }
};

QTEST_GUILESS_MAIN(TestEditHistory)
#include "tst_edithistory.moc"
