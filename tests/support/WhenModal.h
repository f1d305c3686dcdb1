#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>

// Acts on the next modal window of type T, from the event loop: the command
// that opens it is modal and returns only once it closes. The action runs at
// most once and only within `timeoutMs`; afterwards `seen()` tells whether it
// ran. The action must not assert (an assertion inside it could not stop the
// test): it records what it saw, and the test checks after the command.
template <typename T>
class WhenModal
{
public:
    explicit WhenModal(std::function<void(T *)> act, int timeoutMs = 3000)
    {
        auto *timer = new QTimer;
        timer->setInterval(2);
        m_timer = timer;
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        auto seen = m_seen;
        QObject::connect(timer, &QTimer::timeout, [timer, act, clock, timeoutMs, seen] {
            if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget()); window && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                *seen = true;
                act(window);
            } else if (clock->elapsed() > timeoutMs) {
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start();
    }
    ~WhenModal()
    {
        if (m_timer) {   // a window that never came: stop watching
            m_timer->stop();
            m_timer->deleteLater();
        }
    }
    WhenModal(const WhenModal &) = delete;
    WhenModal &operator=(const WhenModal &) = delete;

    bool seen() const { return *m_seen; }

private:
    QPointer<QTimer> m_timer;
    std::shared_ptr<bool> m_seen = std::make_shared<bool>(false);
};
