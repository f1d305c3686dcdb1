#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include "BuildConfig.h"

#include <QCoreApplication>

namespace {

void printCommandList()
{
    QString text = QStringLiteral("Usage: fmcps-cli <command> [arguments]\n\nCommands:\n");
    for (const CliCommand &c : CliCommands())
        text += QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(c.name), -8).arg(QString::fromUtf8(c.summary));
    text += QStringLiteral("\n'fmcps-cli <command> --help' describes a command; 'fmcps-cli --version'\n"
                           "prints the version.\n"
                           "Exit codes: 0 success, 1 failure, 2 bad usage or input.\n");
    PrintOut(text);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The program's name for its per-user folders, shared with the window (backups).
    QCoreApplication::setApplicationName(QStringLiteral("fmcps"));
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        PrintErr(QStringLiteral("fmcps-cli: no command given (try 'fmcps-cli --help')\n"));
        return ExitCode::BadInput;
    }
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        printCommandList();
        return ExitCode::Ok;
    }
    if (args.first() == QLatin1String("--version")) {
        PrintOut(QStringLiteral("fmcps-cli %1\n").arg(QStringLiteral(FMCPS_VERSION_TEXT)));
        return ExitCode::Ok;
    }
    for (const CliCommand &c : CliCommands()) {
        if (args.first() == QLatin1String(c.name))
            return c.run(args.mid(1));
    }
    PrintErr(QStringLiteral("fmcps-cli: unknown command '%1' (try 'fmcps-cli --help')\n").arg(args.first()));
    return ExitCode::BadInput;
}
