#pragma once

#include <optional>

// Direction of a transfer: a read moves the radio's memory into the image, a
// write moves the image into the radio.
enum class CloneDirection { Read, Write };

// Which image rows (16 bytes each, row r at address r * 16) a transfer moves,
// and in which order. The engine's next-row rule and the tests both use these.
namespace ClonePlan {

// Rows 0 and 1 (0x000..0x01F, the band's default frequency) are never
// transferred: every transfer starts at row 2.
constexpr int FirstRow = 2;

// Row limits: once the block at a row at or past the limit has been moved,
// the end command follows. The limit is also the 100% mark of the progress.
constexpr int ReadRowLimit = 252;   // read blocks 2, 6, ..., 250, 254
constexpr int WriteRowLimit = 255;  // write blocks up to row 255
// An entry reply whose mode byte is 0x30 makes the transfer short: a read then
// moves rows 2..13 (blocks 2, 6, 10), a write rows 2..8.
constexpr int ShortRowLimit = 8;

// A read block is 64 bytes, four rows; a write block is one row.
constexpr int ReadBlockRows = 4;
constexpr int WriteBlockRows = 1;

// Rows a write never sends; the radio keeps its own bytes there.
struct SkippedRows
{
    int first;
    int last;
    const char *reason;
};
constexpr SkippedRows WriteSkips[] = {
    {9, 15, "0x090..0x0FF, with the band limits at 0x0F0: the radio's band is its own, read but never written"},
    {212, 223, "0xD40..0xDFF: the radio's own data, never written"},
    {232, 251, "0xE80..0xFBF: the radio's own data, never written"},
};

// The limit of a full transfer in `direction`.
constexpr int RowLimit(CloneDirection direction)
{
    return direction == CloneDirection::Read ? ReadRowLimit : WriteRowLimit;
}

// Whether a full write sends image row `row` (0..255): rows 2..8, 16..211,
// 224..231 and 252..255.
constexpr bool WriteSendsRow(int row)
{
    if (row < FirstRow || row > WriteRowLimit)
        return false;
    for (const SkippedRows &skip : WriteSkips) {
        if (row >= skip.first && row <= skip.last)
            return false;
    }
    return true;
}

// The block that follows the block at `row`, or nothing when the end command
// is next because `row` has reached `rowLimit`.
constexpr std::optional<int> NextRow(CloneDirection direction, int row, int rowLimit)
{
    if (row >= rowLimit)
        return std::nullopt;
    if (direction == CloneDirection::Read)
        return row + ReadBlockRows;
    int next = row + WriteBlockRows;
    for (const SkippedRows &skip : WriteSkips) {
        if (next >= skip.first && next <= skip.last)
            next = skip.last + 1;
    }
    return next;
}

} // namespace ClonePlan
