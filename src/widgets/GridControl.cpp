/*
 * Implements GridControl, a grid of text cells with an optional fixed first row and fixed first
 * column, on top of a QTableView. GridModel holds texts, colours, bold flags and per-column
 * alignment for the whole grid, fixed cells included; the view shows the non-fixed part as items
 * and the fixed row and column as its headers, with CornerCell painting the cell where they meet.
 * GridControl's methods take whole-grid row and column numbers and subtract the fixed counts to
 * reach model indexes. CellPainter draws cells from cached text layouts. GridView passes keys and
 * mouse presses to GridControl's report methods and sends focus and selection events numbered as
 * GridAccessible numbers its children. Between SetRedraw(false) and SetRedraw(true) the model
 * collects changed cells and then sends their change notices once.
 */
#include "widgets/GridControl.h"

#include "widgets/GridAccessible.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStaticText>
#include <QStyleOptionHeader>
#include <QHash>
#include <QFocusEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// Cell texts and colours of the whole table, fixed cells included; the view
// sees the non-fixed part as items and the fixed row/column as its headers.
class GridModel : public QAbstractTableModel
{
public:
    explicit GridModel(QObject *parent) : QAbstractTableModel(parent) {}

    // Whole-grid counts, with the fixed row and column included; GridControl keeps fixedRows and
    // fixedCols at 0 or 1.
    int rows = 0;
    int cols = 0;
    int fixedRows = 0;
    int fixedCols = 0;
    // Row-major over the whole grid: texts, colors and bold each hold rows * cols entries read
    // through at(), while alignment is kept per grid column.
    QVector<QString> texts;
    QVector<QColor> colors;
    QVector<bool> bold;
    QVector<Qt::Alignment> alignment;
    // An invalid colour means none: a cell with no colour of its own and no back colour is left to
    // the view's default background.
    QColor backColor;
    // Set by SetRedraw(false); while it is set, changed() only records what changed, and
    // endBatch() sends the notices.
    bool batching = false;
    bool headersDirty = false;
    // Gives the spoken text of a cell from its grid row and column; when no describer is set, the
    // display text is spoken.
    GridControl::CellDescriber describer;
    // Cells changed while batching, by view index (row * columnCount + column).
    QVector<int> dirtyCells;

    // When more distinct cells than this changed, endBatch() sends a single notice for the whole
    // table.
    static constexpr int FewCells = 64;

    // For a grid 4 columns wide, at(2, 1) is 9.
    int at(int row, int col) const { return row * cols + col; }
    bool inRange(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }

    // The view's rows leave out the fixed row: 10 grid rows with 1 fixed give 9.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : rows - fixedRows;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : cols - fixedCols;
    }
    Qt::ItemFlags flags(const QModelIndex &) const override
    {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    // The index is in view coordinates and is shifted into the grid: with one fixed row and one
    // fixed column, view cell (0, 0) is grid cell (1, 1).
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int row = index.row() + fixedRows;
        const int col = index.column() + fixedCols;
        if (!inRange(row, col))
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return texts[at(row, col)];
        case Qt::AccessibleTextRole:
            // The describer receives grid coordinates, the same ones TextMatrix uses.
            return describer ? describer(row, col) : texts[at(row, col)];
        // Bold cells answer true here, which GridAccessible reads as selected.
        case GridAccessible::MarkedRole:
            return bold[at(row, col)];
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignment[col]);
        case Qt::FontRole: {
            if (!bold[at(row, col)])
                return {};
            QFont font;
            font.setBold(true);
            return font;
        }
        // The cell's own colour comes first, then the table's back colour.
        case Qt::BackgroundRole: {
            const QColor &own = colors[at(row, col)];
            if (own.isValid())
                return own;
            return backColor.isValid() ? QVariant(backColor) : QVariant();
        }
        default:
            return {};
        }
    }

    // Horizontal sections are cells of grid row 0 and vertical sections are cells of grid column
    // 0, and only while that fixed row or column exists: with one fixed column, horizontal section
    // 2 is grid cell (0, 3).
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const int row = orientation == Qt::Horizontal ? 0 : section + fixedRows;
        const int col = orientation == Qt::Horizontal ? section + fixedCols : 0;
        const bool fixed = orientation == Qt::Horizontal ? fixedRows > 0 : fixedCols > 0;
        if (!fixed || !inRange(row, col))
            return {};
        if (role == Qt::DisplayRole)
            return texts[at(row, col)];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(alignment[col]);
        return {};
    }

    // An out-of-range cell or an unchanged text sends no notice; setColor and setBold follow the
    // same rule.
    void setText(int row, int col, const QString &text)
    {
        if (!inRange(row, col) || texts[at(row, col)] == text)
            return;
        texts[at(row, col)] = text;
        changed(row, col, Qt::DisplayRole);
    }

    void setColor(int row, int col, const QColor &color)
    {
        if (!inRange(row, col) || colors[at(row, col)] == color)
            return;
        colors[at(row, col)] = color;
        changed(row, col, Qt::BackgroundRole);
    }

    void setBold(int row, int col, bool on)
    {
        if (!inRange(row, col) || bold[at(row, col)] == on)
            return;
        bold[at(row, col)] = on;
        changed(row, col, Qt::FontRole);
    }

    // Maps a changed grid cell to the notice the view needs. A cell of the fixed row changes a
    // horizontal header section, a cell of the fixed column changes a vertical one, and any other
    // cell changes one item. The corner cell gets no notice here; GridControl repaints CornerCell
    // instead.
    void changed(int row, int col, int role)
    {
        const bool header = row < fixedRows || col < fixedCols;
        if (batching) {
            if (header)
                headersDirty = true;
            else
                dirtyCells.append((row - fixedRows) * columnCount() + col - fixedCols);
            return;
        }
        if (row < fixedRows && col >= fixedCols)
            emit headerDataChanged(Qt::Horizontal, col - fixedCols, col - fixedCols);
        else if (col < fixedCols && row >= fixedRows)
            emit headerDataChanged(Qt::Vertical, row - fixedRows, row - fixedRows);
        else if (!header) {
            const QModelIndex i = index(row - fixedRows, col - fixedCols);
            emit dataChanged(i, i, {role});
        }
    }

    // The change notices for what changed while batching: cell by cell when
    // few cells changed, so that only they are repainted; one notice for the
    // whole table otherwise.
    void endBatch()
    {
        batching = false;
        // A cell changed several times during the batch gets only one notice.
        std::sort(dirtyCells.begin(), dirtyCells.end());
        dirtyCells.erase(std::unique(dirtyCells.begin(), dirtyCells.end()), dirtyCells.end());
        const int columns = columnCount();
        if (dirtyCells.size() > FewCells) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, columns - 1));
        } else {
            // Decoding 12 with 5 columns gives back view cell (2, 2).
            for (const int cell : std::as_const(dirtyCells)) {
                const QModelIndex i = index(cell / columns, cell % columns);
                emit dataChanged(i, i);
            }
        }
        dirtyCells.clear();
        // Which header section changed is not recorded, so every section of both headers is
        // renewed.
        if (headersDirty) {
            if (columnCount() > 0)
                emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
            if (rowCount() > 0)
                emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
        }
        headersDirty = false;
    }

    // Resizing is a model reset, so the view drops its current index and selection and repaints
    // everything. The top-left block common to the old and new sizes keeps its cells. Because the
    // row width may change, each cell is copied to its new row-major place: going from 3 to 4
    // columns moves cell (1, 2) from index 5 to index 6.
    void resize(int newRows, int newCols, int newFixedRows, int newFixedCols)
    {
        beginResetModel();
        dirtyCells.clear();   // a reset repaints everything
        QVector<QString> newTexts(newRows * newCols);
        QVector<QColor> newColors(newRows * newCols);
        QVector<bool> newBold(newRows * newCols, false);
        for (int r = 0; r < qMin(rows, newRows); ++r) {
            for (int c = 0; c < qMin(cols, newCols); ++c) {
                newTexts[r * newCols + c] = texts[at(r, c)];
                newColors[r * newCols + c] = colors[at(r, c)];
                newBold[r * newCols + c] = bold[at(r, c)];
            }
        }
        // Existing columns keep their alignment; new columns start left-aligned and vertically
        // centred.
        alignment.resize(newCols);
        for (int c = cols; c < newCols; ++c)
            alignment[c] = Qt::AlignLeft | Qt::AlignVCenter;
        texts.swap(newTexts);
        colors.swap(newColors);
        bold.swap(newBold);
        rows = newRows;
        cols = newCols;
        fixedRows = newFixedRows;
        fixedCols = newFixedCols;
        endResetModel();
    }
};

