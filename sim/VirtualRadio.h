#pragma once

#include "RadioModel.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <deque>

class QSocketNotifier;
class QTimer;

// A radio on a pseudo-terminal: the program opens devicePath() like a serial
// port, and the radio answers as RadioModel says. With pacing on, bytes take
// their 9600-baud time on the line in both directions (about 1.04 ms each).
class VirtualRadio : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 ByteTimeNs = 10LL * 1000000000LL / 9600;  // 10 bits per byte
    // A pause this long on the line ends the programming session.
    static constexpr qint64 SessionIdleMs = 500;

    explicit VirtualRadio(const QByteArray &entryString, QObject *parent = nullptr);
    ~VirtualRadio() override;

    // Opens the pseudo-terminal. False with a reason in `error` on failure.
    bool start(QString *error);
    // Path of the device to open, e.g. /dev/pts/4.
    QString devicePath() const { return m_devicePath; }
    // Places a symbolic link at `path` to the device, removed again when the
    // radio is destroyed (unless something else has taken its place since).
    // Refuses, leaving it as it is, anything that stands at `path` already,
    // except a link to a pseudo-terminal that is gone (left by a virtual radio
    // that was killed), which is replaced.
    bool createLink(const QString &path, QString *error);

    RadioModel &model() { return m_model; }
    // Sends bytes of our own choosing (line noise), outside the protocol.
    void sendRaw(const QByteArray &bytes) { queueReply({ReplyChunk{0, bytes}}); }
    void setPacing(bool on) { m_pacing = on; }
    bool pacing() const { return m_pacing; }

    // The memory is saved to `path` after every write session when set.
    void setSaveFile(const QString &path) { m_saveFile = path; }

    // How many times the program has opened / closed the device.
    int openCount() const { return m_openCount; }
    int closeCount() const { return m_closeCount; }
    // Time of the last byte of the last reply (for the benchmark), in ns of timer().
    qint64 lastReplyByteNs() const { return m_lastReplyByteNs; }
    const QElapsedTimer &timer() const { return m_clock; }

signals:
    void deviceOpened();
    void deviceClosed();
    // A packet from the program has been taken in (after its line time when paced).
    void bytesReceived(const QByteArray &bytes);
    // The model has recognised a whole packet (entry string, request, ack, end).
    void packetReceived(const QByteArray &packet);
    // Bytes have been written to the program.
    void bytesSent(const QByteArray &bytes, qint64 atNs);
    void saveFailed(const QString &reason);

private:
    void onReadable();
    void onWatch();
    void pump();
    void deliver(const QByteArray &bytes);
    void queueReply(const QList<ReplyChunk> &chunks);
    void scheduleNext();
    void removeOwnLink();

    struct Timed
    {
        qint64 dueNs;
        char byte;
    };

    QByteArray m_entry;
    RadioModel m_model;
    int m_master = -1;
    int m_slave = -1;
    int m_inotify = -1;
    QString m_devicePath;
    QString m_linkPath;
    QString m_saveFile;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_watchNotifier = nullptr;
    QTimer *m_pump = nullptr;
    QElapsedTimer m_clock;
    bool m_pacing = false;
    std::deque<Timed> m_in;    // bytes on their way in, due when their line time is over
    std::deque<Timed> m_out;   // bytes waiting for their line time before they are written
    qint64 m_inFreeNs = 0;     // when the incoming line is free for the next byte
    qint64 m_outFreeNs = 0;
    qint64 m_lastInputNs = -1;
    qint64 m_lastReplyByteNs = 0;
    int m_openCount = 0;
    int m_closeCount = 0;
};
