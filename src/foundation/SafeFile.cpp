#include "foundation/SafeFile.h"

#include "foundation/OutsideText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Links that lead on to further links; more than this is taken as a loop.
constexpr int MaxLinkDepth = 32;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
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
#endif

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

// The path a chain of links ends at (`path` itself when it is no link), or
// nothing when the chain loops.
bool finalTarget(const QString &path, QString *target, QString *error)
{
    QString current = path;
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            *target = current;
            return true;
        }
        current = info.symLinkTarget();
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
    if (kind == PathKind::RegularFile && !QFileInfo(target).isWritable()) {
        setError(error, QStringLiteral("%1 is read-only").arg(EscapeOutsideText(path)));
        return false;
    }
    // The new content goes to a temporary file beside the target first.
    const QString folder = QFileInfo(target).absolutePath();
    const PathKind folderKind = KindOfPath(folder);
    if (folderKind == PathKind::Missing) {
        setError(error, QStringLiteral("%1: the folder %2 does not exist").arg(EscapeOutsideText(path), EscapeOutsideText(folder)));
        return false;
    }
    if (folderKind != PathKind::Folder) {
        setError(error, QStringLiteral("%1: %2 is not a folder").arg(EscapeOutsideText(path), EscapeOutsideText(folder)));
        return false;
    }
    if (!QFileInfo(folder).isWritable()) {
        setError(error, QStringLiteral("%1: the folder %2 cannot be written").arg(EscapeOutsideText(path), EscapeOutsideText(folder)));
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
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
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

bool ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    const PathKind kind = KindOfPath(path);
    if (kind == PathKind::Missing) {
        QFile missing(path);
        // Opened only for the platform's own description of the failure.
        (void)missing.open(QIODevice::ReadOnly);
        setError(error, platformError(path, missing.errorString()));
        return false;
    }
    if (kind != PathKind::RegularFile) {
        setError(error, notAFile(path, kind));
        return false;
    }

    QFile file;
#ifdef Q_OS_UNIX
    // Opened without waiting and checked again through the descriptor, so that
    // a FIFO put in the file's place since the check above cannot block.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        setError(error, platformError(path, qt_error_string(errno)));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (kindOfMode(st.st_mode) != PathKind::RegularFile) {
        ::close(fd);
        setError(error, notAFile(path, kindOfMode(st.st_mode)));
        return false;
    }
    const qint64 size = st.st_size;
    (void)file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#else
    file.setFileName(path);
    const qint64 size = QFileInfo(path).size();
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, platformError(path, file.errorString()));
        return false;
    }
#endif
    const auto tooLarge = [&](qint64 bytes) {
        setError(error, QStringLiteral("%1 is too large (%2 bytes, limit %3)")
                            .arg(EscapeOutsideText(path)).arg(bytes).arg(maxBytes));
    };
    // Checked before reading: a huge file is never pulled into memory.
    if (size > maxBytes) {
        tooLarge(size);
        return false;
    }
    // One byte more than allowed, so that a file that grew since is still caught.
    const QByteArray content = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        setError(error, platformError(path, file.errorString()));
        return false;
    }
    if (content.size() > maxBytes) {
        tooLarge(content.size());
        return false;
    }
    *bytes = content;
    return true;
}

bool CheckOutputFile(const QString &path, QString *error)
{
    QString target;
    return finalTarget(path, &target, error) && checkTarget(path, target, error);
}

bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    QString target;
    if (!finalTarget(path, &target, error) || !checkTarget(path, target, error))
        return false;
    // The link-free target, so that a link is never replaced by a file. Unbuffered,
    // so that a failing write (disk full, file-size limit) fails here and is never
    // committed as a cut file.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setError(error, platformError(path, file.errorString()));
        return false;
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        // A short write is retried so that the platform names the failure.
        const qint64 chunk = file.write(bytes.constData() + written, bytes.size() - written);
        if (chunk <= 0) {
            setError(error, platformError(path, file.errorString()));
            file.cancelWriting();
            return false;
        }
        written += chunk;
    }
    if (!file.commit()) {
        setError(error, platformError(path, file.errorString()));
        return false;
    }
    return true;
}
