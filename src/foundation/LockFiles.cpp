#include "foundation/LockFiles.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <cstdlib>

namespace {

// Removes what stands at a lock's path and is no lock file; false when it
// cannot be removed (a folder with files in it).
bool clearNonLock(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);   // the link, not what it names
    if (!info.exists() || info.isFile())
        return true;
    return info.isDir() ? QDir().rmdir(path) : QFile::remove(path);
}

// How often a lock held by a live process is asked for again.
constexpr unsigned long RetryMs = 5;

// A lock is made and written in one go; one that names no process this long
// after it was last written was not just being made.
constexpr qint64 GraceMs = 2000;

// Whether the lock file names no process (empty, garbled) and was written
// more than GraceMs ago (or ahead of the clock): it is no lock being made
// at this moment, whose holder has not written it yet.
bool isGarbledSinceGrace(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString program;
    if (lock.getLockInfo(&pid, &host, &program))
        return false;   // judged by its process already
    const QDateTime written = QFileInfo(lock.fileName()).lastModified();
    return written.isValid() && std::abs(written.msecsTo(QDateTime::currentDateTime())) > GraceMs;
}

} // namespace

LockClaim TakeLockFile(QLockFile &lock, int waitMs)
{
    const QString path = lock.fileName();
    if (!clearNonLock(path))
        return LockClaim::NotALock;
    if (lock.tryLock(0))
        return LockClaim::Taken;
    if (lock.error() != QLockFile::LockFailedError)
        return LockClaim::Blocked;
    if (isGarbledSinceGrace(lock)) {
        // The stale-lock removal locks the file first, and fails while its
        // holder lives; a lock can only be cleared where it can be written.
        const QFileInfo info(path);
        if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
            return LockClaim::Blocked;
        if (lock.removeStaleLockFile() || !QFileInfo::exists(path)) {
            if (lock.tryLock(0))
                return LockClaim::Taken;
            if (lock.error() != QLockFile::LockFailedError)
                return LockClaim::Blocked;
        }
    }
    // A holder's work under a lock takes milliseconds: asked again at that
    // pace, not at QLockFile's own, which first waits 100 ms.
    const QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        QThread::msleep(RetryMs);
        if (lock.tryLock(0))
            return LockClaim::Taken;
        if (lock.error() != QLockFile::LockFailedError)
            return LockClaim::Blocked;
    }
    return LockClaim::Held;
}
