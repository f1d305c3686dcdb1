#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

// The text rules of the memory-map editor: how a byte shows in its hex cell,
// how a typed cell or address is completed, and where Enter moves next.
// Rows and columns named "grid" count the header row and column (grid row
// i + 1 shows image row i); the others are image rows and columns.
namespace MemoryMapRules {

// A byte as two upper-case hex digits, "00".."FF".
QString CellText(uint8_t value);

// The byte a cell stands for. Each character counts as its code - 55 when it
// is above '9' and as its code - 48 otherwise; the first times 16 plus the
// second. The text is completed first, so "" is 0xFF and "5" is 0x05.
uint8_t CellByte(const QString &text);

// What a typed cell text becomes when it goes to its cell: "" -> "FF",
// one character c -> "0" + c; anything else is kept.
QString CompleteCellText(const QString &text);

// Row header of image row 0..255: three hex digits, "000".."0FF".
QString RowHeader(int imageRow);
// Column header of image column 0..15: one hex digit, "0".."F".
QString ColHeader(int imageColumn);
// A byte address 0x000..0xFFF as four hex digits ("0FFA").
QString AddressText(int address);

// The address box's text on leaving it: padded on the left with "0" to four
// characters, and "0FFF"-style `maxAddr` when its hex value is above maxAddr
// (or is not hex at all).
QString NormaliseAddress(const QString &text, int maxAddr);

// The hex digit a typed character stands for, upper-case ('a' -> 'A'), or a
// null QChar when it is none of 0-9, A-F, a-f.
QChar HexDigit(QChar c);

// Grid rows up to which Enter in the last column wraps to the next row.
constexpr int WrapRowLimit = 128;

struct GridCell
{
    int row;
    int col;
};

// Where the current cell goes after Enter in the byte editor of (gridRow,
// gridCol): the next column; from `lastCol` to column 1 of the next row while
// gridRow is below WrapRowLimit; from there on it stays in the last column.
GridCell NextCell(int gridRow, int gridCol, int lastCol);

} // namespace MemoryMapRules