namespace {

// The header cell where the fixed row and the fixed column meet.
class CornerCell : public QWidget
{
public:
    CornerCell(GridModel *model, QWidget *parent) : QWidget(parent), m_model(model) {}

protected:
    // Draws one header section with the text and alignment of grid cell (0, 0) when the grid has
    // that cell; GridView decides when the corner shows.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.orientation = Qt::Horizontal;
        if (m_model->inRange(0, 0)) {
            option.text = m_model->texts[0];
            option.textAlignment = m_model->alignment[0];
        }
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }

private:
    GridModel *m_model;
};

// A grid's table view speaks through GridAccessible: only the columns that
// show, and the corner cell with its text.
QAccessibleInterface *gridInterface(const QString &className, QObject *object)
{
    // Only a grid's own table gets GridAccessible; for any other object the factory returns
    // nullptr and leaves it to Qt's own interfaces.
    if (className != QLatin1String("QTableView"))
        return nullptr;
    auto *view = qobject_cast<QTableView *>(object);
    // The grid is held through QPointer because the callbacks below live in the accessible
    // interface and may be called after the grid is gone.
    QPointer<GridControl> grid = view ? qobject_cast<GridControl *>(view->parentWidget()) : nullptr;
    if (!grid || grid->view() != view)
        return nullptr;
    return new GridAccessible(
        view,
        [grid] { return grid && grid->FixedRows() > 0 && grid->FixedCols() > 0 ? grid->TextMatrix(0, 0) : QString(); },
        [grid] { return grid ? grid->Editors() : QList<QWidget *>(); });
}

} // namespace

// Draws the cells. The style lays a cell's text out three times per paint
// and keeps nothing; here a cell's text is laid out once for its text, size,
// alignment and font and drawn from that layout afterwards, at the place the
// style would draw it. Bold and elided texts, selections the style draws
// apart from the cell, and right-to-left texts are left to the style. The
// current cell is marked with a frame instead of a selection fill, so that
// cell colours stay visible.
class CellPainter : public QStyledItemDelegate
{
public:
    // showSelection points to the grid's row-selection switch and is read at each paint, so a
    // change shows at the next repaint.
    CellPainter(QAbstractItemView *view, const GridModel *model, const bool *showSelection)
        : QStyledItemDelegate(view), m_view(view), m_model(model), m_showSelection(showSelection)
    {
    }

    // Layouts made under another font or style would draw in the wrong place.
    void forgetLayouts() { m_layouts.clear(); }

