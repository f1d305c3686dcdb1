// fmcps-radiosim: a virtual radio on a pseudo-terminal, for trying the program
// without a radio and for the test suite.
#include "VirtualRadio.h"
#include "foundation/AppSettings.h"
#include "data/DataFile.h"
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

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

int intOption(const QCommandLineParser &parser, const QString &name, int fallback, bool *ok)
{
    if (!parser.isSet(name))
        return fallback;
    bool good = false;
    const int value = parser.value(name).toInt(&good);
    if (!good) {
        std::fprintf(stderr, "fmcps-radiosim: --%s needs a whole number\n", qPrintable(name));
        *ok = false;
    }
    return value;
}

} // namespace

int main(int argc, char **argv)
{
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
        {QStringLiteral("link"), QStringLiteral("Also make a symbolic link to the device at PATH (e.g. /tmp/radio)."), QStringLiteral("PATH")},
        {QStringLiteral("entry"), QStringLiteral("Programming-mode entry string to accept (7 characters; default as fmcps)."), QStringLiteral("S")},
        {QStringLiteral("pace"), QStringLiteral("Take and send bytes at the real 9600-baud speed (~1.04 ms each).")},
        {QStringLiteral("verbose"), QStringLiteral("Print every packet received, and port opens and closes, on stderr.")},
        {QStringLiteral("silent"), QStringLiteral("Fault: answer nothing.")},
        {QStringLiteral("wrong-entry"), QStringLiteral("Fault: answer the entry string with 0x15 0x31.")},
        {QStringLiteral("short"), QStringLiteral("Answer the entry string with mode 0x30 (short transfer).")},
        {QStringLiteral("ignore-entries"), QStringLiteral("Fault: ignore the first N entry strings."), QStringLiteral("N")},
        {QStringLiteral("stall-row"), QStringLiteral("Fault: the read reply of block ROW stops half-way (once, see --stall-ms)."), QStringLiteral("ROW")},
        {QStringLiteral("stall-ms"), QStringLiteral("Length of the stall in ms (default 150)."), QStringLiteral("MS")},
        {QStringLiteral("extra-bytes"), QStringLiteral("Fault: add N bytes to every read reply."), QStringLiteral("N")},
        {QStringLiteral("bad-ack-row"), QStringLiteral("Fault: answer 0x15 to the acknowledgement of block ROW."), QStringLiteral("ROW")},
        {QStringLiteral("silent-from-row"), QStringLiteral("Fault: stop answering at the request of block ROW."), QStringLiteral("ROW")},
        {QStringLiteral("corrupt-row"), QStringLiteral("Fault: a write of ROW stores one byte changed (its lowest bit flipped)."), QStringLiteral("ROW")},
        {QStringLiteral("corrupt-column"), QStringLiteral("The column 0..15 of that byte (default 0)."), QStringLiteral("COL")},
    });
    parser.process(app);

    QByteArray entry;
    QString error;
    const AppPaths paths = AppPaths::ofRunningProgram();
    if (!EffectiveEntryString(parser.value(QStringLiteral("entry")), LoadSettings(paths.settingsFile).entryString,
                              &entry, &error)) {
        std::fprintf(stderr, "fmcps-radiosim: %s\n", qPrintable(error));
        return 2;
    }

    VirtualRadio radio(entry);
    RadioFaults &faults = radio.model().faults;
    bool ok = true;
    faults.silent = parser.isSet(QStringLiteral("silent"));
    faults.wrongEntryReply = parser.isSet(QStringLiteral("wrong-entry"));
    faults.shortMode = parser.isSet(QStringLiteral("short"));
    faults.ignoreEntries = intOption(parser, QStringLiteral("ignore-entries"), 0, &ok);
    faults.stallRow = intOption(parser, QStringLiteral("stall-row"), -1, &ok);
    faults.stallMs = intOption(parser, QStringLiteral("stall-ms"), 150, &ok);
    faults.extraBytes = intOption(parser, QStringLiteral("extra-bytes"), 0, &ok);
    faults.badAckRow = intOption(parser, QStringLiteral("bad-ack-row"), -1, &ok);
    faults.silentFromRow = intOption(parser, QStringLiteral("silent-from-row"), -1, &ok);
    faults.corruptRow = intOption(parser, QStringLiteral("corrupt-row"), -1, &ok);
    faults.corruptColumn = intOption(parser, QStringLiteral("corrupt-column"), 0, &ok);
    if (!ok)
        return 2;
    radio.setPacing(parser.isSet(QStringLiteral("pace")));

    const QString file = parser.value(QStringLiteral("file"));
    const QString source = (!file.isEmpty() && QFileInfo::exists(file)) ? file : paths.factoryImage;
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
    const QString link = parser.value(QStringLiteral("link"));
    if (!link.isEmpty() && !radio.createLink(link, &error)) {
        std::fprintf(stderr, "fmcps-radiosim: %s\n", qPrintable(error));
        return 1;
    }
    QObject::connect(&radio, &VirtualRadio::saveFailed, [](const QString &reason) {
        std::fprintf(stderr, "fmcps-radiosim: save failed: %s\n", qPrintable(reason));
    });
    if (parser.isSet(QStringLiteral("verbose"))) {
        QObject::connect(&radio, &VirtualRadio::packetReceived, [](const QByteArray &packet) {
            std::fprintf(stderr, "PC: %s\n", packet.toHex(' ').toUpper().constData());
        });
        QObject::connect(&radio, &VirtualRadio::deviceOpened, [] { std::fprintf(stderr, "port opened\n"); });
        QObject::connect(&radio, &VirtualRadio::deviceClosed, [] { std::fprintf(stderr, "port closed\n"); });
    }

    // Ctrl+C and kill end the event loop, so the link is removed on the way out.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }

    std::printf("%s\n", qPrintable(radio.devicePath()));
    std::fflush(stdout);
    return app.exec();
}
