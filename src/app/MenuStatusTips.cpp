/*
 * Sets the status-bar tip of each named action of the window in the given language, then the tip
 * of the item standing for the submenu named recentMenu. A fixed table pairs object names with
 * bilingual texts. Each name is looked up among all the window's children, so the actions must
 * already exist with these names when this runs. A later call with the other language overwrites
 * every tip.
 */
#include "app/MenuStatusTips.h"

#include "foundation/Texts.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void ApplyMenuStatusTips(QWidget &window, Language language)
{
    // Each entry pairs an action's object name with its bilingual tip; the names must match the
    // object names the window and controllers give their actions.
    const struct
    {
        const char *name;
        const BiText *tip;
    } tips[] = {
        {"newAction", &Texts::statusTipNew},
        {"openAction", &Texts::statusTipOpen},
        {"saveAction", &Texts::statusTipSave},
        {"saveAsAction", &Texts::statusTipSaveAs},
        {"importChannelsAction", &Texts::statusTipImportChannels},
        {"exportChannelsAction", &Texts::statusTipExportChannels},
        {"backupsAction", &Texts::statusTipBackups},
        {"compareAction", &Texts::statusTipCompare},
        {"exitAction", &Texts::statusTipExit},
        {"undoAction", &Texts::statusTipUndo},
        {"redoAction", &Texts::statusTipRedo},
        {"cutAction", &Texts::statusTipCut},
        {"copyAction", &Texts::statusTipCopy},
        {"pasteAction", &Texts::statusTipPaste},
        {"deleteChannelsAction", &Texts::statusTipDeleteChannels},
        {"insertRowAction", &Texts::statusTipInsertRow},
        {"removeRowAction", &Texts::statusTipRemoveRow},
        {"selectAllAction", &Texts::statusTipSelectAll},
        {"insertPlanAction", &Texts::statusTipInsertPlan},
        {"moveUpAction", &Texts::statusTipMoveUp},
        {"moveDownAction", &Texts::statusTipMoveDown},
        {"sortAction", &Texts::statusTipSort},
        {"transmitOffsetAction", &Texts::statusTipTransmitOffset},
        {"sameToneAction", &Texts::statusTipSameTone},
        {"clearTonesAction", &Texts::statusTipClearTones},
        {"findAction", &Texts::statusTipFind},
        {"findNextAction", &Texts::statusTipFindNext},
        {"findPreviousAction", &Texts::statusTipFindPrevious},
        {"readAction", &Texts::statusTipRead},
        {"writeAction", &Texts::statusTipWrite},
        {"portAction", &Texts::statusTipPort},
        {"chineseAction", &Texts::statusTipChinese},
        {"englishAction", &Texts::statusTipEnglish},
        {"toolBarAction", &Texts::statusTipToolBar},
        {"statusBarAction", &Texts::statusTipStatusBar},
        {"aboutAction", &Texts::statusTipAbout},
    };
    for (const auto &[name, tip] : tips) {
        // A missing item is a renamed one: the tip would silently be lost.
        auto *action = window.findChild<QAction *>(QString::fromLatin1(name));
        // In debug builds an unmatched name stops the program with that name in the message; when
        // Q_ASSERT_X is compiled out, the tip is only skipped below.
        Q_ASSERT_X(action, "ApplyMenuStatusTips", name);
        if (action)
            action->setStatusTip(Tr(*tip, language));
    }
    // The submenu may be absent, in which case it gets no tip; the tip goes on menuAction(), the
    // item that stands for the submenu in its parent menu.
    if (auto *recent = window.findChild<QMenu *>(QStringLiteral("recentMenu")))
        recent->menuAction()->setStatusTip(Tr(Texts::statusTipRecent, language));
}
