#pragma once

#include "app/Controller.h"

// Edit > Find... (Ctrl+F), Find Next (F3) and Find Previous (Shift+F3): a
// frequency by its first digits, in either frequency column, or a tone, typed
// into the find box under the grid. The found cell becomes the current cell;
// the status bar names it, or says that no channel holds what was asked.
class FindController : public Controller
{
    Q_OBJECT

public:
    FindController(Editor &editor, AppSettings &settings, QWidget *window);

    QAction *findAction = nullptr;
    QAction *findNextAction = nullptr;
    QAction *findPreviousAction = nullptr;

private:
    // Ctrl+F: the find box takes the keys, its text selected.
    void showFindBox();
    void findNext() { find(true); }
    void findPrevious() { find(false); }
    void find(bool forward);
};
