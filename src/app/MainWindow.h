#pragma once

#include "app/EditStep.h"
#include "channels/ChannelImport.h"
#include "data/Bands.h"
#include "data/RadioData.h"
#include "foundation/AppSettings.h"
#include "foundation/Texts.h"
#include "link/FoundPorts.h"
#include "link/PortNames.h"

#include <QMainWindow>

class ChannelPage;
class GuideController;
class PrintController;
struct TransferSetup;
struct TransferReport;
class SettingsPage;
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class QUndoStack;

// The program's one top-level window: menus, the toolbar "barTool", the tabs
// with the channel grid (tab 0) and the function settings page (tab 1), and the
// status bar. It owns what the program works on (the memory image, the band
// limits that judge its frequencies, the settings and the current file) and
// hands each page and dialog the part it needs.
//
// It also keeps the document's history: every change the user makes (a typed
// cell, a tone, Del, Add, a setting, the band, the memory map, a paste, a Read)
// is one undo step, the caption shows the file and a "*" while the memory has
// changes not saved, and New, Open, Read and closing ask before they discard
// such changes.
//
// The load sequence runs in the constructor: caption, band entries, check
// marks, channel grid layout, texts, then the default data file.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // `paths` names the settings file written at exit and the factory image
    // that start-up and New load.
    MainWindow(const AppSettings &settings, const AppPaths &paths, QWidget *parent = nullptr);
    ~MainWindow() override;

    RadioData &radioData() { return m_radioData; }
    Bands &bands() { return m_bands; }
    const AppSettings &settings() const { return m_settings; }
    Language language() const { return m_settings.language(); }
    // The path Save writes to; empty when none.
    QString currentFile() const { return m_currentFile; }
    ChannelPage *channelPage() const { return m_channelPage; }
    SettingsPage *settingsPage() const { return m_settingsPage; }
    QUndoStack *undoStack() const { return m_undoStack; }
    // True while the memory holds changes that are not saved.
    bool isModified() const;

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
    // LoadDataFile of the factory image radio.dat.
    bool LoadDefaultFile();
    // Commits the edits and writes the image to CurrentFile (atomically); on
    // failure shows the critical box with the reason. Returns success.
    bool SaveDataFile();

    // When the memory has unsaved changes: asks Save, Discard or Cancel.
    // True when the caller may go on (saved, discarded or nothing to save).
    bool maybeSave();

    // Menu and toolbar commands.
    void onNew();
    void onOpen();
    // Open with a chosen path: what File > Open does after its dialog, without
    // asking about unsaved changes (start-up with a file to open).
    bool openFile(const QString &path);
    bool onSave();
    bool onSaveAs();
    // File > Import channels... and Export channels...: the channel table from
    // and to a channel list (CSV) in our layout or the shared one. An import is
    // one undo step; what either leaves out is listed in a dialog.
    void onImportChannels();
    void onExportChannels();
    // File > Backups...: the automatic backups; the one chosen is opened.
    void onBackups();
    // File > Compare with...: the image (pending edits taken) against a chosen file.
    void onCompare();
    // Opens a backup as File > Open would, but with no current file, so that
    // Save asks for a name instead of changing the backup.
    bool openBackup(const QString &path);
    // File > Recent Files: asks about unsaved changes, then opens `path`; a
    // file that is gone leaves the list.
    void openRecent(const QString &path);
    void onExit();
    void onRead();
    void onWrite();
    void onPort();
    void onChinese();
    void onEnglish();
    void onToolBar();
    void onStatusBar();
    void onAbout();
    void onUndo();
    void onRedo();
    void onCut();
    void onCopy();
    void onPaste();
    void onDeleteChannels();
    void onInsertRow();
    void onRemoveRow();
    void onSelectAll();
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
    QAction *miImportChannels = nullptr;
    QAction *miExportChannels = nullptr;
    QMenu *recentMenu = nullptr;          // File > Recent Files
    QAction *miBackups = nullptr;
    QAction *miCompare = nullptr;
    QAction *miExit = nullptr;
    QMenu *editMenu = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *cutAction = nullptr;
    QAction *copyAction = nullptr;
    QAction *pasteAction = nullptr;
    QAction *deleteChannelsAction = nullptr;
    QAction *insertRowAction = nullptr;
    QAction *removeRowAction = nullptr;
    QAction *selectAllAction = nullptr;
    QAction *undoTool = nullptr;          // the toolbar's undo and redo
    QAction *redoTool = nullptr;
    QMenu *miEdit = nullptr;              // the Program menu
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
    QMenu *channelMenu = nullptr;         // the grid's right-click menu

    QToolBar *toolBar = nullptr;          // the band "barTool"
    QWidget *centralPanel = nullptr;      // behind the tabs
    QTabWidget *pageTabs = nullptr;       // tab 0 channels, tab 1 functions
    QLabel *statusText = nullptr;         // panel 1: "准备" / "Ready"
    QLabel *statusCaps = nullptr;         // panel 2: "CAPS"
    QLabel *statusNum = nullptr;          // panel 3: "NUM"
    QLabel *statusScrl = nullptr;         // panel 4: "SCRL"

