#pragma once

#include "app/Controller.h"

// Edit > Move Up, Move Down (Ctrl+Shift+Up, Ctrl+Shift+Down) and Sort Channels
// by Receive Frequency: the selected channels in a new order, whole records
// and all, each one step of the history. Rows dragged by their numbers move
// the same way (the channel page does that by itself).
class ChannelOrderController : public Controller
{
    Q_OBJECT

public:
    ChannelOrderController(Editor &editor, AppSettings &settings, QWidget *window);

    QAction *moveUpAction = nullptr;
    QAction *moveDownAction = nullptr;
    QAction *sortAction = nullptr;

private:
    void moveUp() { move(-1); }
    void moveDown() { move(+1); }
    void move(int step);
    void sort();
};
