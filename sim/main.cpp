// fmcps-radiosim: a virtual radio on a pseudo-terminal, for trying the program
// without a radio and for the test suite.
#include "VirtualRadio.h"
#include "foundation/AppSettings.h"
#include "data/DataFile.h"
#include "foundation/OutsideText.h"
#include "link/ClonePlan.h"
#include "link/EntryString.h"

#include "BuildConfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The two ends of a local socket pair: the signal handler writes to end 1, and a notifier on end 0
// wakes the event loop. Both stay -1 if the pair cannot be made, and then no handler is installed.
int signalPipe[2] = {-1, -1};

// This handler only writes one byte, since write may be called from a signal handler and Qt may
// not. The event loop then quits normally, so the radio's destructor runs and removes its link.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

// The value of a whole-number option within `low`..`high`; `fallback` when it
// is not given. A value that is no number or out of range is reported and
// clears `ok`.
int intOption(const QCommandLineParser &parser, const QString &name, int fallback, int low, int high, bool *ok)
{
    // An absent option returns the fallback unchecked. This is how the -1 that turns a row fault
    // off can lie outside the allowed range, e.g. stall-row defaults to -1 while 2..255 are
    // accepted.
    if (!parser.isSet(name))
        return fallback;
    bool good = false;
    // toInt fails on text such as "12x" or an empty value, leaving `good` false.
    const int value = parser.value(name).toInt(&good);
    if (!good || value < low || value > high) {
        // Each bad option is reported, not only the first, because the caller goes on to the next
        // option and checks `ok` only at the end.
        std::fprintf(stderr, "fmcps-radiosim: --%s needs a whole number %d..%d, not %s\n", qPrintable(name), low,
                     high, qPrintable(QuoteOutsideText(parser.value(name))));
        *ok = false;
    }
    // After a bad value the returned number is meaningless, so callers must test `ok` before using
    // it.
    return value;
}

// The option ranges: rows of the 4096-byte memory, columns of a row. Rows 0
// and 1 are never read or written, so no reply or block holds them.
constexpr int FirstMovedRow = ClonePlan::FirstRow;
// The row count is Size / ColumnCount, minus one for the last index; with 4096 bytes and the 16
// columns of the help text, that is 255.
constexpr int LastRow = RadioData::Size / RadioData::ColumnCount - 1;
// With 16 columns, the last column is 15.
constexpr int LastColumn = RadioData::ColumnCount - 1;
// A stall longer than a minute, or more extra bytes than the memory holds,
// shows nothing a shorter one does not.
constexpr int MaxStallMs = 60000;
// The extra-bytes limit follows the memory size, 4096 here.
constexpr int MaxExtraBytes = RadioData::Size;
constexpr int MaxIgnoredEntries = 1000;

} // namespace

