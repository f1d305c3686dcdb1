// Speed of a full read and a full write against the virtual radio: with the
// line paced at 9600 baud, against the time the bytes need on the line; without
// pacing, the program's own turnaround and the longest stall of its event loop.
// Then a write followed by its verify (a read into a scratch image), as the
// transfer session runs them, paced: the verify part against what a read may cost.
#include "VirtualRadio.h"
#include "link/CloneEngine.h"
#include "link/EntryString.h"
#include "transfer/TransferSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

const QByteArray Entry = DefaultEntryString();

struct Figures
{
    double seconds = 0;
    qint64 bytesExchanged = 0;
    double meanTurnaroundMs = 0;   // last byte of a reply -> first byte of the next packet
    int turnarounds = 0;
    double longestStallMs = 0;
    double openMs = 0;             // start(): opening and setting up the port, before the transfer
    bool ok = false;
};

// Runs `engine` to its end on the event loop; false (with the reason printed)
// on a failure. `afterStart` runs right after start(), before the loop.
bool runToEnd(CloneEngine &engine, const std::function<void()> &afterStart = {})
{
    QEventLoop loop;
    bool ok = false;
    bool ended = false;   // a port error ends the transfer within Start()
    const auto end = [&] {
        ended = true;
        loop.quit();
    };
    QObject::connect(&engine, &CloneEngine::finished, &loop, [&](CloneDirection) {
        ok = true;
        end();
    });
    QObject::connect(&engine, &CloneEngine::failed, &loop, [&](CloneFailure, const QString &reason) {
        std::fprintf(stderr, "bench_transfer: transfer failed: %s\n", qPrintable(reason));
        end();
    });
    QObject::connect(&engine, &CloneEngine::portError, &loop, [&](const PortFailure &failure) {
        std::fprintf(stderr, "bench_transfer: %s\n",
                     qPrintable(PortFailureText(failure, Language::English, PortFailureForm::Line)));
        end();
    });
    engine.start();
    if (afterStart)
        afterStart();
    if (!ended)
        loop.exec();
    return ok;
}

// The virtual radio, started and paced or not; false (with the reason printed) when it cannot start.
bool startRadio(VirtualRadio &radio, bool paced)
{
    QString error;
    if (!radio.start(&error)) {
        std::fprintf(stderr, "bench_transfer: %s\n", qPrintable(error));
        return false;
    }
    radio.setPacing(paced);
    return true;
}

// The image every run writes: a byte pattern over the whole memory.
RadioData benchImage()
{
    RadioData image;
    for (int a = 0; a < RadioData::Size; ++a)
        image.set(a, uint8_t(a * 7));
    return image;
}

Figures runOnce(CloneDirection direction, bool paced)
{
    VirtualRadio radio(Entry);
    if (!startRadio(radio, paced))
        return {};
    RadioData image = benchImage();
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

    QElapsedTimer clock;
    clock.start();
    f.ok = runToEnd(engine, [&] {
        f.openMs = clock.nsecsElapsed() / 1e6;
        ticker.start();
        tick.start();
    });
    f.seconds = clock.nsecsElapsed() / 1e9;
    f.meanTurnaroundMs = f.turnarounds ? turnaroundSumNs / 1e6 / f.turnarounds : 0;
    // The ticker's own 1 ms period is not a stall.
    f.longestStallMs = std::max(0.0, longestNs / 1e6 - 1.0);
    return f;
}

struct VerifyFigures
{
    double writeSeconds = 0;
    double verifySeconds = 0;
    qint64 verifyBytes = 0;   // bytes on the line during the verify
    int verifyPackets = 0;    // packets the PC sent during the verify
    bool ok = false;
};

