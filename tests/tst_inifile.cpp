/*
 * Tests the INI reader and writer against raw bytes. ReadIniValue finds a value by section and
 * key, matching names without regard to case or surrounding blanks, across LF, CR LF and lone CR
 * endings, a leading byte-order mark and stray NUL bytes. WriteIniValue replaces the key's line or
 * adds it to its section, keeping every other byte and the file's own line ending. Each case
 * writes its content with writeFile into a fresh QTemporaryDir, calls the function and checks the
 * result or the bytes read back with readFile. The rest check refusals: line breaks or '=' in what
 * is written, things that are not regular files, oversized files, and a write that fails part-way.
 */
#include "FileSizeLimit.h"
#include "NonRegularFiles.h"
#include "TestFiles.h"
#include "foundation/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>


class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void readMissingFile();
    void longValuesAreCut_data();
    void longValuesAreCut();
    void write_data();
    void write();
    void writeCreatesFile();
    void writtenValueIsReadBack();
    void writeRefusesLineBreaks();
    void failedWriteLeavesOldFile();
    void whatIsNoFileIsNeitherReadNorReplaced_data();
    void whatIsNoFileIsNeitherReadNorReplaced();
    void writeThroughLinkKeepsIt();
    void oversizedFileIsIgnoredAndKept();
};

void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // Shared by rows that differ only in what is asked; asking "Lang " with a trailing blank shows
    // that the asked key is trimmed before it is compared.
    const QByteArray plain = "[Setup]\nSoftName=FM CPS\nLang=1\nPort=3\n";
    QTest::newRow("plain") << plain << "Setup" << "Lang" << "1";
    QTest::newRow("asked with trailing blank") << plain << "Setup" << "Lang " << "1";
    QTest::newRow("lower-case key in file") << QByteArray("[Setup]\nlang=1\n") << "Setup" << "Lang " << "1";
    QTest::newRow("capitals and blanks in file")
        << QByteArray("[Setup]\n LANG = 1 \n") << "Setup" << "Lang " << "1";
    QTest::newRow("tab around equals") << QByteArray("[Setup]\nPort\t=\t7\n") << "Setup" << "Port " << "7";
    // Section names are compared the same way as keys: "[ setup ]" in the file matches " SETUP"
    // asked.
    QTest::newRow("section case and blanks") << QByteArray("[ setup ]\nLang=1\n") << " SETUP" << "Lang" << "1";
    QTest::newRow("CRLF endings") << QByteArray("[Setup]\r\nLang=1\r\nPort=4\r\n") << "Setup" << "Port "
                                  << "4";
    QTest::newRow("no final line ending") << QByteArray("[Setup]\nPort=4") << "Setup" << "Port" << "4";
    QTest::newRow("inner blanks kept") << QByteArray("[Setup]\nSoftName=  My  Radio  \n") << "Setup"
                                       << "SoftName " << "My  Radio";
    // Only the first '=' separates key from value, so "a=b" comes back whole.
    QTest::newRow("value with equals") << QByteArray("[Setup]\nSoftName=a=b\n") << "Setup" << "SoftName"
                                       << "a=b";
    QTest::newRow("empty value") << QByteArray("[Setup]\nLang=\n") << "Setup" << "Lang" << "";
    // A key counts only inside the asked section: Lang under [Other] is not found, and the result
    // is empty.
    QTest::newRow("key in other section") << QByteArray("[Other]\nLang=1\n[Setup]\nPort=2\n") << "Setup"
                                          << "Lang" << "";
    QTest::newRow("missing section") << plain << "Nope" << "Lang" << "";
    QTest::newRow("missing key") << plain << "Setup" << "Volume" << "";
    // With a duplicate key the first line wins.
    QTest::newRow("first of two") << QByteArray("[Setup]\nLang=1\nLang=0\n") << "Setup" << "Lang" << "1";
    // The key is compared whole, never as a prefix: "Language" does not answer "Lang".
    QTest::newRow("prefix is not the key") << QByteArray("[Setup]\nLanguage=1\n") << "Setup" << "Lang" << "";
    QTest::newRow("Chinese UTF-8") << QByteArray("[Setup]\nSoftName=\xe5\xaf\xb9\xe8\xae\xb2\xe6\x9c\xba\n")
                                   << "Setup" << "SoftName " << QString::fromUtf8("对讲机");
    // The byte-order mark is dropped before the first line is parsed; kept, it would stop
    // "[Setup]" from being seen as a section.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Setup]\r\nLang=1\r\n") << "Setup" << "Lang "
                                     << "1";
    // The Lang=2 before any section belongs to no section, so only the one under [Setup] answers.
    QTest::newRow("byte-order mark, key first")
        << QByteArray("\xEF\xBB\xBFLang=2\n[Setup]\nLang=1\n") << "Setup" << "Lang" << "1";
    // Only a mark at the very start of the file is dropped; one inside a value stays as U+FEFF.
    QTest::newRow("value beginning with U+FEFF") << QByteArray("[Setup]\nSoftName=\xEF\xBB\xBFX\n") << "Setup"
                                                 << "SoftName" << QString(QChar(0xFEFF)) + "X";
    QTest::newRow("CR at the very end") << QByteArray("[Setup]\r\nLang=1\r") << "Setup" << "Lang" << "1";
    // A lone CR ends a line on its own, so SoftName and Lang are separate lines.
    QTest::newRow("lone CR ends a line") << QByteArray("[Setup]\rSoftName=A\rLang=1\r") << "Setup" << "Lang" << "1";
    QTest::newRow("stray CR in a CR LF file")
        << QByteArray("[Setup]\r\nSoftName=A\rPort=3\r\n") << "Setup" << "Port " << "3";
    // The extra CR is not part of the value: "1" comes back, not "1\r".
    QTest::newRow("CR CR LF") << QByteArray("[Setup]\r\r\nLang=1\r\r\n") << "Setup" << "Lang" << "1";
    // The length is given because the literal holds a NUL: 8 bytes of "[Setup]\n", 10 of
    // "SoftName=a", the NUL, "b" and "\n" make 21.
    QTest::newRow("NUL removed") << QByteArray("[Setup]\nSoftName=a\0b\n", 21) << "Setup" << "SoftName" << "ab";
}

void TestIniFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath("Radio.INI");
    writeFile(path, content);
    QCOMPARE(ReadIniValue(section, key, path), value);
}

void TestIniFile::readMissingFile()
{
    QTemporaryDir dir;
    QCOMPARE(ReadIniValue("Setup", "Lang", dir.filePath("none.ini")), QString());
}

void TestIniFile::longValuesAreCut_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");
    // Values are cut to 9999 characters: 9999 stays whole, 10000 and 20000 give 9999.
    QTest::newRow("9998") << 9998 << 9998;
    QTest::newRow("9999 whole") << 9999 << 9999;
    QTest::newRow("10000 cut") << 10000 << 9999;
    QTest::newRow("20000 cut") << 20000 << 9999;
}

void TestIniFile::longValuesAreCut()
{
    QFETCH(int, length);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("Radio.INI");
    QByteArray value(length, 'x');
    // A first character unlike the rest shows that the cut keeps the start of the value.
    value[0] = 'A';
    writeFile(path, "[Setup]\nSoftName=" + value + "\nLang=1\n");
    const QString got = ReadIniValue("Setup", "SoftName ", path);
    QCOMPARE(got.size(), expected);
    QVERIFY(got.startsWith('A'));
    // Lang after the long line is still found, so the cut-off rest of the line is not read as a
    // line of its own.
    QCOMPARE(ReadIniValue("Setup", "Lang", path), QString("1"));
}

