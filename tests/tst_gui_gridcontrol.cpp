/*
 * Qt Test cases that pin down how GridControl behaves: twip-to-pixel rounding, row 0 and column 0
 * acting as fixed header cells that are never current, texts kept across resizing, the order of
 * cell and mouse signals, key reporting, cell geometry, zero-width columns, and batched repaints
 * while redraw is off. Most cases build a shown grid with setUpGrid. They then drive it through
 * the GridControl API or through simulated input on its QTableView and viewport, and compare the
 * results with what the view itself reports. Each case that needs a grid makes its own on the
 * stack, so the cases share no state.
 */
#include "widgets/GridControl.h"
#include "widgets/Twips.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

class TestGridControl : public QObject
{
    Q_OBJECT
private slots:
    void twipsRoundToPixels_data();
    void twipsRoundToPixels();
    void fixedCellsAreHeadersAndNeverCurrent();
    void resizingKeepsTexts();
    void movingTheCurrentCellRaisesLeaveThenEnter();
    void mousePressComesAfterTheCellBecameCurrent();
    void charactersAreReportedNotSearched();
    void cellGeometryMatchesTheDrawnCell();
    void zeroWidthHidesAColumn();
    void redrawOffBatchesChanges();
    void newHeaderTextsRepaintTheCellsOnce();
    void gridWithoutFixedCells();
};

// The rows fit 15 twips to a pixel, rounded to nearest: 8/15 ≈ 0.53 gives 1 and 7/15 ≈ 0.47 gives
// 0, 1020/15 is exactly 68, and -20/15 ≈ -1.33 gives -1.
void TestGridControl::twipsRoundToPixels_data()
{
    QTest::addColumn<int>("tw");
    QTest::addColumn<int>("px");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("7 rounds down") << 7 << 0;
    QTest::newRow("8 rounds up") << 8 << 1;
    QTest::newRow("column 0") << 1020 << 68;
    QTest::newRow("grid width") << 13545 << 903;
    QTest::newRow("negative") << -20 << -1;
}

void TestGridControl::twipsRoundToPixels()
{
    QFETCH(int, tw);
    QFETCH(int, px);
    QCOMPARE(twips(tw), px);
}

// Every column gets 50 pixels, so the tests below can work out positions as multiples of 50. The
// grid is shown and exposed before it returns, so that geometry, key clicks and mouse clicks act
// on a laid-out view.
static void setUpGrid(GridControl &grid, int rows, int cols)
{
    grid.resize(400, 200);
    grid.SetCols(cols);
    grid.SetRows(rows);
    for (int c = 0; c < cols; ++c)
        grid.SetColWidth(c, 50);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
}

void TestGridControl::fixedCellsAreHeadersAndNeverCurrent()
{
    GridControl grid;
    // With one fixed row and one fixed column, the model's header index is the grid index minus
    // one: grid column 1 is horizontal header 0, and grid row 2 is vertical header 1. The corner
    // cell has no header and is read back through TextMatrix.
    setUpGrid(grid, 257, 17);
    grid.SetTextMatrix(0, 1, "0");
    grid.SetTextMatrix(2, 0, "001");
    grid.SetTextMatrix(0, 0, "corner");
    QCOMPARE(grid.view()->model()->headerData(0, Qt::Horizontal).toString(), QString("0"));
    QCOMPARE(grid.view()->model()->headerData(1, Qt::Vertical).toString(), QString("001"));
    QCOMPARE(grid.TextMatrix(0, 0), QString("corner"));

    grid.SetCurrentCell(3, 4);
    QCOMPARE(grid.Row(), 3);
    QCOMPARE(grid.Col(), 4);
    // Row 0 and column 0 are fixed, so these calls leave the current cell at 3,4.
    grid.SetRow(0);
    grid.SetCol(0);
    QCOMPARE(grid.Row(), 3);
    QCOMPARE(grid.Col(), 4);

    // Scrolling never moves the headers: the header row stays on top.
    const int headerTop = grid.RowPos(0);
    // After scrolling, row 100 sits directly under the header row: its position is the header's
    // top plus the header's height.
    grid.SetTopRow(100);
    QCOMPARE(grid.TopRow(), 100);
    QCOMPARE(grid.RowPos(0), headerTop);
    QCOMPARE(grid.RowPos(100), grid.RowPos(0) + grid.RowHeight(0));
}

