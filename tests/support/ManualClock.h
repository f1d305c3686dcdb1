#pragma once

#include "link/LinkClock.h"

#include <QPointer>
#include <vector>

// A LinkClock that only moves when the test says so.
class ManualClock final : public LinkClock
{
public:
    void callAfter(int ms, QObject *context, std::function<void()> callback) override;

    // Milliseconds since the clock was made.
    qint64 now() const { return m_now; }
    // Moves time on by `ms`, running every call that falls due, in time order.
    void advance(qint64 ms);
    // Moves on 1 ms at a time until `done` holds or `limitMs` have passed.
    // Returns whether `done` held.
    bool advanceUntil(const std::function<bool()> &done, qint64 limitMs);
    // Moves on to the earliest pending call and runs every call due then.
    // Returns false, without moving, when nothing is pending.
    bool advanceToNextCall();

private:
    struct Pending
    {
        qint64 due;
        quint64 order;
        QPointer<QObject> context;
        std::function<void()> callback;
    };
    qint64 m_now = 0;
    quint64 m_order = 0;
    std::vector<Pending> m_pending;
};
