// Speed of a full read and a full write against the virtual radio: with the
// line paced at 9600 baud, against the time the bytes need on the line; without
// pacing, the program's own turnaround and the longest stall of its event loop.
// Then the parts a transfer session adds to a write, paced: the verify (a read
// into a scratch image) and the radio backup before the write (a read of its
// own), each against what a read costs; and the packets of a plain write
// session, to show that the band guard adds none.
//
// bench_transfer [--runs N]: the best of N runs of each (default 3).
#include "VirtualRadio.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"
#include "link/CloneEngine.h"
#include "link/EntryString.h"
#include "link/WriteRows.h"
#include "transfer/TransferSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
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

// One part of a write session: its time, and what went over the line.
struct PartFigures
{
    double seconds = 0;
    qint64 bytes = 0;   // bytes on the line, both ways
    int packets = 0;    // packets the PC sent
};

// A write session, paced: the radio backup, the write, the verify, as asked.
struct SessionFigures
{
    std::array<PartFigures, 3> parts;   // by TransferStage
    bool ok = false;

    const PartFigures &part(TransferStage stage) const { return parts[size_t(stage)]; }
};

SessionFigures runWriteSession(bool radioBackup, bool verify, bool paced = true)
{
    VirtualRadio radio(Entry);
    if (!startRadio(radio, paced))
        return {};
    // Every channel the pattern makes moved into 440-449 MHz, and the radio
    // of the 400-480 MHz band, so the band guard judges them all and lets the write go on.
    RadioData image = benchImage();
    for (const int channel : StoredChannels(image)) {
        const int row = MemoryMap::channelRow(channel);
        image.set(row, ChannelRecord::RxFreq + 3, 0x44);
        if (DecodeFreqUnits(image, row, Transmit))
            image.set(row, ChannelRecord::TxFreq + 3, 0x44);
    }
    Bands band;
    SetDefaultBands(band);
    EncodeBandLimits(radio.model().memory, band);
    SessionFigures f;
    TransferStage stage = TransferStage::Transfer;
    QObject::connect(&radio, &VirtualRadio::bytesSent, [&](const QByteArray &bytes, qint64) {
        f.parts[size_t(stage)].bytes += bytes.size();
    });
    QObject::connect(&radio, &VirtualRadio::bytesReceived, [&](const QByteArray &bytes) {
        f.parts[size_t(stage)].bytes += bytes.size();
    });
    QObject::connect(&radio, &VirtualRadio::packetReceived,
                     [&](const QByteArray &) { ++f.parts[size_t(stage)].packets; });

    QTemporaryDir backups;
    TransferOptions options;
    options.direction = CloneDirection::Write;
    options.entryString = Entry;
    options.device = radio.devicePath();
    options.verify = verify;
    options.radioBackup = radioBackup;
    options.radioBackupFolder = backups.path();
    TransferSession session(image, options);
    QEventLoop loop;
    QElapsedTimer clock;
    double partStart = 0;
    const auto endPart = [&] {
        const double now = clock.nsecsElapsed() / 1e9;
        f.parts[size_t(stage)].seconds = now - partStart;
        partStart = now;
    };
    QObject::connect(&session, &TransferSession::stageStarted, [&](TransferStage next) {
        if (next != stage || f.parts[size_t(stage)].packets > 0)
            endPart();
        stage = next;
    });
    QObject::connect(&session, &TransferSession::finished, [&](const TransferResult &result) {
        endPart();
        f.ok = result.outcome == TransferOutcome::Completed
               && (!verify || result.verify == VerifyState::Passed)
               && (!radioBackup || !result.radioBackupPath.isEmpty());
        if (!f.ok)
            std::fprintf(stderr, "bench_transfer: the write session did not complete\n");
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

// The run of a write session whose part `stage` was quickest, of `runs`.
SessionFigures bestSession(bool radioBackup, bool verify, TransferStage stage, int runs)
{
    SessionFigures result;
    for (int i = 0; i < runs; ++i) {
        const SessionFigures f = runWriteSession(radioBackup, verify);
        if (!f.ok)
            return f;
        if (!result.ok || f.part(stage).seconds < result.part(stage).seconds)
            result = f;
    }
    return result;
}

// The time a read of `part` may take: its bytes on the line, the 200 ms after
// the end command, and the 1 ms send timer before each of its packets.
double readPartLimit(const PartFigures &part)
{
    return part.bytes * 10.0 / 9600.0 + CloneEngine::EndDelayMs / 1000.0
           + part.packets * CloneEngine::SendDelayMs / 1000.0;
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
    int Runs = 3;
    const QStringList args = app.arguments();
    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    if (runsAt > 0 && runsAt + 1 < args.size())
        Runs = std::max(1, args.at(runsAt + 1).toInt());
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

    std::printf("\nParts a write session adds, paced at 9600 baud, best of %d: each against a read's limit\n"
                "(bytes x 10 bits / 9600 + 200 ms + the 1 ms send timer before every packet) and against\n"
                "the paced read above\n", Runs);
    std::printf("%-14s %10s %10s %8s %10s %10s\n", "", "part s", "limit s", "ratio", "/ read", "write s");
    const struct
    {
        const char *label;
        bool radioBackup;
        bool verify;
        TransferStage part;
        const char *target;
    } parts[] = {
        {"verify", false, true, TransferStage::Verify, "target <= 1"},
        {"radio backup", true, false, TransferStage::RadioBackup, "target <= 1.03 x a read"},
    };
    for (const auto &p : parts) {
        const SessionFigures f = bestSession(p.radioBackup, p.verify, p.part, Runs);
        if (!f.ok) {
            status = 1;
            continue;
        }
        const PartFigures &part = f.part(p.part);
        const double limit = readPartLimit(part);
        std::printf("%-14s %10.3f %10.3f %8.4f %10.4f %10.3f   (%lld bytes, %d packets; %s)\n", p.label, part.seconds,
                    limit, part.seconds / limit, pacedReadSeconds > 0 ? part.seconds / pacedReadSeconds : 0.0,
                    f.part(TransferStage::Transfer).seconds, part.bytes, part.packets, p.target);
    }
    // The band guard reads nothing of its own: a plain write session sends
    // what the engine's write sends (entry, two set-up reads, 215 blocks, end).
    const SessionFigures plain = runWriteSession(false, false, false);
    if (plain.ok) {
        std::printf("band guard: a write session sends %d packets; a write sends 1 + 2 + %d + 1 = %d\n",
                    plain.part(TransferStage::Transfer).packets, int(FullWriteRows().size()),
                    int(FullWriteRows().size()) + 4);
    } else {
        status = 1;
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
