/*
 * Shows how the window's image differs from a data file. Run loads the file, turns CompareImages'
 * result into text lines with DescribeDifferences and opens the dialog modally; the constructor
 * only lays out a summary, the list of lines and a Close button.
 */
#include "tools/ui/CompareDialog.h"

#include "foundation/Texts.h"
#include "widgets/MessageBox.h"
#include "data/DataFile.h"
#include "tools/ImageDiff.h"

#include <QFileInfo>

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CompareDialog::CompareDialog(const QString &fileName, const QStringList &differences, Language language, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("compareDialog"));
    setWindowTitle(Tr(Texts::compareCaption, language).arg(fileName));

    // No lines give the "same" text; otherwise the count text with the number of lines filled in.
    summaryLabel = new QLabel(differences.isEmpty() ? Tr(Texts::compareSame, language)
                                                    : Tr(Texts::compareCount, language).arg(differences.size()),
                              this);
    differenceList = new QListWidget(this);
    differenceList->setAccessibleName(Tr(Texts::a11yDifferences, language));
    differenceList->setObjectName(QStringLiteral("differenceList"));
    differenceList->addItems(differences);
    // Hidden when there is nothing to list; the smaller size below then fits the summary alone.
    differenceList->setVisible(!differences.isEmpty());
    cmdClose = new QPushButton(Tr(Texts::compareClose, language), this);
    cmdClose->setDefault(true);
    // Close accepts rather than rejects; Run ignores the result either way.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summaryLabel);
    layout->addWidget(differenceList, 1);
    layout->addLayout(buttons);
    resize(differences.isEmpty() ? QSize(360, 100) : QSize(760, 420));
}

void CompareDialog::Run(const RadioData &image, const QString &path, Language language, const QString &caption,
                     QWidget *owner)
{
    RadioData other;
    QString reason;
    // A load failure ends here with a critical box titled `caption`; no dialog is built.
    if (!LoadDataFile(path, other, &reason)) {
        ShowMessage(owner, MsgIcon::Critical, MsgButtons::Ok, caption, reason);
        return;
    }
    const QStringList lines = DescribeDifferences(CompareImages(image, other, language), Texts::sidesCompare, language);
    // The title shows only the file's name, not its folder.
    CompareDialog compare(QFileInfo(path).fileName(), lines, language, owner);
    compare.exec();
}
