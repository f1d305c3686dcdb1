#pragma once

#include <QString>
#include <array>

// The cell texts the channel grid shows: rows 0..99 (row 0 is the header,
// row n is channel n) and columns 0..10 (0 the channel number, 1..10 the fields).
// The GUI grid and the CLI each provide one; the binding and the edits work on it.
class CellTable
{
public:
    static constexpr int RowCount = 100;
    static constexpr int ColumnCount = 11;

    virtual ~CellTable() = default;
    virtual QString cellText(int row, int col) const = 0;
    virtual void setCellText(int row, int col, const QString &text) = 0;
};

// Plain 100 x 11 storage of cell texts, all empty at first. Cells outside the
// table read as empty and ignore writes.
class TextTable : public CellTable
{
public:
    QString cellText(int row, int col) const override;
    void setCellText(int row, int col, const QString &text) override;

private:
    static bool contains(int row, int col);
    std::array<std::array<QString, ColumnCount>, RowCount> m_cells;
};
