/*
 * Base of the feature controllers: keeps the editor, settings and window, switches all registered
 * channel actions together, and turns reports into the status signal and messages into boxes in
 * the current language.
 */
#include "app/Controller.h"

#include "foundation/AppSettings.h"

#include <QWidget>

Controller::Controller(Editor &editor, AppSettings &settings, QWidget *window)
    : QObject(window), m_editor(editor), m_settings(settings), m_window(window)
{
}

void Controller::showTexts()
{
    m_texts.show(language());
}

void Controller::setChannelsShown(bool shown)
{
    for (QAction *action : m_channelActions)
        action->setEnabled(shown);
}

Language Controller::language() const
{
    return m_settings.language();
}

void Controller::report(const BiText &text, const QString &argument)
{
    const QString shown = Tr(text, language());
    // A null argument means there is no placeholder to fill, so the translated text is shown as it
    // is.
    report(argument.isNull() ? shown : shown.arg(argument));
}

MsgResult Controller::showMessage(MsgIcon icon, MsgButtons buttons, const QString &text) const
{
    return ShowMessage(m_window, icon, buttons, m_settings.softName, text, language());
}
