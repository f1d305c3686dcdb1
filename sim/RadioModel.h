#pragma once

#include "data/RadioData.h"

#include <QByteArray>
#include <QList>
#include <functional>

// Faults the virtual radio can be told to make.
struct RadioFaults
{
    bool silent = false;          // answers nothing at all
    bool wrongEntryReply = false; // answers the entry string with 0x15 0x31
    bool shortMode = false;       // entry reply mode byte 0x30: short transfer
    int ignoreEntries = 0;        // stays silent to this many entry strings first
    // Rows (2..255) name the read reply or the block that holds them: a read
    // block holds four rows, a set-up read and a write block one.
    int stallRow = -1;            // a read reply holding this row stops half-way...
    int stallCount = 1;           // ...this many times...
    int stallMs = 150;            // ...for this long before the rest follows
    int extraBytes = 0;           // bytes appended to every read reply
    int badAckRow = -1;           // answers 0x15 to the acknowledgement of the read block holding this row
    int silentFromRow = -1;       // stops answering at the first data block that reaches this row
    int corruptRow = -1;          // a write of this row stores one byte changed:
    int corruptColumn = 0;        // ...the byte in this column, lowest bit flipped
};

// Bytes to send, after a pause in milliseconds counted from the previous chunk.
struct ReplyChunk
{
    int delayMs = 0;
    QByteArray bytes;
};

// How a radio answers the clone protocol, without any port or clock: bytes from
// the PC go in, the answer comes out. Used by the virtual radio and directly by
// the protocol tests.
class RadioModel
{
public:
    static constexpr uint8_t Ack = 0x06;
    static constexpr uint8_t Nak = 0x15;
    static constexpr uint8_t NormalMode = 0x00;
    static constexpr uint8_t ShortMode = 0x30;

    explicit RadioModel(const QByteArray &entryString);

    RadioData memory;   // the radio's 4096 bytes
    RadioFaults faults;

    // Takes bytes sent by the PC, in order, and returns the answer to every
    // packet they complete.
    QList<ReplyChunk> receive(const QByteArray &bytes);
    // Forgets a half-received packet and leaves programming mode, as the radio
    // does after a pause on the line.
    void resetSession();

    bool inProgrammingMode() const { return m_programming; }
    // Every packet recognised so far (entry strings, requests, acks, end), in order.
    const QList<QByteArray> &packets() const { return m_packets; }
    void clearPackets() { m_packets.clear(); }
    int entryCount() const { return m_entryCount; }
    int endCount() const { return m_endCount; }
    int writeCount() const { return m_writeCount; }

    // Called after an end command that followed at least one write.
    std::function<void()> onWriteSessionEnd;

private:
    QList<ReplyChunk> takeEntry();
    bool parseCommand(QList<ReplyChunk> &out);

    QByteArray m_entry;
    QByteArray m_in;
    bool m_programming = false;
    // The rows of the last read block, for its acknowledgement; none yet: -1.
    int m_lastReadFirstRow = -1;
    int m_lastReadLastRow = -1;
    bool m_sessionWrote = false;
    bool m_mute = false;   // silentFromRow reached
    QList<QByteArray> m_packets;
    int m_entryCount = 0;
    int m_endCount = 0;
    int m_writeCount = 0;
};
