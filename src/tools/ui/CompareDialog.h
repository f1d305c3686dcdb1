#pragma once

#include "foundation/Language.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class RadioData;

// File > Compare with...: the differences between the image in the window and
// a data file, one a line ("channel 12 Tx Freq: now 446.01250, file has
// 446.00000"), or that the two are the same.
class CompareDialog : public QDialog
{
    Q_OBJECT

public:
    CompareDialog(const QString &fileName, const QStringList &differences, Language language, QWidget *owner = nullptr);

    // Compares `image` with the data file at `path` and shows the dialog
    // modally; a file that cannot be loaded gives the critical box with the
    // reason (titled `caption`) instead.
    static void Run(const RadioData &image, const QString &path, Language language, const QString &caption,
                    QWidget *owner);

    QLabel *summaryLabel = nullptr;
    QListWidget *differenceList = nullptr;
    QPushButton *cmdClose = nullptr;
};
