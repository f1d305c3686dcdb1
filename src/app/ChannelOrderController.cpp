/*
 * Connects the move and sort actions to the channel page. moveUp and moveDown pass a step of -1 or
 * +1 to move, and sort asks the page to order the channels by receive frequency. Each method only
 * reports in the status line what the page answered.
 */
#include "app/ChannelOrderController.h"

#include "app/Editor.h"
#include "channels/ui/ChannelPage.h"

ChannelOrderController::ChannelOrderController(Editor &editor, AppSettings &settings, QWidget *window)
    : Controller(editor, settings, window)
{
    moveUpAction = addAction("moveUpAction", Texts::editMoveUp, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up),
                             &ChannelOrderController::moveUp);
    moveDownAction = addAction("moveDownAction", Texts::editMoveDown,
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), &ChannelOrderController::moveDown);
    sortAction = addAction("sortAction", Texts::editSort, {}, &ChannelOrderController::sort);
    addChannelActions({moveUpAction, moveDownAction, sortAction});
}

void ChannelOrderController::move(int step)
{
    // The page answers false when no row moved, and the status line then says so instead of
    // staying silent.
    if (!m_editor.channelPage()->moveSelectedRows(step))
        report(Texts::statusNothingMoved);
}

void ChannelOrderController::sort()
{
    bool moved = false;
    // `moved` comes back through the pointer. The returned count of channels is shown only when
    // something actually moved.
    const int channels = m_editor.channelPage()->sortByReceiveFrequency(&moved);
    if (moved)
        report(Texts::statusSorted, QString::number(channels));
    else
        report(Texts::statusInOrder);
}
