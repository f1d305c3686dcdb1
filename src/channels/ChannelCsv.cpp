/*
 * Converts between the channel grid's cells and CSV text. Formatting writes an English header line
 * and then one line per chosen row, quoting cells as needed. Parsing takes records that are
 * already split, maps the header names to grid columns, and checks each later field by its column:
 * frequencies as decimal MHz, tones as Hz or shown DCS codes, and word columns against the choices
 * of either language. Parsing stops at the first fault with its line and reason. The regular
 * expressions and word tables are static and built on first use.
 */
#include "channels/ChannelCsv.h"

#include "channels/ChannelEdits.h"

#include "foundation/Texts.h"
#include "foundation/OutsideText.h"
#include "data/ChannelBinding.h"
#include "foundation/Language.h"

#include <QRegularExpression>

namespace {

constexpr Language English = Language::English;
constexpr Language Chinese = Language::Chinese;

// A cell is quoted when it holds the separator, a quote, a line break or leading or trailing
// blanks; inner quotes are doubled, so a"b becomes "a""b", while a plain 446.00625 is written
// bare.
QString quoted(const QString &cell, QChar separator)
{
    if (!cell.contains(separator) && !cell.contains(QLatin1Char('"')) && !cell.contains(QLatin1Char('\n'))
        && !cell.contains(QLatin1Char('\r')) && cell.trimmed() == cell)
        return cell;
    QString escaped = cell;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Grid column 0..8 of a header name, or -1.
int columnOfHeader(const QString &name)
{
    // English names match in any letter case, Chinese names only exactly; the first matching
    // column wins.
    for (int c = 0; c <= CsvLastColumn; ++c) {
        if (name.compare(Tr(Texts::gridHeader[c], English), Qt::CaseInsensitive) == 0
            || name == Tr(Texts::gridHeader[c], Chinese))
            return c;
    }
    return -1;
}

bool isDecimalNumber(const QString &text)
{
    // Accepts "446", "446.", "446.00625" and ".5"; rejects an empty text, signs, exponents and
    // commas.
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

// A DCS code as the grid shows one: the radio's codes are octal, but a record
// with other bits shows hex digits ("DF9DI"). Low byte FF would read back as
// no tone, so it is no code.
bool isShownDcsCode(const QString &text)
{
    static const QRegularExpression dcs(QStringLiteral("^D[0-9A-F]{3}[NI]$"));
    // mid(2, 2) takes the last two of the three digits, so "D0FFN" is rejected while "D0F9N"
    // passes.
    return dcs.match(text).hasMatch() && text.mid(2, 2) != QLatin1String("FF");
}

// The cell word in `language` for a word of either language, or nothing.
std::optional<QString> gridWord(int column, const QString &word, Language language)
{
    // Built once: the words are looked up for every cell of every line.
    static const auto choices = [] {
        // Only the columns from Bandwidth to Lockout get word lists; the others stay empty, so
        // gridWord finds no word for them.
        std::array<std::array<QStringList, 2>, CsvLastColumn + 1> lists;
        for (int c = ChannelColumn::Bandwidth; c <= ChannelColumn::Lockout; ++c)
            lists[size_t(c)] = {ColumnChoices(c, English), ColumnChoices(c, Chinese)};
        return lists;
    }();
    const QStringList &en = choices[size_t(column)][0];
    const QStringList &zh = choices[size_t(column)][1];
    // The two lists are read index by index, so word i of one language is taken to mean word i of
    // the other.
    for (int i = 0; i < en.size(); ++i) {
        if (word == en.at(i) || word == zh.at(i))
            return (language == Chinese ? zh : en).at(i);
    }
    return std::nullopt;
}

bool checkCell(int column, const QByteArray &field, Language language, std::optional<QString> *cell, QString *reason)
{
    const QString header = Tr(Texts::gridHeader[column], English);
    const QString text = *Utf8Field(field);   // the record was checked for UTF-8
    switch (column) {
    case ChannelColumn::RxFreq:
    case ChannelColumn::TxFreq: {
        // A decimal comma (a quoted "446,00625") counts as the point, as in the grid.
        const QString typed = TypedFrequencyText(text);
        // An empty frequency is accepted and kept as an empty text, not as nothing.
        if (!typed.isEmpty() && !isDecimalNumber(typed)) {
            *reason = QStringLiteral("%1 %2 is not a frequency in MHz").arg(header, QuoteOutsideText(field));
            return false;
        }
        *cell = typed;
        return true;
    }
    case ChannelColumn::RxTone:
    case ChannelColumn::TxTone:
        // An absent tone is normalised to the none word of the target language, whichever language
        // the file used.
        if (text.isEmpty() || text == NoToneText(English) || text == NoToneText(Chinese)) {
            *cell = NoToneText(language);
        } else if (isShownDcsCode(text) || isDecimalNumber(text)) {
            *cell = text;
        } else {
            *reason = NotAToneReason(column, text);
            return false;
        }
        return true;
    // The word columns: an empty field leaves the cell as nothing rather than an empty text.
    default: {
        if (text.isEmpty()) {
            cell->reset();
            return true;
        }
        const std::optional<QString> word = gridWord(column, text, language);
        // The reason lists the English choices joined by '/'.
        if (!word) {
            *reason = QStringLiteral("%1 %2 is not one of %3")
                          .arg(header, QuoteOutsideText(field),
                               ColumnChoices(column, English).join(QLatin1Char('/')));
            return false;
        }
        *cell = word;
        return true;
    }
    }
}

// Every field is checked here before any is read as text, so later dereferences of Utf8Field can
// rely on a value.
bool isUtf8(const CsvRecord &record, CsvError *error)
{
    for (const QByteArray &field : record.fields) {
        if (!Utf8Field(field)) {
            *error = {record.line, QStringLiteral("not UTF-8 text: %1").arg(QuoteOutsideText(field))};
            return false;
        }
    }
    return true;
}

} // namespace

// Text not starting with D passes here, since numbers are checked elsewhere; a D code needs octal
// digits, so "D023N" passes and "D0F9N" does not.
bool IsTypedToneText(const QString &text)
{
    static const QRegularExpression dcs(QStringLiteral("^D[0-7]{3}[NI]$"));
    return !text.startsWith(QLatin1Char('D')) || dcs.match(text).hasMatch();
}

QString NotAToneReason(int column, const QString &text)
{
    return QStringLiteral("%1 %2 is neither a tone in Hz nor a DCS code (D, three octal digits, N or I)")
        .arg(Tr(Texts::gridHeader[column], English), QuoteOutsideText(text));
}

// One recognised column name is enough; fields that are not UTF-8 are skipped rather than failing
// the check.
bool IsChannelCsvHeader(const CsvRecord &header)
{
    for (const QByteArray &name : header.fields) {
        if (const std::optional<QString> text = Utf8Field(name); text && columnOfHeader(*text) >= 0)
            return true;
    }
    return false;
}

// All grid rows from 1 to RowCount - 1 in order; the one-row overload then drops the rows without
// a channel.
QByteArray FormatChannelCsv(const CellTable &table)
{
    QList<int> rows;
    for (int row = 1; row < CellTable::RowCount; ++row)
        rows << row;
    return FormatChannelCsv(table, rows);
}

QByteArray FormatChannelCsv(const CellTable &table, const QList<int> &rows)
{
    // Comma-separated with empty rows dropped, encoded as UTF-8.
    return FormatChannelLines(table, rows, QLatin1Char(','), false).toUtf8();
}

QString FormatChannelLines(const CellTable &table, const QList<int> &rows, QChar separator, bool keepEmptyRows)
{
    QStringList header;
    for (int c = 0; c <= CsvLastColumn; ++c)
        header << Tr(Texts::gridHeader[c], English);
    // The header covers columns 0 to 8 and is always English, whatever the grid's language.
    QString out = header.join(separator) + QLatin1Char('\n');
    for (const int row : rows) {
        // Rows outside 1 to RowCount - 1 are skipped without error.
        if (row < 1 || row >= CellTable::RowCount)
            continue;
        // A row counts as a channel only when its receive cell is non-empty; a kept empty row gets
        // blank cells even if other cells hold text.
        const bool empty = table.cellText(row, ChannelColumn::RxFreq).isEmpty();
        if (empty && !keepEmptyRows)
            continue;
        // Column 0 is written as the row number itself, not read from the table.
        QStringList cells{QString::number(row)};
        for (int c = CsvFirstColumn; c <= CsvLastColumn; ++c)
            cells << (empty ? QString() : quoted(table.cellText(row, c), separator));
        out += cells.join(separator) + QLatin1Char('\n');
    }
    return out;
}

bool ParseChannelCsv(const std::vector<CsvRecord> &records, Language language, std::vector<CsvChannel> *channels,
                     CsvError *error)
{
    // Cleared first; after a failure it still holds the channels parsed before the fault.
    channels->clear();
    std::vector<int> columnOfField;   // grid column of each CSV field
    // Indexed by channel number, it holds the line of first occurrence; 0 means not seen yet,
    // which works because lines count from 1.
    std::vector<int> seenChannel(CellTable::RowCount, 0);
    for (const CsvRecord &record : records) {
        const int lineNo = record.line;
        if (!record.error.isEmpty()) {
            *error = {lineNo, record.error};
            return false;
        }
        if (!isUtf8(record, error))
            return false;
        const QList<QByteArray> &fields = record.fields;

        // The first record, while no columns are known, is taken as the header.
        if (columnOfField.empty()) {
            std::array<bool, CsvLastColumn + 1> have{};
            for (const QByteArray &name : fields) {
                const int c = columnOfHeader(*Utf8Field(name));
                if (c < 0) {
                    *error = {lineNo, QStringLiteral("unknown column %1").arg(QuoteOutsideText(name))};
                    return false;
                }
                if (have[static_cast<size_t>(c)]) {
                    *error = {lineNo, QStringLiteral("column %1 given twice").arg(QuoteOutsideText(name))};
                    return false;
                }
                have[static_cast<size_t>(c)] = true;
                columnOfField.push_back(c);
            }
            for (int c : {ChannelColumn::Number, ChannelColumn::RxFreq}) {
                if (!have[static_cast<size_t>(c)]) {
                    *error = {lineNo, QStringLiteral("missing column '%1'")
                                          .arg(Tr(Texts::gridHeader[c], English))};
                    return false;
                }
            }
            // The header line itself yields no channel.
            continue;
        }

        // Each data line must have exactly as many fields as the header.
        if (fields.size() != static_cast<int>(columnOfField.size())) {
            *error = {lineNo, QStringLiteral("%1 fields where the header has %2")
                                  .arg(fields.size())
                                  .arg(columnOfField.size())};
            return false;
        }
        CsvChannel channel;
        channel.line = lineNo;
        for (int f = 0; f < fields.size(); ++f) {
            const int c = columnOfField[static_cast<size_t>(f)];
            const QByteArray &field = fields.at(f);
            QString reason;
            if (c == ChannelColumn::Number) {
                static const QRegularExpression digits(QStringLiteral("^\\d{1,2}$"));
                const QString text = *Utf8Field(field);
                // One or two digits only, so "07" gives 7, while "100", "" and "x" give 0 and fail
                // the range check.
                const int n = digits.match(text).hasMatch() ? text.toInt() : 0;
                if (n < 1 || n > 99) {
                    *error = {lineNo, QStringLiteral("bad channel number %1 (1 to 99)").arg(QuoteOutsideText(field))};
                    return false;
                }
                if (seenChannel[static_cast<size_t>(n)] != 0) {
                    *error = {lineNo, QStringLiteral("channel %1 given twice (first on line %2)")
                                          .arg(n)
                                          .arg(seenChannel[static_cast<size_t>(n)])};
                    return false;
                }
                seenChannel[static_cast<size_t>(n)] = lineNo;
                channel.channel = n;
            } else if (!checkCell(c, field, language, &channel.cells[static_cast<size_t>(c)], &reason)) {
                *error = {lineNo, reason};
                return false;
            }
        }
        channels->push_back(channel);
    }
    // Reached with no header only when there are no records at all; a file with only a header
    // succeeds with no channels.
    if (columnOfField.empty()) {
        *error = {1, QStringLiteral("no header line")};
        return false;
    }
    return true;
}
