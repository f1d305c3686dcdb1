#pragma once

#include "widgets/GridControl.h"
#include "data/CellTable.h"

// The channel grid's cells seen as the channel table the binding and the
// edits work on: cell (row, col) is the grid's TextMatrix(row, col).
class GridCellTable : public CellTable
{
public:
    explicit GridCellTable(GridControl &grid) : m_grid(grid) {}

    QString cellText(int row, int col) const override { return m_grid.TextMatrix(row, col); }
    void setCellText(int row, int col, const QString &text) override { m_grid.SetTextMatrix(row, col, text); }

private:
    GridControl &m_grid;
};
