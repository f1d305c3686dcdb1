/*
 * Adds three lock-key labels to a status bar and enables each one while its key is on. update
 * reads all three through LockKeyState, once at construction and then every 300 ms on a timer.
 */
#include "app/LockKeyPanels.h"

#include "app/LockKeys.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace {
// How often the panels are brought up to date.
constexpr int PollMs = 300;
} // namespace

LockKeyPanels::LockKeyPanels(QStatusBar *bar) : QObject(bar)
{
    const struct
    {
        QLabel **label;
        const char *name;
        const char *caption;
    } panels[] = {{&m_caps, "statusCaps", "CAPS"}, {&m_num, "statusNum", "NUM"}, {&m_scroll, "statusScrl", "SCRL"}};
    for (const auto &entry : panels) {
        auto *panel = new QLabel(QString::fromLatin1(entry.caption), bar);
        panel->setObjectName(QString::fromLatin1(entry.name));
        panel->setAlignment(Qt::AlignCenter);
        // Each panel gets the width of "SCRL" plus 12 pixels, so the three panels match.
        panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        bar->addPermanentWidget(panel);
        *entry.label = panel;
    }
    update();
    m_poll = new QTimer(this);
    m_poll->setInterval(PollMs);
    connect(m_poll, &QTimer::timeout, this, &LockKeyPanels::update);
    // Only Caps is probed. If it gives nothing, the timer never starts and the panels change only
    // through explicit update calls.
    if (LockKeyState(LockKey::Caps).has_value())
        m_poll->start();
}

void LockKeyPanels::update()
{
    const std::pair<QLabel *, LockKey> panels[] = {
        {m_caps, LockKey::Caps}, {m_num, LockKey::Num}, {m_scroll, LockKey::Scroll}};
    for (const auto &[label, key] : panels)
        label->setEnabled(LockKeyState(key).value_or(false));
}