    // The focus state is removed so the style draws no focus rectangle, and the selected state is
    // removed while row selection is off. The current cell then gets a 2-pixel frame in the
    // highlight colour, whether or not the table has the focus.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        if (!*m_showSelection)
            plain.state &= ~QStyle::State_Selected;
        if (!paintFromLayout(painter, plain, index))
            QStyledItemDelegate::paint(painter, plain, index);
        if (index == m_view->currentIndex()) {
            painter->save();
            QPen pen(option.palette.color(QPalette::Highlight));
            pen.setWidth(2);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }

private:
    // The font is not part of the key: layoutFor() empties the cache whenever the font differs
    // from the one the cached layouts were made with.
    struct LayoutKey
    {
        QString text;
        QSize size;
        int alignment;
        bool operator==(const LayoutKey &o) const
        {
            return size == o.size && alignment == o.alignment && text == o.text;
        }
    };
    friend size_t qHash(const LayoutKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.text, key.size.width(), key.size.height(), key.alignment);
    }
    struct Layout
    {
        QStaticText text;
        QPoint offset;      // where the text goes, from the cell's top-left corner
        bool fits = false;  // false: the style elides it
    };

    // Layouts are computed for a cell placed at the origin, so one layout serves every cell of the
    // same size, text and alignment; offset is added to each cell's top-left corner when drawing.
    const Layout &layoutFor(const QStyleOptionViewItem &option, const QModelIndex &index, const QString &text,
                            Qt::Alignment alignment) const
    {
        if (option.font != m_layoutFont) {
            m_layouts.clear();
            m_layoutFont = option.font;
        }
        const LayoutKey key{text, option.rect.size(), int(alignment)};
        const auto found = m_layouts.constFind(key);
        if (found != m_layouts.constEnd())
            return *found;
        // Past 4096 layouts the cache is emptied whole rather than trimmed.
        if (m_layouts.size() > 4096)
            m_layouts.clear();
        // The style's own text rectangle, inside its text margins.
        QStyleOptionViewItem full(option);
        // initStyleOption fills in the cell's data so the style measures the same text rectangle
        // it would paint into.
        initStyleOption(&full, index);
        full.rect = QRect(QPoint(0, 0), option.rect.size());
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // Narrows the style's text rectangle by the focus frame margin plus one pixel on each
        // side.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect =
            style->subElementRect(QStyle::SE_ItemViewItemText, &full, widget).adjusted(margin, 0, -margin, 0);
        // Laid out left to right only, because paintFromLayout() hands right-to-left cells to the
        // style.
        QTextOption textOption(QStyle::visualAlignment(Qt::LeftToRight, alignment));
        // ManualWrap keeps the text on one line.
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(Qt::LeftToRight);
        Layout layout;
        layout.text.setText(text);
        layout.text.setTextFormat(Qt::PlainText);
        layout.text.setTextOption(textOption);
        layout.text.setTextWidth(textRect.width());
        layout.text.prepare(QTransform(), option.font);
        // Centred on the font's line height, whatever fallback font the text takes.
        layout.offset = QPoint(textRect.x(),
                               textRect.y() + (textRect.height() - QFontMetrics(option.font).height()) / 2);
        // A text wider than the text rectangle is marked as not fitting, and paintFromLayout()
        // then leaves the cell to the style, which elides it.
        layout.fits = QFontMetricsF(option.font).horizontalAdvance(text) <= textRect.width();
        return *m_layouts.insert(key, layout);
    }

    // The palette's group the style paints a cell with.
    static QPalette::ColorGroup colorGroup(bool enabled, QStyle::State state)
    {
        // Disabled wins; otherwise an active window gives Normal and an inactive one gives
        // Inactive.
        if (!enabled)
            return QPalette::Disabled;
        return (state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
    }

    // Returns false to let the style paint the cell. That happens for a cell outside the model,
    // bold text, a right-to-left direction, a selected cell in a style that highlights only the
    // text, or a text that does not fit. Otherwise it fills the background, draws the cached
    // layout and returns true.
    bool paintFromLayout(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        const int row = index.row() + m_model->fixedRows;
        const int col = index.column() + m_model->fixedCols;
        if (!m_model->inRange(row, col) || m_model->bold[m_model->at(row, col)]
            || option.direction != Qt::LeftToRight)
            return false;
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const bool selected = option.state & QStyle::State_Selected;
        // A style that marks only the text of a selected cell draws it itself.
        if (selected && !style->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &option, widget))
            return false;
        const QString &text = m_model->texts[m_model->at(row, col)];
        const Qt::Alignment alignment = m_model->alignment[col];
        const Layout *layout = nullptr;
        // An empty text needs no layout; only the background is filled.
        if (!text.isEmpty()) {
            layout = &layoutFor(option, index, text, alignment);
            if (!layout->fits)
                return false;
        }

        // The background as the style fills it: the selection, or the cell's colour.
        const QPalette::ColorGroup group =
            colorGroup(widget ? widget->isEnabled() : bool(option.state & QStyle::State_Enabled), option.state);
        if (selected) {
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        } else {
            const QColor &own = m_model->colors[m_model->at(row, col)];
            // When neither colour is valid, nothing is filled and the view's own background shows.
            const QColor &background = own.isValid() ? own : m_model->backColor;
            if (background.isValid())
                painter->fillRect(option.rect, background);
        }
        if (!layout)
            return true;
        const QPalette::ColorGroup textGroup = colorGroup(option.state & QStyle::State_Enabled, option.state);
        // The pen and font are restored so the painter is left as it came for the next cell.
        const QPen oldPen = painter->pen();
        const QFont oldFont = painter->font();
        painter->setPen(option.palette.color(textGroup, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        painter->drawStaticText(option.rect.topLeft() + layout->offset, layout->text);
        painter->setFont(oldFont);
        painter->setPen(oldPen);
        return true;
    }

    QAbstractItemView *m_view;
    const GridModel *m_model;
    const bool *m_showSelection;
    mutable QHash<LayoutKey, Layout> m_layouts;
    mutable QFont m_layoutFont;
};

// A header of the table: the grid's fixed row (column titles) or fixed
// column (row numbers). Its size is set, not taken from its texts; the size
// the table asks of it on each change is that size, without measuring the
// text of every section as a header otherwise does (for 99 row numbers, on
// every change of a title or a row).
class GridHeader : public QHeaderView
{
public:
    using QHeaderView::QHeaderView;

    // A header given a fixed height or width (minimum equal to maximum, as setFixedHeight and
    // setFixedWidth leave it) reports that size without measuring its sections; otherwise the
    // usual measurement applies. The row header column has a fixed width only once a positive
    // width was set for the fixed column.
    QSize sizeHint() const override
    {
        if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
            return QSize(defaultSectionSize(), maximumHeight());
        if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
            return QSize(maximumWidth(), defaultSectionSize());
        return QHeaderView::sizeHint();
    }
};

// The Qt table under the grid; hands its keys and mouse buttons to GridControl.
class GridView : public QTableView
{
public:
    // The corner is a child of the view, placed over the headers' meeting point by
    // updateGeometries().
    GridView(GridControl *grid, GridModel *model)
        : QTableView(grid), m_grid(grid), m_corner(new CornerCell(model, this))
    {
        setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
        setVerticalHeader(new GridHeader(Qt::Vertical, this));
    }

    CornerCell *corner() const { return m_corner; }

    // The layout of the items that a change of the headers asked for, done
    // now rather than at the next paint, where it would repaint every cell a
    // second time.
    void layOutItemsNow() { executeDelayedItemsLayout(); }

protected:
    // The focus event for the current cell only while the table has the
    // keyboard: a cell made current by the program while the keys are
    // elsewhere must not be announced as focused.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        // The base item-view handling runs first; then the focus event goes out if the table has
        // the keyboard.
        QAbstractItemView::currentChanged(current, previous);
        announceCurrentCell();
    }

    // The cells look the same with and without the focus (the current cell
    // keeps its frame), so the focus coming and going repaints only the
    // frame around them, not every cell: an editor opening or closing over
    // a cell moves the focus. Entering the table lands on its current cell.
    void focusInEvent(QFocusEvent *event) override
    {
        // Without a current cell the base handler picks one; with one, only the frame ring is
        // repainted instead of the whole viewport.
        if (!currentIndex().isValid())
            QTableView::focusInEvent(event);
        else
            updateFrame();
        announceCurrentCell();
    }
    void focusOutEvent(QFocusEvent *) override { updateFrame(); }

    void changeEvent(QEvent *event) override
    {
        // Cached layouts are dropped before the base reacts to the new font or style.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            static_cast<CellPainter *>(itemDelegate())->forgetLayouts();
        QTableView::changeEvent(event);
    }

    void announceCurrentCell()
    {
        const QModelIndex current = currentIndex();
        // Nothing is sent without an active screen reader, a current cell or the keyboard.
        if (!QAccessible::isActive() || !current.isValid() || !hasFocus())
            return;
        QAccessibleEvent focus(this, QAccessible::Focus);
        // Numbered as GridAccessible numbers its children, with headers and hidden columns
        // accounted for.
        focus.setChild(GridAccessible::childIndex(this, current));
        QAccessible::updateAccessibility(&focus);
    }

    // The selection events name cells by the grid's own numbering, which
    // leaves out hidden columns.
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override
    {
        QAbstractItemView::selectionChanged(selected, deselected);
        if (!QAccessible::isActive())
            return;
        // Only the first index on each side is reported: one event for what was added and one for
        // what was removed.
        const std::pair<QAccessible::Event, QModelIndex> changes[] = {
            {QAccessible::SelectionAdd, selected.indexes().value(0)},
            {QAccessible::SelectionRemove, deselected.indexes().value(0)}};
        for (const auto &[type, index] : changes) {
            const int child = GridAccessible::childIndex(this, index);
            // An empty side, or a cell in a hidden column, gives -1 and no event.
            if (child < 0)
                continue;
            QAccessibleEvent event(this, type);
            event.setChild(child);
            QAccessible::updateAccessibility(&event);
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Keys an adopted editor leaves alone (arrows in a text box) go on
        // past the table, as from a control beside it: the table moves
        // nothing while a cell is being edited.
        QWidget *focus = QApplication::focusWidget();
        // The focus is inside the table but not on the table itself, so an adopted editor has it.
        if (focus && focus != this && isAncestorOf(focus)) {
            event->ignore();
            return;
        }
        // Shift+F10 and the Menu key open the context menu at the current cell.
        if (event->key() == Qt::Key_Menu
            || (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier))) {
            event->accept();
            const QModelIndex current = currentIndex();
            // Without a current cell the menu opens at the viewport's top-left corner; the point
            // is passed in GridControl's coordinates.
            const QRect cell = current.isValid() ? visualRect(current) : QRect();
            const QPoint at = cell.isValid() ? cell.center() : QPoint(0, 0);
            m_grid->reportContextMenu(viewport()->mapTo(m_grid, at));
            return;
        }
        // Every key that gets this far is reported as a key down, characters included.
        m_grid->reportKeyDown(event->key(), event->modifiers());
        const QString text = event->text();
        if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const int code = text.at(0).unicode();
            // Printable characters (32 and up, except 127) plus backspace, carriage return and
            // escape; only the first UTF-16 unit of the text is reported.
            if ((code >= 32 && code != 127) || code == 8 || code == 13 || code == 27) {
                // Characters never reach the table's own handling, which would
                // jump to a cell starting with that letter.
                event->accept();
                m_grid->reportCharacter(code);
                return;
            }
        }
        // Other keys, arrows among them, move through the table as usual.
        QTableView::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint pos = event->position().toPoint();
        // A right press inside the selection keeps it, so that a context menu
        // acts on every selected row.
        const QModelIndex pressed = indexAt(pos);
        // On a right press on a selected row, only the current cell moves, with NoUpdate, so the
        // selection stays.
        const bool keepSelection = event->button() == Qt::RightButton && pressed.isValid()
                                   && selectionModel()->isRowSelected(pressed.row(), QModelIndex());
        if (keepSelection)
            selectionModel()->setCurrentIndex(pressed, QItemSelectionModel::NoUpdate);
        else
            QTableView::mousePressEvent(event);
        // MouseDown is reported only over a cell, while a right press reports a context menu
        // wherever it lands in the viewport.
        if (pressed.isValid())
            m_grid->reportMouseDown(event->button(), event->modifiers(), viewport()->mapTo(m_grid, pos));
        if (event->button() == Qt::RightButton)
            m_grid->reportContextMenu(viewport()->mapTo(m_grid, pos));
    }

    // The second press of a double click counts as a press of its own.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // A double click therefore reports two presses, and the second one also goes through the
        // base press handling.
        mousePressEvent(event);
    }

    // MouseUp comes before Click, which the table raises on the release.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QPoint pos = event->position().toPoint();
        // Reported before the base handler, which emits clicked and so Click.
        if (indexAt(pos).isValid())
            m_grid->reportMouseUp(event->button(), event->modifiers(), viewport()->mapTo(m_grid, pos));
        QTableView::mouseReleaseEvent(event);
    }

    // After the base has placed the headers, the corner shows only when both headers show. It is
    // then placed inside the frame over their meeting point and raised above them.
    void updateGeometries() override
    {
        QTableView::updateGeometries();
        const bool both = horizontalHeader()->isVisible() && verticalHeader()->isVisible();
        m_corner->setVisible(both);
        if (both) {
            m_corner->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(),
                                  horizontalHeader()->height());
            m_corner->raise();
            m_corner->update();
        }
    }

