#pragma once

#include "foundation/LockFiles.h"
#include "tools/RecoveryFile.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class QLockFile;

// The folder of recovery files. Each running instance of the program keeps its
// own file, NAME.recovery, and holds the lock NAME.recovery.lock (a QLockFile)
// for as long as it runs, so that no other instance takes the file. A file
// whose lock is stale (the process that held it is gone) or missing was left
// by an instance that did not end normally: a crash, a power cut, a kill.
class RecoveryFolder
{
public:
    // Nothing is created until the first save; an empty `folder` keeps no files.
    explicit RecoveryFolder(const QString &folder);
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder &) = delete;
    RecoveryFolder &operator=(const RecoveryFolder &) = delete;

    QString folder() const { return m_folder; }

    // This instance's file, written whole or not at all (its lock is taken at
    // the first save). False, with the reason in `error`, when it cannot be.
    bool save(const RecoveryDocument &document, QString *error);
    // Removes this instance's file (saved, discarded, a normal exit).
    void discard();
    // This instance's file; empty before the first save.
    QString ownPath() const { return m_ownPath; }

    // Whether this instance's file can be kept: the folder made and a small
    // file written there and removed again (the lock and the file are made at
    // the first save). False, with the reason in `error`, on a read-only
    // folder or a full disk, so that the user learns it before any change
    // relies on it.
    bool checkOwnFile(QString *error);

    // The recovery files other than this instance's and those it holds,
    // newest first: their names only, nothing opened or locked, so that a
    // folder of many left files costs one listing before the first question.
    QStringList leftFiles() const;

    // Takes the file at `path` for this object when no live instance holds
    // its lock (TakeLockFile judges what stands there), so that no other
    // instance offers it at the same time, until it is left with remove(),
    // setAside() or release().
    LockClaim take(const QString &path);
    // Reads a recovery file; false with the reason when it cannot be used.
    static bool read(const QString &path, RecoveryDocument *document, QString *error);
    // A left file whose content is restored or discarded: removed.
    void remove(const QString &path);
    // A left file that cannot be read: renamed to PATH.unreadable (or
    // PATH.unreadable-2...) so it is kept but not offered again. Returns the
    // new path; empty when it could not be renamed.
    QString setAside(const QString &path);
    // A left file kept for the next start.
    void release(const QString &path);

    // The lock file of the recovery file at `path`.
    static QString lockPath(const QString &path);

private:
    bool claimOwnFile(QString *error);

    QString m_folder;
    QString m_ownPath;
    std::unique_ptr<QLockFile> m_ownLock;
    std::map<QString, std::unique_ptr<QLockFile>> m_taken;
};
