#include "foundation/AppSettings.h"
#include "foundation/SystemPath.h"
#include "app/MainWindow.h"

#include "BuildConfig.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstring>

// Start-up: settings from Radio.INI, then the main window, whose load shows the
// default data file. Unsaved changes left by a crash are then offered back, and
// a file named on the command line is opened as File > Open would.
int main(int argc, char **argv)
{
    // Answered before the application object exists, so it needs no display.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("fmcps %s\n", FMCPS_VERSION_TEXT);
        return 0;
    }

    QApplication app(argc, argv);
    // Qt's AppConfigLocation is then ~/.config/fmcps, the folder AppPaths::userFolder() names.
    QCoreApplication::setApplicationName(QStringLiteral("fmcps"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FMCPS_VERSION_TEXT));
    QGuiApplication::setDesktopFileName(QStringLiteral("fmcps"));

    const AppPaths paths = AppPaths::ofRunningProgram();
    MainWindow window(LoadSettings(paths.settingsFile), paths);
    window.show();

    const QStringList arguments = QApplication::arguments();
    window.startWith(arguments.size() > 1 ? QDir::current().absoluteFilePath(ProgramArguments(argc, argv).at(0))
                                          : QString());

    // For the installation test: close as the user would, once start-up is done,
    // so that the shutdown (writing the settings) runs without a display.
    if (qEnvironmentVariableIsSet("FMCPS_CLOSE_AFTER_START"))
        QTimer::singleShot(0, &window, &QWidget::close);

    return app.exec();
}
