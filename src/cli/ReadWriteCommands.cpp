#include "cli/ReadWriteCommands.h"

#include "foundation/AppSettings.h"
#include "foundation/SafeFile.h"
#include "foundation/Texts.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "data/Codecs.h"
#include "data/ChannelBinding.h"
#include "data/DataFile.h"
#include "foundation/OutsideText.h"
#include "link/EntryString.h"
#include "link/PortNames.h"
#include "tools/VerifyWrite.h"
#include "transfer/RowsNotChecked.h"
#include "transfer/TransferSession.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool stderrIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return ::isatty(STDERR_FILENO) == 1;
#endif
}

const char *const ReadHelp =
    "Usage: fmcps-cli read --port PORT -o OUT.dat [--entry S] [--no-backup] [--quiet]\n"
    "\n"
    "Reads the radio's memory into OUT.dat. The image starts from the factory image\n"
    "radio.dat (rows 0 and 1 are never read from a radio), takes rows 2..255 from\n"
    "the radio, and its band limits are checked as after a read in the window.\n"
    "Nothing is written when the read fails. The image read is also kept as a\n"
    "backup (see 'fmcps-cli backups').\n"
    "\n"
    "  --port PORT   a port number 1..20 (Linux: Radio.INI [Ports] Com<n>=DEVICE,\n"
    "                default /dev/ttyUSB<n-1>) or a device path or name\n"
    "  --entry S     programming-mode entry string, 7 printable ASCII characters\n"
    "                (default: Radio.INI [Setup] EntryString, else the built-in one)\n"
    "  --no-backup   keep no backup (also Radio.INI [Setup] Backups=0)\n"
    "  --quiet       no progress display\n";

const char *const WriteHelp =
    "Usage: fmcps-cli write --port PORT IN.dat [--verify] [--entry S] [--no-backup]\n"
    "                       [--no-radio-backup] [--allow-empty] [--quiet]\n"
    "\n"
    "Writes the image of IN.dat into the radio, unchanged: rows 2..8, 16..211,\n"
    "224..231 and 252..255; the radio keeps its own bit 7 of 0x080 and its bytes\n"
    "0x085 and 0x086. First the whole radio is read and kept as a radio backup\n"
    "(its path on stdout); nothing is written when that read fails, when the radio\n"
    "answers it in short mode (rows 2..13 only), or when the backup cannot be kept.\n"
    "The radio's band (read before writing) must hold every channel of IN.dat, else\n"
    "nothing is written (exit 1). Once the radio has answered, the image is kept as\n"
    "a backup before it is sent. The port stays locked from the backup to the\n"
    "verify. A radio that answers the write in short mode (0x30) takes rows 2..8\n"
    "only: the rows not written are named on stderr and the exit code is 1. A write\n"
    "that stops after its first data block says on stderr that the radio may hold a\n"
    "partly written memory, and what to do: write IN.dat again, or write the\n"
    "radio backup it names to put back what the radio held.\n"
    "\n"
    "  --port PORT        a port number 1..20 (Linux: Radio.INI [Ports] Com<n>=DEVICE,\n"
    "                     default /dev/ttyUSB<n-1>) or a device path or name\n"
    "  --verify           then read the radio back and compare the written rows; exit 1\n"
    "                     with the differences on stderr when the radio holds other\n"
    "                     bytes or rows could not be written or read back\n"
    "  --entry S          programming-mode entry string, 7 printable ASCII characters\n"
    "                     (default: Radio.INI [Setup] EntryString, else the built-in one)\n"
    "  --no-backup        keep no backup of the image sent (also Radio.INI [Setup] Backups=0)\n"
    "  --no-radio-backup  do not read and keep the radio's contents first\n"
    "  --allow-empty      write IN.dat even when it holds no channel (that clears every\n"
    "                     channel of the radio); refused with exit 2 otherwise\n"
    "  --quiet            no progress display\n";

