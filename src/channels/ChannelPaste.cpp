/*
 * Turns pasted text into a proposed channel table without changing the grid or the image.
 * PasteReader copies the grid's columns 1..10 into its result, picks a separator and strips blank
 * edge lines. It then reads the lines as our CSV layout, the shared layout, one column of values
 * into selected cells, or headerless lines given a made-up header. Read lines are placed into
 * consecutive rows from the target's first row, and the filled, replaced and skipped rows and the
 * channel count are reported with the result.
 */
#include "channels/ChannelPaste.h"

#include "channels/ChannelCsv.h"
#include "channels/ChannelEdits.h"
#include "channels/ChirpCsv.h"
#include "channels/CsvRecords.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"
#include "foundation/Texts.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <vector>

namespace {

namespace Col = ChannelColumn;
constexpr int First = MemoryMap::FirstChannel;
constexpr int Last = MemoryMap::LastChannel;

// lineError refuses the whole paste; lineLeftOut marks one line as skipped while the rest goes
// ahead.
QString lineError(Language language, int line, const QString &reason)
{
    return PickText(language, "粘贴的内容第 %1 行有误：%2", "Line %1 of the pasted text: %2").arg(line).arg(reason);
}

QString lineLeftOut(Language language, int line, const QString &reason)
{
    return PickText(language, "粘贴的内容第 %1 行：%2", "Line %1 of the pasted text: %2").arg(line).arg(reason);
}

bool isBlank(const CsvRecord &record)
{
    // A record with no fields at all also counts as blank.
    return std::all_of(record.fields.begin(), record.fields.end(), [](const QByteArray &f) { return f.isEmpty(); });
}

// A number as a spreadsheet set to a decimal comma copies it ("146,52").
bool isCommaNumber(const QByteArray &field)
{
    // Only digits, one comma, then digits: "146,52" matches, while "1,234,5" and "146.52" do not.
    static const QRegularExpression number(QStringLiteral("^\\d+,\\d+$"));
    return number.match(QString::fromLatin1(field)).hasMatch();
}

// The header names of grid columns, as the export writes them.
QByteArray headerName(int column)
{
    // These are always the English names, whatever the grid's language, so a header built here
    // does not depend on m_language.
    return Tr(Texts::gridHeader[column], Language::English).toUtf8();
}

// Where the CH column is in a header of our layout, or -1.
int numberField(const CsvRecord &header)
{
    // A field that Utf8Field gives no text for counts as an empty name; CH matches in English or
    // Chinese, with letter case ignored.
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString name = Utf8Field(header.fields.at(i)).value_or(QString());
        for (const Language language : {Language::English, Language::Chinese}) {
            if (name.compare(Tr(Texts::gridHeader[Col::Number], language), Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return -1;
}

// One pasted line, as its row will take it.
struct PastedLine
{
    // Empty is a blank line, which deletes the channel of its row; Typed is typed into the row as
    // the import types a line; Exact replaces cells 1..10 as given.
    enum Kind { Empty, Typed, Exact };
    int line = 0;
    Kind kind = Empty;
    CsvChannel typed;                                    // a line of our layout
    std::array<QString, CellTable::ColumnCount> exact;   // a row of the shared layout
};

class PasteReader
{
public:
    PasteReader(const PasteTarget &target, const CellTable &table, const Bands &bands, Language language)
        : m_target(target), m_table(table), m_bands(bands), m_language(language)
    {
        // The result starts as the grid, so rows the paste does not reach stay as they are, and
        // TypeChannelLine compares each cell against the grid's own text.
        for (int row = First; row <= Last; ++row) {
            for (int col = Col::RxFreq; col <= Col::Last; ++col)
                rows().setCellText(row, col, table.cellText(row, col));
        }
    }

    ChannelPaste read(const QString &text);

private:
    TextTable &rows() { return m_paste.result.rows; }
    bool fail(int line, const QString &reason)
    {
        m_paste.result.error = lineError(m_language, line, reason);
        return false;
    }
    // Lines of our layout under `header` (any of its columns; CH need not be one).
    bool readOurLines(CsvRecord header, const std::vector<CsvRecord> &lines);
    // Rows of the shared layout under `header`.
    bool readSharedLines(const CsvRecord &header, const std::vector<CsvRecord> &lines);
    // Values of one column into the target cells.
    bool pasteIntoCells(const std::vector<CsvRecord> &lines);
    // One value of our layout's `column`, checked as a line of an import.
    bool readCell(int column, const QByteArray &value, int line, CsvChannel *channel);
    bool placeLines();
    // The first target row, or row 1 when the target names none; pastes of several lines start
    // here.
    int firstRow() const { return m_target.rows.isEmpty() ? First : m_target.rows.first(); }

    PasteTarget m_target;
    const CellTable &m_table;
    Bands m_bands;
    Language m_language;
    std::vector<PastedLine> m_lines;
    ChannelPaste m_paste;
};

bool PasteReader::readOurLines(CsvRecord header, const std::vector<CsvRecord> &lines)
{
    // The channel numbers of the text are not used: every line counts as
    // channel 1 for the reader, which would refuse a number twice.
    int number = numberField(header);
    const bool numberAdded = number < 0;
    if (numberAdded) {
        header.fields.prepend(headerName(Col::Number));
        number = 0;
    }
    std::vector<CsvChannel> parsed;
    CsvError error;
    // The header is read alone first, so a header the reader rejects fails the paste before any
    // line is read.
    if (!ParseChannelCsv({header}, m_language, &parsed, &error))
        return fail(error.line, error.reason);
    for (CsvRecord record : lines) {
        PastedLine pasted;
        pasted.line = record.line;
        if (!isBlank(record)) {
            if (numberAdded)
                record.fields.prepend(QByteArray());
            // Cells a spreadsheet leaves off the end of a line are empty.
            while (record.fields.size() < header.fields.size())
                record.fields << QByteArray();
            record.fields[number] = "1";
            if (!ParseChannelCsv({header, record}, m_language, &parsed, &error))
                return fail(error.line, error.reason);
            pasted.kind = PastedLine::Typed;
            pasted.typed = parsed.front();
            pasted.typed.line = record.line;
        }
        m_lines.push_back(pasted);
    }
    return true;
}

bool PasteReader::readSharedLines(const CsvRecord &header, const std::vector<CsvRecord> &lines)
{
    std::vector<CsvRecord> records{header};
    for (const CsvRecord &record : lines) {
        if (!isBlank(record))
            records.push_back(record);
    }
    std::vector<ChirpRow> read;
    CsvError error;
    if (!ParseChirpRows(records, m_bands, m_language, &read, &error))
        return fail(error.line, error.reason);
    // The walk takes one ChirpRow for each non-blank record, in order, so next advances only on
    // non-blank lines; a blank line still takes a row as Empty.
    auto next = read.begin();
    for (const CsvRecord &record : lines) {
        PastedLine pasted;
        pasted.line = record.line;
        if (!isBlank(record)) {
            const ChirpRow &row = *next++;
            if (!row.cells) {
                m_paste.result.skipped << lineLeftOut(m_language, row.line, row.reason);
                // A refused row is noted and takes no row, so the lines after it move up one.
                continue;
            }
            pasted.kind = PastedLine::Exact;
            pasted.exact = *row.cells;
        }
        m_lines.push_back(pasted);
    }
    return true;
}

bool PasteReader::readCell(int column, const QByteArray &value, int line, CsvChannel *channel)
{
    // The reader wants a receive column; it stays out of the cell's line.
    CsvRecord header;
    header.line = line;
    header.fields << headerName(Col::Number) << headerName(Col::RxFreq);
    CsvRecord record;
    record.line = line;
    record.fields << "1" << (column == Col::RxFreq ? value : QByteArray());
    if (column != Col::RxFreq) {
        header.fields << headerName(column);
        record.fields << value;
    }
    std::vector<CsvChannel> parsed;
    CsvError error;
    if (!ParseChannelCsv({header, record}, m_language, &parsed, &error))
        return fail(line, error.reason);
    *channel = parsed.front();
    // Dropping the receive cell leaves TypeChannelLine only this column to type.
    if (column != Col::RxFreq)
        channel->cells[Col::RxFreq].reset();
    return true;
}

bool PasteReader::pasteIntoCells(const std::vector<CsvRecord> &lines)
{
    const int column = m_target.column;
    QList<int> targets = m_target.rows;
    // Several lines fill consecutive rows from the first target row, whatever was selected, while
    // one line goes into every selected row. Example: with rows 3 and 7 selected, three pasted
    // lines fill rows 3, 4 and 5.
    if (lines.size() > 1) {
        targets.clear();
        for (size_t i = 0; i < lines.size(); ++i)
            targets << firstRow() + int(i);
    }
    for (int i = 0; i < targets.size(); ++i) {
        const CsvRecord &line = lines.size() > 1 ? lines[size_t(i)] : lines.front();
        const int row = targets.at(i);
        const QByteArray value = line.fields.value(0);
        if (row > Last) {
            m_paste.result.skipped << lineLeftOut(m_language, line.line, PickText(m_language, "超出第 99 行", "past row 99"));
            continue;
        }
        // Cells of an empty row take nothing but a receive frequency, as typing goes.
        if (value.isEmpty() || (column != Col::RxFreq && rows().cellText(row, Col::RxFreq).isEmpty()))
            continue;
        CsvChannel channel;
        QString reason;
        if (!readCell(column, value, line.line, &channel))
            return false;
        if (!TypeChannelLine(rows(), m_bands, m_language, row, channel, &reason))
            return fail(line.line, reason);
        m_paste.filled << row;
    }
    // Marks the paste as cell values, so read skips placeLines and counts no replaced rows.
    m_paste.intoCells = true;
    return true;
}

bool PasteReader::placeLines()
{
    RadioData scratch;   // a deletion reaches the image when the paste is applied
    // Lines go into consecutive rows, one each, blank lines included, so a blank line between
    // channels deletes the channel of its row.
    int row = firstRow();
    for (const PastedLine &line : m_lines) {
        if (row > Last) {
            m_paste.result.skipped << lineLeftOut(m_language, line.line, PickText(m_language, "超出第 99 行", "past row 99"));
            continue;
        }
        QString reason;
        switch (line.kind) {
        case PastedLine::Empty:
            StoreRxFreq(rows(), scratch, m_bands, m_language, row, QString());
            break;
        case PastedLine::Typed:
            if (!TypeChannelLine(rows(), m_bands, m_language, row, line.typed, &reason))
                return fail(line.line, reason);
            break;
        case PastedLine::Exact:
            for (int col = Col::RxFreq; col <= Col::Last; ++col)
                rows().setCellText(row, col, line.exact[size_t(col)]);
            break;
        }
        m_paste.filled << row++;
    }
    return true;
}

ChannelPaste PasteReader::read(const QString &text)
{
    // A spreadsheet's rows are tab-separated; the program's CSV and the shared
    // layout are comma-separated. A lone number with a decimal comma is one value.
    const bool tabs = text.contains(QLatin1Char('\t'));
    static const QRegularExpression loneCommaNumber(QStringLiteral("^\\s*\\d+,\\d+\\s*$"));
    // A tab anywhere, or a whole text that is one comma number such as "146,52", makes tab the
    // separator so the comma stays inside the value.
    const char separator = tabs || loneCommaNumber.match(text).hasMatch() ? '\t' : ',';
    std::vector<CsvRecord> lines = SplitCsvLines(text.toUtf8(), separator);
    while (!lines.empty() && isBlank(lines.back()))
        lines.pop_back();
    while (!lines.empty() && isBlank(lines.front()))
        lines.erase(lines.begin());
    if (lines.empty()) {
        m_paste.result.error = PickText(m_language, "粘贴的内容中没有信道", "The pasted text holds no channel");
        return m_paste;
    }
    for (CsvRecord &line : lines) {
        // With the comma separator, commas have already split the fields, so only tab-separated
        // text has its comma numbers turned to points; otherwise the loop stops at once.
        if (separator != '\t')
            break;
        for (QByteArray &field : line.fields) {
            if (isCommaNumber(field))
                field.replace(',', '.');
        }
    }

    const CsvRecord first = lines.front();
    const bool ourHeader = IsChannelCsvHeader(first);
    const bool sharedHeader = !ourHeader && IsChirpCsvHeader(first);
    if (ourHeader || sharedHeader)
        lines.erase(lines.begin());
    // A blank line left under a header would become an Empty line and delete the channel in the
    // first row.
    while (!lines.empty() && isBlank(lines.front()))
        lines.erase(lines.begin());

    bool ok = false;
    if (ourHeader) {
        ok = readOurLines(first, lines);
    } else if (sharedHeader) {
        ok = readSharedLines(first, lines);
    } else {
        qsizetype widest = 0;
        bool numbered = true;   // every line begins with a channel number
        static const QRegularExpression channelNumber(QStringLiteral("^\\d{1,2}$"));
        for (const CsvRecord &line : lines) {
            if (isBlank(line))
                continue;
            widest = std::max(widest, line.fields.size());
            // A channel number is one or two digits in 1..99; any other first field, such as "0"
            // or "100", clears numbered.
            const int n = channelNumber.match(QString::fromLatin1(line.fields.front())).hasMatch()
                              ? line.fields.front().toInt()
                              : 0;
            numbered = numbered && n >= First && n <= Last;
        }
        const CsvRecord shared = ChirpCsvHeader(int(widest));
        // A single column goes into the target's cells only when the target column is one the CSV
        // layout carries.
        if (widest == 1 && m_target.column >= Col::RxFreq && m_target.column <= CsvLastColumn) {
            ok = pasteIntoCells(lines);
        } else if (!shared.fields.isEmpty()) {
            ok = readSharedLines(shared, lines);
        } else {
            // A lone field is a value, not a number, because a numbered line needs at least two
            // fields. Example: "5,146.52" is numbered with one cell and is read under the CH and
            // receive frequency headers; its 5 is then replaced by 1, as every line's number is.
            numbered = numbered && widest >= 2;
            const int cells = int(widest) - (numbered ? 1 : 0);
            if (cells > CsvLastColumn) {
                fail(first.line, QStringLiteral("%1 fields where the grid has %2 columns").arg(widest).arg(CsvLastColumn));
                return m_paste;
            }
            CsvRecord header;
            header.line = first.line;
            if (numbered)
                header.fields << headerName(Col::Number);
            for (int col = Col::RxFreq; col < Col::RxFreq + cells; ++col)
                header.fields << headerName(col);
            ok = readOurLines(header, lines);
        }
    }
    if (ok && !m_paste.intoCells)
        ok = placeLines();
    if (!ok)
        return m_paste;

    // Sorting and removing repeats leave each filled row listed once, in ascending order.
    std::sort(m_paste.filled.begin(), m_paste.filled.end());
    m_paste.filled.erase(std::unique(m_paste.filled.begin(), m_paste.filled.end()), m_paste.filled.end());
    for (const int row : m_paste.filled) {
        bool changed = false;
        for (int col = Col::RxFreq; col <= Col::Last && !changed; ++col)
            changed = m_table.cellText(row, col) != rows().cellText(row, col);
        // A row counts as replaced only when it showed a channel and any of its cells 1..10
        // changed; values pasted into cells never count.
        if (changed && !m_paste.intoCells && !m_table.cellText(row, Col::RxFreq).isEmpty())
            m_paste.replaced << row;
    }
    for (int row = First; row <= Last; ++row)
        m_paste.result.channelCount += rows().cellText(row, Col::RxFreq).isEmpty() ? 0 : 1;
    return m_paste;
}

} // namespace

ChannelPaste ReadChannelPaste(const QString &text, const PasteTarget &target, const CellTable &table,
                              const Bands &bands, Language language)
{
    // The size is checked before any splitting, so an oversized paste is refused without being
    // read.
    if (text.size() > MaxPasteChars) {
        ChannelPaste refused;
        refused.result.error = PickText(language, "粘贴的文本太大，不是信道列表：共 %1 个字符，粘贴最多读取 %2 个字符。",
                                        "The pasted text is too large for a channel list: %1 characters, where a "
                                        "paste reads at most %2.")
                                   .arg(text.size())
                                   .arg(MaxPasteChars);
        return refused;
    }
    return PasteReader(target, table, bands, language).read(text);
}
