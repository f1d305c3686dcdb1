#pragma once

#include "foundation/Language.h"
#include "data/Bands.h"
#include "data/RadioData.h"
#include "settings/FunctionSettings.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Helpers the fmcps-cli commands share: output, options and data-file loading.

// Writes UTF-8 text to standard output / standard error as it is (no newline
// added). PrintOut returns false when standard output cannot take it (a full
// disk, a closed pipe); the failure is remembered for StandardOutputWritten.
bool PrintOut(const QString &text);
void PrintErr(const QString &text);

// Whether everything written to standard output has reached it (flushes it
// first). False, with the reason in `error`, after any failed write.
bool StandardOutputWritten(QString *error);

// True when something written to standard output did not reach it (a full
// disk, a file-size limit, a reader that went away); the first call that
// finds it prints "fmcps-cli <command>: cannot write to standard output:
// <reason>" on standard error, later ones stay silent.
bool ReportStandardOutputFailure(const QString &command);

// Prints "fmcps-cli <command>: <reason>" on standard error and returns ExitCode::BadInput.
int UsageError(const QString &command, const QString &reason);

// The words of a command line split into options and positional arguments.
struct CommandArgs
{
    QStringList positional;
    QString output;            // -o / --output; empty when not given
    Language language = Language::English;   // --lang en (the default) or zh
    bool help = false;         // -h / --help
    QString format;            // --format NAME; empty when not given
    bool strict = false;       // --strict
    bool allowPartial = false; // --allow-partial
    bool all = false;          // --all
    QString paper;             // --paper NAME; empty when not given
    QString place;             // --place WHERE; empty when not given
    QString error;             // a one-line reason when the words are not understood
};

// Options a command takes besides the ones ParseCommandArgs always knows.
enum ExtraOption : unsigned {
    FormatOption = 1,
    StrictOption = 2,
    AllowPartialOption = 4,
    AllOption = 8,
    PaperOption = 16,
    PlaceOption = 32,
};

// Options understood: -h/--help, -o/--output FILE when `allowOutput`,
// --lang en|zh when `allowLang`, --format NAME, --strict, --allow-partial,
// --all, --paper NAME and --place WHERE when `extraOptions` has them (values
// also as --name=value). Anything else that begins with '-' is an error; "--"
// ends the options. "-o -" is kept as "-": StandardOutputPath.
CommandArgs ParseCommandArgs(const QStringList &args, bool allowOutput, bool allowLang, unsigned extraOptions = 0);

// Ends a command at its words when they say so: prints `help` for --help
// (ExitCode::Ok), the reason of words not understood (ExitCode::BadInput).
// Nothing when the command goes on.
std::optional<int> AnswerHelpOrError(const QString &command, const CommandArgs &parsed, const char *help);

// A data file as the program shows it after a load: the image, the band limits
// (decoded, then set by the band list entry) and the settings page's values.
struct LoadedImage
{
    RadioData data;
    Bands bands;
    FunctionValues values;
};

// Loads `path` as the main window does (LoadDataFile, DecodeBandLimits, LoadSet).
// On failure prints "fmcps-cli <command>: <reason>" and returns ExitCode::BadInput
// for a file of the wrong length or kind (an empty path, a folder, a file of
// the kernel's under /sys), ExitCode::Failure when it cannot be found or read;
// ExitCode::Ok on success.
int LoadImage(const QString &command, const QString &path, LoadedImage &image);

// Rows of cells as text lines, each column padded to its widest cell, two blanks apart.
QString FormatColumns(const QList<QStringList> &rows);

// The output path "-" that stands for standard output, as with many tools.
inline const QString StandardOutputPath = QStringLiteral("-");
// "-o -" where a command writes a file only: a usage error, said alike for
// every command, with `reason` ("a data file is written to a file, ...").
int RefuseStandardOutput(const QString &command, const QString &reason);
// A data file (import, read) is only ever written to a file, whole or not at
// all: "-o -" there is a usage error, said once for every command.
int RefuseDataFileToStandardOutput(const QString &command);

// An output path that names one of the command's `inputs` (SameFile: the path
// itself, a link to it, a hard link) is a usage error: writing it would put
// the result in place of the input. Returns ExitCode::BadInput after a line
// naming both; nothing when the output is another file or standard output.
std::optional<int> RefuseOutputOntoInput(const QString &command, const QString &output, const QStringList &inputs);

// Writes `bytes` to `path` atomically, or to standard output when `path` is
// empty or StandardOutputPath (a failure there is reported at the end of the
// run, ReportStandardOutputFailure). Only a regular file or a new path is
// written (a link's target takes the bytes); a folder, device, FIFO or socket
// is refused and left as it is. Returns false with a reason in `error`.
bool WriteOutput(const QString &path, const QByteArray &bytes, QString *error);
