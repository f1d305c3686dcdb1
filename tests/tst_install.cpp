// The installed programs: `cmake --install` into a temporary prefix gives the
// freedesktop tree, and the programs run from there find their factory image
// in share/fmcps and keep their settings in the user's config folder.

#include "TestFiles.h"

#include "BuildConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    bool finished = false;
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end; a program still running after `deadlineMs` is
// killed and counts as not finished.
Run runProgram(const QString &program, const QStringList &args,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
               int deadlineMs = 20000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    Run run;
    if (!process.waitForFinished(deadlineMs)) {
        process.kill();
        process.waitForFinished();
    } else {
        run.finished = process.exitStatus() == QProcess::NormalExit;
        run.code = process.exitCode();
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_prefix;
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        const Run run = runProgram(QStringLiteral(FMCPS_CMAKE_COMMAND),
                                   {"--install", FMCPS_BUILD_DIR, "--prefix", m_prefix.path()});
        QVERIFY2(run.finished && run.code == 0, run.out + run.err);
    }

    void installedTree_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *file : {"bin/fmcps", "bin/fmcps-cli", "bin/fmcps-radiosim", "share/fmcps/radio.dat",
                                 "share/applications/fmcps.desktop", "share/icons/hicolor/scalable/apps/fmcps.svg",
                                 "share/icons/hicolor/64x64/apps/fmcps.png", "share/mime/packages/fmcps.xml",
                                 "share/man/man1/fmcps.1.gz", "share/man/man1/fmcps-cli.1.gz",
                                 "share/man/man1/fmcps-radiosim.1.gz", "share/metainfo/org.fmcps.fmcps.metainfo.xml",
                                 "share/doc/fmcps/guide/en/index.html", "share/doc/fmcps/guide/zh/index.html",
                                 "share/doc/fmcps/guide/guide.css", "share/doc-base/fmcps-guide",
                                 "share/doc/fmcps/copyright", "share/doc/fmcps/changelog.gz"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void installedTree()
    {
        QFETCH(QString, file);
        QVERIFY2(QFileInfo(installed(file)).isFile(), qPrintable(installed(file)));
    }

    // The guide installed is the one the program shows; the software centre's
    // entry names the installed desktop file and the installed version.
    void guideAndMetainfoMatchTheProgram()
    {
        for (const char *language : {"en", "zh"}) {
            const QString guide = QStringLiteral("share/doc/fmcps/guide/%1/index.html").arg(QLatin1String(language));
            QCOMPARE(readFile(installed(guide)),
                     readFile(QStringLiteral(FMCPS_SOURCE_DIR "/guide/%1/index.html").arg(QLatin1String(language))));
        }
        const QByteArray metainfo = readFile(installed("share/metainfo/org.fmcps.fmcps.metainfo.xml"));
        QVERIFY(metainfo.contains("<id>org.fmcps.fmcps</id>"));
        QVERIFY(metainfo.contains("<launchable type=\"desktop-id\">fmcps.desktop</launchable>"));
        QVERIFY(metainfo.contains("<release version=\"" FMCPS_VERSION_TEXT "\""));
        QVERIFY(metainfo.contains("<project_license>GPL-3.0-or-later</project_license>"));
        QVERIFY(QFileInfo(installed("share/applications/fmcps.desktop")).isFile());
    }

    void onlyTheProgramsInBin()
    {
        QCOMPARE(QDir(installed("bin")).entryList(QDir::Files), QStringList({"fmcps", "fmcps-cli", "fmcps-radiosim"}));
        QCOMPARE(readFile(installed("share/fmcps/radio.dat")), readFile(QStringLiteral(FMCPS_BIN_DIR "/radio.dat")));
    }

    // --version needs no display: the window program answers it before Qt
    // looks for one.
    void versions_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("fmcps") << "fmcps";
        QTest::newRow("fmcps-cli") << "fmcps-cli";
        QTest::newRow("fmcps-radiosim") << "fmcps-radiosim";
    }
    void versions()
    {
        QFETCH(QString, program);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        const Run run = runProgram(installed("bin/" + program), {"--version"}, environment);
        QVERIFY2(run.finished, run.err);
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, (program + " " FMCPS_VERSION_TEXT "\n").toUtf8());
    }

    void cliShowsTheInstalledFactoryImage()
    {
        const Run run = runProgram(installed("bin/fmcps-cli"), {"show", installed("share/fmcps/radio.dat")});
        QVERIFY2(run.finished && run.code == 0, run.err);
        QVERIFY2(run.out.contains("400-480MHz"), run.out);
    }

    // The installed window program starts with the installed factory image (a
    // missing one would stop it at an error box), closes, and writes its
    // settings to the user's config folder: $XDG_CONFIG_HOME, else ~/.config.
    void windowKeepsItsSettingsPerUser_data()
    {
        QTest::addColumn<bool>("xdgConfigHome");
        QTest::addColumn<QString>("settingsFile");
        QTest::newRow("XDG_CONFIG_HOME") << true << "xdg/fmcps/Radio.INI";
        QTest::newRow("HOME only") << false << "home/.config/fmcps/Radio.INI";
    }
    void windowKeepsItsSettingsPerUser()
    {
        QFETCH(bool, xdgConfigHome);
        QFETCH(QString, settingsFile);
        QTemporaryDir user;
        QVERIFY(user.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", user.filePath("home"));
        environment.remove("XDG_CONFIG_HOME");
        if (xdgConfigHome)
            environment.insert("XDG_CONFIG_HOME", user.filePath("xdg"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("FMCPS_CLOSE_AFTER_START", "1");

        Run run = runProgram(installed("bin/fmcps"), {}, environment, 15000);
        QVERIFY2(run.finished, "fmcps did not close by itself: " + run.err);
        QCOMPARE(run.code, 0);
        const QString file = user.filePath(settingsFile);
        QCOMPARE(readFile(file), readFile(QStringLiteral(FMCPS_BUILD_DIR "/defaults/Radio.INI")));
        QVERIFY(!QFileInfo::exists(installed("bin/Radio.INI")));

        // The next run reads that file and keeps what the user added.
        const QByteArray edited = "[Setup]\nSoftName=Mine\nLang=1\nPort=7\n; my note\n";
        writeFile(file, edited);
        run = runProgram(installed("bin/fmcps"), {}, environment, 15000);
        QVERIFY2(run.finished && run.code == 0, run.err);
        QCOMPARE(readFile(file), edited);
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
