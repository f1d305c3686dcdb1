// Soak: many transfers against the virtual radio on a pseudo-terminal, each
// with faults drawn from a seeded generator (silence, a wrong entry reply,
// ignored entry strings, stalled and long replies, a bad acknowledgement, a
// radio that falls silent, line noise, short mode) and Retry or Cancel chosen
// at random after a failure, as the user in the transfer window would.
// Every transfer must end in success or a reported failure before a deadline,
// leave the port closed, and, where no noise was sent, move exactly the bytes
// it should; memory must stay flat. Prints the tally and the resident memory at
// the start, along the way and at the end; exits 1 when a transfer broke a rule.
//
//   bench_soak [--transfers N] [--seed S]      (default 300 transfers, seed 14)
#include "VirtualRadio.h"
#include "link/CloneEngine.h"
#include "link/EntryString.h"
#include "link/LinkTransport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>

namespace {

const QByteArray Entry = DefaultEntryString();
constexpr int DeadlineMs = 60000;    // far beyond the slowest transfer (~12 s of entry retries)
constexpr int PortCloseWaitMs = 2000;

// Resident memory of this process in KiB.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

struct Tally
{
    int succeeded = 0;
    int failedAsReported = 0;   // the engine said why; the user cancelled
    int retried = 0;
    int portErrors = 0;
    int hangs = 0;
    int portsLeftOpen = 0;
    int wrongBytes = 0;
};

// The faults of one transfer, and a line that names them.
struct Plan
{
    RadioFaults faults;
    bool noise = false;
    int noiseAtMs = 0;
    QString text;
};

Plan drawPlan(QRandomGenerator &rng, CloneDirection direction)
{
    Plan plan;
    RadioFaults &f = plan.faults;
    const int roll = int(rng.bounded(100));
    const int dataRow = 2 + int(rng.bounded(direction == CloneDirection::Read ? 63 : 200)) * (direction == CloneDirection::Read ? 4 : 1);
    if (roll < 40) {
        plan.text = QStringLiteral("none");
    } else if (roll < 45) {
        f.shortMode = true;
        plan.text = QStringLiteral("short mode");
    } else if (roll < 48) {
        f.wrongEntryReply = true;
        plan.text = QStringLiteral("wrong entry reply");
    } else if (roll < 53) {
        f.ignoreEntries = 1 + int(rng.bounded(2));
        plan.text = QStringLiteral("%1 entries ignored").arg(f.ignoreEntries);
    } else if (roll < 68) {
        f.stallRow = direction == CloneDirection::Read ? dataRow : 2 + 4 * int(rng.bounded(63));
        f.stallMs = 30 + int(rng.bounded(270));
        plan.text = QStringLiteral("reply of row %1 stalls %2 ms").arg(f.stallRow).arg(f.stallMs);
    } else if (roll < 78) {
        f.extraBytes = 1 + int(rng.bounded(8));
        plan.text = QStringLiteral("%1 extra bytes per reply").arg(f.extraBytes);
    } else if (roll < 85) {
        f.badAckRow = direction == CloneDirection::Read ? dataRow : -1;
        plan.text = QStringLiteral("bad acknowledgement at row %1").arg(f.badAckRow);
    } else if (roll < 90) {
        f.silentFromRow = dataRow;
        plan.text = QStringLiteral("silent from row %1").arg(f.silentFromRow);
    } else if (roll < 98) {
        plan.noise = true;
        plan.noiseAtMs = int(rng.bounded(400));
        plan.text = QStringLiteral("line noise after %1 ms").arg(plan.noiseAtMs);
    } else {
        f.silent = true;
        plan.text = QStringLiteral("silent radio");
    }
    return plan;
}

// Whether a completed transfer moved what it should: a read the radio's rows
// 2..255 (2..13 in short mode), a write the rows of the write set (2..8).
bool movedTheRightBytes(CloneDirection direction, bool shortMode, const RadioData &image, const RadioData &radio,
                        const RadioData &radioBefore)
{
    for (int a = 0; a < RadioData::Size; ++a) {
        const int row = a / 16;
        if (direction == CloneDirection::Read) {
            const bool read = shortMode ? (row >= 2 && row <= 13) : row >= 2;
            if (read && image.at(a) != radio.at(a))
                return false;
        } else {
            const bool written = shortMode ? (row >= 2 && row <= 8)
                                           : (row >= 2 && row <= 8) || (row >= 16 && row <= 211)
                                                 || (row >= 224 && row <= 231) || row >= 252;
            // The radio keeps its own bit 7 of 0x080 and its bytes 0x085, 0x086.
            const bool own = a == 0x080 || a == 0x085 || a == 0x086;
            const uint8_t expected = written && !own ? image.at(a) : radioBefore.at(a);
            if (a == 0x080 && written) {
                if ((radio.at(a) & 0x7F) != (image.at(a) & 0x7F) || (radio.at(a) & 0x80) != (radioBefore.at(a) & 0x80))
                    return false;
            } else if (radio.at(a) != expected) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int transfers = 300;
    quint32 seed = 14;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--transfers"))
            transfers = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--seed"))
            seed = args.at(i + 1).toUInt();
    }

    VirtualRadio radio(Entry);
    QString error;
    if (!radio.start(&error)) {
        std::fprintf(stderr, "bench_soak: %s\n", qPrintable(error));
        return 1;
    }
    QRandomGenerator rng(seed);
    Tally tally;
    QElapsedTimer clock;
    clock.start();
    const long rssStart = residentKiB();
    long rssAfterFirst = -1;
    std::printf("bench_soak: %d transfers, seed %u; RSS at start %ld KiB\n", transfers, seed, rssStart);

    for (int n = 1; n <= transfers; ++n) {
        const CloneDirection direction = rng.bounded(2) ? CloneDirection::Write : CloneDirection::Read;
        const Plan plan = drawPlan(rng, direction);
        radio.model().faults = plan.faults;
        // The radio's own record of every packet would grow with each transfer.
        radio.model().clearPackets();
        for (int a = 0; a < RadioData::Size; ++a)
            radio.model().memory.set(a, uint8_t(rng.bounded(256)));
        const RadioData radioBefore = radio.model().memory;
        RadioData image;
        for (int a = 0; a < RadioData::Size; ++a)
            image.set(a, uint8_t(rng.bounded(256)));
        const int retries = rng.bounded(3) == 0 ? 1 : 0;   // the user presses Retry once
        const CloneParams params = direction == CloneDirection::Read ? CloneParams::forRead(Entry, radio.devicePath())
                                                          : CloneParams::forWrite(Entry, radio.devicePath());

        enum class End { None, Finished, Failed, PortError, Hang } end = End::None;
        bool shortMode = false;
        {
            CloneEngine engine(image, params);
            QEventLoop loop;
            int retriesLeft = retries;
            QObject::connect(&engine, &CloneEngine::finished, [&](CloneDirection) {
                shortMode = engine.isShortTransfer();
                end = End::Finished;
                loop.quit();
            });
            QObject::connect(&engine, &CloneEngine::failed, [&](CloneFailure, const QString &) {
                if (retriesLeft-- > 0) {
                    ++tally.retried;
                    engine.retry();
                    return;
                }
                engine.cancel();
                end = End::Failed;
                loop.quit();
            });
            QObject::connect(&engine, &CloneEngine::portError, [&](const PortFailure &failure) {
                std::fprintf(stderr, "bench_soak: transfer %d: port error: %s\n", n,
                             qPrintable(PortFailureText(failure, Language::English, PortFailureForm::Line)));
                end = End::PortError;
                loop.quit();
            });
            QTimer deadline;
            deadline.setSingleShot(true);
            QObject::connect(&deadline, &QTimer::timeout, [&] {
                end = End::Hang;
                engine.cancel();
                loop.quit();
            });
            QTimer noise;
            noise.setSingleShot(true);
            QObject::connect(&noise, &QTimer::timeout, [&] {
                QByteArray bytes;
                for (int i = 0; i < 1 + int(rng.bounded(40)); ++i)
                    bytes.append(char(rng.bounded(256)));
                radio.sendRaw(bytes);
            });
            deadline.start(DeadlineMs);
            if (plan.noise)
                noise.start(plan.noiseAtMs);
            engine.start();
            if (end == End::None)
                loop.exec();
            if (engine.transport().isOpen())
                ++tally.portsLeftOpen;
        }

        // The radio sees the device closed once the engine is gone.
        QElapsedTimer wait;
        wait.start();
        while (radio.closeCount() < radio.openCount() && wait.elapsed() < PortCloseWaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (radio.closeCount() < radio.openCount()) {
            ++tally.portsLeftOpen;
            std::fprintf(stderr, "bench_soak: transfer %d (%s): the port stayed open\n", n, qPrintable(plan.text));
        }

        switch (end) {
        case End::Finished:
            ++tally.succeeded;
            if (!plan.noise && !movedTheRightBytes(direction, shortMode, image, radio.model().memory, radioBefore)) {
                ++tally.wrongBytes;
                std::fprintf(stderr, "bench_soak: transfer %d (%s, %s): wrong bytes\n", n,
                             direction == CloneDirection::Read ? "read" : "write", qPrintable(plan.text));
            }
            break;
        case End::Failed:
            ++tally.failedAsReported;
            break;
        case End::PortError:
            ++tally.portErrors;
            break;
        case End::Hang:
        case End::None:
            ++tally.hangs;
            std::fprintf(stderr, "bench_soak: transfer %d (%s): no end within %d ms\n", n, qPrintable(plan.text),
                         DeadlineMs);
            break;
        }
        if (n == 10)
            rssAfterFirst = residentKiB();
        if (n % 50 == 0) {
            std::printf("  %3d transfers, %.0f s: %d succeeded, %d failed as reported; RSS %ld KiB\n", n,
                        clock.elapsed() / 1000.0, tally.succeeded, tally.failedAsReported, residentKiB());
            std::fflush(stdout);
        }
    }

    const long rssEnd = residentKiB();
    std::printf("bench_soak: %d transfers in %.0f s: %d succeeded, %d failed as reported (%d Retries pressed),"
                " %d port errors, %d hangs, %d ports left open, %d with wrong bytes\n",
                transfers, clock.elapsed() / 1000.0, tally.succeeded, tally.failedAsReported, tally.retried,
                tally.portErrors, tally.hangs, tally.portsLeftOpen, tally.wrongBytes);
    std::printf("bench_soak: RSS %ld KiB at start, %ld KiB after 10 transfers, %ld KiB at the end\n", rssStart,
                rssAfterFirst, rssEnd);
    const bool sound = tally.hangs == 0 && tally.portsLeftOpen == 0 && tally.wrongBytes == 0 && tally.portErrors == 0
                       && tally.succeeded + tally.failedAsReported == transfers;
    return sound ? 0 : 1;
}
