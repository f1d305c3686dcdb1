#pragma once

#include "app/Controller.h"

class DocumentFile;

// File > Backups... and Compare with...: the automatic backups of reads and
// writes, one of them opened as an untitled document (after the question
// about unsaved changes, as File > Open asks); and the memory (pending edits
// taken) compared with a data file.
class BackupController : public Controller
{
    Q_OBJECT

public:
    BackupController(Editor &editor, AppSettings &settings, const QString &backupFolder, DocumentFile &document,
                     QWidget *window);

    QAction *backupsAction = nullptr;
    QAction *compareAction = nullptr;

private:
    void showBackups();
    void compare();

    QString m_backupFolder;
    DocumentFile &m_document;
};
