#include "link/LinkClock.h"

#include <QTimer>

void QtLinkClock::callAfter(int ms, QObject *context, std::function<void()> callback)
{
    // Coarse timers may fire up to 5% late; a 1 ms send tick must stay about 1 ms.
    QTimer::singleShot(ms, Qt::PreciseTimer, context, std::move(callback));
}
