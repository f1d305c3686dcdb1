#include "app/DocumentFile.h"

#include "app/EditHistory.h"
#include "app/Editor.h"
#include "app/UserChoices.h"
#include "channels/ui/ChannelPage.h"
#include "data/DataFile.h"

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
    recentMenu = new QMenu(window);
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    saveAction = addAction("saveAction", Texts::fileSave, QKeySequence(Qt::CTRL | Qt::Key_S), &DocumentFile::save);
    saveAsAction = addAction("saveAsAction", Texts::fileSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                             &DocumentFile::saveAs);
    connect(m_editor.history(), &EditHistory::cleanChanged, this, &DocumentFile::captionChanged);
}

void DocumentFile::showTexts()
{
    Controller::showTexts();
    recentMenu->setTitle(Tr(Texts::fileRecent, language()));
    showRecentFiles();
}

QString DocumentFile::shownName() const
{
    return m_currentFile.isEmpty() ? Tr(Texts::untitled, language()) : QFileInfo(m_currentFile).fileName();
}

bool DocumentFile::isModified() const
{
    return !m_editor.history()->isClean();
}

void DocumentFile::setCurrentFile(const QString &path)
{
    m_currentFile = path;
    emit captionChanged();
}

void DocumentFile::start()
{
    LoadDefaultFile();
    m_editor.history()->restart();
}

bool DocumentFile::LoadDataFile(const QString &path)
{
    RadioData loaded;
    QString reason;
    if (!::LoadDataFile(path, loaded, &reason)) {
        showMessage(MsgIcon::Critical, MsgButtons::Ok, reason);
        return false;
    }
    m_editor.showImage(loaded);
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
    if (LoadDefaultFile())
        report(Texts::statusFactoryLoaded, QDir::toNativeSeparators(m_paths.factoryImage));
}

void DocumentFile::open()
{
    if (!maybeSave())
        return;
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
    if (!openPath(path, false))
        return false;
    setCurrentFile(QString());
    return true;
}

bool DocumentFile::openPath(const QString &path, bool remember)
{
    m_editor.channelPage()->CommitCellEdit();
    // Save writes to the chosen file even when it could not be loaded.
    setCurrentFile(QFileInfo(path).absoluteFilePath());
    if (!LoadDataFile(m_currentFile))
        return false;
    report(Texts::statusOpened, QDir::toNativeSeparators(m_currentFile));
    if (remember)
        rememberFile(m_currentFile);
    return true;
}

void DocumentFile::openRecent(const QString &path)
{
    if (!maybeSave())
        return;
    if (!openFile(path) && !QFileInfo::exists(path)) {
        m_settings.recentFiles.removeAll(path);
        showRecentFiles();
    }
}

bool DocumentFile::save()
{
    if (m_currentFile.isEmpty())
        return saveAs();
    return SaveDataFile();
}

bool DocumentFile::saveAs()
{
    m_editor.channelPage()->CommitCellEdit();
    const QString path = m_choices.savePath(m_window, dialogFolder(), m_currentFile);
    if (path.isEmpty())
        return false;
    setCurrentFile(path);
    return SaveDataFile();
}

bool DocumentFile::SaveDataFile()
{
    m_editor.CommitEdits();
    QString reason;
    if (!::SaveDataFile(m_currentFile, m_editor.image(), &reason)) {
        // The old file is untouched: the save replaces it only when complete.
        showMessage(MsgIcon::Critical, MsgButtons::Ok, reason);
        return false;
    }
    m_editor.history()->setClean();
    report(Texts::statusSaved, QDir::toNativeSeparators(m_currentFile));
    rememberFile(QFileInfo(m_currentFile).absoluteFilePath());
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
    if (answer == MsgResult::Save)
        return save();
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
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void DocumentFile::rememberFile(const QString &path)
{
    QStringList &recent = m_settings.recentFiles;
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
    for (int i = 0; i < recent.size() && i < RecentFileCount; ++i) {
        // "&1 /path/a.dat": the number is the access key; an "&" of the path is shown as it is.
        QString shown = QDir::toNativeSeparators(recent.at(i));
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString path = recent.at(i);
        recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this, [this, path] { openRecent(path); });
    }
    if (recent.isEmpty())
        recentMenu->addAction(Tr(Texts::recentEmpty, language()))->setEnabled(false);
}
