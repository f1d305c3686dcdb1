#include "app/MainWindow.h"
#include "widgets/Accessibility.h"

#include "app/AboutBox.h"
#include "app/BackupController.h"
#include "app/ChannelListController.h"
#include "app/ChannelOrderController.h"
#include "app/ChannelPlanController.h"
#include "app/DocumentFile.h"
#include "app/EditController.h"
#include "app/EditHistory.h"
#include "app/Editor.h"
#include "app/FindController.h"
#include "app/GuideController.h"
#include "app/LockKeyPanels.h"
#include "app/MenuStatusTips.h"
#include "app/QtTranslations.h"
#include "app/RecoveryController.h"
#include "app/RepeaterController.h"
#include "app/StartupImages.h"
#include "app/TransferController.h"
#include "app/UserChoices.h"
#include "channels/ui/ChannelPage.h"
#include "print/ui/PrintController.h"
#include "settings/ui/SettingsPage.h"
#include "tools/ui/MemoryMapEditor.h"
#include "widgets/GridControl.h"
#include "widgets/MessageBox.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <iterator>

// Resources of the static GUI library must be registered by name.
static void InitResources()
{
    Q_INIT_RESOURCE(fmcps);
}

namespace {

// The window's size at start-up and the tab control's margin in the panel, in twips.
constexpr int WindowWidthTwips = 14010;
constexpr int WindowHeightTwips = 9060;
constexpr int TabMarginTwips = 120;

// The window's own icon, shown from its first paint on.
const QString WindowIconFile = QStringLiteral(":/fmcps/fmcps.png");

// The tool bar, left to right; a null name is a separator. The captions stay
// Chinese in both languages.
struct ToolSpec
{
    const char *name;
    const char *caption;
    QStyle::StandardPixmap icon;
    const char *qtImage; // the icon's image in Qt's own styles; null: drawn
    const BiText *tip;
};
const ToolSpec ToolBarSpecs[] = {
    {"newTool", "新建(&N)", QStyle::SP_FileIcon, "file", &Texts::tipNew},
    {"openTool", "打开(&O)", QStyle::SP_DialogOpenButton, "standardbutton-open", &Texts::tipOpen},
    {"saveTool", "保存(&S)", QStyle::SP_DialogSaveButton, "standardbutton-save", &Texts::tipSave},
    {nullptr, nullptr, QStyle::SP_CustomBase, nullptr, nullptr},
    {"undoTool", "撤销", QStyle::SP_ArrowBack, "left", &Texts::tipUndo},
    {"redoTool", "重做", QStyle::SP_ArrowForward, "right", &Texts::tipRedo},
    {nullptr, nullptr, QStyle::SP_CustomBase, nullptr, nullptr},
    {"readTool", "读频(&R)", QStyle::SP_ArrowDown, "down", &Texts::tipRead},
    {"writeTool", "写频(&W)", QStyle::SP_ArrowUp, "up", &Texts::tipWrite},
    {nullptr, nullptr, QStyle::SP_CustomBase, nullptr, nullptr},
    {"aboutTool", "关于...", QStyle::SP_MessageBoxInformation, nullptr, &Texts::tipAbout},
};

// Without an icon theme, Qt's own styles draw the tools' icons from images
// built into Qt, at 16, 32 and 128 pixels. The 16-pixel tools need the first
// two (32 on a screen of double density).
QString qtToolImage(const char *qtImage, int pixels)
{
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
        .arg(QLatin1String(qtImage))
        .arg(pixels);
}

// Every image the window shows from its first paint on.
QStringList startupImageFiles()
{
    QStringList files{WindowIconFile};
    for (const ToolSpec &tool : ToolBarSpecs) {
        if (tool.qtImage)
            files << qtToolImage(tool.qtImage, 16) << qtToolImage(tool.qtImage, 32);
    }
    return files;
}

// A tool's icon from Qt's images when Qt's own style would draw it from them.
// With an icon theme, another style or a right-to-left layout, the style's
// icon as it is.
QIcon toolIcon(const QStyle *style, const ToolSpec &tool, StartupImages &images)
{
    const bool qtStyle = style->name() == QLatin1String("fusion") || style->name() == QLatin1String("windows");
    if (!tool.qtImage || !qtStyle || !QIcon::themeName().isEmpty() || QGuiApplication::isRightToLeft())
        return style->standardIcon(tool.icon);
    const QImage small = images.image(qtToolImage(tool.qtImage, 16));
    if (small.isNull())
        return style->standardIcon(tool.icon);
    QIcon icon(QPixmap::fromImage(small));
    const QImage large = images.image(qtToolImage(tool.qtImage, 32));
    if (!large.isNull())
        icon.addPixmap(QPixmap::fromImage(large));
    return icon;
}

} // namespace

