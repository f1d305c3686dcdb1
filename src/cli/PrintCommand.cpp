/*
 * Writes a data file's printed channel list as a PDF for the print command. First the arguments
 * and the paper size are checked, and the process is confirmed to be a QGuiApplication. Then the
 * image is loaded, and ShowImage turns it into the grid and the setting values in the chosen
 * language. These fill a ReportContent, which WriteReportPdf lays out on the chosen paper.
 */
#include "cli/ChannelCommands.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include "foundation/OutsideText.h"
#include "print/ReportPages.h"
#include "tools/ShownImage.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace {

const char *const Help =
    "Usage: fmcps-cli print FILE.dat -o OUT.pdf [--lang en|zh] [--all] [--paper a4|letter]\n"
    "\n"
    "Writes the printed channel list of a data file as a PDF, the same pages as the\n"
    "window's File > Export PDF...: the file name and the date, the band and every\n"
    "function setting as the settings page shows them, and the channel table, with\n"
    "\"Page n of m\" on every page. Only the channels in use, or with --all all 99\n"
    "rows. Words in English (default) or Chinese; paper A4 (default) or Letter.\n"
    "Needs no display. OUT.pdf is a file: '-o -' (standard output) is refused, and\n"
    "so is OUT.pdf naming FILE.dat itself (also through a link).\n";

} // namespace

int RunPrint(const QStringList &args)
{
    const QString command = QStringLiteral("print");
    const CommandArgs parsed = ParseCommandArgs(args, true, true, AllOption | PaperOption);
    if (const std::optional<int> answered = AnswerHelpOrError(command, parsed, Help))
        return *answered;
    if (parsed.positional.size() != 1)
        return UsageError(command, QStringLiteral("expects one data file (see --help)"));
    if (parsed.output.isEmpty())
        return UsageError(command, QStringLiteral("needs -o OUT.pdf"));
    if (parsed.output == StandardOutputPath)
        return RefuseStandardOutput(command, QStringLiteral("the PDF is written to a file only"));
    if (const std::optional<int> refused = RefuseOutputOntoInput(command, parsed.output, parsed.positional))
        return *refused;
    // A4 is kept unless --paper is letter, and an empty --paper also keeps A4. Any other word is a
    // usage error.
    QPageSize paper(QPageSize::A4);
    if (parsed.paper == QLatin1String("letter"))
        paper = QPageSize(QPageSize::Letter);
    else if (!parsed.paper.isEmpty() && parsed.paper != QLatin1String("a4"))
        return UsageError(command, QStringLiteral("unknown paper %1 (use a4 or letter)")
                                       .arg(QuoteOutsideText(parsed.paper)));
    // Laying out text needs fonts, which need a QGuiApplication.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // This check comes after the argument checks, so --help and usage errors still work in a
        // process that is not a QGuiApplication.
        PrintErr(QStringLiteral("fmcps-cli %1: fonts are not available in this process\n").arg(command));
        return ExitCode::Failure;
    }

    LoadedImage image;
    const int loaded = LoadImage(command, parsed.positional.first(), image);
    if (loaded != ExitCode::Ok)
        return loaded;
    const ShownImage shown = ShowImage(image.data, parsed.language);
    ReportContent content;
    // content.grid points into shown, so shown must outlive the WriteReportPdf call. Both are
    // locals of this function, so it does.
    content.grid = &shown.grid;
    content.values = shown.values;
    // Only the file name goes on the pages, without its folder.
    content.fileName = QFileInfo(parsed.positional.first()).fileName();
    // The pages carry the time the content is built, not a date taken from the file.
    content.printedAt = QDateTime::currentDateTime();
    content.language = parsed.language;
    content.allChannels = parsed.all;

    QString error;
    // Any failure to write the PDF is exit 1.
    if (!WriteReportPdf(parsed.output, content, paper, nullptr, &error)) {
        PrintErr(QStringLiteral("fmcps-cli %1: %2\n").arg(command, error));
        return ExitCode::Failure;
    }
    return ExitCode::Ok;
}
