#include "link/PortProblem.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

PortProblem DiagnosePort(const QString &device)
{
#ifdef Q_OS_UNIX
    if (device.isEmpty())
        return PortProblem::Missing;
    // Non-blocking and without becoming the controlling terminal, so the look
    // neither waits for a modem line nor changes anything on the port.
    const QByteArray path = QFile::encodeName(device);
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        switch (errno) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return PortProblem::Missing;
        case EACCES:
        case EPERM:
        case EROFS:
            return PortProblem::Forbidden;
        case EBUSY:
            return PortProblem::Busy;
        case EISDIR:
            return PortProblem::NotSerial;
        default:
            return PortProblem::Unknown;
        }
    }
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    // A serial port that opens now was refused a moment ago: another program
    // holds it (an exclusive open, or the lock file of another serial program).
    return terminal ? PortProblem::Busy : PortProblem::NotSerial;
#else
    Q_UNUSED(device);
    return PortProblem::Unknown;
#endif
}
