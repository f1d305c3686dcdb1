#include "app/AppSettings.h"
#include "app/ui/FrmMain.h"

#include <QApplication>
#include <QStringList>

// Start-up: settings from Radio.INI, then the main window, whose load shows the
// default data file. A file named on the command line is then opened as
// File > Open would.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("fmcps"));

    const AppSettings settings = LoadSettings();
    FrmMain window(settings);
    window.show();

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.openFile(arguments.at(1));

    return app.exec();
}
