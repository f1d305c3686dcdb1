/*
 * Tests loading and saving the 4096-byte radio image through LoadDataFile and SaveDataFile. A load
 * must accept exactly 4096 bytes and, on any failure, leave the target RadioData as it was;
 * marked() makes such a change visible. A save must replace the file's whole content and report
 * errors through the error out parameter. When a save fails, it must leave the old file in place
 * and no temporary file behind. Saves must also refuse non-regular files and write through
 * symbolic links. The last test checks the shipped radio.dat against the band codecs.
 */
#include "FileSizeLimit.h"
#include "NonRegularFiles.h"
#include "TestFiles.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "data/MemoryMap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Each byte is 7 more than the one before it, so a truncated, padded or shifted copy no longer
// compares equal to the original.
QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return bytes;
}

// Every byte is 0xA5, so a failed load that wrote anything into its target would no longer equal a
// fresh marked().
RadioData marked()
{
    RadioData data;
    data.fill(0, RadioData::Size, 0xA5);
    return data;
}

} // namespace

class TestDataFile : public QObject
{
    Q_OBJECT
private slots:
    void loadsExactly4096Bytes();
    void rejectsWrongLength_data();
    void rejectsWrongLength();
    void rejectsHugeSparseFileWithoutReadingIt();
    void rejectsFolderAndMissingFile();
    void saveReplacesLongerFile();
    void saveThenLoadRoundTrips();
    void failedSaveReportsAndWritesNothing();
    void failedSaveLeavesOldFile();
    void failedWriteLeavesOldFile();
    void saveLeavesWhatIsNoFileAlone_data();
    void saveLeavesWhatIsNoFileAlone();
    void saveThroughLinksKeepsThem();
    void loadRefusesFifoWithoutBlocking();
    void factoryFileIsConsistent();
};

void TestDataFile::loadsExactly4096Bytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ok.dat");
    writeFile(path, pattern(4096));
    RadioData data = marked();
    QString error;
    QVERIFY(LoadDataFile(path, data, &error));
    QCOMPARE(data.toByteArray(), pattern(4096));
}

// Empty, one byte short, one byte over, and twice the size: each must fail with a message that
// names the length and 4096.
void TestDataFile::rejectsWrongLength_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("4095") << 4095;
    QTest::newRow("4097") << 4097;
    QTest::newRow("8192") << 8192;
}

void TestDataFile::rejectsWrongLength()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.dat");
    writeFile(path, pattern(size));
    RadioData data = marked();
    QString error;
    QVERIFY(!LoadDataFile(path, data, &error));
    QVERIFY(data == marked());
    QVERIFY2(error.contains("length", Qt::CaseInsensitive), qPrintable(error));
    QVERIFY2(error.contains("4096"), qPrintable(error));
}

// An 8 GB sparse file takes almost no disk space. The load must refuse it by its size, and the
// test is skipped where the file system cannot make such a file.
void TestDataFile::rejectsHugeSparseFileWithoutReadingIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.dat");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (!f.resize(qint64(8) * 1024 * 1024 * 1024))
            QSKIP("file system does not take an 8 GB sparse file");
    }
    RadioData data = marked();
    QString error;
    QVERIFY(!LoadDataFile(path, data, &error));
    QVERIFY(data == marked());
    QVERIFY2(error.contains("length", Qt::CaseInsensitive), qPrintable(error));
}

