#pragma once

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>

class QTableView;
class QTimer;
class GridModel;
class GridView;

// The flexible grid the editors rely on: a table of text cells addressed by
// row and column from 0, where the fixed (header) row and column count too.
// With a fixed row and column, row 0 and column 0 are headers that never
// scroll and never become the current cell; a grid may also have none.
//
// Sizes and positions are in logical pixels (see Twips.h for the designed
// twips); cell geometry is relative to this widget's own top-left corner, so
// an editor that shares the grid's parent goes to grid pos + CellLeft/CellTop.
class GridControl : public QWidget
{
    Q_OBJECT
public:
    explicit GridControl(QWidget *parent = nullptr);
    ~GridControl() override;

    // Table size, fixed row and column included. Texts inside the new size stay.
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    void SetRows(int rows);
    void SetCols(int cols);

    // Number of fixed header rows / columns: 0 or 1.
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    void SetFixedRows(int count);
    void SetFixedCols(int count);

    // Row heights in pixels: the minimum for every row, and one row's own height.
    void SetRowHeightMin(int pixels);
    int RowHeightMin() const { return m_rowHeightMin; }
    void SetRowHeight(int row, int pixels);
    int RowHeight(int row) const;

    // Column width in pixels; 0 hides the column.
    void SetColWidth(int col, int pixels);
    int ColWidth(int col) const;

    // Alignment of a column's cells, header cell included.
    void SetColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment ColAlignment(int col) const;

    // Text of any cell, visible or not, header cells included.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);

    // The current cell. Setting it moves the current cell, raising LeaveCell
    // for the old cell and EnterCell for the new one; fixed cells are refused.
    // With row selection, the new current cell becomes the whole selection.
    int Row() const;
    int Col() const;
    void SetRow(int row);
    void SetCol(int col);
    void SetCurrentCell(int row, int col);
    QString Text() const { return TextMatrix(Row(), Col()); }
    void SetText(const QString &text) { SetTextMatrix(Row(), Col(), text); }

    // Scrolls as little as needed to show a non-fixed cell whole.
    void ShowCell(int row, int col);

    // First visible non-fixed row; setting it scrolls.
    int TopRow() const;
    void SetTopRow(int row);

    // Geometry of the current cell, in pixels relative to this widget.
    int CellLeft() const { return CellRect(Row(), Col()).left(); }
    int CellTop() const { return CellRect(Row(), Col()).top(); }
    int CellWidth() const { return CellRect(Row(), Col()).width(); }
    int CellHeight() const { return CellRect(Row(), Col()).height(); }
    // Left edge of a column and top edge of a row, relative to this widget.
    int ColPos(int col) const;
    int RowPos(int row) const;
    // Any cell's rectangle relative to this widget (empty when hidden).
    QRect CellRect(int row, int col) const;

    // Background of the current cell; an invalid colour means the grid's own.
    QColor CellBackColor() const { return CellBackColorAt(Row(), Col()); }
    void SetCellBackColor(const QColor &color) { SetCellBackColorAt(Row(), Col(), color); }
    QColor CellBackColorAt(int row, int col) const;
    void SetCellBackColorAt(int row, int col, const QColor &color);
    // Whether a cell's text is drawn bold: a mark that does not rely on
    // colour, which screen readers read as the cell being selected.
    bool CellBoldAt(int row, int col) const;
    void SetCellBoldAt(int row, int col, bool bold);
    // Background of every cell without a colour of its own.
    void SetBackColor(const QColor &color);

    // Rows can be selected: a click on a row's header selects the row and makes
    // it current; Shift or Ctrl with a click, and Shift with the arrow keys,
    // extend the selection, which is drawn. Off by default: then only the
    // current cell is marked, so cell colours stay visible.
    void SetRowSelection(bool enabled);
    bool RowSelection() const { return m_rowSelection; }
    // Non-fixed rows that hold a selected cell, ascending; the current row when
    // nothing is selected.
    QList<int> SelectedRows() const;
    // Selects rows first..last (non-fixed) and makes the first one current.
    void SelectRows(int first, int last);
    // Selects exactly the non-fixed rows of `rows` and makes the first one current.
    void SelectRows(const QList<int> &rows);
    // Columns that hold a selected cell, ascending; the current column when
    // nothing is selected.
    QList<int> SelectedCols() const;

