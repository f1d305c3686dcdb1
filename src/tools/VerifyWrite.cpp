/*
 * Judges a write by what a read-back shows of the rows that were sent. WrittenRowsAsRead builds
 * the radio's view of the image, VerifyWrite hands it to CompareImages beside the written image,
 * and RowRangesText turns row numbers into short ranges for messages.
 */
#include "tools/VerifyWrite.h"

#include "data/MemoryMap.h"

RadioData WrittenRowsAsRead(const RadioData &written, const RadioData &readBack, const QList<int> &writtenRows)
{
    RadioData held = written;
    for (const int row : writtenRows) {
        // Row numbers out of range are skipped instead of reaching set().
        if (row < 0 || row >= RadioData::RowCount)
            continue;
        for (int column = 0; column < RadioData::ColumnCount; ++column)
            held.set(row, column, readBack.at(row, column));
    }
    using namespace MemoryMap;
    const uint8_t ownMask = RadioOwnBitMask;
    // Only the masked bits come from `written`; the byte's other bits keep whatever the row loop
    // left there.
    held.set(RadioOwnBitAddr, uint8_t((held.at(RadioOwnBitAddr) & ~ownMask) | (written.at(RadioOwnBitAddr) & ownMask)));
    for (const int address : RadioOwnBytes)
        held.set(address, written.at(address));
    return held;
}

QList<ImageDifference> VerifyWrite(const RadioData &written, const RadioData &readBack, const QList<int> &writtenRows,
                                   Language language)
{
    return CompareImages(written, WrittenRowsAsRead(written, readBack, writtenRows), language);
}

QString RowRangesText(const QList<int> &rows)
{
    QStringList ranges;
    // Example: {3, 4, 5, 9} gives i=0 with last=2, so "3-5", then i=3 gives "9"; only steps of +1
    // merge, so repeated or unsorted rows each start a new range.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype last = i;
        while (last + 1 < rows.size() && rows.at(last + 1) == rows.at(last) + 1)
            ++last;
        ranges << (last == i ? QString::number(rows.at(i))
                             : QStringLiteral("%1-%2").arg(rows.at(i)).arg(rows.at(last)));
        i = last + 1;
    }
    return ranges.join(QStringLiteral(", "));
}