// A folder and a missing file must both fail without touching the data. For the missing file, the
// message must name it and carry the system's no-such-file text.
void TestDataFile::rejectsFolderAndMissingFile()
{
    QTemporaryDir dir;
    RadioData data = marked();
    QString error;
    QVERIFY(!LoadDataFile(dir.path(), data, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(data == marked());

    error.clear();
    QVERIFY(!LoadDataFile(dir.filePath("missing.dat"), data, &error));
    QVERIFY2(error.contains("missing.dat"), qPrintable(error));
    QVERIFY2(error.contains("No such file", Qt::CaseInsensitive), qPrintable(error));
    QVERIFY(data == marked());
}

// A 5000-byte file must be cut down to the 4096 bytes saved, not overwritten in place with its
// tail left over.
void TestDataFile::saveReplacesLongerFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.dat");
    writeFile(path, QByteArray(5000, 'x'));
    QString error;
    QVERIFY(SaveDataFile(path, marked(), &error));
    QCOMPARE(readFile(path), marked().toByteArray());
}

void TestDataFile::saveThenLoadRoundTrips()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("no-extension");
    RadioData out;
    out.assign(pattern(4096));
    QString error;
    QVERIFY(SaveDataFile(path, out, &error));
    // A path without an extension is saved exactly as given, at exactly 4096 bytes.
    QCOMPARE(QFileInfo(path).size(), qint64(4096));
    RadioData in;
    QVERIFY(LoadDataFile(path, in, &error));
    QVERIFY(in == out);
    // Nothing but the data file is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"no-extension"});
}

