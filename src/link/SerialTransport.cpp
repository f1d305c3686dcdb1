#include "link/SerialTransport.h"

#include "foundation/SafeFile.h"

#include "link/CloneTrace.h"
#include "link/PortLock.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSerialPort>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The device the port layer opens for `name`: on Linux a path as given and a
// bare name ("ttyUSB0") in /dev; on Windows the name itself ("COM3").
QString systemLocation(const QString &name)
{
#ifdef Q_OS_UNIX
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("./"))
        || name.startsWith(QLatin1String("../")))
        return name;
    return QStringLiteral("/dev/") + name;
#else
    return name;
#endif
}

// What kind of failure the port layer's `error` on opening `path` is. A
// permission error is also what another program's hold on the port gives
// (its lock file, or the exclusive mode every serial program sets): when this
// user may read and write the device, the port is busy.
PortFailureKind failureKind(QSerialPort::SerialPortError error, const QString &path)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return PortFailureKind::Missing;
    case QSerialPort::PermissionError:
#ifdef Q_OS_UNIX
        return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0 ? PortFailureKind::Busy
                                                                               : PortFailureKind::NoPermission;
#else
        return PortFailureKind::Other;
#endif
    case QSerialPort::UnsupportedOperationError:
        // A device without the terminal settings of a serial port (/dev/null, a disk).
        return PortFailureKind::NotSerial;
    default:
        return PortFailureKind::Other;
    }
}

#ifdef Q_OS_UNIX
// Whether the system refuses `path` for its length: a name longer than
// NAME_MAX or a whole path of PATH_MAX bytes or more.
bool pathTooLong(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() >= PATH_MAX)
        return true;
    for (const QByteArray &name : bytes.split('/')) {
        if (name.size() > NAME_MAX)
            return true;
    }
    return false;
}

// Whether the device behind `descriptor` has hung up or failed (a cable
// pulled, a device removed), rather than merely having nothing to read.
bool hungUp(int descriptor)
{
    pollfd watched{descriptor, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}
#endif

// Reads drain() makes at most; each takes all the driver holds at that moment.
constexpr int MaxDrainReads = 16;

} // namespace

SerialTransport::SerialTransport(QObject *parent)
    : LinkTransport(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, [this] {
        if (!m_draining)
            emit readyRead();
    });
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { onError(int(error)); });
}

SerialTransport::~SerialTransport()
{
    release();
    close();
}

std::optional<PortFailure> SerialTransport::open(const QString &device)
{
    close();
    if (device.isEmpty())
        return PortFailure{PortFailureKind::Missing, QString(), QString(), PathKind::Missing};
    // The path tried, not only the name given: a bare name means a device in /dev.
    const QString path = systemLocation(device);
    PathKind kind = PathKind::Device;
    // The port as the system names the device: one device has one lock,
    // whichever link leads to it.
    QString portName = device;
#ifdef Q_OS_UNIX
    if (pathTooLong(path))
        return PortFailure{PortFailureKind::NameTooLong, path, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)),
                           PathKind::Missing};
    // What the path is, before the serial port layer is asked: its lock,
    // taken first, would hide a missing device behind a refused lock.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        const int error = errno;
        const PortFailureKind failed = error == ENOENT || error == ENOTDIR ? PortFailureKind::Missing
                                       : error == ENAMETOOLONG            ? PortFailureKind::NameTooLong
                                                                          : PortFailureKind::Other;
        return PortFailure{failed, path, QString::fromLocal8Bit(std::strerror(error)), PathKind::Missing};
    }
    // Only a device can be a serial port; a regular file, a folder or a FIFO
    // given by mistake is named as such rather than failing in an ioctl.
    kind = KindOfPath(path);
    if (kind != PathKind::Device)
        return PortFailure{PortFailureKind::NotSerial, path, QString(), kind};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        portName = canonical;
    if (PortLockNameTooLong(portName))
        return PortFailure{PortFailureKind::NameTooLong, path, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)),
                           kind};
#endif
    m_port->setPortName(portName);
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    // A held port's lock passes to the port layer, which takes the same file
    // for the opening, within this call; close() takes it back.
    const bool handOver = m_heldLock && m_heldLock->isLocked() && portName == m_heldPort;
    if (handOver)
        m_heldLock->unlock();
    if (!m_port->open(QIODevice::ReadWrite)) {
        const PortFailure failure{failureKind(m_port->error(), path), path, m_port->errorString(), kind};
        m_port->clearError();
        if (handOver)
            m_heldLock->tryLock(0);
        return failure;
    }
#ifdef TIOCEXCL
    // Exclusive use: a second open of the device fails at once (except for
    // root), so no other program talks to the radio in the middle of a transfer.
    if (::ioctl(int(m_port->handle()), TIOCEXCL) == -1)
        qCDebug(lcClone).noquote() << "no exclusive mode on" << portName << ":" << std::strerror(errno);
