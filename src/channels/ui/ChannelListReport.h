#pragma once

#include "foundation/Language.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// The result of an import or export of a channel list (or of a channel plan):
// a summary ("Imported 11 channels from /home/a/uhf.csv; 3 rows skipped; 2
// channels replaced, 5 deleted" and what the list below holds), one line per
// row skipped or channel left out and per note ("uhf.csv:11: 145.5 MHz is
// outside the band 400-480 MHz"), and OK. Without lines, the summary alone.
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
