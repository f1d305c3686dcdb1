#pragma once

#include "app/ActionTexts.h"
#include "foundation/AppSettings.h"
#include "foundation/Language.h"
#include "foundation/Texts.h"

#include <QList>
#include <QMainWindow>
#include <memory>

class BackupController;
struct Bands;
class ChannelListController;
class ChannelOrderController;
class ChannelPlanController;
class ChannelPage;
class Controller;
class DocumentFile;
class EditController;
class EditHistory;
class GuideController;
class Editor;
class FindController;
class LockKeyPanels;
class PrintController;
class RecoveryController;
class LiveStatus;
class QLabel;
class QTabWidget;
class RepeaterController;
class QToolBar;
class RadioData;
class SettingsPage;
class StartupImages;
class TransferController;
class UserChoices;

// The program's one top-level window. It builds the menus, the toolbar "barTool"
// (whose tools trigger the menus' actions), the tabs with the channel grid
// (tab 0) and the function settings page (tab 1), and the status bar; and it
// wires the parts that do the work:
//
// - the Editor: the memory image, the band limits and the two pages, with the
//   history that every change of the document goes through;
// - DocumentFile: the current file, loading, saving, recent files and the
//   question before unsaved changes are discarded;
// - one controller per feature, each owning its actions: the Edit menu, the
//   order of the channels (move, sort), the repeater and tone helpers, find,
//   the channel lists (CSV), backups and compare, and the transfers to the
//   radio; and crash recovery, which keeps unsaved changes in a recovery file.
//
// The window itself keeps the language, the view toggles, the about box, the
// hidden memory map (Ctrl+Shift+Alt+M), the caption and the settings written
// at exit. Widgets and actions carry object names ("readAction", "pageTabs",
// "statusText"...), by which the tests find them.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // `paths` names the settings file written at exit and the factory image
    // that start-up and New load. `choices` answers the file dialogs and finds
    // the serial ports; null: the real dialogs and the machine's ports.
    MainWindow(const AppSettings &settings, const AppPaths &paths, UserChoices *choices = nullptr,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    Editor *editor() const { return m_editor.get(); }
    EditHistory *history() const;
    DocumentFile *document() const { return m_document; }
    RecoveryController *recovery() const { return m_recovery; }
    RadioData &radioData();
    Bands &bands();
    ChannelPage *channelPage() const;
    SettingsPage *settingsPage() const;
    const AppSettings &settings() const { return m_settings; }
    Language language() const { return m_settings.language(); }
    // The path Save writes to; empty when none.
    QString currentFile() const;
    // True while the memory holds changes that are not saved.
    bool isModified() const;

    // Every fixed text of the window in the current language, then the pages'.
    void DisplayLang();

    // Start-up, once the window shows: offers the unsaved changes that an
    // instance which did not end normally left behind; then opens `file` when
    // one is given (asking first when a restored document holds changes).
    void startWith(const QString &file);

protected:
    // The hidden service window (Ctrl+Shift+Alt+M), modal, on the image as it is.
    virtual void openMemoryMap();

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolBar(StartupImages &images);
    void buildPages();
    void buildStatusBar();
    void placeWindow();
    void switchLanguage(Language language);
    void showLanguageMarks();
    void updateCaption();
    void updateToolTips();
    void showAbout();

    AppSettings m_settings;
    AppPaths m_paths;
    std::unique_ptr<UserChoices> m_realChoices;   // when the caller gives none
    std::unique_ptr<Editor> m_editor;
    DocumentFile *m_document = nullptr;
    EditController *m_edit = nullptr;
    ChannelOrderController *m_channelOrder = nullptr;
    RepeaterController *m_repeater = nullptr;
    FindController *m_find = nullptr;
    ChannelListController *m_channelLists = nullptr;
    ChannelPlanController *m_channelPlans = nullptr;
    BackupController *m_backups = nullptr;
    TransferController *m_transfers = nullptr;
    PrintController *m_print = nullptr;   // File > Print..., Print Preview..., Export PDF...
    GuideController *m_guide = nullptr;   // Help > User Guide (F1)
    RecoveryController *m_recovery = nullptr;
    QList<Controller *> m_controllers;

    // A toolbar tool: its caption stays in both languages; its tooltip is
    // `tip` in the current language with the command's shortcut.
    struct Tool
    {
        QAction *tool;
        QAction *command;
        const BiText *tip;
    };
    QList<Tool> m_tools;

    ActionTexts m_texts;   // the menus and the window's own actions
    QAction *m_exitAction = nullptr;
    QAction *m_chineseAction = nullptr;
    QAction *m_englishAction = nullptr;
    QAction *m_toolBarAction = nullptr;
    QAction *m_statusBarAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QToolBar *m_toolBar = nullptr;
    QTabWidget *m_pageTabs = nullptr;
    LiveStatus *m_statusText = nullptr;
    LockKeyPanels *m_lockPanels = nullptr;
    bool m_settingsSaved = false;
};
