#include "foundation/SafeFile.h"

#include "foundation/OutsideText.h"
#include "foundation/SystemPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace {

// Links that lead on to further links; more than this is taken as a loop.
constexpr int MaxLinkDepth = 32;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// An empty path names no file; Qt would only warn about it.
const QString EmptyPathText = QStringLiteral("no file name given (the path is empty)");

// "PATH is a folder, not a file" and the like, for anything but a regular file.
QString notAFile(const QString &path, PathKind kind)
{
    const QString shown = EscapeOutsideText(path);
    if (kind == PathKind::Folder)
        return QStringLiteral("%1 is a folder, not a file").arg(shown);
    return QStringLiteral("%1 is %2, not a regular file").arg(shown, PathKindText(kind));
}

QString platformError(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(EscapeOutsideText(path), reason);
}

#ifdef Q_OS_UNIX
PathKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return PathKind::RegularFile;
    if (S_ISDIR(mode))
        return PathKind::Folder;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return PathKind::Device;
    if (S_ISFIFO(mode))
        return PathKind::Fifo;
    if (S_ISSOCK(mode))
        return PathKind::Socket;
    return PathKind::Other;
}

// The system's reason for the last failed call.
QString lastSystemError()
{
    return qt_error_string(errno);
}

bool statPath(const QString &path, struct stat *st)
{
    return !path.isEmpty() && ::stat(SystemPathBytes(path).constData(), st) == 0;
}

// Writable for this process, and not marked read-only: root may write any
// file, but a file without a write bit was made read-only on purpose.
bool mayWrite(const QString &path)
{
    struct stat st {};
    return statPath(path, &st) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0
           && ::access(SystemPathBytes(path).constData(), W_OK) == 0;
}

// The folder that holds the link-free `target`, as the system names it.
QString folderOf(const QString &target)
{
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : target.left(slash);
}

// A new file beside `target` that only this call created, opened for writing;
// -1 with errno set when none can be made.
int createTemporaryBeside(const QByteArray &target, mode_t mode, QByteArray *temporary)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(6, 'x');
        for (char &c : suffix)
            c = Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        *temporary = target + '.' + suffix;
        const int fd = ::open(temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        // A short write is retried so that the system names the failure
        // (a full disk, a file-size limit).
        const ssize_t chunk = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk == 0)
            errno = EIO;
        if (chunk <= 0)
            return false;
        written += chunk;
    }
    return true;
}

// Writes a new file beside `target` and renames it over `target`, so that the
// old file stays whole until the new one is. The new file takes the old one's
// permissions (and, for root, its owner); a file that is new gets the usual
// ones (0666 less the umask).
bool replaceFile(const QString &path, const QString &target, const QByteArray &bytes, QString *error)
{
    const QByteArray native = SystemPathBytes(target);
    struct stat old {};
    const bool replacing = ::stat(native.constData(), &old) == 0;
    QByteArray temporary;
    // Private until it has the old file's permissions.
    const int fd = createTemporaryBeside(native, replacing ? S_IRUSR | S_IWUSR : 0666, &temporary);
    if (fd < 0) {
        setError(error, platformError(path, lastSystemError()));
        return false;
    }
    bool ok = true;
    if (replacing) {
        // The owner is kept where root can keep it; where it cannot (a file
        // system without owners), the file is still written.
        if (::geteuid() == 0 && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // nothing to add: the content and the mode are what matter
        }
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && writeAll(fd, bytes);
    // The data is on the disk before the name points at it; a file system
    // that cannot sync is no failure.
    if (ok)
        (void)::fsync(fd);
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.constData(), native.constData()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.constData());
        setError(error, platformError(path, qt_error_string(failure)));
        return false;
    }
    return true;
}
#else
bool mayWrite(const QString &path)
{
    return QFileInfo(path).isWritable();
}

QString folderOf(const QString &target)
{
    return QFileInfo(target).absolutePath();
}

bool replaceFile(const QString &path, const QString &target, const QByteArray &bytes, QString *error)
{
    // Unbuffered, so that a failing write fails here and is never committed
    // as a cut file.
    QSaveFile file(target);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 written = 0; ok && written < bytes.size();) {
        const qint64 chunk = file.write(bytes.constData() + written, bytes.size() - written);
        ok = chunk > 0;
        written += chunk;
    }
    if (ok && file.commit())
        return true;
    setError(error, platformError(path, file.errorString()));
    file.cancelWriting();
    return false;
}
#endif

// The folder as a message names it: absolute, as the user would look for it.
QString shownFolder(const QString &folder)
{
    const QString absolute = QDir::isAbsolutePath(folder) ? folder : QDir::currentPath() + QLatin1Char('/') + folder;
    return EscapeOutsideText(QDir::cleanPath(absolute));
}

// The path a chain of links ends at (`path` itself when it is no link), or
// nothing when the chain loops.
bool finalTarget(const QString &path, QString *target, QString *error)
{
    if (path.isEmpty()) {
        setError(error, EmptyPathText);
        return false;
    }
    QString current = path;
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        const std::optional<QString> next = LinkTarget(current);
        if (!next) {
            *target = current;
            return true;
        }
        current = *next;
    }
    setError(error, QStringLiteral("%1: too many levels of links").arg(EscapeOutsideText(path)));
    return false;
}

