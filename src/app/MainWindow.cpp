#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "app/GuideController.h"
#include "app/MenuStatusTips.h"
#include "app/QtTranslations.h"
#include "app/LockKeys.h"
#include "channels/ChannelCsv.h"
#include "channels/ChirpCsv.h"
#include "channels/ui/ChannelPage.h"
#include "channels/ui/ChannelListReport.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "foundation/Language.h"
#include "foundation/OutsideText.h"
#include "foundation/SafeFile.h"
#include "foundation/Texts.h"
#include "link/ui/TransferWindow.h"
#include "link/PortNames.h"
#include "link/ui/PortDialog.h"
#include "print/ui/PrintController.h"
#include "settings/ui/SettingsPage.h"
#include "tools/ui/BackupsDialog.h"
#include "tools/ui/CompareDialog.h"
#include "tools/ui/MemoryMapEditor.h"
#include "widgets/GridControl.h"
#include "widgets/MessageBox.h"
#include "widgets/Twips.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

// Resources of the static GUI library must be registered by name.
static void InitResources()
{
    Q_INIT_RESOURCE(fmcps);
}

namespace {

// The toolbar's tools, left to right (an empty name is a separator). The
// captions stay Chinese in both languages.
struct ToolDef
{
    const char *name;
    const char *caption;
    QStyle::StandardPixmap icon;
    const BiText *tip;               // tooltip, in the current language
    QAction *MainWindow::*menuItem;     // the menu item whose shortcut the tooltip names
};
const ToolDef Tools[] = {
    {"mi新建(N)", "新建(&N)", QStyle::SP_FileIcon, &Texts::tipNew, &MainWindow::miNew},
    {"mi打开(O)", "打开(&O)", QStyle::SP_DialogOpenButton, &Texts::tipOpen, &MainWindow::miOpen},
    {"mi保存(S)", "保存(&S)", QStyle::SP_DialogSaveButton, &Texts::tipSave, &MainWindow::miSave},
    {"", "", QStyle::SP_CustomBase, nullptr, nullptr},
    {"mi读频(R)", "读频(&R)", QStyle::SP_ArrowDown, &Texts::tipRead, &MainWindow::miRead},
    {"mi写频(W)", "写频(&W)", QStyle::SP_ArrowUp, &Texts::tipWrite, &MainWindow::miWrite},
    {"", "", QStyle::SP_CustomBase, nullptr, nullptr},
    {"mi关于", "关于...", QStyle::SP_MessageBoxInformation, &Texts::tipAbout, &MainWindow::miAbout},
};

const QString DataFileFilter = QStringLiteral("Channel Data (*.dat)");

// The window's size at start-up and the tab control's margin in the panel, in twips.
constexpr int WindowWidthTwips = 14010;
constexpr int WindowHeightTwips = 9060;
constexpr int TabMarginTwips = 120;

// How often the lock-key indicators are brought up to date.
constexpr int LockPollMs = 300;

// Steps kept in the undo history; each keeps two states of a few kilobytes.
constexpr int UndoLimit = 500;

// Channels the grid shows, from its cells (rows 1..99, columns 1..10).
int countChannels(const QStringList &cells)
{
    int count = 0;
    for (int i = 0; i < cells.size(); i += ChannelColumn::Last)
        count += cells.at(i).isEmpty() ? 0 : 1;
    return count;
}

} // namespace

