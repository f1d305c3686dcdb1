#include "FakeTransport.h"
#include "GuiTestSupport.h"
#include "ManualClock.h"
#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "channels/ui/ChannelListReport.h"
#include "channels/ui/ChannelPage.h"
#include "channels/ui/ChannelPlanDialog.h"
#include "channels/ui/GridCellTable.h"
#include "channels/ui/TonePicker.h"
#include "channels/ui/TransmitOffsetDialog.h"
#include "data/RadioData.h"
#include "foundation/AppSettings.h"
#include "link/ui/PortDialog.h"
#include "settings/ui/SettingsPage.h"
#include "tools/ui/BackupsDialog.h"
#include "tools/ui/CompareDialog.h"
#include "tools/ui/MemoryMapEditor.h"
#include "transfer/ui/TransferWindow.h"
#include "widgets/Accessibility.h"
#include "widgets/GridControl.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Roles of the controls a user acts on or reads a value from. Labels, frames
// and layouts are not among them; item views are checked as a whole.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::PageTabList:
        return true;
    default:
        return false;
    }
}

// Item views and tab bars name their own items; their value is no item's.
bool hasItems(QAccessible::Role role)
{
    return role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree
           || role == QAccessible::PageTabList || role == QAccessible::MenuBar;
}

bool hasHan(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// Every visible control under `iface` that has no name, is named only by its
// value, or (in English) is named in Chinese.
void collectFaults(QAccessibleInterface *iface, Language language, QStringList &faults)
{
    if (!iface || iface->state().invisible)
        return;
    const QAccessible::Role role = iface->role();
    if (isControl(role)) {
        const QString name = iface->text(QAccessible::Name).trimmed();
        const QString value = iface->text(QAccessible::Value).trimmed();
        const QString what = QStringLiteral("%1 (role %2)").arg(iface->object() ? iface->object()->objectName() : QString()).arg(int(role));
        if (name.isEmpty())
            faults << what + QStringLiteral(": no name");
        else if (!value.isEmpty() && name == value && !hasItems(role))
            faults << what + QStringLiteral(": named by its value \"%1\"").arg(value);
        else if (language == Language::English && hasHan(name))
            faults << what + QStringLiteral(": named in Chinese \"%1\"").arg(name);
    }
    if (hasItems(role) || role == QAccessible::ComboBox)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        collectFaults(iface->child(i), language, faults);
}

QStringList faultsOf(QWidget *window, Language language)
{
    QStringList faults;
    collectFaults(QAccessible::queryAccessibleInterface(window), language, faults);
    return faults;
}

} // namespace

class TestGuiAccessibility : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_main;
    RadioData m_data;
    ManualClock m_clock;
    FakeTransport m_port{&m_clock};

    void startMain(Language language)
    {
        const AppPaths paths = AppPaths::inFolder(m_dir->path());
        AppSettings settings;
        settings.softName = QStringLiteral("Test CPS");
        settings.setLanguage(language);
        m_main = std::make_unique<MainWindow>(settings, paths);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }

    // The window of a row, shown over the main window.
    std::unique_ptr<QWidget> openWindow(const QString &which, Language language)
    {
        QWidget *owner = m_main.get();
        const ChannelPage *channels = m_main->channelPage();
        if (which == QLatin1String("tone picker"))
            return std::make_unique<TonePicker>(QStringLiteral("Rx Tone"), QStringLiteral("67.0"), language, owner);
        if (which == QLatin1String("port dialog"))
            return std::make_unique<PortDialog>(language, 3, PortDeviceMap(), [] {
                return QList<FoundPort>{{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("USB-Serial"),
                                         QStringLiteral("Prolific"), 0x067b, 0x2303}};
            }, owner);
        if (which == QLatin1String("read") || which == QLatin1String("write")) {
            TransferOptions options;
            options.direction = which == QLatin1String("read") ? CloneDirection::Read : CloneDirection::Write;
            options.device = QStringLiteral("/dev/radio");
            options.language = language;
            return std::make_unique<TransferWindow>(m_data, options, QStringLiteral("FM CPS"), owner, &m_port, &m_clock);
        }
        if (which == QLatin1String("backups"))
            return std::make_unique<BackupsDialog>(m_dir->path(), language, owner);
        if (which == QLatin1String("compare"))
            return std::make_unique<CompareDialog>(QStringLiteral("radio.dat"), QStringList{QStringLiteral("Channel 1")},
                                                   language, owner);
        if (which == QLatin1String("memory map"))
            return std::make_unique<MemoryMapEditor>(m_data, owner);
        if (which == QLatin1String("about"))
            return std::make_unique<AboutBox>(language, owner);
        if (which == QLatin1String("channel plan"))
            return std::make_unique<ChannelPlanDialog>(channels->cellTable(), m_main->bands(), 1, language, owner);
        if (which == QLatin1String("transmit offset"))
            return std::make_unique<TransmitOffsetDialog>(TransmitOffsetDialog::Choice(), 2, language, owner);
        if (which == QLatin1String("import report"))
            return std::make_unique<ChannelListReport>(QStringLiteral("Import"), QStringLiteral("2 lines left out"),
                                                       QStringList{QStringLiteral("line 3")}, language, owner);
        return nullptr;
    }

private slots:
    void initTestCase() { QAccessible::setActive(true); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        RecordBoxes();
    }

    void cleanup()
    {
        m_main.reset();
        SetMessageBoxHook(nullptr);
    }

    void everyControlIsNamed_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("language");
        const char *windows[] = {"channels", "function setup", "tone picker", "port dialog", "read", "write",
                                 "backups", "compare", "memory map", "about", "channel plan", "transmit offset",
                                 "import report"};
        for (const char *window : windows) {
            QTest::addRow("%s, English", window) << QString::fromLatin1(window) << int(Language::English);
            QTest::addRow("%s, Chinese", window) << QString::fromLatin1(window) << int(Language::Chinese);
        }
    }

    // Walked as a screen reader walks it: no visible control without a name,
    // none named only by its value, none named in Chinese in the English
    // interface.
    void everyControlIsNamed()
    {
        QFETCH(QString, window);
        QFETCH(int, language);
        const auto lang = Language(language);
        startMain(lang);
        QWidget *shown = m_main.get();
        std::unique_ptr<QWidget> dialog;
        if (window == QLatin1String("function setup")) {
            m_main->findChild<QTabWidget *>(QStringLiteral("pageTabs"))->setCurrentIndex(1);
        } else if (window != QLatin1String("channels")) {
            dialog = openWindow(window, lang);
            QVERIFY(dialog);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            shown = dialog.get();
        }
        const QStringList faults = faultsOf(shown, lang);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestGuiAccessibility)
#include "tst_gui_accessibility.moc"
