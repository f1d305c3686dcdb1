#pragma once

#include <QObject>
#include <functional>

// Time source of the clone engine: one-shot calls after a delay in milliseconds.
// The program uses the event loop's timers (QtLinkClock); the protocol tests use
// a manual clock that they advance, so a 12-second retry runs in microseconds.
class LinkClock
{
public:
    virtual ~LinkClock() = default;

    // Calls `callback` once, `ms` milliseconds from now, from the event loop of
    // this thread. Nothing is called if `context` is destroyed first. There is no
    // cancel: callers ignore calls they no longer want (see CloneEngine).
    virtual void callAfter(int ms, QObject *context, std::function<void()> callback) = 0;
};

// The real clock: precise QTimer single shots on the current event loop.
class QtLinkClock final : public LinkClock
{
public:
    void callAfter(int ms, QObject *context, std::function<void()> callback) override;
};