const char *const VerifyHelp =
    "Usage: fmcps-cli verify --port PORT FILE.dat [--entry S] [--quiet]\n"
    "\n"
    "Reads the radio and compares it with FILE.dat in the rows a write sends (the\n"
    "radio's own bit 7 of 0x080 and bytes 0x085, 0x086 excepted), without writing.\n"
    "Exit 0 when the radio holds what writing FILE.dat would put there, 1 with the\n"
    "differences on stderr otherwise, when the read fails, or when rows could not\n"
    "be read back (a radio answering in short mode).\n"
    "\n"
    "  --port PORT   a port number 1..20 or a device path or name (as for read)\n"
    "  --entry S     programming-mode entry string (as for read)\n"
    "  --quiet       no progress display\n";

struct LinkArgs
{
    QString port;
    QString entry;
    QString output;
    QStringList positional;
    bool quiet = false;
    bool help = false;
    bool noBackup = false;
    bool verify = false;
    bool noRadioBackup = false;
    bool allowEmpty = false;
    QString error;
};

// The options a command takes besides --port, --entry, --quiet and --help.
enum LinkOption { OutputOption = 1, NoBackupOption = 2, VerifyOption = 4, WriteOptions = 8 };

LinkArgs parseLinkArgs(const QStringList &args, int allowed)
{
    const bool allowOutput = allowed & OutputOption;
    LinkArgs parsed;
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        QString word = args.at(i);
        if (optionsEnded || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            parsed.positional << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString value;
        bool hasValue = false;
        const int eq = word.indexOf(QLatin1Char('='));
        if (word.startsWith(QLatin1String("--")) && eq > 0) {
            value = word.mid(eq + 1);
            word = word.left(eq);
            hasValue = true;
        }
        const auto takeValue = [&](QString &into) {
            if (!hasValue) {
                if (i + 1 >= args.size()) {
                    parsed.error = QStringLiteral("%1 needs a value").arg(word);
                    return;
                }
                value = args.at(++i);
            }
            into = value;
        };
        if (word == QLatin1String("-h") || word == QLatin1String("--help"))
            parsed.help = true;
        else if (word == QLatin1String("--quiet") || word == QLatin1String("-q"))
            parsed.quiet = true;
        else if (word == QLatin1String("--port") || word == QLatin1String("-p"))
            takeValue(parsed.port);
        else if (word == QLatin1String("--entry"))
            takeValue(parsed.entry);
        else if (allowOutput && (word == QLatin1String("-o") || word == QLatin1String("--output")))
            takeValue(parsed.output);
        else if ((allowed & NoBackupOption) && word == QLatin1String("--no-backup") && !hasValue)
            parsed.noBackup = true;
        else if ((allowed & VerifyOption) && word == QLatin1String("--verify") && !hasValue)
            parsed.verify = true;
        else if ((allowed & WriteOptions) && word == QLatin1String("--no-radio-backup") && !hasValue)
            parsed.noRadioBackup = true;
        else if ((allowed & WriteOptions) && word == QLatin1String("--allow-empty") && !hasValue)
            parsed.allowEmpty = true;
        else
            parsed.error = QStringLiteral("unknown option %1").arg(word);
        if (!parsed.error.isEmpty())
            break;
    }
    return parsed;
}

// Progress on stderr: a redrawn bar on a terminal, one line per 10% otherwise.
class ProgressView
{
public:
    ProgressView(const QString &prefix, bool quiet)
        : m_prefix(prefix), m_quiet(quiet), m_terminal(stderrIsTerminal())
    {
    }

    void show(float value, const QString &text)
    {
        if (m_quiet)
            return;
        if (m_terminal) {
            constexpr int Width = 40;
            const int filled = std::clamp(int(std::lround(value / 100.0f * Width)), 0, Width);
            PrintErr(QStringLiteral("\r%1[%2%3] %4 ")
                         .arg(m_prefix, QString(filled, QLatin1Char('#')), QString(Width - filled, QLatin1Char('.')), text));
            m_drawn = true;
            return;
        }
        const int tenth = int(std::floor(value / 10.0f));
        if (tenth > m_lastTenth) {
            m_lastTenth = tenth;
            PrintErr(QStringLiteral("%1%2\n").arg(m_prefix, text));
        }
    }

