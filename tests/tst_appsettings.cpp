#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "foundation/AppSettings.h"

#include "BuildConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pathsAreInTheFolder();
    void pathsOfAProgram_data();
    void pathsOfAProgram();
    void load_data();
    void load();
    void loadWithoutFile();
    void portsAndEntryString();
    void saveKeepsEverythingElse();
    void saveThenLoad();
    void firstSaveCreatesTheFileAndFolder();
    void failedSaveGivesTheReason();
    void backupsAndVerify_data();
    void backupsAndVerify();
    void verifyWrittenOnlyWhenChanged();
    void byteOrderMarkIsSkippedAndKept();
    void recentFilesRoundTrip();
    void recentFilesOfTwoWindowsAreMerged_data();
    void recentFilesOfTwoWindowsAreMerged();
    void windowsClosingAtOnceKeepTheirRecentFiles();
    void lockLeftInTheWay_data();
    void lockLeftInTheWay();
    void portDevicesWrittenAtOnce();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_file;
};

void TestAppSettings::init()
{
    m_dir = new QTemporaryDir;
    m_file = AppPaths::inFolder(m_dir->path()).settingsFile;
}

void TestAppSettings::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

void TestAppSettings::pathsAreInTheFolder()
{
    const AppPaths paths = AppPaths::inFolder(m_dir->path());
    QCOMPARE(paths.settingsFile, m_dir->filePath("Radio.INI"));
    QCOMPARE(paths.factoryImage, m_dir->filePath("radio.dat"));
    QCOMPARE(paths.backupFolder, m_dir->filePath("backups"));
    QCOMPARE(paths.recoveryFolder, m_dir->filePath("recovery"));
}

// Portable when Radio.INI stands beside the program, per-user otherwise; the
// factory image beside the program or in the installation's data folder.
void TestAppSettings::pathsOfAProgram_data()
{
    QTest::addColumn<bool>("iniBeside");
    QTest::addColumn<bool>("datBeside");
    QTest::addColumn<bool>("datInstalled");
    QTest::addColumn<QString>("settingsFile");
    QTest::addColumn<QString>("factoryImage");

    const QString beside = "prefix/bin/";
    const QString user = "home/config/fmcps/";
    const QString installed = "prefix/share/fmcps/";
    QTest::newRow("build tree") << true << true << false << beside + "Radio.INI" << beside + "radio.dat";
    QTest::newRow("installed") << false << false << true << user + "Radio.INI" << installed + "radio.dat";
    QTest::newRow("portable copy beats the installation")
        << true << true << true << beside + "Radio.INI" << beside + "radio.dat";
    QTest::newRow("installed, user's own radio.dat beside")
        << false << true << true << user + "Radio.INI" << beside + "radio.dat";
    QTest::newRow("nothing anywhere") << false << false << false << user + "Radio.INI" << installed + "radio.dat";
}

void TestAppSettings::pathsOfAProgram()
{
    QFETCH(bool, iniBeside);
    QFETCH(bool, datBeside);
    QFETCH(bool, datInstalled);
    QFETCH(QString, settingsFile);
    QFETCH(QString, factoryImage);

    const QDir root(m_dir->path());
    QVERIFY(root.mkpath("prefix/bin"));
    QVERIFY(root.mkpath("prefix/share/fmcps"));
    if (iniBeside)
        writeFile(root.filePath("prefix/bin/Radio.INI"), "[Setup]\n");
    if (datBeside)
        writeFile(root.filePath("prefix/bin/radio.dat"), QByteArray(4096, 0));
    if (datInstalled)
        writeFile(root.filePath("prefix/share/fmcps/radio.dat"), QByteArray(4096, 0));

    const AppPaths paths = AppPaths::forProgramIn(root.filePath("prefix/bin"), root.filePath("home/config/fmcps"));
    QCOMPARE(paths.settingsFile, root.filePath(settingsFile));
    QCOMPARE(paths.factoryImage, root.filePath(factoryImage));
}

