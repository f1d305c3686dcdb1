// Why a serial port cannot be opened: the serial port's own open tells a
// missing device, a path that is no serial port or longer than the system
// allows, one another program holds (also through a link: a link and its
// target are one device) and one this user may not open apart; the open is
// exclusive; and the words each kind gets, in the window's message and the
// command line's line, in both languages.
#include "NonRegularFiles.h"
#include "VirtualRadio.h"
#include "link/PortFailure.h"
#include "link/SerialTransport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Whether the terminal at `path` is in exclusive mode (TIOCEXCL); -1 when
// that cannot be asked. Root opens it all the same.
int exclusiveMode(const QString &path)
{
#ifdef TIOCGEXCL
    // O_NOCTTY keeps the test from taking the terminal as its controlling terminal, and O_NONBLOCK
    // stops the open from waiting on the line.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    // Starting at -1 and going back to -1 when the ioctl fails lets callers tell "cannot ask"
    // apart from modes 0 and 1.
    int exclusive = -1;
    if (::ioctl(fd, TIOCGEXCL, &exclusive) != 0)
        exclusive = -1;
    ::close(fd);
    return exclusive;
#else
    // Without TIOCGEXCL the mode cannot be read. Callers skip their mode checks on a negative
    // result.
    Q_UNUSED(path);
    return -1;
#endif
}

// A path of `length` characters in `folder` made of folders of 20 characters.
QString longPathIn(const QString &folder, int length)
{
    // Each step adds "/" and 20 characters, that is 21 characters, and the steps stop once at most
    // 21 characters are left. The last name then fills the rest, with at least one character. For
    // a 10-character folder and a length of 300, thirteen steps reach 283 characters, and a
    // 16-character name brings the whole path to exactly 300.
    QString path = folder;
    while (path.size() < length - 21)
        path += QLatin1Char('/') + QString(20, QLatin1Char('d'));
    return path + QLatin1Char('/') + QString(std::max<qsizetype>(1, length - path.size() - 1), QLatin1Char('x'));
}

} // namespace

class TestPortFailure : public QObject
{
    Q_OBJECT
private slots:
    void openTellsWhy_data()
    {
        // Rows use placeholders that openTellsWhy replaces: @long is a 300-character path, and
        // @300 is a 300-character file name. The expected path is what the failure reports, which
        // is not always the text that was opened.
        QTest::addColumn<QString>("device");     // "@dir" the test's folder, "@radio" the virtual radio
        QTest::addColumn<PortFailureKind>("kind");
        QTest::addColumn<QString>("path");       // the path tried
        QTest::addColumn<PathKind>("pathKind");
        QTest::addColumn<bool>("systemText");    // the system's words come along
        QTest::newRow("missing") << "@dir/missing" << PortFailureKind::Missing << "@dir/missing" << PathKind::Missing
                                 << true;
        // With an empty name the failure is Missing, with an empty path and no system words.
        QTest::newRow("none given") << "" << PortFailureKind::Missing << "" << PathKind::Missing << false;
        // Regular files, folders and fifos are NotSerial with no system words, and the path kind
        // tells which of them it was.
        QTest::newRow("regular file") << "@dir/file" << PortFailureKind::NotSerial << "@dir/file"
                                      << PathKind::RegularFile << false;
        QTest::newRow("folder") << "@dir" << PortFailureKind::NotSerial << "@dir" << PathKind::Folder << false;
        QTest::newRow("fifo") << "@dir/fifo" << PortFailureKind::NotSerial << "@dir/fifo" << PathKind::Fifo << false;
        // /dev/null is a device but not a terminal. It is NotSerial too, yet it keeps the system's
        // words.
        QTest::newRow("a device that is no terminal") << "/dev/null" << PortFailureKind::NotSerial << "/dev/null"
                                                      << PathKind::Device << true;
        // The slot opens the virtual radio first through `otherProgram`, so any later open of the
        // same device finds it Busy.
        QTest::newRow("held by another program") << "@radio" << PortFailureKind::Busy << "@radio" << PathKind::Device
                                                 << true;
        // The lock is the device's, whichever path names it.
        QTest::newRow("a link to a device another program holds") << "@dir/link" << PortFailureKind::Busy
                                                                  << "@dir/link" << PathKind::Device << true;
        // A single 300-character name goes past the system's limit for one name. Its path kind is
        // Missing.
        QTest::newRow("a name longer than the system allows") << "@dir/@300" << PortFailureKind::NameTooLong
                                                               << "@dir/@300" << PathKind::Missing << true;
        // Long, yet no lock problem: a device that is not there is missing.
        QTest::newRow("a long path to nothing") << "@long" << PortFailureKind::Missing << "@long" << PathKind::Missing
                                                << true;
        // A link that points to itself is neither missing nor busy, so it falls to Other, with the
        // system's words.
        QTest::newRow("a link to itself") << "@dir/loop" << PortFailureKind::Other << "@dir/loop" << PathKind::Missing
                                          << true;
        // A name without a slash is looked up in /dev, and the failure reports the full /dev path.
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
        // Every fixture is rebuilt for each row inside a fresh temporary folder: a regular file, a
        // self-link, a fifo, a running virtual radio and a link to that radio.
        QTemporaryDir dir;
        QVERIFY(QFile(dir.filePath("file")).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(dir.filePath("loop"), dir.filePath("loop")));
        QString error;
        QVERIFY2(MakeNonRegularFile(NonRegularFile::Fifo, dir.filePath("fifo"), &error), qPrintable(error));
        VirtualRadio radio(QByteArray("PROGRAM"));
        QVERIFY2(radio.start(&error), qPrintable(error));
        // open returns an empty optional on success, so this asserts that the open worked.
        // `otherProgram` then holds the radio until the slot ends.
        SerialTransport otherProgram;
        QVERIFY(!otherProgram.open(radio.devicePath()));
        QVERIFY(QFile::link(radio.devicePath(), dir.filePath("link")));
        const QString longPath = longPathIn(dir.path(), 300);
        // The same replacements are made in both the device to open and the expected path, so the
        // two match in real paths.
        for (QString *text : {&device, &path}) {
            text->replace(QLatin1String("@long"), longPath);
            text->replace(QLatin1String("@dir"), dir.path());
            text->replace(QLatin1String("@radio"), radio.devicePath());
            text->replace(QLatin1String("@300"), QString(300, QLatin1Char('n')));
        }

        SerialTransport port;
        const std::optional<PortFailure> failure = port.open(device);
        QVERIFY(failure.has_value());
        QCOMPARE(failure->kind, kind);
        QCOMPARE(failure->device, path);
        QCOMPARE(failure->pathKind, pathKind);
        // The systemText column only says whether any system words came along, not what they were.
        QCOMPARE(!failure->systemText.isEmpty(), systemText);
        // A failed open must leave the port closed.
        QVERIFY(!port.isOpen());
    }

