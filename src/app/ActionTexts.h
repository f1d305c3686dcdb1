#pragma once

#include "foundation/Language.h"
#include "foundation/Texts.h"

#include <QKeySequence>
#include <QList>
#include <utility>

class QAction;
class QMenu;
class QObject;

// Menu items and menus with their texts in both languages; show() gives each
// the text of a language. A menu's title is the text of its menuAction().
class ActionTexts
{
public:
    // A new action, a child of `parent`, named `objectName`, with `keys`; its text is `text`.
    QAction *make(QObject *parent, const char *objectName, const BiText &text, const QKeySequence &keys = {});
    void add(QAction *action, const BiText &text);
    void add(QMenu *menu, const BiText &text);
    void show(Language language) const;

private:
    QList<std::pair<QAction *, const BiText *>> m_texts;
};