void TestGridControl::resizingKeepsTexts()
{
    GridControl grid;
    grid.SetCols(5);
    grid.SetRows(10);
    grid.SetTextMatrix(3, 2, "keep");
    grid.SetTextMatrix(9, 4, "lost");
    // Shrinking to 5 rows and 4 columns drops cell 9,4 but keeps 3,2. Growing back restores the
    // size with an empty 9,4, and reading 99,99, which is out of range, also gives an empty
    // string.
    grid.SetRows(5);
    grid.SetCols(4);
    grid.SetRows(10);
    grid.SetCols(5);
    QCOMPARE(grid.TextMatrix(3, 2), QString("keep"));
    QCOMPARE(grid.TextMatrix(9, 4), QString());
    QCOMPARE(grid.TextMatrix(99, 99), QString());
}

void TestGridControl::movingTheCurrentCellRaisesLeaveThenEnter()
{
    GridControl grid;
    setUpGrid(grid, 10, 5);
    grid.SetCurrentCell(1, 1);
    QList<QString> events;
    connect(&grid, &GridControl::LeaveCell, &grid,
            [&](int r, int c) { events << QString("leave %1,%2").arg(r).arg(c); });
    connect(&grid, &GridControl::EnterCell, &grid,
            [&](int r, int c) { events << QString("enter %1,%2").arg(r).arg(c); });
    // Each move raises leave for the old cell, then enter for the new one. SetRow keeps column 1,
    // SetCol keeps row 4, and the Down arrow goes from row 4 to row 5.
    grid.SetRow(4);
    grid.SetCol(3);
    QTest::keyClick(grid.view(), Qt::Key_Down);
    QCOMPARE(events, (QList<QString>{"leave 1,1", "enter 4,1", "leave 4,1", "enter 4,3",
                                     "leave 4,3", "enter 5,3"}));
}

