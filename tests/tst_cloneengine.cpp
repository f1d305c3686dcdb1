// The clone protocol on a fake transport and a manual clock: packet sequences,
// the row-8 patch, short transfers, progress, every failure kind and the
// automatic entry retries, all without real time.
#include "FakeTransport.h"
#include "ManualClock.h"
#include "RadioModel.h"
#include "TestData.h"
#include "link/CloneEngine.h"
#include "link/WriteRows.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The entry string shared by the fake radio and every CloneParams in this file; tests compare
// written packets against it byte for byte, so the engine's first packet must be exactly this
// string.
const QByteArray Entry("PROGRAM");

// Builds a packet from byte values so expected packets can be written in hex; each int is narrowed
// to char, so 0xF0 keeps its bit pattern even though char may be signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// The rows a full write sends, in order: 2–8, 16–211, 224–231 and 252–255, giving 7 + 196 + 8 + 4
// = 215 rows; a row's address is row × 16, so row 16 is 0x0100.
QList<int> fullWriteRows()
{
    QList<int> rows;
    for (int r = 2; r <= 8; ++r)
        rows << r;
    for (int r = 16; r <= 211; ++r)
        rows << r;
    for (int r = 224; r <= 231; ++r)
        rows << r;
    for (int r = 252; r <= 255; ++r)
        rows << r;
    return rows;
}

// One transfer against a RadioModel on the manual clock.
struct Rig
{
    // One clock drives both the fake port and the engine, so advancing it fires the engine's
    // timers and the radio's replies together without real time passing.
    ManualClock clock;
    // The simulated radio; tests fill its memory and set its faults before start(), and its fault
    // flags decide how it answers each packet.
    RadioModel radio{Entry};
    // The port relays packets to the radio, and the tests read back from it what was written,
    // when, and how often it was opened and closed.
    FakeTransport port{&clock, &radio};
    // The engine's image: a read fills it from the radio, and a write sends from it and must leave
    // it unchanged.
    RadioData image;
    std::unique_ptr<CloneEngine> engine;
    // The spies are made right after the engine, before any start(), so they count every signal a
    // transfer emits.
    std::unique_ptr<QSignalSpy> finished, failed, portError, progress;
    // Every progress text, in emission order, so tests can check the first, the last and the whole
    // sequence.
    QStringList progressTexts;

    explicit Rig(CloneDirection direction)
    {
        // Read and write use the same entry string and second argument; only the direction differs
        // between the two rigs.
        const CloneParams params = direction == CloneDirection::Read ? CloneParams::forRead(Entry, QStringLiteral("3"))
                                                                     : CloneParams::forWrite(Entry, QStringLiteral("3"));
        engine = std::make_unique<CloneEngine>(image, params, &port, &clock);
        finished = std::make_unique<QSignalSpy>(engine.get(), &CloneEngine::finished);
        failed = std::make_unique<QSignalSpy>(engine.get(), &CloneEngine::failed);
        portError = std::make_unique<QSignalSpy>(engine.get(), &CloneEngine::portError);
        progress = std::make_unique<QSignalSpy>(engine.get(), &CloneEngine::progress);
        QObject::connect(engine.get(), &CloneEngine::progress,
                         [this](float, const QString &text) { progressTexts << text; });
    }

    // Any one of the three terminal signals ends a transfer; run() polls this after each clock
    // step.
    bool ended() const { return finished->count() + failed->count() + portError->count() > 0; }
    // The block at `row` is the next to go out (or in flight).
    bool atBlock(int row) const { return engine->phase() == ClonePhase::Block && engine->row() == row; }
    // Runs until the transfer completes or stops for the user's choice.
    bool run(qint64 limitMs = 60000) { return clock.advanceUntil([this] { return ended(); }, limitMs); }
    // Precondition: at least one failed signal was recorded; its first argument carries the
    // failure kind.
    CloneFailure failureKind() const { return failed->last().at(0).value<CloneFailure>(); }
};

} // namespace

