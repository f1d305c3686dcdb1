/*
 * Splits the bytes of a CSV file into records of raw byte fields, using one scanner that both
 * public splitters share; they differ only in whether a blank line becomes an empty record. Each
 * record carries the line it began on and the first quoting error found in it. Fields stay bytes,
 * so a caller can decode each one on its own, and Utf8Field turns one field into text.
 */
#include "channels/CsvRecords.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::vector<CsvRecord> splitRecords(const QByteArray &bytes, char separator, bool keepBlankLines)
{
    std::vector<CsvRecord> records;
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Counts every LF, including those inside quoted fields, so record.line is the line where a
    // record begins even after a multi-line field.
    int line = 1;
    while (i < bytes.size()) {
        CsvRecord record;
        record.line = line;
        QByteArray field;
        bool quoted = false;       // the current field began with a quote
        bool afterQuote = false;   // its closing quote has been read
        // Stays true while only spaces and tabs are seen; with a tab separator, a line of tabs
        // still yields fields, because endField has already run.
        bool blankLine = true;
        const auto endField = [&] {
            record.fields << (quoted ? field : field.trimmed());
            field.clear();
            quoted = false;
            afterQuote = false;
        };
        for (; i < bytes.size(); ++i) {
            const char c = bytes.at(i);
            if (quoted && !afterQuote) {
                if (c == '\n')
                    ++line;
                if (c != '"') {
                    field += c;
                } else if (i + 1 < bytes.size() && bytes.at(i + 1) == '"') {
                    field += c;
                    ++i;
                } else {
                    afterQuote = true;
                }
                continue;
            }
            // CR LF, LF, or a CR that ends the file.
            if (c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes.at(i + 1) == '\n'))) {
                // CR LF skips two bytes; a lone CR at the end moves past the end, which ends both
                // loops. A CR anywhere else stays as field text.
                i += c == '\r' ? 2 : 1;
                ++line;
                break;
            }
            if (!isBlank(c))
                blankLine = false;
            if (c == separator) {
                endField();
            } else if (c == '"' && !quoted && field.trimmed().isEmpty()) {
                field.clear();
                quoted = true;
            } else if (afterQuote) {
                if (!isBlank(c) && record.error.isEmpty())
                    record.error = QStringLiteral("text after a closing quote");
            } else {
                field += c;
            }
        }
        if (quoted && !afterQuote)
            record.error = QStringLiteral("unterminated quote");
        if (blankLine && record.fields.isEmpty() && !quoted) {
            if (keepBlankLines)
                records.push_back(std::move(record));
            continue;
        }
        // Closes the last field, so "a," gives two fields, the second one empty.
        endField();
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace

std::vector<CsvRecord> SplitCsvRecords(const QByteArray &bytes, char separator)
{
    return splitRecords(bytes, separator, false);
}

std::vector<CsvRecord> SplitCsvLines(const QByteArray &bytes, char separator)
{
    return splitRecords(bytes, separator, true);
}

std::optional<QString> Utf8Field(const QByteArray &field)
{
    // Pure ASCII is the same in Latin-1 and UTF-8, so it skips the decoder.
    if (std::all_of(field.begin(), field.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(field);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(field);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
