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
    void pathsFollowTheProgramFolder();
    void load_data();
    void load();
    void loadWithoutFile();
    void saveKeepsEverythingElse();
    void saveThenLoad();

private:
    QTemporaryDir *m_dir = nullptr;
};

void TestAppSettings::init()
{
    m_dir = new QTemporaryDir;
    SetProgramDirOverride(m_dir->path());
}

void TestAppSettings::cleanup()
{
    SetProgramDirOverride(QString());
    delete m_dir;
    m_dir = nullptr;
}

void TestAppSettings::pathsFollowTheProgramFolder()
{
    QCOMPARE(ProgramDir(), m_dir->path());
    QCOMPARE(SettingsFilePath(), m_dir->filePath("Radio.INI"));
    QCOMPARE(DefaultDataFilePath(), m_dir->filePath("radio.dat"));
    SetProgramDirOverride(QString());
    QCOMPARE(ProgramDir(), QCoreApplication::applicationDirPath());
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
    writeFile(SettingsFilePath(), content);
    const AppSettings s = LoadSettings();
    QCOMPARE(int(s.LangMode), lang);
    QCOMPARE(int(s.ComPortNo), port);
    QCOMPARE(s.SoftName, softName);
}

void TestAppSettings::loadWithoutFile()
{
    const AppSettings s = LoadSettings();
    QCOMPARE(int(s.LangMode), 0);
    QCOMPARE(int(s.ComPortNo), 1);
    QVERIFY(s.SoftName.isEmpty());
}

void TestAppSettings::saveKeepsEverythingElse()
{
    writeFile(SettingsFilePath(),
              "; keep me\r\n[Setup]\r\nSoftName=\xe5\xaf\xb9\xe8\xae\xb2\xe6\x9c\xba CPS\r\nLang=0\r\nPort=1\r\n"
              "Other=x\r\n\r\n[More]\r\nLang=9\r\n");
    AppSettings s = LoadSettings();
    QCOMPARE(s.SoftName, QString::fromUtf8("对讲机 CPS"));
    s.LangMode = 1;
    s.ComPortNo = 12;
    s.SoftName = "changed";
    SaveSettings(s);
    QCOMPARE(readFile(SettingsFilePath()),
             QByteArray("; keep me\r\n[Setup]\r\nSoftName=\xe5\xaf\xb9\xe8\xae\xb2\xe6\x9c\xba CPS\r\nLang=1\r\nPort=12\r\n"
                        "Other=x\r\n\r\n[More]\r\nLang=9\r\n"));
}

void TestAppSettings::saveThenLoad()
{
    AppSettings s;
    s.LangMode = 1;
    s.ComPortNo = 5;
    s.SoftName = "not written";
    SaveSettings(s);
    QVERIFY(!readFile(SettingsFilePath()).contains("SoftName"));
    const AppSettings back = LoadSettings();
    QCOMPARE(int(back.LangMode), 1);
    QCOMPARE(int(back.ComPortNo), 5);
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