void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Only the Lang line changes; the comment, the non-ASCII value and "Extra = keep " with its
    // blanks stay byte for byte.
    QTest::newRow("replace keeps others")
        << QByteArray("; comment\n[Setup]\nSoftName=\xe5\xaf\xb9 X\nLang=0\nPort=1\nExtra = keep \n")
        << "Lang" << "1"
        << QByteArray("; comment\n[Setup]\nSoftName=\xe5\xaf\xb9 X\nLang=1\nPort=1\nExtra = keep \n");
    // The replaced line is written as "Lang=1", dropping the old spacing and capitals, while CR LF
    // stays.
    QTest::newRow("replace odd spelling")
        << QByteArray("[Setup]\r\n LANG = 0 \r\nPort=1\r\n") << "Lang" << "1"
        << QByteArray("[Setup]\r\nLang=1\r\nPort=1\r\n");
    // A new key goes after the section's last key, before the blank line that leads to the next
    // section.
    QTest::newRow("add at end of own section")
        << QByteArray("[Setup]\r\nSoftName=A\r\n\r\n[Other]\r\nX=1\r\n") << "Port" << "3"
        << QByteArray("[Setup]\r\nSoftName=A\r\nPort=3\r\n\r\n[Other]\r\nX=1\r\n");
    // A missing section is added at the end, with the key under it.
    QTest::newRow("add section at end")
        << QByteArray("[Other]\nX=1\n") << "Lang" << "0" << QByteArray("[Other]\nX=1\n[Setup]\nLang=0\n");
    // The last line gets its ending before the new one follows it.
    QTest::newRow("no final line ending")
        << QByteArray("[Setup]\nSoftName=A") << "Port" << "2" << QByteArray("[Setup]\nSoftName=A\nPort=2\n");
    // These bytes are not valid UTF-8 and still survive, so the lines not replaced are copied as
    // bytes.
    QTest::newRow("Latin-1 bytes kept")
        << QByteArray("[Setup]\nSoftName=\xb6\xd4\xbd\xb2\nLang=0\n") << "Lang" << "1"
        << QByteArray("[Setup]\nSoftName=\xb6\xd4\xbd\xb2\nLang=1\n");
    QTest::newRow("same key in other section untouched")
        << QByteArray("[Other]\nLang=5\n[Setup]\nLang=0\n") << "Lang" << "1"
        << QByteArray("[Other]\nLang=5\n[Setup]\nLang=1\n");
    QTest::newRow("empty file") << QByteArray() << "Lang" << "1" << QByteArray("[Setup]\nLang=1\n");
    QTest::newRow("CR at the very end completed")
        << QByteArray("[Setup]\r\nLang=0\r") << "Port" << "1" << QByteArray("[Setup]\r\nLang=0\r\nPort=1\r\n");
    // In a file with CR endings only, the new section and key get CR too.
    QTest::newRow("CR-only file keeps its endings")
        << QByteArray("[Other]\r") << "Lang" << "1" << QByteArray("[Other]\r[Setup]\rLang=1\r");
    QTest::newRow("CR-only file, key replaced and added")
        << QByteArray("[Setup]\rLang=0\rSoftName=A\r") << "Port" << "2"
        << QByteArray("[Setup]\rLang=0\rSoftName=A\rPort=2\r");
    QTest::newRow("key after a stray CR replaced in place")
        << QByteArray("[Setup]\r\nSoftName=A\rLang=0\r\nPort=1\r\n") << "Lang" << "1"
        << QByteArray("[Setup]\r\nSoftName=A\rLang=1\r\nPort=1\r\n");
    // The new line takes the ending most lines have: one LF against three CR gives CR.
    QTest::newRow("new line takes the ending most lines have")
        << QByteArray("[Setup]\nA=1\rB=2\rC=3\r") << "Lang" << "1" << QByteArray("[Setup]\nA=1\rB=2\rC=3\rLang=1\r");
    // The last CR ends an empty line after Port=1, so Lang goes before it and the empty line stays
    // last.
    QTest::newRow("CR before the final CR kept")
        << QByteArray("[Setup]\nPort=1\r\r") << "Lang" << "1" << QByteArray("[Setup]\nPort=1\rLang=1\r\r");
    QTest::newRow("byte-order mark kept, section found")
        << QByteArray("\xEF\xBB\xBF[Setup]\r\nLang=0\r\nPort=1\r\n") << "Lang" << "1"
        << QByteArray("\xEF\xBB\xBF[Setup]\r\nLang=1\r\nPort=1\r\n");
    // A file holding only the mark is written as an empty file would be, with LF, and the mark
    // stays in front.
    QTest::newRow("byte-order mark alone")
        << QByteArray("\xEF\xBB\xBF") << "Lang" << "1" << QByteArray("\xEF\xBB\xBF[Setup]\nLang=1\n");
}

void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath("Radio.INI");
    writeFile(path, before);
    QVERIFY(WriteIniValue("Setup", key, value, path));
    QCOMPARE(readFile(path), after);
}

void TestIniFile::writeCreatesFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Radio.INI");
    QVERIFY(WriteIniValue("Setup", "Lang", "1", path));
    QVERIFY(WriteIniValue("Setup", "Port", "4", path));
    // The first write creates the file; the second adds Port under the [Setup] the first one
    // wrote.
    QCOMPARE(readFile(path), QByteArray("[Setup]\nLang=1\nPort=4\n"));
}