class TestCloneEngine : public QObject
{
    Q_OBJECT

private slots:
    // Reads the whole radio into an image prefilled with other random bytes, so any address the
    // engine wrongly skipped or overwrote would show as a mismatch.
    void fullReadSendsTheExactPacketsAndStoresRows2To255()
    {
        Rig rig(CloneDirection::Read);
        fillRandom(rig.radio.memory, 1);
        fillRandom(rig.image, 2);
        const RadioData before = rig.image;
        rig.engine->start();
        QVERIFY(rig.run());
        QCOMPARE(rig.finished->count(), 1);
        QCOMPARE(rig.finished->at(0).at(0).value<CloneDirection>(), CloneDirection::Read);
        QCOMPARE(rig.failed->count(), 0);

        // Entry string, then two 16-byte set-up reads ('R' is 0x52) at 0x00F0 (row 15) and 0x0080
        // (row 8).
        QList<QByteArray> expected{Entry, bytes({0x52, 0x00, 0xF0, 0x10}), bytes({0x52, 0x00, 0x80, 0x10})};
        // The main read takes 64-byte blocks of four rows, each followed by an acknowledgement
        // byte 0x06; row 254 gives {0x52, 0x0F, 0xE0, 0x40}, the 64th and last block.
        for (int row = 2; row <= 254; row += 4) {
            expected << bytes({0x52, (row * 16) >> 8, (row * 16) & 0xFF, 0x40});
            expected << bytes({0x06});
        }
        // The end command, 'E'.
        expected << bytes({0x45});
        QCOMPARE(rig.port.written, expected);

        // Addresses below 0x20 (rows 0 and 1) are never read, so the image keeps its own bytes
        // there.
        for (int a = 0; a < 0x20; ++a)
            QCOMPARE(rig.image.at(a), before.at(a));
        for (int a = 0x20; a < RadioData::Size; ++a)
            QCOMPARE(rig.image.at(a), rig.radio.memory.at(a));

        // Completion comes 200 ms after the end command, and the port is closed.
        QCOMPARE(rig.clock.now() - rig.port.writtenAt.last(), qint64(CloneEngine::EndDelayMs));
        QVERIFY(!rig.port.isOpen());
        QCOMPARE(rig.port.openCount, 1);
        // The bar stays at 99.20% (100.80 is not applied) until the end.
        QCOMPARE(rig.progressTexts.first(), QStringLiteral("0%"));
        QCOMPARE(rig.progressTexts.at(rig.progressTexts.size() - 2), QStringLiteral("99.20%"));
        QCOMPARE(rig.progressTexts.last(), QStringLiteral("100.00%"));
    }

    // A write must send exactly the planned row set and merge row 8 from image and radio instead
    // of copying it whole.
    void fullWriteSendsTheWriteRowSetAndPatchesRow8()
    {
        Rig rig(CloneDirection::Write);
        fillRandom(rig.radio.memory, 3);
        fillRandom(rig.image, 4);
        // Make sure the patch is visible: image and radio differ in every patched place.
        rig.image.set(0x080, 0x7F);
        rig.radio.memory.set(0x080, 0x80);
        rig.image.set(0x085, 0x11);
        rig.radio.memory.set(0x085, 0xA5);
        rig.image.set(0x086, 0x22);
        rig.radio.memory.set(0x086, 0x5A);
        // The radio is snapshotted before the write so RadioAfterWrite can compute the expected
        // result from both starting states.
        const RadioData radioBefore = rig.radio.memory;
        const RadioData imageBefore = rig.image;

        rig.engine->start();
        QVERIFY(rig.run());
        QCOMPARE(rig.finished->count(), 1);
        QCOMPARE(rig.image, imageBefore);  // a write never changes the image

        const QList<int> rows = fullWriteRows();
        QCOMPARE(rows.size(), 215);
        // The rows verify-after-write compares are the rows sent, both ends included.
        QCOMPARE(FullWriteRows(), rows);
        // Three set-up packets (entry plus the two 16-byte reads), 215 row writes and the end
        // command make 219 packets; writes get no acknowledgement packet from the engine.
        QCOMPARE(rig.port.written.size(), 3 + 215 + 1);
        QCOMPARE(rig.port.written.at(0), Entry);
        QCOMPARE(rig.port.written.at(1), bytes({0x52, 0x00, 0xF0, 0x10}));
        QCOMPARE(rig.port.written.at(2), bytes({0x52, 0x00, 0x80, 0x10}));
        // Each write packet is 'W' (0x57), the row's two-byte address, length 0x10, and 16 data
        // bytes, 20 in all.
        for (int i = 0; i < rows.size(); ++i) {
            const QByteArray packet = rig.port.written.at(3 + i);
            const int address = rows.at(i) * 16;
            QCOMPARE(packet.left(4), bytes({0x57, address >> 8, address & 0xFF, 0x10}));
            QCOMPARE(packet.size(), 20);
        }
        QCOMPARE(rig.port.written.last(), bytes({0x45}));

        // The plan's per-row predicate must agree with the list for all rows, including those
        // never sent.
        for (int row = 0; row < RadioData::RowCount; ++row)
            QCOMPARE(ClonePlan::WriteSendsRow(row), rows.contains(row));
        // An empty result means the radio's memory matches the modelled outcome of the write at
        // every address.
        QCOMPARE(FirstDifference(rig.radio.memory, RadioAfterWrite(imageBefore, radioBefore)), QString());
        // The patch is visible: the radio's bit 7 and bytes, the image's other bits.
        QCOMPARE(rig.radio.memory.at(0x080), uint8_t(0xFF));
        QCOMPARE(rig.radio.memory.at(0x085), uint8_t(0xA5));
        QCOMPARE(rig.radio.memory.at(0x086), uint8_t(0x5A));
        QCOMPARE(rig.progressTexts.last(), QStringLiteral("100.00%"));
    }

