#include "foundation/IniFile.h"

#include "foundation/OutsideText.h"
#include "foundation/SafeFile.h"

#include <QStringDecoder>

#include <vector>

namespace {

// A value is read into a 10000-byte buffer that keeps a terminating NUL.
constexpr int MaxValueBytes = 9999;

// A settings file is a few hundred bytes; one larger than this is not read.
constexpr qint64 MaxIniFileBytes = 1024 * 1024;

// Editors on Windows often begin a UTF-8 file with this mark. It is no part of
// the first line, and a rewritten file keeps it.
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

// One line of the file as stored: its text without the line ending, and the ending.
struct RawLine
{
    QByteArray text;
    QByteArray ending;
};

// Lines end at LF, CR LF or a CR alone (files from old Macs, or edited with
// a tool that wrote one stray CR): a key after a lone CR is a line of its own.
std::vector<RawLine> splitLines(const QByteArray &bytes)
{
    std::vector<RawLine> lines;
    qsizetype start = bytes.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        qsizetype next = end;
        if (next < bytes.size() && bytes.at(next) == '\r')
            ++next;
        if (next < bytes.size() && bytes.at(next) == '\n')
            ++next;
        lines.push_back({bytes.mid(start, end - start), bytes.mid(end, next - end)});
        start = next;
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimBlanks(const QByteArray &bytes)
{
    qsizetype b = 0;
    qsizetype e = bytes.size();
    while (b < e && isBlank(bytes.at(b)))
        ++b;
    while (e > b && isBlank(bytes.at(e - 1)))
        --e;
    return bytes.mid(b, e - b);
}

// The file is ANSI text of unknown code page: UTF-8 when it decodes cleanly,
// otherwise each byte taken as Latin-1 so that nothing is lost.
QString decode(const QByteArray &bytes)
{
    // A mark inside the file (a value that begins with U+FEFF) is text; the one that
    // may begin the file is taken off before the lines are split.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

QByteArray encode(const QString &text) { return text.toUtf8(); }

bool sameName(const QByteArray &inFile, const QString &asked)
{
    return decode(trimBlanks(inFile)).compare(asked.trimmed(), Qt::CaseInsensitive) == 0;
}

// The section name of a "[name]" line, or nothing when the line is no section line.
bool sectionName(const QByteArray &line, QByteArray *name)
{
    const QByteArray t = trimBlanks(line);
    if (!t.startsWith('['))
        return false;
    const qsizetype close = t.indexOf(']');
    *name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return true;
}

bool isKeyLine(const QByteArray &line, const QString &key, QByteArray *value)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0 || !sameName(line.left(eq), key))
        return false;
    if (value)
        *value = trimBlanks(line.mid(eq + 1));
    return true;
}

// Index range [first, end) of the lines inside the first section called `section`
// (after its header line), or first = -1 when there is no such section.
void findSection(const std::vector<RawLine> &lines, const QString &section, int *first, int *end)
{
    *first = -1;
    *end = static_cast<int>(lines.size());
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        QByteArray name;
        if (!sectionName(lines[static_cast<size_t>(i)].text, &name))
            continue;
        if (*first >= 0) {
            *end = i;
            return;
        }
        if (sameName(name, section))
            *first = i + 1;
    }
}

// Cuts a value to the first MaxValueBytes bytes without leaving half a character.
QByteArray cutValue(QByteArray value)
{
    value.replace('\0', QByteArray());
    if (value.size() <= MaxValueBytes)
        return value;
    qsizetype cut = MaxValueBytes;
    // Back off over UTF-8 continuation bytes so that a character is kept whole or dropped.
    qsizetype lead = cut;
    while (lead > 0 && (static_cast<uchar>(value.at(lead)) & 0xC0) == 0x80)
        --lead;
    if (lead < cut && (static_cast<uchar>(value.at(lead)) & 0x80))
        cut = lead;
    return value.left(cut);
}

// The whole settings file; empty when there is none. False, with the reason,
// when something else stands there or it is too large: it is then neither
// read nor rewritten.
bool readSettingsFile(const QString &file, QByteArray *bytes, QString *error)
{
    bytes->clear();
    if (KindOfPath(file) == PathKind::Missing)
        return true;
    return ReadRegularFile(file, MaxIniFileBytes, bytes, error);
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
           || text.contains(QChar(0));
}

// The file's own line ending for new lines: the one most of its lines end
// with (the first of them on a tie), the platform's for a file without any.
QByteArray lineEndingOf(const std::vector<RawLine> &lines)
{
    QList<QByteArray> endings;
    QList<int> counts;
    for (const RawLine &l : lines) {
        if (l.ending.isEmpty())
            continue;
        const qsizetype i = endings.indexOf(l.ending);
        if (i < 0) {
            endings << l.ending;
            counts << 1;
        } else {
            ++counts[i];
        }
    }
    qsizetype best = -1;
    for (qsizetype i = 0; i < endings.size(); ++i) {
        if (best < 0 || counts.at(i) > counts.at(best))
            best = i;
    }
    if (best >= 0)
        return endings.at(best);
#ifdef Q_OS_WIN
    return "\r\n";
#else
    return "\n";
#endif
}

