/*
 * Manages which file the document is, and its loading and saving. Every load goes through
 * LoadDataFile, which shows the image in the editor and restarts the history. Every save goes
 * through SaveDataFile, which commits edits, writes the file, marks the history clean and makes
 * the path the current file. Commands that would drop the document call maybeSave first. Titled
 * paths are pushed into the recent list in the settings, from which the Recent Files menu is
 * rebuilt. captionChanged fires whenever the current file or the history's clean state changes.
 */
#include "app/DocumentFile.h"

#include "app/EditHistory.h"
#include "app/Editor.h"
#include "app/UserChoices.h"
#include "channels/ui/ChannelPage.h"
#include "data/DataFile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

DocumentFile::DocumentFile(Editor &editor, AppSettings &settings, const AppPaths &paths, UserChoices &choices,
                           QWidget *window)
    : Controller(editor, settings, window), m_paths(paths), m_choices(choices)
{
    newAction = addAction("newAction", Texts::fileNew, QKeySequence(Qt::CTRL | Qt::Key_N), &DocumentFile::newFile);
    openAction = addAction("openAction", Texts::fileOpen, QKeySequence(Qt::CTRL | Qt::Key_O), &DocumentFile::open);
    // The recent menu is parented to the window, not to this object; showRecentFiles fills it.
    recentMenu = new QMenu(window);
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    saveAction = addAction("saveAction", Texts::fileSave, QKeySequence(Qt::CTRL | Qt::Key_S), &DocumentFile::save);
    saveAsAction = addAction("saveAsAction", Texts::fileSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                             &DocumentFile::saveAs);
    // A change of clean state changes the caption's mark of unsaved changes, so it is forwarded as
    // captionChanged.
    connect(m_editor.history(), &EditHistory::cleanChanged, this, &DocumentFile::captionChanged);
}

void DocumentFile::showTexts()
{
    Controller::showTexts();
    recentMenu->setTitle(Tr(Texts::fileRecent, language()));
    // The menu is rebuilt so that the placeholder for an empty list is shown in the new language.
    showRecentFiles();
}

QString DocumentFile::shownName() const
{
    if (!m_currentFile.isEmpty())
        return QFileInfo(m_currentFile).fileName();
    return Tr(m_fromRadio ? Texts::untitledFromRadio : Texts::untitled, language());
}

bool DocumentFile::isModified() const
{
    return !m_editor.history()->isClean();
}

void DocumentFile::setCurrentFile(const QString &path, bool fromRadio)
{
    m_currentFile = path;
    // The origin counts only for an untitled document: setting a path always clears it.
    m_fromRadio = path.isEmpty() && fromRadio;
    emit captionChanged();
}

void DocumentFile::start()
{
    LoadDefaultFile();
    // The history restarts even when the factory image failed to load, so whatever the editor
    // holds becomes the clean base.
    m_editor.history()->restart();
}

bool DocumentFile::LoadDataFile(const QString &path)
{
    RadioData loaded;
    QString reason;
    // The file is read into a local image first, so a failed load leaves the editor's image as it
    // was.
    if (!::LoadDataFile(path, loaded, &reason)) {
        showMessage(MsgIcon::Critical, MsgButtons::Ok, reason);
        return false;
    }
    m_editor.showImage(loaded);
    // The loaded image becomes the history's new base; there is no undo back into the previous
    // document.
    m_editor.history()->restart();
    return true;
}

bool DocumentFile::LoadDefaultFile()
{
    return LoadDataFile(m_paths.factoryImage);
}

void DocumentFile::newFile()
{
    if (!maybeSave())
        return;
    if (!LoadDefaultFile())
        return;
    // The factory image is no file of the user's: Save asks for a name.
    setCurrentFile(QString());
    report(Texts::statusFactoryLoaded, QDir::toNativeSeparators(m_paths.factoryImage));
}

void DocumentFile::open()
{
    if (!maybeSave())
        return;
    // An empty path means the dialog was cancelled.
    const QString path = m_choices.openPath(m_window, dialogFolder());
    if (path.isEmpty())
        return;
    openFile(path);
}

bool DocumentFile::openFile(const QString &path)
{
    return openPath(path, true);
}

bool DocumentFile::openBackup(const QString &path)
{
    return maybeSave() && openPath(path, false);
}

bool DocumentFile::openPath(const QString &path, bool titled)
{
    // A pending cell edit is settled against the current document before that document can be
    // replaced.
    m_editor.channelPage()->CommitCellEdit();
    // A file that cannot be loaded takes nothing over: not the image, not the
    // name (the next Save would replace it).
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!LoadDataFile(absolute))
        return false;
    // An untitled open is how a backup comes in, so the next Save asks for a name instead of
    // writing over the backup.
    setCurrentFile(titled ? absolute : QString());
    report(Texts::statusOpened, QDir::toNativeSeparators(absolute));
    if (titled)
        rememberFile(absolute);
    return true;
}

