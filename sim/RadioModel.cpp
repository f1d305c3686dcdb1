/*
 * Plays the radio's side of the clone protocol. receive appends the PC's bytes to a buffer and
 * loops: outside programming mode it hunts for the entry string, and inside it takes read, write,
 * acknowledgement and end commands one at a time until one is incomplete. takeEntry answers the
 * entry string and opens a session; parseCommand answers reads from memory, stores writes, and
 * answers acknowledgements by the rows of the last read block. The faults set silence, a mute from
 * some row, split replies, extra bytes and a flipped stored bit. resetSession drops the buffer and
 * the mode.
 */
#include "RadioModel.h"

namespace {
constexpr char ReadCommand = 'R';
constexpr char WriteCommand = 'W';
constexpr char EndCommand = 'E';
constexpr int ReadBlockCount = 0x40;   // a data block of a read; the set-up reads ask for 0x10

// Whether the `count` bytes from `address` hold any byte of `row`.
bool holdsRow(int address, int count, int row)
{
    // Overlap of the byte range [address, address+count) with the row's range; a row of -1,
    // meaning the fault is off, never matches.
    return row >= 0 && row * RadioData::ColumnCount < address + count
           && (row + 1) * RadioData::ColumnCount > address;
}

// The last row the `count` bytes from `address` reach.
int lastRow(int address, int count)
{
    return (address + count - 1) / RadioData::ColumnCount;
}
} // namespace

RadioModel::RadioModel(const QByteArray &entryString) : m_entry(entryString)
{
    // Memory starts fully erased until the caller fills it.
    memory.fill(0, RadioData::Size, 0xFF);
}

void RadioModel::resetSession()
{
    m_in.clear();
    m_programming = false;
    m_mute = false;
}

QList<ReplyChunk> RadioModel::receive(const QByteArray &bytes)
{
    m_in += bytes;
    QList<ReplyChunk> out;
    for (;;) {
        if (!m_programming) {
            const int at = m_in.indexOf(m_entry);
            if (at < 0) {
                // Keep only what could still become the start of an entry string.
                if (m_in.size() >= m_entry.size())
                    m_in = m_in.right(m_entry.size() - 1);
                return out;
            }
            // Anything before the entry string is dropped as noise.
            m_in.remove(0, at + m_entry.size());
            out += takeEntry();
            // The same bytes may already hold the first commands, so the loop goes on.
            continue;
        }
        // In programming mode a fresh entry string starts a new session (the PC
        // retries from the start after a failure).
        if (m_in.startsWith(m_entry)) {
            m_in.remove(0, m_entry.size());
            // Programming mode comes back only if takeEntry gives the proper reply; an ignored or
            // wrong entry leaves the radio hunting for the next one.
            m_programming = false;
            out += takeEntry();
            continue;
        }
        const char first = m_in.isEmpty() ? 0 : m_in.at(0);
        const bool isCommand = first == ReadCommand || first == WriteCommand || first == EndCommand
                               || first == char(Ack);
        // A byte that is no command letter but begins the entry string is kept, not dropped as
        // noise.
        if (!m_in.isEmpty() && !isCommand && m_entry.startsWith(m_in))
            return out;   // the start of an entry string: wait for the rest
        if (!parseCommand(out))
            return out;
    }
}

QList<ReplyChunk> RadioModel::takeEntry()
{
    ++m_entryCount;
    m_packets.append(m_entry);
    m_mute = false;
    // Ignored entries are counted off before the silent fault is looked at; both still record the
    // packet.
    if (faults.ignoreEntries > 0) {
        --faults.ignoreEntries;
        return {};
    }
    if (faults.silent)
        return {};
    QByteArray reply;
    if (faults.wrongEntryReply) {
        reply.append(char(Nak));
        reply.append(char(0x31));
        return {ReplyChunk{0, reply}};
    }
    reply.append(char(Ack));
    reply.append(char(faults.shortMode ? ShortMode : NormalMode));
    // Per-session state is reset only here, so a new entry string also forgets the last read
    // block.
    m_programming = true;
    m_sessionWrote = false;
    m_lastReadFirstRow = -1;
    m_lastReadLastRow = -1;
    return {ReplyChunk{0, reply}};
}

