/*
 * Drives the real MainWindow and its dialogs with Qt accessibility switched on and checks what a
 * screen reader is given. A recursive walk (collectFaults) flags visible controls that have no
 * name, are named only by their value, or carry Han characters in the English interface. The other
 * tests cover default buttons, the settings page's tab order, the live status notification, the
 * channel grid's accessible table (cell names, headers, child numbering, focus, inline editor),
 * where focus goes after an editor closes, keyboard context menus and the tone picker's focus
 * events. Each test builds its own window in a fresh temporary folder through startMain; cleanup
 * destroys it.
 */
#include "FakeTransport.h"
#include "GuiTestSupport.h"
#include "ManualClock.h"
#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "channels/ui/ChannelListReport.h"
#include "channels/ui/ChannelPage.h"
#include "channels/ui/ChannelPlanDialog.h"
#include "channels/ui/ImportPlacementDialog.h"
#include "channels/ui/GridCellTable.h"
#include "channels/ui/TonePicker.h"
#include "channels/ui/TransmitOffsetDialog.h"
#include "data/ChannelBinding.h"
#include "data/RadioData.h"
#include "foundation/AppSettings.h"
#include "link/ui/PortDialog.h"
#include "settings/ui/SettingsPage.h"
#include "tools/ui/BackupsDialog.h"
#include "tools/ui/CompareDialog.h"
#include "tools/ui/MemoryMapEditor.h"
#include "transfer/ui/TransferWindow.h"
#include "widgets/Accessibility.h"
#include "widgets/GridAccessible.h"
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
    // Menus, labels and plain groups fall to default and aren't checked themselves, though
    // collectFaults still walks their children.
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
    // MenuBar is listed here but not in isControl, so the walk stops at a menu bar without
    // checking its name.
    return role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree
           || role == QAccessible::PageTabList || role == QAccessible::MenuBar;
}

// True when any character is in the Unicode Han script; the regular expression is built once and
// shared by every call.
bool hasHan(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// Every visible control under `iface` that has no name, is named only by its
// value, or (in English) is named in Chinese.
void collectFaults(QAccessibleInterface *iface, Language language, QStringList &faults)
{
    // An invisible interface is skipped together with its whole subtree, so a control on a page
    // that isn't showing raises no fault.
    if (!iface || iface->state().invisible)
        return;
    const QAccessible::Role role = iface->role();
    if (isControl(role)) {
        const QString name = iface->text(QAccessible::Name).trimmed();
        const QString value = iface->text(QAccessible::Value).trimmed();
        // Names the faulty control by object name and numeric role; an interface with no object
        // gets an empty name.
        const QString what = QStringLiteral("%1 (role %2)").arg(iface->object() ? iface->object()->objectName() : QString()).arg(int(role));
        // At most one fault is reported per control: a nameless control isn't also checked for its
        // value or for Chinese.
        if (name.isEmpty())
            faults << what + QStringLiteral(": no name");
        else if (!value.isEmpty() && name == value && !hasItems(role))
            faults << what + QStringLiteral(": named by its value \"%1\"").arg(value);
        else if (language == Language::English && hasHan(name))
            faults << what + QStringLiteral(": named in Chinese \"%1\"").arg(name);
    }
    // The walk stops at item views, tab bars, menu bars and combo boxes, so the entries of a combo
    // box's list are never checked.
    if (hasItems(role) || role == QAccessible::ComboBox)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        collectFaults(iface->child(i), language, faults);
}

// The focus events sent to assistive technology, with the widget each names.
QList<QObject *> g_focusEvents;
// Installed as the accessibility update handler only around the key press in
// tonePickerSendsNoFalseFocus; it keeps Focus events alone, by the object each names.
void RecordFocusEvents(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Focus)
        g_focusEvents << event->object();
}

// Starts the walk at the window's own accessible interface and returns one line per fault.
QStringList faultsOf(QWidget *window, Language language)
{
    QStringList faults;
    collectFaults(QAccessible::queryAccessibleInterface(window), language, faults);
    return faults;
}

} // namespace