#endif
    // A pseudo-terminal or some adapters have no modem lines ("Inappropriate
    // ioctl for device"); the transfer works without them.
    m_port->setDataTerminalReady(true);
    m_port->setRequestToSend(true);
    m_port->clearError();
    m_port->clear(QSerialPort::AllDirections);
    return std::nullopt;
}

void SerialTransport::close()
{
    if (m_port->isOpen()) {
#ifdef TIOCNXCL
        // The mode belongs to the device, not to this opening: give it back.
        ::ioctl(int(m_port->handle()), TIOCNXCL);
#endif
        m_port->close();
    }
    m_port->clearError();
    takeBackHeldLock();
}

void SerialTransport::takeBackHeldLock()
{
    // At once, so that no other program can open the port between two
    // openings of a session. Should another have taken it in this instant,
    // the next opening says the port is busy.
    if (m_heldLock && !m_heldLock->isLocked())
        m_heldLock->tryLock(0);
}

bool SerialTransport::isOpen() const
{
    return m_port->isOpen();
}

bool SerialTransport::write(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return false;
    return m_port->write(bytes) == bytes.size();
}

void SerialTransport::discardInput()
{
    if (!m_port->isOpen())
        return;
    // clear() also flushes the device's queue; readAll() empties our side even
    // where the driver refuses the flush.
    m_port->clear(QSerialPort::Input);
    m_port->readAll();
}

void SerialTransport::discardOutput()
{
    if (m_port->isOpen())
        m_port->clear(QSerialPort::Output);
}

QByteArray SerialTransport::readAll()
{
    return m_port->isOpen() ? m_port->readAll() : QByteArray();
}

qint64 SerialTransport::bytesAvailable() const
{
    return m_port->isOpen() ? m_port->bytesAvailable() : 0;
}

qint64 SerialTransport::bytesToWrite() const
{
    return m_port->isOpen() ? m_port->bytesToWrite() : 0;
}

void SerialTransport::drain()
{
    if (!m_port->isOpen())
        return;
    // A wait of 0 ms reads what the driver holds, if anything, and signals it
    // at once; the caller takes the bytes with readAll() instead.
    m_draining = true;
    for (int read = 0; read < MaxDrainReads && m_port->isOpen() && m_port->waitForReadyRead(0); ++read) {
    }
    m_draining = false;
    // The last wait, which found nothing, leaves a time-out behind: no error.
    if (m_port->isOpen())
        m_port->clearError();
}

std::optional<PortFailure> SerialTransport::hold(const QString &device)
{
    release();
#ifdef Q_OS_UNIX
    // Only a device that can be opened has a lock worth keeping; open() says
    // what is wrong with any other.
    const QString path = systemLocation(device);
    if (device.isEmpty() || pathTooLong(path) || KindOfPath(path) != PathKind::Device)
        return std::nullopt;
    const QString portName = QFileInfo(path).canonicalFilePath();
    if (portName.isEmpty() || PortLockNameTooLong(portName))
        return std::nullopt;
    const QString lockPath = PortLockPath(portName);
    if (lockPath.isEmpty())
        return std::nullopt;
    auto lock = std::make_unique<QLockFile>(lockPath);
    // Taken by another program's running session for however long it lasts;
    // only a lock whose program is gone is stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return PortFailure{PortFailureKind::Busy, path, QString(), PathKind::Device};
        return std::nullopt;   // no lock can be made there: each opening tries its own
    }
    m_heldPort = portName;
    m_heldLock = std::move(lock);
#else
    // Elsewhere a port is exclusive while it is open, and no longer.
    Q_UNUSED(device);
#endif
    return std::nullopt;
}

void SerialTransport::release()
{
    m_heldLock.reset();   // unlocks the file if this transport has it
    m_heldPort.clear();
}

void SerialTransport::onError(int error)
{
    // Modem-line and flush requests a device cannot serve are not failures.
    const bool deviceFailed = error == QSerialPort::ResourceError || error == QSerialPort::ReadError
                              || error == QSerialPort::WriteError;
    if (!deviceFailed || !m_port->isOpen())
        return;
#ifdef Q_OS_UNIX
    // A read notification that finds nothing (its bytes went with a drain()
    // in the meantime) is reported as a read error; the device is gone only
    // when it has hung up.
    if (error == QSerialPort::ReadError && !hungUp(int(m_port->handle()))) {
        m_port->clearError();
        return;
    }
#endif
    // The device is gone (cable pulled) or failing: close so no notifier spins on
    // a dead descriptor, then tell the engine.
    const QString reason = m_port->errorString();
    m_port->close();
    m_port->clearError();
    takeBackHeldLock();
    emit lost(reason);
}
