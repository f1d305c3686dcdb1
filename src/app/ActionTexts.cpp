/*
 * Pairs each action or menu with a pointer to its two-language text, so that show() can retitle
 * all of them at once when the language changes.
 */
#include "app/ActionTexts.h"

#include <QAction>
#include <QMenu>

QAction *ActionTexts::make(QObject *parent, const char *objectName, const BiText &text, const QKeySequence &keys)
{
    auto *action = new QAction(parent);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(keys);
    add(action, text);
    return action;
}

void ActionTexts::add(QAction *action, const BiText &text)
{
    // Only a pointer to the text is kept, so the BiText must outlive this object.
    m_texts.append({action, &text});
}

void ActionTexts::add(QMenu *menu, const BiText &text)
{
    add(menu->menuAction(), text);
}

void ActionTexts::show(Language language) const
{
    for (const auto &[action, text] : m_texts)
        action->setText(Tr(*text, language));
}
