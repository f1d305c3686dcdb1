/*
 * Exposes a grid's QTableView to screen readers as a table of cells, header cells, a corner cell
 * and, after them, the cell editors that show. Shape is rebuilt from the view on every query to
 * learn which columns and headers show, and it turns a Place into a flat child number and back.
 * GridAccessible creates cell and header interfaces lazily in cached(), keyed by place, and
 * registers them with QAccessible. It deletes them all when rows or columns come or go, or when it
 * is destroyed. Children keep a guarded pointer to the view and read the model and view afresh on
 * each call for their text, geometry and state.
 */
#include "widgets/GridAccessible.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>
#include <QWidget>
#include <QWindow>

namespace {

using Place = GridAccessible::Place;

// Which columns and headers the table shows. Rows are never hidden in a grid.
struct Shape
{
    bool rowHeaders = false;     // the header column
    bool columnHeaders = false;  // the header row
    // Model column numbers, so a hidden model column leaves a gap: with column 1 hidden this holds
    // {0, 2, 3}, and the shown position of model column 2 is 1.
    QVector<int> columns;        // the shown model columns, left to right
    int rows = 0;

    // Reads the view's header visibility and hidden columns at the moment of the call; with no
    // model there are no rows or columns, but the header flags still count.
    explicit Shape(const QTableView *view)
    {
        rowHeaders = !view->verticalHeader()->isHidden();
        columnHeaders = !view->horizontalHeader()->isHidden();
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        rows = model->rowCount();
        for (int column = 0; column < model->columnCount(); ++column)
            if (!view->isColumnHidden(column))
                columns << column;
    }

    // Width adds the header column and height the header row, so with both headers, three shown
    // columns and five rows the table is 4 by 6 children.
    int width() const { return int(columns.size()) + (rowHeaders ? 1 : 0); }
    int height() const { return rows + (columnHeaders ? 1 : 0); }

    // Numbers row by row from 0, the header row first and the header column first in each row. In
    // the 4 by 6 example with columns {0, 2, 3}: Place{1, 2} gives (1 + 1) * 4 + 1 + 1 = 10, the
    // corner {-1, -1} gives 0, and the header of model column 3 gives 3.
    int indexOf(Place place) const
    {
        // A header place is rejected when that header is hidden, and so is a row past the model's
        // end; a hidden model column fails in the lookup below.
        if ((place.row < 0 && !columnHeaders) || (place.column < 0 && !rowHeaders) || place.row >= rows)
            return -1;
        int column = -1;
        if (place.column >= 0) {
            column = int(columns.indexOf(place.column));
            if (column < 0)
                return -1;
        }
        return (place.row + (columnHeaders ? 1 : 0)) * width() + column + (rowHeaders ? 1 : 0);
    }

    // Inverse of indexOf. In the same example, index 10 gives row 10 / 4 - 1 = 1 and shown column
    // 10 % 4 - 1 = 1, which is model column 2; a -1 on either side marks a header.
    bool placeOf(int index, Place *place) const
    {
        if (index < 0 || index >= width() * height())
            return false;
        const int row = index / width() - (columnHeaders ? 1 : 0);
        const int column = index % width() - (rowHeaders ? 1 : 0);
        *place = Place{row, column < 0 ? -1 : columns.at(column)};
        return true;
    }
};

// Both parts are shifted by one so that -1 becomes 0 and fits unsigned: Place{-1, 3} becomes key
// 4, and Place{2, -1} becomes 3 shifted left by 32.
quint64 keyOf(Place place)
{
    return (quint64(quint32(place.row + 1)) << 32) | quint32(place.column + 1);
}

// Converts a rectangle in the widget's coordinates to screen coordinates; an invalid rectangle,
// such as the visual rectangle of an invalid index, gives an empty one.
QRect globalRect(const QWidget *widget, QRect local)
{
    return local.isValid() ? local.translated(widget->mapToGlobal(QPoint(0, 0))) : QRect();
}

// What cells and headers share: their table and where they are in it.
class GridChild : public QAccessibleInterface
{
public:
    GridChild(QTableView *view, Place place) : m_view(view), m_place(place) {}

