#pragma once

#include "app/ActionTexts.h"
#include "foundation/Language.h"
#include "foundation/Texts.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QList>
#include <QObject>
#include <initializer_list>

class Editor;
struct AppSettings;
class QWidget;

// What every feature's controller stands on. A controller owns one feature's
// actions, their enabled state and what they do; the main window only places
// the actions in its menus and toolbar. It acts on the document (the editor and
// its history), reads and keeps the settings, shows its dialogs over the window
// and says what happened through status(), which the window shows in the
// status bar.
class Controller : public QObject
{
    Q_OBJECT

public:
    Controller(Editor &editor, AppSettings &settings, QWidget *window);

    // The texts of the controller's actions in the language in force.
    virtual void showTexts();
    // Whether the channel grid is the page shown: the controller's channel
    // actions work only then, so that on the settings tab their keys (Delete,
    // Ctrl+C, Tab...) stay with the page's controls.
    void setChannelsShown(bool shown);

signals:
    // A line for the status bar's text panel.
    void status(const QString &text);

protected:
    // A new action named `objectName` with its texts and shortcut, running `command`.
    template <typename T, typename R>
    QAction *addAction(const char *objectName, const BiText &text, const QKeySequence &keys, R (T::*command)())
    {
        QAction *action = m_texts.make(this, objectName, text, keys);
        connect(action, &QAction::triggered, static_cast<T *>(this), command);
        return action;
    }

    // Actions that act on the channel grid (see setChannelsShown).
    void addChannelActions(std::initializer_list<QAction *> actions) { m_channelActions << actions; }

    Language language() const;
    void report(const QString &text) { emit status(text); }
    void report(const BiText &text, const QString &argument = QString());
    // A message box over the window, titled with the program's caption.
    MsgResult showMessage(MsgIcon icon, MsgButtons buttons, const QString &text) const;

    Editor &m_editor;
    AppSettings &m_settings;
    QWidget *const m_window;

private:
    ActionTexts m_texts;
    QList<QAction *> m_channelActions;
};
