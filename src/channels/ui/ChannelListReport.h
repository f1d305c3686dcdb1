#pragma once

#include "foundation/Language.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// What an import or export of a channel list left out: a summary ("Imported 11
// channels from /home/a/uhf.csv; 3 rows skipped" and what the list below holds),
// one line per row skipped or channel left out and per note ("uhf.csv:11: 145.5
// MHz is outside the band 400-480 MHz"), and OK.
class ChannelListReport : public QDialog
{
    Q_OBJECT

public:
    ChannelListReport(const QString &caption, const QString &summary, const QStringList &lines, Language language,
                     QWidget *owner = nullptr);

    QLabel *summaryLabel = nullptr;
    QListWidget *lineList = nullptr;
    QPushButton *cmdOK = nullptr;
};
