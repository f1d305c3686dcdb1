/*
 * Holds the helpers every fmcps-cli command uses: UTF-8 output to standard output and standard
 * error, option parsing into CommandArgs, an early end for --help or bad words, data-file loading,
 * column layout, and the rules for where output may go. Writes to standard output record the first
 * failure in file-level state instead of stopping the command. StandardOutputWritten and
 * ReportStandardOutputFailure read that state later, so a command can write everything and then
 * report a lost output once. WriteOutput leans on the same state for "-" and for an empty path.
 */
#include "cli/CliSupport.h"

#include "cli/Commands.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "foundation/OutsideText.h"
#include "foundation/SafeFile.h"

#include <cerrno>
#include <cstdio>

namespace {

// The first failure to write standard output, as errno gave it; 0 while none.
int g_stdoutErrno = 0;
// Whether that failure has been reported on standard error.
bool g_stdoutFailureReported = false;

// errno is cleared so that a value left from an earlier call is not taken. Each write is flushed,
// so a full disk or a closed pipe shows up at once. EIO is used when a call failed without setting
// errno. Only the first failure on standard output is kept; failures on standard error are not
// recorded.
bool writeTo(std::FILE *stream, const QByteArray &bytes)
{
    errno = 0;
    const bool ok = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream)
                        == static_cast<size_t>(bytes.size())
                    && std::fflush(stream) == 0;
    if (!ok && stream == stdout && g_stdoutErrno == 0)
        g_stdoutErrno = errno != 0 ? errno : EIO;
    return ok;
}

// The value of an option given as "--name=value" or as "--name value".
bool takeValue(const QStringList &args, int &i, const QString &word, QString *value)
{
    // In "--name=value" form, everything after the first '=' is the value, which may be empty
    // ("--output=" gives ""). Otherwise the next word is consumed by advancing i, even one
    // beginning with '-', so "-o -" yields "-". A missing next word returns false.
    const int eq = word.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        *value = word.mid(eq + 1);
        return true;
    }
    if (i + 1 >= args.size())
        return false;
    *value = args.at(++i);
    return true;
}

} // namespace

bool PrintOut(const QString &text)
{
    // PrintOut passes the result on, while PrintErr drops it: nothing more is reported when
    // standard error fails.
    return writeTo(stdout, text.toUtf8());
}

void PrintErr(const QString &text)
{
    writeTo(stderr, text.toUtf8());
}

bool StandardOutputWritten(QString *error)
{
    // Bytes still buffered, or written by code outside writeTo, are flushed here. ferror also
    // catches an earlier error that never passed through writeTo.
    if (g_stdoutErrno == 0 && std::fflush(stdout) != 0)
        g_stdoutErrno = errno != 0 ? errno : EIO;
    if (g_stdoutErrno == 0 && std::ferror(stdout))
        g_stdoutErrno = EIO;
    if (g_stdoutErrno == 0)
        return true;
    *error = QStringLiteral("cannot write to standard output: %1").arg(qt_error_string(g_stdoutErrno));
    return false;
}

bool ReportStandardOutputFailure(const QString &command)
{
    QString error;
    if (StandardOutputWritten(&error))
        return false;
    // The flag keeps the message to one line, but every later call still returns true, so each
    // caller can still fail its exit code.
    if (!g_stdoutFailureReported) {
        g_stdoutFailureReported = true;
        // The blank goes with the name, so an empty command prints "fmcps-cli: ..." with no double
        // space.
        const QString name = command.isEmpty() ? QString() : QLatin1Char(' ') + command;
        PrintErr(QStringLiteral("fmcps-cli%1: %2\n").arg(name, error));
    }
    return true;
}

int UsageError(const QString &command, const QString &reason)
{
    // The reason may quote the command line or a file.
    PrintErr(QStringLiteral("fmcps-cli %1: %2\n").arg(command, EscapeOutsideText(reason)));
    return ExitCode::BadInput;
}