    // Selected rows can be dragged by their headers: a press on the header of a
    // selected row and a move of the pointer drag them (the view scrolls at its
    // edges), a line shows where they would go, and the release raises
    // RowsDropped. A press that does not move selects that row alone, as a
    // click on a header does. Off by default; needs row selection.
    void SetRowDragging(bool enabled) { m_rowDragging = enabled; }

    // false suspends repainting while many cells change; true repaints once.
    void SetRedraw(bool redraw);
    bool Redraw() const { return m_redraw; }

    // What screen readers say of a non-fixed cell (row, col): a text that
    // stands on its own ("Channel 4, Rx Freq, 446.12250"). Without one, the
    // cell's text.
    using CellDescriber = std::function<QString(int row, int col)>;
    void SetCellDescriber(CellDescriber describer);

    // Makes `editor` a cell editor of this grid: it moves inside the table
    // (CellRect's coordinates map into it with view()->mapFrom) and is part
    // of the table for screen readers, so that going from a cell to its
    // editor and back does not leave the table.
    void AdoptEditor(QWidget *editor);
    // The adopted editors that still exist.
    QList<QWidget *> Editors() const;

    // The widget that takes the keys and the mouse (tests click on it).
    QTableView *view() const;
    QWidget *viewport() const;

signals:
    // A character key in the grid: its code (13 Enter, 27 Escape, 8 Backspace, ...).
    void KeyPress(int charCode);
    // Any key going down in the grid, before its character and its navigation.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Mouse over a data cell; raised after the pressed cell became current.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    // Press and release on the same cell, after MouseUp.
    void Click();
    // The visible part of the table moved.
    void Scroll();
    // The current cell moved from (row, col) / to (row, col).
    void LeaveCell(int row, int col);
    void EnterCell(int row, int col);
    // The set of selected rows may have changed.
    void SelectionChanged();
    // The right mouse button was pressed over the table at `pos` (relative
    // to this widget), or Shift+F10 or the Menu key in it (`pos` is then the
    // current cell's centre).
    void ContextMenuRequested(QPoint pos);
    // Selected rows were dragged and dropped before row `before` (a non-fixed
    // row, or Rows() for after the last one).
    void RowsDropped(int before);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class GridView;
    void applyLayout();
    void applyColWidth(int col);
    bool isFixed(int row, int col) const;
    int defaultRowHeight() const;
    void reportCharacter(int charCode) { emit KeyPress(charCode); }
    void reportKeyDown(int key, Qt::KeyboardModifiers modifiers) { emit KeyDown(key, modifiers); }
    void reportMouseDown(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { emit MouseDown(b, m, p); }
    void reportMouseUp(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { emit MouseUp(b, m, p); }
    void reportContextMenu(QPoint p) { emit ContextMenuRequested(p); }
    // Dragging rows by their headers; `y` in the header's viewport.
    bool rowDragEvent(QEvent *event);
    int dropRowAt(int y) const;
    void showDropLine(int y);
    void endRowDrag();

    GridModel *m_model;
    GridView *m_view;
    int m_rows = 2;
    int m_cols = 2;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_rowHeightMin = 0;
    int m_headerHeight = -1;          // pixels; -1 = the default row height
    QVector<int> m_colWidth;          // pixels; -1 = not set
    QVector<int> m_rowHeight;         // pixels; -1 = the minimum
    QVector<Qt::Alignment> m_colAlignment;
    bool m_redraw = true;
    bool m_rowSelection = false;
    bool m_rowDragging = false;
    int m_dragPressed = -1;          // header section pressed for a drag; -1 none
    QPoint m_dragStart;
    bool m_dragMoved = false;
    int m_dragY = 0;                  // the pointer, in the header's viewport
    QWidget *m_dropLine = nullptr;
    QTimer *m_dragScroll = nullptr;   // scrolls while the pointer is past an edge
    QList<QPointer<QWidget>> m_editors;
};