// A full write, then the verify read into a copy of the written image, paced.
VerifyFigures runWriteVerify()
{
    VirtualRadio radio(Entry);
    if (!startRadio(radio, true))
        return {};
    RadioData image = benchImage();
    VerifyFigures f;
    bool verifying = false;
    QObject::connect(&radio, &VirtualRadio::bytesSent, [&](const QByteArray &bytes, qint64) {
        if (verifying)
            f.verifyBytes += bytes.size();
    });
    QObject::connect(&radio, &VirtualRadio::bytesReceived, [&](const QByteArray &bytes) {
        if (verifying)
            f.verifyBytes += bytes.size();
    });
    QObject::connect(&radio, &VirtualRadio::packetReceived, [&](const QByteArray &) {
        if (verifying)
            ++f.verifyPackets;
    });

    TransferOptions options;
    options.direction = CloneDirection::Write;
    options.entryString = Entry;
    options.device = radio.devicePath();
    options.verify = true;
    TransferSession session(image, options);
    QEventLoop loop;
    QElapsedTimer clock;
    QObject::connect(&session, &TransferSession::stageStarted, [&](TransferStage stage) {
        if (stage != TransferStage::Verify)
            return;
        f.writeSeconds = clock.nsecsElapsed() / 1e9;
        verifying = true;
    });
    QObject::connect(&session, &TransferSession::finished, [&](const TransferResult &result) {
        f.verifySeconds = clock.nsecsElapsed() / 1e9 - f.writeSeconds;
        f.ok = result.verify == VerifyState::Passed;
        loop.quit();
    });
    QObject::connect(&session, &TransferSession::failed, [&](const TransferFailure &failure) {
        std::fprintf(stderr, "bench_transfer: transfer failed: %s\n", qPrintable(failure.reason));
        session.cancel();
        loop.quit();
    });
    QObject::connect(&session, &TransferSession::portFailed, [&](TransferStage, const PortFailure &failure) {
        std::fprintf(stderr, "bench_transfer: %s\n",
                     qPrintable(PortFailureText(failure, Language::English, PortFailureForm::Line)));
        loop.quit();
    });
    clock.start();
    // Queued, so that a port failure within start() finds the loop running.
    QTimer::singleShot(0, &session, [&session] { session.start(); });
    loop.exec();
    return f;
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

const char *name(CloneDirection direction)
{
    return direction == CloneDirection::Read ? "read" : "write";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    constexpr int Runs = 3;
    std::printf("Full transfers against the virtual radio paced at 9600 baud (8N1, 10 bits a byte), best of %d\n", Runs);
    std::printf("%-6s %10s %10s %10s %8s\n", "", "bytes", "time s", "limit s", "ratio");
    double pacedReadSeconds = 0;
    for (CloneDirection direction : {CloneDirection::Read, CloneDirection::Write}) {
        const Figures f = best(direction, true, Runs);
        if (!f.ok) {
            status = 1;
            continue;
        }
        if (direction == CloneDirection::Read)
            pacedReadSeconds = f.seconds;
        const double limit = f.bytesExchanged * 10.0 / 9600.0 + CloneEngine::EndDelayMs / 1000.0;
        std::printf("%-6s %10lld %10.3f %10.3f %8.4f   (target <= 1.03)\n", name(direction), f.bytesExchanged,
                    f.seconds, limit, f.seconds / limit);
    }
    std::printf("\nWrite + verify, paced at 9600 baud, best of %d: the verify part against a read's limit\n"
                "(bytes x 10 bits / 9600 + 200 ms) plus the 1 ms send timer before every packet\n", Runs);
    VerifyFigures verify;
    for (int i = 0; i < Runs; ++i) {
        const VerifyFigures f = runWriteVerify();
        if (!f.ok) {
            status = 1;
            break;
        }
        if (!verify.ok || f.verifySeconds < verify.verifySeconds)
            verify = f;
    }
    if (verify.ok) {
        const double readLimit = verify.verifyBytes * 10.0 / 9600.0 + CloneEngine::EndDelayMs / 1000.0;
        const double limit = readLimit + verify.verifyPackets * CloneEngine::SendDelayMs / 1000.0;
        std::printf("%-8s %10s %10s %10s %10s %8s\n", "", "write s", "verify s", "read lim s", "limit s", "ratio");
        std::printf("%-8s %10.3f %10.3f %10.3f %10.3f %8.4f   (%lld bytes, %d packets; target <= 1)\n", "verify",
                    verify.writeSeconds, verify.verifySeconds, readLimit, limit, verify.verifySeconds / limit,
                    verify.verifyBytes, verify.verifyPackets);
        if (pacedReadSeconds > 0)
            std::printf("verify part / the paced read above: %.4f\n", verify.verifySeconds / pacedReadSeconds);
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
