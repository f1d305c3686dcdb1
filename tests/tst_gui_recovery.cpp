// Crash recovery: the recovery file kept while there are unsaved changes and
// removed when there are none, the question at the next start, two instances
// side by side, unreadable files; and the real program killed with SIGKILL
// and started again.
#include "FileSizeLimit.h"
#include "GuiTestSupport.h"
#include "NonRegularFiles.h"
#include "ScriptedMain.h"
#include "TestData.h"
#include "TestFiles.h"
#include "app/RecoveryController.h"
#include "channels/ui/ChannelPage.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"
#include "foundation/AppSettings.h"
#include "settings/FunctionSettings.h"
#include "settings/ui/SettingsPage.h"
#include "tools/RecoveryFile.h"
#include "tools/RecoveryFolder.h"
#include "widgets/GridControl.h"

#include <QComboBox>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

using TestMain = ScriptedMain;

// The factory image with two UHF channels.
RadioData ChannelImage()
{
    return ImageWithChannels({{"1", "446.00625"}, {"2", "440.00000", "445.00000"}});
}

const QDateTime Evening(QDate(2026, 12, 17), QTime(19, 5, 42));

// The lock files in g_watchedFolder at each message box, recorded and
// answered by RecordBox.
QString g_watchedFolder;
QStringList g_locksAtEachQuestion;
MsgResult RecordBoxAndLocks(QWidget *parent, MsgIcon icon, MsgButtons buttons, const QString &title,
                            const QString &text)
{
    g_locksAtEachQuestion << QDir(g_watchedFolder).entryList({QStringLiteral("*.lock")}, QDir::Files, QDir::Name).join(' ');
    return RecordBox(parent, icon, buttons, title, text);
}

// Whoever is stuck opening the FIFO at `path` (a reader waits for a writer,
// a writer for a reader) is let go once the deadline has passed: the FIFO is
// opened at both ends and closed, again and again until the watch ends, so a
// reader sees its end, and the test fails instead of hanging.
class FifoDeadline
{
public:
    FifoDeadline(const QString &path, std::chrono::seconds deadline)
        : m_thread([this, native = QFile::encodeName(path), deadline] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (m_ended.wait_for(lock, deadline, [this] { return m_done; }))
                  return;
              m_passed = true;
              do {
                  const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
                  const int writer = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
                  for (const int fd : {writer, reader}) {
                      if (fd >= 0)
                          ::close(fd);
                  }
              } while (!m_ended.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; }));
          })
    {
    }
    ~FifoDeadline() { end(); }
    // Ends the watch; true when the deadline had passed.
    bool end()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_passed;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    bool m_passed = false;
    std::thread m_thread;
};

} // namespace