void TestAppSettings::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("lang");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("softName");

    QTest::newRow("Chinese") << QByteArray("[Setup]\nSoftName=CPS\nLang=1\nPort=3\n") << 1 << 3 << "CPS";
    QTest::newRow("Lang 2 kept") << QByteArray("[Setup]\nLang=2\nPort=20\n") << 2 << 20 << "";
    QTest::newRow("odd spelling") << QByteArray("[SETUP]\r\n lang = 1 \r\nPORT=7\r\n") << 1 << 7 << "";
    QTest::newRow("CR-only line endings") << QByteArray("[Setup]\rSoftName=CPS\rLang=1\rPort=3\r") << 1 << 3 << "CPS";
    QTest::newRow("stray CR") << QByteArray("[Setup]\r\nSoftName=CPS\rLang=1\r\nPort=3\r\n") << 1 << 3 << "CPS";
    QTest::newRow("255") << QByteArray("[Setup]\nLang=255\nPort=255\n") << 255 << 255 << "";
    QTest::newRow("256 out of range") << QByteArray("[Setup]\nLang=256\nPort=256\n") << 0 << 1 << "";
    QTest::newRow("negative") << QByteArray("[Setup]\nLang=-1\nPort=-3\n") << 0 << 1 << "";
    QTest::newRow("not a whole number") << QByteArray("[Setup]\nLang=1.5\nPort=COM3\n") << 0 << 1 << "";
    QTest::newRow("empty values") << QByteArray("[Setup]\nLang=\nPort=\n") << 0 << 1 << "";
    QTest::newRow("missing keys") << QByteArray("[Setup]\nSoftName=X\n") << 0 << 1 << "X";
    QTest::newRow("huge number") << QByteArray("[Setup]\nLang=4294967297\n") << 0 << 1 << "";
}

void TestAppSettings::load()
{
    QFETCH(QByteArray, content);
    QFETCH(int, lang);
    QFETCH(int, port);
    QFETCH(QString, softName);
    writeFile(m_file, content);
    const AppSettings s = LoadSettings(m_file);
    QCOMPARE(int(s.langValue), lang);
    QCOMPARE(s.language(), lang == 1 ? Language::Chinese : Language::English);
    QCOMPARE(int(s.comPortNo), port);
    QCOMPARE(s.softName, softName);
}

void TestAppSettings::loadWithoutFile()
{
    // The settings the file will hold once it is created.
    const AppSettings s = LoadSettings(m_file);
    QCOMPARE(s.language(), Language::English);
    QCOMPARE(int(s.comPortNo), 1);
    QCOMPARE(s.softName, QStringLiteral(FMCPS_DEFAULT_SOFTNAME));
    QVERIFY(s.entryString.isEmpty());
    QVERIFY(s.portDevices.isEmpty());
}

// [Ports] maps numbers to devices (keys in any case, the first line of a number
// counts, lines that name no port are ignored); EntryString comes along as written.
void TestAppSettings::portsAndEntryString()
{
    writeFile(m_file, "[Setup]\nEntryString=SECRET1\n[ports]\nCom1 = /dev/ttyACM0\ncom12=/dev/ttyUSB3\n"
                      "COM1=/dev/other\nCom0=/dev/zero\nComX=/dev/x\nCom3=\n");
    const AppSettings s = LoadSettings(m_file);
    QCOMPARE(s.entryString, QStringLiteral("SECRET1"));
    const PortMap expected{{1, "/dev/ttyACM0"}, {12, "/dev/ttyUSB3"}};
    QCOMPARE(s.portDevices, expected);
}

void TestAppSettings::saveKeepsEverythingElse()
{
    writeFile(m_file,
              "; keep me\r\n[Setup]\r\nSoftName=\xe5\xaf\xb9\xe8\xae\xb2\xe6\x9c\xba CPS\r\nLang=0\r\nPort=1\r\n"
              "Other=x\r\n\r\n[More]\r\nLang=9\r\n");
    AppSettings s = LoadSettings(m_file);
    QCOMPARE(s.softName, QString::fromUtf8("对讲机 CPS"));
    s.setLanguage(Language::Chinese);
    s.comPortNo = 12;
    s.softName = "changed";
    QVERIFY(SaveSettings(s, m_file));
    QCOMPARE(readFile(m_file),
             QByteArray("; keep me\r\n[Setup]\r\nSoftName=\xe5\xaf\xb9\xe8\xae\xb2\xe6\x9c\xba CPS\r\nLang=1\r\nPort=12\r\n"
                        "Other=x\r\n\r\n[More]\r\nLang=9\r\n"));
}

void TestAppSettings::saveThenLoad()
{
    writeFile(m_file, "[Setup]\n");
    AppSettings s;
    s.setLanguage(Language::Chinese);
    s.comPortNo = 5;
    s.softName = "not written";
    QVERIFY(SaveSettings(s, m_file));
    QCOMPARE(readFile(m_file), QByteArray("[Setup]\nLang=1\nPort=5\n"));
    const AppSettings back = LoadSettings(m_file);
    QCOMPARE(back.language(), Language::Chinese);
    QCOMPARE(int(back.comPortNo), 5);
}

