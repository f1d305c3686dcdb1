/*
 * Keeps scheduled callbacks in an unsorted list and runs them only when the test advances time,
 * ordered by due time and then by scheduling order.
 */
#include "ManualClock.h"

#include <algorithm>

void ManualClock::callAfter(int ms, QObject *context, std::function<void()> callback)
{
    // Negative delays count as zero.
    m_pending.push_back(Pending{m_now + std::max(ms, 0), m_order++, context, std::move(callback)});
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_now + ms;
    for (;;) {
        auto next = std::min_element(m_pending.begin(), m_pending.end(), [](const Pending &a, const Pending &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_pending.end() || next->due > target)
            break;
        Pending call = std::move(*next);
        m_pending.erase(next);
        m_now = call.due;
        // A call whose context object is gone is dropped, and calls scheduled by a callback that
        // fall due by the target run in this same advance.
        if (call.context)
            call.callback();
    }
    m_now = target;
}

bool ManualClock::advanceUntil(const std::function<bool()> &done, qint64 limitMs)
{
    advance(0);
    // With limitMs 0, only the calls already due run before `done` is checked.
    for (qint64 t = 0; t < limitMs && !done(); ++t)
        advance(1);
    return done();
}

bool ManualClock::advanceToNextCall()
{
    const auto next = std::min_element(m_pending.begin(), m_pending.end(),
                                       [](const Pending &a, const Pending &b) { return a.due < b.due; });
    if (next == m_pending.end())
        return false;
    advance(next->due - m_now);
    return true;
}
