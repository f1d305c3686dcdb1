#pragma once

// Helpers of the window tests (tst_gui_*, which link the widgets): message
// boxes recorded and answered from a queue, widgets and actions found by their
// object names, and acting on a modal window once it shows (WhenShown).

#include "WhenShown.h"
#include "widgets/MessageBox.h"

#include <QList>
#include <QObject>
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

// From now on every box is recorded by RecordBox, starting with none recorded
// and no answer queued (for a test's init(); its cleanup() sets the hook back
// to nullptr).
inline void RecordBoxes()
{
    g_boxes.clear();
    g_answers.clear();
    SetMessageBoxHook(RecordBox);
}

// The boxes recorded with `icon`.
inline QList<ShownBox> BoxesWith(MsgIcon icon)
{
    QList<ShownBox> found;
    for (const ShownBox &box : g_boxes) {
        if (box.icon == icon)
            found << box;
    }
    return found;
}

// The child of `parent` with the object name `name` (a widget, an action, a
// menu). The test program stops when there is none: a name that does not
// exist is a mistake in the test.
template <typename T>
T *Named(const QObject *parent, const char *name)
{
    T *child = parent->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qFatal("no %s named \"%s\"", T::staticMetaObject.className(), name);
    return child;
}
