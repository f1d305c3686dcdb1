#include "link/PortLock.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <climits>
#endif

namespace {

QString lockFileName(const QString &portName)
{
    QString name = portName;
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + name;
}

} // namespace

QString PortLockPath(const QString &portName)
{
#ifdef Q_OS_UNIX
    // The folders in the order the serial port layer tries them: the first
    // that is readable and holds the file already or lets us create it.
    const QStringList folders{QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"),
                              QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
                              QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
    const QString name = lockFileName(portName);
    for (const QString &folder : folders) {
        const QFileInfo info(folder);
        const QString path = folder + QLatin1Char('/') + name;
        if (info.isReadable() && (QFile::exists(path) || info.isWritable()))
            return path;
    }
#else
    Q_UNUSED(portName);
#endif
    return QString();
}

bool PortLockNameTooLong(const QString &portName)
{
#ifdef Q_OS_UNIX
    return QFile::encodeName(lockFileName(portName)).size() > NAME_MAX;
#else
    Q_UNUSED(portName);
    return false;
#endif
}
