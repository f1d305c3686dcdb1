// The shared reading and writing of whole files: what is refused and how the
// messages name it, paths as the system's bytes, and what a replaced file keeps.
#include "NonRegularFiles.h"
#include "TestFiles.h"
#include "foundation/OutsideText.h"
#include "foundation/SafeFile.h"
#include "foundation/SystemPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The user and group nobody, which own nothing of the test's.
constexpr uid_t NobodyId = 65534;

// Runs `check` as the user nobody when the test runs as root (in a child
// process), so that the verdict of a normal user is tested too; nothing
// otherwise, where the test itself runs as a normal user.
bool passesAsNormalUser(const std::function<bool()> &check)
{
    if (::geteuid() != 0)
        return true;
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgid(NobodyId) == 0 && ::setuid(NobodyId) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(SystemPathBytes(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT
private slots:
    void readRefuses_data();
    void readRefuses();
    void readRefusesAFileThatIsTooLarge();
    void outputCheck_data();
    void outputCheck();
    void readOnlyTargetsAreRefused_data();
    void readOnlyTargetsAreRefused();
    void replacedFileKeepsModeAndOwner_data();
    void replacedFileKeepsModeAndOwner();
    void emptyPathIsRefusedWithoutWarning();
    void systemPathsKeepTheirBytes_data();
    void systemPathsKeepTheirBytes();
    void nameThatIsNotUtf8IsReadAndWritten();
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
    // A "%2" in the name stays as it is in the message.
    const QString path = dir.filePath("big%2");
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

void TestSafeFile::readOnlyTargetsAreRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("file without write bits") << "@/ro.dat" << "@/ro.dat is read-only";
    QTest::newRow("link to it") << "@/to-ro" << "@/to-ro is read-only";
    QTest::newRow("new file in a folder without write bits")
        << "@/ro-folder/new.dat" << "@/ro-folder/new.dat: the folder @/ro-folder cannot be written";
}

// A file or folder without write permission is read-only for root as well,
// who could write it: nothing is replaced or made there, for any user.
void TestSafeFile::readOnlyTargetsAreRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Open to the normal user of passesAsNormalUser.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
    writeFile(dir.filePath("ro.dat"), "old");
    QCOMPARE(::chmod(QFile::encodeName(dir.filePath("ro.dat")).constData(), 0444), 0);
    QVERIFY(QFile::link(dir.filePath("ro.dat"), dir.filePath("to-ro")));
    QVERIFY(QDir(dir.path()).mkdir("ro-folder"));
    QCOMPARE(::chmod(QFile::encodeName(dir.filePath("ro-folder")).constData(), 0555), 0);
    path.replace("@", dir.path());
    message.replace("@", dir.path());

    QString error;
    QVERIFY(!CheckOutputFile(path, &error));
    QCOMPARE(error, message);
    QVERIFY(!WriteFileSafely(path, "new", &error));
    QCOMPARE(error, message);
    QVERIFY(passesAsNormalUser([&] {
        QString asUser;
        return !WriteFileSafely(path, "new", &asUser) && asUser == message;
    }));
    QCOMPARE(readFile(dir.filePath("ro.dat")), QByteArray("old"));
    QCOMPARE(modeOf(dir.filePath("ro.dat")), mode_t(0444));
    QCOMPARE(QDir(dir.filePath("ro-folder")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void TestSafeFile::replacedFileKeepsModeAndOwner_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::newRow("private") << 0600 << false;
    QTest::newRow("group may read") << 0640 << false;
    QTest::newRow("set-group-ID") << 02755 << false;
    QTest::newRow("another user's file, written by root") << 0644 << true;
}

// The new content takes the old file's place with the old file's permissions,
// and a file root writes for another user stays that user's.
void TestSafeFile::replacedFileKeepsModeAndOwner()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    if (otherOwner && ::geteuid() != 0)
        QSKIP("only root writes another user's file");
    QTemporaryDir dir;
    const QString path = dir.filePath("file.dat");
    writeFile(path, "old");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    if (otherOwner)
        QCOMPARE(::chown(QFile::encodeName(path).constData(), NobodyId, NobodyId), 0);
    QString error;
    QVERIFY2(WriteFileSafely(path, "new", &error), qPrintable(error));
    QCOMPARE(readFile(path), QByteArray("new"));
    QCOMPARE(modeOf(path), mode_t(mode));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_uid, otherOwner ? NobodyId : ::geteuid());

    // A new file gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QVERIFY2(WriteFileSafely(dir.filePath("new.dat"), "new", &error), qPrintable(error));
    QCOMPARE(modeOf(dir.filePath("new.dat")), mode_t(0666 & ~mask));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// An empty path names no file: a clear refusal, and no warning from Qt.
void TestSafeFile::emptyPathIsRefusedWithoutWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const QString message = QStringLiteral("no file name given (the path is empty)");
    QByteArray bytes("untouched");
    QString error;
    bool wrongKind = false;
    QVERIFY(!ReadRegularFile(QString(), 100, &bytes, &error, &wrongKind));
    QCOMPARE(error, message);
    QVERIFY(wrongKind);
    QCOMPARE(bytes, QByteArray("untouched"));
    QVERIFY(!CheckOutputFile(QString(), &error));
    QCOMPARE(error, message);
    QVERIFY(!WriteFileSafely(QString(), "new", &error));
    QCOMPARE(error, message);
}

void TestSafeFile::systemPathsKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QByteArray("/tmp/radio.dat");
    QTest::newRow("Chinese") << QByteArray("/tmp/\xe5\xaf\xb9\xe8\xae\xb2\xe6\x9c\xba.dat");
    QTest::newRow("two bytes that are no UTF-8") << QByteArray("bad\xff\xfe.dat");
    QTest::newRow("Latin-1 name") << QByteArray("caf\xe9.dat");
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf" "b");
    QTest::newRow("surrogate written as UTF-8") << QByteArray("\xed\xb2\x80");
    QTest::newRow("four-byte character, then a stray byte") << QByteArray("\xf0\x9f\x93\xbb\x80");
    QTest::newRow("sequence cut short") << QByteArray("x\xe5\xae");
}

