/*
 * Converts between bytes and the hex texts of the memory-map editor, and decides which cell Enter
 * moves to next; none of the functions keeps any state. CellByte completes the text with
 * CompleteCellText before reading exactly two characters. NormaliseAddress uses HexDigit to test
 * each character.
 */
#include "tools/MemoryMapRules.h"

namespace MemoryMapRules {

QString CellText(uint8_t value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

static int digitValue(QChar c)
{
    const int code = c.unicode();
    // 'A' is 65, so it gives 10; lowercase letters are not mapped down and give 42 and above.
    // Example: "5A" gives 5*16+10 = 90, which is 0x5A.
    return code > '9' ? code - 55 : code - 48;
}

uint8_t CellByte(const QString &text)
{
    // Completion gives at least two characters, so at(0) and at(1) exist; any characters past the
    // second are ignored.
    const QString full = CompleteCellText(text);
    // Cells only ever hold hex digits; the mask keeps anything else in a byte.
    return static_cast<uint8_t>((digitValue(full.at(0)) * 16 + digitValue(full.at(1))) & 0xFF);
}

QString CompleteCellText(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("FF");
    if (text.size() == 1)
        return QLatin1Char('0') + text;
    return text;
}

QString RowHeader(int imageRow)
{
    return QStringLiteral("%1").arg(imageRow, 3, 16, QLatin1Char('0')).toUpper();
}

QString ColHeader(int imageColumn)
{
    return QString::number(imageColumn, 16).toUpper();
}

QString AddressText(int address)
{
    return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

QString NormaliseAddress(const QString &text, int maxAddr)
{
    const QString padded = text.toUpper().rightJustified(4, QLatin1Char('0'));
    // rightJustified only pads, so text longer than four characters is kept whole and still
    // checked.
    bool ok = !padded.isEmpty();
    for (const QChar c : padded)
        ok = ok && HexDigit(c) == c;
    const int value = ok ? padded.toInt(&ok, 16) : 0;
    // Example with maxAddr 0xFFF: "1000" is 4096 and gives "0FFF"; "g1" fails the digit test and
    // gives "0FFF" as well.
    if (!ok || value > maxAddr)
        return AddressText(maxAddr);
    return padded;
}

QChar HexDigit(QChar c)
{
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')))
        return c;
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.toUpper();
    return QChar();
}

GridCell NextCell(int gridRow, int gridCol, int lastCol)
{
    if (gridCol < lastCol)
        return {gridRow, gridCol + 1};
    if (gridRow < WrapRowLimit)
        return {gridRow + 1, 1};
    return {gridRow, lastCol};
}

} // namespace MemoryMapRules