    Place place() const { return m_place; }

    // Header places have a negative row or column and pass as long as the view and its model
    // exist; a cell whose row or column was removed is no longer valid.
    bool isValid() const override
    {
        if (!m_view || !m_view->model())
            return false;
        return m_place.row < m_view->model()->rowCount() && m_place.column < m_view->model()->columnCount();
    }
    // Children are not QObjects; they are reached only through the table's child numbering.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

    // A hidden or destroyed view makes every child invisible; otherwise a child is offscreen when
    // its screen rectangle misses the table's.
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!m_view || !m_view->isVisible()) {
            state.invisible = true;
            return state;
        }
        // Scrolled out of the table's frame.
        if (!globalRect(m_view, m_view->rect()).intersects(rect()))
            state.offscreen = true;
        return state;
    }

protected:
    QPointer<QTableView> m_view;
    Place m_place;
};

// A cell: its name is the model's accessible text for it.
class GridCellInterface : public GridChild, public QAccessibleTableCellInterface
{
public:
    using GridChild::GridChild;

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    QModelIndex index() const { return m_view ? m_view->model()->index(m_place.row, m_place.column) : QModelIndex(); }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        const QVariant spoken = index().data(Qt::AccessibleTextRole);
        return spoken.isValid() ? spoken.toString() : index().data(Qt::DisplayRole).toString();
    }
    QRect rect() const override
    {
        return m_view ? globalRect(m_view->viewport(), m_view->visualRect(index())) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state = GridChild::state();
        if (!m_view)
            return state;
        state.focusable = true;
        // Focused only while the table itself has the keyboard, matching the focus events GridView
        // sends.
        state.focused = m_view->hasFocus() && m_view->currentIndex() == index();
        // A cell that answers MarkedRole counts as selectable even when the view allows no
        // selection, so marked cells can be read as selected.
        state.selectable = m_view->selectionMode() != QAbstractItemView::NoSelection
                           || index().data(GridAccessible::MarkedRole).isValid();
        state.selected = isSelected();
        return state;
    }

    // Selected when the model marks the cell or the view's selection model holds it.
    bool isSelected() const override
    {
        if (!m_view)
            return false;
        if (index().data(GridAccessible::MarkedRole).toBool())
            return true;
        return m_view->selectionModel() && m_view->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return header(Place{-1, m_place.column}); }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return header(Place{m_place.row, -1}); }
    // The position among shown columns, not the model column, because the table interface counts
    // shown columns.
    int columnIndex() const override { return m_view ? int(Shape(m_view).columns.indexOf(m_place.column)) : -1; }
    int rowIndex() const override { return m_place.row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    // Finds the header through the table's own numbering, so it is the same cached interface the
    // table hands out; a hidden header gives index -1, no child and an empty list.
    QList<QAccessibleInterface *> header(Place place) const
    {
        QAccessibleInterface *grid = parent();
        if (!grid || !m_view)
            return {};
        QAccessibleInterface *cell = grid->child(Shape(m_view).indexOf(place));
        return cell ? QList<QAccessibleInterface *>{cell} : QList<QAccessibleInterface *>{};
    }
};

// A header cell, or the corner where the header row and column meet.
class GridHeaderInterface : public GridChild
{
public:
    using GridChild::GridChild;