    // Ends the bar's line before any other message.
    void finish()
    {
        if (m_drawn)
            PrintErr(QStringLiteral("\n"));
        m_drawn = false;
    }

private:
    QString m_prefix;
    bool m_quiet;
    bool m_terminal;
    bool m_drawn = false;
    int m_lastTenth = -1;
};

// What a transfer command works with once its words are checked.
struct LinkSetup
{
    QByteArray entry;
    QString device;
    AppSettings settings;
};

// Answers --help and checks the words common to the commands that talk to the
// radio. Returns the command's exit code when it ends here (help printed, or
// the reason of a usage error), nothing when the transfer goes on with `setup` filled.
std::optional<int> checkLinkArgs(const QString &command, const LinkArgs &parsed, const char *help, LinkSetup *setup)
{
    if (parsed.help && parsed.error.isEmpty()) {
        PrintOut(QString::fromUtf8(help));
        return ExitCode::Ok;
    }
    if (!parsed.error.isEmpty())
        return UsageError(command, parsed.error);
    if (parsed.port.isEmpty())
        return UsageError(command, QStringLiteral("--port PORT is required (see --help)"));
    if (parsed.port.trimmed().isEmpty())
        return UsageError(command, QStringLiteral("--port \"%1\" names no port: give a number 1..20 or a device")
                                       .arg(EscapeOutsideText(parsed.port)));
    bool isNumber = false;
    const int number = parsed.port.toInt(&isNumber);
    if (isNumber && (number < FirstPortNumber || number > LastPortNumber))
        return UsageError(command, QStringLiteral("port number %1 is outside 1..20").arg(parsed.port));
    setup->settings = LoadSettings(AppPaths::ofRunningProgram().settingsFile);
    QString error;
    if (!EffectiveEntryString(parsed.entry, setup->settings.entryString, &setup->entry, &error))
        return UsageError(command, error);
    setup->device = ResolvePortDevice(parsed.port, setup->settings.portDevices);
    return std::nullopt;
}

// Whether a command keeps a backup: unless --no-backup or Backups=0.
bool backupWanted(const LinkArgs &parsed, const AppSettings &settings)
{
    return !parsed.noBackup && settings.backups;
}

// The session options of a command: the checked entry string and device,
// backups in the user's folder when wanted.
TransferOptions sessionOptions(CloneDirection direction, const LinkSetup &setup, bool keepBackups)
{
    TransferOptions options;
    options.direction = direction;
    options.entryString = setup.entry;
    options.device = setup.device;
    options.backupFolder = keepBackups ? AppPaths::ofRunningProgram().backupFolder : QString();
    options.language = Language::English;
    return options;
}

// What a command asks of its session besides the options.
struct SessionRun
{
    QString command;                     // "read", "write", "verify": starts every message
    bool quiet = false;
    BiText sides = Texts::sidesVerify;   // the two values of a difference, in words
    QString file{};                      // the data file a write sends, as given
};

// The exit code of a session that has ended: 0 only for a completed transfer
// that wrote the whole memory (not a short write) and whose verify, when asked
// for, compared every written row and found them equal.
int exitCodeOf(const TransferResult &result)
{
    const bool verified = result.verify == VerifyState::Off || result.verify == VerifyState::Passed;
    const bool whole = result.unwrittenRows.isEmpty();
    return result.outcome == TransferOutcome::Completed && verified && whole ? ExitCode::Ok : ExitCode::Failure;
}