CommandArgs ParseCommandArgs(const QStringList &args, bool allowOutput, bool allowLang, unsigned extraOptions)
{
    CommandArgs parsed;
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &word = args.at(i);
        // After "--", a word without a leading '-', or a lone "-", is positional; "-x" is treated
        // as an option.
        if (optionsEnded || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            parsed.positional << word;
            continue;
        }
        // The name is the text before the first '=', so "--lang=zh" matches "--lang". --strict,
        // --allow-partial and --all are compared as whole words, so "--strict=1" is an unknown
        // option.
        const QString name = word.section(QLatin1Char('='), 0, 0);
        if (word == QLatin1String("--")) {
            optionsEnded = true;
        } else if (name == QLatin1String("-h") || name == QLatin1String("--help")) {
            parsed.help = true;
        } else if (allowOutput && (name == QLatin1String("-o") || name == QLatin1String("--output"))) {
            // The first error stops parsing: fields already set stay and later words are not read.
            // A repeated option overwrites its value, so "-o a -o b" keeps "b".
            if (!takeValue(args, i, word, &parsed.output) || parsed.output.isEmpty()) {
                parsed.error = QStringLiteral("option %1 needs a file name").arg(name);
                return parsed;
            }
        } else if (allowLang && name == QLatin1String("--lang")) {
            QString lang;
            // An empty value ("--lang=") gets through takeValue and is then reported as the
            // unknown language ''.
            if (!takeValue(args, i, word, &lang)) {
                parsed.error = QStringLiteral("option --lang needs en or zh");
                return parsed;
            }
            if (lang == QLatin1String("en")) {
                parsed.language = Language::English;
            } else if (lang == QLatin1String("zh")) {
                parsed.language = Language::Chinese;
            } else {
                parsed.error = QStringLiteral("unknown language '%1' (use en or zh)").arg(lang);
                return parsed;
            }
        } else if ((extraOptions & FormatOption) && name == QLatin1String("--format")) {
            if (!takeValue(args, i, word, &parsed.format) || parsed.format.isEmpty()) {
                parsed.error = QStringLiteral("option --format needs a name");
                return parsed;
            }
        } else if ((extraOptions & PlaceOption) && name == QLatin1String("--place")) {
            if (!takeValue(args, i, word, &parsed.place) || parsed.place.isEmpty()) {
                parsed.error = QStringLiteral("option --place needs replace, empty or at:N");
                return parsed;
            }
        } else if ((extraOptions & StrictOption) && word == QLatin1String("--strict")) {
            parsed.strict = true;
        } else if ((extraOptions & AllowPartialOption) && word == QLatin1String("--allow-partial")) {
            parsed.allowPartial = true;
        } else if ((extraOptions & AllOption) && word == QLatin1String("--all")) {
            parsed.all = true;
        } else if ((extraOptions & PaperOption) && name == QLatin1String("--paper")) {
            if (!takeValue(args, i, word, &parsed.paper) || parsed.paper.isEmpty()) {
                parsed.error = QStringLiteral("option --paper needs a4 or letter");
                return parsed;
            }
        } else {
            // An option the command did not ask for, such as -o when allowOutput is false, is
            // reported here as unknown.
            parsed.error = QStringLiteral("unknown option '%1'").arg(word);
            return parsed;
        }
    }
    return parsed;
}

std::optional<int> AnswerHelpOrError(const QString &command, const CommandArgs &parsed, const char *help)
{
    // The error comes first, so "--help --bogus" gives a usage error rather than help.
    if (!parsed.error.isEmpty())
        return UsageError(command, parsed.error);
    if (parsed.help) {
        PrintOut(QString::fromUtf8(help));
        return ExitCode::Ok;
    }
    return std::nullopt;
}

int LoadImage(const QString &command, const QString &path, LoadedImage &image)
{
    QString error;
    bool wrongKind = false;
    if (!LoadDataFile(path, image.data, &error, &wrongKind)) {
        PrintErr(QStringLiteral("fmcps-cli %1: %2\n").arg(command, error));
        // A path that names no data file is bad input; a file that cannot be
        // found or read is a failure.
        return wrongKind ? ExitCode::BadInput : ExitCode::Failure;
    }
    // Band limits are decoded before LoadSet, which is given the bands.
    DecodeBandLimits(image.data, image.bands);
    image.values = LoadSet(image.data, image.bands);
    return ExitCode::Ok;
}

QString FormatColumns(const QList<QStringList> &rows)
{
    QList<int> widths;
    for (const QStringList &row : rows) {
        for (int c = 0; c < row.size(); ++c) {
            // Rows may differ in length; widths grows to match the longest row.
            if (c >= widths.size())
                widths << 0;
            widths[c] = qMax(widths[c], int(row.at(c).size()));
        }
    }
    QString out;
    for (const QStringList &row : rows) {
        QString line;
        for (int c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row.at(c).leftJustified(widths[c] + 2) : row.at(c);
        out += line + QLatin1Char('\n');
    }
    return out;
}

int RefuseStandardOutput(const QString &command, const QString &reason)
{
    return UsageError(command, QStringLiteral("-o - is refused: %1 (./- names a file called '-')").arg(reason));
}

int RefuseDataFileToStandardOutput(const QString &command)
{
    return RefuseStandardOutput(command, QStringLiteral("a data file is written to a file, whole or not at all"));
}

std::optional<int> RefuseOutputOntoInput(const QString &command, const QString &output, const QStringList &inputs)
{
    // An empty output or "-" cannot be the same file as an input, so only real paths are compared.
    if (output.isEmpty() || output == StandardOutputPath)
        return std::nullopt;
    for (const QString &input : inputs) {
        // The first input that matches ends the check with the usage error.
        if (SameFile(output, input))
            return UsageError(command, QStringLiteral("the output %1 is the input file %2: writing it would destroy "
                                                      "the input; nothing was written")
                                           .arg(output, input));
    }
    return std::nullopt;
}

bool WriteOutput(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty() || path == StandardOutputPath) {
        // The write result is not checked here. A failure is stored for
        // ReportStandardOutputFailure, and true lets the command finish.
        writeTo(stdout, bytes);
        return true;
    }
    // Other paths go to WriteFileSafely, which sets the error on failure.
    return WriteFileSafely(path, bytes, error);
}
