#pragma once

#include "app/Controller.h"
#include "foundation/AppSettings.h"

#include <QString>

class QMenu;
class RadioData;
class UserChoices;

// The document's life as a file: which file it is (the current file, the path
// Save writes to; empty when the document is untitled), loading and saving it,
// the recently used files, and the question before unsaved changes are
// discarded. It is the one place that decides the file name and the clean
// state: a load restarts the history, a save marks it clean. Save only ever
// writes to a file the user opened or chose for this document: New, a Read and
// an opened backup make the document untitled, and a failed Open or Save As
// leaves everything as it was. Its actions are File > New, Open, Recent Files,
// Save and Save As.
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
    // True while the document is what a Read took from the radio, not yet saved.
    bool isFromRadio() const { return m_fromRadio; }
    // The file's name as the caption shows it: its name, "untitled", or
    // "untitled (read from radio)".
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
    // unsaved changes. The path becomes the current file only when it loads;
    // a file that cannot be loaded is reported and changes nothing. Returns success.
    bool openFile(const QString &path);
    // Asks about unsaved changes, then opens a backup as File > Open would,
    // but untitled, so that Save asks for a name instead of changing the backup.
    bool openBackup(const QString &path);
    // A Read replaced the memory: the document is untitled (read from radio)
    // and Save asks for a name.
    void takeFromRadio();
    // A document given back after a crash: its image (band limits decoded),
    // its file name and origin, with a fresh history that is clean unless
    // `modified`.
    void restore(const RadioData &image, const QString &file, bool fromRadio, bool modified);
    // File > Recent Files: asks about unsaved changes, then opens `path`; a
    // file that is gone leaves the list.
    void openRecent(const QString &path);
    // File > Save: the current file, or Save As when there is none.
    bool save();
    // File > Save As: the image saved to a path chosen in the dialog, which
    // then becomes the current file. False when cancelled or the save failed;
    // a failed save changes nothing (the file name stays as it was).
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
    // The document's identity: the file Save writes to (empty: untitled) and
    // whether an untitled document came from the radio.
    void setCurrentFile(const QString &path, bool fromRadio = false);
    // Loads a data file into the editor, with a fresh history; on failure
    // shows the critical box with the reason and changes nothing. Returns success.
    bool LoadDataFile(const QString &path);
    // LoadDataFile of the factory image radio.dat.
    bool LoadDefaultFile();
    // Loads `path`; when it loaded, the document is that file (`titled`,
    // remembered in Recent Files) or untitled.
    bool openPath(const QString &path, bool titled);
    // The path Save As proposes: the current file, or for a memory read from
    // the radio radio-YYYY-MM-DD.dat in the folder the dialog starts in.
    QString proposedPath() const;
    // Commits the edits and writes the image to `path` (atomically), which
    // then is the current file; on failure shows the critical box with the
    // reason and changes nothing else. Returns success.
    bool SaveDataFile(const QString &path);
    void rememberFile(const QString &path);
    void showRecentFiles();

    AppPaths m_paths;
    UserChoices &m_choices;
    QString m_currentFile;
    bool m_fromRadio = false;
};