MainWindow::MainWindow(const AppSettings &settings, const AppPaths &paths, UserChoices *choices, QWidget *parent)
    : QMainWindow(parent), m_settings(settings), m_paths(paths)
{
    InitResources();
    // Decoded beside the building of the pages and bars that come first.
    StartupImages images(startupImageFiles());
    Accessibility::install();
    if (!choices) {
        m_realChoices = std::make_unique<UserChoices>();
        choices = m_realChoices.get();
    }
    m_editor = std::make_unique<Editor>(this);
    m_document = new DocumentFile(*m_editor, m_settings, m_paths, *choices, this);
    m_edit = new EditController(*m_editor, m_settings, this);
    m_channelOrder = new ChannelOrderController(*m_editor, m_settings, this);
    m_repeater = new RepeaterController(*m_editor, m_settings, this);
    m_find = new FindController(*m_editor, m_settings, this);
    m_channelLists = new ChannelListController(*m_editor, m_settings, *m_document, this);
    m_backups = new BackupController(*m_editor, m_settings, m_paths.backupFolder, *m_document, this);
    m_transfers = new TransferController(*m_editor, m_settings, m_paths, *m_document, this);
    m_channelPlans = new ChannelPlanController(*m_editor, m_settings, this);
    m_recovery = new RecoveryController(*m_editor, m_settings, m_paths.recoveryFolder, *m_document, this);
    m_controllers = {m_document,     m_edit,         m_channelOrder, m_repeater,  m_find,
                     m_channelPlans, m_channelLists, m_backups,      m_transfers, m_recovery};
    // Printing takes the grid and the settings page as they are shown.
    m_print = new PrintController(this, [this] {
        channelPage()->CommitCellEdit();
        return PrintSource{&channelPage()->cellTable(), settingsPage()->values(), m_document->currentFile(),
                           language(), m_settings.softName};
    });
    m_guide = new GuideController(this);

    const QImage windowIcon = images.image(WindowIconFile);
    setWindowIcon(windowIcon.isNull() ? QIcon(WindowIconFile) : QIcon(QPixmap::fromImage(windowIcon)));
    buildMenus();
    buildToolBar(images);
    buildPages();
    buildStatusBar();
    // Every result reaches the status line, which screen readers speak.
    for (Controller *controller : m_controllers)
        connect(controller, &Controller::status, m_statusText, &LiveStatus::announce);
    connect(m_print, &PrintController::reported, m_statusText, &LiveStatus::announce);
    connect(settingsPage(), &SettingsPage::valueReported, m_statusText, &LiveStatus::announce);
    connect(channelPage(), &ChannelPage::valueNormalised, m_statusText, &LiveStatus::announce);
    connect(channelPage(), &ChannelPage::valueReported, m_statusText, &LiveStatus::announce);
    connect(m_document, &DocumentFile::captionChanged, this, &MainWindow::updateCaption);
    connect(history(), &EditHistory::changed, this, &MainWindow::updateToolTips);
    connect(m_channelLists, &ChannelListController::channelsImported, this, [this] { m_pageTabs->setCurrentIndex(0); });

    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);

    // Load: band entries, check marks, grid layout, texts, then the default
    // data file (whose refresh needs the grid cells and the filled lists).
    settingsPage()->AddBandEntries();
    m_statusBarAction->setChecked(true);
    m_toolBarAction->setChecked(true);
    showLanguageMarks();
    channelPage()->SetupChannelGrid();
    DisplayLang();
    placeWindow(); // sized once the bars carry their texts
    m_document->start();

    // The keys go to the grid from the start: Enter or a digit edits channel 1.
    channelPage()->channelGrid()->setFocus(Qt::OtherFocusReason);
    updateCaption();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // The children outlive this part of the window while QWidget deletes them,
    // and a few of them signal as they go (the history clears its steps, the
    // tabs and the grid lose their current item): nothing may reach the
    // controllers or the window then.
    for (QObject *sender : std::initializer_list<QObject *>{history(), m_pageTabs, channelPage(), settingsPage(),
                                                            channelPage()->channelGrid()})
        sender->blockSignals(true);
    for (QObject *child : history()->children())
        child->blockSignals(true);
}

EditHistory *MainWindow::history() const
{
    return m_editor->history();
}

RadioData &MainWindow::radioData()
{
    return m_editor->image();
}

