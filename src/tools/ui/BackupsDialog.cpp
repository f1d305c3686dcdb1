/*
 * Lists the backups of a folder, one row per backup, and lets the user pick one to open or show
 * the folder. The constructor builds the widgets, connects Open and the list's activation to
 * openChosen, and fills the list once. Each row keeps its backup's path as the first column's
 * UserRole data; openChosen reads it back into m_chosenPath before accept(), which is the only way
 * the dialog is accepted.
 */
#include "tools/ui/BackupsDialog.h"

#include "foundation/Texts.h"
#include "data/DataFile.h"
#include "tools/BackupStore.h"
#include "tools/ShownImage.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

BackupsDialog::BackupsDialog(const QString &folder, Language language, QWidget *owner)
    : QDialog(owner), m_folder(folder)
{
    setObjectName(QStringLiteral("backupsDialog"));
    setWindowTitle(Tr(Texts::backupsCaption, language));

    folderLabel = new QLabel(Tr(Texts::backupsFolder, language).arg(QDir::toNativeSeparators(folder)), this);
    folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folderLabel->setWordWrap(true);

    backupList = new QTreeWidget(this);
    backupList->setObjectName(QStringLiteral("backupList"));
    backupList->setRootIsDecorated(false);
    backupList->setUniformRowHeights(true);
    backupList->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList headers;
    for (const BiText &title : Texts::backupsHeader)
        headers << Tr(title, language);
    backupList->setHeaderLabels(headers);

    cmdOpen = new QPushButton(Tr(Texts::backupsOpen, language), this);
    cmdOpenFolder = new QPushButton(Tr(Texts::backupsOpenFolder, language), this);
    cmdClose = new QPushButton(Tr(Texts::backupsClose, language), this);
    // Open is the default button, so Enter elsewhere in the dialog opens the current row.
    cmdOpen->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOpen);
    buttons->addWidget(cmdOpenFolder);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel);
    layout->addWidget(backupList, 1);
    layout->addLayout(buttons);

    connect(cmdOpen, &QPushButton::clicked, this, &BackupsDialog::openChosen);
    // Activating a row does the same as Open, through the same method.
    connect(backupList, &QTreeWidget::itemActivated, this, &BackupsDialog::openChosen);
    connect(cmdOpenFolder, &QPushButton::clicked, this, &BackupsDialog::openFolder);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // Filled after the buttons exist, since fillList enables or disables cmdOpen.
    fillList(language);
    resize(620, 420);
}

void BackupsDialog::fillList(Language language)
{
    // Rows follow the order list() gives; each file is loaded here to count its channels and read
    // its band, so the time grows with the number of backups.
    for (const BackupEntry &entry : BackupStore(m_folder).list()) {
        RadioData image;
        QString error;
        const bool readable = LoadDataFile(entry.path, image, &error);
        // ShowImage runs even when the load failed; its result is only shown when `readable` is
        // true.
        const ShownImage shown = ShowImage(image, language);
        auto *item = new QTreeWidgetItem(backupList);
        item->setText(0, entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        item->setText(1, Tr(BackupKindWord(entry.kind), language));
        item->setText(2, readable ? QString::number(ShownChannelCount(shown)) : QStringLiteral("?"));
        item->setText(3, readable ? ShownBand(shown) : QStringLiteral("?"));
        item->setData(0, Qt::UserRole, entry.path);
        // A readable backup's tooltip is its path; an unreadable one's is the load error, which
        // explains the "?" in its row.
        item->setToolTip(0, readable ? QDir::toNativeSeparators(entry.path) : error);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (backupList->topLevelItemCount() == 0) {
        // The placeholder has no flags, so it cannot be selected, and no path data, so openChosen
        // ignores it.
        auto *item = new QTreeWidgetItem(backupList, QStringList{Tr(Texts::backupsNone, language)});
        item->setFlags(Qt::NoItemFlags);
    } else {
        // Only this branch sets a current item, so Open is enabled only when backups are listed.
        backupList->setCurrentItem(backupList->topLevelItem(0));
    }
    for (int column = 0; column < backupList->columnCount(); ++column)
        backupList->resizeColumnToContents(column);
    cmdOpen->setEnabled(backupList->currentItem() != nullptr);
}

void BackupsDialog::openChosen()
{
    const QTreeWidgetItem *item = backupList->currentItem();
    // No current row, or a row without path data, gives an empty path and nothing happens.
    const QString path = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (path.isEmpty())
        return;
    m_chosenPath = path;
    accept();
}

void BackupsDialog::openFolder()
{
    // Created first so a folder with no backups yet can still be shown; neither result is checked.
    QDir().mkpath(m_folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_folder));
}
