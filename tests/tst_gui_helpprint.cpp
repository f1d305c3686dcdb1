// Help and print in the window: F1 opens the user guide in the interface
// language (the port dialog at its section), the guide's sections are there
// in both languages, every setting has a tooltip and every menu item a status
// tip, Export PDF and the print preview show the grid as it is, and Qt's own
// texts follow the language.

#include "ScriptedMain.h"
#include "TestFiles.h"
#include "WhenShown.h"

#include "app/QtTranslations.h"
#include "channels/ui/ChannelPage.h"
#include "foundation/Texts.h"
#include "link/ui/PortDialog.h"
#include "print/ui/PrintController.h"
#include "transfer/ui/TransferWindow.h"
#include "settings/ui/SettingsPage.h"
#include "widgets/GridControl.h"
#include "widgets/HelpViewer.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QPrintPreviewWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

MsgResult AnswerOk(QWidget *, MsgIcon, MsgButtons, const QString &, const QString &)
{
    return MsgResult::Ok;
}

// Every item of the menu bar's menus, submenus included, except the recent
// files themselves (their entries are file names).
QList<QAction *> menuItems(QMenuBar *bar, const QMenu *recentMenu)
{
    QList<QAction *> items;
    QList<QMenu *> menus;
    for (QAction *action : bar->actions())
        menus << action->menu();
    while (!menus.isEmpty()) {
        QMenu *menu = menus.takeFirst();
        if (!menu || menu == recentMenu)
            continue;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            items << action;
            if (action->menu())
                menus << action->menu();
        }
    }
    return items;
}

// The anchors of a guide page and the sections its links lead to.
struct GuideAnchors
{
    QStringList anchors;
    QStringList links;
};

GuideAnchors anchorsOf(Language language)
{
    QTextBrowser browser;
    browser.setSource(HelpViewer::guideUrl(language));
    GuideAnchors found;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            found.anchors << format.anchorNames();
            const QString href = format.anchorHref();
            if (href.startsWith(QLatin1Char('#')))
                found.links << href.mid(1);
        }
    }
    found.anchors.removeDuplicates();
    found.links.removeDuplicates();
    return found;
}

} // namespace

