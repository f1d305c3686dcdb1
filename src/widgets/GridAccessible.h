#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QModelIndex>
#include <QVector>
#include <functional>

class QTableView;

// A grid's table as screen readers see it: the columns the grid shows (a
// column of width 0 is not there at all), the header row and the header
// column when they show, and the corner cell where they meet, named by its
// own text. Cells say what the model's accessible text says.
//
// Children are numbered row by row, the header row first and the header
// column first in each row; childIndex() gives a cell's number for the
// events the view sends. The cell editors that show come after the cells:
// an editor is part of the table, so that a screen reader moving between a
// cell and its editor stays inside the table.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    GridAccessible(QTableView *view, std::function<QString()> cornerText,
                   std::function<QList<QWidget *>()> editors);
    ~GridAccessible() override;

    // A model's cells that answer true for this role are read as selected.
    static constexpr int MarkedRole = Qt::UserRole + 1;

    // The child number of a model index of `view` (-1 when hidden or invalid).
    static int childIndex(const QTableView *view, const QModelIndex &index);

    void *interface_cast(QAccessible::InterfaceType type) override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedRows().size(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    // The grid's own keys and clicks select; assistive technology does not.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    QTableView *view() const;
    QString cornerText() const { return m_cornerText ? m_cornerText() : QString(); }

    // What a child is: a cell (row, column of the model), a column's header
    // (row -1), a row's header (column -1) or the corner (both -1).
    struct Place
    {
        int row;
        int column;
    };

private:
    QAccessibleInterface *cached(Place place) const;
    void forgetChildren();

    QList<QWidget *> shownEditors() const;

    std::function<QString()> m_cornerText;
    std::function<QList<QWidget *>()> m_editors;
    mutable QHash<quint64, QAccessible::Id> m_children;
};
