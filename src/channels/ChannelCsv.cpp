#include "channels/ChannelCsv.h"

#include "foundation/Texts.h"
#include "channels/ToneTable.h"
#include "data/ChannelBinding.h"
#include "foundation/Language.h"

#include <QRegularExpression>

namespace {

constexpr Language English = Language::English;
constexpr Language Chinese = Language::Chinese;

QString quoted(const QString &cell)
{
    if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')) && !cell.contains(QLatin1Char('\n'))
        && !cell.contains(QLatin1Char('\r')) && cell.trimmed() == cell)
        return cell;
    QString escaped = cell;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Splits one CSV line into fields; quoted fields may hold commas and doubled quotes.
bool splitLine(const QString &line, QStringList *fields, QString *reason)
{
    fields->clear();
    QString field;
    bool inQuotes = false;
    bool wasQuoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char(',')) {
            *fields << (wasQuoted ? field : field.trimmed());
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            inQuotes = true;
            wasQuoted = true;
        } else if (wasQuoted) {
            if (!c.isSpace()) {
                *reason = QStringLiteral("text after a closing quote");
                return false;
            }
        } else {
            field += c;
        }
    }
    if (inQuotes) {
        *reason = QStringLiteral("unterminated quote");
        return false;
    }
    *fields << (wasQuoted ? field : field.trimmed());
    return true;
}

// Grid column 0..8 of a header name, or -1.
int columnOfHeader(const QString &name)
{
    for (int c = 0; c <= CsvLastColumn; ++c) {
        if (name.compare(Tr(Texts::gridHeader[c], English), Qt::CaseInsensitive) == 0
            || name == Tr(Texts::gridHeader[c], Chinese))
            return c;
    }
    return -1;
}

bool isDecimalNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

bool isDcsCode(const QString &text)
{
    static const QRegularExpression dcs(QStringLiteral("^D[0-7]{3}[NI]$"));
    return dcs.match(text).hasMatch();
}

// The cell word in English for a word of either language, or nothing.
std::optional<QString> englishWord(int column, const QString &word)
{
    const QStringList en = ColumnChoices(column, English);
    const QStringList zh = ColumnChoices(column, Chinese);
    for (int i = 0; i < en.size(); ++i) {
        if (word == en.at(i) || (i < zh.size() && word == zh.at(i)))
            return en.at(i);
    }
    return std::nullopt;
}

bool checkCell(int column, const QString &text, std::optional<QString> *cell, QString *reason)
{
    const QString header = Tr(Texts::gridHeader[column], English);
    switch (column) {
    case ChannelColumn::RxFreq:
    case ChannelColumn::TxFreq:
        if (!text.isEmpty() && !isDecimalNumber(text)) {
            *reason = QStringLiteral("%1 '%2' is not a frequency in MHz").arg(header, text);
            return false;
        }
        *cell = text;
        return true;
    case ChannelColumn::RxTone:
    case ChannelColumn::TxTone:
        if (text.isEmpty() || text == NoToneText(English) || text == NoToneText(Chinese)) {
            *cell = NoToneText(English);
        } else if (isDcsCode(text)) {
            *cell = text;
        } else if (isDecimalNumber(text)) {
            *cell = AdjustQtDqt(text, English);
        } else {
            *reason = QStringLiteral("%1 '%2' is neither a tone in Hz nor a DCS code (D, three octal "
                                     "digits, N or I)")
                          .arg(header, text);
            return false;
        }
        return true;
    default: {
        if (text.isEmpty()) {
            cell->reset();
            return true;
        }
        const std::optional<QString> word = englishWord(column, text);
        if (!word) {
            *reason = QStringLiteral("%1 '%2' is not one of %3")
                          .arg(header, text, ColumnChoices(column, English).join(QLatin1Char('/')));
            return false;
        }
        *cell = word;
        return true;
    }
    }
}

} // namespace

QByteArray FormatChannelCsv(const CellTable &table)
{
    QList<int> rows;
    for (int row = 1; row < CellTable::RowCount; ++row)
        rows << row;
    return FormatChannelCsv(table, rows);
}

QByteArray FormatChannelCsv(const CellTable &table, const QList<int> &rows)
{
    QStringList header;
    for (int c = 0; c <= CsvLastColumn; ++c)
        header << Tr(Texts::gridHeader[c], English);
    QString out = header.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const int row : rows) {
        if (row < 1 || row >= CellTable::RowCount || table.cellText(row, ChannelColumn::RxFreq).isEmpty())
            continue;
        QStringList cells{QString::number(row)};
        for (int c = CsvFirstColumn; c <= CsvLastColumn; ++c)
            cells << quoted(table.cellText(row, c));
        out += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

bool ParseChannelCsv(const QByteArray &bytes, std::vector<CsvChannel> *channels, CsvError *error)
{
    channels->clear();
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    const QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'));

    std::vector<int> columnOfField;   // grid column of each CSV field
    std::vector<int> seenChannel(CellTable::RowCount, 0);
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        QStringList fields;
        QString reason;
        if (!splitLine(line, &fields, &reason)) {
            *error = {lineNo, reason};
            return false;
        }

        if (columnOfField.empty()) {
            std::array<bool, CsvLastColumn + 1> have{};
            for (const QString &name : fields) {
                const int c = columnOfHeader(name);
                if (c < 0) {
                    *error = {lineNo, QStringLiteral("unknown column '%1'").arg(name)};
                    return false;
                }
                if (have[static_cast<size_t>(c)]) {
                    *error = {lineNo, QStringLiteral("column '%1' given twice").arg(name)};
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
            continue;
        }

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
            const QString &text = fields.at(f);
            if (c == ChannelColumn::Number) {
                static const QRegularExpression digits(QStringLiteral("^\\d{1,2}$"));
                const int n = digits.match(text).hasMatch() ? text.toInt() : 0;
                if (n < 1 || n > 99) {
                    *error = {lineNo, QStringLiteral("bad channel number '%1' (1 to 99)").arg(text)};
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
            } else if (!checkCell(c, text, &channel.cells[static_cast<size_t>(c)], &reason)) {
                *error = {lineNo, reason};
                return false;
            }
        }
        channels->push_back(channel);
    }
    if (columnOfField.empty()) {
        *error = {1, QStringLiteral("no header line")};
        return false;
    }
    return true;
}
