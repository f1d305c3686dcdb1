/*
 * Builds the report dialog from top to bottom: a wrapping plain-text summary, the list of lines,
 * and a right-aligned default OK button that accepts. Its widgets are public members, and its size
 * depends on whether there are any lines.
 */
#include "channels/ui/ChannelListReport.h"

#include "foundation/Texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ChannelListReport::ChannelListReport(const QString &caption, const QString &summary, const QStringList &lines,
                                   Language language, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("channelListReport"));
    setWindowTitle(caption);

    summaryLabel = new QLabel(summary, this);
    summaryLabel->setWordWrap(true);
    // The lines quote the file; they are shown as text, never as markup.
    summaryLabel->setTextFormat(Qt::PlainText);
    lineList = new QListWidget(this);
    lineList->setAccessibleName(Tr(Texts::a11yReportLines, language));
    lineList->setObjectName(QStringLiteral("lineList"));
    // Each string becomes one list item, in the order given.
    lineList->addItems(lines);
    cmdOK = new QPushButton(Tr(Texts::reportOK, language), this);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summaryLabel);
    // Stretch factor 1 gives the list all the height the dialog gains.
    layout->addWidget(lineList, 1);
    layout->addLayout(buttons);
    // A result with nothing left out is the summary alone.
    if (lines.isEmpty()) {
        lineList->hide();
        // The height comes from the size hint, so the hidden list leaves no empty space.
        resize(480, sizeHint().height());
    } else {
        resize(640, 360);
    }
}