protected:
    // Where Open and Save As ask the user for a path; empty = cancelled.
    // Tests override these instead of facing a real file dialog.
    virtual QString chooseOpenPath();
    virtual QString chooseSavePath(const QString &initialPath);
    // Where the channel-list commands ask for a file, the same way. The file
    // type chosen for an export says its layout.
    struct ExportChoice
    {
        QString path;
        ChannelLayout layout = ChannelLayout::Fmcps;
    };
    virtual QString chooseImportPath();
    virtual ExportChoice chooseExportPath(const QString &initialPath);
    // The serial ports on the machine, for the port dialog and for the offer
    // of Read and Write; tests give their own.
    virtual QList<FoundPort> foundPorts() const;
    // Where the file dialogs start: the current file's folder, else the
    // user's documents folder.
    QString dialogFolder() const;

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildEditMenu();
    void buildToolBar();
    void buildStatusBar();
    void buildPages();
    void placeWindow();
    void switchLanguage(Language language);
    void showLanguageMarks();
    void updateLockIndicators();
    void updateToolTips();
    void rememberFile(const QString &path);
    void showRecentFiles();
    bool openPath(const QString &path, bool remember);
    // Stores Com numbers given a port in the port dialog or the offer below.
    void storePortDevices(const PortDeviceMap &devices);
    // Before Read and Write: when the chosen Com number leads nowhere and one
    // USB serial port is there, offers to use that one.
    void offerFoundPort();
    void updateCaption();
    void updateEditActions();
    void showLoadFailure(const QString &reason);
    // The result of an import or export in the status bar and, when something
    // was left out, in the report dialog with one line each.
    void reportChannelList(const BiText &caption, const BiText &intro, const QString &summary,
                           const QStringList &lines);
    // What the transfer window needs, from the settings: false (with the
    // reason shown) when the chosen port number leads nowhere.
    bool transferSetup(TransferSetup *setup);
    // Puts the selected channels on the clipboard; false when they hold none.
    bool copySelection();
    void report(const QString &text);
    void report(const BiText &text, const QString &argument = QString());

    // The undo history: the state now, a step from the last state to it, the
    // state a step puts back, and a fresh start of the history.
    EditStep::State captureState() const;
    void recordStep(const DualText &name);
    void applyState(const EditStep::State &state);
    void restartHistory();
    // After a commit that changed no content (save, write, language switch):
    // the last state becomes the state now, without a step.
    void resyncState();
    // The result of a transfer in the status bar, with the transfer window's
    // notice (the backup, a write left unverified).
    void reportTransfer(const BiText &result, const QString &argument, const TransferReport &transfer);

    RadioData m_radioData;
    Bands m_bands;
    AppSettings m_settings;
    AppPaths m_paths;
    QString m_currentFile;
    ChannelPage *m_channelPage = nullptr;
    SettingsPage *m_settingsPage = nullptr;
    QUndoStack *m_undoStack = nullptr;
    EditStep::State m_lastState;
    QTimer *m_lockTimer = nullptr;
    bool m_settingsSaved = false;
    PrintController *m_print = nullptr;   // File > Print..., Print Preview..., Export PDF...
    GuideController *m_guide = nullptr;   // Help > User Guide (F1)
};