class TestGuiRecovery : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFolder> m_folder;
    QString path(const QString &name) const { return m_folder->path(name); }
    AppPaths paths() const { return m_folder->paths(); }
    QString folder() const { return paths().recoveryFolder; }
    std::unique_ptr<TestMain> start() { return m_folder->start(); }
    // The files in the recovery folder matching `pattern`.
    QStringList filesIn(const QString &pattern = QStringLiteral("*")) const
    {
        return QDir(folder()).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
    }
    RecoveryDocument readKept(const QString &file) const
    {
        RecoveryDocument document;
        QString error;
        [&] { QVERIFY2(RecoveryFolder::read(file, &document, &error), qPrintable(error)); }();
        return document;
    }
    // A change the history records: the squelch list set to `index`, as a step.
    static void changeSquelch(TestMain &w, int index)
    {
        w.history()->apply({QStringLiteral("x"), QStringLiteral("x")},
                           [&] { w.settingsPage()->list(SettingList::Squelch)->setCurrentIndex(index); });
    }
    // A file last written an hour ago, as a lock left by a crash is by the
    // next start.
    static void ageFile(const QString &file)
    {
        QFile aged(file);
        QVERIFY(aged.open(QIODevice::Append));
        QVERIFY(aged.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // A file left by an instance that is gone: no lock stands beside it.
    void leaveFile(const QString &name, const RecoveryDocument &document)
    {
        QVERIFY(QDir().mkpath(folder()));
        writeFile(QDir(folder()).filePath(name), FormatRecovery(document));
    }

private slots:
    void init()
    {
        RecordBoxes();
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY(m_folder->valid());
        writeFile(path("a.dat"), ChannelImage().toByteArray());
    }
    void cleanup()
    {
        SetMessageBoxHook(nullptr);
        m_folder.reset();
    }

    // A change starts the single-shot timer (not restarted by the next
    // change); when it fires, the file holds the document as a save would
    // write it, its name and its "*". A save, a discard and a normal exit
    // each remove it.
    void keptWhileUnsaved()
    {
        auto w = start();
        QVERIFY(w->document()->openFile(path("a.dat")));
        RecoveryController *recovery = w->recovery();
        const QTimer &timer = recovery->refreshTimer();
        QVERIFY(!timer.isActive());

        changeSquelch(*w, 2);
        QVERIFY(timer.isActive());
        QVERIFY(timer.isSingleShot());
        QVERIFY(timer.interval() <= 2000);
        // An edit still only in the grid goes with it, as a commit would store it.
        w->channelPage()->channelGrid()->SetTextMatrix(2, 7, QStringLiteral("Low"));
        changeSquelch(*w, 3);
        QVERIFY(filesIn().isEmpty());   // nothing written per change

        recovery->refreshNow();
        QVERIFY(!timer.isActive());
        QCOMPARE(filesIn(QStringLiteral("*.recovery")).size(), 1);
        QCOMPARE(filesIn(QStringLiteral("*.lock")).size(), 1);
        const RecoveryDocument kept = readKept(recovery->recoveryPath());
        QCOMPARE(kept.file, path("a.dat"));
        QVERIFY(kept.modified);
        QVERIFY(!kept.fromRadio);
        QCOMPARE(kept.image, w->editor()->committedImage());
        QCOMPARE(kept.image.at(MemoryMap::FuncSquelchAddr), uint8_t(3));
        QCOMPARE(kept.image.at(MemoryMap::channelAddress(2) + ChannelRecord::Flags) & 0x20, 0);
        QCOMPARE(w->radioData().at(MemoryMap::FuncSquelchAddr), ChannelImage().at(MemoryMap::FuncSquelchAddr));

        // Saved: gone at once.
        w->document()->save();
        QVERIFY(!QFile::exists(recovery->recoveryPath()));
        QVERIFY(!timer.isActive());

        // Discarded by New: gone.
        changeSquelch(*w, 4);
        recovery->refreshNow();
        QVERIFY(QFile::exists(recovery->recoveryPath()));
        g_answers = {MsgResult::Discard};
        w->action("newAction")->trigger();
        QVERIFY(!QFile::exists(recovery->recoveryPath()));

        // Undone back to the saved state: nothing unsaved, nothing kept.
        changeSquelch(*w, 7);
        QVERIFY(timer.isActive());
        w->history()->undo();
        QVERIFY(!timer.isActive());

        // A normal exit (the changes discarded at the question): gone, lock too.
        changeSquelch(*w, 8);
        recovery->refreshNow();
        QVERIFY(QFile::exists(recovery->recoveryPath()));
        g_answers = {MsgResult::Discard};
        QVERIFY(w->close());
        w.reset();
        QCOMPARE(filesIn(), QStringList());
    }

    // The next start offers a left file: Restore gives back the document with
    // its name, band and "*"; Discard removes the file; a question closed
    // without an answer keeps it for the next start.
    void offeredAtTheNextStart_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fromRadio");
        QTest::addColumn<QString>("shown");
        QTest::newRow("restore a file") << int(MsgResult::Restore) << "a.dat" << false << "a.dat";
        QTest::newRow("restore a read") << int(MsgResult::Restore) << "" << true << "untitled (read from radio)";
        QTest::newRow("discard") << int(MsgResult::Discard) << "a.dat" << false << "a.dat";
        QTest::newRow("closed") << int(MsgResult::Cancel) << "a.dat" << false << "a.dat";
    }
    void offeredAtTheNextStart()
    {
        QFETCH(int, answer);
        QFETCH(QString, file);
        QFETCH(bool, fromRadio);
        QFETCH(QString, shown);
        RecoveryDocument left;
        left.saved = Evening;
        left.image = WithChannels(factoryImage(), {{"3", "145.50000"}});
        Bands vhf;
        ApplyBandEntry(0, vhf);
        EncodeBandLimits(left.image, vhf);
        left.image.set(MemoryMap::FuncSquelchAddr, 7);
        left.file = file.isEmpty() ? QString() : path(file);
        left.fromRadio = fromRadio;
        leaveFile(QStringLiteral("20261217-190000-4242.recovery"), left);

        auto w = start();
        g_answers = {MsgResult(answer)};
        w->startWith(QString());

        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Question);
        QCOMPARE(g_boxes[0].buttons, MsgButtons::RestoreDiscard);
        QCOMPARE(g_boxes[0].title, QStringLiteral("Test CPS"));
        const QString document = file.isEmpty() ? shown : QDir::toNativeSeparators(path(file));
        QCOMPARE(g_boxes[0].text, QStringLiteral("Restore the unsaved changes from 2026-12-17 19:05:42?\n\nDocument: ")
                                      + document);
        const QString leftPath = QDir(folder()).filePath(QStringLiteral("20261217-190000-4242.recovery"));

        if (MsgResult(answer) == MsgResult::Restore) {
            QCOMPARE(w->radioData(), left.image);
            QCOMPARE(w->currentFile(), left.file);
            QVERIFY(w->isModified());
            QCOMPARE(w->windowTitle(), QStringLiteral("Test CPS — %1[*]").arg(shown));
            QVERIFY(w->isWindowModified());
            QCOMPARE(w->settingsPage()->bandList()->currentText(), QStringLiteral("136-174MHz"));
            QCOMPARE(w->settingsPage()->list(SettingList::Squelch)->currentIndex(), 7);
            QCOMPARE(w->channelPage()->channelGrid()->TextMatrix(3, 1), QStringLiteral("145.50000"));
            QCOMPARE(w->history()->count(), 0);
            // This instance keeps the changes now; the left file is gone.
            QVERIFY(!QFile::exists(leftPath));
            QCOMPARE(readKept(w->recovery()->recoveryPath()).image, left.image);
            QCOMPARE(w->status(), QStringLiteral("Unsaved changes restored: %1").arg(document));
            if (!fromRadio) {
                // Save goes to the restored name, and the recovery file goes.
                QVERIFY(w->document()->save());
                QCOMPARE(readFile(path("a.dat")), left.image.toByteArray());
                QCOMPARE(filesIn(QStringLiteral("*.recovery")), QStringList());
            }
            return;
        }
        // Not restored: the start-up document stays.
        QVERIFY(!w->isModified());
        QVERIFY(w->currentFile().isEmpty());
        QCOMPARE(w->radioData(), factoryImage());
        QCOMPARE(QFile::exists(leftPath), MsgResult(answer) == MsgResult::Cancel);
        // A closed question asks again at the next start.
        auto next = start();
        g_boxes.clear();
        next->startWith(QString());
        QCOMPARE(g_boxes.size(), MsgResult(answer) == MsgResult::Cancel ? 1 : 0);
    }

    // A file given on the command line after a restore: the restored changes
    // are not dropped without the question.
    void fileToOpenAfterARestoreAsks()
    {
        RecoveryDocument left;
        left.saved = Evening;
        left.image = ChannelImage();
        left.image.set(MemoryMap::FuncSquelchAddr, 8);
        leaveFile(QStringLiteral("x.recovery"), left);
        auto w = start();
        g_answers = {MsgResult::Restore, MsgResult::Cancel};
        w->startWith(path("a.dat"));
        QCOMPARE(g_boxes.size(), 2);
        QCOMPARE(g_boxes[1].buttons, MsgButtons::SaveDiscardCancel);
        QCOMPARE(w->radioData(), left.image);
        QVERIFY(w->isModified());
    }

    // Two instances side by side never take each other's file; the file of
    // one that is gone is offered to the next start only.
    void twoInstancesKeepTheirOwnFiles()
    {
        auto first = start();
        changeSquelch(*first, 1);
        first->recovery()->refreshNow();
        const QString firstFile = first->recovery()->recoveryPath();
        QVERIFY(QFile::exists(firstFile));

        auto second = start();
        second->startWith(QString());
        QVERIFY(g_boxes.isEmpty());   // the first one is alive
        changeSquelch(*second, 2);
        second->recovery()->refreshNow();
        const QString secondFile = second->recovery()->recoveryPath();
        QVERIFY(QFile::exists(secondFile));
        QVERIFY(secondFile != firstFile);
        QCOMPARE(readKept(firstFile).image.at(MemoryMap::FuncSquelchAddr), uint8_t(1));
        QCOMPARE(readKept(secondFile).image.at(MemoryMap::FuncSquelchAddr), uint8_t(2));

        // The first instance ends without a normal exit: its lock goes, its file stays.
        first.reset();
        QVERIFY(QFile::exists(firstFile));
        auto third = start();
        g_answers = {MsgResult::Restore};
        third->startWith(QString());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(third->radioData().at(MemoryMap::FuncSquelchAddr), uint8_t(1));
        QVERIFY(!QFile::exists(firstFile));
        QVERIFY(QFile::exists(secondFile));   // still the second one's
        QCOMPARE(readKept(secondFile).image.at(MemoryMap::FuncSquelchAddr), uint8_t(2));
    }

    // A file that cannot be used is renamed, never deleted, with a note, and
    // the start goes on; it is not offered again.
    void unreadableFileIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        RecoveryDocument good;
        good.saved = Evening;
        good.image = ChannelImage();
        const QByteArray text = FormatRecovery(good);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("\x01\x02 garbage");
        QTest::newRow("cut short") << text.left(text.size() / 2);
        QTest::newRow("another format") << QByteArray(text).replace("fmcps recovery", "something else");
        QTest::newRow("another version") << QByteArray(text).replace("\"version\": 1", "\"version\": 9");
        QTest::newRow("short image") << QByteArray(text).replace("\"image\": \"", "\"image\": \"AAAA");
        QTest::newRow("no date") << QByteArray(text).replace("2026-12-17T", "yesterday ");
        QTest::newRow("too large") << QByteArray(100 * 1024, ' ');
    }
    void unreadableFileIsSetAside()
    {
        QFETCH(QByteArray, content);
        QVERIFY(QDir().mkpath(folder()));
        const QString file = QDir(folder()).filePath(QStringLiteral("bad.recovery"));
        writeFile(file, content);

        auto w = start();
        w->startWith(QString());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Exclamation);
        const QString aside = file + QStringLiteral(".unreadable");
        QVERIFY2(g_boxes[0].text.startsWith(QStringLiteral("A recovery file could not be read (")), qPrintable(g_boxes[0].text));
        QVERIFY2(g_boxes[0].text.endsWith(QStringLiteral("). It was set aside as %1.").arg(QDir::toNativeSeparators(aside))),
                 qPrintable(g_boxes[0].text));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(readFile(aside), content);
        QVERIFY(!w->isModified());
        QCOMPARE(w->radioData(), factoryImage());

        auto next = start();
        next->startWith(QString());
        QCOMPARE(g_boxes.size(), 1);
    }

    // What stands where a left file's lock belongs: a lock that is empty or
    // garbled (a crash while it was written), one naming a process that is
    // gone, a FIFO, a link or an empty folder does not keep the file from the
    // question (nor hang the start); a folder with files in it keeps the file,
    // and a note names it. An empty lock written a moment ago may be one
    // being made: the file waits, without a note.
    void lockInTheWayIsJudged_data()
    {
        QTest::addColumn<QString>("standing");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("noted");
        QTest::newRow("empty lock") << "empty" << true << false;
        QTest::newRow("garbled lock") << "garbled" << true << false;
        QTest::newRow("lock of a process that is gone") << "gone" << true << false;
        QTest::newRow("fifo") << "fifo" << true << false;
        QTest::newRow("link to nowhere") << "link" << true << false;
        QTest::newRow("empty folder") << "folder" << true << false;
        QTest::newRow("folder with a file") << "full folder" << false << true;
        QTest::newRow("empty lock just written") << "new empty" << false << false;
    }
    void lockInTheWayIsJudged()
    {
        QFETCH(QString, standing);
        QFETCH(bool, offered);
        QFETCH(bool, noted);
        RecoveryDocument left;
        left.saved = Evening;
        left.image = ChannelImage();
        left.image.set(MemoryMap::FuncSquelchAddr, 6);
        left.file = path("a.dat");
        leaveFile(QStringLiteral("20261217-190000-4242.recovery"), left);
        const QString leftPath = QDir(folder()).filePath(QStringLiteral("20261217-190000-4242.recovery"));
        const QString lock = leftPath + QStringLiteral(".lock");
        QString error;
        if (standing == QLatin1String("empty") || standing == QLatin1String("new empty"))
            writeFile(lock, QByteArray());
        else if (standing == QLatin1String("garbled"))
            writeFile(lock, QByteArray("\x01\xff no lock\n\n"));
        else if (standing == QLatin1String("gone"))
            writeFile(lock, QByteArray("2147483646\nfmcps\n") + QSysInfo::machineHostName().toUtf8() + "\n");
        else if (standing == QLatin1String("fifo"))
            QVERIFY2(MakeNonRegularFile(NonRegularFile::Fifo, lock, &error), qPrintable(error));
        else if (standing == QLatin1String("link"))
            QVERIFY(QFile::link(path("nowhere"), lock));
        else
            QVERIFY(QDir().mkdir(lock));
        if (standing == QLatin1String("full folder"))
            writeFile(lock + QStringLiteral("/kept"), QByteArray("x"));
        if (standing == QLatin1String("empty") || standing == QLatin1String("garbled"))
            ageFile(lock);

        auto w = start();
        g_answers = {MsgResult::Restore};
        FifoDeadline deadline(lock, std::chrono::seconds(10));
        w->startWith(QString());
        QVERIFY2(!deadline.end(), "the start waited on the FIFO");

        QCOMPARE(g_boxes.size(), offered || noted ? 1 : 0);
        if (offered) {
            QCOMPARE(g_boxes[0].icon, MsgIcon::Question);
            QCOMPARE(w->radioData(), left.image);
            QVERIFY(w->isModified());
            QVERIFY(!QFile::exists(leftPath));
            QCOMPARE(KindAt(lock), QStringLiteral("missing"));
            return;
        }
        QVERIFY(!w->isModified());
        QCOMPARE(readKept(leftPath).image, left.image);
        if (!noted)
            return;
        QCOMPARE(g_boxes[0].icon, MsgIcon::Exclamation);
        QCOMPARE(g_boxes[0].text,
                 QStringLiteral("These recovery files hold unsaved changes but cannot be offered now; they are kept "
                                "and offered at the next start:\n\n%1: something that is no lock file stands in its "
                                "lock's place (%2) and cannot be removed")
                     .arg(QDir::toNativeSeparators(leftPath), QDir::toNativeSeparators(lock)));
        QCOMPARE(readFile(lock + QStringLiteral("/kept")), QByteArray("x"));
    }

    // A lock garbled while its instance lives (that instance holds it open
    // and locked) still keeps the file from every other start.
    void garbledLockOfALiveInstanceIsRespected()
    {
        RecoveryDocument left;
        left.saved = Evening;
        left.image = ChannelImage();
        leaveFile(QStringLiteral("x.recovery"), left);
        const QString leftPath = QDir(folder()).filePath(QStringLiteral("x.recovery"));
        QLockFile live(leftPath + QStringLiteral(".lock"));
        QVERIFY(live.tryLock(0));
        writeFile(leftPath + QStringLiteral(".lock"), QByteArray("garbage"));
        ageFile(leftPath + QStringLiteral(".lock"));

        auto w = start();
        w->startWith(QString());
        QCOMPARE(g_boxes.size(), 0);
        QVERIFY(QFile::exists(leftPath));
        QCOMPARE(readFile(leftPath + QStringLiteral(".lock")), QByteArray("garbage"));
    }

    // Many left files: the first question comes after one file is locked
    // (the newest); the others are not touched before they are offered.
    void leftFilesAreTakenOneAtATime()
    {
        for (int n = 1; n <= 5; ++n) {
            RecoveryDocument left;
            left.saved = Evening.addSecs(n);
            left.image = ChannelImage();
            left.image.set(MemoryMap::FuncSquelchAddr, uint8_t(n));
            leaveFile(QStringLiteral("%1.recovery").arg(n), left);
            // Written in the order of their numbers: number 5 is the newest.
            QFile file(QDir(folder()).filePath(QStringLiteral("%1.recovery").arg(n)));
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.setFileTime(Evening.addSecs(n), QFileDevice::FileModificationTime));
        }
        auto w = start();
        g_watchedFolder = folder();
        g_locksAtEachQuestion.clear();
        SetMessageBoxHook(RecordBoxAndLocks);
        g_answers = {MsgResult::Discard, MsgResult::Discard, MsgResult::Restore};
        w->startWith(QString());
        QCOMPARE(g_locksAtEachQuestion, (QStringList{"5.recovery.lock", "4.recovery.lock", "3.recovery.lock"}));
        QCOMPARE(w->radioData().at(MemoryMap::FuncSquelchAddr), uint8_t(3));
        QCOMPARE(filesIn(QStringLiteral("?.recovery*")), (QStringList{"1.recovery", "2.recovery"}));
    }

    // A folder that cannot take this instance's file (it cannot be made, no
    // lock can be written: a full disk) is said at start-up, in the status
    // bar, once: the first change that fails to reach it says nothing more.
    void ownFileThatCannotBeMadeIsToldOnce_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("folder cannot be made") << false;
        QTest::newRow("full disk") << true;
    }
    void ownFileThatCannotBeMadeIsToldOnce()
    {
        QFETCH(bool, fullDisk);
        AppPaths paths = this->paths();
        if (!fullDisk) {
            writeFile(path("file"), QByteArray("x"));
            paths.recoveryFolder = path("file/recovery");
        }
        auto w = std::make_unique<TestMain>(LoadSettings(paths.settingsFile), paths);
        w->show();
        QSignalSpy said(w->recovery(), &Controller::status);
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (fullDisk) {
                limit = std::make_unique<FileSizeLimit>(0);
                QVERIFY(limit->active());
            }
            w->startWith(QString());
            QCOMPARE(said.size(), 1);
            changeSquelch(*w, 2);
            w->recovery()->refreshNow();
        }
        QCOMPARE(g_boxes.size(), 0);
        QCOMPARE(said.size(), 1);
        // The system's reason for a full disk (here the file-size limit) follows.
        const QString reason = fullDisk ? QStringLiteral("%1: no file can be written there (")
                                        : QStringLiteral("%1: the folder cannot be created");
        const QString told = said[0][0].toString();
        QVERIFY2(told.startsWith(QStringLiteral("The recovery file cannot be written: ") + reason.arg(paths.recoveryFolder)),
                 qPrintable(told));
        QCOMPARE(w->status(), told);
        QVERIFY(filesIn().isEmpty());
        // With room again, the next refresh keeps the changes.
        if (fullDisk) {
            w->recovery()->refreshNow();
            QCOMPARE(readKept(w->recovery()->recoveryPath()).image.at(MemoryMap::FuncSquelchAddr), uint8_t(2));
        }
    }

    // The real program, killed with SIGKILL while it holds unsaved changes,
    // and started again: it asks, restores the document with its name, band
    // and "*", saves it where it came from and leaves no recovery file behind.
    void killedProgramIsRestored()
    {
        // A portable copy of the program in a folder of its own, so that it
        // writes its Radio.INI there.
        const QString program = path("prog/fmcps");
        QVERIFY(QDir().mkpath(path("prog")));
        QVERIFY(QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/fmcps"), program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));
        QVERIFY(QFile::copy(path("radio.dat"), path("prog/radio.dat")));
        QVERIFY(QFile::copy(paths().settingsFile, path("prog/Radio.INI")));
        const QString dataHome = path("data-home");
        const QString recoveryFolder = dataHome + QStringLiteral("/fmcps/recovery");
        const auto run = [&](QProcess &process, const QString &steps, const QStringList &arguments) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config-home"));
            env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(FMCPS_TEST_PLUGINS));
            env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("fmcpsdriver"));
            env.insert(QStringLiteral("FMCPS_DRIVER_STEPS"), steps);
            process.setProcessEnvironment(env);
            process.start(program, arguments);
            QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));
        };
        const auto keptFile = [&]() -> QString {
            const QStringList kept = QDir(recoveryFolder).entryList({QStringLiteral("*.recovery")}, QDir::Files);
            return kept.size() == 1 ? QDir(recoveryFolder).filePath(kept[0]) : QString();
        };
        const auto holdsBothChanges = [&] {
            RecoveryDocument document;
            QString error;
            const QString file = keptFile();
            return !file.isEmpty() && RecoveryFolder::read(file, &document, &error)
                   && document.image.at(MemoryMap::FuncSquelchAddr) != ChannelImage().at(MemoryMap::FuncSquelchAddr)
                   && document.image.at(MemoryMap::BandLowTensAddr) == 0x42;
        };

        // First run: a.dat from the command line, the squelch and the band
        // changed by keys on the Function Setup page; killed once the
        // recovery file holds both.
        QProcess first;
        run(first, QStringLiteral("tab:pageTabs:1;key:squelchList:Down;key:bandList:Down"), {path("a.dat")});
        QTRY_VERIFY_WITH_TIMEOUT(holdsBothChanges(), 20000);
        const QString left = keptFile();
        QVERIFY(QFile::exists(left + QStringLiteral(".lock")));
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFile::exists(left));
        QVERIFY(QFile::exists(left + QStringLiteral(".lock")));   // stale now
        QCOMPARE(readFile(path("a.dat")), ChannelImage().toByteArray());

        // Second run: the question, Restore (the default button), then Save
        // and a normal exit.
        QProcess second;
        run(second, QStringLiteral("answer;print;trigger:saveAction;close"), {});
        const bool ended = second.waitForFinished(30000);
        const QString out = QString::fromUtf8(second.readAllStandardOutput());
        const QString err = QString::fromUtf8(second.readAllStandardError());
        if (!ended)
            second.kill();
        QVERIFY2(ended, qPrintable(out + err));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 4, qPrintable(out + err));
        QVERIFY2(lines[0].startsWith(QStringLiteral("box: Restore the unsaved changes from ")), qPrintable(lines[0]));
        QVERIFY2(lines[0].endsWith(QStringLiteral("?\\n\\nDocument: ") + path("a.dat")), qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("title: Test CPS — a.dat[*]"));
        QCOMPARE(lines[2], QStringLiteral("modified: 1"));
        QCOMPARE(lines[3], QStringLiteral("done"));
        const QByteArray saved = readFile(path("a.dat"));
        QCOMPARE(saved.size(), RadioData::Size);
        QCOMPARE(uint8_t(saved[MemoryMap::FuncSquelchAddr]), uint8_t(ChannelImage().at(MemoryMap::FuncSquelchAddr) + 1));
        QCOMPARE(uint8_t(saved[MemoryMap::BandLowTensAddr]), uint8_t(0x42));   // 420-480 MHz
        QCOMPARE(QDir(recoveryFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_MAIN(TestGuiRecovery)
#include "tst_gui_recovery.moc"