private:
    void updateFrame()
    {
        const int frame = frameWidth();
        // Only the ring of frameWidth pixels around the edge is repainted.
        update(QRegion(rect()).subtracted(QRegion(rect().adjusted(frame, frame, -frame, -frame))));
    }

    GridControl *m_grid;
    CornerCell *m_corner;
};

GridControl::GridControl(QWidget *parent)
    : QWidget(parent), m_model(new GridModel(this)), m_view(new GridView(this, m_model))
{
    // The static is initialised once per process, so only the first grid installs the factory; the
    // comma expression makes the install call the initialiser.
    static const bool speaksForItself = (QAccessible::installFactory(gridInterface), true);
    Q_UNUSED(speaksForItself);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Focusing the GridControl focuses the table.
    setFocusProxy(m_view);

    // The model is sized from the members' starting counts before the view sees it.
    m_model->resize(m_rows, m_cols, m_fixedRows, m_fixedCols);
    // -1 marks a width or height that was never set; applyLayout() skips those.
    m_colWidth.fill(-1, m_cols);
    m_rowHeight.fill(-1, m_rows);

    m_view->setModel(m_model);
    // The delegate reads m_rowSelection through this pointer at every paint.
    m_view->setItemDelegate(new CellPainter(m_view, m_model, &m_rowSelection));
    // There is no selection until SetRowSelection(true), and the view never starts editing by
    // itself.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTabKeyNavigation(false);
    m_view->setCornerButtonEnabled(false);
    m_view->setWordWrap(false);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    // Both headers are fixed-size, unclickable and unhighlighted, and section sizes down to 1
    // pixel are allowed.
    for (QHeaderView *header : {m_view->horizontalHeader(), m_view->verticalHeader()}) {
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(1);
        header->setDefaultAlignment(Qt::AlignCenter);
    }

    // Coordinates go out in grid terms, with the fixed row and column added back; LeaveCell comes
    // before EnterCell.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (previous.isValid())
                    emit LeaveCell(previous.row() + m_fixedRows, previous.column() + m_fixedCols);
                if (current.isValid())
                    emit EnterCell(current.row() + m_fixedRows, current.column() + m_fixedCols);
            });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit SelectionChanged(); });
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(m_view, &QAbstractItemView::clicked, this, [this] { emit Click(); });

    // Rows dragged by their headers: the line that shows where they go, and
    // the scrolling while the pointer is past the top or bottom edge.
    m_view->verticalHeader()->viewport()->installEventFilter(this);
    // The drop line is a 2-pixel child of the view in the highlight colour. It lets the mouse
    // through so that the header keeps receiving the drag's events.
    m_dropLine = new QWidget(m_view);
    m_dropLine->setObjectName(QStringLiteral("dropLine"));
    m_dropLine->setAutoFillBackground(true);
    m_dropLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette linePalette = m_dropLine->palette();
    linePalette.setColor(QPalette::Window, linePalette.color(QPalette::Highlight));
    m_dropLine->setPalette(linePalette);
    m_dropLine->hide();
    m_dragScroll = new QTimer(this);
    m_dragScroll->setInterval(50);
    // Every 50 ms while the pointer is above or below the header, the table scrolls one row that
    // way (scrolling is per item). The drop line is then moved, since the rows under the pointer
    // changed.
    connect(m_dragScroll, &QTimer::timeout, this, [this] {
        const int height = m_view->verticalHeader()->viewport()->height();
        QScrollBar *bar = m_view->verticalScrollBar();
        bar->setValue(bar->value() + (m_dragY < 0 ? -1 : m_dragY >= height ? 1 : 0));
        showDropLine(m_dragY);
    });

    applyLayout();
}

