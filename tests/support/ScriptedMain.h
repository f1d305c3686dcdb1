#pragma once

#include "app/MainWindow.h"
#include "link/FoundPorts.h"

#include <QList>
#include <QStringList>

// The main window for the window tests: its file dialogs answer from queues
// (an empty queue answers Cancel) unless `realDialogs` is set, it finds only
// the serial ports a test puts in `ports` (never the machine's own), and its
// memory map can be counted instead of shown.
class ScriptedMain : public MainWindow
{
public:
    using MainWindow::ExportChoice;
    using MainWindow::MainWindow;

    QStringList openAnswers;
    QStringList saveAnswers;
    QStringList importAnswers;
    QList<ExportChoice> exportAnswers;
    bool realDialogs = false;

    // What the dialogs were asked with.
    int openAsked = 0;
    QStringList saveInitialPaths;
    QString exportSuggested;

    QList<FoundPort> ports;
    bool countMemoryMap = false;
    int memoryMapOpened = 0;

    void openMemoryMap() override
    {
        if (countMemoryMap)
            ++memoryMapOpened;
        else
            MainWindow::openMemoryMap();
    }

protected:
    QString chooseOpenPath() override
    {
        ++openAsked;
        if (realDialogs)
            return MainWindow::chooseOpenPath();
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString chooseSavePath(const QString &initialPath) override
    {
        saveInitialPaths << initialPath;
        if (realDialogs)
            return MainWindow::chooseSavePath(initialPath);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString chooseImportPath() override
    {
        if (realDialogs)
            return MainWindow::chooseImportPath();
        return importAnswers.isEmpty() ? QString() : importAnswers.takeFirst();
    }
    ExportChoice chooseExportPath(const QString &initialPath) override
    {
        exportSuggested = initialPath;
        if (realDialogs)
            return MainWindow::chooseExportPath(initialPath);
        return exportAnswers.isEmpty() ? ExportChoice{} : exportAnswers.takeFirst();
    }
    QList<FoundPort> foundPorts() const override { return ports; }
};
