/*
 * Fills ranges of the image and copies all of it to or from a QByteArray, byte for byte.
 */
#include "data/RadioData.h"

#include <algorithm>

void RadioData::fill(int address, int count, uint8_t value)
{
    std::fill_n(m_bytes.begin() + address, count, value);
}

QByteArray RadioData::toByteArray() const
{
    return QByteArray(reinterpret_cast<const char *>(m_bytes.data()), Size);
}

void RadioData::assign(const QByteArray &bytes)
{
    // Q_ASSERT checks only in debug builds; LoadDataFile checks the length before calling this.
    Q_ASSERT(bytes.size() == Size);
    std::copy_n(reinterpret_cast<const uint8_t *>(bytes.constData()), Size, m_bytes.begin());
}
