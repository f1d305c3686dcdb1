#pragma once

#include "app/Controller.h"
#include "foundation/AppSettings.h"

#include <QString>

class QMenu;
class UserChoices;

// The document's life as a file: which file it is (the current file, the path
// Save writes to; empty when none), loading and saving it, the recently used
// files, and the question before unsaved changes are discarded. It is the one
// place that decides the file name and the clean state: a load restarts the
// history, a save marks it clean. Its actions are File > New, Open, Recent
// Files, Save and Save As.
class DocumentFile : public Controller
{
    Q_OBJECT

public:
    DocumentFile(Editor &editor, AppSettings &settings, const AppPaths &paths, UserChoices &choices,
                 QWidget *window);

    QAction *newAction = nullptr;
    QAction *openAction = nullptr;
    QMenu *recentMenu = nullptr;
    QAction *saveAction = nullptr;
    QAction *saveAsAction = nullptr;

    QString currentFile() const { return m_currentFile; }
    // The file's name as the caption shows it: its name, or "untitled".
    QString shownName() const;
    // True while the document holds changes that are not saved.
    bool isModified() const;

    // Start-up: the factory image radio.dat, with a fresh history; a missing
    // one is reported and leaves the memory empty.
    void start();
    // File > New: asks about unsaved changes, then loads the factory image.
    void newFile();
    // File > Open: asks about unsaved changes, then a file chosen in the dialog.
    void open();
    // Opens `path` as File > Open does after its dialog, without asking about
    // unsaved changes (start-up with a file to open). The path becomes the
    // current file even when it cannot be loaded. Returns success.
    bool openFile(const QString &path);
    // Opens a backup as File > Open would, but with no current file, so that
    // Save asks for a name instead of changing the backup.
    bool openBackup(const QString &path);
    // File > Recent Files: asks about unsaved changes, then opens `path`; a
    // file that is gone leaves the list.
    void openRecent(const QString &path);
    // File > Save: the current file, or Save As when there is none.
    bool save();
    // File > Save As: a path chosen in the dialog becomes the current file
    // and is saved. False when cancelled or the save failed.
    bool saveAs();
    // When the document holds unsaved changes: asks Save, Don't Save or Cancel.
    // True when the caller may go on (saved, discarded or nothing to save).
    bool maybeSave();

    // Where the file dialogs start: the current file's folder, else the
    // user's documents folder.
    QString dialogFolder() const;
    UserChoices &choices() const { return m_choices; }

    void showTexts() override;

signals:
    // The caption's file name or its mark of unsaved changes changed.
    void captionChanged();

private:
    void setCurrentFile(const QString &path);
    // Loads a data file into the editor, with a fresh history; on failure
    // shows the critical box with the reason and changes nothing. Returns success.
    bool LoadDataFile(const QString &path);
    // LoadDataFile of the factory image radio.dat.
    bool LoadDefaultFile();
    bool openPath(const QString &path, bool remember);
    // Commits the edits and writes the image to the current file (atomically);
    // on failure shows the critical box with the reason. Returns success.
    bool SaveDataFile();
    void rememberFile(const QString &path);
    void showRecentFiles();

    AppPaths m_paths;
    UserChoices &m_choices;
    QString m_currentFile;
};
