#include "app/FrmMain.h"

#include "foundation/Texts.h"
#include "app/FrmAbout.h"
#include "app/LockKeys.h"
#include "widgets/MessageBox.h"
#include "widgets/Twips.h"
#include "channels/ui/ChannelPage.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "foundation/Language.h"
#include "link/ui/FrmClone.h"
#include "link/ui/FrmPort.h"
#include "settings/ui/SettingsPage.h"
#include "tools/ui/FrmMemoryMap.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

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
};
constexpr ToolDef Tools[] = {
    {"mi新建(N)", "新建(&N)", QStyle::SP_FileIcon},
    {"mi打开(O)", "打开(&O)", QStyle::SP_DialogOpenButton},
    {"mi保存(S)", "保存(&S)", QStyle::SP_DialogSaveButton},
    {"", "", QStyle::SP_CustomBase},
    {"mi读频(R)", "读频(&R)", QStyle::SP_ArrowDown},
    {"mi写频(W)", "写频(&W)", QStyle::SP_ArrowUp},
    {"", "", QStyle::SP_CustomBase},
    {"mi关于", "关于...", QStyle::SP_MessageBoxInformation},
};

const QString DataFileFilter = QStringLiteral("Channel Data (*.dat)");

// Window, tab control and panel sizes in twips.
constexpr int WindowWidthTwips = 14010;
constexpr int WindowHeightTwips = 9060;
constexpr int TabLeftTwips = 120;
constexpr int TabTopTwips = 120;
constexpr int TabWidthTwips = 13725;
constexpr int TabHeightTwips = 8145;

// How often the lock-key indicators are brought up to date.
constexpr int LockPollMs = 300;

} // namespace

FrmMain::FrmMain(const AppSettings &settings, const AppPaths &paths, QWidget *parent)
    : QMainWindow(parent), m_settings(settings), m_paths(paths)
{
    InitResources();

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
    setWindowTitle(m_settings.softName);
    m_currentFile.clear();
    m_settingsPage->AddBandEntries();
    miStatusBar->setChecked(true);
    miToolBar->setChecked(true);
    showLanguageMarks();
    m_channelPage->SetupChannelGrid();
    DisplayLang();
    placeWindow(); // sized once the bars carry their texts
    LoadDefaultFile();
}

FrmMain::~FrmMain()
{
    qApp->removeEventFilter(this);
}

int FrmMain::curRow() const
{
    return m_channelPage->curRow();
}

int FrmMain::curCol() const
{
    return m_channelPage->curCol();
}

void FrmMain::buildMenus()
{
    QMenuBar *bar = menuBar();

    miFile = bar->addMenu(QString());
    miNew = miFile->addAction(QString(), this, &FrmMain::onNew);
    miNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    miOpen = miFile->addAction(QString(), this, &FrmMain::onOpen);
    miOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    miSave = miFile->addAction(QString(), this, &FrmMain::onSave);
    miSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    miSaveAs = miFile->addAction(QString(), this, &FrmMain::onSaveAs);
    miFile->addSeparator();
    miExit = miFile->addAction(QString(), this, &FrmMain::onExit);

    miEdit = bar->addMenu(QString());
    miRead = miEdit->addAction(QString(), this, &FrmMain::onRead);
    miRead->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    miWrite = miEdit->addAction(QString(), this, &FrmMain::onWrite);
    miWrite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));

    miComPort = bar->addMenu(QString());
    miPort = miComPort->addAction(QString(), this, &FrmMain::onPort);

    miLang = bar->addMenu(QString());
    miChinese = miLang->addAction(QString(), this, &FrmMain::onChinese);
    miChinese->setCheckable(true);
    miEnglish = miLang->addAction(QString(), this, &FrmMain::onEnglish);
    miEnglish->setCheckable(true);

    miView = bar->addMenu(QString());
    miToolBar = miView->addAction(QString());
    miToolBar->setCheckable(true);
    miStatusBar = miView->addAction(QString());
    miStatusBar->setCheckable(true);

    miHelp = bar->addMenu(QString());
    miAbout = miHelp->addAction(QString(), this, &FrmMain::onAbout);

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