// Fixtures are members so that openWindow can reach the main window, the image and the fake port.
class TestGuiAccessibility : public QObject
{
    Q_OBJECT

private:
    // Recreated by init for every test, so each MainWindow and the backups dialog work in an empty
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_main;
    // The image shared by the transfer and memory-map windows openWindow builds.
    RadioData m_data;
    // m_port is built from m_clock, which is declared first and so constructed first.
    ManualClock m_clock;
    FakeTransport m_port{&m_clock};

    // Builds and shows a MainWindow with only the software name and language set; init must have
    // run so m_dir exists. A failing QVERIFY here returns from this helper only, not from the
    // test.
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
        // Every window is parented to the main window, so startMain must run first; the unique_ptr
        // still owns it, and as a local in the test it is deleted before cleanup resets m_main.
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
            // The transfer window gets the fake port and the manual clock along with a device
            // name.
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
        if (which == QLatin1String("import placement"))
            return std::make_unique<ImportPlacementDialog>(QStringLiteral("list.csv"), 4, 90, language, owner);
        if (which == QLatin1String("import report"))
            return std::make_unique<ChannelListReport>(QStringLiteral("Import"), QStringLiteral("2 lines left out"),
                                                       QStringList{QStringLiteral("line 3")}, language, owner);
        // An unknown name gives null, which the callers' QVERIFY(dialog) turns into a failure.
        return nullptr;
    }

