#include "app/MenuStatusTips.h"

#include "app/MainWindow.h"
#include "foundation/Texts.h"

#include <QAction>
#include <QMenu>

#include <utility>

void ApplyMenuStatusTips(MainWindow &window, Language language)
{
    const std::pair<QAction *, const BiText *> tips[] = {
        {window.miNew, &Texts::statusTipNew},
        {window.miOpen, &Texts::statusTipOpen},
        {window.recentMenu->menuAction(), &Texts::statusTipRecent},
        {window.miSave, &Texts::statusTipSave},
        {window.miSaveAs, &Texts::statusTipSaveAs},
        {window.miImportChannels, &Texts::statusTipImportChannels},
        {window.miExportChannels, &Texts::statusTipExportChannels},
        {window.miBackups, &Texts::statusTipBackups},
        {window.miCompare, &Texts::statusTipCompare},
        {window.miExit, &Texts::statusTipExit},
        {window.undoAction, &Texts::statusTipUndo},
        {window.redoAction, &Texts::statusTipRedo},
        {window.cutAction, &Texts::statusTipCut},
        {window.copyAction, &Texts::statusTipCopy},
        {window.pasteAction, &Texts::statusTipPaste},
        {window.deleteChannelsAction, &Texts::statusTipDeleteChannels},
        {window.insertRowAction, &Texts::statusTipInsertRow},
        {window.removeRowAction, &Texts::statusTipRemoveRow},
        {window.selectAllAction, &Texts::statusTipSelectAll},
        {window.miRead, &Texts::statusTipRead},
        {window.miWrite, &Texts::statusTipWrite},
        {window.miPort, &Texts::statusTipPort},
        {window.miChinese, &Texts::statusTipChinese},
        {window.miEnglish, &Texts::statusTipEnglish},
        {window.miToolBar, &Texts::statusTipToolBar},
        {window.miStatusBar, &Texts::statusTipStatusBar},
        {window.miAbout, &Texts::statusTipAbout},
    };
    for (const auto &[action, tip] : tips)
        action->setStatusTip(Tr(*tip, language));
}