GridControl::~GridControl() = default;

QTableView *GridControl::view() const
{
    return m_view;
}

QWidget *GridControl::viewport() const
{
    return m_view->viewport();
}

void GridControl::SetCellDescriber(CellDescriber describer)
{
    m_model->describer = std::move(describer);
}

void GridControl::SetRows(int rows)
{
    // Fewer rows than fixed rows, or the same count, is ignored. The current cell is read before
    // the reset, which clears it, and is restored afterwards, moved up to the last row if its row
    // is gone.
    if (rows < m_fixedRows || rows == m_rows)
        return;
    const int row = Row(), col = Col();
    m_rows = rows;
    m_rowHeight.resize(rows);
    // resize() fills new entries with 0; every 0 becomes -1 so that applyLayout() treats it as
    // unset.
    for (int &h : m_rowHeight)
        if (h == 0)
            h = -1;
    m_model->resize(m_rows, m_cols, m_fixedRows, m_fixedCols);
    applyLayout();
    SetCurrentCell(qMin(row, m_rows - 1), col);
}

void GridControl::SetCols(int cols)
{
    if (cols < m_fixedCols || cols == m_cols)
        return;
    const int row = Row(), col = Col();
    // Only the new columns get -1; existing widths, 0 included, stay.
    const int oldCols = m_cols;
    m_cols = cols;
    m_colWidth.resize(cols);
    for (int c = oldCols; c < cols; ++c)
        m_colWidth[c] = -1;
    m_model->resize(m_rows, m_cols, m_fixedRows, m_fixedCols);
    applyLayout();
    SetCurrentCell(row, qMin(col, m_cols - 1));
}

void GridControl::SetFixedRows(int count)
{
    // At most one fixed row is kept, so 5 becomes 1; a fixed row in a grid without rows is
    // ignored.
    count = qBound(0, count, 1);
    if (count == m_fixedRows || count > m_rows)
        return;
    m_fixedRows = count;
    m_model->resize(m_rows, m_cols, m_fixedRows, m_fixedCols);
    applyLayout();
}