    // A device held through a link is busy for its own path too; the open is
    // exclusive while it lasts and gives the mode back when it ends. A link
    // far longer than a port's lock name may be leads to its device.
    void linkAndTargetAreOneDevice()
    {
        VirtualRadio radio(QByteArray("PROGRAM"));
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        QTemporaryDir dir;
        // The 300-character folder is really created, so the link inside it is longer than 300
        // characters and still leads to the device.
        const QString longFolder = longPathIn(dir.path(), 300);
        QVERIFY(QDir().mkpath(longFolder));
        const QString link = longFolder + QStringLiteral("/radio");
        QVERIFY(QFile::link(radio.devicePath(), link));

        SerialTransport throughLink;
        // Opening through the long link works.
        QVERIFY(!throughLink.open(link));
        // The exclusive mode is checked only where it can be read. While the link holds the
        // device, the mode must be 1.
        if (exclusiveMode(radio.devicePath()) >= 0)
            QCOMPARE(exclusiveMode(radio.devicePath()), 1);
        SerialTransport direct;
        // The direct open is refused as Busy, and the failure names the path that was tried, not
        // the link.
        const std::optional<PortFailure> failure = direct.open(radio.devicePath());
        QVERIFY(failure.has_value());
        QCOMPARE(failure->kind, PortFailureKind::Busy);
        QCOMPARE(failure->device, radio.devicePath());

        // After the close the mode is 0 again, and the direct open succeeds.
        throughLink.close();
        if (exclusiveMode(radio.devicePath()) >= 0)
            QCOMPARE(exclusiveMode(radio.devicePath()), 0);
        QVERIFY(!direct.open(radio.devicePath()));
    }

    // The device is there, but this user may not open it (root may open any).
    void openTellsNoPermission()
    {
        // Root ignores file permissions, so for root the open would succeed and the check could
        // not hold.
        if (::geteuid() == 0)
            QSKIP("root may open any device");
        VirtualRadio radio(QByteArray("PROGRAM"));
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        // All permission bits are cleared on the device node, while the device stays there.
        QVERIFY(QFile::setPermissions(radio.devicePath(), QFileDevice::Permissions()));
        SerialTransport port;
        const std::optional<PortFailure> failure = port.open(radio.devicePath());
        QVERIFY(failure.has_value());
        // It must be NoPermission and not Busy, even though both can come with the same system
        // words.
        QCOMPARE(failure->kind, PortFailureKind::NoPermission);
    }

