/*
 * Imports channels from a CSV file into a data file's channel table and saves the result to the -o
 * path. The data file is loaded and its channels are shown into a TextTable in English.
 * ReadChannelImport reads the CSV against that table and the bands. ApplyChannelImport and
 * StoreAllChannels then put the result back into the image, and SaveDataFile writes it.
 * SaveDataFile is the only write and comes last, so every refusal, CSV error or --strict failure
 * leaves OUT.dat as it was.
 */
#include "cli/ChannelCommands.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include "channels/ChannelImport.h"
#include "data/ChannelBinding.h"
#include "data/DataFile.h"
#include "foundation/OutsideText.h"

namespace {

const char *const Help =
    "Usage: fmcps-cli import FILE.dat CHANNELS.csv -o OUT.dat [--place WHERE] [--strict]\n"
    "                        [--allow-partial]\n"
    "\n"
    "Puts the channels of CHANNELS.csv into the channel table of FILE.dat and\n"
    "saves the result as OUT.dat (which may be FILE.dat itself, but not\n"
    "CHANNELS.csv, also through a link). The header tells which of two layouts\n"
    "the file has. --place says where the channels go:\n"
    "  replace  (the default) each channel into the row of its number; channels\n"
    "           missing from the CSV are deleted: the table becomes the list;\n"
    "  empty    the CSV's channels in their order into the empty rows, first to\n"
    "           last; every channel of FILE.dat stays;\n"
    "  at:N     the CSV's channels in their order into rows N, N+1, ... (N 1..99),\n"
    "           replacing the channels there; every other channel stays.\n"
    "With empty and at:N each channel is taken as typed into an empty row, and a\n"
    "channel for which no row is left is skipped with a line on stderr.\n"
    "OUT.dat is a file: '-o -' (standard output) is refused, as a data file is\n"
    "written whole or not at all.\n"
    "\n"
    "fmcps layout (header CH,Rx Freq,...): each line is taken as if typed into the\n"
    "channel grid: frequencies are snapped to the channel raster, a new channel\n"
    "gets the grid's defaults, tones are stored as the tone picker stores them,\n"
    "and a cell that says what the grid shows now is kept as it is. A line with a\n"
    "receive or transmit frequency outside the band is skipped with a line\n"
    "FILE:LINE: reason on stderr, never held at the band's edge. The header names\n"
    "the columns, CH and Rx Freq required, the others optional (a missing column\n"
    "or an empty word cell keeps the channel's value); words may be English or\n"
    "Chinese; an empty tone or None/无 means no tone; an empty Rx Freq deletes\n"
    "the channel; a decimal comma (\"446,00625\", quoted) counts as the point, as\n"
    "in the grid. A malformed CSV is reported as FILE:LINE: reason, with exit\n"
    "code 2, and nothing is written.\n"
    "\n"
    "Shared layout (header Location,Name,Frequency,Duplex,Offset,Tone,...): each\n"
    "row is a whole channel, stored exactly or not at all: a row with a frequency\n"
    "outside the band, a mode other than FM/NFM, a tone not in the tone table or a\n"
    "location beyond channel 99 is skipped with a line FILE:LINE: reason on\n"
    "stderr. Locations count from 1, or from 0 when the file has a location 0.\n"
    "Names are dropped (the radio has none); busy-channel lockout becomes Off.\n"
    "In either layout, with --strict any skipped row makes the import fail (exit 2,\n"
    "nothing written).\n"
    "\n"
    "An import that would store no channel at all, or that skipped rows and would\n"
    "leave fewer channels than FILE.dat has, is refused (exit 2, nothing written):\n"
    "a list whose every row was skipped would otherwise empty the channel table.\n"
    "--allow-partial imports it all the same.\n";

// The grid's language while importing; words of either language are understood.
constexpr Language English = Language::English;

} // namespace

