#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

// The memory image: the program's one copy of the radio's 4096-byte
// configuration memory, seen as 256 rows of 16 bytes (address = row * 16 + column).
// Holds 0x00 everywhere until the first data file is loaded.
class RadioData
{
public:
    static constexpr int Size = 4096;
    static constexpr int RowCount = 256;
    static constexpr int ColumnCount = 16;

    RadioData() { m_bytes.fill(0x00); }

    // Byte at an image address 0x000..0xFFF.
    uint8_t at(int address) const { return m_bytes[static_cast<size_t>(address)]; }
    void set(int address, uint8_t value) { m_bytes[static_cast<size_t>(address)] = value; }

    // Byte at row 0..255, column 0..15; the same bytes as the address view.
    uint8_t at(int row, int column) const { return at(row * ColumnCount + column); }
    void set(int row, int column, uint8_t value) { set(row * ColumnCount + column, value); }

    // Fills `count` bytes from `address` on with `value`.
    void fill(int address, int count, uint8_t value);

    // The whole image as raw bytes, file offset = image address.
    QByteArray toByteArray() const;
    // Replaces the whole image; `bytes` must hold exactly Size bytes.
    void assign(const QByteArray &bytes);

    const std::array<uint8_t, Size> &bytes() const { return m_bytes; }

    bool operator==(const RadioData &other) const { return m_bytes == other.m_bytes; }
    bool operator!=(const RadioData &other) const { return !(*this == other); }

private:
    std::array<uint8_t, Size> m_bytes;
};