    void words_data()
    {
        QTest::addColumn<PortFailure>("failure");
        QTest::addColumn<PortFailureForm>("form");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("text");
        const QString dev = QStringLiteral("/dev/ttyUSB0");
        // Braced fields are given in the order: kind, device, system text, path kind.
        const PortFailure missing{PortFailureKind::Missing, dev, "No such file or directory", PathKind::Device};
        const PortFailure forbidden{PortFailureKind::NoPermission, dev, "Permission denied", PathKind::Device};
        // Busy carries the system words "Permission denied", yet its rows expect the busy wording
        // with no dialout hint. The kind decides the words, not the system text.
        const PortFailure busy{PortFailureKind::Busy, dev, "Permission denied", PathKind::Device};
        const PortFailure folder{PortFailureKind::NotSerial, "/tmp", QString(), PathKind::Folder};
        const PortFailure other{PortFailureKind::Other, dev, "Too many levels of symbolic links", PathKind::Device};
        const PortFailure none{PortFailureKind::Missing, QString(), QString(), PathKind::Missing};
        // The device name holds an escape byte, which the line form must escape.
        const PortFailure escaped{PortFailureKind::Missing, "/dev/x\x1b[31m", "No such file or directory",
                                  PathKind::Device};
        const PortFailure tooLong{PortFailureKind::NameTooLong, "/tmp/nnn", "File name too long", PathKind::Missing};
        const auto message = PortFailureForm::Message;
        const auto line = PortFailureForm::Line;
#ifdef Q_OS_LINUX
        // On Linux the no-permission words add the dialout-group hint.
        const QString fixEn = QStringLiteral("\nAdd your user to the \"dialout\" group (sudo usermod -aG dialout $USER) "
                                             "and log in again.");
        const QString fixZh = QStringLiteral("\n把用户加入 \"dialout\" 组（sudo usermod -aG dialout $USER），然后重新登录。");
        const QString lineFix = QStringLiteral(". To use serial ports, add your user to the \"dialout\" group (sudo "
                                               "usermod -aG dialout $USER) and log in again.");
#else
        // Elsewhere the hints are empty, so the same rows expect the bare sentence.
        const QString fixEn, fixZh, lineFix;
#endif
        // Lang 0 gives the English words and 1 the Chinese words, through LanguageFromLangValue.
        QTest::newRow("missing, message") << missing << message << 0
                                          << "The port /dev/ttyUSB0 does not exist: the cable is not plugged in, or "
                                             "the port setting names another device (Comm Port > Port).";
        QTest::newRow("missing, message, zh") << missing << message << 1
                                              << QStringLiteral("端口 /dev/ttyUSB0 不存在：写频线没有插上，或者端口设置指向"
                                                                "别的设备（端口设置 > 端口）。");
        // The line form for Missing is the device, a colon and the system's words.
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
        // The line form for NotSerial names the kind of path instead of giving system words.
        QTest::newRow("not serial, line") << folder << line << 0 << "/tmp is not a serial port (it is a folder).";
        // The message form for Other puts the system's words on a line of their own after the
        // sentence.
        QTest::newRow("other, message") << other << message << 0
                                        << "The port /dev/ttyUSB0 cannot be opened.\nToo many levels of symbolic links";
        QTest::newRow("other, line") << other << line << 0 << "/dev/ttyUSB0: Too many levels of symbolic links";
        // When no port was given, both forms give the same sentence.
        QTest::newRow("none given, message") << none << message << 0 << "No serial port was given.";
        QTest::newRow("none given, line") << none << line << 0 << "No serial port was given.";
        // The escape byte shows as \x1B, the same escape that OutsideText produces.
        QTest::newRow("control bytes escaped") << escaped << line << 0 << "/dev/x\\x1B[31m: No such file or directory";
        // Named for what it is: no permission problem, no dialout group.
        QTest::newRow("too long, message") << tooLong << message << 0
                                           << "The port path /tmp/nnn is longer than the system allows for a serial "
                                              "port: choose the cable's port (Comm Port > Port).";
        // NameTooLong is worded as a length problem in both forms, with no dialout hint even on
        // Linux.
        QTest::newRow("too long, line") << tooLong << line << 0
                                        << "/tmp/nnn: the path is longer than the system allows for a serial port.";
    }
    void words()
    {
        QFETCH(PortFailure, failure);
        QFETCH(PortFailureForm, form);
        QFETCH(int, lang);
        QFETCH(QString, text);
        // The expected text is compared with the whole output for the chosen failure, language and
        // form.
        QCOMPARE(PortFailureText(failure, LanguageFromLangValue(lang), form), text);
    }
};

QTEST_GUILESS_MAIN(TestPortFailure)
#include "tst_portfailure.moc"
