#include "tools/RecoveryFolder.h"

#include "foundation/OutsideText.h"
#include "foundation/SafeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>

namespace {

const QString Suffix = QStringLiteral(".recovery");
const QString LockSuffix = QStringLiteral(".lock");
const QString AsideSuffix = QStringLiteral(".unreadable");

// A recovery file is a few kilobytes; anything far larger is not one.
constexpr qint64 MaxRecoveryBytes = 64 * 1024;

// A lock that only a process that is gone gives up: never taken for its age,
// so an instance that has run for hours keeps its file.
std::unique_ptr<QLockFile> lockFor(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path + LockSuffix);
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

RecoveryFolder::RecoveryFolder(const QString &folder) : m_folder(folder) {}

RecoveryFolder::~RecoveryFolder() = default;

bool RecoveryFolder::claimOwnFile(QString *error)
{
    if (m_ownLock)
        return true;
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        *error = QStringLiteral("%1: the folder cannot be created").arg(EscapeOutsideText(m_folder));
        return false;
    }
    // Named for the start of this instance and its process; a name in use
    // (by a file or a lock) is never taken over.
    const QString stem = QDir(m_folder).filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                                                 + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()));
    for (int n = 1; n < 100; ++n) {
        const QString path = (n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n)) + Suffix;
        if (QFileInfo::exists(path) || QFileInfo::exists(path + LockSuffix))
            continue;
        auto lock = lockFor(path);
        if (!lock->tryLock(0))
            continue;
        m_ownPath = path;
        m_ownLock = std::move(lock);
        return true;
    }
    *error = QStringLiteral("%1: no recovery file can be locked").arg(EscapeOutsideText(m_folder));
    return false;
}

bool RecoveryFolder::save(const RecoveryDocument &document, QString *error)
{
    return claimOwnFile(error) && WriteFileSafely(m_ownPath, FormatRecovery(document), error);
}

void RecoveryFolder::discard()
{
    if (!m_ownPath.isEmpty())
        QFile::remove(m_ownPath);
}

QStringList RecoveryFolder::takeLeftFiles()
{
    if (m_folder.isEmpty())
        return {};
    QFileInfoList files =
        QDir(m_folder).entryInfoList({QLatin1Char('*') + Suffix}, QDir::Files | QDir::Hidden, QDir::Time);
    QStringList left;
    for (const QFileInfo &file : files) {
        const QString path = file.absoluteFilePath();
        if (path == m_ownPath || m_taken.count(path))
            continue;
        // Only a lock whose process is gone (or no lock at all) can be taken.
        auto lock = lockFor(path);
        if (!lock->tryLock(0))
            continue;
        m_taken[path] = std::move(lock);
        left << path;
    }
    return left;
}

bool RecoveryFolder::read(const QString &path, RecoveryDocument *document, QString *error)
{
    QByteArray text;
    return ReadRegularFile(path, MaxRecoveryBytes, &text, error) && ParseRecovery(text, document, error);
}

void RecoveryFolder::remove(const QString &path)
{
    QFile::remove(path);
    release(path);
}

QString RecoveryFolder::setAside(const QString &path)
{
    QString aside;
    for (int n = 1; n < 100; ++n) {
        const QString candidate = path + AsideSuffix + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n));
        if (QFileInfo::exists(candidate))
            continue;
        if (QFile::rename(path, candidate))
            aside = candidate;
        break;
    }
    release(path);
    return aside;
}

void RecoveryFolder::release(const QString &path)
{
    m_taken.erase(path);   // the lock is given up with its object
}
