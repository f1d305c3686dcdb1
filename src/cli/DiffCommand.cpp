/*
 * Compares two data files for the diff command and prints their differences in words, one per
 * line. Both files are loaded first. CompareImages finds the differences and DescribeDifferences
 * turns them into lines. The exit code follows diff: 0 when the files are equal, 1 when they
 * differ, 2 for any trouble.
 */
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/ImageCommands.h"

#include "data/DataFile.h"
#include "tools/ImageDiff.h"

namespace {

const char *const Help =
    "Usage: fmcps-cli diff A.dat B.dat [--lang en|zh]\n"
    "\n"
    "Prints the differences between two data files in words, one a line, as\n"
    "\"<what>: <value in A> -> <value in B>\": the band as the band list shows it,\n"
    "each function setting as the settings page shows it, each channel field as the\n"
    "grid shows it (each file with its own band), then the bytes that no field\n"
    "explains, by address. Exit 0 when the files are equal, 1 when they differ,\n"
    "2 when a file cannot be used or the differences cannot be written to\n"
    "standard output (so that a failed write never reads as \"files differ\").\n";

// As diff: trouble is neither "equal" nor "different".
constexpr int Trouble = ExitCode::BadInput;

} // namespace

int RunDiff(const QStringList &args)
{
    const QString command = QStringLiteral("diff");
    const CommandArgs parsed = ParseCommandArgs(args, false, true);
    if (const std::optional<int> ended = AnswerHelpOrError(command, parsed, Help))
        return ended.value();
    if (parsed.positional.size() != 2)
        return UsageError(command, QStringLiteral("expects two data files (see --help)"));

    // As diff does: any trouble with an input is exit 2.
    RadioData images[2];
    for (int i = 0; i < 2; ++i) {
        QString error;
        // The first file that fails to load ends the command at once, so the second file is never
        // read and only one reason is printed.
        if (!LoadDataFile(parsed.positional.at(i), images[i], &error)) {
            PrintErr(QStringLiteral("fmcps-cli %1: %2\n").arg(command, error));
            return Trouble;
        }
    }
    const QList<ImageDifference> differences = CompareImages(images[0], images[1], parsed.language);
    if (differences.isEmpty())
        return ExitCode::Ok;
    PrintOut(DescribeDifferences(differences, Texts::sidesDiff, parsed.language).join(QLatin1Char('\n'))
             + QLatin1Char('\n'));
    // Checked after the lines are printed: if standard output could not take them, the result is 2
    // rather than 1.
    if (ReportStandardOutputFailure(command))
        return Trouble;
    // The differences reached standard output, so 1 here means only that the files differ.
    return ExitCode::Failure;
}
