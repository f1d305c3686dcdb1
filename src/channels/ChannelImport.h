#pragma once

#include "channels/ChannelCsv.h"
#include "data/Bands.h"
#include "data/CellTable.h"
#include "data/RadioData.h"
#include "foundation/Language.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Importing a channel list into the channel grid, from either CSV layout: our
// own (header "CH,Rx Freq,...", each line taken as typing it into the grid) or
// the shared one (header "Location,Name,Frequency,...", each row a whole
// channel). Reading a file decides everything and changes nothing; applying
// the result is one step, so the window can offer it as one undoable edit.

enum class ChannelLayout { Fmcps, Chirp };

// Channel files larger than this are refused before they are read: a channel
// list is a few kilobytes.
constexpr qint64 MaxChannelFileBytes = 1024 * 1024;

struct ChannelImport
{
    ChannelLayout layout = ChannelLayout::Fmcps;
    // "FILE:LINE: reason" when the file is refused as a whole; the rest is
    // then meaningless and nothing may be applied.
    QString error;
    // Columns 1..10 of rows 1..99 as the grid will hold them, in the grid's
    // language. An empty row is a channel the file does not hold: it is deleted.
    TextTable rows;
    int channelCount = 0;   // rows that hold a channel
    QStringList skipped;    // "FILE:LINE: reason", one per row left out
    QStringList notes;      // what the layout carries that the radio cannot (names)
    // Set, together with `error`, when a readable file is refused because
    // importing it would lose channels (see PartialImport): the one-line
    // reason alone, while `error` also lists the first rows skipped.
    QString refusal;
    int stored = 0;     // rows the import writes one of the file's channels into
    int replaced = 0;   // channels the grid showed that such a row changes
    int deleted = 0;    // channels the grid showed that the import deletes
};

// Where an import puts the file's channels:
// - Replace: each channel into the row of its own number, every other
//   channel deleted: the grid becomes the file's list;
// - EmptyRows: the file's channels in their order into the grid's empty
//   rows, first to last; every channel the grid shows stays;
// - FromRow: the file's channels in their order into `row`, `row` + 1, ...
//   (1..99), replacing the channels there; every other channel stays.
// In the last two, each channel is taken as typed into an empty row (a column
// the file lacks gets the grid's default), and a channel for which no row is
// left is skipped with a line.
enum class ImportPlace { Replace, EmptyRows, FromRow };
struct ImportPlacement
{
    ImportPlace place = ImportPlace::Replace;
    int row = 1;   // FromRow: the first row the channels go into
};

// Reads a placement as the command line gives it: "replace", "empty" or
// "at:N" with N a row 1..99. False with a reason (the text as given, not
// escaped) otherwise.
bool ParseImportPlacement(const QString &text, ImportPlacement *placement, QString *error);

// Whether an import may go ahead when it would store no channel at all, or
// when rows were skipped and the grid would then hold fewer channels than
// before. Refused by default: a list whose every row was skipped (a decimal
// comma the file's program wrote, a band the radio does not have) would
// otherwise wipe the channel table.
enum class PartialImport { Refuse, Allow };

// Reads a channel file for the grid `table`, whose words are in `language` and
// whose frequencies are judged against `bands`, its channels placed as
// `placement` says. `fileLabel` begins every message (the file name, escaped
// for printing). An import that would lose channels as PartialImport says is
// refused with `error` and `refusal` set (in `language`).
ChannelImport ReadChannelImport(const QByteArray &bytes, const QString &fileLabel, const CellTable &table,
                                const Bands &bands, Language language,
                                PartialImport partial = PartialImport::Refuse,
                                const ImportPlacement &placement = {});

// Types the cells of one line of our layout into `row` of `rows`, as typing
// them into the grid would: a receive frequency first (an empty one deletes
// the channel, one in an empty row makes a channel with the defaults), then the
// other cells the line gives, into a row that holds a channel. A cell whose
// text is what `rows` holds already is left untouched, so the next commit
// stores it as it stores any untouched cell. False with the reason when a tone
// cell holds what could never be typed.
bool TypeChannelLine(CellTable &rows, const Bands &bands, Language language, int row, const CsvChannel &c,
                     QString *reason);

// Puts a read import into the grid. A channel the grid showed and the import
// deletes has its record erased at once (16 bytes of 0xFF), as erasing its
// receive frequency would; everything else reaches the image with the next
// StoreAllChannels.
void ApplyChannelImport(const ChannelImport &import, CellTable &table, RadioData &data);

// Reads a channel file from `path`, checking first that it is a regular file
// of at most MaxChannelFileBytes. Returns false with a reason that names the
// path; `badInput` tells a file of the wrong kind or size from one that cannot
// be found or read.
bool ReadChannelFile(const QString &path, QByteArray *bytes, QString *error, bool *badInput);
