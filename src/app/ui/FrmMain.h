#pragma once

#include "app/AppContext.h"

#include <QMainWindow>

class ChannelPage;
class SettingsPage;
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;

// The program's one top-level window: menus, the toolbar "barTool", the tabs
// with the channel grid (tab 0) and the function settings page (tab 1), and the
// status bar. It owns the AppContext (memory image, band limits, settings,
// current file) that every page and dialog works on.
//
// The load sequence runs in the constructor: caption, band entries, check
// marks, channel grid layout, texts, then the default data file.
class FrmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit FrmMain(const AppSettings &settings, QWidget *parent = nullptr);
    ~FrmMain() override;

    AppContext &context() { return m_context; }
    ChannelPage *channelPage() const { return m_channelPage; }
    SettingsPage *settingsPage() const { return m_settingsPage; }
    // Row 1..99 and column 0..10 of the grid cell whose edit began last.
    int curRow() const;
    int curCol() const;

    // Every pending edit into the image: the open cell editor, the settings
    // page (band limits first), then every channel row with a receive frequency.
    void CommitEdits();
    // The window from the image: the settings page and band list, then the grid.
    void RefreshData();
    // Every fixed text of the window in the current language, then the page's.
    void DisplayLang();

    // Loads a data file into the image and redraws; on failure shows the
    // critical box with the reason and changes nothing. Returns success.
    bool LoadDataFile(const QString &path);
    // LoadDataFile of radio.dat in the program's folder.
    bool LoadDefaultFile();
    // Commits the edits and writes the image to CurrentFile (atomically); on
    // failure shows the critical box with the reason. Returns success.
    bool SaveDataFile();

    // Menu and toolbar commands.
    void onNew();
    void onOpen();
    // Open with a chosen path: what File > Open does after its dialog.
    bool openFile(const QString &path);
    void onSave();
    void onSaveAs();
    void onExit();
    void onRead();
    void onWrite();
    void onPort();
    void onChinese();
    void onEnglish();
    void onToolBar();
    void onStatusBar();
    void onAbout();
    // The hidden service window (Ctrl+Shift+Alt+M), modal, on the image as it is.
    virtual void openMemoryMap();
    // Runs the command of the toolbar tool named `toolName`; other names do nothing.
    void onToolClick(const QString &toolName);

    // Menus and items, named as the program knows them.
    QMenu *miFile = nullptr;
    QAction *miNew = nullptr;
    QAction *miOpen = nullptr;
    QAction *miSave = nullptr;
    QAction *miSaveAs = nullptr;
    QAction *miExit = nullptr;
    QMenu *miEdit = nullptr;
    QAction *miRead = nullptr;
    QAction *miWrite = nullptr;
    QMenu *miComPort = nullptr;
    QAction *miPort = nullptr;
    QMenu *miLang = nullptr;
    QAction *miChinese = nullptr;
    QAction *miEnglish = nullptr;
    QMenu *miView = nullptr;
    QAction *miToolBar = nullptr;
    QAction *miStatusBar = nullptr;
    QMenu *miHelp = nullptr;
    QAction *miAbout = nullptr;

    QToolBar *barTool = nullptr;
    QWidget *Picture1 = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QLabel *statusText = nullptr;                      // panel 1: "准备" / "Ready"
    QLabel *statusCaps = nullptr;                      // panel 2: "CAPS"
    QLabel *statusNum = nullptr;                       // panel 3: "NUM"
    QLabel *statusScrl = nullptr;                      // panel 4: "SCRL"

protected:
    // Where Open and Save As ask the user for a path; empty = cancelled.
    // Tests override these instead of facing a real file dialog.
    virtual QString chooseOpenPath();
    virtual QString chooseSavePath(const QString &initialPath);

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildPages();
    void placeWindow();
    void switchLanguage(uint8_t langMode);
    void showLanguageMarks();
    void updateLockIndicators();
    void showLoadFailure(const QString &reason);

    AppContext m_context;
    ChannelPage *m_channelPage = nullptr;
    SettingsPage *m_settingsPage = nullptr;
    QTimer *m_lockTimer = nullptr;
    bool m_settingsSaved = false;
};