    // Progress during a write describes the row about to be sent, so the text is checked while the
    // engine stands at block 116.
    void writeShowsProgressOfTheNextRow()
    {
        Rig rig(CloneDirection::Write);
        QString atRow116;
        QObject::connect(rig.engine.get(), &CloneEngine::progress, [&](float, const QString &text) {
            // The lambda overwrites on each call, so the text kept is the last one emitted while
            // the engine was at row 116.
            if (rig.atBlock(116))
                atRow116 = text;
        });
        rig.engine->start();
        QVERIFY(rig.run());
        QCOMPARE(atRow116, QStringLiteral("45.06%"));
    }

    // In short mode the radio limits the transfer: a read takes three 64-byte blocks and a write
    // sends rows 2–8.
    void shortTransfer_data()
    {
        QTest::addColumn<CloneDirection>("direction");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("read") << CloneDirection::Read << QList<int>{2, 6, 10}
                              << QStringList{"0%", "0.00%", "66.67%", "100.00%"};
        // Seven write rows give seven texts between the opening 0% and the closing 100.00%,
        // stepping by one sixth (16.67%).
        QTest::newRow("write") << CloneDirection::Write << QList<int>{2, 3, 4, 5, 6, 7, 8}
                               << QStringList{"0%", "0.00%", "16.67%", "33.33%", "50.00%", "66.67%",
                                              "83.33%", "100.00%", "100.00%"};
    }

    void shortTransfer()
    {
        QFETCH(CloneDirection, direction);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, texts);
        Rig rig(direction);
        // The radio answers in short mode, which makes the engine lower its row limit to
        // ClonePlan::ShortRowLimit.
        rig.radio.faults.shortMode = true;
        fillRandom(rig.radio.memory, 5);
        fillRandom(rig.image, 6);
        const RadioData radioBefore = rig.radio.memory;
        const RadioData imageBefore = rig.image;
        rig.engine->start();
        QVERIFY(rig.run());
        QCOMPARE(rig.finished->count(), 1);
        QCOMPARE(rig.engine->rowLimit(), ClonePlan::ShortRowLimit);

        QList<int> sentRows;
        for (const QByteArray &p : rig.port.written) {
            // Only write packets and 64-byte reads (length 0x40) count as rows, which leaves out
            // the 16-byte set-up reads and the acknowledgements; {0x52, 0x00, 0xA0, 0x40} gives
            // 160 / 16 = row 10.
            if (p.size() >= 4 && (p.at(0) == 'W' || (p.at(0) == 'R' && uint8_t(p.at(3)) == 0x40)))
                sentRows << ((uint8_t(p.at(1)) << 8) | uint8_t(p.at(2))) / 16;
        }
        QCOMPARE(sentRows, rows);
        QCOMPARE(rig.progressTexts, texts);

