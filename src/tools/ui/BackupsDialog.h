#pragma once

#include "foundation/Language.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;

// File > Backups...: the automatic backups of reads and writes, newest first,
// with date and time, read or write, number of channels and band. Open (or a
// double click) closes the dialog with the chosen backup, which the caller
// opens; Open Folder shows the folder in the file manager.
class BackupsDialog : public QDialog
{
    Q_OBJECT

public:
    BackupsDialog(const QString &folder, Language language, QWidget *owner = nullptr);

    // The backup chosen with Open; empty unless the dialog was accepted.
    QString chosenPath() const { return m_chosenPath; }

    QLabel *folderLabel = nullptr;
    QTreeWidget *backupList = nullptr;   // one row per backup; the path is each row's data
    QPushButton *cmdOpen = nullptr;
    QPushButton *cmdOpenFolder = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    // Shows the folder in the desktop's file manager (created first when missing).
    virtual void openFolder();

private:
    void fillList(Language language);
    void openChosen();

    QString m_folder;
    QString m_chosenPath;
};
