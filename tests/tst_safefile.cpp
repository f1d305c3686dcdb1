// The shared reading and writing of whole files: what is refused and how the
// messages name it, and how outside text is made printable for a message.
#include "NonRegularFiles.h"
#include "TestFiles.h"
#include "foundation/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestSafeFile : public QObject
{
    Q_OBJECT
private slots:
    void readRefuses_data();
    void readRefuses();
    void readRefusesAFileThatIsTooLarge();
    void outputCheck_data();
    void outputCheck();
    void readOnlyFileIsNotReplaced();
};

void TestSafeFile::readRefuses_data()
{
    QTest::addColumn<NonRegularFile>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("fifo") << NonRegularFile::Fifo << "@ is a named pipe (FIFO), not a regular file";
    QTest::newRow("socket") << NonRegularFile::Socket << "@ is a socket, not a regular file";
    QTest::newRow("device") << NonRegularFile::Device << "@ is a device, not a regular file";
    QTest::newRow("folder") << NonRegularFile::Folder << "@ is a folder, not a file";
}

// Nothing but a regular file is opened: a FIFO would block, a device never end.
void TestSafeFile::readRefuses()
{
    QFETCH(NonRegularFile, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("in");
    QString error;
    if (!MakeNonRegularFile(kind, path, &error))
        QSKIP(qPrintable(error));
    QByteArray bytes("untouched");
    QVERIFY(!ReadRegularFile(path, 100, &bytes, &error));
    QCOMPARE(error, message.replace("@", path));
    QCOMPARE(bytes, QByteArray("untouched"));
}

void TestSafeFile::readRefusesAFileThatIsTooLarge()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big");
    writeFile(path, QByteArray(101, 'x'));
    QByteArray bytes;
    QString error;
    QVERIFY(!ReadRegularFile(path, 100, &bytes, &error));
    QCOMPARE(error, path + " is too large (101 bytes, limit 100)");
    QVERIFY(ReadRegularFile(path, 101, &bytes, &error));
    QCOMPARE(bytes.size(), 101);
}

void TestSafeFile::outputCheck_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");   // empty: the path may be written
    QTest::newRow("new file") << "@/new.dat" << "";
    QTest::newRow("existing file") << "@/file" << "";
    QTest::newRow("link to a new file") << "@/dangling" << "";
    QTest::newRow("missing folder") << "@/missing/x.dat" << "@/missing/x.dat: the folder @/missing does not exist";
    QTest::newRow("file as folder") << "@/file/x.dat" << "@/file/x.dat: @/file is not a folder";
    QTest::newRow("folder") << "@" << "@ is a folder, not a file; it was left as it is";
    QTest::newRow("link to a fifo") << "@/to-fifo" << "@/to-fifo is a named pipe (FIFO), not a regular file; it was left as it is";
    QTest::newRow("link loop") << "@/loop" << "@/loop: too many levels of links";
}

void TestSafeFile::outputCheck()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeFile(dir.filePath("file"), "x");
    QString error;
    QVERIFY2(MakeNonRegularFile(NonRegularFile::Fifo, dir.filePath("fifo"), &error), qPrintable(error));
    QVERIFY(QFile::link(dir.filePath("fifo"), dir.filePath("to-fifo")));
    QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
    QVERIFY(QFile::link(dir.filePath("loop"), dir.filePath("loop")));
    path.replace("@", dir.path());
    message.replace("@", dir.path());

    QCOMPARE(CheckOutputFile(path, &error), message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(error, message);
    // Writing refuses exactly what the check refuses.
    QCOMPARE(WriteFileSafely(path, "new", &error), message.isEmpty());
    QCOMPARE(KindAt(dir.filePath("fifo")), QStringLiteral("fifo"));
}

void TestSafeFile::readOnlyFileIsNotReplaced()
{
    if (::geteuid() == 0)
        QSKIP("a read-only file does not stop root");
    QTemporaryDir dir;
    const QString path = dir.filePath("ro.dat");
    writeFile(path, "old");
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    QString error;
    QVERIFY(!WriteFileSafely(path, "new", &error));
    QCOMPARE(error, path + " is read-only");
    QCOMPARE(readFile(path), QByteArray("old"));
}

QTEST_APPLESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
