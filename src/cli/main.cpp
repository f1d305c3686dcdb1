#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "foundation/OutsideText.h"
#include "foundation/SystemPath.h"

#include "BuildConfig.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

#include <csignal>

namespace {

void printCommandList()
{
    QString text = QStringLiteral("Usage: fmcps-cli <command> [arguments]\n\nCommands:\n");
    for (const CliCommand &c : CliCommands())
        text += QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(c.name), -8).arg(QString::fromUtf8(c.summary));
    text += QStringLiteral("\n'fmcps-cli <command> --help' describes a command; 'fmcps-cli --version'\n"
                           "prints the version.\n"
                           "Exit codes: 0 success, 1 failure (also when standard output cannot be\n"
                           "written), 2 bad usage or input; diff has its own (see 'fmcps-cli diff --help').\n");
    PrintOut(text);
}

// The application object a command needs: `print` lays out text, which needs
// fonts and so a QGuiApplication; it draws no window, so the offscreen platform
// serves without a display. Every other command needs Qt Core only.
// Qt takes options of its own out of the words it is given (-platform,
// -platformpluginpath, -reverse...) and acts on them before any command runs:
// a platform without a display aborts, a plugin folder is searched. The words
// of fmcps-cli are its own, so Qt is given the program's name alone.
std::unique_ptr<QCoreApplication> makeApplication(bool print)
{
    static char programName[] = "fmcps-cli";
    static int qtArgc = 1;
    static char *qtArgv[] = {programName, nullptr};
    if (print) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    }
    return std::make_unique<QCoreApplication>(qtArgc, qtArgv);
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // A file-size limit (ulimit -f) or a reader that went away would kill the
    // program without a word; ignored, they fail the write in hand (EFBIG,
    // EPIPE), which is reported like any failed write.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // The arguments as the system's bytes: a file name that is not UTF-8 still
    // names its file.
    const QStringList args = ProgramArguments(argc, argv);
    const std::unique_ptr<QCoreApplication> app =
        makeApplication(!args.isEmpty() && args.first() == QLatin1String("print"));
    // The program's name for its per-user folders, shared with the window (backups).
    QCoreApplication::setApplicationName(QStringLiteral("fmcps"));
    if (args.isEmpty()) {
        PrintErr(QStringLiteral("fmcps-cli: no command given (try 'fmcps-cli --help')\n"));
        return ExitCode::BadInput;
    }
    int result = ExitCode::BadInput;
    QString command;
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        printCommandList();
        result = ExitCode::Ok;
    } else if (args.first() == QLatin1String("--version")) {
        PrintOut(QStringLiteral("fmcps-cli %1\n").arg(QStringLiteral(FMCPS_VERSION_TEXT)));
        result = ExitCode::Ok;
    } else {
        for (const CliCommand &c : CliCommands()) {
            if (args.first() == QLatin1String(c.name)) {
                command = QLatin1String(c.name);
                result = c.run(args.mid(1));
                break;
            }
        }
        if (command.isEmpty()) {
            PrintErr(QStringLiteral("fmcps-cli: unknown command '%1' (try 'fmcps-cli --help')\n")
                         .arg(EscapeOutsideText(args.first())));
        }
    }
    // Output that never arrived (a full disk, a closed pipe) is always said,
    // and is a failure of a command that otherwise succeeded.
    if (ReportStandardOutputFailure(command) && result == ExitCode::Ok)
        result = ExitCode::Failure;
    return result;
}