void FrmMain::buildToolBar()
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
    }
    connect(toolBar, &QToolBar::actionTriggered, this,
            [this](QAction *action) { onToolClick(action->objectName()); });
    addToolBar(Qt::TopToolBarArea, toolBar);
    // The main window's own context menu would hide the toolbar behind the
    // menu's back; Tool Bar in the View menu is the one switch.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void FrmMain::buildPages()
{
    centralPanel = new QWidget(this);
    centralPanel->setObjectName(QStringLiteral("centralPanel"));
    setCentralWidget(centralPanel);

    // The tab control keeps its size; only the panel behind it follows the window.
    pageTabs = new QTabWidget(centralPanel);
    pageTabs->setObjectName(QStringLiteral("pageTabs"));
    pageTabs->setGeometry(twips(TabLeftTwips), twips(TabTopTwips), twips(TabWidthTwips), twips(TabHeightTwips));

    m_channelPage = new ChannelPage(m_radioData, m_bands);
    m_settingsPage = new SettingsPage(m_radioData, m_bands);
    pageTabs->addTab(m_channelPage, QString());
    pageTabs->addTab(m_settingsPage, QString());
    pageTabs->setCurrentIndex(0);

    // A picked band first stores the rows as shown, under the old limits.
    connect(m_settingsPage, &SettingsPage::bandChoiceStarting, m_channelPage, &ChannelPage::StoreAllChannels);
}

void FrmMain::buildStatusBar()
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
    connect(m_lockTimer, &QTimer::timeout, this, &FrmMain::updateLockIndicators);
    if (LockKeyState(LockKey::Caps) || LockKeyState(LockKey::Num) || LockKeyState(LockKey::Scroll))
        m_lockTimer->start();
}

