#pragma once

#include "foundation/Language.h"

#include <QObject>

class QAction;
class QWidget;

// Help > User Guide (F1): opens the user guide in the current language, at
// its contents. The window adds the action to its Help menu and calls
// setLanguage from its language procedure; an open guide follows the switch.
class GuideController : public QObject
{
    Q_OBJECT

public:
    explicit GuideController(QWidget *window);

    void setLanguage(Language language);
    QAction *action() const { return m_action; }

private:
    QWidget *m_window;
    QAction *m_action;
    Language m_language = Language::English;
};
