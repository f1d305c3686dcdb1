#include "cli/ChannelCommands.h"
#include "channels/ChannelCsv.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include "channels/ChannelEdits.h"
#include "data/ChannelBinding.h"
#include "data/DataFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

const char *const Help =
    "Usage: fmcps-cli import FILE.dat CHANNELS.csv -o OUT.dat\n"
    "\n"
    "Replaces the channel table of FILE.dat by the channels of CHANNELS.csv and\n"
    "saves the result as OUT.dat (which may be FILE.dat itself). Each CSV line is\n"
    "taken as if typed into the channel grid: frequencies are held in the band and\n"
    "snapped to the channel raster, a new channel gets the grid's defaults, tones\n"
    "are stored as the tone picker stores them. Channels missing from the CSV (or\n"
    "with an empty Rx Freq) are deleted. The header names the columns, CH and\n"
    "Rx Freq required, the others optional (a missing column or an empty word cell\n"
    "keeps the channel's value); words may be English or Chinese; an empty tone or\n"
    "None/无 means no tone. A malformed CSV is reported as FILE:LINE: reason, with\n"
    "exit code 2, and nothing is written.\n";

// The CSV is read whole: a channel table is a few kilobytes, anything much
// larger is certainly not one.
constexpr qint64 MaxCsvBytes = 1024 * 1024;

// The grid's language while importing: words are turned into English by the parser.
constexpr Language English = Language::English;

// Puts a checked CSV cell into the table as an edit of that cell would: nothing
// happens when the text is what the cell already shows.
void editCell(TextTable &table, const Bands &bands, int row, int column, const QString &text)
{
    if (table.cellText(row, column) == text)
        return;
    if (column == ChannelColumn::TxFreq)
        StoreTxFreq(table, bands, row, text);
    else
        table.setCellText(row, column, text);
}

} // namespace

int RunImport(const QStringList &args)
{
    const QString command = QStringLiteral("import");
    const CommandArgs parsed = ParseCommandArgs(args, true, false);
    if (!parsed.error.isEmpty())
        return UsageError(command, parsed.error);
    if (parsed.help) {
        PrintOut(QString::fromUtf8(Help));
        return ExitCode::Ok;
    }
    if (parsed.positional.size() != 2)
        return UsageError(command, QStringLiteral("expects a data file and a CSV file (see --help)"));
    if (parsed.output.isEmpty())
        return UsageError(command, QStringLiteral("needs -o OUT.dat"));
    const QString datPath = parsed.positional.at(0);
    const QString csvPath = parsed.positional.at(1);

    LoadedImage image;
    const int loaded = LoadImage(command, datPath, image);
    if (loaded != ExitCode::Ok)
        return loaded;

    const QFileInfo csvInfo(csvPath);
    if (csvInfo.exists() && (!csvInfo.isFile() || csvInfo.size() > MaxCsvBytes))
        return UsageError(command, QStringLiteral("%1: not a channel CSV file").arg(csvPath));
    QFile csvFile(csvPath);
    if (!csvFile.open(QIODevice::ReadOnly)) {
        PrintErr(QStringLiteral("fmcps-cli %1: %2: %3\n").arg(command, csvPath, csvFile.errorString()));
        return ExitCode::Failure;
    }
    std::vector<CsvChannel> channels;
    CsvError csvError;
    if (!ParseChannelCsv(csvFile.read(MaxCsvBytes), &channels, &csvError)) {
        PrintErr(QStringLiteral("%1:%2: %3\n").arg(csvPath).arg(csvError.line).arg(csvError.reason));
        return ExitCode::BadInput;
    }

    // The grid as it stands after loading FILE.dat, then edited channel by channel.
    TextTable table;
    ShowAllChannels(table, image.data, image.bands, English);
    std::vector<const CsvChannel *> byChannel(CellTable::RowCount, nullptr);
    for (const CsvChannel &c : channels) {
        if (!c.cells[ChannelColumn::RxFreq]->isEmpty())
            byChannel[static_cast<size_t>(c.channel)] = &c;
    }
    for (int row = 1; row < CellTable::RowCount; ++row) {
        if (!byChannel[static_cast<size_t>(row)] && !table.cellText(row, ChannelColumn::RxFreq).isEmpty())
            StoreRxFreq(table, image.data, image.bands, English, row, QString());
    }
    for (int row = 1; row < CellTable::RowCount; ++row) {
        const CsvChannel *c = byChannel[static_cast<size_t>(row)];
        if (!c)
            continue;
        const QString rx = *c->cells[ChannelColumn::RxFreq];
        if (table.cellText(row, ChannelColumn::RxFreq) != rx)
            StoreRxFreq(table, image.data, image.bands, English, row, rx);
        for (int column = ChannelColumn::TxFreq; column <= CsvLastColumn; ++column) {
            if (c->cells[static_cast<size_t>(column)])
                editCell(table, image.bands, row, column, *c->cells[static_cast<size_t>(column)]);
        }
    }
    StoreAllChannels(table, image.data, English);

    QString error;
    if (!SaveDataFile(parsed.output, image.data, &error)) {
        PrintErr(QStringLiteral("fmcps-cli %1: %2\n").arg(command, error));
        return ExitCode::Failure;
    }
    return ExitCode::Ok;
}