void TestDataFile::failedSaveReportsAndWritesNothing()
{
    // A parent that is a regular file stops every user, root included.
    QTemporaryDir dir;
    const QString blocker = dir.filePath("plain");
    writeFile(blocker, "x");
    QString error;
    QVERIFY(!SaveDataFile(blocker + "/radio.dat", marked(), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(blocker), QByteArray("x"));

    // A folder in the place of the file.
    error.clear();
    // Saving onto a folder must fail and leave the folder in place.
    const QString folder = dir.filePath("folder.dat");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(!SaveDataFile(folder, marked(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(folder).isDir());
}

void TestDataFile::failedSaveLeavesOldFile()
{
    if (::geteuid() == 0)
        QSKIP("a read-only folder does not stop root");
    QTemporaryDir dir;
    const QString sub = dir.filePath("ro");
    QVERIFY(QDir().mkdir(sub));
    const QString path = sub + "/radio.dat";
    writeFile(path, pattern(4096));
    QVERIFY(QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString error;
    const bool saved = SaveDataFile(path, marked(), &error);
    // Permissions are restored before any check. A failing QVERIFY returns at once, and
    // QTemporaryDir could not remove radio.dat from a folder it cannot write into.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!saved);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(path), pattern(4096));
}

void TestDataFile::failedWriteLeavesOldFile()
{
    // A file-size limit makes the write itself fail (as a full disk does), for
    // root too; the failure must not be reported as a save of a cut file.
    QTemporaryDir dir;
    const QString path = dir.filePath("radio.dat");
    writeFile(path, pattern(4096));
    QString error;
    bool ok = false;
    {
        // The 1000-byte limit is below the 4096 bytes to be written and lasts only for this block.
        // The result is kept in ok and checked after the limit is lifted.
        FileSizeLimit limit(1000);
        QVERIFY(limit.active());
        ok = SaveDataFile(path, marked(), &error);
    }
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(path), pattern(4096));
    // Only radio.dat may remain, so any partly written temporary file must have been removed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"radio.dat"});
}

void TestDataFile::saveLeavesWhatIsNoFileAlone_data()
{
    // One row for each kind in AllNonRegularFiles, named after that kind.
    QTest::addColumn<NonRegularFile>("kind");
    for (NonRegularFile kind : AllNonRegularFiles)
        QTest::newRow(qPrintable(NonRegularFileName(kind))) << kind;
}

// A device node, FIFO, socket or folder in the place of the file is refused
// with a message naming the path, and stays what it was (as root, -o /dev/null
// must never replace /dev/null by a regular file).
void TestDataFile::saveLeavesWhatIsNoFileAlone()
{
    QFETCH(NonRegularFile, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("target.dat");
    QString error;
    // A kind the system will not create here skips the row, giving the reason MakeNonRegularFile
    // reported.
    if (!MakeNonRegularFile(kind, path, &error))
        QSKIP(qPrintable(error));
    // The text KindAt gives before the save is the reference; the same text afterwards shows the
    // node was not replaced.
    const QString before = KindAt(path);

    QVERIFY(!SaveDataFile(path, marked(), &error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(KindAt(path), before);
    // No temporary file is left behind either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 1);

    // Through a link the same.
    const QString link = dir.filePath("link.dat");
    QVERIFY(QFile::link(path, link));
    QVERIFY(!SaveDataFile(link, marked(), &error));
    QCOMPARE(KindAt(path), before);
    QCOMPARE(KindAt(link), QStringLiteral("link"));
}

// A link stays a link and its final target takes the content, also along a
// chain of links and for a link to a file not made yet.
void TestDataFile::saveThroughLinksKeepsThem()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkdir(dir.filePath("real")));
    const QString target = dir.filePath("real/radio.dat");
    writeFile(target, pattern(100));
    const QString link = dir.filePath("link.dat");
    const QString chain = dir.filePath("chain.dat");
    // link.dat has a relative target, so the save must resolve it from the link's folder, not from
    // the working directory. chain.dat then points at link.dat, making a chain of two links.
    QVERIFY(QFile::link(QStringLiteral("real/radio.dat"), link));   // relative to the link's folder
    QVERIFY(QFile::link(link, chain));

    QString error;
    QVERIFY2(SaveDataFile(chain, marked(), &error), qPrintable(error));
    QCOMPARE(KindAt(chain), QStringLiteral("link"));
    QCOMPARE(KindAt(link), QStringLiteral("link"));
    QCOMPARE(readFile(target), marked().toByteArray());

    // The link's target does not exist yet: the save must create that file and keep the link as a
    // link.
    const QString dangling = dir.filePath("new.dat");
    QVERIFY(QFile::link(dir.filePath("real/new-target.dat"), dangling));
    QVERIFY2(SaveDataFile(dangling, marked(), &error), qPrintable(error));
    QCOMPARE(KindAt(dangling), QStringLiteral("link"));
    QCOMPARE(readFile(dir.filePath("real/new-target.dat")), marked().toByteArray());
}

void TestDataFile::loadRefusesFifoWithoutBlocking()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fifo.dat");
    QString error;
    // Opening a FIFO for reading could wait for a writer. This test only finishes if the load
    // refuses the FIFO, names the path, and leaves the data untouched.
    QVERIFY2(MakeNonRegularFile(NonRegularFile::Fifo, path, &error), qPrintable(error));
    RadioData data = marked();
    QVERIFY(!LoadDataFile(path, data, &error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY(data == marked());
}

void TestDataFile::factoryFileIsConsistent()
{
    // The radio.dat shipped beside the program: a valid band that needs no
    // repair, and the BandDefaultFreq a save would write for it.
    RadioData data;
    QString error;
    QVERIFY2(LoadDataFile(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), data, &error), qPrintable(error));
    // A copy taken before decoding; if data still equals it afterwards, DecodeBandLimits found
    // nothing to repair.
    const RadioData loaded = data;
    Bands bands;
    DecodeBandLimits(data, bands);
    QVERIFY(data == loaded);
    QCOMPARE(bands.BandLow[0], 400.0f);
    QCOMPARE(bands.BandHigh[0], 480.0f);
    QCOMPARE(DecodeFreq(data, MemoryMap::BandDefaultFreqRow, Receive, bands), QString("400.02500"));
    // Re-encoding the decoded band must reproduce the file byte for byte, including both default
    // frequencies.
    RadioData encoded = data;
    EncodeBandLimits(encoded, bands);
    QVERIFY(encoded == data);
    // Every channel's Receive frequency must decode to empty text, meaning it is blank, unreadable
    // or outside 400–480.
    for (int channel = MemoryMap::FirstChannel; channel <= MemoryMap::LastChannel; ++channel)
        QCOMPARE(DecodeFreq(data, MemoryMap::channelRow(channel), Receive, bands), QString());
}

QTEST_APPLESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
