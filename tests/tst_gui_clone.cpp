// The transfer window and the port dialog: texts, progress label, completion,
// the Retry/Cancel question, port errors, the verify's messages and Cancel, on
// a fake port driven by a manual clock with a model radio answering; then the
// main window's Read, Write and Port commands with their modal windows. What
// the session decides (backups, verify, outcomes) is tested headless in
// tst_transfersession.
#include "ScriptedMain.h"
#include "FakeTransport.h"
#include "GuiTestSupport.h"
#include "ManualClock.h"
#include "RadioModel.h"
#include "TestData.h"
#include "TestFiles.h"
#include "VirtualRadio.h"
#include "WhenShown.h"
#include "foundation/AppSettings.h"
#include "foundation/IniFile.h"
#include "app/MainWindow.h"
#include "widgets/GridControl.h"
#include "widgets/MessageBox.h"
#include "channels/ui/ChannelPage.h"
#include "settings/FunctionSettings.h"
#include "settings/ui/SettingsPage.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"
#include "link/EntryString.h"
#include "link/PortNames.h"
#include "transfer/ui/TransferWindow.h"
#include "link/ui/PortDialog.h"
#include "tools/BackupStore.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <unistd.h>
#include <memory>

namespace {

const QByteArray Entry("PROGRAM");

// One transfer window on a fake port with a model radio, all on a manual clock.
struct Rig
{
    ManualClock clock;
    RadioModel radio{Entry};
    FakeTransport port{&clock, &radio};
    RadioData radioData;
    std::unique_ptr<TransferWindow> window;

    // A radio of the 400-480 MHz band; a memory without channels to write.
    // With `backupFolder`, backups go there, the radio's contents too when
    // "Back up the radio before writing" is checked.
    Rig(CloneDirection direction, Language language = Language::English, const QString &backupFolder = QString())
    {
        SetBand(radio.memory, 400, 480);
        radioData.fill(0, RadioData::Size, 0xFF);
        TransferOptions options;
        options.direction = direction;
        options.entryString = Entry;
        options.device = QStringLiteral("/dev/radio");
        options.backupFolder = backupFolder;
        options.radioBackupFolder = backupFolder;
        options.language = language;
        window = std::make_unique<TransferWindow>(radioData, options, QStringLiteral("FM CPS"), nullptr, &port, &clock);
        window->open();
    }

