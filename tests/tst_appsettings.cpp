#include "TestFiles.h"
#include "foundation/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pathsAreInTheFolder();
    void load_data();
    void load();
    void loadWithoutFile();
    void portsAndEntryString();
    void saveKeepsEverythingElse();
    void saveThenLoad();
    void byteOrderMarkIsSkippedAndKept();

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
    const AppSettings s = LoadSettings(m_file);
    QCOMPARE(s.language(), Language::English);
    QCOMPARE(int(s.comPortNo), 1);
    QVERIFY(s.softName.isEmpty());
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
    AppSettings s;
    s.setLanguage(Language::Chinese);
    s.comPortNo = 5;
    s.softName = "not written";
    QVERIFY(SaveSettings(s, m_file));
    QVERIFY(!readFile(m_file).contains("SoftName"));
    const AppSettings back = LoadSettings(m_file);
    QCOMPARE(back.language(), Language::Chinese);
    QCOMPARE(int(back.comPortNo), 5);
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

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
