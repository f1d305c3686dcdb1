/*
 * Exports the channel table of one data file as CSV, in either the fmcps layout or the shared
 * chirp layout. All arguments are checked before anything is loaded. The image is then loaded and
 * its channels are laid out in a TextTable as the grid shows them. FormatChannelCsv or
 * FormatChirpCsv turns that table into bytes, and WriteOutput sends them to the -o file or to
 * standard output.
 */
#include "cli/ChannelCommands.h"
#include "channels/ChannelCsv.h"
#include "channels/ChirpCsv.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include "data/ChannelBinding.h"
#include "foundation/OutsideText.h"

namespace {

const char *const Help =
    "Usage: fmcps-cli export FILE.dat [-o OUT.csv] [--lang en|zh] [--format fmcps|chirp]\n"
    "\n"
    "Writes the channel table of a data file as CSV (UTF-8), one line per channel\n"
    "the channel grid shows. Without -o, or with -o -, the CSV goes to standard\n"
    "output. OUT.csv naming FILE.dat itself (also through a link) is refused.\n"
    "\n"
    "--format fmcps (the default): the header CH,Rx Freq,Tx Freq,Decode,Encode,W/N,\n"
    "Scan Add,Tx Power,BCL, cells exactly as the grid shows them. The header is\n"
    "always English; the cell words follow --lang (default English).\n"
    "\n"
    "--format chirp: the layout radio owners share (Location,Name,Frequency,Duplex,\n"
    "Offset,Tone,...): Location is the channel number, Duplex/Offset and the tone\n"
    "mode are worked out from the two frequencies and tones. The layout has no\n"
    "busy-channel lockout; a channel whose tone is not in the tone table is left\n"
    "out with a line on stderr.\n";

} // namespace

int RunExport(const QStringList &args)
{
    const QString command = QStringLiteral("export");
    const CommandArgs parsed = ParseCommandArgs(args, true, true, FormatOption);
    if (!parsed.error.isEmpty())
        return UsageError(command, parsed.error);
    if (parsed.help) {
        PrintOut(QString::fromUtf8(Help));
        return ExitCode::Ok;
    }
    if (parsed.positional.size() != 1)
        return UsageError(command, QStringLiteral("expects one data file (see --help)"));
    // Refused before loading, so the CSV can never be written over the data file it is made from.
    if (const std::optional<int> refused = RefuseOutputOntoInput(command, parsed.output, parsed.positional))
        return *refused;
    const bool chirp = parsed.format == QLatin1String("chirp");
    // An empty --format means the default fmcps layout. Any word other than fmcps or chirp is a
    // usage error, and the word is quoted in the message.
    if (!chirp && !parsed.format.isEmpty() && parsed.format != QLatin1String("fmcps"))
        return UsageError(command, QStringLiteral("unknown format %1 (use fmcps or chirp)")
                                       .arg(QuoteOutsideText(parsed.format)));

    LoadedImage image;
    const int loaded = LoadImage(command, parsed.positional.first(), image);
    if (loaded != ExitCode::Ok)
        return loaded;

    TextTable table;
    // Both layouts start from the same table of cells in the chosen language, so the chirp layout
    // works from what the grid would show.
    ShowAllChannels(table, image.data, image.bands, parsed.language);
    QByteArray bytes;
    if (chirp) {
        const ChirpExport exported = FormatChirpCsv(table, parsed.language);
        // Channels the chirp layout cannot carry get one stderr line each, but the export still
        // goes on and can end with exit 0.
        for (const QString &line : exported.leftOut)
            PrintErr(QStringLiteral("fmcps-cli %1: %2\n").arg(command, line));
        if (exported.lockoutChannels > 0)
            PrintErr(QStringLiteral("fmcps-cli %1: the busy-channel lockout of %2 channels is not carried by "
                                    "this layout\n")
                         .arg(command)
                         .arg(exported.lockoutChannels));
        bytes = exported.bytes;
    } else {
        bytes = FormatChannelCsv(table);
    }
    QString error;
    // A failed write of the CSV is exit 1, not bad input, because the arguments and the data file
    // were good.
    if (!WriteOutput(parsed.output, bytes, &error)) {
        PrintErr(QStringLiteral("fmcps-cli %1: %2\n").arg(command, error));
        return ExitCode::Failure;
    }
    return ExitCode::Ok;
}