    void start() { QTest::mouseClick(window->cmdStart, Qt::LeftButton); }
    bool closed() const { return !window->isVisible(); }
    bool verifying() { return window->session().stage() == TransferStage::Verify; }
    // The block at `row` has gone out last.
    bool atBlock(int row) const
    {
        if (port.written.isEmpty())
            return false;
        const QByteArray &p = port.written.last();
        const bool block = (p.size() == 4 && p.at(0) == 'R' && p.at(3) == 0x40) || (p.size() == 20 && p.at(0) == 'W');
        return block && ((uint8_t(p.at(1)) << 8) | uint8_t(p.at(2))) == row * 16;
    }
    // Moves the clock on until the window has closed or a box was shown.
    bool runUntilBox(qint64 limitMs = 60000)
    {
        const int before = int(g_boxes.size());
        return clock.advanceUntil([&] { return g_boxes.size() > before || closed(); }, limitMs);
    }
};

using Main = ScriptedMain;

// A USB serial port found on the machine, leading to `device`.
FoundPort UsbPort(const QString &device)
{
    return {device, QStringLiteral("USB Serial"), QStringLiteral("QinHeng"), uint16_t(0x1a86), uint16_t(0x7523)};
}

// A radio of the other band: 136-174 MHz, three VHF channels and its own
// volume, so a read visibly changes the band list, the grid and the page.
RadioData VhfRadioMemory()
{
    RadioData data;
    QFile file(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"));
    if (file.open(QIODevice::ReadOnly))
        data.assign(file.readAll());
    Bands bands;
    SetDefaultBands(bands);
    ApplyBandEntry(0, bands);
    FunctionValues values = LoadSet(data, bands);
    values.list[2] = (values.list[2] + 3) % SettingListCount(2);
    StoreSet(values, data, bands);
    const struct
    {
        int channel;
        const char *rx, *tx;
    } channels[] = {{1, "145.50000", "145.50000"}, {2, "146.52000", "144.00000"}, {40, "162.55000", ""}};
    for (const auto &c : channels) {
        EncodeFreq(data, MemoryMap::channelRow(c.channel), Receive, QString::fromLatin1(c.rx));
        EncodeFreq(data, MemoryMap::channelRow(c.channel), Transmit, QString::fromLatin1(c.tx));
    }
    return data;
}

} // namespace

class TestGuiClone : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void setIni(const QString &section, const QString &key, const QString &value)
    {
        QVERIFY(WriteIniValue(section, key, value, settingsFile()));
    }
    AppPaths paths() const { return AppPaths::inFolder(m_dir->path()); }
    QString settingsFile() const { return paths().settingsFile; }
    // The settings as start-up reads them: set the file up before.
    AppSettings settings() const { return LoadSettings(settingsFile()); }
    void mapPort(int number, const QString &device) { setIni(PortsSection(), PortKey(number), device); }
    static QString cell(MainWindow &w, int row, int col) { return w.channelPage()->channelGrid()->TextMatrix(row, col); }
    // Starts the virtual radio holding the VHF memory.
    static void startWithVhfMemory(VirtualRadio &radio)
    {
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        radio.model().memory = VhfRadioMemory();
    }

private slots:
    void init()
    {
        g_boxes.clear();
        g_answers.clear();
        SetMessageBoxHook(RecordBox);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), path("radio.dat")));
        setIni(QStringLiteral("Setup"), QStringLiteral("SoftName"), QStringLiteral("Test CPS"));
        setIni(QStringLiteral("Setup"), QStringLiteral("Lang"), QStringLiteral("0"));
        setIni(QStringLiteral("Setup"), QStringLiteral("Port"), QStringLiteral("1"));
        // Port 1 leads nowhere unless a test says otherwise.
        mapPort(1, path("no-such-device"));
    }
    void cleanup()
    {
        SetMessageBoxHook(nullptr);
        m_dir.reset();
    }

    void loadTexts_data()
    {
        QTest::addColumn<CloneDirection>("direction");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("read en") << CloneDirection::Read << 0 << "Reading..." << "Reading:  0%" << "&Start" << "&Cancel";
        QTest::newRow("write en") << CloneDirection::Write << 2 << "Writing..." << "Writing:  0%" << "&Start" << "&Cancel";
        QTest::newRow("read zh") << CloneDirection::Read << 1 << "读频..." << "读取中：0%" << "开始(&S)" << "取消(&C)";
        QTest::newRow("write zh") << CloneDirection::Write << 1 << "写频..." << "写入中：0%" << "开始(&S)" << "取消(&C)";
    }
    void loadTexts()
    {
        QFETCH(CloneDirection, direction);
        QFETCH(int, lang);
        Rig rig(direction, LanguageFromLangValue(lang));
        TransferWindow &w = *rig.window;
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QFETCH(QString, start);
        QFETCH(QString, cancel);
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.progressLabel->text(), label);
        QCOMPARE(w.cmdStart->text(), start);
        QCOMPARE(w.cmdCancel->text(), cancel);
        QCOMPARE(w.progressBar->value(), 0);
        QVERIFY(w.cmdStart->isEnabled());
        // The trace box is hidden and the window only as high as bar, buttons and label.
        QVERIFY(!w.showsTrace());
        QVERIFY(!w.traceBox->isVisible());
        // Under the buttons the port; a write's window has two rows more, for
        // "Verify after writing" (checked by default) and "Back up the radio
        // before writing" (as the options say; the main window's default is on).
        QCOMPARE(w.size(), QSize(305, direction == CloneDirection::Read ? 100 : 148));
        QCOMPARE(w.connectLabel->text(), lang == 1 ? QStringLiteral("端口：/dev/radio") : QStringLiteral("Port: /dev/radio"));
        QVERIFY(w.connectLabel->geometry().bottom() < w.verifyBox->geometry().top());
        QCOMPARE(w.verifyBox->isVisible(), direction == CloneDirection::Write);
        QVERIFY(w.verifyBox->isChecked());
        QCOMPARE(w.verifyBox->text(), lang == 1 ? QStringLiteral("写入后校验") : QStringLiteral("Verify after writing"));
        QCOMPARE(w.radioBackupBox->isVisible(), direction == CloneDirection::Write);
        if (direction == CloneDirection::Write) {
            QVERIFY(w.verifyBox->geometry().bottom() < w.radioBackupBox->geometry().top());
            QVERIFY(w.radioBackupBox->geometry().bottom() < w.height());
        }
        QCOMPARE(w.radioBackupBox->text(),
                 lang == 1 ? QStringLiteral("写入前备份对讲机") : QStringLiteral("Back up the radio before writing"));
        QVERIFY(w.cmdCancel->geometry().bottom() < w.height());
        QCOMPARE(rig.port.openCount, 0);   // nothing opens before Start
    }

    // A read fills the image with the radio's memory, the label moves from "0%"
    // to two decimals, and the information box ends it.
    void readCompletes()
    {
        Rig rig(CloneDirection::Read);
        fillRandom(rig.radio.memory, 7);
        QStringList labels;
        // Connected after the window's own handler, so it sees the label as updated.
        connect(&rig.window->session(), &TransferSession::progress, rig.window.get(),
                [&] { labels << rig.window->progressLabel->text(); });
        rig.start();
        QVERIFY(!rig.window->cmdStart->isEnabled());
        QVERIFY(rig.port.isOpen());
        QVERIFY(rig.runUntilBox());

        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Information);
        QCOMPARE(g_boxes[0].title, QStringLiteral("FM CPS"));
        QCOMPARE(g_boxes[0].text, QStringLiteral("Reading Complete!"));
        QVERIFY(rig.closed());
        QCOMPARE(rig.window->result(), int(QDialog::Accepted));
        QVERIFY(!rig.port.isOpen());
        QCOMPARE(rig.window->progressLabel->text(), QStringLiteral("Reading:  100.00%"));
        QCOMPARE(rig.window->progressBar->value(), 100);
        QCOMPARE(labels.first(), QStringLiteral("Reading:  0%"));
        QCOMPARE(labels.at(1), QStringLiteral("Reading:  0.00%"));   // at the first block
        QCOMPARE(labels.at(2), QStringLiteral("Reading:  1.60%"));
        for (int a = 0x20; a < RadioData::Size; ++a)
            QCOMPARE(rig.radioData.at(a), rig.radio.memory.at(a));
    }

    // While a write has row 116 next, the label reads 45.06 % of rows 2..255.
    void writeProgressLabel_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("label");
        QTest::newRow("en") << 0 << "Writing:  45.06%";
        QTest::newRow("zh") << 1 << "写入中：45.06%";
    }
    void writeProgressLabel()
    {
        QFETCH(int, lang);
        QFETCH(QString, label);
        Rig rig(CloneDirection::Write, LanguageFromLangValue(lang));
        rig.port.replyDelayMs = 5;   // the block in flight for a moment
        rig.start();
        QVERIFY(rig.clock.advanceUntil([&] { return rig.atBlock(116); }, 60000));
        QCOMPARE(rig.window->progressLabel->text(), label);
        QCOMPARE(rig.window->progressBar->value(), 45);
        QVERIFY(rig.runUntilBox());
        // The write is verified by default; the box tells both.
        QCOMPARE(g_boxes.last().text, lang == 1 ? QStringLiteral("写入完成!\n校验通过：对讲机中的数据与写入的一致")
                                                : QStringLiteral("Writing Complete!\nVerified: the radio holds what was written"));
        QVERIFY(rig.closed());
    }

    // A radio that answers the entry in short mode (0x30) takes only part of the
    // memory: the completion message says which rows; a write that left rows
    // unwritten is a warning that names them, and its verify the rows it
    // compared, never "Verified" for the memory.
    void shortTransferSaysSo_data()
    {
        QTest::addColumn<CloneDirection>("direction");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<int>("lang");
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice");
        QTest::newRow("read, en") << CloneDirection::Read << false << 0 << MsgIcon::Information
                                  << "Reading Complete!\nShort transfer: the radio answered in mode 0x30, so only rows"
                                     " 2-13 were read."
                                  << "";
        QTest::newRow("write, zh") << CloneDirection::Write << false << 1 << MsgIcon::Exclamation
                                   << QString::fromUtf8("写入完成!\n短传输：对讲机以模式 0x30 应答，只写入了第 2-8 行。\n"
                                                        "未写入：第 16-211, 224-231, 252-255 行，对讲机中这些行仍是原来的内容。")
                                   << QString::fromUtf8("第 16-211, 224-231, 252-255 行未写入");
        QTest::newRow("write, verified, en")
            << CloneDirection::Write << true << 0 << MsgIcon::Exclamation
            << "Writing Complete!\nShort transfer: the radio answered in mode 0x30, so only rows 2-8 were written.\n"
               "Verified only rows 2-8: they hold what was written.\nNot written: rows 16-211, 224-231, 252-255; the"
               " radio still holds what it held there."
            << "rows 16-211, 224-231, 252-255 not written";
    }
    void shortTransferSaysSo()
    {
        QFETCH(CloneDirection, direction);
        QFETCH(bool, verify);
        QFETCH(int, lang);
        QFETCH(MsgIcon, icon);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        Rig rig(direction, LanguageFromLangValue(lang));
        rig.window->verifyBox->setChecked(verify);
        rig.radio.faults.shortMode = true;
        rig.start();
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, icon);
        QCOMPARE(g_boxes[0].text, text);
        QVERIFY(rig.closed());
        QCOMPARE(rig.window->report().notice, notice);
    }

    // A silent radio: five silent reopenings, each counted under the buttons,
    // then the critical question, saying what to check. Retry sends the entry
    // string again; Cancel closes the window and the port.
    void silentRadioAsksRetryOrCancel_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("attempt");     // %1 of %2
        QTest::addColumn<QString>("lastAttempt");
        QTest::addColumn<QString>("hint");        // the question's first line
        QTest::addColumn<QString>("question");    // its last
        QTest::newRow("en") << 0 << "Connecting... (attempt %1 of %2)" << "Connecting..."
                            << "The radio does not answer on /dev/radio. Check that:"
                            << "Connect TimeOut!  Retry or Cancel?";
        QTest::newRow("zh") << 1 << "正在连接...（第 %1 次，共 %2 次）" << "正在连接..."
                            << "对讲机在 /dev/radio 上没有应答。请检查：" << "联机超时，重试或取消?";
    }
    void silentRadioAsksRetryOrCancel()
    {
        QFETCH(int, lang);
        QFETCH(QString, attempt);
        QFETCH(QString, lastAttempt);
        QFETCH(QString, hint);
        QFETCH(QString, question);
        Rig rig(CloneDirection::Read, LanguageFromLangValue(lang));
        rig.radio.faults.silent = true;
        g_answers = {MsgResult::Retry, MsgResult::Cancel};
        QStringList labels;
        connect(&rig.window->session(), &TransferSession::packetSent, rig.window.get(),
                [&] { labels << rig.window->connectLabel->text(); });
        rig.start();
        QVERIFY(rig.runUntilBox());
        QStringList expected;
        for (int n = 1; n <= 6; ++n)
            expected << attempt.arg(n).arg(6);
        QCOMPARE(labels, expected);
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(g_boxes[0].buttons, MsgButtons::RetryCancel);
        QCOMPARE(g_boxes[0].title, QStringLiteral("FM CPS"));
        const QStringList lines = g_boxes[0].text.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), hint);
        QCOMPARE(lines.size(), 7);   // the hint, four things to check, a blank line, the question
        QCOMPARE(lines.last(), question);
        QCOMPARE(rig.port.openCount, 6);
        QVERIFY(rig.clock.now() >= 6 * CloneEngine::EntryTimeoutMs);

        // Retry answered inside the box: the window stays and the entry string goes out again.
        QVERIFY(!rig.closed());
        const int sent = int(rig.port.written.size());
        rig.clock.advance(5);
        QCOMPARE(rig.port.written.size(), sent + 1);
        QCOMPARE(rig.port.written.last(), Entry);
        QCOMPARE(rig.window->progressLabel->text(), QString::fromUtf8(lang == 1 ? "读取中：0%" : "Reading:  0%"));
        QCOMPARE(rig.window->connectLabel->text(), lastAttempt);   // the one attempt a Retry has

        // The retries of a window are used up: the next time-out asks at once.
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.size(), 2);
        QVERIFY(rig.closed());
        QCOMPARE(rig.window->result(), int(QDialog::Rejected));
        QVERIFY(!rig.port.isOpen());
    }

    // A port that cannot be opened: the exclamation box says why in the
    // window's language (the words of each kind: tst_portfailure), the window
    // closes and nothing is sent.
    void portErrorClosesWindow_data()
    {
        QTest::addColumn<PortFailure>("failure");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing, en") << PortFailure{PortFailureKind::Missing, "/dev/ttyUSB3", "No such file or directory"}
                                     << 0
                                     << "The port /dev/ttyUSB3 does not exist: the cable is not plugged in, or the port "
                                        "setting names another device (Comm Port > Port).";
        QTest::newRow("other, zh") << PortFailure{PortFailureKind::Other, "/dev/ttyUSB3", "system text"} << 1
                                   << QString::fromUtf8("端口 /dev/ttyUSB3 无法打开。\nsystem text");
    }
    void portErrorClosesWindow()
    {
        QFETCH(PortFailure, failure);
        QFETCH(int, lang);
        QFETCH(QString, expected);
        Rig rig(CloneDirection::Write, LanguageFromLangValue(lang));
        rig.port.openFailure = failure;
        rig.start();
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Exclamation);
        QCOMPARE(g_boxes[0].buttons, MsgButtons::Ok);
        QCOMPARE(g_boxes[0].title, QStringLiteral("FM CPS"));
        QCOMPARE(g_boxes[0].text, expected);
        QVERIFY(rig.closed());
        QCOMPARE(rig.window->report().outcome, TransferOutcome::PortError);
        rig.clock.advance(10000);
        QVERIFY(rig.port.written.isEmpty());
        QCOMPARE(g_boxes.size(), 1);
    }

    // Cancel and the close box stop the transfer at once, in the middle of a block.
    void cancelStopsAtOnce_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void cancelStopsAtOnce()
    {
        QFETCH(bool, closeBox);
        Rig rig(CloneDirection::Write);
        rig.start();
        QVERIFY(rig.clock.advanceUntil([&] { return rig.atBlock(40); }, 60000));
        if (closeBox)
            rig.window->close();
        else
            QTest::mouseClick(rig.window->cmdCancel, Qt::LeftButton);
        QVERIFY(rig.closed());
        QVERIFY(!rig.port.isOpen());
        const int sent = int(rig.port.written.size());
        rig.clock.advance(20000);
        QCOMPARE(rig.port.written.size(), sent);
        QVERIFY(g_boxes.isEmpty());
    }

    // With the trace switched on, every packet and reply is kept as hex, the
    // result is appended, and the window stays open for reading.
    void traceWhenSwitchedOn()
    {
        QCOMPARE(HexLine(QByteArray("\x52\x00\xF0\x10", 4)), QStringLiteral("&H52 &H00 &HF0 &H10 "));
        QCOMPARE(HexLine(QByteArray()), QString());

        Rig rig(CloneDirection::Read);
        rig.radio.faults.shortMode = true;
        rig.window->setShowTrace(true);
        QCOMPARE(rig.window->size(), QSize(305, 310));
        QVERIFY(rig.window->traceBox->isVisible());
        rig.start();
        QVERIFY(rig.runUntilBox());
        QVERIFY(!rig.closed());
        const QString trace = rig.window->traceBox->toPlainText();
        QVERIFY(trace.startsWith(QStringLiteral("PC       : &H50 &H52 &H4F &H47 &H52 &H41 &H4D \nRADIO: &H06 &H30 \n")));
        QVERIFY(trace.contains(QStringLiteral("PC       : &H52 &H00 &HF0 &H10 \n")));
        QVERIFY(trace.endsWith(QStringLiteral("PC       : &H45 \n           Complete!! \n\n\n")));
        QTest::mouseClick(rig.window->cmdCancel, Qt::LeftButton);
        QVERIFY(rig.closed());
    }

    // With "Verify after writing" (the default) a completed write is read
    // back under its own caption; one information box tells both results.
    void writeIsVerified()
    {
        Rig rig(CloneDirection::Write);
        fillRandom(rig.radio.memory, 41);
        SetBand(rig.radio.memory, 400, 480);
        fillRandom(rig.radioData, 42);
        MoveChannelsInto440(rig.radioData);
        rig.start();
        QVERIFY(!rig.window->verifyBox->isEnabled());   // the choice is made at Start
        QVERIFY(rig.clock.advanceUntil([&] { return rig.verifying(); }, 60000));
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Verifying..."));
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Information);
        QCOMPARE(g_boxes[0].text, QStringLiteral("Writing Complete!\nVerified: the radio holds what was written"));
        QVERIFY(rig.closed());
        QCOMPARE(rig.window->result(), int(QDialog::Accepted));
        QCOMPARE(rig.window->progressLabel->text(), QStringLiteral("Verifying:  100.00%"));
        QVERIFY(rig.window->report().notice.isEmpty());
    }

    // A radio that stores a byte changed: the verify names the difference in
    // a critical box, as the comparison names it (a channel's field, a
    // setting), and the window ends as a failure unless Retry writes again.
    void verifyFindsAChangedByte_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << 0 << MemoryMap::channelRow(12) << 4
                            << "Verify failed: the radio does not hold what was written\n\n"
                               "channel 12 Tx Freq: wrote 446.01250, radio has 446.01251\n\n"
                               "Retry writes the memory again.";
        QTest::newRow("zh") << 1 << MemoryMap::channelRow(12) << 4
                            << QString::fromUtf8("校验失败：对讲机中的数据与写入的不同\n\n"
                                                 "信道 12 发射频率：写入 446.01250，对讲机为 446.01251\n\n"
                                                 "按“重试”再写入一次。");
        QTest::newRow("a setting") << 0 << MemoryMap::FunctionRow8 << 1
                                   << "Verify failed: the radio does not hold what was written\n\n"
                                      "Squelch Level: wrote 5, radio has 4\n\n"
                                      "Retry writes the memory again.";
    }
    void verifyFindsAChangedByte()
    {
        QFETCH(int, lang);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        Rig rig(CloneDirection::Write, LanguageFromLangValue(lang));
        rig.radioData = ImageWithChannels({{"12", "446.00000", "446.01250"}});
        rig.radio.faults.corruptRow = row;
        rig.radio.faults.corruptColumn = column;
        rig.start();
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(g_boxes[0].buttons, MsgButtons::RetryCancel);
        QCOMPARE(g_boxes[0].text, text);
        QVERIFY(rig.closed());
        QCOMPARE(rig.window->result(), int(QDialog::Rejected));
        QCOMPARE(rig.window->report().outcome, TransferOutcome::VerifyFailed);
    }

    // Retry in the verify's box writes the memory again, with its verify.
    void verifyFailureWritesAgain()
    {
        Rig rig(CloneDirection::Write);
        rig.radioData = ImageWithChannels({{"12", "446.00000", "446.01250"}});
        rig.radio.faults.corruptRow = MemoryMap::channelRow(12);
        int writes = 0;
        connect(&rig.window->session(), &TransferSession::stageStarted, rig.window.get(), [&](TransferStage stage) {
            if (stage == TransferStage::Transfer && ++writes == 2)
                rig.radio.faults.corruptRow = -1;   // the radio takes it right this time
        });
        g_answers = {MsgResult::Retry};
        rig.start();
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.size(), 1);
        QVERIFY(!rig.closed());
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.size(), 2);
        QCOMPARE(g_boxes[1].icon, MsgIcon::Information);
        QCOMPARE(g_boxes[1].text, QStringLiteral("Writing Complete!\nVerified: the radio holds what was written"));
        QVERIFY(rig.closed());
        QCOMPARE(rig.window->result(), int(QDialog::Accepted));
        QCOMPARE(rig.radio.entryCount(), 4);   // write, verify, write, verify
        QCOMPARE(rig.window->report().outcome, TransferOutcome::Completed);
    }

    // A verify read the radio answers in short mode brings rows 2..13 back
    // only: a warning naming the rest, never "Verified".
    void shortVerifyReadIsAWarning()
    {
        Rig rig(CloneDirection::Write);
        connect(&rig.window->session(), &TransferSession::stageStarted, rig.window.get(), [&](TransferStage stage) {
            rig.radio.faults.shortMode = stage == TransferStage::Verify;
        });
        rig.start();
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Exclamation);
        QCOMPARE(g_boxes[0].text, QStringLiteral("Writing Complete!\nVerified only rows 2-8: they hold what was"
                                                 " written.\nNot verified: rows 16-211, 224-231, 252-255 were not read"
                                                 " back (the radio answered the verify read in short mode, 0x30)."));
        QVERIFY(!g_boxes[0].text.contains(QStringLiteral("Verified:")));
        QCOMPARE(rig.window->report().notice, QStringLiteral("Written, but rows 16-211, 224-231, 252-255 not verified"));
    }

    // Channels outside the radio's own band: the write stops before its first
    // data block and the box names the band and the channels.
    void bandGuardRefuses_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << 0 << "The radio's band is 136-174 MHz, and these channels lie outside it; nothing was"
                                    " written:\n\nchannel 3: Rx Freq 446.00000, Tx Freq 446.00000\n"
                                    "channel 7: Tx Freq 440.00000";
        QTest::newRow("zh") << 1 << QString::fromUtf8("对讲机的频段是 136-174 MHz，下列信道不在此频段内；没有写入任何数据：\n\n"
                                                      "信道 3：接收频率 446.00000，发射频率 446.00000\n"
                                                      "信道 7：发射频率 440.00000");
    }
    void bandGuardRefuses()
    {
        QFETCH(int, lang);
        QFETCH(QString, text);
        Rig rig(CloneDirection::Write, LanguageFromLangValue(lang));
        SetBand(rig.radio.memory, 136, 174);
        rig.radioData = ImageWithChannels({{"3", "446.00000"}, {"5", "145.00000"}, {"7", "146.00000", "440.00000"}});
        rig.start();
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(g_boxes[0].text, text);
        QVERIFY(rig.closed());
        QCOMPARE(rig.window->report().outcome, TransferOutcome::Refused);
        QCOMPARE(rig.radio.writeCount(), 0);
    }

    // "Back up the radio before writing": a read of its own under its own
    // caption, kept as a radio backup before the write; a read that fails
    // says that nothing was written.
    void radioBackupBeforeWrite()
    {
        QTemporaryDir folder;
        Rig rig(CloneDirection::Write, Language::English, folder.filePath("backups"));
        fillRandom(rig.radio.memory, 43);
        SetBand(rig.radio.memory, 400, 480);
        const RadioData radioBefore = rig.radio.memory;
        rig.window->radioBackupBox->setChecked(true);
        QStringList captions;
        connect(&rig.window->session(), &TransferSession::stageStarted, rig.window.get(),
                [&] { captions << rig.window->windowTitle() + QLatin1Char('|') + rig.window->progressLabel->text(); });
        rig.start();
        QVERIFY(!rig.window->radioBackupBox->isEnabled());
        QVERIFY(rig.runUntilBox());
        QCOMPARE(captions, (QStringList{"Backing up the radio...|Backing up:  0%", "Writing...|Writing:  0%",
                                        "Verifying...|Verifying:  0%"}));
        QCOMPARE(g_boxes.last().text, QStringLiteral("Writing Complete!\nVerified: the radio holds what was written"));
        const TransferReport report = rig.window->report();
        QVERIFY(report.backupRadio);
        QVERIFY2(report.notice.startsWith("Radio backup saved: " + report.result.radioBackupPath + "; Backup saved: "),
                 qPrintable(report.notice));
        QCOMPARE(readFile(report.result.radioBackupPath).mid(0x20), radioBefore.toByteArray().mid(0x20));
    }

    // The read that backs the radio up fails, or the radio answers it in
    // short mode and sends rows 2-13 only, which is no backup of it: nothing
    // is kept and nothing written, and the box says why.
    void radioBackupFailsWritesNothing_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<RadioFaults>("faults");
        QTest::addColumn<TransferOutcome>("outcome");
        QTest::addColumn<QString>("text");
        QTest::newRow("read fails") << 0 << FaultsWith([](RadioFaults &f) { f.silentFromRow = 130; })
                                    << TransferOutcome::Stopped
                                    << "The radio's contents could not be backed up, so nothing has been written"
                                       " yet.\nThe radio stopped answering in the middle of the transfer. Check the"
                                       " cable and the radio's battery.\n\nRetry or Cancel?";
        QTest::newRow("short, en") << 0 << FaultsWith([](RadioFaults &f) { f.shortMode = true; })
                                   << TransferOutcome::Refused
                                   << "The radio answered the backup read in short mode (0x30) and sent rows 2-13 only,"
                                      " so its contents could not be backed up; nothing was written.";
        QTest::newRow("short, zh") << 1 << FaultsWith([](RadioFaults &f) { f.shortMode = true; })
                                   << TransferOutcome::Refused
                                   << QString::fromUtf8("对讲机以短模式（0x30）应答了备份读取，只发送了第 2-13 行，"
                                                        "无法备份它的全部内容，因此没有写入任何数据。");
    }
    void radioBackupFailsWritesNothing()
    {
        QFETCH(int, lang);
        QFETCH(RadioFaults, faults);
        QFETCH(TransferOutcome, outcome);
        QFETCH(QString, text);
        QTemporaryDir folder;
        Rig rig(CloneDirection::Write, LanguageFromLangValue(lang), folder.filePath("backups"));
        rig.window->radioBackupBox->setChecked(true);
        rig.radio.faults = faults;
        rig.start();
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(g_boxes[0].text, text);
        QVERIFY(rig.closed());
        QCOMPARE(rig.radio.writeCount(), 0);
        QCOMPARE(rig.window->report().outcome, outcome);
        QVERIFY(!rig.window->report().result.writeBegun);
        QVERIFY(BackupStore(folder.filePath("backups")).list().isEmpty());
    }

    // Each way a transfer fails has its own words; "Connect TimeOut!" only
    // when the radio never answered the entry string (the silent radio above).
    void failureSaysWhatWentWrong_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<RadioFaults>("faults");
        QTest::addColumn<bool>("pull");   // the cable is pulled at the block of row 42
        QTest::addColumn<QString>("text");
        const QString retry = QStringLiteral("\n\nRetry or Cancel?");
        QTest::newRow("wrong entry reply") << 0 << FaultsWith([](RadioFaults &f) { f.wrongEntryReply = true; }) << false
                                           << "The radio on /dev/radio answered the entry string wrongly: it may be"
                                              " another model, or the entry string is not this radio's (EntryString"
                                              " in Radio.INI)." + retry;
        QTest::newRow("acknowledgement refused") << 0 << FaultsWith([](RadioFaults &f) { f.badAckRow = 42; }) << false
                                                 << "The radio answered wrongly in the middle of the transfer. Check"
                                                    " the cable, then try again." + retry;
        QTest::newRow("reply breaks off") << 0 << FaultsWith([](RadioFaults &f) { f.stallRow = 42; }) << false
                                          << "The radio's reply came incomplete. Check the cable and the radio's"
                                             " battery." + retry;
        QTest::newRow("radio falls silent") << 0 << FaultsWith([](RadioFaults &f) { f.silentFromRow = 42; }) << false
                                            << "The radio stopped answering in the middle of the transfer. Check the"
                                               " cable and the radio's battery." + retry;
        QTest::newRow("cable pulled") << 0 << RadioFaults() << true
                                      << "The radio or the cable went away during the transfer (port /dev/radio)."
                                             + retry;
        QTest::newRow("cable pulled, zh") << 1 << RadioFaults() << true
                                          << QString::fromUtf8("对讲机或写频线在传输中断开了（端口 /dev/radio）。\n\n重试或取消?");
    }
    void failureSaysWhatWentWrong()
    {
        QFETCH(int, lang);
        QFETCH(RadioFaults, faults);
        QFETCH(bool, pull);
        QFETCH(QString, text);
        Rig rig(CloneDirection::Read, LanguageFromLangValue(lang));
        rig.radio.faults = faults;
        rig.start();
        if (pull) {
            QVERIFY(rig.clock.advanceUntil([&] { return rig.atBlock(42); }, 60000));
            rig.port.pull();
        }
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(g_boxes[0].buttons, MsgButtons::RetryCancel);
        QCOMPARE(g_boxes[0].text, text);
    }

    // Many differences: the box names the first 20 and counts the rest.
    void verifyNamesTwentyDifferences()
    {
        Rig rig(CloneDirection::Write);
        rig.start();
        QVERIFY(rig.clock.advanceUntil([&] { return rig.verifying(); }, 60000));
        rig.radio.memory.fill(0xC80, 0x100, 0x5A);   // rows 200..215 change behind the write's back
        QVERIFY(rig.runUntilBox());
        const QStringList lines = g_boxes.last().text.split('\n');
        QCOMPARE(lines.size(), 2 + 20 + 1 + 2);   // then a blank line and what Retry does
        QCOMPARE(lines[2], QStringLiteral("address 0xC80: wrote FF, radio has 5A"));
        QCOMPARE(lines[22], QStringLiteral("... and %1 more").arg(12 * 16 - 20));   // rows 212..215 are not written
        QCOMPARE(rig.window->report().result.differences.size(), 12 * 16);
    }

    // Unchecked at Start, a write ends without a verify, and the main window
    // learns the choice.
    void verifySwitchedOff()
    {
        Rig rig(CloneDirection::Write);
        rig.window->verifyBox->setChecked(false);
        rig.start();
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.last().text, QStringLiteral("Writing Complete!"));
        QCOMPARE(rig.radio.entryCount(), 1);
        QVERIFY(!rig.window->report().verifyWrite);
    }

    // A verify read that fails asks Retry or Cancel like any transfer; Cancel
    // leaves the write reported as not verified.
    void failedVerifyReadAsksAndIsReported()
    {
        Rig rig(CloneDirection::Write);
        rig.start();
        QVERIFY(rig.clock.advanceUntil([&] { return rig.verifying(); }, 60000));
        rig.radio.faults.silentFromRow = 130;
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].text, QStringLiteral("The radio stopped answering in the middle of the transfer. "
                                                 "Check the cable and the radio's battery.\n\n"
                                                 "Retry or Cancel?"));
        QVERIFY(rig.closed());
        QCOMPARE(rig.window->report().notice, QStringLiteral("Written, but not verified"));
    }

    // A backup that cannot be saved is said in the status bar's notice; the
    // transfer completes all the same.
    void unwritableBackupFolderIsReported()
    {
        QTemporaryDir folder;
        writeFile(folder.filePath("backups"), "a file where the folder should be");
        Rig rig(CloneDirection::Write, Language::English, folder.filePath("backups"));
        rig.start();
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Information);
        QVERIFY2(rig.window->report().notice.startsWith("Backup not saved: " + folder.filePath("backups")),
                 qPrintable(rig.window->report().notice));
    }

    // The main window: a Read keeps its backup in the backup folder and says
    // so in the status bar; a Write first keeps the radio's contents ("Back up
    // the radio before writing", checked by default); both check boxes are
    // remembered in Radio.INI as the user leaves them.
    void mainWindowBackupsAndVerifyChoice()
    {
        VirtualRadio radio(DefaultEntryString());
        startWithVhfMemory(radio);
        mapPort(1, radio.devicePath());
        {
            Main main(settings(), paths());
            main.show();
            const WhenShown<TransferWindow> shown1([](TransferWindow *w) { QTest::mouseClick(w->cmdStart, Qt::LeftButton); });
            main.action("readAction")->trigger();
            QVERIFY(shown1.ran());
            const QList<BackupEntry> saved = BackupStore(paths().backupFolder).list();
            QCOMPARE(saved.size(), 1);
            QCOMPARE(main.status(), "Read complete: 3 channels; Backup saved: " + saved[0].path);

            bool checkedByDefault = false;
            const WhenShown<TransferWindow> shown2([&](TransferWindow *w) {
                checkedByDefault = w->verifyBox->isChecked() && w->radioBackupBox->isChecked();
                w->verifyBox->setChecked(false);
                QTest::mouseClick(w->cmdStart, Qt::LeftButton);
            });
            main.action("writeAction")->trigger();
            QVERIFY(shown2.ran());
            QVERIFY(checkedByDefault);
            QCOMPARE(g_boxes.last().text, QStringLiteral("Writing Complete!"));
            QCOMPARE(radio.model().entryCount(), 3);   // the read, the radio backup, the write
            QList<BackupEntry> kept = BackupStore(paths().backupFolder).list();
            QCOMPARE(kept.size(), 3);
            QCOMPARE(kept[1].kind, BackupKind::Radio);
            QCOMPARE(main.status(), "Write complete; Radio backup saved: " + kept[1].path + "; Backup saved: "
                                        + kept[0].path);
            QVERIFY(!main.settings().verifyWrite);

            // Unchecked, no radio backup; the same image again keeps no second write backup.
            const WhenShown<TransferWindow> shown3([&](TransferWindow *w) {
                w->radioBackupBox->setChecked(false);
                QTest::mouseClick(w->cmdStart, Qt::LeftButton);
            });
            main.action("writeAction")->trigger();
            QVERIFY(shown3.ran());
            QCOMPARE(radio.model().entryCount(), 4);
            QCOMPARE(BackupStore(paths().backupFolder).list().size(), 3);
            QVERIFY(!main.settings().backupBeforeWrite);
            g_answers.push_back(MsgResult::Discard);   // the read is a change not saved
            main.close();
        }
        QCOMPARE(ReadIniValue(QStringLiteral("Setup"), QStringLiteral("VerifyWrite"), settingsFile()), QStringLiteral("0"));
        QCOMPARE(ReadIniValue(QStringLiteral("Setup"), QStringLiteral("BackupBeforeWrite"), settingsFile()),
                 QStringLiteral("0"));
        Main again(settings(), paths());
        bool unchecked = false;
        const WhenShown<TransferWindow> shown4([&](TransferWindow *w) {
            unchecked = !w->verifyBox->isChecked() && !w->radioBackupBox->isChecked();
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        });
        g_answers.push_back(MsgResult::Ok);   // the factory image holds no channels
        again.action("writeAction")->trigger();
        QVERIFY(shown4.ran());
        QVERIFY(unchecked);
    }

    // Writing a memory without channels would clear the radio: the window
    // asks first, with Cancel as the default, before the transfer window.
    void writeEmptyMemoryAsksFirst()
    {
        Main main(settings(), paths());
        main.show();
        // Cancel: the command returns without a transfer window (one would
        // have held it until closed).
        bool shown = false;
        {
            const WhenShown<TransferWindow> clone([&](TransferWindow *w) {
                shown = true;
                QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
            });
            main.action("writeAction")->trigger();
        }
        QVERIFY(!shown);
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Question);
        QCOMPARE(g_boxes[0].buttons, MsgButtons::RiskyOkCancel);
        QCOMPARE(g_boxes[0].text, QStringLiteral("This memory holds no channels: writing it clears every channel of the"
                                                 " radio.\n\nWrite it anyway?"));

        g_answers.push_back(MsgResult::Ok);
        const WhenShown<TransferWindow> clone([](TransferWindow *w) { QTest::mouseClick(w->cmdCancel, Qt::LeftButton); });
        main.action("writeAction")->trigger();
        QVERIFY(clone.ran());
        QCOMPARE(g_boxes.size(), 2);
    }

    // A short read brings rows 2-13 from the radio and no channel: the status
    // bar says so instead of counting the file's channels as the radio's.
    void shortReadSaysWhatCameFromTheRadio()
    {
        VirtualRadio radio(DefaultEntryString());
        startWithVhfMemory(radio);
        radio.model().faults.shortMode = true;
        mapPort(1, radio.devicePath());
        Main main(settings(), paths());
        main.show();
        const WhenShown<TransferWindow> clone([](TransferWindow *w) { QTest::mouseClick(w->cmdStart, Qt::LeftButton); });
        main.action("readAction")->trigger();
        QVERIFY(clone.ran());
        QVERIFY2(main.status().startsWith(QStringLiteral("Read complete (short transfer): only rows 2-13 came from the"
                                                         " radio; the channels and the rest are as before; Backup saved:")),
                 qPrintable(main.status()));
        QVERIFY(cell(main, 1, 1).isEmpty());   // the radio's channel 1 never came
    }

    // With the trace on, a failure adds the step it stopped at: the row of a
    // data block, or the number that stands for another packet.
    void traceNamesTheFailedStep_data()
    {
        QTest::addColumn<CloneDirection>("direction");
        QTest::addColumn<RadioFaults>("faults");
        QTest::addColumn<int>("step");
        QTest::newRow("silent radio") << CloneDirection::Read << FaultsWith([](RadioFaults &f) { f.silent = true; }) << -2;
        QTest::newRow("read block stalls") << CloneDirection::Read
                                           << FaultsWith([](RadioFaults &f) { f.stallRow = 42; }) << 42;
        QTest::newRow("acknowledgement refused") << CloneDirection::Read
                                                 << FaultsWith([](RadioFaults &f) { f.badAckRow = 42; }) << -9;
        QTest::newRow("write block unanswered") << CloneDirection::Write
                                                << FaultsWith([](RadioFaults &f) { f.silentFromRow = 46; }) << 46;
    }
    void traceNamesTheFailedStep()
    {
        QFETCH(CloneDirection, direction);
        QFETCH(RadioFaults, faults);
        QFETCH(int, step);
        Rig rig(direction);
        rig.radio.faults = faults;
        rig.window->setShowTrace(true);
        rig.start();
        QVERIFY(rig.runUntilBox());
        QCOMPARE(g_boxes.last().icon, MsgIcon::Critical);
        QVERIFY(!rig.closed());   // halted, for the trace to be read
        const QString expected = QStringLiteral("           Error!! \n当前步（加开头两次应答共）：%1\n发送器状态：False\n").arg(step);
        const QString trace = rig.window->traceBox->toPlainText();
        QVERIFY2(trace.contains(expected), qPrintable(trace.right(300)));
        QCOMPARE(trace.count(QStringLiteral("Error!!")), 1);
    }

    // Each Com number shows its device and whether it is there (a pseudo-
    // terminal given in [Ports] is); the machine's serial ports are listed, and
    // "Use for Com n" gives the chosen number the picked port.
    void portDialogShowsDevicesAndFoundPorts()
    {
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        const PortDeviceMap devices{{3, radio.devicePath()}, {4, path("gone")}};
        const QList<FoundPort> found{
            {QStringLiteral("/dev/ttyS0"), QStringLiteral("ttyS0"), QString(), std::nullopt, std::nullopt},
            {radio.devicePath(), QStringLiteral("USB-Serial Controller"), QStringLiteral("Prolific"),
             uint16_t(0x067b), uint16_t(0x2303)},
        };

        PortDialog en(Language::English, 7, devices, [&found] { return found; });
        QCOMPARE(en.windowTitle(), QStringLiteral("Port Select"));
        QCOMPARE(en.cmdOK->text(), QStringLiteral("&OK"));
        QCOMPARE(en.cmdCancel->text(), QStringLiteral("&Cancel"));
        QCOMPARE(en.portOptions[2]->text(), QStringLiteral("Com 3 — %1 (present)").arg(radio.devicePath()));
        QVERIFY(en.portOptions[2]->font().bold());
        QCOMPARE(en.portOptions[2]->toolTip(),
                 radio.devicePath() + QStringLiteral(": USB-Serial Controller, Prolific, USB 067b:2303"));
        QCOMPARE(en.portOptions[3]->text(), QStringLiteral("Com 4 — %1 (not present)").arg(path("gone")));
        QVERIFY(!en.portOptions[3]->font().bold());
        for (int i = 0; i < PortDialog::PortCount; ++i)
            QCOMPARE(en.portOptions[i]->isChecked(), i == 6);
        QCOMPARE(en.foundList->topLevelItemCount(), 2);
        const QTreeWidgetItem *usb = en.foundList->topLevelItem(1);
        QCOMPARE(usb->text(0), radio.devicePath());
        QCOMPARE(usb->text(1), QStringLiteral("USB-Serial Controller"));
        QCOMPARE(usb->text(2), QStringLiteral("Prolific"));
        QCOMPARE(usb->text(3), QStringLiteral("067b:2303"));
        QCOMPARE(en.foundList->topLevelItem(0)->text(3), QString());

        // Pick the USB port and use it for the chosen Com 7; OK hands it over.
        en.open();
        QVERIFY(!en.useButton->isEnabled());
        QCOMPARE(en.useButton->text(), QStringLiteral("&Use for Com 7"));
        en.foundList->setCurrentItem(en.foundList->topLevelItem(1));
        QVERIFY(en.useButton->isEnabled());
        QTest::mouseClick(en.useButton, Qt::LeftButton);
        QCOMPARE(en.portOptions[6]->text(), QStringLiteral("Com 7 — %1 (present)").arg(radio.devicePath()));
        QVERIFY(en.assignedDevices().isEmpty());   // nothing before OK
        QTest::mouseClick(en.cmdOK, Qt::LeftButton);
        QCOMPARE(int(en.ComPortNo()), 7);
        QCOMPARE(en.assignedDevices(), (PortDeviceMap{{7, radio.devicePath()}}));

        // Cancel gives nothing back; no port found says what to do.
        PortDialog zh(Language::Chinese, 7, devices, [] { return QList<FoundPort>(); });
        QCOMPARE(zh.windowTitle(), QStringLiteral("端口选择"));
        QCOMPARE(zh.cmdOK->text(), QStringLiteral("确定(&O)"));
        QCOMPARE(zh.cmdCancel->text(), QStringLiteral("取消(&C)"));
        QCOMPARE(zh.portOptions[3]->text(), QStringLiteral("Com 4 — %1（不存在）").arg(path("gone")));
        QCOMPARE(zh.foundList->topLevelItemCount(), 1);
        QCOMPARE(zh.foundList->topLevelItem(0)->text(0), QStringLiteral("（没有找到串口：插上写频线后按“刷新”）"));
        zh.open();
        zh.foundList->setCurrentItem(zh.foundList->topLevelItem(0));
        QVERIFY(!zh.useButton->isEnabled());
        QTest::mouseClick(zh.cmdCancel, Qt::LeftButton);
        QVERIFY(zh.assignedDevices().isEmpty());
    }

    // Refresh finds a cable plugged in since the dialog opened.
    void portDialogRefresh()
    {
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        QList<FoundPort> found;
        PortDeviceMap devices{{1, path("later")}};
        PortDialog dialog(Language::English, 1, devices, [&found] { return found; });
        QCOMPARE(dialog.portOptions[0]->text(), QStringLiteral("Com 1 — %1 (not present)").arg(path("later")));
        QVERIFY(QFile::link(radio.devicePath(), path("later")));
        found << FoundPort{path("later"), QStringLiteral("USB Serial"), QString(), uint16_t(0x1a86), uint16_t(0x7523)};
        QTest::mouseClick(dialog.refreshButton, Qt::LeftButton);
        QCOMPARE(dialog.portOptions[0]->text(), QStringLiteral("Com 1 — %1 (present)").arg(path("later")));
        QCOMPARE(dialog.foundList->topLevelItemCount(), 1);
        QCOMPARE(dialog.foundList->topLevelItem(0)->text(3), QStringLiteral("1a86:7523"));
    }

    void portDialogChoice_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("click");    // option to click, -1 none
        QTest::addColumn<int>("close");    // 0 OK, 1 Cancel, 2 close box
        QTest::addColumn<int>("expected");
        QTest::newRow("Com 12, OK") << 1 << 11 << 0 << 12;
        QTest::newRow("Com 20, OK") << 1 << 19 << 0 << 20;
        QTest::newRow("OK unchanged") << 5 << -1 << 0 << 5;
        QTest::newRow("Cancel keeps") << 3 << 11 << 1 << 3;
        QTest::newRow("close box keeps") << 3 << 11 << 2 << 3;
        QTest::newRow("stored 0, OK keeps") << 0 << -1 << 0 << 0;
        QTest::newRow("stored 25, OK keeps") << 25 << -1 << 0 << 25;
        QTest::newRow("stored 25, choose") << 25 << 4 << 0 << 5;
    }
    void portDialogChoice()
    {
        QFETCH(int, current);
        QFETCH(int, click);
        QFETCH(int, close);
        QFETCH(int, expected);
        PortDialog dialog(Language::English, uint8_t(current), {});
        dialog.open();
        if (current < 1 || current > 20) {
            for (QRadioButton *option : dialog.portOptions)
                QVERIFY(!option->isChecked());
        }
        if (click >= 0) {
            QTest::mouseClick(dialog.portOptions[click], Qt::LeftButton);
            QVERIFY(dialog.portOptions[click]->isChecked());
        }
        if (close == 0)
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        else if (close == 1)
            QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), close == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(int(dialog.ComPortNo()), expected);
    }

    // A Read cancelled without Start, or whose port is missing, leaves the
    // editor exactly as it was: no redraw, no change, nothing to save.
    void readWithoutTransferChangesNothing_data()
    {
        QTest::addColumn<bool>("pressStart");
        QTest::newRow("Cancel without Start") << false;
        QTest::newRow("missing port") << true;
    }
    void readWithoutTransferChangesNothing()
    {
        QFETCH(bool, pressStart);
        Main main(settings(), paths());
        main.show();
        // Channel 99 is empty in the grid, so committing the edits leaves the
        // image's new row alone; only a redraw could bring it to the grid.
        QVERIFY(cell(main, 99, 1).isEmpty());
        EncodeFreq(main.radioData(), MemoryMap::channelRow(99), Receive, QStringLiteral("462.55000"));
        const RadioData before = main.radioData();

        const WhenShown<TransferWindow> clone([&](TransferWindow *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Reading..."));
            QCOMPARE(w->progressLabel->text(), QStringLiteral("Reading:  0%"));
            QTest::mouseClick(pressStart ? w->cmdStart : w->cmdCancel, Qt::LeftButton);
        });
        main.action("readAction")->trigger();
        QVERIFY(clone.ran());
        QVERIFY(main.findChild<TransferWindow *>() == nullptr);   // a fresh window every time

        QVERIFY(cell(main, 99, 1).isEmpty());
        QVERIFY(main.radioData() == before);
        QVERIFY(!main.isModified());
        if (pressStart) {
            QCOMPARE(g_boxes.size(), 1);
            QCOMPARE(g_boxes[0].icon, MsgIcon::Exclamation);
            QCOMPARE(g_boxes[0].title, QStringLiteral("Test CPS"));
            QVERIFY2(g_boxes[0].text.contains(QStringLiteral("no-such-device")), qPrintable(g_boxes[0].text));
        } else {
            QVERIFY(g_boxes.isEmpty());
        }
    }

    // The menu shortcuts and the toolbar tools open the transfer window of their direction.
    void commandsOpenTheirWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Ctrl+R") << "Ctrl+R" << "Reading...";
        QTest::newRow("Ctrl+W") << "Ctrl+W" << "Writing...";
        QTest::newRow("tool read") << "readTool" << "Reading...";
        QTest::newRow("tool write") << "writeTool" << "Writing...";
    }
    void commandsOpenTheirWindow()
    {
        QFETCH(QString, how);
        QFETCH(QString, caption);
        Main main(settings(), paths());
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QString seen;
        const WhenShown<TransferWindow> clone([&](TransferWindow *w) {
            seen = w->windowTitle();
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        });
        // A write of the factory image asks first: it holds no channels.
        const bool writing = caption == QLatin1String("Writing...");
        if (writing)
            g_answers.push_back(MsgResult::Ok);
        if (how.startsWith(QLatin1String("Ctrl+")))
            QTest::keySequence(&main, QKeySequence(how));
        else
            main.action(qPrintable(how))->trigger();
        QVERIFY(clone.ran());
        QCOMPARE(seen, caption);
        QCOMPARE(g_boxes.size(), writing ? 1 : 0);
    }

    // Write with a missing port: the exclamation box, the window closes, the
    // image stays as committed and the window is not redrawn.
    void writeMissingPort()
    {
        Main main(settings(), paths());
        main.show();
        g_answers.push_back(MsgResult::Ok);   // the factory image holds no channels
        const QByteArray before = main.radioData().toByteArray();
        const WhenShown<TransferWindow> clone([](TransferWindow *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Writing..."));
            QTest::mouseClick(w->cmdStart, Qt::LeftButton);
        });
        main.action("writeAction")->trigger();
        QVERIFY(clone.ran());
        QCOMPARE(g_boxes.size(), 2);
        QCOMPARE(g_boxes[1].icon, MsgIcon::Exclamation);
        QCOMPARE(main.radioData().toByteArray(), before);
        QCOMPARE(main.status(), QStringLiteral("Ready"));
    }

    // An unusable entry string in Radio.INI is reported before any window opens.
    void badEntryString()
    {
        setIni(QStringLiteral("Setup"), QStringLiteral("EntryString"), QStringLiteral("TOOLONGX"));
        Main main(settings(), paths());
        main.show();
        main.action("readAction")->trigger();
        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Exclamation);
        QCOMPARE(g_boxes[0].title, QStringLiteral("Test CPS"));
    }

    // Com 12 and OK: the next transfer opens port 12, and 12 goes to Radio.INI at exit.
    // Another choice and Cancel keeps the port.
    void portCommand()
    {
        mapPort(12, path("port-twelve"));
        {
            Main main(settings(), paths());
            main.show();
            {
                const WhenShown<PortDialog> port([](PortDialog *p) {
                    QCOMPARE(p->windowTitle(), QStringLiteral("Port Select"));
                    QVERIFY(p->portOptions[0]->isChecked());
                    QTest::mouseClick(p->portOptions[11], Qt::LeftButton);
                    QTest::mouseClick(p->cmdOK, Qt::LeftButton);
                });
                main.action("portAction")->trigger();
                QVERIFY(port.ran());
                QCOMPARE(int(main.settings().comPortNo), 12);
            }
            {
                const WhenShown<PortDialog> port([](PortDialog *p) {
                    QVERIFY(p->portOptions[11]->isChecked());
                    QTest::mouseClick(p->portOptions[4], Qt::LeftButton);
                    QTest::mouseClick(p->cmdCancel, Qt::LeftButton);
                });
                main.action("portAction")->trigger();
                QVERIFY(port.ran());
                QCOMPARE(int(main.settings().comPortNo), 12);
            }
            const WhenShown<TransferWindow> clone([](TransferWindow *w) { QTest::mouseClick(w->cmdStart, Qt::LeftButton); });
            main.action("readAction")->trigger();
            QVERIFY(clone.ran());
            QCOMPARE(g_boxes.size(), 1);
            QVERIFY2(g_boxes[0].text.contains(QStringLiteral("port-twelve")), qPrintable(g_boxes[0].text));
            main.close();
        }
        QCOMPARE(ReadIniValue(QStringLiteral("Setup"), QStringLiteral("Port"), settingsFile()), QStringLiteral("12"));
    }

    // A port chosen from the found ports goes to [Ports] at once, for the
    // next start and for fmcps-cli; Cancel writes nothing.
    void portDialogStoresTheFoundPort()
    {
        VirtualRadio radio(Entry);
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        mapPort(3, radio.devicePath());   // the pseudo-terminal, given in [Ports]
        Main main(settings(), paths());
        main.ports = {UsbPort(radio.devicePath())};
        main.show();
        for (const bool ok : {false, true}) {
            const WhenShown<PortDialog> port([ok, &radio](PortDialog *p) {
                QCOMPARE(p->portOptions[2]->text(), QStringLiteral("Com 3 — %1 (present)").arg(radio.devicePath()));
                QTest::mouseClick(p->portOptions[1], Qt::LeftButton);
                p->foundList->setCurrentItem(p->foundList->topLevelItem(0));
                QTest::mouseClick(p->useButton, Qt::LeftButton);
                QTest::mouseClick(ok ? p->cmdOK : p->cmdCancel, Qt::LeftButton);
            });
            main.action("portAction")->trigger();
            QVERIFY(port.ran());
            QCOMPARE(ReadIniValue(PortsSection(), PortKey(2), settingsFile()), ok ? radio.devicePath() : QString());
            QCOMPARE(int(main.settings().comPortNo), ok ? 2 : 1);
        }
        QCOMPARE(main.settings().portDevices.value(2), radio.devicePath());
        QVERIFY(g_boxes.isEmpty());
    }

    // Com 1 leads nowhere and one USB serial port is there: Read offers it;
    // taken, it becomes Com 1 and the read runs on it. Declined, or with no
    // single USB port, nothing changes and the window says what is wrong.
    void readOffersTheOneUsbPort_data()
    {
        QTest::addColumn<int>("usbPorts");
        QTest::addColumn<bool>("take");
        QTest::newRow("one, taken") << 1 << true;
        QTest::newRow("one, declined") << 1 << false;
        QTest::newRow("two") << 2 << true;
        QTest::newRow("none") << 0 << true;
    }
    void readOffersTheOneUsbPort()
    {
        QFETCH(int, usbPorts);
        QFETCH(bool, take);
        VirtualRadio radio(DefaultEntryString());
        startWithVhfMemory(radio);
        Main main(settings(), paths());
        main.ports << FoundPort{QStringLiteral("/dev/ttyS0"), QString(), QString(), std::nullopt, std::nullopt};
        for (int i = 0; i < usbPorts; ++i)
            main.ports << UsbPort(i == 0 ? radio.devicePath() : path("other"));
        main.show();
        g_answers = {take ? MsgResult::Ok : MsgResult::Cancel};
        const WhenShown<TransferWindow> clone([](TransferWindow *w) { QTest::mouseClick(w->cmdStart, Qt::LeftButton); });
        main.action("readAction")->trigger();
        QVERIFY(clone.ran());

        const bool offered = usbPorts == 1;
        const bool used = offered && take;
        QCOMPARE(g_boxes.size(), offered ? 2 : 1);
        if (offered) {
            QCOMPARE(g_boxes[0].icon, MsgIcon::Question);
            QCOMPARE(g_boxes[0].buttons, MsgButtons::OkCancel);
            QCOMPARE(g_boxes[0].text, QStringLiteral("Com 1 (%1) is not present.\nThere is one USB serial port on "
                                                     "this computer: %2: USB Serial, QinHeng, USB 1a86:7523\n\n"
                                                     "Use it as Com 1?")
                                          .arg(path("no-such-device"), radio.devicePath()));
        }
        QCOMPARE(g_boxes.last().text, used ? QStringLiteral("Reading Complete!")
                                           : QStringLiteral("The port %1 does not exist: the cable is not plugged "
                                                            "in, or the port setting names another device (Comm "
                                                            "Port > Port).").arg(path("no-such-device")));
        QCOMPARE(ReadIniValue(PortsSection(), PortKey(1), settingsFile()),
                 used ? radio.devicePath() : path("no-such-device"));
        QCOMPARE(cell(main, 1, 1), used ? QStringLiteral("145.50000") : QString());
    }

    // Read from the virtual radio over a pseudo-terminal: the image holds the
    // radio's rows 2..255 and the band list, the page and the grid show them.
    void readFromVirtualRadio()
    {
        VirtualRadio radio(DefaultEntryString());
        startWithVhfMemory(radio);
        mapPort(1, radio.devicePath());

        Main main(settings(), paths());
        main.show();
        QCOMPARE(main.settingsPage()->bandList()->currentIndex(), 1);   // 400-480 from radio.dat
        QVERIFY(cell(main, 40, 1).isEmpty());

        QStringList labels;
        const WhenShown<TransferWindow> clone([&](TransferWindow *w) {
            connect(&w->session(), &TransferSession::progress, w, [&labels, w] { labels << w->progressLabel->text(); });
            QTest::mouseClick(w->cmdStart, Qt::LeftButton);
        });
        main.action("readAction")->trigger();
        QVERIFY(clone.ran());

        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Information);
        QCOMPARE(g_boxes[0].text, QStringLiteral("Reading Complete!"));
        QVERIFY(labels.contains(QStringLiteral("Reading:  99.20%")));
        QCOMPARE(labels.last(), QStringLiteral("Reading:  100.00%"));
        for (int a = 0x20; a < RadioData::Size; ++a)
            QCOMPARE(main.radioData().at(a), radio.model().memory.at(a));

        Bands bands;
        DecodeBandLimits(radio.model().memory, bands);
        const FunctionValues expected = LoadSet(radio.model().memory, bands);
        QCOMPARE(main.settingsPage()->bandList()->currentIndex(), 0);
        QCOMPARE(main.bands().BandLow[0], 136.0f);
        QCOMPARE(main.settingsPage()->values().list, expected.list);
        QCOMPARE(main.settingsPage()->values().check, expected.check);
        QCOMPARE(cell(main, 1, 1), QStringLiteral("145.50000"));
        QCOMPARE(cell(main, 2, 2), QStringLiteral("144.00000"));
        QCOMPARE(cell(main, 40, 1), QStringLiteral("162.55000"));
        QTRY_COMPARE(radio.closeCount(), radio.openCount());   // the port is closed again
    }

    // Write from the toolbar to the virtual radio: the rows a write covers
    // carry the image, with the radio's own bit 7 of 0x080 and bytes 0x085 and
    // 0x086; the rows it skips keep the radio's bytes.
    void writeToVirtualRadio()
    {
        VirtualRadio radio(DefaultEntryString());
        QString error;
        QVERIFY2(radio.start(&error), qPrintable(error));
        fillRandom(radio.model().memory, 21);
        SetBand(radio.model().memory, 400, 480);
        radio.model().memory.set(0x080, uint8_t(radio.model().memory.at(0x080) | 0x80));
        const RadioData before = radio.model().memory;
        mapPort(1, radio.devicePath());

        Main main(settings(), paths());
        main.show();
        g_answers.push_back(MsgResult::Ok);   // the factory image holds no channels
        const WhenShown<TransferWindow> clone([](TransferWindow *w) { QTest::mouseClick(w->cmdStart, Qt::LeftButton); });
        main.action("writeTool")->trigger();
        QVERIFY(clone.ran());

        QCOMPARE(g_boxes.size(), 2);
        QCOMPARE(g_boxes[1].icon, MsgIcon::Information);
        QCOMPARE(g_boxes[1].text, QStringLiteral("Writing Complete!\nVerified: the radio holds what was written"));
        const RadioData &image = main.radioData();
        QCOMPARE(image.at(0x080) & 0x80, 0);   // the page always stores bit 7 clear
        QCOMPARE(FirstDifference(radio.model().memory, RadioAfterWrite(image, before)), QString());
    }

    // A read that fails half-way (the radio refuses the acknowledgement of the
    // block at row 130) and is cancelled in the question leaves the image and
    // the window as they were: a mixture of the radio's rows and the old image
    // would be sent by the next Write.
    void failedReadChangesNothing()
    {
        VirtualRadio radio(DefaultEntryString());
        startWithVhfMemory(radio);
        radio.model().faults.badAckRow = 130;
        mapPort(1, radio.devicePath());

        Main main(settings(), paths());
        main.show();
        const RadioData before = main.radioData();
        const WhenShown<TransferWindow> clone([](TransferWindow *w) { QTest::mouseClick(w->cmdStart, Qt::LeftButton); });
        main.action("readAction")->trigger();
        QVERIFY(clone.ran());

        QCOMPARE(g_boxes.size(), 1);
        QCOMPARE(g_boxes[0].icon, MsgIcon::Critical);
        // A wrong reply is no time-out and no silent radio.
        QCOMPARE(g_boxes[0].text, QStringLiteral("The radio answered wrongly in the middle of the transfer. Check the"
                                                 " cable, then try again.\n\nRetry or Cancel?"));
        QVERIFY(main.radioData() == before);
        QVERIFY(cell(main, 1, 1).isEmpty());
        QVERIFY(cell(main, 40, 1).isEmpty());
        QCOMPARE(main.settingsPage()->bandList()->currentIndex(), 1);
        QVERIFY(!main.isModified());
        QVERIFY(main.history()->undoStack()->count() == 0);
        QCOMPARE(main.status(), QStringLiteral("The read did not complete; nothing changed"));
    }
};

QTEST_MAIN(TestGuiClone)
#include "tst_gui_clone.moc"
