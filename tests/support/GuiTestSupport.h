#pragma once

// Helpers of the window tests (tst_gui_*, which link the widgets): message
// boxes answered from a queue, and acting on a modal window once it shows
// (WhenShown).

#include "WhenShown.h"
#include "widgets/MessageBox.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <deque>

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