// The checks of CheckOutputFile on the link-free `target` of `path`.
bool checkTarget(const QString &path, const QString &target, QString *error)
{
    const PathKind kind = KindOfPath(target);
    if (kind != PathKind::Missing && kind != PathKind::RegularFile) {
        setError(error, notAFile(path, kind) + QStringLiteral("; it was left as it is"));
        return false;
    }
    if (kind == PathKind::RegularFile && !mayWrite(target)) {
        setError(error, QStringLiteral("%1 is read-only").arg(EscapeOutsideText(path)));
        return false;
    }
    // The new content goes to a temporary file beside the target first.
    const QString folder = folderOf(target);
    const PathKind folderKind = KindOfPath(folder);
    if (folderKind == PathKind::Missing) {
        setError(error, QStringLiteral("%1: the folder %2 does not exist").arg(EscapeOutsideText(path), shownFolder(folder)));
        return false;
    }
    if (folderKind != PathKind::Folder) {
        setError(error, QStringLiteral("%1: %2 is not a folder").arg(EscapeOutsideText(path), shownFolder(folder)));
        return false;
    }
    if (!mayWrite(folder)) {
        setError(error, QStringLiteral("%1: the folder %2 cannot be written").arg(EscapeOutsideText(path), shownFolder(folder)));
        return false;
    }
    return true;
}

} // namespace

PathKind KindOfPath(const QString &path)
{
    if (path.isEmpty())
        return PathKind::Missing;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (!statPath(path, &st))
        return PathKind::Missing;
    return kindOfMode(st.st_mode);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return PathKind::Missing;
    if (info.isDir())
        return PathKind::Folder;
    return info.isFile() ? PathKind::RegularFile : PathKind::Other;
#endif
}

QString PathKindText(PathKind kind)
{
    switch (kind) {
    case PathKind::Missing:
        return QStringLiteral("missing");
    case PathKind::RegularFile:
        return QStringLiteral("a regular file");
    case PathKind::Folder:
        return QStringLiteral("a folder");
    case PathKind::Device:
        return QStringLiteral("a device");
    case PathKind::Fifo:
        return QStringLiteral("a named pipe (FIFO)");
    case PathKind::Socket:
        return QStringLiteral("a socket");
    case PathKind::Other:
        break;
    }
    return QStringLiteral("something other than a file");
}

std::optional<QString> LinkTarget(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = SystemPathBytes(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return std::nullopt;
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(native.constData(), buffer, sizeof buffer);
    if (length < 0)
        return std::nullopt;
    QByteArray target(buffer, int(length));
    const qsizetype slash = native.lastIndexOf('/');
    if (!target.startsWith('/') && slash >= 0)
        target = native.left(slash + 1) + target;
    return PathFromSystem(target);
#else
    const QFileInfo info(path);
    return info.isSymLink() ? std::optional<QString>(info.symLinkTarget()) : std::nullopt;
#endif
}

std::optional<qint64> RegularFileSize(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (!statPath(path, &st) || !S_ISREG(st.st_mode))
        return std::nullopt;
    return qint64(st.st_size);
#else
    const QFileInfo info(path);
    return info.isFile() ? std::optional<qint64>(info.size()) : std::nullopt;
#endif
}

bool ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error, bool *wrongKind)
{
    const auto fail = [&](const QString &text, bool ofWrongKind) {
        setError(error, text);
        if (wrongKind)
            *wrongKind = ofWrongKind;
        return false;
    };
    if (path.isEmpty())
        return fail(EmptyPathText, true);
    const PathKind kind = KindOfPath(path);
    if (kind != PathKind::RegularFile && kind != PathKind::Missing)
        return fail(notAFile(path, kind), true);

    QFile file;
#ifdef Q_OS_UNIX
    // Opened without waiting and checked again through the descriptor, so that
    // a FIFO put in the file's place since the check above cannot block.
    const int fd = ::open(SystemPathBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        const QString reason = lastSystemError();
        if (fd >= 0)
            ::close(fd);
        return fail(platformError(path, reason), false);
    }
    if (kindOfMode(st.st_mode) != PathKind::RegularFile) {
        ::close(fd);
        return fail(notAFile(path, kindOfMode(st.st_mode)), true);
    }
    const qint64 size = st.st_size;
    (void)file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#else
    file.setFileName(path);
    const qint64 size = QFileInfo(path).size();
    if (!file.open(QIODevice::ReadOnly))
        return fail(platformError(path, file.errorString()), false);
#endif
    const auto tooLarge = [&](qint64 bytes) {
        // One arg() for all, so that a "%2" in the path stays as it is.
        return fail(QStringLiteral("%1 is too large (%2 bytes, limit %3)")
                        .arg(EscapeOutsideText(path), QString::number(bytes), QString::number(maxBytes)),
                    true);
    };
    // Checked before reading: a huge file is never pulled into memory.
    if (size > maxBytes)
        return tooLarge(size);
    // One byte more than allowed, so that a file that grew since is still caught.
    const QByteArray content = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(platformError(path, file.errorString()), false);
    if (content.size() > maxBytes)
        return tooLarge(content.size());
    *bytes = content;
    return true;
}

bool SameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    struct stat first {};
    struct stat second {};
    const bool firstExists = statPath(a, &first);
    const bool secondExists = statPath(b, &second);
    if (firstExists || secondExists)
        return firstExists && secondExists && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#else
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() || second.exists())
        return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
#endif
    QString firstTarget;
    QString secondTarget;
    if (!finalTarget(a, &firstTarget, nullptr) || !finalTarget(b, &secondTarget, nullptr))
        return false;
    return QDir::cleanPath(QDir::current().absoluteFilePath(firstTarget))
           == QDir::cleanPath(QDir::current().absoluteFilePath(secondTarget));
}

bool CheckOutputFile(const QString &path, QString *error)
{
    QString target;
    return finalTarget(path, &target, error) && checkTarget(path, target, error);
}

bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    QString target;
    // The link-free target, so that a link is never replaced by a file.
    return finalTarget(path, &target, error) && checkTarget(path, target, error)
           && replaceFile(path, target, bytes, error);
}
