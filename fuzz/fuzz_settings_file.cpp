// The settings file's reader and writer on arbitrary file content: one value
// is written (a key and a value chosen by the input, or the ones the program
// writes) and the file is read back.
//
// Properties: reading never fails; a write refused leaves the content as it
// was, and it is refused only for a line break or a bad key; a value written
// is read back as written (blanks at its ends trimmed), so that what the
// program saves at exit is found at the next start; every other key the
// program reads keeps its value; writing the same value again changes nothing;
// a byte-order mark stays; the content's lines (ended by LF, CR LF or a lone
// CR) are kept in order, with at most one line replaced and two added, and
// each keeps its own ending.
#include "FuzzSupport.h"
#include "foundation/IniFile.h"
#include "foundation/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSet>
#include <QStringList>

namespace {

struct Key
{
    const char *section;
    const char *key;
};

// The keys the program reads and writes, spelled as it asks for them.
const Key ProgramKeys[] = {
    {"Setup", "Lang "}, {"Setup", "Port "}, {"Setup", "SoftName "}, {"Setup", "EntryString"},
    {"Ports", "Com1"},  {"Ports", "Com12"}, {" setup ", "lang"},
};

bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The value as a read gives it back: blanks and tabs at the ends are no part of it.
QString trimBlanks(const QString &value)
{
    qsizetype b = 0;
    qsizetype e = value.size();
    while (b < e && isBlank(value.at(b)))
        ++b;
    while (e > b && isBlank(value.at(e - 1)))
        --e;
    return value.mid(b, e - b);
}

bool refusable(const QString &section, const QString &key, const QString &value)
{
    const auto breaks = [](const QString &t) {
        return t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')) || t.contains(QChar(0));
    };
    return breaks(section) || breaks(key) || breaks(value) || key.contains(QLatin1Char('='))
           || key.trimmed().startsWith(QLatin1Char('[')) || section.contains(QLatin1Char(']'))
           || key.trimmed().isEmpty();
}

// The lines of a file without their endings (LF, CR LF or a lone CR).
QList<QByteArray> linesOf(QByteArray content)
{
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    content.replace("\r\n", "\n");
    content.replace('\r', '\n');
    QList<QByteArray> lines = content.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The kinds of line ending the content has: "\n", "\r\n", "\r".
QSet<QByteArray> endingsOf(const QByteArray &content)
{
    QSet<QByteArray> endings;
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content.at(i) == '\n') {
            endings << QByteArray("\n");
        } else if (content.at(i) == '\r') {
            const bool crlf = i + 1 < content.size() && content.at(i + 1) == '\n';
            endings << QByteArray(crlf ? "\r\n" : "\r");
            i += crlf ? 1 : 0;
        }
    }
    return endings;
}

// Whether `after` is `before` with at most one line replaced and up to two
// lines added in one place.
bool keptInOrder(const QList<QByteArray> &before, const QList<QByteArray> &after)
{
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    return before.size() - prefix - suffix <= 1 && after.size() - prefix - suffix <= 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t choice = in.byte();
    const Key &target = ProgramKeys[choice % std::size(ProgramKeys)];
    QString section = QString::fromLatin1(target.section);
    QString key = QString::fromLatin1(target.key).trimmed();
    QString value = (choice & 0x10) ? QStringLiteral("1") : QStringLiteral("12");
    if (choice & 0x20)
        key = QString::fromUtf8(in.bytes(in.byte() % 16));
    if (choice & 0x40)
        value = QString::fromUtf8(in.bytes(in.byte() % 32));
    const QByteArray content = in.rest();

    QStringList before;
    for (const Key &k : ProgramKeys)
        before << IniValueIn(content, QString::fromLatin1(k.section), QString::fromLatin1(k.key));
    (void)IniSectionIn(content, QStringLiteral("Ports"));

    QByteArray after = content;
    if (!SetIniValueIn(&after, section, key, value)) {
        FUZZ_CHECK(after == content);
        FUZZ_CHECK(refusable(section, key, value));
        return 0;
    }
    FUZZ_CHECK(!refusable(section, key, value));
    FUZZ_CHECK(IniValueIn(after, section, key) == trimBlanks(value));
    for (size_t i = 0; i < std::size(ProgramKeys); ++i) {
        const QString otherSection = QString::fromLatin1(ProgramKeys[i].section);
        const QString otherKey = QString::fromLatin1(ProgramKeys[i].key);
        if (!(sameName(otherSection, section) && sameName(otherKey, key)))
            FUZZ_CHECK(IniValueIn(after, otherSection, otherKey) == before.at(qsizetype(i)));
    }
    QByteArray again = after;
    FUZZ_CHECK(SetIniValueIn(&again, section, key, value));
    FUZZ_CHECK(again == after);
    FUZZ_CHECK(after.startsWith("\xEF\xBB\xBF") == content.startsWith("\xEF\xBB\xBF"));
    FUZZ_CHECK(keptInOrder(linesOf(content), linesOf(after)));
    // A file with one kind of line ending keeps it for the lines it gains.
    if (const QSet<QByteArray> endings = endingsOf(content); endings.size() == 1)
        FUZZ_CHECK(endingsOf(after) == endings);

    // Now and then the same through a file, as the program reads and writes it.
    if ((choice & 0x8F) == 0x80) {
        const QString file = QDir::temp().filePath(QStringLiteral("fmcps-fuzz-settings-%1.ini").arg(QCoreApplication::applicationPid()));
        QString error;
        FUZZ_CHECK(WriteFileSafely(file, content, &error));
        FUZZ_CHECK(WriteIniValue(section, key, value, file, &error));
        FUZZ_CHECK(ReadIniValue(section, key, file) == trimBlanks(value));
        QByteArray written;
        FUZZ_CHECK(ReadRegularFile(file, qint64(after.size()), &written, &error));
        FUZZ_CHECK(written == after);
        QFile::remove(file);
    }
    return 0;
}
