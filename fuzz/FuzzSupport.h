#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: the entry point libFuzzer calls (and the
// replay program of the test suite), a check that stops at the first broken
// property, and a reader that takes an input apart.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// A property every input must keep. A broken one aborts: libFuzzer saves the
// input as a crash, and the replay test fails.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

// Takes bytes from the front of a fuzz input; once it is used up, every byte
// reads as 0 and every run of bytes as empty.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }
    // Up to `count` bytes.
    QByteArray bytes(size_t count)
    {
        const size_t n = qMin(count, m_size - m_pos);
        const QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return out;
    }
    QByteArray rest() { return bytes(m_size - m_pos); }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};