MainWindow::MainWindow(const AppSettings &settings, const AppPaths &paths, QWidget *parent)
    : QMainWindow(parent), m_settings(settings), m_paths(paths)
{
    InitResources();

    m_undoStack = new QUndoStack(this);
    m_undoStack->setUndoLimit(UndoLimit);
    setWindowIcon(QIcon(QStringLiteral(":/fmcps/fmcps.png")));
    buildMenus();
    buildToolBar();
    buildPages();
    buildStatusBar();

    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);

    // Load: caption, no current file, band entries, check marks, grid layout,
    // texts, then the default data file (whose refresh needs the grid cells and
    // the filled lists).
    m_currentFile.clear();
    m_settingsPage->AddBandEntries();
    miStatusBar->setChecked(true);
    miToolBar->setChecked(true);
    showLanguageMarks();
    m_channelPage->SetupChannelGrid();
    DisplayLang();
    placeWindow(); // sized once the bars carry their texts
    LoadDefaultFile();
    restartHistory();

    // The keys go to the grid from the start: Enter or a digit edits channel 1.
    m_channelPage->channelGrid()->setFocus(Qt::OtherFocusReason);

    connect(m_undoStack, &QUndoStack::cleanChanged, this, &MainWindow::updateCaption);
    connect(m_undoStack, &QUndoStack::indexChanged, this, &MainWindow::updateEditActions);
    updateCaption();
    updateEditActions();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // The children outlive this part of the window while QWidget deletes them,
    // and a few of them signal as they go (the undo stack clears itself, the
    // tabs and the grid lose their current item): nothing may reach us then.
    for (QObject *sender : std::initializer_list<QObject *>{m_undoStack, pageTabs, m_channelPage, m_settingsPage,
                                                            m_channelPage->channelGrid()})
        sender->disconnect(this);
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();

    miFile = bar->addMenu(QString());
    miNew = miFile->addAction(QString(), this, &MainWindow::onNew);
    miNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    miOpen = miFile->addAction(QString(), this, &MainWindow::onOpen);
    miOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    recentMenu = miFile->addMenu(QString());
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    miSave = miFile->addAction(QString(), this, &MainWindow::onSave);
    miSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    miSaveAs = miFile->addAction(QString(), this, &MainWindow::onSaveAs);
    miSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    miImportChannels = miFile->addAction(QString(), this, &MainWindow::onImportChannels);
    miExportChannels = miFile->addAction(QString(), this, &MainWindow::onExportChannels);
    miFile->addSeparator();
    // Printing takes the grid and the settings page as they are shown.
    m_print = new PrintController(this, [this] {
        m_channelPage->CommitCellEdit();
        return PrintSource{&m_channelPage->cellTable(), m_settingsPage->values(), m_currentFile, language(),
                           m_settings.softName};
    });
    connect(m_print, &PrintController::reported, this, qOverload<const QString &>(&MainWindow::report));
    miFile->addActions(m_print->actions());
    miFile->addSeparator();
    miBackups = miFile->addAction(QString(), this, &MainWindow::onBackups);
    miCompare = miFile->addAction(QString(), this, &MainWindow::onCompare);
    miFile->addSeparator();
    miExit = miFile->addAction(QString(), this, &MainWindow::onExit);

    buildEditMenu();

    miEdit = bar->addMenu(QString());
    miRead = miEdit->addAction(QString(), this, &MainWindow::onRead);
    miRead->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    miWrite = miEdit->addAction(QString(), this, &MainWindow::onWrite);
    miWrite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));

    miComPort = bar->addMenu(QString());
    miPort = miComPort->addAction(QString(), this, &MainWindow::onPort);

    miLang = bar->addMenu(QString());
    miChinese = miLang->addAction(QString(), this, &MainWindow::onChinese);
    miChinese->setCheckable(true);
    miEnglish = miLang->addAction(QString(), this, &MainWindow::onEnglish);
    miEnglish->setCheckable(true);

    miView = bar->addMenu(QString());
    miToolBar = miView->addAction(QString());
    miToolBar->setCheckable(true);
    miStatusBar = miView->addAction(QString());
    miStatusBar->setCheckable(true);

    miHelp = bar->addMenu(QString());
    m_guide = new GuideController(this);
    miHelp->addAction(m_guide->action());
    miAbout = miHelp->addAction(QString(), this, &MainWindow::onAbout);

    // The toggles follow their check marks, whoever changes them.
    connect(miToolBar, &QAction::toggled, this, [this](bool shown) { toolBar->setVisible(shown); });
    connect(miStatusBar, &QAction::toggled, this, [this](bool shown) { statusBar()->setVisible(shown); });

    // Ctrl+K and Ctrl+D belonged to items of a menu that is never shown; they
    // are taken here and do nothing, so that no control sees them as input.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::CTRL | Qt::Key_D)}) {
        auto *swallow = new QAction(this);
        swallow->setShortcut(keys);
        swallow->setShortcutContext(Qt::WindowShortcut);
        addAction(swallow);
    }
}

void MainWindow::buildEditMenu()
{
    editMenu = menuBar()->addMenu(QString());
    undoAction = editMenu->addAction(QString(), this, &MainWindow::onUndo);
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction = editMenu->addAction(QString(), this, &MainWindow::onRedo);
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    editMenu->addSeparator();
    cutAction = editMenu->addAction(QString(), this, &MainWindow::onCut);
    cutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    copyAction = editMenu->addAction(QString(), this, &MainWindow::onCopy);
    copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    pasteAction = editMenu->addAction(QString(), this, &MainWindow::onPaste);
    pasteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    deleteChannelsAction = editMenu->addAction(QString(), this, &MainWindow::onDeleteChannels);
    deleteChannelsAction->setShortcut(QKeySequence(Qt::Key_Delete));
    editMenu->addSeparator();
    insertRowAction = editMenu->addAction(QString(), this, &MainWindow::onInsertRow);
    insertRowAction->setShortcut(QKeySequence(Qt::Key_Insert));
    removeRowAction = editMenu->addAction(QString(), this, &MainWindow::onRemoveRow);
    removeRowAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    editMenu->addSeparator();
    selectAllAction = editMenu->addAction(QString(), this, &MainWindow::onSelectAll);
    selectAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

    // The grid's right-click menu offers the channel commands of the Edit menu.
    channelMenu = new QMenu(this);
    channelMenu->addActions({cutAction, copyAction, pasteAction, deleteChannelsAction});
    channelMenu->addSeparator();
    channelMenu->addActions({insertRowAction, removeRowAction});
}