// A per-user settings file is created at the first close, in a folder that may
// not exist yet, as the build's template: the build's SoftName, Lang and Port.
void TestAppSettings::firstSaveCreatesTheFileAndFolder()
{
    const QString file = m_dir->filePath("config/fmcps/Radio.INI");
    AppSettings s = LoadSettings(file);
    s.setLanguage(Language::Chinese);
    s.comPortNo = 7;
    s.softName = "not written";
    QVERIFY(SaveSettings(s, file));
    QByteArray fromTemplate = readFile(QStringLiteral(FMCPS_BUILD_DIR "/defaults/Radio.INI"));
    QCOMPARE(readFile(file), fromTemplate.replace("Lang=0\nPort=1", "Lang=1\nPort=7"));
}

// Settings that cannot be written say where and why, and leave the file as it was.
void TestAppSettings::failedSaveGivesTheReason()
{
    AppSettings s;
    s.comPortNo = 9;
    QString reason;

    // The folder cannot be created: a file stands in its place.
    writeFile(m_dir->filePath("config"), "not a folder");
    QVERIFY(!SaveSettings(s, m_dir->filePath("config/fmcps/Radio.INI"), &reason));
    QVERIFY2(reason.contains(m_dir->filePath("config/fmcps")), qPrintable(reason));

    // The disk is full: a file-size limit fails the rewrite, for root too.
    const QByteArray old = "[Setup]\nSoftName=x\nLang=0\nPort=1\n";
    writeFile(m_file, old);
    reason.clear();
    {
        FileSizeLimit limit(8);
        QVERIFY(limit.active());
        QVERIFY(!SaveSettings(s, m_file, &reason));
    }
    QVERIFY2(reason.startsWith(m_file + ": "), qPrintable(reason));
    QCOMPARE(readFile(m_file), old);
}

// Backups and verify after writing are on unless the file says 0.
void TestAppSettings::backupsAndVerify_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("backups");
    QTest::addColumn<bool>("verify");
    QTest::newRow("missing") << QByteArray("[Setup]\nLang=0\n") << true << true;
    QTest::newRow("both 0") << QByteArray("[Setup]\nBackups=0\nVerifyWrite=0\n") << false << false;
    QTest::newRow("both 1") << QByteArray("[Setup]\nBackups=1\nVerifyWrite=1\n") << true << true;
    QTest::newRow("blanks, other case") << QByteArray("[setup]\n backups = 0 \nverifywrite= 0\n") << false << false;
    QTest::newRow("anything else is on") << QByteArray("[Setup]\nBackups=no\nVerifyWrite=\n") << true << true;
    QTest::newRow("other section") << QByteArray("[Other]\nBackups=0\n") << true << true;
}

void TestAppSettings::backupsAndVerify()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, backups);
    QFETCH(bool, verify);
    writeFile(m_file, content);
    const AppSettings s = LoadSettings(m_file);
    QCOMPARE(s.backups, backups);
    QCOMPARE(s.verifyWrite, verify);
}

// The file gains a VerifyWrite line only when the choice differs from what it says.
void TestAppSettings::verifyWrittenOnlyWhenChanged()
{
    const QByteArray original("[Setup]\r\nLang=0\r\nPort=1\r\n");
    writeFile(m_file, original);
    AppSettings s = LoadSettings(m_file);
    QVERIFY(SaveSettings(s, m_file));
    QCOMPARE(readFile(m_file), original);
    s.verifyWrite = false;
    QVERIFY(SaveSettings(s, m_file));
    QCOMPARE(readFile(m_file), original + "VerifyWrite=0\r\n");
    QVERIFY(!LoadSettings(m_file).verifyWrite);
    s.verifyWrite = true;
    QVERIFY(SaveSettings(s, m_file));
    QCOMPARE(readFile(m_file), original + "VerifyWrite=1\r\n");
}