// What the session found besides the progress, once it has ended: a refused
// write, the band note, the verify's verdict on stdout or its differences on
// stderr, and what to do after a write that stopped part-way.
void printResult(const SessionRun &run, const TransferResult &result)
{
    const QString prefix = QStringLiteral("fmcps-cli %1: ").arg(run.command);
    if (result.outcome == TransferOutcome::Refused) {
        if (result.refusal == WriteRefusal::OutsideBand && result.bandCheck) {
            QStringList lines = DescribeBandRefusal(*result.bandCheck, Language::English, RadioData::Size);
            PrintErr(prefix + lines.takeFirst() + QLatin1Char('\n'));
            for (const QString &line : lines)
                PrintErr(QStringLiteral("  ") + line + QLatin1Char('\n'));
        } else if (result.refusal == WriteRefusal::RadioBackupShort) {
            PrintErr(prefix + Tr(Texts::radioBackupShort, Language::English) + QLatin1Char('\n'));
        } else {
            PrintErr(prefix + Tr(Texts::radioBackupNotKept, Language::English).arg(result.radioBackupError)
                     + QLatin1Char('\n'));
        }
        return;
    }
    if (result.bandCheck && !result.bandCheck->radioBand)
        PrintErr(prefix + QStringLiteral("warning: ") + BandNoteText(*result.bandCheck, Language::English)
                 + QLatin1Char('\n'));
    // A short write is the command's failure: what was written, then what was not.
    if (!result.unwrittenRows.isEmpty())
        PrintErr(prefix + Tr(Texts::cloneShortWrite, Language::English) + QLatin1Char('\n'));
    if (result.verify == VerifyState::Passed)
        PrintOut(Tr(Texts::verifyPassed, Language::English) + QLatin1Char('\n'));
    if (result.verify == VerifyState::Partial && !result.comparedRows.isEmpty())
        PrintErr(prefix + Tr(Texts::verifyOnlyRows, Language::English).arg(RowRangesText(result.comparedRows))
                 + QLatin1Char('\n'));
    const QStringList notChecked = DescribeRowsNotChecked(result, Language::English);
    if (result.verify != VerifyState::Failed) {
        for (const QString &line : notChecked)
            PrintErr(prefix + line + QLatin1Char('\n'));
    } else {
        QString text = prefix + Tr(Texts::verifyFailed, Language::English) + QLatin1Char('\n');
        for (const QString &line : DescribeDifferences(result.differences, run.sides, Language::English))
            text += QStringLiteral("  ") + line + QLatin1Char('\n');
        for (const QString &line : notChecked)
            text += QStringLiteral("  ") + line + QLatin1Char('\n');
        // What to do next: the file is not in the radio.
        text += prefix + (run.command == QLatin1String("verify")
                              ? QStringLiteral("'fmcps-cli write --verify' puts the file into the radio")
                              : QStringLiteral("write the file again to put it into the radio"))
                + QLatin1Char('\n');
        PrintErr(text);
    }
    // A write stopped after its first data block: the radio may hold part of
    // the new memory and part of the old. Said with what puts it right.
    if (result.writeBegun && result.outcome == TransferOutcome::Stopped) {
        PrintErr(prefix + QStringLiteral("the radio may now hold a partly written memory: write %1 again")
                              .arg(EscapeOutsideText(QDir::toNativeSeparators(run.file)))
                 + QLatin1Char('\n'));
        PrintErr(prefix
                 + (result.radioBackupPath.isEmpty()
                        ? QStringLiteral("no radio backup was kept of what it held before")
                        : QStringLiteral("or write the radio backup %1 to put back what it held before")
                              .arg(EscapeOutsideText(QDir::toNativeSeparators(result.radioBackupPath))))
                 + QLatin1Char('\n'));
    }
}

