#pragma once

#include "channels/ChannelCsv.h"
#include "channels/ChannelImport.h"
#include "channels/CsvRecords.h"
#include "data/Bands.h"
#include "data/CellTable.h"
#include "foundation/Language.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The channel-list layout that radio owners share and repeater directories
// export, named after CHIRP, the multi-radio programmer whose columns it has:
// Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,
// DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,
// RPT1CALL,RPT2CALL,DVCODE. Frequencies in MHz; Duplex and Offset give the
// transmit frequency; the tone mode (Tone column) says which of the tone
// columns count; Mode FM is wide, NFM narrow.

// True when the header record has a Location column (any letter case).
bool IsChirpCsvHeader(const CsvRecord &header);

struct ChirpExport
{
    QByteArray bytes;
    QStringList leftOut;     // "channel N left out: reason" for a channel the layout cannot carry
    int lockoutChannels = 0; // channels whose busy-channel lockout is not Off (the layout has none)
};

// The rows of `table` that show a channel (cell words in `language`), one row
// each with Location = channel number. A channel whose tone is not in the tone
// table is left out: the layout holds only those.
ChirpExport FormatChirpCsv(const CellTable &table, Language language);

// Reads the records of a file in this layout into an import: every row that
// can be stored exactly becomes a channel (lockout Off), every other one is
// skipped with a reason. Nothing is clamped or snapped.
ChannelImport ParseChirpCsv(const std::vector<CsvRecord> &records, const QString &fileLabel, const Bands &bands,
                            Language language);

// One row of a pasted list in this layout, in the order of the text.
struct ChirpRow
{
    int line = 0;
    // Columns 1..10 as the grid will hold them, or nothing when the row cannot
    // be stored exactly (then `reason` says why).
    std::optional<std::array<QString, CellTable::ColumnCount>> cells;
    QString reason;
};

// Reads the records of a pasted list in this layout (header first): every row
// in its order, whatever its Location. False with the header's fault.
bool ParseChirpRows(const std::vector<CsvRecord> &records, const Bands &bands, Language language,
                    std::vector<ChirpRow> *rows, CsvError *error);

// The header of a file without one, told by its number of fields: the 21
// columns of today's layout or the 14 of the older one; no fields for any
// other number.
CsvRecord ChirpCsvHeader(int columns);
