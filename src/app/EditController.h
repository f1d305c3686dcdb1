#pragma once

#include "app/Controller.h"

class QMenu;

// The Edit menu: undo and redo of the history (named after their step), and
// the channel commands on the grid's selected rows: cut, copy and paste through
// the clipboard (tab-separated text, which spreadsheets paste into cells, and
// CSV as text/csv), delete the channels, insert or remove a row, select all.
// The grid's right-click menu offers the channel commands too. The channel
// commands act on the grid only while it is shown.
class EditController : public Controller
{
    Q_OBJECT

public:
    EditController(Editor &editor, AppSettings &settings, QWidget *window);

    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *cutAction = nullptr;
    QAction *copyAction = nullptr;
    QAction *pasteAction = nullptr;
    QAction *deleteChannelsAction = nullptr;
    QAction *insertRowAction = nullptr;
    QAction *removeRowAction = nullptr;
    QAction *selectAllAction = nullptr;
    QMenu *channelMenu = nullptr;   // the grid's right-click menu

    void showTexts() override;

private:
    void undo() { takeStep(false); }
    void redo() { takeStep(true); }
    // Undo (back) or redo (forward) one step of the history.
    void takeStep(bool forward);
    void cut();
    void copy();
    void paste();
    void deleteChannels();
    void insertRow();
    void removeRow();
    void selectAll();
    // Puts the selected channels on the clipboard; false when they hold none.
    bool copySelection();
    // Undo and redo name their step and follow the history.
    void showSteps();
};