Bands &MainWindow::bands()
{
    return m_editor->bands();
}

ChannelPage *MainWindow::channelPage() const
{
    return m_editor->channelPage();
}

SettingsPage *MainWindow::settingsPage() const
{
    return m_editor->settingsPage();
}

QString MainWindow::currentFile() const
{
    return m_document->currentFile();
}

bool MainWindow::isModified() const
{
    return m_document->isModified();
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    const auto addMenu = [this, bar](const char *name, const BiText &title) {
        QMenu *menu = bar->addMenu(QString());
        menu->setObjectName(QString::fromLatin1(name));
        m_texts.add(menu, title);
        return menu;
    };

    QMenu *fileMenu = addMenu("fileMenu", Texts::fileMenu);
    fileMenu->addActions({m_document->newAction, m_document->openAction});
    fileMenu->addMenu(m_document->recentMenu);
    fileMenu->addActions({m_document->saveAction, m_document->saveAsAction, m_channelLists->importAction,
                          m_channelLists->exportAction});
    fileMenu->addSeparator();
    fileMenu->addActions(m_print->actions());
    fileMenu->addSeparator();
    fileMenu->addActions({m_backups->backupsAction, m_backups->compareAction});
    fileMenu->addSeparator();
    m_exitAction = m_texts.make(this, "exitAction", Texts::fileExit);
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
    fileMenu->addAction(m_exitAction);

    QMenu *editMenu = addMenu("editMenu", Texts::editMenu);
    editMenu->addActions({m_edit->undoAction, m_edit->redoAction});
    editMenu->addSeparator();
    editMenu->addActions({m_edit->cutAction, m_edit->copyAction, m_edit->pasteAction, m_edit->deleteChannelsAction});
    editMenu->addSeparator();
    editMenu->addActions({m_edit->insertRowAction, m_edit->removeRowAction});
    editMenu->addAction(m_channelPlans->insertPlanAction);
    editMenu->addSeparator();
    editMenu->addActions({m_channelOrder->moveUpAction, m_channelOrder->moveDownAction, m_channelOrder->sortAction});
    editMenu->addSeparator();
    editMenu->addActions({m_repeater->transmitOffsetAction, m_repeater->sameToneAction, m_repeater->clearTonesAction});
    editMenu->addSeparator();
    editMenu->addActions({m_find->findAction, m_find->findNextAction, m_find->findPreviousAction});
    editMenu->addSeparator();
    editMenu->addAction(m_edit->selectAllAction);

    // The grid's right-click menu: the edit commands, then moving and the helpers.
    QMenu *channelMenu = m_edit->channelMenu;
    channelMenu->addSeparator();
    channelMenu->addActions({m_channelOrder->moveUpAction, m_channelOrder->moveDownAction});
    channelMenu->addSeparator();
    channelMenu->addActions({m_repeater->transmitOffsetAction, m_repeater->sameToneAction, m_repeater->clearTonesAction});

    addMenu("programMenu", Texts::programMenu)->addActions({m_transfers->readAction, m_transfers->writeAction});
    addMenu("portMenu", Texts::portMenu)->addAction(m_transfers->portAction);

    QMenu *languageMenu = addMenu("languageMenu", Texts::languageMenu);
    m_chineseAction = m_texts.make(this, "chineseAction", Texts::languageChinese);
    m_englishAction = m_texts.make(this, "englishAction", Texts::languageEnglish);
    connect(m_chineseAction, &QAction::triggered, this, [this] { switchLanguage(Language::Chinese); });
    connect(m_englishAction, &QAction::triggered, this, [this] { switchLanguage(Language::English); });
    for (QAction *action : {m_chineseAction, m_englishAction}) {
        action->setCheckable(true);
        languageMenu->addAction(action);
    }

    QMenu *viewMenu = addMenu("viewMenu", Texts::viewMenu);
    m_toolBarAction = m_texts.make(this, "toolBarAction", Texts::viewToolBar);
    m_statusBarAction = m_texts.make(this, "statusBarAction", Texts::viewStatusBar);
    for (QAction *action : {m_toolBarAction, m_statusBarAction}) {
        action->setCheckable(true);
        viewMenu->addAction(action);
    }
    // The toggles follow their check marks, whoever changes them.
    connect(m_toolBarAction, &QAction::toggled, this, [this](bool shown) { m_toolBar->setVisible(shown); });
    connect(m_statusBarAction, &QAction::toggled, this, [this](bool shown) { statusBar()->setVisible(shown); });

    m_aboutAction = m_texts.make(this, "aboutAction", Texts::helpAbout);
    connect(m_aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    addMenu("helpMenu", Texts::helpMenu)->addActions({m_guide->action(), m_aboutAction});

    // Ctrl+K and Ctrl+D belonged to items of a menu that is never shown; they
    // are taken here and do nothing, so that no control sees them as input.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::CTRL | Qt::Key_D)}) {
        auto *swallow = new QAction(this);
        swallow->setShortcut(keys);
        swallow->setShortcutContext(Qt::WindowShortcut);
        addAction(swallow);
    }
}