int RunImport(const QStringList &args)
{
    const QString command = QStringLiteral("import");
    const CommandArgs parsed = ParseCommandArgs(args, true, false, StrictOption | AllowPartialOption | PlaceOption);
    if (!parsed.error.isEmpty())
        return UsageError(command, parsed.error);
    // When --place is absent, the placement stays default-constructed.
    ImportPlacement placement;
    QString placeError;
    // --place is checked before --help is answered, so a malformed --place gives a usage error
    // even when --help is also given.
    if (!parsed.place.isEmpty() && !ParseImportPlacement(parsed.place, &placement, &placeError))
        return UsageError(command, placeError);
    if (parsed.help) {
        PrintOut(QString::fromUtf8(Help));
        return ExitCode::Ok;
    }
    if (parsed.positional.size() != 2)
        return UsageError(command, QStringLiteral("expects a data file and a CSV file (see --help)"));
    if (parsed.output.isEmpty())
        return UsageError(command, QStringLiteral("needs -o OUT.dat"));
    // -o - names standard output. A data file is saved whole to a file, so this is refused.
    if (parsed.output == StandardOutputPath)
        return RefuseDataFileToStandardOutput(command);
    const QString datPath = parsed.positional.at(0);
    const QString csvPath = parsed.positional.at(1);
    // Only the CSV path is guarded. OUT.dat may name FILE.dat itself, because FILE.dat is loaded
    // before anything is saved.
    if (const std::optional<int> refused = RefuseOutputOntoInput(command, parsed.output, {csvPath}))
        return *refused;

    LoadedImage image;
    const int loaded = LoadImage(command, datPath, image);
    if (loaded != ExitCode::Ok)
        return loaded;

    QByteArray bytes;
    QString error;
    bool badInput = false;
    // ReadChannelFile sets badInput to choose the exit code: 2 for a CSV that cannot be used as
    // input, otherwise 1.
    if (!ReadChannelFile(csvPath, &bytes, &error, &badInput)) {
        PrintErr(QStringLiteral("fmcps-cli %1: %2\n").arg(command, error));
        return badInput ? ExitCode::BadInput : ExitCode::Failure;
    }

    // The grid as it stands after loading FILE.dat, then the import.
    TextTable table;
    // English is used both here and in StoreAllChannels, so the cells are read back in the same
    // words they were shown in. CSV words of either language are still understood.
    ShowAllChannels(table, image.data, image.bands, English);
    const ChannelImport import = ReadChannelImport(bytes, EscapeOutsideText(csvPath), table, image.bands, English,
                                                   parsed.allowPartial ? PartialImport::Allow : PartialImport::Refuse,
                                                   placement);
    // A refusal is handled before a CSV error. The skipped rows are printed first, so the user
    // sees why the rows were dropped before reading the refusal itself.
    if (!import.refusal.isEmpty()) {
        // Every skipped row, then why nothing was written.
        for (const QString &line : import.skipped)
            PrintErr(line + QLatin1Char('\n'));
        PrintErr(QStringLiteral("fmcps-cli %1: %2 (--allow-partial imports it all the same)\n").arg(command, import.refusal));
        return ExitCode::BadInput;
    }
    // The error of a malformed CSV already has the FILE:LINE form, so it is printed without the
    // command prefix.
    if (!import.error.isEmpty()) {
        PrintErr(import.error + QLatin1Char('\n'));
        return ExitCode::BadInput;
    }
    // Skipped rows and notes are printed before --strict is checked, so a strict failure still
    // shows every row that caused it.
    for (const QString &line : import.skipped + import.notes)
        PrintErr(line + QLatin1Char('\n'));
    // For example, with --strict and 3 skipped rows, the command prints those 3 lines, then "3
    // rows skipped; nothing written (--strict)", and exits with 2.
    if (parsed.strict && !import.skipped.isEmpty()) {
        PrintErr(QStringLiteral("fmcps-cli %1: %2 rows skipped; nothing written (--strict)\n")
                     .arg(command)
                     .arg(import.skipped.size()));
        return ExitCode::BadInput;
    }
    // Order matters here: the import changes the table first, and only then does StoreAllChannels
    // write the whole table back into the image.
    ApplyChannelImport(import, table, image.data);
    StoreAllChannels(table, image.data, English);

    // A failed save is exit 1, because both inputs were usable.
    if (!SaveDataFile(parsed.output, image.data, &error)) {
        PrintErr(QStringLiteral("fmcps-cli %1: %2\n").arg(command, error));
        return ExitCode::Failure;
    }
    return ExitCode::Ok;
}