void GridControl::SetFixedCols(int count)
{
    count = qBound(0, count, 1);
    if (count == m_fixedCols || count > m_cols)
        return;
    m_fixedCols = count;
    m_model->resize(m_rows, m_cols, m_fixedRows, m_fixedCols);
    applyLayout();
}

int GridControl::defaultRowHeight() const
{
    // The font's line height plus 2, never below the minimum row height.
    return qMax(m_rowHeightMin, fontMetrics().height() + 2);
}

// As a child of the view the editor is inside the table, so GridView leaves the keys it holds
// alone. The editor is kept as a guarded pointer, so a deleted editor drops out of Editors().
void GridControl::AdoptEditor(QWidget *editor)
{
    editor->setParent(m_view);
    m_editors << editor;
}

QList<QWidget *> GridControl::Editors() const
{
    QList<QWidget *> editors;
    for (const QPointer<QWidget> &editor : m_editors)
        if (editor)
            editors << editor;
    return editors;
}

void GridControl::SetRowHeightMin(int pixels)
{
    // Explicit heights already stored are not raised to the new minimum; only the default height
    // follows it.
    m_rowHeightMin = qMax(0, pixels);
    applyLayout();
}

void GridControl::SetRowHeight(int row, int pixels)
{
    if (row < 0 || row >= m_rows)
        return;
    // The fixed row is the header row, so its height is the header's fixed height.
    if (row < m_fixedRows) {
        m_headerHeight = qMax(pixels, m_rowHeightMin);
        m_view->horizontalHeader()->setFixedHeight(m_headerHeight);
        return;
    }
    m_rowHeight[row] = qMax(pixels, m_rowHeightMin);
    m_view->verticalHeader()->resizeSection(row - m_fixedRows, m_rowHeight[row]);
}

int GridControl::RowHeight(int row) const
{
    if (row < 0 || row >= m_rows)
        return 0;
    // The fixed row's height is the header's height, whether or not the header shows.
    if (row < m_fixedRows)
        return m_view->horizontalHeader()->height();
    return m_view->rowHeight(row - m_fixedRows);
}

void GridControl::SetColWidth(int col, int pixels)
{
    if (col < 0 || col >= m_cols)
        return;
    // A width of 0, or a negative one, hides the column.
    m_colWidth[col] = qMax(0, pixels);
    applyColWidth(col);
}

int GridControl::ColWidth(int col) const
{
    if (col < 0 || col >= m_cols)
        return 0;
    // The fixed column's width is the row header's width, or 0 while the row header is hidden.
    if (col < m_fixedCols)
        return m_view->verticalHeader()->isVisibleTo(m_view) ? m_view->verticalHeader()->width() : 0;
    const int section = col - m_fixedCols;
    return m_view->isColumnHidden(section) ? 0 : m_view->columnWidth(section);
}

void GridControl::applyColWidth(int col)
{
    const int width = m_colWidth[col];
    if (col < m_fixedCols) {
        QHeaderView *header = m_view->verticalHeader();
        // Width 0 hides the row header column; a hidden column is also left out of what
        // GridAccessible reports.
        header->setVisible(width != 0);
        if (width > 0)
            header->setFixedWidth(width);
        return;
    }
    const int section = col - m_fixedCols;
    m_view->setColumnHidden(section, width == 0);
    if (width > 0)
        m_view->setColumnWidth(section, width);
}

// Reapplies everything stored: header visibility from the fixed counts, the header height and the
// default row height. Explicit row heights come after the default so that they win over it, and
// then every column width that was set is applied.
void GridControl::applyLayout()
{
    QHeaderView *top = m_view->horizontalHeader();
    QHeaderView *side = m_view->verticalHeader();
    top->setVisible(m_fixedRows > 0);
    top->setFixedHeight(m_headerHeight > 0 ? m_headerHeight : defaultRowHeight());
    side->setVisible(m_fixedCols > 0);
    side->setDefaultSectionSize(defaultRowHeight());
    for (int row = m_fixedRows; row < m_rows; ++row)
        if (m_rowHeight[row] > 0)
            side->resizeSection(row - m_fixedRows, m_rowHeight[row]);
    for (int col = 0; col < m_cols; ++col)
        if (m_colWidth[col] >= 0)
            applyColWidth(col);
}

void GridControl::SetColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= m_cols)
        return;
    // An alignment without a vertical part is centred vertically: AlignRight becomes AlignRight |
    // AlignVCenter.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    m_model->alignment[col] = alignment;
    // The column's title, the whole row header when the fixed column changed, and the column's
    // cells are told to repaint.
    if (m_fixedRows > 0 && col >= m_fixedCols)
        emit m_model->headerDataChanged(Qt::Horizontal, col - m_fixedCols, col - m_fixedCols);
    if (col < m_fixedCols && m_rows > m_fixedRows)
        emit m_model->headerDataChanged(Qt::Vertical, 0, m_rows - m_fixedRows - 1);
    if (col >= m_fixedCols && m_rows > m_fixedRows)
        emit m_model->dataChanged(m_model->index(0, col - m_fixedCols),
                                  m_model->index(m_rows - m_fixedRows - 1, col - m_fixedCols));
}

Qt::Alignment GridControl::ColAlignment(int col) const
{
    return (col >= 0 && col < m_cols) ? m_model->alignment[col] : Qt::Alignment();
}

QString GridControl::TextMatrix(int row, int col) const
{
    return m_model->inRange(row, col) ? m_model->texts[m_model->at(row, col)] : QString();
}

void GridControl::SetTextMatrix(int row, int col, const QString &text)
{
    m_model->setText(row, col, text);
    // The corner cell is painted by CornerCell, which no model notice reaches.
    if (row == 0 && col == 0 && m_fixedRows > 0 && m_fixedCols > 0)
        m_view->corner()->update();
}

bool GridControl::isFixed(int row, int col) const
{
    return row < m_fixedRows || col < m_fixedCols;
}

