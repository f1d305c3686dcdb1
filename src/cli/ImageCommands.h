#pragma once

#include <QStringList>

// The commands that look at whole memory images: the comparison of two data
// files and the list of automatic backups. Each takes the words after its name
// and returns an ExitCode.
int RunDiff(const QStringList &args);
int RunBackups(const QStringList &args);
