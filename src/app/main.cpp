#include "foundation/AppSettings.h"
#include "app/FrmMain.h"

#include <QApplication>
#include <QStringList>

// Start-up: settings from Radio.INI, then the main window, whose load shows the
// default data file. A file named on the command line is then opened as
// File > Open would.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's name for its per-user folders, shared with fmcps-cli (backups).
    QApplication::setApplicationName(QStringLiteral("fmcps"));
    QGuiApplication::setDesktopFileName(QStringLiteral("fmcps"));

    const AppPaths paths = AppPaths::besideExecutable();
    FrmMain window(LoadSettings(paths.settingsFile), paths);
    window.show();

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.openFile(arguments.at(1));

    return app.exec();
}