void DocumentFile::takeFromRadio()
{
    setCurrentFile(QString(), true);
}

void DocumentFile::restore(const RadioData &image, const QString &file, bool fromRadio, bool modified)
{
    m_editor.showImage(image);
    m_editor.history()->restart();
    if (modified)
        m_editor.history()->markUnsaved();
    setCurrentFile(file, fromRadio);
}

void DocumentFile::openRecent(const QString &path)
{
    if (!maybeSave())
        return;
    // A failed open of a path that still exists keeps the path in the list; only a file that no
    // longer exists is dropped.
    if (!openFile(path) && !QFileInfo::exists(path)) {
        m_settings.recentFiles.removeAll(path);
        showRecentFiles();
    }
}

bool DocumentFile::save()
{
    if (m_currentFile.isEmpty())
        return saveAs();
    return SaveDataFile(m_currentFile);
}

bool DocumentFile::saveAs()
{
    // The edit is committed before the dialog opens, so the image written is the one the user saw.
    m_editor.channelPage()->CommitCellEdit();
    const QString path = m_choices.savePath(m_window, dialogFolder(), proposedPath());
    if (path.isEmpty())
        return false;
    return SaveDataFile(path);
}

QString DocumentFile::proposedPath() const
{
    // Only an untitled document read from the radio gets a made-up name: "radio-" plus today's
    // date as year-month-day. Any other document proposes its current file, which is empty for an
    // untitled one.
    if (!m_currentFile.isEmpty() || !m_fromRadio)
        return m_currentFile;
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return QDir(dialogFolder()).filePath(QStringLiteral("radio-%1.dat").arg(date));
}

bool DocumentFile::SaveDataFile(const QString &path)
{
    m_editor.CommitEdits();
    QString reason;
    if (!::SaveDataFile(path, m_editor.image(), &reason)) {
        // The old file is untouched (the save replaces it only when complete),
        // and the document keeps its name: the next Save goes where it went before.
        showMessage(MsgIcon::Critical, MsgButtons::Ok, reason);
        return false;
    }
    // The history is marked clean before setCurrentFile, so the captionChanged it emits already
    // sees the saved state.
    m_editor.history()->setClean();
    setCurrentFile(path);
    report(Texts::statusSaved, QDir::toNativeSeparators(path));
    // The recent list holds absolute paths, so the same file reached by two relative paths appears
    // only once.
    rememberFile(QFileInfo(path).absoluteFilePath());
    return true;
}

bool DocumentFile::maybeSave()
{
    // What is typed in an open cell editor counts as a change.
    m_editor.channelPage()->CommitCellEdit();
    if (!isModified())
        return true;
    const MsgResult answer =
        showMessage(MsgIcon::Question, MsgButtons::SaveDiscardCancel, Tr(Texts::askSaveChanges, language()));
    // Choosing Save returns what save returns, so a cancelled Save As or a failed save stops the
    // caller too.
    if (answer == MsgResult::Save)
        return save();
    // Any answer other than Save or Discard, such as Cancel, returns false.
    return answer == MsgResult::Discard;
}

QString DocumentFile::dialogFolder() const
{
    // Not the program's folder: that is where the factory image lives.
    if (!m_currentFile.isEmpty()) {
        const QFileInfo file(m_currentFile);
        if (file.dir().exists())
            return file.absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the system reports no documents folder or that folder
    // does not exist.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void DocumentFile::rememberFile(const QString &path)
{
    QStringList &recent = m_settings.recentFiles;
    // Removing the path first keeps each path once and moves a reopened one to the top. The oldest
    // entries are then trimmed from the end down to RecentFileCount.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > RecentFileCount)
        recent.removeLast();
    showRecentFiles();
}

void DocumentFile::showRecentFiles()
{
    recentMenu->clear();
    const QStringList &recent = m_settings.recentFiles;
    // Both bounds are checked, because a settings list longer than RecentFileCount is shown only
    // up to that count.
    for (int i = 0; i < recent.size() && i < RecentFileCount; ++i) {
        // "&1 /path/a.dat": the number is the access key; an "&" of the path is shown as it is.
        QString shown = QDir::toNativeSeparators(recent.at(i));
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString path = recent.at(i);
        // The path is captured by copy, so the entry still opens the right file after the list in
        // the settings changes.
        recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this, [this, path] { openRecent(path); });
    }
    // An empty list shows one disabled entry, so the menu is never blank.
    if (recent.isEmpty())
        recentMenu->addAction(Tr(Texts::recentEmpty, language()))->setEnabled(false);
}