// Every name the system can hold comes back as the same bytes, valid UTF-8
// reads as the text it is, and messages escape what is no character.
void TestSafeFile::systemPathsKeepTheirBytes()
{
    QFETCH(QByteArray, bytes);
    const QString path = PathFromSystem(bytes);
    QCOMPARE(SystemPathBytes(path), bytes);
    QCOMPARE(EscapeOutsideText(path), EscapeOutsideText(bytes));
    if (QString::fromUtf8(bytes).toUtf8() == bytes)
        QCOMPARE(path, QString::fromUtf8(bytes));
}

// A file whose name is not UTF-8 is written, found and read under its own
// name, also through a link, and named escaped in messages.
void TestSafeFile::nameThatIsNotUtf8IsReadAndWritten()
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const QString path = PathFromSystem(folder + "bad\xff\xfe.dat");
    QString error;
    QVERIFY2(WriteFileSafely(path, "new", &error), qPrintable(error));
    QCOMPARE(::access((folder + "bad\xff\xfe.dat").constData(), F_OK), 0);
    QCOMPARE(KindOfPath(path), PathKind::RegularFile);
    QByteArray bytes;
    QVERIFY2(ReadRegularFile(path, 100, &bytes, &error), qPrintable(error));
    QCOMPARE(bytes, QByteArray("new"));

    QCOMPARE(::symlink("bad\xff\xfe.dat", (folder + "link\xe9").constData()), 0);
    QVERIFY2(WriteFileSafely(PathFromSystem(folder + "link\xe9"), "again", &error), qPrintable(error));
    QCOMPARE(KindAt(PathFromSystem(folder + "link\xe9")), QStringLiteral("link"));
    QVERIFY(ReadRegularFile(path, 100, &bytes, &error));
    QCOMPARE(bytes, QByteArray("again"));

    QVERIFY(!ReadRegularFile(PathFromSystem(folder + "missing\xff.dat"), 100, &bytes, &error));
    QCOMPARE(error, dir.path() + "/missing\\xFF.dat: No such file or directory");
    removeFilesByteForByte(dir.path());
}

QTEST_APPLESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
