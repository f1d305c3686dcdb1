#include "cli/ChannelCommands.h"
#include "channels/ChannelCsv.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include "data/ChannelBinding.h"

namespace {

const char *const Help =
    "Usage: fmcps-cli export FILE.dat [-o OUT.csv] [--lang en|zh]\n"
    "\n"
    "Writes the channel table of a data file as CSV (UTF-8): the header\n"
    "CH,Rx Freq,Tx Freq,Decode,Encode,W/N,Scan Add,Tx Power,BCL, then one line per\n"
    "channel the channel grid shows, cells exactly as the grid shows them. The\n"
    "header is always English; the cell words follow --lang (default English).\n"
    "Without -o the CSV goes to standard output.\n";

} // namespace

int RunExport(const QStringList &args)
{
    const CommandArgs parsed = ParseCommandArgs(args, true, true);
    if (!parsed.error.isEmpty())
        return UsageError(QStringLiteral("export"), parsed.error);
    if (parsed.help) {
        PrintOut(QString::fromUtf8(Help));
        return ExitCode::Ok;
    }
    if (parsed.positional.size() != 1)
        return UsageError(QStringLiteral("export"), QStringLiteral("expects one data file (see --help)"));

    LoadedImage image;
    const int loaded = LoadImage(QStringLiteral("export"), parsed.positional.first(), image);
    if (loaded != ExitCode::Ok)
        return loaded;

    TextTable table;
    ShowAllChannels(table, image.data, image.bands, parsed.language);
    QString error;
    if (!WriteOutput(parsed.output, FormatChannelCsv(table), &error)) {
        PrintErr(QStringLiteral("fmcps-cli export: %1\n").arg(error));
        return ExitCode::Failure;
    }
    return ExitCode::Ok;
}
