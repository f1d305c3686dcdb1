/*
 * Gives the window an F1 action that opens the help viewer in the language last passed to
 * setLanguage, which also retitles the action and makes an open viewer switch.
 */
#include "app/GuideController.h"

#include "foundation/Texts.h"
#include "widgets/HelpViewer.h"

#include <QAction>
#include <QWidget>

GuideController::GuideController(QWidget *window)
    : QObject(window), m_window(window), m_action(new QAction(this))
{
    setObjectName(QStringLiteral("guideController"));
    m_action->setObjectName(QStringLiteral("userGuideAction"));
    m_action->setShortcut(QKeySequence::HelpContents);
    // F1 anywhere in the window, also while the focus is in the grid's editor.
    m_action->setShortcutContext(Qt::WindowShortcut);
    // m_language is read at each press, so a later setLanguage takes effect without reconnecting.
    connect(m_action, &QAction::triggered, this, [this] { HelpViewer::showSection(m_window, m_language); });
}

void GuideController::setLanguage(Language language)
{
    m_language = language;
    m_action->setText(Tr(Texts::miUserGuide, language));
    m_action->setStatusTip(Tr(Texts::statusTipUserGuide, language));
    HelpViewer::followLanguage(language);
}