// Gives a line that another line is to follow a line ending: `eol` when it
// has none (the file's last line), and in a CR LF file the LF that a CR at
// the end of a line was waiting for.
void completeEnding(RawLine &line, const QByteArray &eol)
{
    if (line.ending.isEmpty() || (line.ending == "\r" && eol == "\r\n"))
        line.ending = eol;
}

} // namespace

QString IniValueIn(const QByteArray &content, const QString &section, const QString &key)
{
    const std::vector<RawLine> lines = splitLines(content);
    int first = 0;
    int end = 0;
    findSection(lines, section, &first, &end);
    if (first < 0)
        return QString();
    for (int i = first; i < end; ++i) {
        QByteArray value;
        if (isKeyLine(lines[static_cast<size_t>(i)].text, key, &value))
            return decode(cutValue(value));
    }
    return QString();
}

QList<IniEntry> IniSectionIn(const QByteArray &content, const QString &section)
{
    QList<IniEntry> entries;
    const std::vector<RawLine> lines = splitLines(content);
    int first = 0;
    int end = 0;
    findSection(lines, section, &first, &end);
    for (int i = first; first >= 0 && i < end; ++i) {
        const QByteArray &text = lines[static_cast<size_t>(i)].text;
        const qsizetype eq = text.indexOf('=');
        if (eq < 0)
            continue;
        entries.append({decode(trimBlanks(text.left(eq))), decode(cutValue(trimBlanks(text.mid(eq + 1))))});
    }
    return entries;
}

bool SetIniValueIn(QByteArray *content, const QString &section, const QString &key, const QString &value)
{
    // A line break would smuggle extra lines into the file; an '=' or '[' in a
    // name could never be read back as that name.
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) || key.contains(QLatin1Char('='))
        || key.trimmed().startsWith(QLatin1Char('[')) || section.contains(QLatin1Char(']'))
        || key.trimmed().isEmpty())
        return false;

    std::vector<RawLine> lines = splitLines(*content);
    const QByteArray eol = lineEndingOf(lines);
    const QByteArray keyLine = encode(key.trimmed()) + '=' + encode(value);

    int first = 0;
    int end = 0;
    findSection(lines, section, &first, &end);
    if (first < 0) {
        if (!lines.empty())
            completeEnding(lines.back(), eol);
        lines.push_back({'[' + encode(section.trimmed()) + ']', eol});
        lines.push_back({keyLine, eol});
    } else {
        int found = -1;
        for (int i = first; i < end && found < 0; ++i) {
            if (isKeyLine(lines[static_cast<size_t>(i)].text, key, nullptr))
                found = i;
        }
        if (found >= 0) {
            lines[static_cast<size_t>(found)].text = keyLine;
        } else {
            // After the section's last non-blank line, so that a blank line that
            // separates it from the next section stays where it is.
            int at = end;
            while (at > first && trimBlanks(lines[static_cast<size_t>(at - 1)].text).isEmpty())
                --at;
            if (at > 0)
                completeEnding(lines[static_cast<size_t>(at - 1)], eol);
            lines.insert(lines.begin() + at, RawLine{keyLine, eol});
        }
    }

    QByteArray out = content->startsWith(ByteOrderMark) ? ByteOrderMark : QByteArray();
    for (const RawLine &l : lines)
        out += l.text + l.ending;
    *content = out;
    return true;
}

QByteArray ReadIniFile(const QString &file)
{
    QByteArray content;
    return readSettingsFile(file, &content, nullptr) ? content : QByteArray();
}

QString ReadIniValue(const QString &section, const QString &key, const QString &file)
{
    return IniValueIn(ReadIniFile(file), section, key);
}

QList<IniEntry> ReadIniSection(const QString &section, const QString &file)
{
    return IniSectionIn(ReadIniFile(file), section);
}

bool WriteIniValue(const QString &section, const QString &key, const QString &value, const QString &file,
                   QString *error)
{
    return WriteIniValues({{section, key, value}}, file, error);
}

bool WriteIniValues(const QList<IniValue> &values, const QString &file, QString *error)
{
    QByteArray content;
    if (!readSettingsFile(file, &content, error))
        return false;
    for (const IniValue &line : values) {
        if (!SetIniValueIn(&content, line.section, line.key, line.value)) {
            if (error)
                *error = QStringLiteral("%1=%2 cannot be written to %3 (a line break, or no key)")
                             .arg(EscapeOutsideText(line.key), EscapeOutsideText(line.value), EscapeOutsideText(file));
            return false;
        }
    }
    return WriteFileSafely(file, content, error);
}
