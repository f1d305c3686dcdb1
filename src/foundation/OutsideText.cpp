/*
 * Makes outside bytes or text fit for a one-line message. EscapeOutsideText walks the bytes and
 * decodes each UTF-8 sequence with Utf8SequenceAt. A byte that starts no valid sequence becomes
 * \xNN, and the walk moves on by one byte. Each decoded character goes through appendChar, which
 * escapes control, format and separator characters. The QString overloads first turn text into
 * bytes with SystemPathBytes, and the quote functions wrap a 60-character cut in single quotes.
 */
#include "foundation/OutsideText.h"

#include "foundation/SystemPath.h"

namespace {

// Quoted fields are cut here: enough to recognise a value, short enough for a
// message line.
constexpr int QuotedChars = 60;

bool isInvisible(char32_t ucs4)
{
    switch (QChar::category(ucs4)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString hexDigits(uint value, int width)
{
    return QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

QString byteEscape(uint8_t byte)
{
    return QLatin1String("\\x") + hexDigits(byte, 2);
}

// Appends one character, escaped when it is invisible.
void appendChar(QString &out, char32_t ucs4)
{
    if (ucs4 < 0x80 && isInvisible(ucs4))
        out += byteEscape(uint8_t(ucs4));
    else if (isInvisible(ucs4))
        out += QLatin1String("\\u{") + hexDigits(uint(ucs4), 4) + QLatin1Char('}');
    else
        out += QString::fromUcs4(&ucs4, 1);
}

} // namespace

QString EscapeOutsideText(const QByteArray &bytes, int maxChars)
{
    QString out;
    int chars = 0;
    int i = 0;
    // Each escaped byte counts as one character toward maxChars; a negative maxChars never stops
    // the loop.
    for (; i < bytes.size() && (maxChars < 0 || chars < maxChars); ++chars) {
        const uint8_t byte = uint8_t(bytes.at(i));
        char32_t ucs4 = byte;
        const int length = byte < 0x80 ? 1 : Utf8SequenceAt(bytes, i, &ucs4);
        if (length == 0) {
            out += byteEscape(byte);
            ++i;
            continue;
        }
        appendChar(out, ucs4);
        i += length;
    }
    // The "..." is added only when bytes are left over, so a text of exactly maxChars characters
    // has none.
    if (i < bytes.size())
        out += QLatin1String("...");
    return out;
}

QString EscapeOutsideText(const QString &text, int maxChars)
{
    // The bytes a path keeps from the system come back as themselves; any
    // other lone surrogate has no UTF-8 form and arrives as '?'.
    return EscapeOutsideText(SystemPathBytes(text), maxChars);
}

QString QuoteOutsideText(const QByteArray &bytes)
{
    return QLatin1Char('\'') + EscapeOutsideText(bytes, QuotedChars) + QLatin1Char('\'');
}

QString QuoteOutsideText(const QString &text)
{
    return QLatin1Char('\'') + EscapeOutsideText(text, QuotedChars) + QLatin1Char('\'');
}

int Utf8SequenceAt(const QByteArray &bytes, int i, char32_t *ucs4)
{
    const auto at = [&](int k) { return uint8_t(bytes.at(k)); };
    const uint8_t lead = at(i);
    int length = 0;
    uint8_t secondLow = 0x80;
    uint8_t secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // A narrower range for the second byte rules out overlong forms after E0 and F0,
        // surrogates after ED, and values above U+10FFFF after F4.
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size() || at(i + 1) < secondLow || at(i + 1) > secondHigh)
        return 0;
    // The lead keeps its low 7-length bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t value = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        // The second byte was range-checked above; each later byte must only have the form
        // 10xxxxxx.
        if (k > 1 && (at(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (at(i + k) & 0x3F);
    }
    *ucs4 = value;
    return length;
}