void TestGridControl::mousePressComesAfterTheCellBecameCurrent()
{
    GridControl grid;
    setUpGrid(grid, 10, 5);
    grid.SetCurrentCell(1, 1);
    int rowAtPress = -1, colAtPress = -1;
    Qt::MouseButton button = Qt::NoButton;
    QStringList order;
    // Row and Col are read inside the MouseDown handler, so this checks that the clicked cell is
    // already current when MouseDown fires.
    connect(&grid, &GridControl::MouseDown, &grid, [&](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
        button = b;
        rowAtPress = grid.Row();
        colAtPress = grid.Col();
        order << "down";
    });
    connect(&grid, &GridControl::MouseUp, &grid, [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { order << "up"; });
    connect(&grid, &GridControl::Click, &grid, [&] { order << "click"; });
    const QRect cell = grid.CellRect(3, 2);
    // CellRect is in grid coordinates, and QTest delivers the click to the viewport, so the centre
    // is mapped into viewport coordinates.
    const QPoint inViewport = grid.viewport()->mapFrom(&grid, cell.center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, inViewport);
    QCOMPARE(button, Qt::LeftButton);
    QCOMPARE(rowAtPress, 3);
    QCOMPARE(colAtPress, 2);
    QCOMPARE(order, (QStringList{"down", "up", "click"}));
}

void TestGridControl::charactersAreReportedNotSearched()
{
    GridControl grid;
    setUpGrid(grid, 10, 5);
    grid.SetTextMatrix(5, 1, "x-ray");
    grid.SetCurrentCell(1, 1);
    QList<int> chars;
    QList<int> keys;
    connect(&grid, &GridControl::KeyPress, &grid, [&](int c) { chars << c; });
    connect(&grid, &GridControl::KeyDown, &grid, [&](int k, Qt::KeyboardModifiers) { keys << k; });
    // KeyPress carries the character: 'x', 13 for Return and 27 for Escape. The Right arrow has no
    // character and raises only KeyDown, which all four keys raise.
    QTest::keyClick(grid.view(), Qt::Key_X, {}, 0);
    QTest::keyClick(grid.view(), Qt::Key_Return);
    QTest::keyClick(grid.view(), Qt::Key_Escape);
    QTest::keyClick(grid.view(), Qt::Key_Right);
    QCOMPARE(chars, (QList<int>{'x', 13, 27}));
    QCOMPARE(keys, (QList<int>{Qt::Key_X, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Right}));
    // "x" did not jump to the cell starting with x; the arrow key moved on.
    QCOMPARE(grid.Row(), 1);
    QCOMPARE(grid.Col(), 2);
}

void TestGridControl::cellGeometryMatchesTheDrawnCell()
{
    GridControl grid;
    setUpGrid(grid, 10, 5);
    grid.SetColWidth(0, 40);
    grid.SetColWidth(2, 77);
    grid.SetRowHeight(3, 30);
    grid.SetCurrentCell(3, 2);
    const QTableView *view = grid.view();
    QRect drawn = view->visualRect(view->currentIndex());
    // visualRect is in viewport coordinates; shifting it by the viewport's offset inside the grid
    // puts it in the coordinates that CellLeft and CellTop use.
    drawn.translate(view->viewport()->mapTo(&grid, QPoint(0, 0)));
    // A cell's size includes its grid line, as the column width does.
    drawn.adjust(0, 0, 1, 1);
    QCOMPARE(QRect(grid.CellLeft(), grid.CellTop(), grid.CellWidth(), grid.CellHeight()), drawn);
    QCOMPARE(grid.CellWidth(), 77);
    QCOMPARE(grid.CellHeight(), 30);
    QCOMPARE(grid.ColWidth(0), 40);
    // Column 0 is 40 wide and column 1 keeps the 50 from setUpGrid, so each position is the
    // previous one plus that width.
    QCOMPARE(grid.ColPos(1), grid.ColPos(0) + 40);
    QCOMPARE(grid.ColPos(2), grid.ColPos(1) + 50);
}

void TestGridControl::zeroWidthHidesAColumn()
{
    GridControl grid;
    setUpGrid(grid, 10, 5);
    grid.SetColWidth(3, 0);
    QCOMPARE(grid.ColWidth(3), 0);
    // A zero-width column takes no space, so column 4 starts 50 after column 2. The Right arrow
    // from column 2 skips column 3 and lands on column 4.
    QCOMPARE(grid.ColPos(4), grid.ColPos(2) + 50);
    grid.SetCurrentCell(1, 2);
    QTest::keyClick(grid.view(), Qt::Key_Right);
    QCOMPARE(grid.Col(), 4);
    // Giving the fixed column zero width hides the whole vertical header.
    grid.SetColWidth(0, 0);
    QVERIFY(!grid.view()->verticalHeader()->isVisible());
}

void TestGridControl::redrawOffBatchesChanges()
{
    GridControl grid;
    setUpGrid(grid, 100, 11);
    // With redraw off, the 990 writes raise no dataChanged; turning redraw back on raises exactly
    // one.
    QSignalSpy changes(grid.view()->model(), &QAbstractItemModel::dataChanged);
    grid.SetRedraw(false);
    for (int r = 1; r < 100; ++r)
        for (int c = 1; c < 11; ++c)
            grid.SetTextMatrix(r, c, QString::number(r * c));
    QCOMPARE(changes.count(), 0);
    grid.SetRedraw(true);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(grid.TextMatrix(99, 10), QString("990"));
}

namespace {
// Counts the paint events on the object it filters and returns false, so each event still reaches
// the viewport.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

void TestGridControl::newHeaderTextsRepaintTheCellsOnce()
{
    // New column titles (a change of language) and new cell texts come in one
    // batch; the cells are painted once, not a second time for the layout
    // the table makes after new titles.
    GridControl grid;
    setUpGrid(grid, 30, 5);
    // Handles the paints still pending from showing the grid, so they are not counted.
    QCoreApplication::processEvents();
    PaintCounter counter;
    grid.viewport()->installEventFilter(&counter);
    grid.SetRedraw(false);
    for (int c = 1; c < 5; ++c)
        grid.SetTextMatrix(0, c, QStringLiteral("Column %1").arg(c));
    for (int r = 1; r < 30; ++r)
        grid.SetTextMatrix(r, 1, QString::number(r));
    grid.SetRedraw(true);
    QTRY_VERIFY(counter.paints > 0);
    // After the first paint, the test waits to catch a second paint caused by the header
    // re-layout.
    QTest::qWait(50);
    QCOMPARE(counter.paints, 1);
}

void TestGridControl::gridWithoutFixedCells()
{
    GridControl grid;
    // The fixed counts are set to zero before sizing, which hides both headers and lets cell 0,0
    // become current.
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    setUpGrid(grid, 11, 5);
    grid.SetBackColor(QColor(0xE0E0E0));
    QVERIFY(!grid.view()->horizontalHeader()->isVisible());
    QVERIFY(!grid.view()->verticalHeader()->isVisible());
    grid.SetCurrentCell(0, 0);
    QCOMPARE(grid.Row(), 0);
    QCOMPARE(grid.Col(), 0);
    // A cell with no colour of its own reports the grid's back colour. SetCellBackColor changes
    // only the current cell 0,0, and 0,1 keeps 0xE0E0E0.
    QCOMPARE(grid.CellBackColor(), QColor(0xE0E0E0));
    grid.SetCellBackColor(QColor(0x00FF00));
    QCOMPARE(grid.CellBackColorAt(0, 0), QColor(0x00FF00));
    QCOMPARE(grid.CellBackColorAt(0, 1), QColor(0xE0E0E0));
    // With no vertical header, the first cell starts at the viewport's left edge.
    QCOMPARE(grid.CellLeft(), grid.viewport()->x());
}

QTEST_MAIN(TestGridControl)
#include "tst_gui_gridcontrol.moc"