// Editors on Windows often start a UTF-8 file with a byte-order mark; the
// first section must still be found, and the mark stays.
void TestAppSettings::byteOrderMarkIsSkippedAndKept()
{
    writeFile(m_file, "\xEF\xBB\xBF[Setup]\r\nLang=1\r\nPort=3\r\nEntryString=SECRET1\r\n");
    AppSettings s = LoadSettings(m_file);
    QCOMPARE(s.language(), Language::Chinese);
    QCOMPARE(int(s.comPortNo), 3);
    QCOMPARE(s.entryString, QStringLiteral("SECRET1"));
    s.comPortNo = 4;
    QVERIFY(SaveSettings(s, m_file));
    QCOMPARE(readFile(m_file), QByteArray("\xEF\xBB\xBF[Setup]\r\nLang=1\r\nPort=4\r\nEntryString=SECRET1\r\n"));
}

// [Recent] File1..File8: read in order (blanks and repeats skipped), written
// only when the list changed, never more than eight.
void TestAppSettings::recentFilesRoundTrip()
{
    const QByteArray original("[Setup]\nLang=0\nPort=1\n[Recent]\nFile1=/a.dat\nFile2=\nFile3=/b.dat\nFile4=/a.dat\n");
    writeFile(m_file, original);
    AppSettings s = LoadSettings(m_file);
    QCOMPARE(s.recentFiles, (QStringList{"/a.dat", "/b.dat"}));
    QVERIFY(SaveSettings(s, m_file));
    QCOMPARE(readFile(m_file), original);   // unchanged: not rewritten

    s.recentFiles.clear();
    for (int i = 1; i <= 10; ++i)
        s.recentFiles << QStringLiteral("/f%1.dat").arg(i);
    QVERIFY(SaveSettings(s, m_file));
    QCOMPARE(LoadSettings(m_file).recentFiles, s.recentFiles.mid(0, RecentFileCount));

    // The next run takes the list down to one file.
    s = LoadSettings(m_file);
    s.recentFiles = QStringList{"/only.dat"};
    QVERIFY(SaveSettings(s, m_file));
    QCOMPARE(LoadSettings(m_file).recentFiles, s.recentFiles);
}

void TestAppSettings::recentFilesOfTwoWindowsAreMerged_data()
{
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("first");    // the list of the window that closes first
    QTest::addColumn<QStringList>("second");   // the list of the one that closes last
    QTest::addColumn<QStringList>("merged");
    const QStringList ab{"/a", "/b"};
    QTest::newRow("each opened a file") << ab << QStringList{"/x", "/a", "/b"} << QStringList{"/y", "/a", "/b"}
                                        << QStringList{"/y", "/x", "/a", "/b"};
    QTest::newRow("second changed nothing") << ab << QStringList{"/x", "/a", "/b"} << ab
                                            << QStringList{"/x", "/a", "/b"};
    QTest::newRow("second opened a listed file") << ab << QStringList{"/x", "/a", "/b"} << QStringList{"/b", "/a"}
                                                 << QStringList{"/b", "/x", "/a"};
    QTest::newRow("second took a missing file off") << ab << QStringList{"/x", "/a", "/b"} << QStringList{"/a"}
                                                    << QStringList{"/x", "/a"};
    QStringList full;
    for (int i = 1; i <= RecentFileCount; ++i)
        full << QStringLiteral("/f%1").arg(i);
    QTest::newRow("full lists") << full << QStringList{"/x"} + full.mid(0, 7) << QStringList{"/y"} + full.mid(0, 7)
                                << QStringList{"/y", "/x"} + full.mid(0, 6);
}

// Two windows share one Radio.INI: the one that closes last keeps the files
// the first one added to [Recent], as it keeps every other line.
void TestAppSettings::recentFilesOfTwoWindowsAreMerged()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, merged);
    QByteArray content("[Setup]\nLang=0\nPort=1\n[Recent]\n");
    for (int i = 0; i < onDisk.size(); ++i)
        content += QStringLiteral("File%1=%2\n").arg(i + 1).arg(onDisk.at(i)).toUtf8();
    writeFile(m_file, content);
    AppSettings closesFirst = LoadSettings(m_file);
    AppSettings closesLast = LoadSettings(m_file);
    closesFirst.recentFiles = first;
    closesLast.recentFiles = second;
    QVERIFY(SaveSettings(closesFirst, m_file));
    QCOMPARE(LoadSettings(m_file).recentFiles, first);
    QVERIFY(SaveSettings(closesLast, m_file));
    QCOMPARE(LoadSettings(m_file).recentFiles, merged);
}