// Runs one session to its end on the event loop: progress on stderr by part,
// the radio backup's path on stdout, warnings and failures on stderr, then
// printResult. Where the window would ask Retry or Cancel, the command gives
// up (after the automatic entry retries). Returns the exit code; on success a
// read has filled `image`.
int runSession(const SessionRun &run, RadioData &image, const TransferOptions &options)
{
    // The parts before and after the transfer speak as "write: radio backup"
    // and "write: verify".
    const auto context = [&](TransferStage stage) {
        if (stage == TransferStage::RadioBackup)
            return run.command + QStringLiteral(": radio backup");
        return stage == TransferStage::Verify && !options.compareOnly ? run.command + QStringLiteral(": verify")
                                                                        : run.command;
    };

    TransferSession session(image, options);
    std::optional<ProgressView> view;
    QEventLoop loop;
    bool ended = false;
    const auto finishView = [&] {
        if (view)
            view->finish();
    };
    const auto end = [&] {
        finishView();
        ended = true;
        loop.quit();
    };
    QObject::connect(&session, &TransferSession::stageStarted, [&](TransferStage stage) {
        // The window's English progress prefixes, so both views read the same.
        const BiText &prefix = stage == TransferStage::Verify                ? Texts::verifyPrefix
                               : stage == TransferStage::RadioBackup       ? Texts::radioBackupPrefix
                               : options.direction == CloneDirection::Read ? Texts::clonePrefixRead
                                                                           : Texts::clonePrefixWrite;
        finishView();
        view.emplace(Tr(prefix, Language::English), run.quiet);
    });
    QObject::connect(&session, &TransferSession::progress, [&](TransferStage, float value, const QString &text) {
        if (view)
            view->show(value, text);
    });
    QObject::connect(&session, &TransferSession::backupKept,
                     [&](BackupKind kind, const QString &path, const QString &error) {
                         finishView();
                         // The radio's contents are the user's to find again; a
                         // radio backup not kept ends the session (printResult).
                         if (kind == BackupKind::Radio) {
                             if (!path.isEmpty())
                                 PrintOut(Tr(Texts::radioBackupSaved, Language::English)
                                              .arg(QDir::toNativeSeparators(path)) + QLatin1Char('\n'));
                             return;
                         }
                         if (!error.isEmpty())
                             PrintErr(QStringLiteral("fmcps-cli %1: warning: %2\n")
                                          .arg(run.command, Tr(Texts::backupNotSaved, Language::English).arg(error)));
                     });
    QObject::connect(&session, &TransferSession::stageCompleted, [&](TransferStage stage, bool shortTransfer) {
        finishView();
        // A short radio backup refuses the write, and a short write fails the
        // command: printResult says so. A short read only warns.
        const bool writing = stage == TransferStage::Transfer && options.direction == CloneDirection::Write;
        if (!shortTransfer || writing || stage == TransferStage::RadioBackup)
            return;
        PrintErr(QStringLiteral("fmcps-cli %1: warning: %2\n")
                     .arg(context(stage), Tr(Texts::cloneShortRead, Language::English)));
    });
    QObject::connect(&session, &TransferSession::failed, [&](const TransferFailure &failure) {
        session.cancel();
        end();
        QString text = QStringLiteral("fmcps-cli %1: failed: %2").arg(context(failure.stage), failure.reason);
        if (failure.stage == TransferStage::RadioBackup)
            text += QStringLiteral("; nothing was written");
        PrintErr(text + QLatin1Char('\n'));
    });
    QObject::connect(&session, &TransferSession::portFailed, [&](TransferStage stage, const PortFailure &failure) {
        end();
        PrintErr(QStringLiteral("fmcps-cli %1: cannot open the port: %2\n")
                     .arg(context(stage), PortFailureText(failure, Language::English, PortFailureForm::Line)));
    });
    QObject::connect(&session, &TransferSession::finished, [&](const TransferResult &) { end(); });
    session.start();
    if (!ended)  // a port error ends the session from within start()
        loop.exec();

    printResult(run, session.result());
    return exitCodeOf(session.result());
}