void MainWindow::buildToolBar()
{
    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("barTool"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->toggleViewAction()->setVisible(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize(QSize(16, 16));
    for (const ToolDef &tool : Tools) {
        if (!*tool.name) {
            toolBar->addSeparator();
            continue;
        }
        QAction *action = toolBar->addAction(style()->standardIcon(tool.icon), QString::fromUtf8(tool.caption));
        action->setObjectName(QString::fromUtf8(tool.name));
        // The tool shows its caption as given: "&" marks its access key
        // (Alt+letter) and "..." stays. Left to itself, the tool would show
        // the caption with both removed.
        action->setIconText(action->text());
    }
    // Undo and redo beside the file tools, captioned like the other tools in
    // both languages; they follow the Edit menu's items.
    QAction *afterFileTools = toolBar->actions().at(3);
    toolBar->insertSeparator(afterFileTools);
    const std::pair<QAction **, QAction *> tools[] = {{&undoTool, undoAction}, {&redoTool, redoAction}};
    const char *const captions[] = {"撤销", "重做"};
    const QStyle::StandardPixmap icons[] = {QStyle::SP_ArrowBack, QStyle::SP_ArrowForward};
    for (int i = 0; i < 2; ++i) {
        QAction *tool = new QAction(style()->standardIcon(icons[i]), QString::fromUtf8(captions[i]), this);
        tool->setObjectName(i == 0 ? QStringLiteral("undoTool") : QStringLiteral("redoTool"));
        QAction *item = tools[i].second;
        connect(tool, &QAction::triggered, item, &QAction::trigger);
        connect(item, &QAction::enabledChanged, tool, &QAction::setEnabled);
        *tools[i].first = tool;
    }
    toolBar->insertActions(afterFileTools, {undoTool, redoTool});
    connect(toolBar, &QToolBar::actionTriggered, this,
            [this](QAction *action) { onToolClick(action->objectName()); });
    addToolBar(Qt::TopToolBarArea, toolBar);
    // The main window's own context menu would hide the toolbar behind the
    // menu's back; Tool Bar in the View menu is the one switch.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void MainWindow::buildPages()
{
    centralPanel = new QWidget(this);
    centralPanel->setObjectName(QStringLiteral("centralPanel"));
    setCentralWidget(centralPanel);

    // The tab control follows the window (and takes the room of a hidden
    // toolbar or status bar); the designed size is the size at start-up.
    pageTabs = new QTabWidget(centralPanel);
    pageTabs->setObjectName(QStringLiteral("pageTabs"));
    auto *panelLayout = new QVBoxLayout(centralPanel);
    panelLayout->setContentsMargins(twips(TabMarginTwips), twips(TabMarginTwips), twips(TabMarginTwips),
                                    twips(TabMarginTwips));
    panelLayout->addWidget(pageTabs);

    m_channelPage = new ChannelPage(m_radioData, m_bands);
    m_settingsPage = new SettingsPage(m_radioData, m_bands);
    pageTabs->addTab(m_channelPage, QString());
    pageTabs->addTab(m_settingsPage, QString());
    pageTabs->setCurrentIndex(0);

    // A picked band first stores the rows as shown, under the old limits.
    connect(m_settingsPage, &SettingsPage::bandChoiceStarting, m_channelPage, &ChannelPage::StoreAllChannels);

    connect(m_channelPage, &ChannelPage::edited, this, &MainWindow::recordStep);
    connect(m_settingsPage, &SettingsPage::edited, this, &MainWindow::recordStep);
    connect(m_channelPage, &ChannelPage::valueNormalised, this, qOverload<const QString &>(&MainWindow::report));
    connect(m_channelPage, &ChannelPage::contextMenuRequested, this,
            [this](QPoint globalPos) { channelMenu->popup(globalPos); });
    connect(m_channelPage->channelGrid(), &GridControl::SelectionChanged, this, &MainWindow::updateEditActions);
    connect(pageTabs, &QTabWidget::currentChanged, this, &MainWindow::updateEditActions);
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    statusText = new QLabel(bar);
    bar->addWidget(statusText, 1);
    statusCaps = new QLabel(QStringLiteral("CAPS"), bar);
    statusNum = new QLabel(QStringLiteral("NUM"), bar);
    statusScrl = new QLabel(QStringLiteral("SCRL"), bar);
    for (QLabel *indicator : {statusCaps, statusNum, statusScrl}) {
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        bar->addPermanentWidget(indicator);
    }
    updateLockIndicators();
    m_lockTimer = new QTimer(this);
    m_lockTimer->setInterval(LockPollMs);
    connect(m_lockTimer, &QTimer::timeout, this, &MainWindow::updateLockIndicators);
    // Where the platform can tell, the panels follow the keyboard also when a
    // lock key changes in another window.
    if (LockKeyState(LockKey::Caps).has_value())
        m_lockTimer->start();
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

void MainWindow::updateLockIndicators()
{
    const std::pair<QLabel *, LockKey> indicators[] = {
        {statusCaps, LockKey::Caps}, {statusNum, LockKey::Num}, {statusScrl, LockKey::Scroll}};
    for (const auto &[label, key] : indicators) {
        // Plain while on; dimmed while off or when the platform cannot tell.
        label->setEnabled(LockKeyState(key).value_or(false));
    }
}

void MainWindow::updateToolTips()
{
    const Language lang = language();
    // The tip in the current language, then the command's shortcut.
    const auto tipWithKeys = [](const QString &tip, const QAction *command) {
        const QString keys = command->shortcut().toString(QKeySequence::NativeText);
        return keys.isEmpty() ? tip : tip + QStringLiteral(" (") + keys + QLatin1Char(')');
    };
    for (QAction *action : toolBar->actions()) {
        for (const ToolDef &tool : Tools) {
            if (tool.tip && action->objectName() == QString::fromUtf8(tool.name))
                action->setToolTip(tipWithKeys(Tr(*tool.tip, lang), this->*tool.menuItem));
        }
    }
    // Undo and redo name the step, as the Edit menu does.
    const QString undoStep = m_undoStack->undoText();
    const QString redoStep = m_undoStack->redoText();
    undoTool->setToolTip(tipWithKeys(
        undoStep.isEmpty() ? Tr(Texts::tipUndo, lang) : Tr(Texts::statusUndone, lang).arg(undoStep), undoAction));
    redoTool->setToolTip(tipWithKeys(
        redoStep.isEmpty() ? Tr(Texts::tipRedo, lang) : Tr(Texts::statusRedone, lang).arg(redoStep), redoAction));
}

void MainWindow::showLanguageMarks()
{
    const bool chinese = (m_settings.language() == Language::Chinese);
    miChinese->setChecked(chinese);
    miEnglish->setChecked(!chinese);
}

void MainWindow::DisplayLang()
{
    const Language lang = m_settings.language();
    QtTranslations::use(lang);
    ApplyMenuStatusTips(*this, lang);
    m_print->setLanguage(lang);
    m_guide->setLanguage(lang);
    miAbout->setText(Tr(Texts::miAbout, lang));
    miComPort->setTitle(Tr(Texts::miComPort, lang));
    miEdit->setTitle(Tr(Texts::miEdit, lang));
    miExit->setText(Tr(Texts::miExit, lang));
    miFile->setTitle(Tr(Texts::miFile, lang));
    miHelp->setTitle(Tr(Texts::miHelp, lang));
    miNew->setText(Tr(Texts::miNew, lang));
    miOpen->setText(Tr(Texts::miOpen, lang));
    miPort->setText(Tr(Texts::miPort, lang));
    miRead->setText(Tr(Texts::miRead, lang));
    miSave->setText(Tr(Texts::miSave, lang));
    miSaveAs->setText(Tr(Texts::miSaveAs, lang));
    recentMenu->setTitle(Tr(Texts::miRecent, lang));
    showRecentFiles();
    miBackups->setText(Tr(Texts::miBackups, lang));
    miCompare->setText(Tr(Texts::miCompare, lang));
    miImportChannels->setText(Tr(Texts::miImportChannels, lang));
    miExportChannels->setText(Tr(Texts::miExportChannels, lang));
    miToolBar->setText(Tr(Texts::miToolBar, lang));
    miStatusBar->setText(Tr(Texts::miStatusBar, lang));
    miView->setTitle(Tr(Texts::miView, lang));
    miWrite->setText(Tr(Texts::miWrite, lang));
    miLang->setTitle(Tr(Texts::miLang, lang));
    miChinese->setText(Tr(Texts::miChinese, lang));
    miEnglish->setText(Tr(Texts::miEnglish, lang));
    statusText->setText(Tr(Texts::statusReady, lang));
    editMenu->setTitle(Tr(Texts::editMenu, lang));
    cutAction->setText(Tr(Texts::editCut, lang));
    copyAction->setText(Tr(Texts::editCopy, lang));
    pasteAction->setText(Tr(Texts::editPaste, lang));
    deleteChannelsAction->setText(Tr(Texts::editDeleteChannels, lang));
    insertRowAction->setText(Tr(Texts::editInsertRow, lang));
    removeRowAction->setText(Tr(Texts::editRemoveRow, lang));
    selectAllAction->setText(Tr(Texts::editSelectAll, lang));
    for (int i = 0; i < m_undoStack->count(); ++i)
        static_cast<EditStep *>(const_cast<QUndoCommand *>(m_undoStack->command(i)))->setLanguage(lang);
    updateEditActions();
    m_channelPage->setLanguage(lang);
    m_channelPage->setMessageTitle(m_settings.softName);
    m_settingsPage->setLanguage(lang);
    m_channelPage->DisplayTexts();
    pageTabs->setTabText(0, Tr(Texts::tabChannels, lang));
    pageTabs->setTabText(1, Tr(Texts::tabFunctions, lang));
    m_settingsPage->DisplaySet();
}

void MainWindow::CommitEdits()
{
    m_channelPage->CommitCellEdit();
    m_settingsPage->StoreSet();
    m_channelPage->StoreAllChannels();
}

void MainWindow::RefreshData()
{
    m_settingsPage->LoadSet();
    m_channelPage->ShowAllChannels();
}

bool MainWindow::isModified() const
{
    return !m_undoStack->isClean();
}

void MainWindow::updateCaption()
{
    const QString file = m_currentFile.isEmpty() ? Tr(Texts::untitled, language())
                                                 : QFileInfo(m_currentFile).fileName();
    const QString name = m_settings.softName.isEmpty() ? file : m_settings.softName + QStringLiteral(" — ") + file;
    setWindowTitle(name + QStringLiteral("[*]"));
    setWindowModified(isModified());
}

void MainWindow::updateEditActions()
{
    const Language lang = language();
    const auto withStep = [lang](const BiText &command, const QString &step) {
        const QString text = Tr(command, lang);
        return step.isEmpty() ? text : text + QLatin1Char(' ') + step;
    };
    undoAction->setText(withStep(Texts::editUndo, m_undoStack->undoText()));
    redoAction->setText(withStep(Texts::editRedo, m_undoStack->redoText()));
    undoAction->setEnabled(m_undoStack->canUndo());
    redoAction->setEnabled(m_undoStack->canRedo());
    updateToolTips();
    // The channel commands act on the grid; on the settings tab their keys
    // (Delete, Insert, Ctrl+C...) stay with the page's controls.
    const bool onChannels = pageTabs->currentIndex() == 0;
    for (QAction *action : {cutAction, copyAction, pasteAction, deleteChannelsAction, insertRowAction,
                            removeRowAction, selectAllAction})
        action->setEnabled(onChannels);
}

void MainWindow::report(const QString &text)
{
    // In the first panel, where it stays until the next report: a temporary
    // status message would be wiped by the first menu the pointer passes.
    statusText->setText(text);
}

void MainWindow::report(const BiText &text, const QString &argument)
{
    const QString shown = Tr(text, language());
    report(argument.isNull() ? shown : shown.arg(argument));
}

EditStep::State MainWindow::captureState() const
{
    auto state = std::make_shared<EditorState>();
    state->image = m_radioData;
    state->bands = m_bands;
    state->cells = m_channelPage->cellTexts();
    state->values = m_settingsPage->values();
    state->language = language();
    return state;
}

void MainWindow::recordStep(const DualText &name)
{
    EditStep::State now = captureState();
    if (m_lastState && *now == *m_lastState)
        return;
    m_undoStack->push(new EditStep(m_lastState, now, name, language(),
                                   [this](const EditStep::State &state) { applyState(state); }));
    m_lastState = now;
}

void MainWindow::applyState(const EditStep::State &state)
{
    // Words are shown in today's language, whatever language they were stored in.
    auto shown = std::make_shared<EditorState>(state->inLanguage(language()));
    m_radioData = shown->image;
    m_bands = shown->bands;
    m_settingsPage->setValues(shown->values);
    m_channelPage->setCellTexts(shown->cells);
    m_lastState = shown;
}

void MainWindow::restartHistory()
{
    m_undoStack->clear();
    m_lastState = captureState();
    updateCaption();
    updateEditActions();
}

void MainWindow::resyncState()
{
    m_lastState = captureState();
}

bool MainWindow::maybeSave()
{
    // What is typed in an open cell editor counts as a change.
    m_channelPage->CommitCellEdit();
    if (!isModified())
        return true;
    const MsgResult answer = ShowMessage(this, MsgIcon::Question, MsgButtons::SaveDiscardCancel, m_settings.softName,
                                         Tr(Texts::askSaveChanges, language()), language());
    if (answer == MsgResult::Save)
        return onSave();
    return answer == MsgResult::Discard;
}

void MainWindow::showLoadFailure(const QString &reason)
{
    ShowMessage(this, MsgIcon::Critical, MsgButtons::Ok, m_settings.softName, reason, language());
}

bool MainWindow::LoadDataFile(const QString &path)
{
    QString reason;
    if (!::LoadDataFile(path, m_radioData, &reason)) {
        showLoadFailure(reason);
        return false;
    }
    DecodeBandLimits(m_radioData, m_bands);
    RefreshData();
    return true;
}

bool MainWindow::LoadDefaultFile()
{
    return LoadDataFile(m_paths.factoryImage);
}

bool MainWindow::SaveDataFile()
{
    CommitEdits();
    QString reason;
    if (!::SaveDataFile(m_currentFile, m_radioData, &reason)) {
        // The old file is untouched: the save replaces it only when complete.
        ShowMessage(this, MsgIcon::Critical, MsgButtons::Ok, m_settings.softName, reason, language());
        return false;
    }
    resyncState();
    m_undoStack->setClean();
    updateCaption();
    report(Texts::statusSaved, QDir::toNativeSeparators(m_currentFile));
    rememberFile(QFileInfo(m_currentFile).absoluteFilePath());
    return true;
}

void MainWindow::onNew()
{
    if (!maybeSave())
        return;
    if (LoadDefaultFile()) {
        restartHistory();
        report(Texts::statusFactoryLoaded, QDir::toNativeSeparators(m_paths.factoryImage));
    }
}

QString MainWindow::dialogFolder() const
{
    // Not the program's folder: that is where the factory image lives.
    if (!m_currentFile.isEmpty()) {
        const QFileInfo file(m_currentFile);
        if (file.dir().exists())
            return file.absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString MainWindow::chooseOpenPath()
{
    QFileDialog dialog(this, QString(), dialogFolder());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(DataFileFilter);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString MainWindow::chooseSavePath(const QString &initialPath)
{
    QFileDialog dialog(this, QString(), dialogFolder());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(DataFileFilter);
    // Qt asks before overwriting by default; no default suffix: the path is
    // used exactly as chosen.
    if (!initialPath.isEmpty())
        dialog.selectFile(initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void MainWindow::onOpen()
{
    if (!maybeSave())
        return;
    const QString path = chooseOpenPath();
    if (path.isEmpty())
        return;
    openFile(path);
}

bool MainWindow::openFile(const QString &path)
{
    return openPath(path, true);
}

bool MainWindow::openPath(const QString &path, bool remember)
{
    m_channelPage->CommitCellEdit();
    // Save writes to the chosen file even when it could not be loaded.
    m_currentFile = QFileInfo(path).absoluteFilePath();
    const bool loaded = LoadDataFile(m_currentFile);
    if (loaded) {
        restartHistory();
        report(Texts::statusOpened, QDir::toNativeSeparators(m_currentFile));
        if (remember)
            rememberFile(m_currentFile);
    }
    updateCaption();
    return loaded;
}

void MainWindow::openRecent(const QString &path)
{
    if (!maybeSave())
        return;
    if (!openFile(path) && !QFileInfo::exists(path)) {
        m_settings.recentFiles.removeAll(path);
        showRecentFiles();
    }
}

void MainWindow::rememberFile(const QString &path)
{
    QStringList &recent = m_settings.recentFiles;
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > RecentFileCount)
        recent.removeLast();
    showRecentFiles();
}

void MainWindow::showRecentFiles()
{
    recentMenu->clear();
    const QStringList &recent = m_settings.recentFiles;
    for (int i = 0; i < recent.size() && i < RecentFileCount; ++i) {
        // "&1 /path/a.dat": the number is the access key; an "&" of the path is shown as it is.
        QString shown = QDir::toNativeSeparators(recent.at(i));
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString path = recent.at(i);
        recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this,
                              [this, path] { openRecent(path); });
    }
    if (recent.isEmpty())
        recentMenu->addAction(Tr(Texts::recentEmpty, language()))->setEnabled(false);
}

bool MainWindow::onSave()
{
    if (m_currentFile.isEmpty())
        return onSaveAs();
    return SaveDataFile();
}

bool MainWindow::onSaveAs()
{
    m_channelPage->CommitCellEdit();
    const QString path = chooseSavePath(m_currentFile);
    if (path.isEmpty())
        return false;
    m_currentFile = path;
    updateCaption();
    return SaveDataFile();
}

QString MainWindow::chooseImportPath()
{
    // Either layout is recognised by its header, whatever the file is called.
    QFileDialog dialog(this, Tr(Texts::importCaption, language()));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({Tr(Texts::filterChannelLists, language()), Tr(Texts::filterAllFiles, language())});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

MainWindow::ExportChoice MainWindow::chooseExportPath(const QString &initialPath)
{
    const QString fmcps = Tr(Texts::filterFmcpsChannels, language());
    const QString shared = Tr(Texts::filterSharedChannels, language());
    QFileDialog dialog(this, Tr(Texts::exportCaption, language()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({fmcps, shared});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!initialPath.isEmpty())
        dialog.selectFile(initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const ChannelLayout layout = dialog.selectedNameFilter() == shared ? ChannelLayout::Chirp : ChannelLayout::Fmcps;
    return {dialog.selectedFiles().constFirst(), layout};
}

void MainWindow::reportChannelList(const BiText &caption, const BiText &intro, const QString &summary,
                                const QStringList &lines)
{
    report(summary);
    if (lines.isEmpty())
        return;
    ChannelListReport dialog(Tr(caption, language()), summary + QLatin1Char('\n') + Tr(intro, language()), lines,
                            language(), this);
    dialog.exec();
}

void MainWindow::onImportChannels()
{
    // What is typed in an open cell editor is a step of its own, before the import.
    m_channelPage->CommitCellEdit();
    const QString path = chooseImportPath();
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QString error;
    bool badInput = false;
    if (!ReadChannelFile(path, &bytes, &error, &badInput)) {
        showLoadFailure(error);
        return;
    }
    // Messages name the file alone: its rows are listed in a dialog.
    const QString name = EscapeOutsideText(QFileInfo(path).fileName());
    const DualText step{Tr(Texts::stepImport, Language::Chinese).arg(name),
                        Tr(Texts::stepImport, Language::English).arg(name)};
    const ChannelImport import = m_channelPage->importChannels(bytes, name, step);
    if (!import.error.isEmpty()) {
        showLoadFailure(import.error);
        return;
    }
    pageTabs->setCurrentIndex(0);
    const QString shownPath = EscapeOutsideText(QDir::toNativeSeparators(path));
    const QString count = QString::number(import.channelCount);
    const QString summary = import.skipped.isEmpty()
                                ? Tr(Texts::statusImported, language()).arg(shownPath, count)
                                : Tr(Texts::statusImportSkipped, language())
                                      .arg(shownPath, count, QString::number(import.skipped.size()));
    reportChannelList(Texts::importCaption, Texts::importReportNotes, summary, import.skipped + import.notes);
}

void MainWindow::onExportChannels()
{
    m_channelPage->CommitCellEdit();
    const QString initial = m_currentFile.isEmpty()
                                ? QString()
                                : QFileInfo(m_currentFile).path() + QLatin1Char('/')
                                      + QFileInfo(m_currentFile).completeBaseName() + QStringLiteral(".csv");
    const ExportChoice choice = chooseExportPath(initial);
    if (choice.path.isEmpty())
        return;
    const CellTable &table = m_channelPage->cellTable();
    QByteArray bytes;
    QStringList leftOut;
    int leftOutChannels = 0;
    if (choice.layout == ChannelLayout::Chirp) {
        const ChirpExport chirp = FormatChirpCsv(table, language());
        bytes = chirp.bytes;
        leftOut = chirp.leftOut;
        leftOutChannels = int(chirp.leftOut.size());
        if (chirp.lockoutChannels > 0)
            leftOut << Tr(Texts::exportLockoutLost, language()).arg(chirp.lockoutChannels);
    } else {
        bytes = FormatChannelCsv(table);
    }
    QString error;
    if (!WriteFileSafely(choice.path, bytes, &error)) {
        // The old file, if any, is untouched.
        ShowMessage(this, MsgIcon::Critical, MsgButtons::Ok, m_settings.softName, error, language());
        return;
    }
    const QString shownPath = EscapeOutsideText(QDir::toNativeSeparators(choice.path));
    const QString count = QString::number(countChannels(m_channelPage->cellTexts()) - leftOutChannels);
    const QString summary = leftOutChannels == 0
                                ? Tr(Texts::statusExported, language()).arg(shownPath, count)
                                : Tr(Texts::statusExportLeftOut, language())
                                      .arg(shownPath, count, QString::number(leftOutChannels));
    reportChannelList(Texts::exportCaption, Texts::exportReportNotes, summary, leftOut);
}

void MainWindow::onBackups()
{
    BackupsDialog backups(m_paths.backupFolder, m_settings.language(), this);
    if (backups.exec() == QDialog::Accepted)
        openBackup(backups.chosenPath());
}

bool MainWindow::openBackup(const QString &path)
{
    if (!openPath(path, false))
        return false;
    m_currentFile.clear();
    return true;
}

void MainWindow::onCompare()
{
    CommitEdits();
    const QString path = chooseOpenPath();
    if (path.isEmpty())
        return;
    CompareDialog::Run(m_radioData, path, m_settings.language(), m_settings.softName, this);
}

void MainWindow::reportTransfer(const BiText &result, const QString &argument, const TransferReport &transfer)
{
    QString text = Tr(result, language());
    if (!argument.isNull())
        text = text.arg(argument);
    if (!transfer.notice.isEmpty())
        text += QStringLiteral("; ") + transfer.notice;
    report(text);
}

void MainWindow::onExit()
{
    close();
}

bool MainWindow::transferSetup(TransferSetup *setup)
{
    setup->language = language();
    setup->caption = m_settings.softName;
    setup->device = ResolvePortDevice(QString::number(m_settings.comPortNo), m_settings.portDevices);
    setup->entryString = m_settings.entryString;
    setup->backupFolder = m_settings.backups ? m_paths.backupFolder : QString();
    setup->verifyWrite = m_settings.verifyWrite;
    if (setup->device.isEmpty()) {
        ShowMessage(this, MsgIcon::Exclamation, MsgButtons::Ok, m_settings.softName,
                    QStringLiteral("Invalid port number: %1").arg(m_settings.comPortNo), language());
        return false;
    }
    return true;
}

void MainWindow::onRead()
{
    if (!maybeSave())
        return;
    CommitEdits();
    resyncState();
    offerFoundPort();
    // The radio's rows go into a copy of the image (rows 0 and 1 are never read
    // from a radio); only a read that completes replaces the image, so a failed
    // or cancelled one leaves the editor exactly as it was.
    RadioData read = m_radioData;
    TransferSetup setup;
    if (!transferSetup(&setup))
        return;
    const TransferReport transfer = TransferWindow::Run(read, CloneDirection::Read, setup, this);
    if (transfer.outcome != TransferOutcome::Completed) {
        reportTransfer(Texts::statusReadStopped, QString(), transfer);
        return;
    }
    m_radioData = read;
    DecodeBandLimits(m_radioData, m_bands);
    RefreshData();
    recordStep({Tr(Texts::stepRead, Language::Chinese), Tr(Texts::stepRead, Language::English)});
    reportTransfer(Texts::statusReadDone, QString::number(countChannels(m_channelPage->cellTexts())), transfer);
}

void MainWindow::onWrite()
{
    CommitEdits();
    resyncState();
    offerFoundPort();
    TransferSetup setup;
    if (!transferSetup(&setup))
        return;
    const TransferReport transfer = TransferWindow::Run(m_radioData, CloneDirection::Write, setup, this);
    m_settings.verifyWrite = transfer.verifyWrite;
    switch (transfer.outcome) {
    case TransferOutcome::Completed:
        reportTransfer(Texts::statusWriteDone, QString(), transfer);
        break;
    case TransferOutcome::VerifyFailed:
        reportTransfer(Texts::statusVerifyFailed, QString(), transfer);
        break;
    case TransferOutcome::Stopped:
        ShowMessage(this, MsgIcon::Exclamation, MsgButtons::Ok, m_settings.softName,
                    Tr(Texts::writeIncomplete, language()), language());
        reportTransfer(Texts::statusWriteStopped, QString(), transfer);
        break;
    case TransferOutcome::NotStarted:
    case TransferOutcome::PortError:
        reportTransfer(Texts::statusReady, QString(), transfer);   // nothing was sent
        break;
    }
}

QList<FoundPort> MainWindow::foundPorts() const
{
    return FindSerialPorts();
}

void MainWindow::onPort()
{
    PortDialog portDialog(m_settings.language(), m_settings.comPortNo, m_settings.portDevices,
                    [this] { return foundPorts(); }, this);
    if (portDialog.exec() != QDialog::Accepted)
        return;
    m_settings.comPortNo = portDialog.ComPortNo();
    storePortDevices(portDialog.assignedDevices());
}

void MainWindow::storePortDevices(const PortDeviceMap &devices)
{
    if (devices.isEmpty())
        return;
    for (auto it = devices.cbegin(); it != devices.cend(); ++it)
        m_settings.portDevices[it.key()] = it.value();
    // At once, so that fmcps-cli and the next start find the port too.
    QString reason;
    if (!SavePortDevices(devices, m_paths.settingsFile, &reason))
        ShowMessage(this, MsgIcon::Exclamation, MsgButtons::Ok, m_settings.softName,
                    Tr(Texts::settingsNotSaved, language()).arg(reason), language());
}

void MainWindow::offerFoundPort()
{
    const int number = m_settings.comPortNo;
    if (number < FirstPortNumber)
        return;   // no port at all: the transfer window says so
    const PortInfo chosen = DescribePort(number, m_settings.portDevices);
    if (chosen.present)
        return;
    const std::optional<FoundPort> sole = SoleUsbPort(foundPorts());
    if (!sole)
        return;
    // Declined, the transfer window opens on the chosen port all the same and
    // says what is wrong with it.
    const QString question =
        Tr(Texts::portOffer, language()).arg(number).arg(chosen.device, DescribeFoundPort(*sole));
    if (ShowMessage(this, MsgIcon::Question, MsgButtons::OkCancel, m_settings.softName, question, language())
        == MsgResult::Ok)
        storePortDevices({{number, sole->device}});
}

void MainWindow::openMemoryMap()
{
    // The image as it is: pending edits are not committed first, and nothing
    // is redrawn afterwards.
    MemoryMapEditor memoryMap(m_radioData, this);
    if (memoryMap.exec() == QDialog::Accepted)
        recordStep({Tr(Texts::stepMemoryMap, Language::Chinese), Tr(Texts::stepMemoryMap, Language::English)});
}

void MainWindow::onUndo()
{
    // An edit still open in a cell is a step of its own, undone first.
    m_channelPage->CommitCellEdit();
    if (!m_undoStack->canUndo())
        return;
    const QString step = m_undoStack->undoText();
    m_undoStack->undo();
    report(Texts::statusUndone, step);
}

void MainWindow::onRedo()
{
    m_channelPage->CommitCellEdit();
    if (!m_undoStack->canRedo())
        return;
    const QString step = m_undoStack->redoText();
    m_undoStack->redo();
    report(Texts::statusRedone, step);
}

bool MainWindow::copySelection()
{
    m_channelPage->CommitCellEdit();
    const QString text = m_channelPage->copySelectedChannels();
    if (text.isEmpty()) {
        report(Texts::statusNothingToCopy);
        return false;
    }
    QGuiApplication::clipboard()->setText(text);
    // Header line plus one line per channel.
    report(Texts::statusCopied, QString::number(text.count(QLatin1Char('\n')) - 1));
    return true;
}

void MainWindow::onCopy()
{
    copySelection();
}

void MainWindow::onCut()
{
    if (copySelection())
        m_channelPage->eraseSelectedChannels();
}

void MainWindow::onPaste()
{
    QString error;
    if (!m_channelPage->pasteChannels(QGuiApplication::clipboard()->text(), &error) && !error.isEmpty())
        ShowMessage(this, MsgIcon::Exclamation, MsgButtons::Ok, m_settings.softName, error, language());
}

void MainWindow::onDeleteChannels()
{
    m_channelPage->eraseSelectedChannels();
}

void MainWindow::onInsertRow()
{
    m_channelPage->CommitCellEdit();
    m_channelPage->InsertChannelRow();
}

void MainWindow::onRemoveRow()
{
    m_channelPage->CommitCellEdit();
    m_channelPage->DeleteChannelRow();
}

void MainWindow::onSelectAll()
{
    m_channelPage->selectRows(1, 99);
}

void MainWindow::onChinese()
{
    switchLanguage(Language::Chinese);
}

void MainWindow::onEnglish()
{
    switchLanguage(Language::English);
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
    CommitEdits();
    m_settings.setLanguage(language);
    showLanguageMarks();
    DisplayLang();
    // ...and read them back in the new language's words.
    RefreshData();
    resyncState();
    updateCaption();
}

void MainWindow::onToolBar()
{
    miToolBar->toggle();
}

void MainWindow::onStatusBar()
{
    miStatusBar->toggle();
}

void MainWindow::onAbout()
{
    AboutBox about(m_settings.language(), this);
    about.exec();
}

void MainWindow::onToolClick(const QString &toolName)
{
    using Command = void (MainWindow::*)();
    const std::pair<const char *, Command> commands[] = {
        {"mi新建(N)", &MainWindow::onNew},  {"mi打开(O)", &MainWindow::onOpen},
        {"mi读频(R)", &MainWindow::onRead}, {"mi写频(W)", &MainWindow::onWrite}, {"mi关于", &MainWindow::onAbout},
    };
    // An error inside a command ends it silently.
    try {
        if (toolName == QStringLiteral("mi保存(S)")) {
            onSave();
            return;
        }
        for (const auto &[name, command] : commands) {
            if (toolName == QString::fromUtf8(name)) {
                (this->*command)();
                return;
            }
        }
    } catch (const std::exception &) {
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Unsaved changes are never dropped without asking; Cancel keeps the
    // window open. Lang and Port are written once, when the window really
    // closes; settings that cannot be written are reported, once, rather than
    // lost unnoticed.
    if (!maybeSave()) {
        event->ignore();
        return;
    }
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
            QTimer::singleShot(0, this, &MainWindow::updateLockIndicators);
    }
    return QMainWindow::eventFilter(watched, event);
}