void TestIniFile::writtenValueIsReadBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Radio.INI");
    writeFile(path, "[setup]\nlang = 0\n");
    QVERIFY(WriteIniValue("Setup", "Lang", "1", path));
    QCOMPARE(ReadIniValue("Setup", "Lang ", path), QString("1"));
    // The header keeps its lower-case spelling; only the key's line is rewritten.
    QCOMPARE(readFile(path), QByteArray("[setup]\nLang=1\n"));
}

void TestIniFile::writeRefusesLineBreaks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Radio.INI");
    writeFile(path, "[Setup]\nLang=0\n");
    // A line break in the value or an '=' in the key would change the file's structure, so both
    // writes fail and the file stays as it was.
    QVERIFY(!WriteIniValue("Setup", "Lang", "1\n[Evil]", path));
    QVERIFY(!WriteIniValue("Setup", "La=ng", "1", path));
    QCOMPARE(readFile(path), QByteArray("[Setup]\nLang=0\n"));

    // A parent that is a regular file fails for every user.
    QVERIFY(!WriteIniValue("Setup", "Lang", "1", path + "/Radio.INI"));
}

void TestIniFile::failedWriteLeavesOldFile()
{
    // A file-size limit makes the write fail as a full disk does, for root too.
    QTemporaryDir dir;
    const QString path = dir.filePath("Radio.INI");
    const QByteArray before = "[Setup]\nSoftName=" + QByteArray(3000, 'n') + "\nLang=0\n";
    writeFile(path, before);
    bool ok = false;
    {
        // Under a 1000-byte limit a file of over 3000 bytes cannot be written out in full.
        FileSizeLimit limit(1000);
        QVERIFY(limit.active());
        ok = WriteIniValue("Setup", "Lang", "1", path);
    }
    QVERIFY(!ok);
    QCOMPARE(readFile(path), before);
    // Only Radio.INI is left in the directory, so the failed write leaves no other file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Radio.INI"});
}

void TestIniFile::whatIsNoFileIsNeitherReadNorReplaced_data()
{
    QTest::addColumn<NonRegularFile>("kind");
    for (NonRegularFile kind : AllNonRegularFiles)
        QTest::newRow(qPrintable(NonRegularFileName(kind))) << kind;
}

// A FIFO would block the reader for ever (and with it the program's start-up);
// nothing but a regular file is opened, and nothing but a regular file replaced.
void TestIniFile::whatIsNoFileIsNeitherReadNorReplaced()
{
    QFETCH(NonRegularFile, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("Radio.INI");
    QString error;
    // Where the system cannot make this kind of file the row is skipped, with the helper's reason.
    if (!MakeNonRegularFile(kind, path, &error))
        QSKIP(qPrintable(error));
    QCOMPARE(ReadIniValue("Setup", "Lang ", path), QString());
    QVERIFY(ReadIniSection("Ports", path).isEmpty());
    QVERIFY(!WriteIniValue("Setup", "Lang", "1", path, &error));
    // The error names the path, so a user can tell which file was refused.
    QVERIFY2(error.contains(path), qPrintable(error));
    // What was at the path is still of the same kind: the write did not replace it with a regular
    // file.
    QCOMPARE(KindAt(path), NonRegularFileName(kind));
}

void TestIniFile::writeThroughLinkKeepsIt()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("settings.ini");
    const QString link = dir.filePath("Radio.INI");
    writeFile(target, "[Setup]\nLang=0\n");
    QVERIFY(QFile::link(target, link));
    QVERIFY(WriteIniValue("Setup", "Lang", "1", link));
    // The link stays a link and its target holds the new value, so the write goes through the link
    // instead of replacing it.
    QCOMPARE(KindAt(link), QStringLiteral("link"));
    QCOMPARE(readFile(target), QByteArray("[Setup]\nLang=1\n"));
}

// A settings file is a few hundred bytes; one of megabytes is not read (and
// so cannot be rewritten either).
void TestIniFile::oversizedFileIsIgnoredAndKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Radio.INI");
    // Over two megabytes of ';' after a valid Lang=1: the value is not returned, so the size is
    // checked before anything is parsed.
    const QByteArray content = "[Setup]\nLang=1\n" + QByteArray(2 * 1024 * 1024, ';') + "\n";
    writeFile(path, content);
    QCOMPARE(ReadIniValue("Setup", "Lang", path), QString());
    QString error;
    QVERIFY(!WriteIniValue("Setup", "Lang", "0", path, &error));
    QVERIFY2(error.contains("too large"), qPrintable(error));
    // The refused write leaves every byte of the file as it was.
    QCOMPARE(readFile(path), content);
}

QTEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
