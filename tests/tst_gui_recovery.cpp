// Crash recovery: the recovery file kept while there are unsaved changes and
// removed when there are none, the question at the next start, two instances
// side by side, unreadable files; and the real program killed with SIGKILL
// and started again.
#include "GuiTestSupport.h"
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
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

using TestMain = ScriptedMain;

// The factory image with two UHF channels.
RadioData ChannelImage()
{
    return ImageWithChannels({{"1", "446.00625"}, {"2", "440.00000", "445.00000"}});
}

const QDateTime Evening(QDate(2026, 12, 17), QTime(19, 5, 42));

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
