#include "cli/ReadWriteCommands.h"

#include "foundation/AppSettings.h"
#include "foundation/SafeFile.h"
#include "foundation/Texts.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "link/CloneEngine.h"
#include "link/EntryString.h"
#include "link/PortNames.h"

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
    "Usage: fmcps-cli read --port PORT -o OUT.dat [--entry S] [--quiet]\n"
    "\n"
    "Reads the radio's memory into OUT.dat. The image starts from radio.dat in the\n"
    "program's folder (rows 0 and 1 are never read from a radio), takes rows 2..255\n"
    "from the radio, and its band limits are checked as after a read in the window.\n"
    "Nothing is written when the read fails.\n"
    "\n"
    "  --port PORT   a port number 1..20 (Linux: Radio.INI [Ports] Com<n>=DEVICE,\n"
    "                default /dev/ttyUSB<n-1>) or a device path or name\n"
    "  --entry S     programming-mode entry string, 7 printable ASCII characters\n"
    "                (default: Radio.INI [Setup] EntryString, else the built-in one)\n"
    "  --quiet       no progress display\n";

const char *const WriteHelp =
    "Usage: fmcps-cli write --port PORT IN.dat [--entry S] [--quiet]\n"
    "\n"
    "Writes the image of IN.dat into the radio, unchanged: rows 2..8, 16..211,\n"
    "224..231 and 252..255; the radio keeps its own bit 7 of 0x080 and its bytes\n"
    "0x085 and 0x086.\n"
    "\n"
    "  --port PORT   a port number 1..20 (Linux: Radio.INI [Ports] Com<n>=DEVICE,\n"
    "                default /dev/ttyUSB<n-1>) or a device path or name\n"
    "  --entry S     programming-mode entry string, 7 printable ASCII characters\n"
    "                (default: Radio.INI [Setup] EntryString, else the built-in one)\n"
    "  --quiet       no progress display\n";

struct LinkArgs
{
    QString port;
    QString entry;
    QString output;
    QStringList positional;
    bool quiet = false;
    bool help = false;
    QString error;
};

LinkArgs parseLinkArgs(const QStringList &args, bool allowOutput)
{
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

// Answers --help and checks the words common to read and write. Returns the
// command's exit code when it ends here (help printed, or the reason of a usage
// error), nothing when the transfer goes on with `entry` and `device` set.
std::optional<int> checkLinkArgs(const QString &command, const LinkArgs &parsed, const char *help, QByteArray *entry,
                                 QString *device)
{
    if (parsed.help && parsed.error.isEmpty()) {
        PrintOut(QString::fromUtf8(help));
        return ExitCode::Ok;
    }
    if (!parsed.error.isEmpty())
        return UsageError(command, parsed.error);
    if (parsed.port.isEmpty())
        return UsageError(command, QStringLiteral("--port PORT is required (see --help)"));
    bool isNumber = false;
    const int number = parsed.port.toInt(&isNumber);
    if (isNumber && (number < FirstPortNumber || number > LastPortNumber))
        return UsageError(command, QStringLiteral("port number %1 is outside 1..20").arg(parsed.port));
    const AppSettings settings = LoadSettings(AppPaths::besideExecutable().settingsFile);
    QString error;
    if (!EffectiveEntryString(parsed.entry, settings.entryString, entry, &error))
        return UsageError(command, error);
    *device = ResolvePortDevice(parsed.port, settings.portDevices);
    return std::nullopt;
}

// Runs one transfer to its end. Where the window would ask Retry or Cancel, the
// command gives up (after the engine's automatic entry retries).
int runTransfer(const QString &command, RadioData &image, const CloneParams &params, bool quiet)
{
    CloneEngine engine(image, params);
    // The window's English progress prefixes, so both views read the same.
    ProgressView view(Tr(params.CloneDirection == CloneRead ? Texts::clonePrefixRead : Texts::clonePrefixWrite,
                         Language::English),
                      quiet);
    QEventLoop loop;
    bool ended = false;
    int result = ExitCode::Failure;
    QObject::connect(&engine, &CloneEngine::progress, [&view](float value, const QString &text) {
        view.show(value, text);
    });
    QObject::connect(&engine, &CloneEngine::finished, [&](uint8_t direction) {
        view.finish();
        if (engine.ShortTransfer()) {
            PrintErr(QStringLiteral("fmcps-cli %1: warning: %2\n")
                         .arg(command, Tr(direction == CloneRead ? Texts::cloneShortRead : Texts::cloneShortWrite,
                                          Language::English)));
        }
        result = ExitCode::Ok;
        ended = true;
        loop.quit();
    });
    QObject::connect(&engine, &CloneEngine::failed, [&](CloneFailure, const QString &reason) {
        view.finish();
        engine.Cancel();
        PrintErr(QStringLiteral("fmcps-cli %1: failed: %2\n").arg(command, reason));
        ended = true;
        loop.quit();
    });
    QObject::connect(&engine, &CloneEngine::portError, [&](const QString &text) {
        view.finish();
        PrintErr(QStringLiteral("fmcps-cli %1: cannot open the port: %2\n").arg(command, text));
        ended = true;
        loop.quit();
    });
    engine.Start();
    if (!ended)  // a port error is reported from within Start()
        loop.exec();
    return result;
}

} // namespace

int RunRead(const QStringList &args)
{
    const QString command = QStringLiteral("read");
    const LinkArgs parsed = parseLinkArgs(args, true);
    QByteArray entry;
    QString device;
    if (const std::optional<int> ended = checkLinkArgs(command, parsed, ReadHelp, &entry, &device))
        return *ended;
    if (!parsed.positional.isEmpty())
        return UsageError(command, QStringLiteral("unexpected argument %1 (see --help)").arg(parsed.positional.first()));
    if (parsed.output.isEmpty())
        return UsageError(command, QStringLiteral("-o OUT.dat is required (see --help)"));
    // Checked before the transfer: a read that could not be saved is wasted.
    QString error;
    if (!CheckOutputFile(parsed.output, &error)) {
        PrintErr(QStringLiteral("fmcps-cli read: %1\n").arg(error));
        return ExitCode::Failure;
    }

    // As in the window: the image the program holds after start-up.
    RadioData image;
    if (!LoadDataFile(AppPaths::besideExecutable().factoryImage, image, &error))
        PrintErr(QStringLiteral("fmcps-cli read: warning: %1; rows 0 and 1 stay empty\n").arg(error));

    const int result = runTransfer(command, image, CloneParams::forRead(entry, device), parsed.quiet);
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
    const LinkArgs parsed = parseLinkArgs(args, false);
    QByteArray entry;
    QString device;
    if (const std::optional<int> ended = checkLinkArgs(command, parsed, WriteHelp, &entry, &device))
        return *ended;
    if (parsed.positional.size() != 1)
        return UsageError(command, QStringLiteral("expects one data file (see --help)"));

    const QString path = parsed.positional.first();
    RadioData image;
    QString error;
    if (!LoadDataFile(path, image, &error)) {
        PrintErr(QStringLiteral("fmcps-cli write: %1\n").arg(error));
        const QFileInfo info(path);
        const bool wrongKind = info.exists() && (!info.isFile() || info.size() != RadioData::Size);
        return wrongKind ? ExitCode::BadInput : ExitCode::Failure;
    }
    return runTransfer(command, image, CloneParams::forWrite(entry, device), parsed.quiet);
}