    bool isCorner() const { return m_place.row < 0 && m_place.column < 0; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        // The corner reads its text from the table, which asks the grid.
        if (isCorner()) {
            auto *grid = static_cast<GridAccessible *>(parent());
            return grid ? grid->cornerText() : QString();
        }
        // A column header (row -1) reads the horizontal header data of its model column; a row
        // header reads the vertical data of its model row.
        const Qt::Orientation orientation = m_place.row < 0 ? Qt::Horizontal : Qt::Vertical;
        const int section = m_place.row < 0 ? m_place.column : m_place.row;
        return m_view->model()->headerData(section, orientation).toString();
    }
    // Each part is measured in its own header's viewport, so header rectangles scroll with the
    // cells; the corner spans the header column's width and the header row's height.
    QRect rect() const override
    {
        if (!m_view)
            return {};
        QHeaderView *top = m_view->horizontalHeader();
        QHeaderView *side = m_view->verticalHeader();
        if (isCorner())
            return globalRect(m_view, QRect(side->x(), top->y(), side->width(), top->height()));
        if (m_place.row < 0)
            return globalRect(top->viewport(), QRect(top->sectionViewportPosition(m_place.column), 0,
                                                     top->sectionSize(m_place.column), top->height()));
        return globalRect(side->viewport(), QRect(0, side->sectionViewportPosition(m_place.row), side->width(),
                                                  side->sectionSize(m_place.row)));
    }
    // Only a header in the header column is a row header; the corner reports itself as a column
    // header.
    QAccessible::Role role() const override
    {
        return m_place.column < 0 && m_place.row >= 0 ? QAccessible::RowHeader : QAccessible::ColumnHeader;
    }
};

} // namespace

GridAccessible::GridAccessible(QTableView *view, std::function<QString()> cornerText,
                               std::function<QList<QWidget *>()> editors)
    : QAccessibleWidget(view, QAccessible::Table)
    , m_cornerText(std::move(cornerText))
    , m_editors(std::move(editors))
{
}

// Deletes every registered child so that none outlives the table.
GridAccessible::~GridAccessible()
{
    forgetChildren();
}

// An editor counts only while it is not hidden; with no editor callback there are none.
QList<QWidget *> GridAccessible::shownEditors() const
{
    QList<QWidget *> shown;
    if (m_editors)
        for (QWidget *editor : m_editors())
            if (!editor->isHidden())
                shown << editor;
    return shown;
}

QTableView *GridAccessible::view() const
{
    return static_cast<QTableView *>(object());
}

// Used by GridView for focus and selection events; an invalid index or a hidden column gives -1.
int GridAccessible::childIndex(const QTableView *view, const QModelIndex &index)
{
    if (!index.isValid())
        return -1;
    return Shape(view).indexOf(Place{index.row(), index.column()});
}

void *GridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Cells and headers come first, then the shown editors.
int GridAccessible::childCount() const
{
    const Shape shape(view());
    return shape.width() * shape.height() + int(shownEditors().size());
}

// Numbers past the cells pick editors in shownEditors() order; any other number is turned back
// into a place and served from the cache.
QAccessibleInterface *GridAccessible::child(int index) const
{
    const Shape shape(view());
    const int cells = shape.width() * shape.height();
    if (index >= cells)
        return QAccessible::queryAccessibleInterface(shownEditors().value(index - cells));
    Place place{};
    if (!shape.placeOf(index, &place))
        return nullptr;
    return cached(place);
}

// Own children are told apart from editors by their type; an editor is found by its widget among
// the shown ones and numbered after the cells.
int GridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    const Shape shape(view());
    const auto *own = dynamic_cast<const GridChild *>(child);
    if (!own) {
        const int editor = int(shownEditors().indexOf(qobject_cast<QWidget *>(child->object())));
        return editor < 0 ? -1 : shape.width() * shape.height() + editor;
    }
    // A child made for another table has a different parent interface and is not counted here.
    if (own->parent() != this)
        return -1;
    return shape.indexOf(own->place());
}

