#include "GuiTestSupport.h"
#include "NonRegularFiles.h"
#include "TestData.h"
#include "TestFiles.h"
#include "app/DocumentFile.h"
#include "app/MainWindow.h"
#include "foundation/AppSettings.h"
#include "widgets/GridControl.h"
#include "channels/ui/ChannelPage.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// A data file opened in the main window shows its channels; edits made on the
// channel page reach the saved file as exactly the expected bytes.
class TestChannelFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void openEditSave();
    void saveKeepsLinksAndRefusesWhatIsNoFile();

private:
    QTemporaryDir m_dir;
};

void TestChannelFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char *name : {"radio.dat", "Radio.INI"})
        QVERIFY(QFile::copy(QString(FMCPS_BIN_DIR) + "/" + name, m_dir.filePath(name)));
}

void TestChannelFile::cleanupTestCase()
{
}

void TestChannelFile::openEditSave()
{
    // The factory image (band 400-480 MHz) with two channels; channel 1 has
    // bytes 14 and 15 of its own, which no cell shows.
    RadioData image =
        ImageWithChannels({{"1", "438.10000", "438.10000", "88.5", "D023N"},
                           {"2", "446.00625", "", "None", "D754I", "Narrow", "Add", "Low", "Carrier"}});
    const int ch1 = MemoryMap::channelAddress(1);
    const int ch2 = MemoryMap::channelAddress(2);
    image.set(ch1 + 14, 0x12);
    image.set(ch1 + 15, 0x34);
    const QString path = m_dir.filePath("two.dat");
    writeFile(path, image.toByteArray());

    const AppPaths paths = AppPaths::inFolder(m_dir.path());
    AppSettings settings = LoadSettings(paths.settingsFile);
    settings.setLanguage(Language::English);
    MainWindow window(settings, paths);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.document()->openFile(path));

    ChannelPage *page = window.channelPage();
    GridControl *grid = page->channelGrid();
    const QStringList row1{"438.10000", "438.10000", "88.5", "D023N", "Wide", "Add", "High", "Off"};
    const QStringList row2{"446.00625", "", "None", "D754I", "Narrow", "Add", "Low", "Carrier"};
    for (int col = 1; col <= 8; ++col) {
        QCOMPARE(grid->TextMatrix(1, col), row1[col - 1]);
        QCOMPARE(grid->TextMatrix(2, col), row2[col - 1]);
        QCOMPARE(grid->TextMatrix(3, col), QString());
    }

    // Saving without edits keeps every channel byte.
    window.document()->save();
    const QByteArray baseline = readFile(path);
    QCOMPARE(baseline.size(), RadioData::Size);
    QCOMPARE(baseline.mid(0x100, 99 * 16), image.toByteArray().mid(0x100, 99 * 16));

    // A new channel typed into row 4 (a click anywhere on it edits the
    // receive frequency) and channel 2 made wide with the drop-down.
    QTableView *view = grid->view();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->viewport()->mapFrom(grid, grid->CellRect(4, 6).center()));
    QVERIFY(page->txtInput()->isVisible());
    QTest::keyClicks(page->txtInput(), "462.5625");
    QTest::keyClick(page->txtInput(), Qt::Key_Return);
    grid->SetCurrentCell(2, 5);
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(page->cboInput()->isVisible());
    QTest::keyClick(page->cboInput(), Qt::Key_Up);
    // Left open: the save commits it.
    window.document()->save();

    QByteArray expected = baseline;
    const char ch4[16] = {'\x50', '\x62', '\x25', '\x46', '\x50', '\x62', '\x25', '\x46',
                          '\xFF', '\xFF', '\xFF', '\xFF', '\x00', '\x38', '\xFF', '\xFF'};
    expected.replace(MemoryMap::channelAddress(4), 16, QByteArray(ch4, 16));
    expected[ch2 + 13] = char(0x1A);
    const QByteArray saved = readFile(path);
    QCOMPARE(saved.size(), RadioData::Size);
    for (int a = 0; a < RadioData::Size; ++a)
        QVERIFY2(saved[a] == expected[a], qPrintable(QString("byte 0x%1").arg(a, 3, 16, QChar('0'))));
}

// Save (and Save As, which saves the same way) writes through a link into its
// target, and refuses a path that has become a FIFO, leaving it as it is.
void TestChannelFile::saveKeepsLinksAndRefusesWhatIsNoFile()
{
    const QString target = m_dir.filePath("target.dat");
    const QString link = m_dir.filePath("link.dat");
    QVERIFY(QFile::copy(m_dir.filePath("radio.dat"), target));
    QVERIFY(QFile::link(target, link));

    const AppPaths paths = AppPaths::inFolder(m_dir.path());
    MainWindow window(LoadSettings(paths.settingsFile), paths);
    QVERIFY(window.document()->openFile(link));
    RecordBoxes();
    window.document()->save();
    QCOMPARE(KindAt(link), QStringLiteral("link"));
    QCOMPARE(QFileInfo(target).size(), qint64(RadioData::Size));

    QVERIFY(QFile::remove(target));
    QString error;
    QVERIFY2(MakeNonRegularFile(NonRegularFile::Fifo, target, &error), qPrintable(error));
    window.document()->save();
    SetMessageBoxHook(nullptr);
    QCOMPARE(KindAt(target), QStringLiteral("fifo"));
    QCOMPARE(KindAt(link), QStringLiteral("link"));
    const QList<ShownBox> critical = BoxesWith(MsgIcon::Critical);
    QCOMPARE(critical.size(), 1);
    QVERIFY2(critical.first().text.contains(link), qPrintable(critical.first().text));
}

QTEST_MAIN(TestChannelFile)
#include "tst_gui_channelfile.moc"