// Exit code 2 marks bad options, an unusable entry string or a refused link; 1 marks a memory file
// that cannot be loaded or a pseudo-terminal that cannot be opened.
int main(int argc, char **argv)
{
    // The application object comes first, because the parser's process() reads its arguments.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fmcps-radiosim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FMCPS_VERSION_TEXT));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A virtual radio for fmcps on a pseudo-terminal. It prints the device path on\n"
        "stdout; give that path (or the --link path) to fmcps or fmcps-cli as the port.\n"
        "Its memory comes from --file (or the factory radio.dat) and is saved\n"
        "back to --file after every write. Stop it with Ctrl+C."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("file"), QStringLiteral("Memory image (.dat, 4096 bytes) to load and to save after writes."), QStringLiteral("FILE")},
        {QStringLiteral("link"), QStringLiteral("Also make a symbolic link to the device at PATH (e.g. /tmp/radio); PATH must not exist yet (a link left by a killed virtual radio is replaced). Removed at exit."), QStringLiteral("PATH")},
        {QStringLiteral("entry"), QStringLiteral("Programming-mode entry string to accept (7 characters; default as fmcps)."), QStringLiteral("S")},
        {QStringLiteral("pace"), QStringLiteral("Take and send bytes at the real 9600-baud speed (~1.04 ms each).")},
        {QStringLiteral("verbose"), QStringLiteral("Print every packet received, and port opens and closes, on stderr.")},
        {QStringLiteral("silent"), QStringLiteral("Fault: answer nothing.")},
        {QStringLiteral("wrong-entry"), QStringLiteral("Fault: answer the entry string with 0x15 0x31.")},
        {QStringLiteral("short"), QStringLiteral("Answer the entry string with mode 0x30 (short transfer).")},
        {QStringLiteral("ignore-entries"), QStringLiteral("Fault: ignore the first N entry strings (0..1000)."), QStringLiteral("N")},
        {QStringLiteral("stall-row"), QStringLiteral("Fault: the first read reply holding row ROW (2..255) stops half-way (once, see --stall-ms)."), QStringLiteral("ROW")},
        {QStringLiteral("stall-ms"), QStringLiteral("Length of the stall in ms, 0..60000 (default 150)."), QStringLiteral("MS")},
        {QStringLiteral("extra-bytes"), QStringLiteral("Fault: add N bytes (0..4096) to every read reply."), QStringLiteral("N")},
        {QStringLiteral("bad-ack-row"), QStringLiteral("Fault: answer 0x15 to the acknowledgement of the read block holding row ROW (2..255)."), QStringLiteral("ROW")},
        {QStringLiteral("silent-from-row"), QStringLiteral("Fault: stop answering at the first data block (read or write) that reaches row ROW (2..255)."), QStringLiteral("ROW")},
        {QStringLiteral("corrupt-row"), QStringLiteral("Fault: a write of ROW (0..255) stores one byte changed (its lowest bit flipped)."), QStringLiteral("ROW")},
        {QStringLiteral("corrupt-column"), QStringLiteral("The column 0..15 of that byte (default 0)."), QStringLiteral("COL")},
    });
    // process() prints and exits for --help, --version and for unknown options, so nothing below
    // runs in those cases.
    parser.process(app);

    QByteArray entry;
    QString error;
    const AppPaths paths = AppPaths::ofRunningProgram();
    // The --entry value and the settings file's entry string both go to EffectiveEntryString,
    // which yields the string or fails with a message.
    if (!EffectiveEntryString(parser.value(QStringLiteral("entry")), LoadSettings(paths.settingsFile).entryString,
                              &entry, &error)) {
        std::fprintf(stderr, "fmcps-radiosim: %s\n", qPrintable(error));
        return 2;
    }

    VirtualRadio radio(entry);
    // `faults` refers into the radio's own model, so these assignments configure the radio
    // directly. They come before start(), so they are in force from the first packet.
    RadioFaults &faults = radio.model().faults;
    bool ok = true;
    faults.silent = parser.isSet(QStringLiteral("silent"));
    faults.wrongEntryReply = parser.isSet(QStringLiteral("wrong-entry"));
    faults.shortMode = parser.isSet(QStringLiteral("short"));
    // The defaults: no entries ignored, -1 (off) for each row fault, a 150 ms stall and column 0.
    faults.ignoreEntries = intOption(parser, QStringLiteral("ignore-entries"), 0, 0, MaxIgnoredEntries, &ok);
    faults.stallRow = intOption(parser, QStringLiteral("stall-row"), -1, FirstMovedRow, LastRow, &ok);
    faults.stallMs = intOption(parser, QStringLiteral("stall-ms"), 150, 0, MaxStallMs, &ok);
    faults.extraBytes = intOption(parser, QStringLiteral("extra-bytes"), 0, 0, MaxExtraBytes, &ok);
    faults.badAckRow = intOption(parser, QStringLiteral("bad-ack-row"), -1, FirstMovedRow, LastRow, &ok);
    faults.silentFromRow = intOption(parser, QStringLiteral("silent-from-row"), -1, FirstMovedRow, LastRow, &ok);
    faults.corruptRow = intOption(parser, QStringLiteral("corrupt-row"), -1, 0, LastRow, &ok);
    faults.corruptColumn = intOption(parser, QStringLiteral("corrupt-column"), 0, 0, LastColumn, &ok);
    // The check comes after every option is read, so one run reports all bad values.
    if (!ok)
        return 2;
    radio.setPacing(parser.isSet(QStringLiteral("pace")));

    const QString file = parser.value(QStringLiteral("file"));
    // A --file that does not exist yet starts from the factory image and is created by the first
    // save. For example, a missing new.dat loads radio.dat and later saves to new.dat.
    const QString source = (!file.isEmpty() && QFileInfo::exists(file)) ? file : paths.factoryImage;
    // A load failure stops the program only for the user's own file. A failing factory image is
    // passed over, and the radio runs with the memory as that load left it.
    if (!LoadDataFile(source, radio.model().memory, &error) && !file.isEmpty() && QFileInfo::exists(file)) {
        std::fprintf(stderr, "fmcps-radiosim: %s\n", qPrintable(error));
        return 1;
    }
    if (!file.isEmpty())
        radio.setSaveFile(file);

    if (!radio.start(&error)) {
        std::fprintf(stderr, "fmcps-radiosim: %s\n", qPrintable(error));
        return 1;
    }
    // Ctrl+C and kill end the event loop, so the link is removed on the way
    // out; set up before the link is made, so that none is ever left behind.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        // The notifier belongs to the application, and any byte on the pipe calls quit.
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        // The handlers are installed only after the pair exists, so the handler always has a valid
        // end to write to.
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }

    const QString link = parser.value(QStringLiteral("link"));
    // A refused link ends the program; the radio is destroyed on return and closes its
    // pseudo-terminal.
    if (!link.isEmpty() && !radio.createLink(link, &error)) {
        std::fprintf(stderr, "fmcps-radiosim: %s\n", qPrintable(error));
        return 2;
    }
    // Save failures are only printed, and the radio keeps running.
    QObject::connect(&radio, &VirtualRadio::saveFailed, [](const QString &reason) {
        std::fprintf(stderr, "fmcps-radiosim: save failed: %s\n", qPrintable(reason));
    });
    if (parser.isSet(QStringLiteral("verbose"))) {
        QObject::connect(&radio, &VirtualRadio::packetReceived, [](const QByteArray &packet) {
            // Packets are shown as spaced upper-case hex; for example, bytes 0x06 and 0xAB print
            // as "06 AB".
            std::fprintf(stderr, "PC: %s\n", packet.toHex(' ').toUpper().constData());
        });
        QObject::connect(&radio, &VirtualRadio::deviceOpened, [] { std::fprintf(stderr, "port opened\n"); });
        QObject::connect(&radio, &VirtualRadio::deviceClosed, [] { std::fprintf(stderr, "port closed\n"); });
    }

    // The device path is the only line on stdout, and it is flushed at once, so a script reading
    // the pipe gets it before the event loop starts. Everything else goes to stderr.
    std::printf("%s\n", qPrintable(radio.devicePath()));
    std::fflush(stdout);
    // After Ctrl+C or kill, quit() ends this loop with code 0.
    return app.exec();
}