// Editors are tried first because they lie over cells, then the cell under the point inside the
// viewport, and last every shown header in turn by its screen rectangle; the header search creates
// their interfaces as it goes.
QAccessibleInterface *GridAccessible::childAt(int x, int y) const
{
    for (QWidget *editor : shownEditors())
        if (globalRect(editor, editor->rect()).contains(x, y))
            return QAccessible::queryAccessibleInterface(editor);
    QTableView *table = view();
    const QPoint inViewport = table->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = table->indexAt(inViewport);
    if (index.isValid() && table->viewport()->rect().contains(inViewport))
        return cached(Place{index.row(), index.column()});
    const Shape shape(table);
    QList<Place> headers;
    if (shape.columnHeaders) {
        if (shape.rowHeaders)
            headers << Place{-1, -1};
        for (const int column : shape.columns)
            headers << Place{-1, column};
    }
    if (shape.rowHeaders)
        for (int row = 0; row < shape.rows; ++row)
            headers << Place{row, -1};
    for (const Place &place : headers) {
        QAccessibleInterface *header = cached(place);
        if (header->rect().contains(x, y))
            return header;
    }
    return nullptr;
}

// An editor that holds the focus, itself or through a child, wins; otherwise the current cell is
// returned, but only while the table itself has the focus.
QAccessibleInterface *GridAccessible::focusChild() const
{
    for (QWidget *editor : shownEditors())
        if (editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()))
            return QAccessible::queryAccessibleInterface(editor);
    QTableView *table = view();
    const QModelIndex current = table->currentIndex();
    if (!table->hasFocus() || !current.isValid())
        return nullptr;
    return cached(Place{current.row(), current.column()});
}

// Column is a shown position mapped to the model column: with column 1 hidden, 1 maps to model
// column 2.
QAccessibleInterface *GridAccessible::cellAt(int row, int column) const
{
    const Shape shape(view());
    if (row < 0 || row >= shape.rows || column < 0 || column >= shape.columns.size())
        return nullptr;
    return cached(Place{row, shape.columns.at(column)});
}

int GridAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

// Cells in hidden columns are left out, and cells marked only through MarkedRole are not added
// here.
QList<QAccessibleInterface *> GridAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    QTableView *table = view();
    if (!table->selectionModel())
        return cells;
    for (const QModelIndex &index : table->selectionModel()->selectedIndexes())
        if (!table->isColumnHidden(index.column()))
            cells << cached(Place{index.row(), index.column()});
    return cells;
}

QString GridAccessible::columnDescription(int column) const
{
    const Shape shape(view());
    if (column < 0 || column >= shape.columns.size())
        return {};
    return view()->model()->headerData(shape.columns.at(column), Qt::Horizontal).toString();
}

QString GridAccessible::rowDescription(int row) const
{
    return view()->model() ? view()->model()->headerData(row, Qt::Vertical).toString() : QString();
}

int GridAccessible::columnCount() const
{
    return int(Shape(view()).columns.size());
}

int GridAccessible::rowCount() const
{
    return Shape(view()).rows;
}

QList<int> GridAccessible::selectedRows() const
{
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row)
        if (isRowSelected(row))
            rows << row;
    return rows;
}

bool GridAccessible::isRowSelected(int row) const
{
    QItemSelectionModel *selection = view()->selectionModel();
    return selection && selection->isRowSelected(row, QModelIndex());
}

void GridAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    // A cell keeps its model row and column, so new texts need nothing here;
    // rows or columns that come or go renumber the cells.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        forgetChildren();
}

// Returns the interface already registered for the place, or creates one: a cell interface when
// both row and column are non-negative, a header interface otherwise. Once it is registered,
// QAccessible owns the interface; m_children keeps only its id so that forgetChildren() can delete
// it.
QAccessibleInterface *GridAccessible::cached(Place place) const
{
    const quint64 key = keyOf(place);
    const auto found = m_children.constFind(key);
    if (found != m_children.constEnd())
        return QAccessible::accessibleInterface(*found);
    QAccessibleInterface *made = nullptr;
    if (place.row >= 0 && place.column >= 0)
        made = new GridCellInterface(view(), place);
    else
        made = new GridHeaderInterface(view(), place);
    m_children.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

void GridAccessible::forgetChildren()
{
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
    m_children.clear();
}
