/*
 * Adds two File actions through the Controller base. One shows the backups dialog and, if it is
 * accepted, opens the chosen backup through DocumentFile. The other asks for a data file and shows
 * it compared with the editor's memory image.
 */
#include "app/BackupController.h"

#include "app/DocumentFile.h"
#include "app/Editor.h"
#include "app/UserChoices.h"
#include "tools/ui/BackupsDialog.h"
#include "tools/ui/CompareDialog.h"

BackupController::BackupController(Editor &editor, AppSettings &settings, const QString &backupFolder,
                                   DocumentFile &document, QWidget *window)
    : Controller(editor, settings, window), m_backupFolder(backupFolder), m_document(document)
{
    backupsAction = addAction("backupsAction", Texts::fileBackups, {}, &BackupController::showBackups);
    compareAction = addAction("compareAction", Texts::fileCompare, {}, &BackupController::compare);
}

void BackupController::showBackups()
{
    BackupsDialog backups(m_backupFolder, language(), m_window);
    if (backups.exec() == QDialog::Accepted)
        m_document.openBackup(backups.chosenPath());
}

void BackupController::compare()
{
    // The open cell edit is committed first, so that the comparison includes what is still being
    // typed.
    m_editor.CommitEdits();
    const QString path = m_document.choices().openPath(m_window, m_document.dialogFolder());
    if (path.isEmpty())
        return;
    CompareDialog::Run(m_editor.image(), path, language(), m_settings.softName, m_window);
}
