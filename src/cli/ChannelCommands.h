#pragma once

#include <QStringList>

// The commands that work on data files. Each takes the words after its name and
// returns an ExitCode.
int RunShow(const QStringList &args);
int RunExport(const QStringList &args);
int RunImport(const QStringList &args);
// Needs a QGuiApplication (fmcps-cli makes one for it, on the offscreen platform).
int RunPrint(const QStringList &args);
