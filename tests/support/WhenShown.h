#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on a modal window once it shows. The command that opens the window
// (exec) only returns when it closes, so the action runs from the event loop:
// a poll finds the active modal widget of type T and runs `act` on it once.
//
//   WhenShown<TransferWindow> clone([](TransferWindow *w) { ... click Cancel ... });
//   main.action("readAction")->trigger();
//   QVERIFY(clone.ran());
//
// A window that has not shown within `deadlineMs` is given up: the action is
// dropped and ran() stays false. The deadline is generous, since a slow start
// (a sanitized build, a loaded machine) must not leave a window nobody answers;
// it costs nothing when the window shows. When the action records a test failure and
// leaves the window open, the window is closed, so the command returns and the
// test ends with its failure instead of hanging until the suite's time-out.
// Destroyed, it drops a pending action, so an action never outlives the locals
// it uses.
template <typename T>
class WhenShown
{
public:
    explicit WhenShown(std::function<void(T *)> act, int deadlineMs = 20000) : m_act(std::move(act))
    {
        m_waited.start();
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this, deadlineMs] { poll(deadlineMs); });
        m_poll.start();
    }
    WhenShown(const WhenShown &) = delete;
    WhenShown &operator=(const WhenShown &) = delete;

    // The window showed and the action ran without a test failure. Check it
    // once the command has returned, so a failure in the action ends the test there.
    bool ran() const { return m_ran; }

private:
    void poll(int deadlineMs)
    {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) {
            if (m_waited.elapsed() > deadlineMs)
                m_poll.stop();
            return;
        }
        m_poll.stop();
        QPointer<T> guard(window);
        m_act(window);
        m_ran = !QTest::currentTestFailed();
        if (!m_ran && guard && guard->isVisible())
            guard->close();
    }

    std::function<void(T *)> m_act;
    QTimer m_poll;
    QElapsedTimer m_waited;
    bool m_ran = false;
};
