#pragma once

#include "channels/ChannelImport.h"
#include "data/Bands.h"
#include "data/CellTable.h"
#include "foundation/Language.h"

#include <QList>
#include <QString>

// Channels pasted into the grid from the clipboard: what the program copies
// (tab-separated text or CSV, header line first), rows a spreadsheet copies
// (tab-separated, with or without the header line), the shared layout
// (Location, Name, Frequency, Duplex...), and single values for cells. Words
// and headers may be English or Chinese. Reading decides everything and
// changes nothing; ApplyChannelImport applies the result as one step.

// Where the paste goes: the selected rows, ascending, and the column when the
// selection is cells of one column rather than whole rows (0 for rows).
struct PasteTarget
{
    QList<int> rows;
    int column = 0;
};

struct ChannelPaste
{
    // Rows 1..99 as the grid will hold them, and `error` ("Line N of the pasted
    // text: reason", in the grid's language) when the text cannot be pasted;
    // then nothing may be applied. `skipped` lists the lines left out: rows of
    // the shared layout the radio cannot store, lines past row 99.
    ChannelImport result;
    QList<int> filled;      // rows the paste writes, ascending
    QList<int> replaced;    // of those, when rows are pasted, the ones whose channel it changes or deletes
    bool intoCells = false; // values went into the cells of one column
};

// The longest text a paste reads, in characters. 99 rows of the widest
// layout (the shared one: 21 fields, about 130 characters a row with a short
// comment) are some 13,000 characters; this is ten times that, so a list of
// many hundred channels still pastes its first 99 and names the lines left
// out. A larger text is no channel list (a document, a picture's data) and
// would hold the window for seconds: every line is read before any is placed.
constexpr qsizetype MaxPasteChars = 128 * 1024;

// Reads `text` for the grid `table` (words in `language`, frequencies judged
// against `bands`). A text longer than MaxPasteChars is refused, unread.
//
// Lines of channels go into the rows from the first target row down, one a
// line, each typed as a line of an import is (the channel numbers of the text
// are not used); a blank line, or one without a receive frequency, is an empty
// channel there. Without a header line the columns are told by their number:
// a first column of channel numbers 1..99 is the CH column and the rest follow
// from Rx Freq on; 14 or 21 fields are the shared layout's columns.
//
// A single column of values (no header) pasted over cells of one column goes
// into those cells, each through the cell's own check: a frequency clamped and
// snapped, a tone as the tone picker stores it, a word of the column's list.
// One value fills every target cell; several fill the cells from the first
// target row down. Cells of rows without a channel are left alone, except
// receive frequencies, which make a channel as typing one does.
ChannelPaste ReadChannelPaste(const QString &text, const PasteTarget &target, const CellTable &table,
                              const Bands &bands, Language language);
