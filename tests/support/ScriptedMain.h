#pragma once

#include "GuiTestSupport.h"
#include "app/DocumentFile.h"
#include "app/EditHistory.h"
#include "app/Editor.h"
#include "app/MainWindow.h"
#include "app/UserChoices.h"
#include "foundation/AppSettings.h"
#include "foundation/IniFile.h"
#include "TestFiles.h"
#include "channels/ui/ChannelPage.h"
#include "data/ChannelBinding.h"
#include "link/FoundPorts.h"
#include "widgets/GridControl.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The answers of the window tests to the window's questions: file dialogs
// answer from queues (an empty queue answers Cancel) unless `realDialogs` is
// set, and the serial ports found are only those a test puts in `ports`
// (never the machine's own).
class ScriptedChoices : public UserChoices
{
public:
    QStringList openAnswers;
    QStringList saveAnswers;
    QStringList importAnswers;
    QList<ExportChoice> exportAnswers;
    // Where imported channels go: from this queue, Replace when it is empty
    // (the dialog's default), unless `realPlacementDialog` is set.
    QList<std::optional<ImportPlacement>> placementAnswers;
    bool realPlacementDialog = false;
    bool realDialogs = false;

    // What the dialogs were asked with.
    int openAsked = 0;
    QStringList saveInitialPaths;
    QString exportSuggested;

    QList<FoundPort> ports;

    QString openPath(QWidget *parent, const QString &folder) override
    {
        ++openAsked;
        if (realDialogs)
            return UserChoices::openPath(parent, folder);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString savePath(QWidget *parent, const QString &folder, const QString &initialPath) override
    {
        saveInitialPaths << initialPath;
        if (realDialogs)
            return UserChoices::savePath(parent, folder, initialPath);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString importPath(QWidget *parent, Language language) override
    {
        if (realDialogs)
            return UserChoices::importPath(parent, language);
        return importAnswers.isEmpty() ? QString() : importAnswers.takeFirst();
    }
    std::optional<ImportPlacement> importPlacement(QWidget *parent, Language language, const QString &fileName,
                                                   int currentRow, int emptyRows) override
    {
        if (realPlacementDialog)
            return UserChoices::importPlacement(parent, language, fileName, currentRow, emptyRows);
        return placementAnswers.isEmpty() ? ImportPlacement{} : placementAnswers.takeFirst();
    }
    ExportChoice exportPath(QWidget *parent, Language language, const QString &initialPath) override
    {
        exportSuggested = initialPath;
        if (realDialogs)
            return UserChoices::exportPath(parent, language, initialPath);
        return exportAnswers.isEmpty() ? ExportChoice{} : exportAnswers.takeFirst();
    }
    QList<FoundPort> foundPorts() override { return ports; }
};

// The main window for the window tests: it asks ScriptedChoices, and its
// memory map can be counted instead of shown.
class ScriptedMain : public ScriptedChoices, public MainWindow
{
public:
    ScriptedMain(const AppSettings &settings, const AppPaths &paths) : MainWindow(settings, paths, this) {}

    // An action of the window by its object name ("saveAction", "undoTool"...).
    QAction *action(const char *name) const { return Named<QAction>(this, name); }
    // What the status bar's text panel says.
    QString status() const { return Named<QLabel>(this, "statusText")->text(); }

    bool countMemoryMap = false;
    int memoryMapOpened = 0;

    void openMemoryMap() override
    {
        if (countMemoryMap)
            ++memoryMapOpened;
        else
            MainWindow::openMemoryMap();
    }
};

// A program folder of its own for a window test: the factory image radio.dat
// and a Radio.INI whose caption is "Test CPS", in a temporary folder that also
// takes the windows' backups and recovery files. valid() is false when it
// could not be made.
class ProgramFolder
{
public:
    ProgramFolder()
    {
        m_valid = m_dir.isValid() && QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), path("radio.dat"))
                  && WriteIniValue(SetupSection(), QStringLiteral("SoftName"), QStringLiteral("Test CPS"),
                                   paths().settingsFile);
    }

    bool valid() const { return m_valid; }
    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    AppPaths paths() const { return AppPaths::inFolder(m_dir.path()); }
    // A main window of this folder, shown.
    std::unique_ptr<ScriptedMain> start() const
    {
        auto window = std::make_unique<ScriptedMain>(LoadSettings(paths().settingsFile), paths());
        window->show();
        return window;
    }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};
// A scripted window with its settings file in `folder` (caption "Test CPS",
// `language`, port 1), shown and active, with the data file `file` opened.
inline std::unique_ptr<ScriptedMain> StartScriptedMain(const QString &folder, Language language, const QString &file)
{
    writeFile(folder + QStringLiteral("/Radio.INI"), QByteArray("[Setup]\r\nSoftName=Test CPS\r\nLang=")
                                                         + (language == Language::Chinese ? "1" : "0")
                                                         + "\r\nPort=1\r\n");
    const AppPaths paths = AppPaths::inFolder(folder);
    auto w = std::make_unique<ScriptedMain>(LoadSettings(paths.settingsFile), paths);
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not active");
    if (!w->document()->openFile(file))
        qWarning("%s not opened", qPrintable(file));
    return w;
}

// Columns Rx Freq..BCL of a grid row as the grid shows them, joined by spaces:
// "446.00625 446.00625 None None Narrow Add Low Off".
inline QString RowCells(MainWindow &w, int row)
{
    QStringList texts;
    for (int col = ChannelColumn::RxFreq; col <= ChannelColumn::Lockout; ++col)
        texts << w.channelPage()->channelGrid()->TextMatrix(row, col);
    return texts.join(QLatin1Char(' '));
}
