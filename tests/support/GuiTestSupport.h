#pragma once

// Helpers of the window tests (tst_gui_*, which link the widgets): message
// boxes answered from a queue, and acting on a modal window once it shows.

#include "widgets/MessageBox.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Every message box the code under test shows, answered from a queue.
struct ShownBox
{
    MsgIcon icon;
    MsgButtons buttons;
    QString title;
    QString text;
};
inline QList<ShownBox> g_boxes;
inline std::deque<MsgResult> g_answers;

// The hook for SetMessageBoxHook: records the box; OK boxes are answered OK,
// the others from g_answers (Cancel when it is empty).
inline MsgResult RecordBox(QWidget *, MsgIcon icon, MsgButtons buttons, const QString &title, const QString &text)
{
    g_boxes.append({icon, buttons, title, text});
    if (buttons == MsgButtons::Ok)
        return MsgResult::Ok;
    if (g_answers.empty())
        return MsgResult::Cancel;
    const MsgResult answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

// Acts on the first visible window of type T owned by `owner`, from the event
// loop: the command that opens it is modal and only returns once it closes.
template <typename T>
void whenShown(QWidget *owner, std::function<void(T *)> act)
{
    auto *poll = new QTimer(owner);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, owner, act] {
        T *window = owner->findChild<T *>();
        if (!window || !window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(window);
    });
    poll->start();
}
