/*
 * Creates fifos, sockets, character devices and folders at given paths and classifies what a path
 * holds without following links, for tests of non-regular files.
 */
#include "NonRegularFiles.h"

#include "foundation/SystemPath.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

QString NonRegularFileName(NonRegularFile kind)
{
    switch (kind) {
    case NonRegularFile::Fifo:
        return QStringLiteral("fifo");
    case NonRegularFile::Socket:
        return QStringLiteral("socket");
    case NonRegularFile::Device:
        return QStringLiteral("device");
    case NonRegularFile::Folder:
        return QStringLiteral("folder");
    }
    // Reached only for a value outside the enum, giving an empty name.
    return QString();
}

bool MakeNonRegularFile(NonRegularFile kind, const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    int result = -1;
    switch (kind) {
    case NonRegularFile::Fifo:
        result = ::mkfifo(native.constData(), 0644);
        break;
    case NonRegularFile::Device:
        // A character device node usually needs privileges; when mknod fails, the errno reason is
        // reported below.
        result = ::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3));
        break;
    case NonRegularFile::Folder:
        result = QDir().mkdir(path) ? 0 : -1;
        break;
    case NonRegularFile::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was zeroed, so refusing paths of sun_path's size or more keeps room for the
        // terminating null byte.
        if (native.size() >= qsizetype(sizeof(address.sun_path))) {
            *error = QStringLiteral("socket path too long: %1").arg(path);
            return false;
        }
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The socket file stays after the descriptor is closed.
        result = fd < 0 ? -1 : ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        // close() may change errno, so the socket or bind failure reason is saved and put back for
        // the message.
        const int saved = errno;
        if (fd >= 0)
            ::close(fd);
        errno = saved;
        break;
    }
    }
    // On failure the kind, path and strerror text are written through `error`, which must then be
    // non-null.
    if (result != 0) {
        *error = QStringLiteral("cannot make a %1 at %2: %3")
                     .arg(NonRegularFileName(kind), path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

QString KindAt(const QString &path)
{
    struct stat st {};
    // lstat looks at the path itself, so a symlink reports "link" even when its target exists, and
    // any lstat failure counts as missing.
    if (::lstat(SystemPathBytes(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("file");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("socket");
    // Block devices are reported as "device" too.
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("device");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link");
    return QStringLiteral("other");
}
