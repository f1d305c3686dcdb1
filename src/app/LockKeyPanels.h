#pragma once

#include <QObject>

class QLabel;
class QStatusBar;
class QTimer;

// The status bar's CAPS, NUM and SCRL panels ("statusCaps", "statusNum",
// "statusScrl"): plain while the key is on, dimmed while it is off or when the
// platform cannot tell. Where the platform can tell, a poll makes them follow
// the keyboard also when a lock key changes in another window.
class LockKeyPanels : public QObject
{
    Q_OBJECT

public:
    // Adds the panels at the right end of `bar`.
    explicit LockKeyPanels(QStatusBar *bar);

    // Brings the panels up to date at once (a lock key was pressed in the window).
    void update();

private:
    QLabel *m_caps = nullptr;
    QLabel *m_num = nullptr;
    QLabel *m_scroll = nullptr;
    QTimer *m_poll = nullptr;
};