void FrmMain::placeWindow()
{
    // The designed outer size; grown where the style's menu, toolbar and
    // status bar are taller than the designed 377 twips, so that the tab
    // control is never cut.
    const int needed = menuBar()->sizeHint().height() + toolBar->sizeHint().height()
                       + twips(TabTopTwips + TabHeightTwips + TabTopTwips) + statusBar()->sizeHint().height();
    const QSize size(twips(WindowWidthTwips), std::max(twips(WindowHeightTwips), needed));
    resize(size);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

void FrmMain::updateLockIndicators()
{
    const std::pair<QLabel *, LockKey> indicators[] = {
        {statusCaps, LockKey::Caps}, {statusNum, LockKey::Num}, {statusScrl, LockKey::Scroll}};
    for (const auto &[label, key] : indicators) {
        // Plain while on; dimmed while off or when the platform cannot tell.
        label->setEnabled(LockKeyState(key).value_or(false));
    }
}

void FrmMain::showLanguageMarks()
{
    const bool chinese = (m_settings.language() == Language::Chinese);
    miChinese->setChecked(chinese);
    miEnglish->setChecked(!chinese);
}

void FrmMain::DisplayLang()
{
    const Language lang = m_settings.language();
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
    miToolBar->setText(Tr(Texts::miToolBar, lang));
    miStatusBar->setText(Tr(Texts::miStatusBar, lang));
    miView->setTitle(Tr(Texts::miView, lang));
    miWrite->setText(Tr(Texts::miWrite, lang));
    miLang->setTitle(Tr(Texts::miLang, lang));
    miChinese->setText(Tr(Texts::miChinese, lang));
    miEnglish->setText(Tr(Texts::miEnglish, lang));
    statusText->setText(Tr(Texts::statusReady, lang));
    m_channelPage->setLanguage(lang);
    m_settingsPage->setLanguage(lang);
    m_channelPage->DisplayTexts();
    pageTabs->setTabText(0, Tr(Texts::tabChannels, lang));
    pageTabs->setTabText(1, Tr(Texts::tabFunctions, lang));
    m_settingsPage->DisplaySet();
}

void FrmMain::CommitEdits()
{
    m_channelPage->CommitCellEdit();
    m_settingsPage->StoreSet();
    m_channelPage->StoreAllChannels();
}

void FrmMain::RefreshData()
{
    m_settingsPage->LoadSet();
    m_channelPage->ShowAllChannels();
}

void FrmMain::showLoadFailure(const QString &reason)
{
    ShowMessage(this, MsgIcon::Critical, MsgButtons::Ok, m_settings.softName, reason);
}

bool FrmMain::LoadDataFile(const QString &path)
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

bool FrmMain::LoadDefaultFile()
{
    return LoadDataFile(m_paths.factoryImage);
}

bool FrmMain::SaveDataFile()
{
    CommitEdits();
    QString reason;
    if (!::SaveDataFile(m_currentFile, m_radioData, &reason)) {
        // The old file is untouched: the save replaces it only when complete.
        ShowMessage(this, MsgIcon::Critical, MsgButtons::Ok, m_settings.softName, reason);
        return false;
    }
    return true;
}

void FrmMain::onNew()
{
    m_channelPage->CommitCellEdit();
    LoadDefaultFile();
}

QString FrmMain::chooseOpenPath()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(DataFileFilter);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString FrmMain::chooseSavePath(const QString &initialPath)
{
    QFileDialog dialog(this);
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

void FrmMain::onOpen()
{
    m_channelPage->CommitCellEdit();
    const QString path = chooseOpenPath();
    if (path.isEmpty())
        return;
    m_currentFile = path;
    LoadDataFile(path);
}

bool FrmMain::openFile(const QString &path)
{
    m_channelPage->CommitCellEdit();
    m_currentFile = QFileInfo(path).absoluteFilePath();
    return LoadDataFile(m_currentFile);
}

void FrmMain::onSave()
{
    if (m_currentFile.isEmpty())
        onSaveAs();
    else
        SaveDataFile();
}

void FrmMain::onSaveAs()
{
    m_channelPage->CommitCellEdit();
    const QString path = chooseSavePath(m_currentFile);
    if (path.isEmpty())
        return;
    m_currentFile = path;
    SaveDataFile();
}

void FrmMain::onExit()
{
    close();
}

void FrmMain::onRead()
{
    CommitEdits();
    FrmClone::Run(m_radioData, CloneDirection::Read, m_settings, this);
    // Whatever the outcome (completed, failed, cancelled, never started) the
    // image may hold rows from the radio: show it.
    DecodeBandLimits(m_radioData, m_bands);
    RefreshData();
}

void FrmMain::onWrite()
{
    CommitEdits();
    FrmClone::Run(m_radioData, CloneDirection::Write, m_settings, this);
}

void FrmMain::onPort()
{
    FrmPort frmPort(m_settings.language(), m_settings.comPortNo, m_settings.portDevices, this);
    if (frmPort.exec() == QDialog::Accepted)
        m_settings.comPortNo = frmPort.ComPortNo();
}

void FrmMain::openMemoryMap()
{
    // The image as it is: pending edits are not committed first, and nothing
    // is redrawn afterwards.
    FrmMemoryMap memoryMap(m_radioData, this);
    memoryMap.exec();
}

void FrmMain::onChinese()
{
    switchLanguage(Language::Chinese);
}

void FrmMain::onEnglish()
{
    switchLanguage(Language::English);
}

void FrmMain::switchLanguage(Language language)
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
}

void FrmMain::onToolBar()
{
    miToolBar->toggle();
}

void FrmMain::onStatusBar()
{
    miStatusBar->toggle();
}

void FrmMain::onAbout()
{
    FrmAbout about(m_settings.language(), this);
    about.exec();
}

void FrmMain::onToolClick(const QString &toolName)
{
    using Command = void (FrmMain::*)();
    const std::pair<const char *, Command> commands[] = {
        {"mi新建(N)", &FrmMain::onNew},  {"mi打开(O)", &FrmMain::onOpen},  {"mi保存(S)", &FrmMain::onSave},
        {"mi读频(R)", &FrmMain::onRead}, {"mi写频(W)", &FrmMain::onWrite}, {"mi关于", &FrmMain::onAbout},
    };
    for (const auto &[name, command] : commands) {
        if (toolName == QString::fromUtf8(name)) {
            // An error inside the command ends it silently.
            try {
                (this->*command)();
            } catch (const std::exception &) {
            }
            return;
        }
    }
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    // Closing is never refused and saves nothing but Lang and Port.
    if (!m_settingsSaved) {
        m_settingsSaved = true;
        SaveSettings(m_settings, m_paths.settingsFile);
    }
    event->accept();
}

bool FrmMain::eventFilter(QObject *watched, QEvent *event)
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
            QTimer::singleShot(0, this, &FrmMain::updateLockIndicators);
    }
    return QMainWindow::eventFilter(watched, event);
}