        // The three blocks starting at rows 2, 6 and 10 cover rows 2–13, which is addresses 0x20
        // up to but not including 0xE0; every other byte keeps the image's earlier value.
        if (direction == CloneDirection::Read) {
            for (int a = 0; a < RadioData::Size; ++a)
                QCOMPARE(rig.image.at(a), (a >= 0x20 && a < 0xE0) ? radioBefore.at(a) : imageBefore.at(a));
        } else {
            QCOMPARE(FirstDifference(rig.radio.memory, RadioAfterWrite(imageBefore, radioBefore, ClonePlan::ShortRowLimit)),
                     QString());
        }
    }

    void repliesWithExtraBytesAreAccepted()
    {
        Rig rig(CloneDirection::Read);
        rig.radio.faults.extraBytes = 2;  // 70-byte read replies
        fillRandom(rig.radio.memory, 7);
        rig.engine->start();
        QVERIFY(rig.run());
        QCOMPARE(rig.finished->count(), 1);
        // Only the block data is stored: the image matches the radio from 0x20 onward despite the
        // extra bytes in each reply.
        for (int a = 0x20; a < RadioData::Size; ++a)
            QCOMPARE(rig.image.at(a), rig.radio.memory.at(a));
    }

    void writeProceedsOnAnySingleByte_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("0x00") << 0x00;
        QTest::newRow("0xFF") << 0xFF;
    }

    // Driven by hand with no radio model: each reply is injected and clock.advance(1) lets the
    // engine act on it before the next reply.
    void writeProceedsOnAnySingleByte()
    {
        QFETCH(int, answer);
        ManualClock clock;
        FakeTransport port(&clock);
        RadioData image;
        CloneEngine engine(image, CloneParams::forWrite(Entry, "1"), &port, &clock);
        engine.start();
        clock.advance(1);
        // A two-byte answer to the entry string, then one 20-byte reply to each set-up read.
        port.inject(bytes({0x06, 0x00}));
        clock.advance(1);
        port.inject(QByteArray(20, 'x'));
        clock.advance(1);
        port.inject(QByteArray(20, 'y'));
        clock.advance(1);
        QCOMPARE(engine.phase(), ClonePhase::Block);
        QCOMPARE(engine.row(), 2);
        // The content of a one-byte answer to a row write is not checked: 0x00 and 0xFF both move
        // the engine on.
        port.inject(bytes({answer}));
        clock.advance(1);
        QCOMPARE(engine.phase(), ClonePhase::Block);
        QCOMPARE(engine.row(), 3);
        // Row 3 is at 3 × 16 = 0x0030, so the next write goes out to that address.
        QCOMPARE(port.written.last().left(3), bytes({0x57, 0x00, 0x30}));
    }

    // Every failure after the entry step stops at once for the user's choice;
    // failures of the entry step are first retried five times, each time with
    // the port closed and reopened.
    void failures_data()
    {
        // opens counts port openings and entries counts entry strings the radio received; with no
        // entry retry both are 1.
        QTest::addColumn<CloneDirection>("direction");
        QTest::addColumn<RadioFaults>("faults");
        QTest::addColumn<CloneFailure>("kind");
        QTest::addColumn<int>("opens");
        QTest::addColumn<int>("entries");
        const RadioFaults silentFrom46 = FaultsWith([](RadioFaults &f) { f.silentFromRow = 46; });
        // Entry-step failures use up all five retries, giving 1 + 5 = 6 openings and six entry
        // strings.
        QTest::newRow("silent radio") << CloneDirection::Read << FaultsWith([](RadioFaults &f) { f.silent = true; })
                                      << CloneFailure::NoReply << 6 << 6;
        QTest::newRow("wrong entry reply") << CloneDirection::Read
                                           << FaultsWith([](RadioFaults &f) { f.wrongEntryReply = true; })
                                           << CloneFailure::WrongEntryReply << 6 << 6;
        // Failures after the entry step are not retried, so the port is opened once.
        QTest::newRow("read reply stalls") << CloneDirection::Read << FaultsWith([](RadioFaults &f) { f.stallRow = 42; })
                                           << CloneFailure::IncompleteReply << 1 << 1;
        QTest::newRow("wrong acknowledgement") << CloneDirection::Read
                                               << FaultsWith([](RadioFaults &f) { f.badAckRow = 42; })
                                               << CloneFailure::WrongAcknowledge << 1 << 1;
        QTest::newRow("silent mid read") << CloneDirection::Read << silentFrom46 << CloneFailure::NoReply << 1 << 1;
        QTest::newRow("silent mid write") << CloneDirection::Write << silentFrom46 << CloneFailure::NoReply << 1 << 1;
    }

    void failures()
    {
        QFETCH(CloneDirection, direction);
        QFETCH(RadioFaults, faults);
        QFETCH(CloneFailure, kind);
        QFETCH(int, opens);
        QFETCH(int, entries);
        Rig rig(direction);
        rig.radio.faults = faults;
        rig.engine->start();
        QVERIFY(rig.run());
        QCOMPARE(rig.failed->count(), 1);
        QCOMPARE(rig.finished->count(), 0);
        QCOMPARE(rig.failureKind(), kind);
        QCOMPARE(rig.port.openCount, opens);
        QCOMPARE(rig.port.closeCount, opens - 1);  // each retry closed the port first
        QCOMPARE(rig.radio.entryCount(), entries);
        QCOMPARE(rig.engine->connectRetries(), opens - 1);
        QVERIFY(rig.port.isOpen());  // left open for Retry

        // Halted: nothing more is sent however long the question stays open.
        const int sent = rig.port.written.size();
        // Ten seconds is well past every step time-out, so any armed timer would have sent
        // something or reported again.
        rig.clock.advance(10000);
        QCOMPARE(rig.port.written.size(), sent);
        QCOMPARE(rig.failed->count(), 1);
    }

    // A reply has about 100 ms after its first byte to be whole: the radio
    // pausing half-way for 95 ms is in time, for 105 ms it is not.
    void replyWindowIsAbout100Ms_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<bool>("whole");
        QTest::newRow("95 ms") << 95 << true;
        QTest::newRow("105 ms") << 105 << false;
    }
    // The stall happens on block row 42; a 105 ms pause must fail with the engine still at that
    // row, with no automatic retry.
    void replyWindowIsAbout100Ms()
    {
        QFETCH(int, pauseMs);
        QFETCH(bool, whole);
        Rig rig(CloneDirection::Read);
        rig.radio.faults.stallRow = 42;
        rig.radio.faults.stallMs = pauseMs;
        rig.engine->start();
        QVERIFY(rig.run());
        QCOMPARE(rig.finished->count(), whole ? 1 : 0);
        if (!whole) {
            QCOMPARE(rig.failureKind(), CloneFailure::IncompleteReply);
            QCOMPARE(rig.engine->row(), 42);
        }
    }

    // A silent radio: the entry string goes out six times, each on a freshly
    // opened port and each given 2 s; the question comes with the sixth time-out.
    void silentRadioIsGivenUpAfterSixAttemptsOfTwoSeconds()
    {
        Rig rig(CloneDirection::Read);
        rig.radio.faults.silent = true;
        rig.engine->start();
        // The openings below are 2001 ms apart, so one attempt is a 1 ms send delay plus the 2000
        // ms entry time-out; six attempts end at 6 × 2001 = 12006 ms.
        const qint64 attemptMs = CloneEngine::SendDelayMs + CloneEngine::EntryTimeoutMs;
        // At 12005 ms the sixth time-out has not fired yet; one more millisecond brings the
        // failure.
        rig.clock.advance(6 * attemptMs - 1);
        QCOMPARE(rig.failed->count(), 0);
        rig.clock.advance(1);
        QCOMPARE(rig.failed->count(), 1);
        QCOMPARE(rig.failureKind(), CloneFailure::NoReply);
        QCOMPARE(rig.failed->last().at(1).toString(),
                 QStringLiteral("the radio did not answer the entry string (6 attempts)"));

        QCOMPARE(rig.port.openedAt, (QList<qint64>{0, 2001, 4002, 6003, 8004, 10005}));
        QCOMPARE(rig.port.closeCount, 5);  // closed before each reopening
        QCOMPARE(rig.port.written, QList<QByteArray>(6, Entry));
        // Each entry string goes out 1 ms after its port opening.
        QCOMPARE(rig.port.writtenAt, (QList<qint64>{1, 2002, 4003, 6004, 8005, 10006}));
        QCOMPARE(rig.radio.entryCount(), 6);
        QCOMPARE(rig.engine->connectRetries(), CloneEngine::MaxConnectRetries);
        QCOMPARE(rig.engine->phase(), ClonePhase::Failed);
        QCOMPARE(rig.engine->failedPhase(), ClonePhase::Entry);
    }

    // The entry retries needed before the radio answers and the later failure mid-transfer are
    // counted separately: three retries, then an ordinary failure.
    void entryRetriesAreCountedPerEngineNotPerAttempt()
    {
        Rig rig(CloneDirection::Read);
        rig.radio.faults.ignoreEntries = 3;  // answers the 4th entry string
        rig.radio.faults.stallRow = 10;      // then fails mid-way once
        rig.engine->start();
        QVERIFY(rig.run());
        QCOMPARE(rig.failureKind(), CloneFailure::IncompleteReply);
        // Three ignored entry strings cost three reopenings, so four openings; the stall at row 10
        // adds none.
        QCOMPARE(rig.port.openCount, 4);
        QCOMPARE(rig.engine->connectRetries(), 3);

        // Retry restarts from the entry string on the open port and completes.
        rig.failed->clear();
        // retry() reuses the open port: the opening count stays 4 while the radio sees a fifth
        // entry string.
        rig.engine->retry();
        QVERIFY(rig.run());
        QCOMPARE(rig.finished->count(), 1);
        QCOMPARE(rig.port.openCount, 4);
        QCOMPARE(rig.radio.entryCount(), 5);
    }

    void retryAfterAFailedBlockStartsAgainFromTheEntryString()
    {
        Rig rig(CloneDirection::Read);
        fillRandom(rig.radio.memory, 8);
        rig.radio.faults.badAckRow = 130;
        rig.engine->start();
        QVERIFY(rig.run());
        QCOMPARE(rig.failureKind(), CloneFailure::WrongAcknowledge);
        // What was read before the failure stays in the image.
        for (int a = 0x20; a < 130 * 16 + 64; ++a)
            QCOMPARE(rig.image.at(a), rig.radio.memory.at(a));

        // Packets after this index belong to the retried attempt.
        const int before = rig.port.written.size();
        rig.failed->clear();
        rig.radio.faults.badAckRow = -1;
        rig.engine->retry();
        // retry() resets progress to 0% straight away, before the clock advances.
        QCOMPARE(rig.progressTexts.last(), QStringLiteral("0%"));
        QVERIFY(rig.run());
        QCOMPARE(rig.finished->count(), 1);
        QCOMPARE(rig.port.written.at(before), Entry);
        // After the entry string and two set-up reads, the retried read begins again at row 2
        // (0x0020), not at row 130.
        QCOMPARE(rig.port.written.at(before + 3), bytes({0x52, 0x00, 0x20, 0x40}));
    }

    // Every attempt starts from the full row limit: a first attempt answered
    // in short mode that fails, then a Retry answered in full mode, reads the
    // whole memory, not the short attempt's three blocks.
    void retryAfterAShortAttemptTransfersEverything_data()
    {
        QTest::addColumn<CloneDirection>("direction");
        QTest::newRow("read") << CloneDirection::Read;
        QTest::newRow("write") << CloneDirection::Write;
    }
    void retryAfterAShortAttemptTransfersEverything()
    {
        QFETCH(CloneDirection, direction);
        Rig rig(direction);
        fillRandom(rig.radio.memory, 9);
        fillRandom(rig.image, 10);
        const RadioData imageBefore = rig.image;
        const RadioData radioBefore = rig.radio.memory;
        // The first attempt answers in short mode and then goes silent from row 6, failing inside
        // the short transfer.
        rig.radio.faults.shortMode = true;
        rig.radio.faults.silentFromRow = 6;
        rig.engine->start();
        QVERIFY(rig.run());
        QCOMPARE(rig.failed->count(), 1);
        QVERIFY(rig.engine->isShortTransfer());

        rig.failed->clear();
        rig.radio.faults.shortMode = false;
        rig.radio.faults.silentFromRow = -1;
        // The radio now answers in full mode, and the engine must drop the short limit instead of
        // keeping it for this attempt.
        rig.engine->retry();
        QVERIFY(rig.run());
        QCOMPARE(rig.finished->count(), 1);
        QVERIFY(!rig.engine->isShortTransfer());
        QCOMPARE(rig.engine->rowLimit(), ClonePlan::RowLimit(direction));
        if (direction == CloneDirection::Read) {
            for (int a = 0; a < RadioData::Size; ++a)
                QCOMPARE(rig.image.at(a), a >= 0x20 ? radioBefore.at(a) : imageBefore.at(a));
        } else {
            QCOMPARE(FirstDifference(rig.radio.memory, RadioAfterWrite(imageBefore, radioBefore)), QString());
        }
    }

    // A reply must be complete about 100 ms after its first byte.
    void replyCompletionWindow_data()
    {
        QTest::addColumn<int>("lastByteAfterMs");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("99 ms") << 99 << true;
        QTest::newRow("101 ms") << 101 << false;
    }

    void replyCompletionWindow()
    {
        QFETCH(int, lastByteAfterMs);
        QFETCH(bool, accepted);
        ManualClock clock;
        FakeTransport port(&clock);
        RadioData image;
        CloneEngine engine(image, CloneParams::forRead(Entry, "1"), &port, &clock);
        QSignalSpy failed(&engine, &CloneEngine::failed);
        engine.start();
        clock.advance(1);
        port.inject(bytes({0x06}));
        // The entry reply's first byte arrived at t = 1; the second arrives 99 or 101 ms later, on
        // either side of the completion window.
        clock.advance(lastByteAfterMs);
        port.inject(bytes({0x00}));
        clock.advance(1);
        if (accepted) {
            QCOMPARE(failed.count(), 0);
            QCOMPARE(engine.phase(), ClonePhase::BandRowRead);
        } else {
            QCOMPARE(failed.count(), 0);  // entry failures are retried first
            QCOMPARE(port.openCount, 2);
        }
    }

    // Each step has its own time-out: 2000 ms for the entry reply and 3000 ms for the set-up read
    // that follows.
    void timeoutsPerStep()
    {
        ManualClock clock;
        FakeTransport port(&clock);
        RadioData image;
        CloneEngine engine(image, CloneParams::forRead(Entry, "1"), &port, &clock);
        QSignalSpy failed(&engine, &CloneEngine::failed);
        engine.start();
        clock.advance(1);
        // A reply just before the 2000 ms entry time-out is taken; the armed
        // time-out of that packet must not fire later.
        clock.advance(1999);
        port.inject(bytes({0x06, 0x00}));
        QCOMPARE(engine.phase(), ClonePhase::BandRowRead);
        // The set-up read goes out 1 ms after the entry reply (t = 2001), so its time-out ends at
        // t = 5001.
        clock.advance(1);
        QCOMPARE(port.written.size(), 2);
        clock.advance(2999);
        QCOMPARE(failed.count(), 0);
        clock.advance(1);  // 3000 ms without a reply to the set-up read
        QCOMPARE(failed.count(), 1);
        // A time-out after the entry step fails at once without reopening the port.
        QCOMPARE(port.openCount, 1);
    }

    void staleInputIsDiscardedAndLateBytesIgnored()
    {
        ManualClock clock;
        FakeTransport port(&clock);
        RadioData image;
        CloneEngine engine(image, CloneParams::forRead(Entry, "1"), &port, &clock);
        engine.start();
        clock.advance(1);
        port.inject(bytes({0x06, 0x00, 0x99, 0x99}));  // two bytes too many
        QCOMPARE(engine.phase(), ClonePhase::BandRowRead);
        // Noise between the reply and the next packet is thrown away before the
        // packet goes out, so the next reply starts clean.
        port.inject(QByteArray(5, 'n'));
        // Records the discard count before the next packet is sent, so that exactly one discard
        // can be seen.
        const int discards = port.discardInputCount;
        clock.advance(1);
        QCOMPARE(port.discardInputCount, discards + 1);
        QCOMPARE(port.bytesAvailable(), 0);
        // A clean 20-byte reply completes the set-up read and moves the engine on to row 8.
        port.inject(QByteArray(20, 'a'));
        QCOMPARE(engine.phase(), ClonePhase::Row8Read);
    }

    void bytesAfterTheEndCommandAreIgnored()
    {
        Rig rig(CloneDirection::Read);
        rig.radio.faults.shortMode = true;
        rig.engine->start();
        // Waits for the Done phase, after the end command has gone out but before the end delay
        // has passed.
        QVERIFY(rig.clock.advanceUntil([&] { return rig.engine->phase() == ClonePhase::Done; }, 10000));
        QCOMPARE(rig.port.written.last(), bytes({0x45}));
        // 68 junk bytes in the gap after 'E' neither fail the transfer nor bring it forward or
        // make it send anything more.
        rig.port.inject(QByteArray(68, 'z'));
        // Completion still comes exactly at the 200 ms end delay: not at 199 ms, but at 200.
        rig.clock.advance(199);
        QCOMPARE(rig.finished->count(), 0);
        rig.clock.advance(1);
        QCOMPARE(rig.finished->count(), 1);
        QCOMPARE(rig.failed->count(), 0);
        QCOMPARE(rig.port.written.last(), bytes({0x45}));
    }

    void portErrors()
    {
        Rig rig(CloneDirection::Read);
        rig.port.openFailure = PortFailure{PortFailureKind::Missing, QStringLiteral("/dev/ttyUSB7"),
                                           QStringLiteral("No such file or directory")};
        rig.engine->start();
        // The port error is emitted during start() itself, with no clock step needed.
        QCOMPARE(rig.portError->count(), 1);
        const PortFailure failure = rig.portError->at(0).at(0).value<PortFailure>();
        QCOMPARE(failure.kind, PortFailureKind::Missing);
        QCOMPARE(failure.device, QStringLiteral("/dev/ttyUSB7"));
        rig.clock.advance(30000);
        QCOMPARE(rig.failed->count() + rig.finished->count(), 0);
        QVERIFY(rig.port.written.isEmpty());
        // A failed open records no opened port and is not retried, even after 30 s.
        QCOMPARE(rig.port.openedPorts, QStringList());
    }

    void portPulledMidTransferFailsAndRetryReopens()
    {
        Rig rig(CloneDirection::Write);
        rig.engine->start();
        // Pulls the cable part-way through a write, at block row 100.
        QVERIFY(rig.clock.advanceUntil([&] { return rig.atBlock(100); }, 10000));
        rig.port.pull();
        QVERIFY(rig.run());
        QCOMPARE(rig.failureKind(), CloneFailure::PortLost);
        QCOMPARE(rig.port.openCount, 1);

        rig.failed->clear();
        rig.engine->retry();
        // retry() opens the port again at once, before the clock advances.
        QCOMPARE(rig.port.openCount, 2);
        QVERIFY(rig.run());
        QCOMPARE(rig.finished->count(), 1);
    }

    // While the question is open the transfer is halted: a cable pulled then
    // brings no second question, and Retry sets the port up again.
    void portLostWhileHaltedAsksNothingMore()
    {
        Rig rig(CloneDirection::Read);
        rig.radio.faults.badAckRow = 42;
        rig.engine->start();
        QVERIFY(rig.run());
        // The failure question is already open here; a port loss now must not add a second failure
        // or change its kind.
        rig.port.pull();
        rig.clock.advance(CloneEngine::StepTimeoutMs);
        QCOMPARE(rig.failed->count(), 1);
        QCOMPARE(rig.failureKind(), CloneFailure::WrongAcknowledge);

        rig.failed->clear();
        rig.radio.faults.badAckRow = -1;
        rig.engine->retry();
        // The port was lost while halted, so retry() sets it up again.
        QCOMPARE(rig.port.openCount, 2);
        QVERIFY(rig.run());
        QCOMPARE(rig.finished->count(), 1);
    }

    void cancelStopsAtOnceAndClosesThePort_data()
    {
        QTest::addColumn<bool>("fromProgressSlot");
        QTest::newRow("between events") << false;
        QTest::newRow("from the progress slot") << true;
    }

    void cancelStopsAtOnceAndClosesThePort()
    {
        QFETCH(bool, fromProgressSlot);
        Rig rig(CloneDirection::Read);
        if (fromProgressSlot) {
            // The cancel can also happen inside the engine's own progress emission; it must then
            // stop the transfer just as cleanly as a cancel made between clock steps.
            QObject::connect(rig.engine.get(), &CloneEngine::progress, [&rig](float, const QString &) {
                if (rig.atBlock(50))
                    rig.engine->cancel();
            });
        }
        rig.engine->start();
        // The row stays where the transfer was cancelled.
        QVERIFY(rig.clock.advanceUntil([&] { return rig.engine->row() == 50; }, 10000));
        if (!fromProgressSlot)
            rig.engine->cancel();
        // Cancel is immediate: the engine is Idle and the port closed before any further clock
        // step.
        QCOMPARE(rig.engine->phase(), ClonePhase::Idle);
        QVERIFY(!rig.port.isOpen());
        const int sent = rig.port.written.size();
        // Thirty seconds with nothing sent and no finished, failed or port error signal shows that
        // no timer is left armed.
        rig.clock.advance(30000);
        QCOMPARE(rig.port.written.size(), sent);
        QCOMPARE(rig.finished->count() + rig.failed->count() + rig.portError->count(), 0);
    }
};

// Runs the tests without a GUI application; the .moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestCloneEngine)
#include "tst_cloneengine.moc"
