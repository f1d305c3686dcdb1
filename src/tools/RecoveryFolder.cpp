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
#include <utility>
#include <vector>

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
    auto lock = std::make_unique<QLockFile>(RecoveryFolder::lockPath(path));
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

RecoveryFolder::RecoveryFolder(const QString &folder) : m_folder(folder) {}

RecoveryFolder::~RecoveryFolder() = default;

QString RecoveryFolder::lockPath(const QString &path)
{
    return path + LockSuffix;
}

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
        const QFileInfo lockInfo(lockPath(path));
        if (QFileInfo::exists(path) || lockInfo.exists() || lockInfo.isSymLink())
            continue;
        auto lock = lockFor(path);
        if (lock->tryLock(0)) {
            m_ownPath = path;
            m_ownLock = std::move(lock);
            return true;
        }
        // A name another instance took meanwhile: the next one. Anything
        // else fails for every name alike.
        if (lock->error() != QLockFile::LockFailedError) {
            *error = lock->error() == QLockFile::PermissionError
                         ? QStringLiteral("%1: the folder cannot be written").arg(EscapeOutsideText(m_folder))
                         : QStringLiteral("%1: no lock file can be written there (is the disk full?)")
                               .arg(EscapeOutsideText(m_folder));
            return false;
        }
    }
    *error = QStringLiteral("%1: no recovery file can be locked").arg(EscapeOutsideText(m_folder));
    return false;
}

bool RecoveryFolder::checkOwnFile(QString *error)
{
    if (m_ownLock)
        return true;
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        *error = QStringLiteral("%1: the folder cannot be created").arg(EscapeOutsideText(m_folder));
        return false;
    }
    // A small file written and removed again, as big as a lock: a read-only
    // folder or a full disk refuses it as it would the lock and the file.
    // Not a lock itself, which the system is made to sync to the disk: this
    // runs before the window's first paint.
    QFile probe(QDir(m_folder).filePath(QStringLiteral(".probe-%1").arg(QCoreApplication::applicationPid())));
    const bool written = probe.open(QIODevice::WriteOnly | QIODevice::Truncate)
                         && probe.write(QByteArray(64, '\n')) == 64 && probe.flush();
    const QString reason = probe.errorString();
    probe.close();
    probe.remove();
    if (!written) {
        *error = QStringLiteral("%1: no file can be written there (%2)").arg(EscapeOutsideText(m_folder), reason);
        return false;
    }
    return true;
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

QStringList RecoveryFolder::leftFiles() const
{
    if (m_folder.isEmpty())
        return {};
    // Sorted here, each file's time read once: QDir's own sort by time
    // compares local times, which took a quarter of a second for 1,000 files.
    std::vector<std::pair<qint64, QString>> files;
    for (const QFileInfo &file :
         QDir(m_folder).entryInfoList({QLatin1Char('*') + Suffix}, QDir::Files | QDir::Hidden, QDir::Unsorted)) {
        const QString path = file.absoluteFilePath();
        if (path != m_ownPath && !m_taken.count(path))
            files.emplace_back(file.lastModified().toMSecsSinceEpoch(), path);
    }
    // Newest first; files of the same time by name.
    std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QStringList left;
    for (const auto &file : files)
        left << file.second;
    return left;
}

LockClaim RecoveryFolder::take(const QString &path)
{
    if (m_taken.count(path))
        return LockClaim::Taken;
    if (path == m_ownPath)
        return LockClaim::Held;
    auto lock = lockFor(path);
    const LockClaim claim = TakeLockFile(*lock, 0);
    if (claim == LockClaim::Taken)
        m_taken[path] = std::move(lock);
    return claim;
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