int GridControl::Row() const
{
    const QModelIndex current = m_view->currentIndex();
    // Without a current cell this is the first non-fixed row.
    return current.isValid() ? current.row() + m_fixedRows : m_fixedRows;
}

int GridControl::Col() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.column() + m_fixedCols : m_fixedCols;
}

void GridControl::SetRow(int row)
{
    SetCurrentCell(row, Col());
}

void GridControl::SetCol(int col)
{
    SetCurrentCell(Row(), col);
}

// Fixed cells and out-of-range cells are ignored.
void GridControl::SetCurrentCell(int row, int col)
{
    if (!m_model->inRange(row, col) || isFixed(row, col))
        return;
    const QModelIndex index = m_model->index(row - m_fixedRows, col - m_fixedCols);
    m_view->setCurrentIndex(index);
    // The view would extend or toggle the selection by the modifier keys held
    // at this moment (Shift+Tab, Ctrl+V...); a cell made current by the
    // program is the selection alone.
    if (m_rowSelection)
        m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

void GridControl::ShowCell(int row, int col)
{
    if (!m_model->inRange(row, col) || isFixed(row, col))
        return;
    m_view->scrollTo(m_model->index(row - m_fixedRows, col - m_fixedCols));
}

int GridControl::TopRow() const
{
    // rowAt(0) is the row at the viewport's top edge; with no rows, the first non-fixed row is
    // returned.
    const int first = m_view->rowAt(0);
    return first < 0 ? m_fixedRows : first + m_fixedRows;
}

void GridControl::SetTopRow(int row)
{
    // Scrolling is per item, so the scroll bar's value is a view row: with one fixed row, row 5
    // sets the value to 4.
    m_view->verticalScrollBar()->setValue(row - m_fixedRows);
}

int GridControl::ColPos(int col) const
{
    // Measured on the first non-fixed row, so a grid without such a row gives 0.
    return CellRect(m_fixedRows, col).left();
}

int GridControl::RowPos(int row) const
{
    return CellRect(row, m_fixedCols).top();
}

// Returns the cell in GridControl's coordinates. A fixed column maps to the row header and a fixed
// row to the column header; other cells map to their place in the viewport, which lies before or
// past its edge when scrolled out. Hidden columns and hidden headers get a width or height of 0.
QRect GridControl::CellRect(int row, int col) const
{
    if (!m_model->inRange(row, col))
        return {};
    int x, width, y, height;
    if (col < m_fixedCols) {
        const QHeaderView *side = m_view->verticalHeader();
        x = side->x();
        width = side->isVisibleTo(m_view) ? side->width() : 0;
    } else {
        const int section = col - m_fixedCols;
        x = m_view->viewport()->x() + m_view->columnViewportPosition(section);
        width = m_view->isColumnHidden(section) ? 0 : m_view->columnWidth(section);
    }
    if (row < m_fixedRows) {
        const QHeaderView *top = m_view->horizontalHeader();
        y = top->y();
        height = top->isVisibleTo(m_view) ? top->height() : 0;
    } else {
        const int section = row - m_fixedRows;
        y = m_view->viewport()->y() + m_view->rowViewportPosition(section);
        height = m_view->rowHeight(section);
    }
    return QRect(m_view->pos() + QPoint(x, y), QSize(width, height));
}

// The colour the cell is painted with, its own or the table's back colour; the result is invalid
// when neither is set.
QColor GridControl::CellBackColorAt(int row, int col) const
{
    if (!m_model->inRange(row, col))
        return {};
    const QColor &own = m_model->colors[m_model->at(row, col)];
    return own.isValid() ? own : m_model->backColor;
}

void GridControl::SetCellBackColorAt(int row, int col, const QColor &color)
{
    m_model->setColor(row, col, color);
}

bool GridControl::CellBoldAt(int row, int col) const
{
    return m_model->inRange(row, col) && m_model->bold[m_model->at(row, col)];
}

void GridControl::SetCellBoldAt(int row, int col, bool bold)
{
    m_model->setBold(row, col, bold);
}

// Only non-fixed cells use the back colour, so only they are repainted.
void GridControl::SetBackColor(const QColor &color)
{
    m_model->backColor = color;
    if (m_model->rowCount() > 0 && m_model->columnCount() > 0)
        emit m_model->dataChanged(m_model->index(0, 0),
                                  m_model->index(m_model->rowCount() - 1, m_model->columnCount() - 1),
                                  {Qt::BackgroundRole});
}

void GridControl::SetRowSelection(bool enabled)
{
    m_rowSelection = enabled;
    // Uses extended selection; clicking a row header then selects the row.
    m_view->setSelectionMode(enabled ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
    m_view->verticalHeader()->setSectionsClickable(enabled);
    m_view->viewport()->update();
}

// Distinct grid rows in ascending order. With row selection off or nothing selected, the current
// row alone is returned, and no row without a current cell.
QList<int> GridControl::SelectedRows() const
{
    QList<int> rows;
    if (m_rowSelection) {
        for (const QModelIndex &index : m_view->selectionModel()->selectedIndexes()) {
            const int row = index.row() + m_fixedRows;
            if (!rows.contains(row))
                rows << row;
        }
        std::sort(rows.begin(), rows.end());
    }
    if (rows.isEmpty() && m_view->currentIndex().isValid())
        rows << Row();
    return rows;
}

void GridControl::SelectRows(int first, int last)
{
    // Clamped to non-fixed rows: with one fixed row, SelectRows(0, 3) selects rows 1 to 3. The
    // current cell moves to the first row in the current column without touching the selection,
    // and the selection is replaced only while row selection is on.
    first = qMax(first, m_fixedRows);
    last = qMin(last, m_rows - 1);
    if (first > last)
        return;
    const QModelIndex current = m_model->index(first - m_fixedRows, qMax(Col(), m_fixedCols) - m_fixedCols);
    m_view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    if (!m_rowSelection)
        return;
    const QItemSelection rows(m_model->index(first - m_fixedRows, 0),
                              m_model->index(last - m_fixedRows, m_model->columnCount() - 1));
    m_view->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

void GridControl::SelectRows(const QList<int> &rows)
{
    // Out-of-range, fixed and repeated rows are dropped, and the first row kept becomes the
    // current one.
    QList<int> kept;
    for (const int row : rows) {
        if (row >= m_fixedRows && row < m_rows && !kept.contains(row))
            kept << row;
    }
    if (kept.isEmpty())
        return;
    const QModelIndex current = m_model->index(kept.first() - m_fixedRows, qMax(Col(), m_fixedCols) - m_fixedCols);
    m_view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    if (!m_rowSelection)
        return;
    QItemSelection selection;
    for (const int row : kept)
        selection.select(m_model->index(row - m_fixedRows, 0), m_model->index(row - m_fixedRows, m_model->columnCount() - 1));
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Distinct grid columns of the selection in ascending order, with the same fallback to the current
// column.
QList<int> GridControl::SelectedCols() const
{
    QList<int> cols;
    if (m_rowSelection) {
        for (const QModelIndex &index : m_view->selectionModel()->selectedIndexes()) {
            const int col = index.column() + m_fixedCols;
            if (!cols.contains(col))
                cols << col;
        }
        std::sort(cols.begin(), cols.end());
    }
    if (cols.isEmpty() && m_view->currentIndex().isValid())
        cols << Col();
    return cols;
}

bool GridControl::eventFilter(QObject *watched, QEvent *event)
{
    // Acts only while row dragging and row selection are both on; any event rowDragEvent() does
    // not take goes on to the header.
    if (m_rowDragging && m_rowSelection && watched == m_view->verticalHeader()->viewport() && rowDragEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool GridControl::rowDragEvent(QEvent *event)
{
    const QHeaderView *header = m_view->verticalHeader();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        const int section = header->logicalIndexAt(pos);
        // Only a plain press on a selected row starts a drag; any other press
        // selects as a header does.
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier || section < 0
            || !m_view->selectionModel()->isRowSelected(section, QModelIndex()))
            return false;
        // The press is taken from the header so that the selected rows stay selected while they
        // are dragged.
        m_dragPressed = section;
        m_dragStart = pos;
        m_dragMoved = false;
        return true;
    }
    case QEvent::MouseMove: {
        if (m_dragPressed < 0)
            return false;
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        // Movements shorter than the start-drag distance are swallowed without starting the drag.
        if (!m_dragMoved && (pos - m_dragStart).manhattanLength() < QApplication::startDragDistance())
            return true;
        if (!m_dragMoved)
            header->viewport()->setCursor(Qt::ClosedHandCursor);
        m_dragMoved = true;
        m_dragY = pos.y();
        showDropLine(m_dragY);
        // While the pointer is outside the header's viewport the timer scrolls; once it is back
        // inside, the timer stops.
        const bool past = m_dragY < 0 || m_dragY >= header->viewport()->height();
        if (past && !m_dragScroll->isActive())
            m_dragScroll->start();
        else if (!past)
            m_dragScroll->stop();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_dragPressed < 0 || mouse->button() != Qt::LeftButton)
            return false;
        // Read before endRowDrag() resets the press.
        const int pressed = m_dragPressed + m_fixedRows;
        const bool moved = m_dragMoved;
        endRowDrag();
        if (moved)
            emit RowsDropped(dropRowAt(mouse->position().toPoint().y()));
        else
            SelectRows(pressed, pressed);
        return true;
    }
    default:
        return false;
    }
}

int GridControl::dropRowAt(int y) const
{
    // The gap nearest the pointer: before the row under it, or after it when
    // the pointer is in the row's lower half.
    const QHeaderView *header = m_view->verticalHeader();
    const int height = header->viewport()->height();
    // The pointer is clamped into the viewport to find a row, so past the edges the first or last
    // visible row is used. Below the last row there is no row, and the gap after the last row,
    // m_rows, is returned.
    int section = header->logicalIndexAt(qBound(0, y, height - 1));
    if (section < 0)
        return m_rows;
    // For a row drawn from 60 to 80, a pointer at 72 is past the middle at 70 and picks the gap
    // after it: with one fixed row, section 3 gives row 5.
    if (y >= header->sectionViewportPosition(section) + header->sectionSize(section) / 2)
        ++section;
    return section + m_fixedRows;
}

void GridControl::showDropLine(int y)
{
    const QHeaderView *header = m_view->verticalHeader();
    const int row = dropRowAt(y);
    const int section = row - m_fixedRows;
    // The gap is the top of the row after it, or the bottom of the last row when the drop goes
    // after every row.
    const int gap = section < header->count()
                        ? header->sectionViewportPosition(section)
                        : header->sectionViewportPosition(header->count() - 1) + header->sectionSize(header->count() - 1);
    const QPoint at = header->viewport()->mapTo(m_view, QPoint(0, gap));
    // The 2-pixel line is centred on the gap and spans the view's width.
    m_dropLine->setGeometry(0, at.y() - 1, m_view->width(), 2);
    m_dropLine->show();
    m_dropLine->raise();
}

void GridControl::endRowDrag()
{
    // Resets the press, the timer, the line and the cursor together, whatever state the drag
    // reached.
    m_dragPressed = -1;
    m_dragMoved = false;
    m_dragScroll->stop();
    m_dropLine->hide();
    m_view->verticalHeader()->viewport()->unsetCursor();
}

void GridControl::SetRedraw(bool redraw)
{
    // Repeated calls with the same value do nothing, so a true without a preceding false sends no
    // notices.
    if (redraw == m_redraw)
        return;
    m_redraw = redraw;
    // Changed cells are collected while repainting is suspended and repainted
    // at the end, each once; nothing else needs suspending.
    if (!redraw) {
        m_model->batching = true;
        return;
    }
    // Read before endBatch() clears it.
    const bool headersChanged = m_model->headersDirty;
    m_model->endBatch();
    if (headersChanged) {
        m_view->corner()->update();
        // Header sections changed, so the corner is repainted and the pending item layout is done
        // now.
        m_view->layOutItemsNow();
    }
}