// Takes one command off the input. False when more bytes are needed.
bool RadioModel::parseCommand(QList<ReplyChunk> &out)
{
    if (m_in.isEmpty())
        return false;
    const char command = m_in.at(0);
    // Taken before a read can set the mute; only the acknowledgement branch uses it.
    const bool answer = !faults.silent && !m_mute;
    if (command == ReadCommand) {
        if (m_in.size() < 4)
            return false;
        const QByteArray packet = m_in.left(4);
        m_in.remove(0, 4);
        m_packets.append(packet);
        const int address = (uint8_t(packet.at(1)) << 8) | uint8_t(packet.at(2));
        const int count = uint8_t(packet.at(3));
        if (count == ReadBlockCount) {
            m_lastReadFirstRow = address / RadioData::ColumnCount;
            m_lastReadLastRow = lastRow(address, count);
            // The block that reaches the row already goes unanswered, and so does everything after
            // it until the next entry string.
            if (faults.silentFromRow >= 0 && m_lastReadLastRow >= faults.silentFromRow)
                m_mute = true;
        }
        if (faults.silent || m_mute)
            return true;
        QByteArray reply;
        reply.append(WriteCommand);
        reply.append(packet.mid(1, 3));
        for (int i = 0; i < count; ++i) {
            const int a = address + i;
            reply.append(char(a < RadioData::Size ? memory.at(a) : 0xFF));
        }
        reply.append(QByteArray(faults.extraBytes, char(0x00)));
        // Each stalled reply uses up one of stallCount. A 0x40 read makes 68 bytes, so 34 go at
        // once and 34 after stallMs.
        if (holdsRow(address, count, faults.stallRow) && faults.stallCount > 0) {
            --faults.stallCount;
            const int half = reply.size() / 2;
            out.append(ReplyChunk{0, reply.left(half)});
            out.append(ReplyChunk{faults.stallMs, reply.mid(half)});
        } else {
            out.append(ReplyChunk{0, reply});
        }
        return true;
    }
    if (command == WriteCommand) {
        if (m_in.size() < 4)
            return false;
        const int count = uint8_t(m_in.at(3));
        // The payload length comes from byte 3, and nothing is taken until all of it has arrived.
        if (m_in.size() < 4 + count)
            return false;
        const QByteArray packet = m_in.left(4 + count);
        m_in.remove(0, 4 + count);
        m_packets.append(packet);
        const int address = (uint8_t(packet.at(1)) << 8) | uint8_t(packet.at(2));
        if (faults.silentFromRow >= 0 && lastRow(address, count) >= faults.silentFromRow)
            m_mute = true;
        if (faults.silent || m_mute)
            return true;
        for (int i = 0; i < count; ++i) {
            const int a = address + i;
            if (a >= RadioData::Size)
                continue;
            uint8_t value = uint8_t(packet.at(4 + i));
            // The flipped byte is stored silently; the write is still acknowledged.
            if (a / RadioData::ColumnCount == faults.corruptRow && a % RadioData::ColumnCount == faults.corruptColumn)
                value ^= 0x01;
            memory.set(a, value);
        }
        ++m_writeCount;
        m_sessionWrote = true;
        out.append(ReplyChunk{0, QByteArray(1, char(Ack))});
        return true;
    }
    m_in.remove(0, 1);
    m_packets.append(QByteArray(1, command));
    if (command == char(Ack)) {
        if (answer) {
            // Before any read block in this session both rows are -1, so no acknowledgement is
            // refused.
            const bool bad = m_lastReadFirstRow >= 0 && faults.badAckRow >= m_lastReadFirstRow
                             && faults.badAckRow <= m_lastReadLastRow;
            out.append(ReplyChunk{0, QByteArray(1, char(bad ? Nak : Ack))});
        }
        return true;
    }
    if (command == EndCommand) {
        ++m_endCount;
        m_programming = false;
        // The callback fires only for a session with at least one stored write.
        if (m_sessionWrote && onWriteSessionEnd)
            onWriteSessionEnd();
        m_sessionWrote = false;
        return true;
    }
    // Anything else is line noise: dropped.
    m_packets.removeLast();
    return true;
}