private slots:
    // Switches Qt's accessibility on once for the whole run, before any window is built.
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
        // Drops any message box hook a test installed, so the next test starts without one.
        SetMessageBoxHook(nullptr);
    }

    void everyControlIsNamed_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("language");
        // Every window is checked in both languages, 28 rows; Chinese rows still check names and
        // values, and only the Han rule is English-only.
        const char *windows[] = {"channels", "function setup", "tone picker", "port dialog", "read", "write",
                                 "backups", "compare", "memory map", "about", "channel plan", "transmit offset",
                                 "import placement", "import report"};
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
        // Function setup is the main window's second tab rather than a dialog; channels is the
        // main window as it opens.
        if (window == QLatin1String("function setup")) {
            m_main->findChild<QTabWidget *>(QStringLiteral("pageTabs"))->setCurrentIndex(1);
        } else if (window != QLatin1String("channels")) {
            dialog = openWindow(window, lang);
            QVERIFY(dialog);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            shown = dialog.get();
        }
        // Faults are joined one per line into the failure message.
        const QStringList faults = faultsOf(shown, lang);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void everyDialogHasADefaultButton_data()
    {
        QTest::addColumn<QString>("window");
        // The dialog rows of everyControlIsNamed, without the two main-window pages.
        const char *windows[] = {"tone picker", "port dialog", "read", "write", "backups", "compare", "memory map",
                                 "about", "channel plan", "transmit offset", "import placement", "import report"};
        for (const char *window : windows)
            QTest::newRow(window) << QString::fromLatin1(window);
    }

    // Enter has a button to press in every dialog, and a screen reader says which.
    void everyDialogHasADefaultButton()
    {
        QFETCH(QString, window);
        startMain(Language::English);
        std::unique_ptr<QWidget> dialog = openWindow(window, Language::English);
        QVERIFY(dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QStringList defaults;
        // Exactly one visible push button anywhere in the dialog, nested ones included, may be the
        // default.
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->isVisible() && button->isDefault())
                defaults << button->text();
        QCOMPARE(defaults.size(), 1);
    }

    // Tab walks the settings page as it reads: the common settings' lists top
    // to bottom, their check boxes, then the band beside them.
    void settingsTabOrderFollowsThePage()
    {
        startMain(Language::English);
        m_main->findChild<QTabWidget *>(QStringLiteral("pageTabs"))->setCurrentIndex(1);
        const QStringList expected{
            QStringLiteral("voiceList"),        QStringLiteral("volumeList"),     QStringLiteral("backlightList"),
            QStringLiteral("scanModeList"),     QStringLiteral("squelchList"),    QStringLiteral("totList"),
            QStringLiteral("voxDelayList"),     QStringLiteral("voxGainList"),    QStringLiteral("lampIntervalList"),
            QStringLiteral("keyLockBox"),       QStringLiteral("keyBeepBox"),     QStringLiteral("breathingLampBox"),
            QStringLiteral("batterySaverBox"),  QStringLiteral("panelPttBox"),    QStringLiteral("rogerToneBox"),
            QStringLiteral("deepSaverBox"),     QStringLiteral("bandList")};
        // Starts at the voice list and follows nextInFocusChain, keeping only widgets Tab would
        // stop on: visible, enabled, accepting tab focus and not handing focus to a proxy.
        QWidget *first = m_main->findChild<QWidget *>(expected.first());
        QVERIFY(first);
        QStringList walked{first->objectName()};
        // Stops when the chain wraps back to the start or once as many names as expected are
        // collected, so widgets after the band list don't matter.
        for (QWidget *w = first->nextInFocusChain(); w != first && walked.size() < expected.size();
             w = w->nextInFocusChain()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                walked << w->objectName();
        }
        QCOMPARE(walked, expected);
    }

    // A result reaches a screen reader as a notification named by the result:
    // Orca speaks a notification that shows, wherever the keyboard is.
    void resultsAreNotifications()
    {
        startMain(Language::English);
        // The first LiveStatus under the main window; the test fails if there is none.
        auto *status = m_main->findChild<LiveStatus *>();
        QVERIFY(status);
        status->announce(QStringLiteral("Saved radio.dat"));
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(status);
        // What is checked is the Notification role and a name equal to the announced text.
        QCOMPARE(spoken->role(), QAccessible::Notification);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Saved radio.dat"));
    }

    void cellTextStandsOnItsOwn_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QString>("empty");
        // A name joins channel, column header and text; an empty cell says empty, and the Chinese
        // form uses full-width commas.
        QTest::newRow("English") << int(Language::English) << QStringLiteral("Channel 4, Rx Freq, 446.12250")
                                 << QStringLiteral("Channel 5, Rx Freq, empty");
        QTest::newRow("Chinese") << int(Language::Chinese) << QStringLiteral("信道 4，接收频率，446.12250")
                                 << QStringLiteral("信道 5，接收频率，空");
    }

    // A screen reader on a cell hears its channel and column, also on an empty row.
    void cellTextStandsOnItsOwn()
    {
        QFETCH(int, language);
        QFETCH(QString, filled);
        QFETCH(QString, empty);
        startMain(Language(language));
        GridControl *grid = m_main->channelPage()->channelGrid();
        // The grid counts from 1 with row 0 and column 0 as headers, while the accessible cellAt
        // counts data cells from 0: grid cell (4, 1) is cellAt(3, 0).
        grid->SetTextMatrix(4, 1, QStringLiteral("446.12250"));
        grid->SetTextMatrix(5, 1, QString());
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid->view());
        QVERIFY(table && table->tableInterface());
        QAccessibleInterface *cell4 = table->tableInterface()->cellAt(3, 0);
        QAccessibleInterface *cell5 = table->tableInterface()->cellAt(4, 0);
        QVERIFY(cell4 && cell5);
        QCOMPARE(cell4->text(QAccessible::Name), filled);
        QCOMPARE(cell5->text(QAccessible::Name), empty);
    }

    // The table a screen reader walks is the one on screen: the columns that
    // show (not the hidden scrambler and name columns), the corner cell named
    // by its text, and a focus event that names the current cell.
    void gridExposesWhatShows()
    {
        startMain(Language::English);
        GridControl *grid = m_main->channelPage()->channelGrid();
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid->view());
        QVERIFY(table && table->tableInterface());
        QStringList shownHeaders;
        // Column 0 holds the row headers; of the rest only columns with a non-zero width count as
        // shown, and there must be 8.
        for (int col = 1; col < grid->Cols(); ++col)
            if (grid->ColWidth(col) != 0)
                shownHeaders << grid->TextMatrix(0, col);
        QCOMPARE(shownHeaders.size(), 8);
        QStringList exposedHeaders;
        for (int column = 0; column < table->tableInterface()->columnCount(); ++column)
            exposedHeaders << table->tableInterface()->columnDescription(column);
        QCOMPARE(exposedHeaders, shownHeaders);
        QCOMPARE(table->tableInterface()->rowCount(), 99);
        // The children include a header row and a header column: (99 + 1) × (8 + 1) = 900.
        QCOMPARE(table->childCount(), (99 + 1) * (8 + 1));

        // Children run row by row over 9 columns: child 0 is the corner, children 1–8 the column
        // headers and child 9 the header of row 1.
        QAccessibleInterface *corner = table->child(0);
        QVERIFY(corner);
        QCOMPARE(corner->role(), QAccessible::ColumnHeader);
        QCOMPARE(corner->text(QAccessible::Name), QStringLiteral("CH"));
        QCOMPARE(table->child(1)->text(QAccessible::Name), shownHeaders.first());
        QCOMPARE(table->child(9)->role(), QAccessible::RowHeader);
        QCOMPARE(table->child(9)->text(QAccessible::Name), grid->TextMatrix(1, 0));
        // cellAt(3, 7) is channel 4's last shown column; its child number must lead back to it,
        // and its column header must be the last shown header.
        QAccessibleInterface *lockout = table->tableInterface()->cellAt(3, 7);
        QCOMPARE(table->child(table->indexOfChild(lockout)), lockout);
        QCOMPARE(lockout->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
                 shownHeaders.last());

        // Focus events carry the cell's child number. (Offscreen, Qt delivers
        // no accessibility events, so the number itself is checked.)
        grid->SetTextMatrix(4, 1, QStringLiteral("446.12250"));
        // The window is made active and its activation waited for before the view takes focus, and
        // hasFocus confirms that it did.
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        grid->view()->setFocus();
        QVERIFY(grid->view()->hasFocus());
        grid->SetCurrentCell(4, 1);
        const QString spoken = QStringLiteral("Channel 4, Rx Freq, 446.12250");
        // childIndex maps the view's current model index to the table child number a focus event
        // carries.
        const int focusedChild = GridAccessible::childIndex(grid->view(), grid->view()->currentIndex());
        QCOMPARE(table->child(focusedChild)->text(QAccessible::Name), spoken);
        QCOMPARE(table->focusChild()->text(QAccessible::Name), spoken);
        // A hidden column has no child number: Name is passed as a model column one less than its
        // grid column, and the result must be -1.
        QCOMPARE(GridAccessible::childIndex(grid->view(), grid->view()->model()->index(0, ChannelColumn::Name - 1)), -1);

        // An open editor is part of the table: a screen reader going from the
        // cell to its editor and back stays inside it.
        QTest::keyClicks(grid->view(), QStringLiteral("4"));
        QLineEdit *editor = m_main->channelPage()->txtInput();
        QVERIFY(editor->hasFocus());
        QAccessibleInterface *editing = QAccessible::queryAccessibleInterface(editor);
        // While open, the editor is a child of the table and its focus child; after Escape the
        // table no longer lists it.
        QCOMPARE(editing->parent(), table);
        QVERIFY(table->indexOfChild(editing) >= 0);
        QCOMPARE(table->child(table->indexOfChild(editing)), editing);
        QCOMPARE(table->focusChild(), editing);
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(table->indexOfChild(editing), -1);
    }

    void closingAnEditorKeepsTheFocusOnTheGrid_data()
    {
        QTest::addColumn<int>("key");
        // Both committing and cancelling must leave the focus on the grid.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    // The focus goes straight back to the grid: no control in between (the
    // Del button) is spoken.
    void closingAnEditorKeepsTheFocusOnTheGrid()
    {
        QFETCH(int, key);
        startMain(Language::English);
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        ChannelPage *page = m_main->channelPage();
        GridControl *grid = page->channelGrid();
        grid->SetCurrentCell(3, 1);
        grid->view()->setFocus();
        QTest::keyClicks(grid->view(), QStringLiteral("4"));
        QLineEdit *editor = page->txtInput();
        QVERIFY(editor->hasFocus());
        QTest::keyClicks(editor, QStringLiteral("46.1"));
        QList<QWidget *> focused;
        // Records every widget that gains focus while the key is handled; the connection is
        // dropped right after, so later focus changes are ignored.
        const auto watch = connect(qApp, &QApplication::focusChanged, this,
                                   [&focused](QWidget *, QWidget *now) { focused << now; });
        QTest::keyClick(editor, Qt::Key(key));
        disconnect(watch);
        QVERIFY(!editor->isVisible());
        QVERIFY(grid->view()->hasFocus());
        // Neither page button may take the focus, even briefly, on the way back to the grid.
        QVERIFY(!focused.contains(page->deleteButton()));
        QVERIFY(!focused.contains(page->addButton()));
    }

    // Shift+F10 and the Menu key open the grid's menu, as the right button does.
    void keyboardOpensTheGridMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Each key must emit contextMenuRequested exactly once and leave a visible popup menu.
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    }

    void keyboardOpensTheGridMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        startMain(Language::English);
        GridControl *grid = m_main->channelPage()->channelGrid();
        grid->SetCurrentCell(2, 1);
        grid->view()->setFocus();
        QSignalSpy requested(m_main->channelPage(), &ChannelPage::contextMenuRequested);
        QTest::keyClick(grid->view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(requested.count(), 1);
        // The signal carries a global position; mapped back into the grid it must lie inside the
        // current cell, row 2 column 1.
        const QPoint at = grid->mapFromGlobal(requested.first().first().toPoint());
        QVERIFY(grid->CellRect(2, 1).contains(at));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu && menu->isVisible());
        menu->close();
    }

    // Changing the kind from the keyboard marks the kind's first tone, but
    // the keys stay on the kind buttons: no focus event may name the table.
    // The marked tone is spoken as selected, and the window says it on opening.
    void tonePickerSendsNoFalseFocus()
    {
        startMain(Language::English);
        TonePicker picker(QStringLiteral("Decode, channel 4"), QStringLiteral("67.0"), Language::English, m_main.get());
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // On opening, the picker's description must name the current tone.
        QVERIFY(picker.accessibleDescription().contains(QStringLiteral("67.0")));
        GridControl *tones = picker.toneGrid();
        // The marked tone is looked up at the grid's current Row() and Col(); its name starts with
        // Selected: and its state is selected.
        QAccessibleInterface *marked = QAccessible::queryAccessibleInterface(tones->view())->tableInterface()
                                           ->cellAt(tones->Row(), tones->Col());
        QCOMPARE(marked->text(QAccessible::Name), QStringLiteral("Selected: 67.0"));
        QVERIFY(marked->state().selected);

        picker.kindButton(TonePicker::KindQT)->setFocus();
        g_focusEvents.clear();
        // The platform's handler is swapped for RecordFocusEvents only around the key press and
        // restored right after, so only events from that press are recorded.
        const QAccessible::UpdateHandler platform = QAccessible::installUpdateHandler(RecordFocusEvents);
        QTest::keyClick(picker.kindButton(TonePicker::KindQT), Qt::Key_Right);
        QAccessible::installUpdateHandler(platform);
        // Right from the QT button moves to the DQTN kind and its button, and the focus stays on
        // the kind buttons.
        QCOMPARE(picker.toneKind(), int(TonePicker::KindDQTN));
        QVERIFY(picker.kindButton(TonePicker::KindDQTN)->hasFocus());
        // No focus event may name the tone view, and the table must report no focused child.
        QVERIFY(!g_focusEvents.contains(tones->view()));
        QVERIFY(!QAccessible::queryAccessibleInterface(tones->view())->focusChild());
        // After the switch the description names the newly marked tone code.
        QVERIFY(picker.accessibleDescription().contains(picker.toneCode()));
    }
};

// Uses a full application object, since the test builds widgets and windows.
QTEST_MAIN(TestGuiAccessibility)
#include "tst_gui_accessibility.moc"
