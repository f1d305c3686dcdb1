#include "VirtualRadio.h"

#include "data/DataFile.h"
#include "foundation/OutsideText.h"
#include "foundation/SafeFile.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Bytes handed to the device in one write: what a pseudo-terminal takes at
// most, so that a long reply nobody reads never stalls the event loop.
constexpr int MaxWriteBytes = 4096;

// A link to a pseudo-terminal that no longer exists: what a virtual radio
// that was killed leaves behind.
bool isStaleRadioLink(const QString &path)
{
    const std::optional<QString> target = LinkTarget(path);
    return target && target->startsWith(QLatin1String("/dev/pts/")) && KindOfPath(path) == PathKind::Missing;
}

} // namespace

VirtualRadio::VirtualRadio(const QByteArray &entryString, QObject *parent)
    : QObject(parent), m_entry(entryString), m_model(entryString), m_pump(new QTimer(this))
{
    m_pump->setSingleShot(true);
    m_pump->setTimerType(Qt::PreciseTimer);
    connect(m_pump, &QTimer::timeout, this, &VirtualRadio::pump);
    m_clock.start();
    m_model.onWriteSessionEnd = [this] {
        if (m_saveFile.isEmpty())
            return;
        QString error;
        if (!SaveDataFile(m_saveFile, m_model.memory, &error))
            emit saveFailed(error);
    };
}

VirtualRadio::~VirtualRadio()
{
    delete m_readNotifier;
    delete m_watchNotifier;
    if (m_inotify >= 0)
        ::close(m_inotify);
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    removeOwnLink();
}

void VirtualRadio::removeOwnLink()
{
    if (m_linkPath.isEmpty())
        return;
    // Only while it is still the link made here: whatever the user has put
    // in its place since stays.
    if (LinkTarget(m_linkPath) == m_devicePath)
        ::unlink(QFile::encodeName(m_linkPath).constData());
    m_linkPath.clear();
}

bool VirtualRadio::start(QString *error)
{
    char name[PATH_MAX] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        if (error)
            *error = QStringLiteral("openpty: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_devicePath = QString::fromLocal8Bit(name);
    // Raw bytes both ways: no echo, no line editing, no CR/LF translation. Our
    // own descriptor on the device keeps the line up while the program closes and
    // reopens it.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &VirtualRadio::onReadable);

    // Opens and closes of the device by the program, seen through inotify.
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify >= 0
        && ::inotify_add_watch(m_inotify, name, IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) >= 0) {
        m_watchNotifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read);
        connect(m_watchNotifier, &QSocketNotifier::activated, this, &VirtualRadio::onWatch);
    }
    return true;
}

bool VirtualRadio::createLink(const QString &path, QString *error)
{
    const QByteArray link = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(link.constData(), &st) == 0) {
        if (!isStaleRadioLink(path)) {
            if (error)
                *error = QStringLiteral("%1 exists and is no link left by a virtual radio; it was left as it is "
                                        "(choose another path for --link)")
                             .arg(EscapeOutsideText(path));
            return false;
        }
        ::unlink(link.constData());
    }
    // Made in one step, so that nothing that appeared at `path` meanwhile is replaced.
    if (::symlink(QFile::encodeName(m_devicePath).constData(), link.constData()) != 0) {
        if (error)
            *error = QStringLiteral("cannot create the link %1: %2").arg(EscapeOutsideText(path), qt_error_string(errno));
        return false;
    }
    m_linkPath = path;
    return true;
}

void VirtualRadio::onWatch()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->mask & IN_OPEN) {
                ++m_openCount;
                emit deviceOpened();
            }
            if (event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
                ++m_closeCount;
                emit deviceClosed();
            }
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
}

void VirtualRadio::onReadable()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        const QByteArray bytes(buffer, int(n));
        if (!m_pacing) {
            deliver(bytes);
            continue;
        }
        // Each byte is in only when its 10 bits have crossed the line.
        const qint64 now = m_clock.nsecsElapsed();
        for (char b : bytes) {
            m_inFreeNs = std::max(m_inFreeNs, now) + ByteTimeNs;
            m_in.push_back(Timed{m_inFreeNs, b});
        }
    }
    if (m_pacing)
        pump();
}

void VirtualRadio::deliver(const QByteArray &bytes)
{
    const qint64 now = m_clock.nsecsElapsed();
    if (m_lastInputNs >= 0 && now - m_lastInputNs > SessionIdleMs * 1000000)
        m_model.resetSession();
    m_lastInputNs = now;
    emit bytesReceived(bytes);
    const int known = m_model.packets().size();
    const QList<ReplyChunk> reply = m_model.receive(bytes);
    for (int i = known; i < m_model.packets().size(); ++i)
        emit packetReceived(m_model.packets().at(i));
    queueReply(reply);
}

void VirtualRadio::queueReply(const QList<ReplyChunk> &chunks)
{
    qint64 at = m_clock.nsecsElapsed();
    for (const ReplyChunk &chunk : chunks) {
        at = std::max(at, m_outFreeNs) + qint64(chunk.delayMs) * 1000000;
        for (char b : chunk.bytes) {
            if (m_pacing)
                at += ByteTimeNs;
            m_out.push_back(Timed{at, b});
        }
        m_outFreeNs = at;
    }
    pump();
}

// Moves every byte whose time has come, then sleeps until the next one is due.
void VirtualRadio::pump()
{
    const qint64 now = m_clock.nsecsElapsed();
    QByteArray in;
    while (!m_in.empty() && m_in.front().dueNs <= now) {
        in.append(m_in.front().byte);
        m_in.pop_front();
    }
    if (!in.isEmpty())
        deliver(in);

    QByteArray out;
    for (auto it = m_out.cbegin(); it != m_out.cend() && it->dueNs <= now && out.size() < MaxWriteBytes; ++it)
        out.append(it->byte);
    if (!out.isEmpty() && m_master >= 0) {
        const ssize_t written = ::write(m_master, out.constData(), size_t(out.size()));
        const int done = written < 0 ? 0 : int(written);
        // What the device could not take yet stays at the front.
        m_out.erase(m_out.begin(), m_out.begin() + done);
        if (done > 0) {
            m_lastReplyByteNs = m_clock.nsecsElapsed();
            emit bytesSent(out.left(done), m_lastReplyByteNs);
        }
        if (done < out.size()) {
            // Nobody reads the device now: try again a little later, not in a spin.
            m_pump->start(5);
            return;
        }
    }
    scheduleNext();
}

void VirtualRadio::scheduleNext()
{
    qint64 next = -1;
    if (!m_in.empty())
        next = m_in.front().dueNs;
    if (!m_out.empty() && (next < 0 || m_out.front().dueNs < next))
        next = m_out.front().dueNs;
    if (next < 0) {
        m_pump->stop();
        return;
    }
    const qint64 waitNs = next - m_clock.nsecsElapsed();
    // Timers count whole milliseconds: round down and catch up on the next round,
    // so the average pace stays exact.
    m_pump->start(int(std::max<qint64>(0, waitNs / 1000000)));
}