// Two windows closing at the same moment (two threads saving at once, each
// with a file it opened): every time, both files are in [Recent] afterwards.
void TestAppSettings::windowsClosingAtOnceKeepTheirRecentFiles()
{
    writeFile(m_file, "[Setup]\nLang=0\nPort=1\n[Recent]\nFile1=/a.dat\n");
    constexpr int Rounds = 40;
    for (int round = 0; round < Rounds; ++round) {
        const AppSettings read = LoadSettings(m_file);
        AppSettings first = read;
        AppSettings second = read;
        const QString firstFile = QStringLiteral("/first%1.dat").arg(round);
        const QString secondFile = QStringLiteral("/second%1.dat").arg(round);
        first.recentFiles.prepend(firstFile);
        second.recentFiles.prepend(secondFile);

        // Both threads start saving together: each waits, up to a deadline,
        // until the other is ready too.
        std::mutex mutex;
        std::condition_variable allReady;
        int ready = 0;
        bool saved[2] = {false, false};
        const auto save = [&](int index, const AppSettings &settings) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                ++ready;
                allReady.notify_all();
                allReady.wait_for(lock, std::chrono::seconds(10), [&] { return ready == 2; });
            }
            saved[index] = SaveSettings(settings, m_file);
        };
        std::thread one(save, 0, std::cref(first));
        std::thread other(save, 1, std::cref(second));
        one.join();
        other.join();
        QVERIFY(saved[0] && saved[1]);
        const QStringList recent = LoadSettings(m_file).recentFiles;
        QVERIFY2(recent.contains(firstFile) && recent.contains(secondFile),
                 qPrintable(QStringLiteral("round %1: %2").arg(round).arg(recent.join(QLatin1Char(' ')))));
    }
    QVERIFY(!QFile::exists(m_file + QStringLiteral(".lock")));
}

// What a crash or a hand left where the settings file's lock belongs: an
// empty lock written long ago or an empty folder does not stop the save; a
// folder with files in it does, and the reason names the lock.
void TestAppSettings::lockLeftInTheWay_data()
{
    QTest::addColumn<QString>("standing");
    QTest::addColumn<bool>("saved");
    QTest::newRow("empty lock of a crash") << "empty" << true;
    QTest::newRow("empty folder") << "folder" << true;
    QTest::newRow("folder with a file") << "full folder" << false;
}

void TestAppSettings::lockLeftInTheWay()
{
    QFETCH(QString, standing);
    QFETCH(bool, saved);
    writeFile(m_file, "[Setup]\nLang=0\nPort=1\n");
    const QString lock = m_file + QStringLiteral(".lock");
    if (standing == QLatin1String("empty")) {
        writeFile(lock, QByteArray());
        QFile aged(lock);
        QVERIFY(aged.open(QIODevice::Append));
        QVERIFY(aged.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    } else {
        QVERIFY(QDir().mkdir(lock));
        if (standing == QLatin1String("full folder"))
            writeFile(lock + QStringLiteral("/kept"), "x");
    }
    AppSettings s = LoadSettings(m_file);
    s.comPortNo = 5;
    QString reason;
    QCOMPARE(SaveSettings(s, m_file, &reason), saved);
    QCOMPARE(LoadSettings(m_file).comPortNo, uint8_t(saved ? 5 : 1));
    if (saved) {
        QVERIFY(!QFileInfo::exists(lock));
        return;
    }
    QCOMPARE(reason, QStringLiteral("%1: something that is no lock file stands at %2").arg(m_file, lock));
    QCOMPARE(readFile(lock + QStringLiteral("/kept")), QByteArray("x"));
}

// Ports chosen in the port dialog go to [Ports] at once; a missing file is
// created as the first close would create it, SoftName first.
void TestAppSettings::portDevicesWrittenAtOnce()
{
    const QString file = m_dir->filePath("config/fmcps/Radio.INI");
    QVERIFY(SavePortDevices({{2, "/dev/ttyACM0"}, {11, "/dev/ttyUSB4"}}, file));
    const AppSettings s = LoadSettings(file);
    QCOMPARE(s.softName, QStringLiteral(FMCPS_DEFAULT_SOFTNAME));
    QCOMPARE(s.portDevices, (PortMap{{2, "/dev/ttyACM0"}, {11, "/dev/ttyUSB4"}}));
    QVERIFY(SavePortDevices({{2, "/dev/ttyUSB0"}}, file));
    QCOMPARE(LoadSettings(file).portDevices, (PortMap{{2, "/dev/ttyUSB0"}, {11, "/dev/ttyUSB4"}}));
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