// The words and the one data file of a command that sends a file or compares
// the radio with one. Returns the exit code when the command ends here (help,
// a usage error, a file that cannot be loaded), nothing when all is filled in.
std::optional<int> takeFileCommand(const QString &command, const QStringList &args, int allowed, const char *help,
                                   LinkArgs &parsed, LinkSetup &setup, RadioData &image)
{
    parsed = parseLinkArgs(args, allowed);
    if (const std::optional<int> ended = checkLinkArgs(command, parsed, help, &setup))
        return ended;
    if (parsed.positional.size() != 1)
        return UsageError(command, QStringLiteral("expects one data file (see --help)"));
    const QString path = parsed.positional.first();
    QString error;
    if (LoadDataFile(path, image, &error))
        return std::nullopt;
    PrintErr(QStringLiteral("fmcps-cli %1: %2\n").arg(command, error));
    const QFileInfo info(path);
    const bool wrongKind = info.exists() && (!info.isFile() || info.size() != RadioData::Size);
    return wrongKind ? ExitCode::BadInput : ExitCode::Failure;
}

} // namespace

int RunRead(const QStringList &args)
{
    const QString command = QStringLiteral("read");
    const LinkArgs parsed = parseLinkArgs(args, OutputOption | NoBackupOption);
    LinkSetup setup;
    if (const std::optional<int> ended = checkLinkArgs(command, parsed, ReadHelp, &setup))
        return *ended;
    if (!parsed.positional.isEmpty())
        return UsageError(command, QStringLiteral("unexpected argument %1 (see --help)").arg(parsed.positional.first()));
    if (parsed.output.isEmpty())
        return UsageError(command, QStringLiteral("-o OUT.dat is required (see --help)"));
    if (parsed.output == StandardOutputPath)
        return RefuseDataFileToStandardOutput(command);
    // Checked before the transfer: a read that could not be saved is wasted.
    QString error;
    if (!CheckOutputFile(parsed.output, &error)) {
        PrintErr(QStringLiteral("fmcps-cli read: %1\n").arg(error));
        return ExitCode::Failure;
    }

    // As in the window: the image the program holds after start-up.
    RadioData image;
    if (!LoadDataFile(AppPaths::ofRunningProgram().factoryImage, image, &error))
        PrintErr(QStringLiteral("fmcps-cli read: warning: %1; rows 0 and 1 stay empty\n").arg(error));

    const int result = runSession({command, parsed.quiet}, image,
                                  sessionOptions(CloneDirection::Read, setup, backupWanted(parsed, setup.settings)));
    if (result != ExitCode::Ok)
        return result;
    Bands bands;
    DecodeBandLimits(image, bands);
    if (!SaveDataFile(parsed.output, image, &error)) {
        PrintErr(QStringLiteral("fmcps-cli read: %1\n").arg(error));
        return ExitCode::Failure;
    }
    return ExitCode::Ok;
}

int RunWrite(const QStringList &args)
{
    const QString command = QStringLiteral("write");
    LinkArgs parsed;
    LinkSetup setup;
    RadioData image;
    if (const std::optional<int> ended = takeFileCommand(command, args, NoBackupOption | VerifyOption | WriteOptions,
                                                         WriteHelp, parsed, setup, image))
        return *ended;
    // A memory without channels would clear every channel of the radio.
    if (StoredChannels(image).isEmpty() && !parsed.allowEmpty)
        return UsageError(command, QStringLiteral("%1 holds no channels: writing it would clear every channel of "
                                                  "the radio (--allow-empty writes it all the same)")
                                       .arg(EscapeOutsideText(parsed.positional.first())));
    TransferOptions options = sessionOptions(CloneDirection::Write, setup, backupWanted(parsed, setup.settings));
    options.verify = parsed.verify;
    options.radioBackup = !parsed.noRadioBackup;
    options.radioBackupFolder = AppPaths::ofRunningProgram().backupFolder;
    return runSession({command, parsed.quiet, Texts::sidesVerify, parsed.positional.first()}, image, options);
}

int RunVerify(const QStringList &args)
{
    const QString command = QStringLiteral("verify");
    LinkArgs parsed;
    LinkSetup setup;
    RadioData image;
    if (const std::optional<int> ended = takeFileCommand(command, args, 0, VerifyHelp, parsed, setup, image))
        return *ended;
    TransferOptions options = sessionOptions(CloneDirection::Write, setup, false);
    options.compareOnly = true;
    return runSession({command, parsed.quiet, Texts::sidesFileRadio}, image, options);
}
