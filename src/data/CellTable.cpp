/*
 * Bounds-checked storage behind TextTable: reading outside the 100 by 11 grid gives an empty
 * string, and writing there is dropped.
 */
#include "data/CellTable.h"

bool TextTable::contains(int row, int col)
{
    return row >= 0 && row < RowCount && col >= 0 && col < ColumnCount;
}

QString TextTable::cellText(int row, int col) const
{
    return contains(row, col) ? m_cells[size_t(row)][size_t(col)] : QString();
}

void TextTable::setCellText(int row, int col, const QString &text)
{
    if (contains(row, col))
        m_cells[size_t(row)][size_t(col)] = text;
}