void MainWindow::buildToolBar(StartupImages &images)
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("barTool"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->toggleViewAction()->setVisible(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));

    // The commands of the tools, in the order of their specs.
    QAction *const commands[] = {
        m_document->newAction, m_document->openAction, m_document->saveAction, nullptr,
        m_edit->undoAction, m_edit->redoAction, nullptr,
        m_transfers->readAction, m_transfers->writeAction, nullptr,
        m_aboutAction,
    };
    static_assert(std::size(commands) == std::size(ToolBarSpecs));
    for (size_t i = 0; i < std::size(ToolBarSpecs); ++i) {
        const ToolSpec &entry = ToolBarSpecs[i];
        QAction *const command = commands[i];
        if (!entry.name) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction *tool = m_toolBar->addAction(toolIcon(style(), entry, images), QString::fromUtf8(entry.caption));
        tool->setObjectName(QString::fromLatin1(entry.name));
        // The tool shows its caption as given: "&" marks its access key
        // (Alt+letter) and "..." stays. Left to itself, the tool would show
        // the caption with both removed.
        tool->setIconText(tool->text());
        connect(tool, &QAction::triggered, command, &QAction::trigger);
        tool->setEnabled(command->isEnabled());
        connect(command, &QAction::enabledChanged, tool, &QAction::setEnabled);
        m_tools.append({tool, command, entry.tip});
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // The main window's own context menu would hide the toolbar behind the
    // menu's back; Tool Bar in the View menu is the one switch.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void MainWindow::buildPages()
{
    auto *centralPanel = new QWidget(this);
    centralPanel->setObjectName(QStringLiteral("centralPanel"));
    setCentralWidget(centralPanel);

    // The tab control follows the window (and takes the room of a hidden
    // toolbar or status bar); the designed size is the size at start-up.
    m_pageTabs = new QTabWidget(centralPanel);
    m_pageTabs->setObjectName(QStringLiteral("pageTabs"));
    auto *panelLayout = new QVBoxLayout(centralPanel);
    panelLayout->setContentsMargins(twips(TabMarginTwips), twips(TabMarginTwips), twips(TabMarginTwips),
                                    twips(TabMarginTwips));
    panelLayout->addWidget(m_pageTabs);
    m_pageTabs->addTab(channelPage(), QString());
    m_pageTabs->addTab(settingsPage(), QString());
    m_pageTabs->setCurrentIndex(0);

    connect(m_pageTabs, &QTabWidget::currentChanged, this, [this](int page) {
        for (Controller *controller : m_controllers)
            controller->setChannelsShown(page == 0);
    });
}

void MainWindow::buildStatusBar()
{
    // The text stays until the next report: a temporary status message would
    // be wiped by the first menu the pointer passes.
    m_statusText = new LiveStatus(statusBar());
    m_statusText->setObjectName(QStringLiteral("statusText"));
    statusBar()->addWidget(m_statusText, 1);
    m_lockPanels = new LockKeyPanels(statusBar());
}

void MainWindow::placeWindow()
{
    // The designed size, or the smallest that shows every column of the grid
    // and all of the settings page where the style needs more.
    QSize size = QSize(twips(WindowWidthTwips), twips(WindowHeightTwips)).expandedTo(minimumSizeHint());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // On a screen smaller than the designed window (800 x 600, say) the
        // window takes the screen, down to its minimum, and keeps its top-left
        // corner on the screen, so its menus are never out of reach.
        const QRect area = screen->availableGeometry();
        size = size.boundedTo(area.size()).expandedTo(minimumSizeHint());
        const QPoint centred = area.center() - QPoint(size.width() / 2, size.height() / 2);
        resize(size);
        move(qMax(centred.x(), area.left()), qMax(centred.y(), area.top()));
        return;
    }
    resize(size);
}

