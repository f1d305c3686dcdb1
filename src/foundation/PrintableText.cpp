#include "foundation/PrintableText.h"

#include <QList>

namespace {

// Characters that move the cursor or change how the text after them is drawn:
// C0 and C1 controls, DEL, line and paragraph separators, and the bidirectional
// formatting marks that can make a line read backwards.
bool needsEscape(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 || c == 0x200E || c == 0x200F
           || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

} // namespace

QString PrintableText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const QList<uint> characters = text.toUcs4();
    for (const uint code : characters) {
        const char32_t c = code;
        if (!needsEscape(c)) {
            out += QString::fromUcs4(&c, 1);
        } else if (c == '\n') {
            out += QLatin1String("\\n");
        } else if (c == '\r') {
            out += QLatin1String("\\r");
        } else if (c == '\t') {
            out += QLatin1String("\\t");
        } else {
            const QString hex = QString::number(uint(c), 16).toUpper();
            out += c < 0x100 ? QLatin1String("\\x") + hex.rightJustified(2, QLatin1Char('0'))
                             : QLatin1String("\\u{") + hex.rightJustified(4, QLatin1Char('0')) + QLatin1Char('}');
        }
    }
    return out;
}
