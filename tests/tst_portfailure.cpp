// Why a serial port cannot be opened: the serial port's own open tells a
// missing device, a path that is no serial port, one another program holds
// and one this user may not open apart; and the words each kind gets, in the
// window's message and the command line's line, in both languages.
#include "NonRegularFiles.h"
#include "VirtualRadio.h"
#include "link/PortFailure.h"
#include "link/SerialTransport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestPortFailure : public QObject
{
    Q_OBJECT
private slots:
    void openTellsWhy_data()
    {
        QTest::addColumn<QString>("device");     // "@dir" the test's folder, "@radio" the virtual radio
        QTest::addColumn<PortFailureKind>("kind");
        QTest::addColumn<QString>("path");       // the path tried
        QTest::addColumn<PathKind>("pathKind");
        QTest::addColumn<bool>("systemText");    // the system's words come along
        QTest::newRow("missing") << "@dir/missing" << PortFailureKind::Missing << "@dir/missing" << PathKind::Missing
                                 << true;
        QTest::newRow("none given") << "" << PortFailureKind::Missing << "" << PathKind::Missing << false;
        QTest::newRow("regular file") << "@dir/file" << PortFailureKind::NotSerial << "@dir/file"
                                      << PathKind::RegularFile << false;
        QTest::newRow("folder") << "@dir" << PortFailureKind::NotSerial << "@dir" << PathKind::Folder << false;
        QTest::newRow("fifo") << "@dir/fifo" << PortFailureKind::NotSerial << "@dir/fifo" << PathKind::Fifo << false;
        QTest::newRow("a device that is no terminal") << "/dev/null" << PortFailureKind::NotSerial << "/dev/null"
                                                      << PathKind::Device << true;
        QTest::newRow("held by another program") << "@radio" << PortFailureKind::Busy << "@radio" << PathKind::Device
                                                 << true;
        QTest::newRow("a link to itself") << "@dir/loop" << PortFailureKind::Other << "@dir/loop" << PathKind::Missing
                                          << true;
        QTest::newRow("bare name: in /dev") << "fmcps-no-such-port" << PortFailureKind::Missing
                                            << "/dev/fmcps-no-such-port" << PathKind::Missing << true;
    }
    void openTellsWhy()
    {
        QFETCH(QString, device);
        QFETCH(PortFailureKind, kind);
        QFETCH(QString, path);
        QFETCH(PathKind, pathKind);
        QFETCH(bool, systemText);
        QTemporaryDir dir;
        QVERIFY(QFile(dir.filePath("file")).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(dir.filePath("loop"), dir.filePath("loop")));
        QString error;
        QVERIFY2(MakeNonRegularFile(NonRegularFile::Fifo, dir.filePath("fifo"), &error), qPrintable(error));
        VirtualRadio radio(QByteArray("PROGRAM"));
        QVERIFY2(radio.start(&error), qPrintable(error));
        SerialTransport otherProgram;
        QVERIFY(!otherProgram.open(radio.devicePath()));
        for (QString *text : {&device, &path}) {
            text->replace(QLatin1String("@dir"), dir.path());
            text->replace(QLatin1String("@radio"), radio.devicePath());
        }

        SerialTransport port;
        const std::optional<PortFailure> failure = port.open(device);
        QVERIFY(failure.has_value());
        QCOMPARE(failure->kind, kind);
        QCOMPARE(failure->device, path);
        QCOMPARE(failure->pathKind, pathKind);
        QCOMPARE(!failure->systemText.isEmpty(), systemText);
        QVERIFY(!port.isOpen());
    }

    // The device is there, but this user may not open it (root may open any).
    void openTellsNoPermission()
    {
        if (::geteuid() == 0)
            QSKIP("root may open any device");
        VirtualRadio radio(QByteArray("PROGRAM"));
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        QVERIFY(QFile::setPermissions(radio.devicePath(), QFileDevice::Permissions()));
        SerialTransport port;
        const std::optional<PortFailure> failure = port.open(radio.devicePath());
        QVERIFY(failure.has_value());
        QCOMPARE(failure->kind, PortFailureKind::NoPermission);
    }

    void words_data()
    {
        QTest::addColumn<PortFailure>("failure");
        QTest::addColumn<PortFailureForm>("form");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("text");
        const QString dev = QStringLiteral("/dev/ttyUSB0");
        const PortFailure missing{PortFailureKind::Missing, dev, "No such file or directory", PathKind::Device};
        const PortFailure forbidden{PortFailureKind::NoPermission, dev, "Permission denied", PathKind::Device};
        const PortFailure busy{PortFailureKind::Busy, dev, "Permission denied", PathKind::Device};
        const PortFailure folder{PortFailureKind::NotSerial, "/tmp", QString(), PathKind::Folder};
        const PortFailure other{PortFailureKind::Other, dev, "Too many levels of symbolic links", PathKind::Device};
        const PortFailure none{PortFailureKind::Missing, QString(), QString(), PathKind::Missing};
        const PortFailure escaped{PortFailureKind::Missing, "/dev/x\x1b[31m", "No such file or directory",
                                  PathKind::Device};
        const auto message = PortFailureForm::Message;
        const auto line = PortFailureForm::Line;
#ifdef Q_OS_LINUX
        const QString fixEn = QStringLiteral("\nAdd your user to the \"dialout\" group (sudo usermod -aG dialout $USER) "
                                             "and log in again.");
        const QString fixZh = QStringLiteral("\n把用户加入 \"dialout\" 组（sudo usermod -aG dialout $USER），然后重新登录。");
        const QString lineFix = QStringLiteral(". To use serial ports, add your user to the \"dialout\" group (sudo "
                                               "usermod -aG dialout $USER) and log in again.");
#else
        const QString fixEn, fixZh, lineFix;
#endif
        QTest::newRow("missing, message") << missing << message << 0
                                          << "The port /dev/ttyUSB0 does not exist: the cable is not plugged in, or "
                                             "the port setting names another device (Comm Port > Port).";
        QTest::newRow("missing, message, zh") << missing << message << 1
                                              << QStringLiteral("端口 /dev/ttyUSB0 不存在：写频线没有插上，或者端口设置指向"
                                                                "别的设备（端口设置 > 端口）。");
        QTest::newRow("missing, line") << missing << line << 0 << "/dev/ttyUSB0: No such file or directory";
        QTest::newRow("no permission, message") << forbidden << message << 0
                                                << "You have no permission to use the port /dev/ttyUSB0." + fixEn;
        QTest::newRow("no permission, message, zh") << forbidden << message << 1
                                                    << QStringLiteral("没有使用端口 /dev/ttyUSB0 的权限。") + fixZh;
        QTest::newRow("no permission, line") << forbidden << line << 0
                                             << "/dev/ttyUSB0: Permission denied" + lineFix;
        QTest::newRow("busy, message") << busy << message << 0
                                       << "The port /dev/ttyUSB0 is in use by another program (a terminal, another "
                                          "programming tool...). Close it and try again.";
        QTest::newRow("busy, line") << busy << line << 0
                                    << "/dev/ttyUSB0: the port is in use by another program; close it and try again.";
        QTest::newRow("not serial, message") << folder << message << 0
                                             << "/tmp is not a serial port: choose the cable's port (Comm Port > Port).";
        QTest::newRow("not serial, line") << folder << line << 0 << "/tmp is not a serial port (it is a folder).";
        QTest::newRow("other, message") << other << message << 0
                                        << "The port /dev/ttyUSB0 cannot be opened.\nToo many levels of symbolic links";
        QTest::newRow("other, line") << other << line << 0 << "/dev/ttyUSB0: Too many levels of symbolic links";
        QTest::newRow("none given, message") << none << message << 0 << "No serial port was given.";
        QTest::newRow("none given, line") << none << line << 0 << "No serial port was given.";
        QTest::newRow("control bytes escaped") << escaped << line << 0 << "/dev/x\\x1B[31m: No such file or directory";
    }
    void words()
    {
        QFETCH(PortFailure, failure);
        QFETCH(PortFailureForm, form);
        QFETCH(int, lang);
        QFETCH(QString, text);
        QCOMPARE(PortFailureText(failure, LanguageFromLangValue(lang), form), text);
    }
};

QTEST_GUILESS_MAIN(TestPortFailure)
#include "tst_portfailure.moc"
