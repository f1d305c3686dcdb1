// Speed of a full read and a full write against the virtual radio: with the
// line paced at 9600 baud, against the time the bytes need on the line; without
// pacing, the program's own turnaround and the longest stall of its event loop.
#include "VirtualRadio.h"
#include "link/CloneEngine.h"
#include "link/EntryString.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {

const QByteArray Entry = DefaultEntryString();

struct Figures
{
    double seconds = 0;
    qint64 bytesExchanged = 0;
    double meanTurnaroundMs = 0;   // last byte of a reply -> first byte of the next packet
    int turnarounds = 0;
    double longestStallMs = 0;
    double openMs = 0;             // Start(): opening and setting up the port, before the transfer
    bool ok = false;
};

Figures runOnce(CloneDirection direction, bool paced)
{
    VirtualRadio radio(Entry);
    QString error;
    if (!radio.start(&error)) {
        std::fprintf(stderr, "bench_transfer: %s\n", qPrintable(error));
        return {};
    }
    radio.setPacing(paced);
    RadioData image;
    for (int a = 0; a < RadioData::Size; ++a)
        image.set(a, uint8_t(a * 7));
    const CloneParams params = direction == CloneDirection::Read ? CloneParams::forRead(Entry, radio.devicePath())
                                                                 : CloneParams::forWrite(Entry, radio.devicePath());
    CloneEngine engine(image, params);

    Figures f;
    qint64 lastReplyNs = -1;
    qint64 turnaroundSumNs = 0;
    QObject::connect(&radio, &VirtualRadio::bytesSent, [&](const QByteArray &bytes, qint64 atNs) {
        f.bytesExchanged += bytes.size();
        lastReplyNs = atNs;
    });
    QObject::connect(&radio, &VirtualRadio::bytesReceived, [&](const QByteArray &bytes) {
        f.bytesExchanged += bytes.size();
        if (lastReplyNs >= 0) {
            turnaroundSumNs += radio.timer().nsecsElapsed() - lastReplyNs;
            ++f.turnarounds;
            lastReplyNs = -1;
        }
    });

    // A 1 ms ticker: the longest gap between its ticks is the longest time the
    // event loop was kept from running.
    QElapsedTimer ticker;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    qint64 lastTickNs = 0;
    qint64 longestNs = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = ticker.nsecsElapsed();
        longestNs = std::max(longestNs, now - lastTickNs);
        lastTickNs = now;
    });

    QEventLoop loop;
    QObject::connect(&engine, &CloneEngine::finished, [&](CloneDirection) { f.ok = true; loop.quit(); });
    QObject::connect(&engine, &CloneEngine::failed, [&](CloneFailure, const QString &reason) {
        std::fprintf(stderr, "bench_transfer: transfer failed: %s\n", qPrintable(reason));
        loop.quit();
    });
    QObject::connect(&engine, &CloneEngine::portError, [&](const QString &text) {
        std::fprintf(stderr, "bench_transfer: %s\n", qPrintable(text));
        loop.quit();
    });

    QElapsedTimer clock;
    clock.start();
    engine.Start();
    f.openMs = clock.nsecsElapsed() / 1e6;
    ticker.start();
    tick.start();
    loop.exec();
    f.seconds = clock.nsecsElapsed() / 1e9;
    f.meanTurnaroundMs = f.turnarounds ? turnaroundSumNs / 1e6 / f.turnarounds : 0;
    // The ticker's own 1 ms period is not a stall.
    f.longestStallMs = std::max(0.0, longestNs / 1e6 - 1.0);
    return f;
}

const char *name(CloneDirection direction)
{
    return direction == CloneDirection::Read ? "read" : "write";
}

// The best of `runs` runs: a shared machine only ever makes a run slower.
Figures best(CloneDirection direction, bool paced, int runs)
{
    Figures result;
    for (int i = 0; i < runs; ++i) {
        const Figures f = runOnce(direction, paced);
        if (!f.ok)
            return f;
        if (!result.ok || f.seconds < result.seconds)
            result = f;
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    constexpr int Runs = 3;
    std::printf("Full transfers against the virtual radio paced at 9600 baud (8N1, 10 bits a byte), best of %d\n", Runs);
    std::printf("%-6s %10s %10s %10s %8s\n", "", "bytes", "time s", "limit s", "ratio");
    for (CloneDirection direction : {CloneDirection::Read, CloneDirection::Write}) {
        const Figures f = best(direction, true, Runs);
        if (!f.ok) {
            status = 1;
            continue;
        }
        const double limit = f.bytesExchanged * 10.0 / 9600.0 + CloneEngine::EndDelayMs / 1000.0;
        std::printf("%-6s %10lld %10.3f %10.3f %8.4f   (target <= 1.03)\n", name(direction), f.bytesExchanged,
                    f.seconds, limit, f.seconds / limit);
    }
    std::printf("\nWithout pacing, best of %d\n", Runs);
    std::printf("%-6s %10s %22s %22s %14s\n", "", "time s", "mean reply->next ms", "longest stall ms", "port open ms");
    for (CloneDirection direction : {CloneDirection::Read, CloneDirection::Write}) {
        const Figures f = best(direction, false, Runs);
        if (!f.ok) {
            status = 1;
            continue;
        }
        std::printf("%-6s %10.3f %22.3f %22.3f %14.3f   (targets < 2, < 20; %d turnarounds)\n",
                    name(direction), f.seconds, f.meanTurnaroundMs, f.longestStallMs, f.openMs, f.turnarounds);
    }
    return status;
}