void MainWindow::updateToolTips()
{
    const Language lang = language();
    const QString undoStep = history()->undoText();
    const QString redoStep = history()->redoText();
    for (const Tool &tool : m_tools) {
        // Undo and redo name the step, as the Edit menu does.
        QString tip = Tr(*tool.tip, lang);
        if (tool.command == m_edit->undoAction && !undoStep.isEmpty())
            tip = Tr(Texts::statusUndone, lang).arg(undoStep);
        else if (tool.command == m_edit->redoAction && !redoStep.isEmpty())
            tip = Tr(Texts::statusRedone, lang).arg(redoStep);
        // Then the command's shortcut.
        const QString keys = tool.command->shortcut().toString(QKeySequence::NativeText);
        tool.tool->setToolTip(keys.isEmpty() ? tip : tip + QStringLiteral(" (") + keys + QLatin1Char(')'));
        // The captions stay as they are; screen readers get the command's
        // name in the interface language.
        if (QWidget *button = m_toolBar->widgetForAction(tool.tool))
            button->setAccessibleName(tool.command->iconText());
    }
}

void MainWindow::showLanguageMarks()
{
    const bool chinese = (m_settings.language() == Language::Chinese);
    m_chineseAction->setChecked(chinese);
    m_englishAction->setChecked(!chinese);
}

void MainWindow::DisplayLang()
{
    const Language lang = m_settings.language();
    QtTranslations::use(lang);
    m_editor->setLanguage(lang);   // the steps' names first: the Edit menu shows them
    m_texts.show(lang);
    for (Controller *controller : m_controllers)
        controller->showTexts();
    m_print->setLanguage(lang);
    m_guide->setLanguage(lang);
    ApplyMenuStatusTips(*this, lang);
    m_statusText->setText(Tr(Texts::statusReady, lang));
    updateToolTips();
    ChannelPage *channels = channelPage();
    channels->setMessageTitle(m_settings.softName);
    channels->DisplayTexts();
    m_pageTabs->setTabText(0, Tr(Texts::tabChannels, lang));
    m_pageTabs->setTabText(1, Tr(Texts::tabFunctions, lang));
    settingsPage()->DisplaySet();
}

void MainWindow::switchLanguage(Language language)
{
    // A click on the item that carries the mark changes nothing (Qt has
    // already toggled the mark; put it back).
    if (language == m_settings.language()) {
        showLanguageMarks();
        return;
    }
    // Store while the controls still hold the old language's words...
    m_editor->CommitEdits();
    history()->reform([this, language] {
        m_settings.setLanguage(language);
        showLanguageMarks();
        DisplayLang();
        // ...and read them back in the new language's words.
        m_editor->RefreshData();
    });
    updateCaption();
}

void MainWindow::updateCaption()
{
    const QString file = m_document->shownName();
    const QString name = m_settings.softName.isEmpty() ? file : m_settings.softName + QStringLiteral(" — ") + file;
    setWindowTitle(name + QStringLiteral("[*]"));
    setWindowModified(isModified());
}

void MainWindow::startWith(const QString &file)
{
    m_recovery->offerLeftFiles();
    if (!file.isEmpty() && m_document->maybeSave())
        m_document->openFile(file);
}

void MainWindow::showAbout()
{
    AboutBox about(m_settings.language(), this);
    about.exec();
}

void MainWindow::openMemoryMap()
{
    // The image as it is: pending edits are not committed first, and nothing
    // is redrawn afterwards.
    history()->apply({Tr(Texts::stepMemoryMap, Language::Chinese), Tr(Texts::stepMemoryMap, Language::English)},
                     [this] {
                         MemoryMapEditor memoryMap(radioData(), this);
                         memoryMap.exec();
                     });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Unsaved changes are never dropped without asking; Cancel keeps the
    // window open. Lang and Port are written once, when the window really
    // closes; settings that cannot be written are reported, once, rather than
    // lost unnoticed.
    if (!m_document->maybeSave()) {
        event->ignore();
        return;
    }
    // Saved or discarded: the recovery file is not needed any more.
    m_recovery->endNormally();
    if (!m_settingsSaved) {
        m_settingsSaved = true;
        QString reason;
        if (!SaveSettings(m_settings, m_paths.settingsFile, &reason))
            ShowMessage(this, MsgIcon::Exclamation, MsgButtons::Ok, m_settings.softName,
                        Tr(Texts::settingsNotSaved, m_settings.language()).arg(reason), m_settings.language());
    }
    event->accept();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const auto held = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_M && held == (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
            openMemoryMap();
            return true;
        }
        if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock || key->key() == Qt::Key_ScrollLock)
            QTimer::singleShot(0, m_lockPanels, &LockKeyPanels::update);
    }
    return QMainWindow::eventFilter(watched, event);
}