class TestHelpPrint : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    std::unique_ptr<ScriptedMain> start(Language language)
    {
        writeFile(m_dir->filePath("Radio.INI"), QByteArray("[Setup]\r\nSoftName=Test CPS\r\nLang=")
                                                    + (language == Language::Chinese ? "1" : "0") + "\r\nPort=1\r\n");
        const AppPaths paths = AppPaths::inFolder(m_dir->path());
        auto w = std::make_unique<ScriptedMain>(LoadSettings(paths.settingsFile), paths);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not active");
        return w;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), m_dir->filePath("radio.dat")));
        SetMessageBoxHook(&AnswerOk);
    }

    void cleanup()
    {
        SetMessageBoxHook(nullptr);
        if (HelpViewer *viewer = HelpViewer::openViewer())
            delete viewer;
        m_dir.reset();
    }

    // F1 anywhere in the window opens the guide in the interface language;
    // an open guide follows a language switch.
    void f1OpensTheGuideInTheLanguage_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << false << "fmcps User Guide";
        QTest::newRow("Chinese") << true << "fmcps 使用说明";
    }
    void f1OpensTheGuideInTheLanguage()
    {
        QFETCH(bool, chinese);
        QFETCH(QString, title);
        const Language language = chinese ? Language::Chinese : Language::English;
        auto w = start(language);
        QTest::keyClick(w->channelPage()->channelGrid()->view(), Qt::Key_F1);
        HelpViewer *viewer = HelpViewer::openViewer();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->parentWidget(), w.get());
        QCOMPARE(viewer->browser()->source(), HelpViewer::guideUrl(language));
        QVERIFY(viewer->browser()->toPlainText().startsWith(title));
        QCOMPARE(viewer->windowTitle(), Tr(Texts::guideCaption, language));

        w->action(chinese ? "englishAction" : "chineseAction")->trigger();
        const Language other = chinese ? Language::English : Language::Chinese;
        QCOMPARE(HelpViewer::openViewer(), viewer);
        QCOMPARE(viewer->browser()->source(), HelpViewer::guideUrl(other));
        QCOMPARE(viewer->windowTitle(), Tr(Texts::guideCaption, other));
    }

    // F1 in the port dialog: the guide's section on the port, in the
    // dialog's language, belonging to the dialog (so it takes input while the
    // dialog is open) and gone with it.
    void f1InThePortDialogOpensItsSection()
    {
        auto w = start(Language::Chinese);
        QPointer<HelpViewer> seen;
        const WhenShown<PortDialog> dialog([&](PortDialog *port) {
            // F1 where the focus is, as a user presses it.
            QWidget *option = port->portOptions[0];
            option->setFocus();
            QTest::keyClick(option, Qt::Key_F1);
            seen = HelpViewer::openViewer();
            QVERIFY(seen);
            QCOMPARE(seen->parentWidget(), static_cast<QWidget *>(port));
            QCOMPARE(seen->browser()->source(), HelpViewer::guideUrl(Language::Chinese, QStringLiteral("ports")));
            port->reject();
        });
        w->action("portAction")->trigger();
        QVERIFY(dialog.ran());
        QVERIFY(!seen);
    }

    // F1 in the transfer window opens the guide at reading and writing the radio.
    void f1InTheTransferWindowOpensItsSection()
    {
        auto w = start(Language::English);
        QPointer<HelpViewer> seen;
        const WhenShown<TransferWindow> window([&](TransferWindow *transfer) {
            transfer->cmdStart->setFocus();
            QTest::keyClick(transfer->cmdStart, Qt::Key_F1);
            seen = HelpViewer::openViewer();
            QVERIFY(seen);
            QCOMPARE(seen->parentWidget(), static_cast<QWidget *>(transfer));
            QCOMPARE(seen->browser()->source(), HelpViewer::guideUrl(Language::English, QStringLiteral("transfer")));
            transfer->reject();
        });
        w->action("readAction")->trigger();
        QVERIFY(window.ran());
        QVERIFY(!seen);
    }

    // Both guides have the same sections, among them those F1 opens, and
    // every link inside a guide leads to one of its sections.
    void guideSectionsInBothLanguages()
    {
        const GuideAnchors english = anchorsOf(Language::English);
        const GuideAnchors chinese = anchorsOf(Language::Chinese);
        for (const char *section : {"contents", PortDialog::HelpSection, "transfer", "settings", "band", "csv",
                                    "cli", "troubleshooting", "print", "licence", "channels", "clipboard", "find",
                                    "tones", "plans", "files", "recovery", "beforewrite", "failures", "verify"})
            QVERIFY2(english.anchors.contains(QLatin1String(section)), section);
        QStringList en = english.anchors, zh = chinese.anchors;
        en.sort();
        zh.sort();
        QCOMPARE(zh, en);
        for (const GuideAnchors *guide : {&english, &chinese}) {
            QVERIFY(guide->links.size() >= 19);
            for (const QString &link : guide->links)
                QVERIFY2(guide->anchors.contains(link), qPrintable(link));
        }
    }

    // Every function setting says what it does on the radio, in each language.
    void everySettingHasATooltip()
    {
        auto w = start(Language::English);
        SettingsPage *page = w->settingsPage();
        const auto tips = [page] {
            QStringList texts;
            for (const int list : SettingList::All)
                texts << page->list(list)->toolTip() << page->label(list)->toolTip();
            for (int check = 0; check < SettingCheck::Count; ++check)
                texts << page->checkBox(check)->toolTip();
            return texts;
        };
        const QStringList english = tips();
        w->action("chineseAction")->trigger();
        const QStringList chinese = tips();
        QCOMPARE(english.size(), chinese.size());
        for (int i = 0; i < english.size(); ++i) {
            QVERIFY2(english.at(i).size() > 10, qPrintable(QString::number(i)));
            QVERIFY2(chinese.at(i) != english.at(i) && !chinese.at(i).isEmpty(), qPrintable(english.at(i)));
        }
        QCOMPARE(page->list(SettingList::Squelch)->toolTip(), Tr(Texts::settingListTip[SettingList::Squelch],
                                                                 Language::Chinese));
        QCOMPARE(page->checkBox(SettingCheck::RogerTone)->toolTip(),
                 Tr(Texts::settingCheckTip[SettingCheck::RogerTone], Language::Chinese));
    }

    // Every menu item has a status tip in the interface language, shown in
    // the status bar while the pointer rests on it.
    void everyMenuItemHasAStatusTip()
    {
        auto w = start(Language::English);
        const QList<QAction *> items = menuItems(w->menuBar(), Named<QMenu>(w.get(), "recentMenu"));
        QVERIFY(items.size() >= 30);
        QStringList english;
        for (QAction *item : items) {
            QVERIFY2(!item->statusTip().isEmpty(), qPrintable(item->text()));
            english << item->statusTip();
        }
        w->action("chineseAction")->trigger();
        for (int i = 0; i < items.size(); ++i)
            QVERIFY2(items.at(i)->statusTip() != english.at(i), qPrintable(items.at(i)->text()));
        w->action("readAction")->showStatusText(w.get());
        QCOMPARE(w->statusBar()->currentMessage(), Tr(Texts::statusTipRead, Language::Chinese));
    }

    // Export PDF writes what the window shows, an edit still open in a cell
    // included, and says where it went; the file name is suggested beside
    // the data file.
    void exportPdfWritesTheGridAsShown()
    {
        auto w = start(Language::English);
        auto *print = w->findChild<PrintController *>();
        QVERIFY(print);
        QString suggested;
        const QString pdf = m_dir->filePath("list.pdf");
        print->choosePdfPath = [&](const QString &path) {
            suggested = path;
            return pdf;
        };
        GridControl *grid = w->channelPage()->channelGrid();
        grid->SetCurrentCell(4, 1);
        grid->view()->setFocus();
        QTest::keyClicks(grid->view(), QStringLiteral("4"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("46.5"));
        print->exportPdfAction->trigger();

        QVERIFY(suggested.endsWith(QStringLiteral("/untitled.pdf")));
        QVERIFY(readFile(pdf).startsWith("%PDF-"));
        QVERIFY2(w->status().startsWith(QStringLiteral("PDF exported: ")), qPrintable(w->status()));
        QVERIFY(w->status().endsWith(QStringLiteral("(pages: 1)")));
        if (!havePdfText())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("446.50000")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Channels (1)")));
        QVERIFY(text.contains(QStringLiteral("Radio memory: untitled")));
    }

    // The preview lays the pages out again when "Print All 99 Channels" changes.
    void previewFollowsTheAllRowsCheck()
    {
        auto w = start(Language::English);
        auto *print = w->findChild<PrintController *>();
        QVERIFY(print);
        QVERIFY(!print->allChannelsAction->isChecked());
        int usedPages = 0;
        int allPages = 0;
        const WhenShown<QPrintPreviewDialog> preview([&](QPrintPreviewDialog *dialog) {
            auto *pages = dialog->findChild<QPrintPreviewWidget *>();
            QVERIFY(pages);
            QTRY_VERIFY(pages->pageCount() > 0);
            usedPages = pages->pageCount();
            print->allChannelsAction->setChecked(true);
            QTRY_VERIFY(pages->pageCount() > usedPages);
            allPages = pages->pageCount();
            dialog->reject();
        }, 10000);
        print->previewAction->trigger();
        QVERIFY(preview.ran());
        QCOMPARE(usedPages, 1);
        QVERIFY(allPages >= 2);
    }

    // Qt's own texts (the file and print dialogs, standard buttons) follow
    // the interface language.
    void qtTextsFollowTheLanguage()
    {
        if (!QFile::exists(QtTranslations::folder() + QStringLiteral("/qtbase_zh_CN.qm")))
            QSKIP("Qt's Chinese catalogue (qt6-translations-l10n) is not installed");
        const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        auto w = start(Language::English);
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        w->action("chineseAction")->trigger();
        QCOMPARE(cancel(), QStringLiteral("取消"));
        w->action("englishAction")->trigger();
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TestHelpPrint)
#include "tst_gui_helpprint.moc"
