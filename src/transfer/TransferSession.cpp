#include "transfer/TransferSession.h"

#include "data/Codecs.h"
#include "link/LinkTransport.h"
#include "link/SerialTransport.h"
#include "link/WriteRows.h"
#include "tools/VerifyWrite.h"

TransferSession::TransferSession(RadioData &image, const TransferOptions &options, LinkTransport *transport,
                                 LinkClock *clock, QObject *parent)
    : QObject(parent), m_image(image), m_options(options), m_transport(transport), m_clock(clock)
{
    if (!m_transport) {
        m_ownTransport = std::make_unique<SerialTransport>();
        m_transport = m_ownTransport.get();
    }
    m_stage = firstStage();
}

TransferSession::~TransferSession()
{
    m_transport->release();
}

TransferStage TransferSession::firstStage() const
{
    if (m_options.compareOnly)
        return TransferStage::Verify;
    if (m_options.direction == CloneDirection::Write && m_options.radioBackup)
        return TransferStage::RadioBackup;
    return TransferStage::Transfer;
}

void TransferSession::setVerify(bool on)
{
    if (!m_started)
        m_options.verify = on;
}

void TransferSession::setRadioBackup(bool on)
{
    if (!m_started)
        m_options.radioBackup = on;
}

void TransferSession::start()
{
    if (m_started)
        return;
    m_started = true;
    m_stage = firstStage();   // the radio backup may have been switched since the session was made
    // One hold of the port for every part and every attempt: another program
    // that opened it between the radio backup and the write would find the
    // write refused, or would be talking to the radio in its middle.
    if (const std::optional<PortFailure> busy = m_transport->hold(m_options.device)) {
        m_result.outcome = TransferOutcome::PortError;
        m_result.portFailure = busy;
        if (m_options.compareOnly)
            m_result.verify = VerifyState::NotDone;
        emit portFailed(m_stage, *busy);
        return;
    }
    m_result.outcome = TransferOutcome::Stopped;
    switch (m_stage) {
    case TransferStage::Verify:
        startVerify();
        return;
    case TransferStage::RadioBackup:
        // A read of its own, into a scratch image that holds nothing but what
        // the radio sends: erased until then (rows 0 and 1, which no transfer
        // moves, are made from the radio's band when it is kept).
        m_radioCopy.fill(0, RadioData::Size, 0xFF);
        runStage(TransferStage::RadioBackup, m_radioCopy, CloneDirection::Read);
        return;
    case TransferStage::Transfer:
        break;
    }
    startTransfer();
}

void TransferSession::writeAgain()
{
    if (m_options.compareOnly || m_options.direction != CloneDirection::Write
        || m_result.outcome != TransferOutcome::VerifyFailed)
        return;
    m_result.outcome = TransferOutcome::Stopped;
    m_result.verify = VerifyState::Off;
    m_result.differences.clear();
    m_result.comparedRows.clear();
    m_result.uncomparedRows.clear();
    m_result.unwrittenRows.clear();
    m_result.bandCheck.reset();
    startTransfer();
}

void TransferSession::retry()
{
    CloneEngine *engine = current();
    if (!engine)
        return;
    // A Retry has the attempts the engine has left.
    m_attemptBase = engine->connectRetries();
    m_connected = false;
    engine->retry();
}

void TransferSession::cancel()
{
    for (const std::unique_ptr<CloneEngine> &engine : m_engines) {
        if (engine)
            engine->cancel();
    }
    m_transport->release();
}

void TransferSession::runStage(TransferStage stage, RadioData &data, CloneDirection direction)
{
    const CloneParams params = direction == CloneDirection::Read
                                   ? CloneParams::forRead(m_options.entryString, m_options.device)
                                   : CloneParams::forWrite(m_options.entryString, m_options.device);
    // Without a given transport and clock, each engine makes its own serial port and timers.
    auto engine = std::make_unique<CloneEngine>(data, params, m_transport, m_clock);
    CloneEngine *e = engine.get();
    connect(e, &CloneEngine::progress, this,
            [this, stage](float value, const QString &text) { emit progress(stage, value, text); });
    connect(e, &CloneEngine::packetSent, this, [this, e](const QByteArray &packet) { onPacketSent(*e, packet); });
    connect(e, &CloneEngine::replyRead, this, &TransferSession::replyRead);
    connect(e, &CloneEngine::finished, this, [this, stage, e] { onFinished(stage, *e); });
    connect(e, &CloneEngine::failed, this, [this, stage, e](CloneFailure kind, const QString &reason) {
        onFailed(stage, *e, kind, reason);
    });
    connect(e, &CloneEngine::portError, this,
            [this, stage, e](const PortFailure &failure) { onPortError(stage, *e, failure); });
    if (stage == TransferStage::Transfer && direction == CloneDirection::Write)
        connect(e, &CloneEngine::bandRowRead, this, [this, e] { onBandRowRead(*e); });

    // The engine a stage replaces (a write run again) is not in the call
    // stack: only a finished stage starts another, and never its own.
    m_engines[size_t(stage)] = std::move(engine);
    m_stage = stage;
    m_attemptBase = e->connectRetries();
    m_connected = false;
    emit stageStarted(stage);
    e->start();
}

void TransferSession::startTransfer()
{
    runStage(TransferStage::Transfer, m_image, m_options.direction);
}

void TransferSession::startVerify()
{
    // A read into a copy of the written image, so that rows no transfer moves
    // (0 and 1) are equal on both sides.
    m_readBack = m_image;
    m_result.verify = VerifyState::NotDone;
    runStage(TransferStage::Verify, m_readBack, CloneDirection::Read);
}

void TransferSession::keepBackup(BackupKind kind)
{
    if (m_options.backupFolder.isEmpty())
        return;
    QString error;
    m_result.backupPath = BackupStore(m_options.backupFolder).save(m_image, kind, &error);
    m_result.backupError = m_result.backupPath.isEmpty() ? error : QString();
    emit backupKept(kind, m_result.backupPath, m_result.backupError);
}

void TransferSession::keepRadioBackup()
{
    // Rows 0 and 1 hold the band's default frequency, which the program
    // derives from the band limits: made from the radio's own band, so that
    // no byte of the backup comes from anywhere but the radio.
    if (const std::optional<BandRange> band = ReadBandLimits(m_radioCopy))
        EncodeBandDefaultFreq(m_radioCopy, band->lowMHz);
    QString error;
    m_result.radioBackupPath = BackupStore(m_options.radioBackupFolder).save(m_radioCopy, BackupKind::Radio, &error);
    m_result.radioBackupError = m_result.radioBackupPath.isEmpty() ? error : QString();
    emit backupKept(BackupKind::Radio, m_result.radioBackupPath, m_result.radioBackupError);
}

void TransferSession::refuse(WriteRefusal refusal)
{
    m_result.outcome = TransferOutcome::Refused;
    m_result.refusal = refusal;
    end();
}

void TransferSession::end()
{
    // A write whose verify found differences may be written again: the port
    // stays kept until the caller cancels or lets the session go.
    if (m_result.outcome != TransferOutcome::VerifyFailed)
        m_transport->release();
    emit finished(m_result);
}

void TransferSession::onBandRowRead(CloneEngine &engine)
{
    // The radio's band is its own: a channel outside it would be one the
    // radio cannot use. The reply is there anyway, so the guard costs nothing.
    m_result.bandCheck = CheckBandBeforeWrite(m_image, engine.radioBandRow(), !engine.isShortTransfer());
    if (!m_result.bandCheck->passes()) {
        engine.cancel();
        refuse(WriteRefusal::OutsideBand);
        return;
    }
    // The radio has answered and the write goes on: the image about to be
    // sent, before its first data block. Failed attempts keep nothing.
    keepBackup(BackupKind::Write);
}

void TransferSession::onPacketSent(const CloneEngine &engine, const QByteArray &packet)
{
    m_sentAnything = true;
    if (m_stage == TransferStage::Transfer && m_options.direction == CloneDirection::Write
        && engine.phase() == ClonePhase::Block)
        m_result.writeBegun = true;
    // Each entry string is an attempt to connect; any other packet means the
    // radio has answered.
    if (engine.phase() == ClonePhase::Entry) {
        const int attempts = CloneEngine::MaxConnectRetries + 1 - m_attemptBase;
        emit connecting(engine.connectRetries() - m_attemptBase + 1, attempts);
    } else if (!m_connected) {
        m_connected = true;
        emit connected();
    }
    emit packetSent(packet);
}

void TransferSession::onFinished(TransferStage stage, const CloneEngine &engine)
{
    switch (stage) {
    case TransferStage::RadioBackup:
        emit stageCompleted(stage, engine.isShortTransfer());
        if (engine.isShortTransfer()) {
            // Rows 2..13 are no backup of the radio: the write would leave its
            // channels nowhere but in the radio.
            refuse(WriteRefusal::RadioBackupShort);
            return;
        }
        keepRadioBackup();
        if (m_result.radioBackupPath.isEmpty()) {
            refuse(WriteRefusal::RadioBackupNotKept);
            return;
        }
        startTransfer();
        return;
    case TransferStage::Verify:
        emit stageCompleted(stage, engine.isShortTransfer());
        finishVerify(engine);
        return;
    case TransferStage::Transfer:
        break;
    }
    m_result.outcome = TransferOutcome::Completed;
    m_result.shortTransfer = engine.isShortTransfer();
    emit stageCompleted(stage, m_result.shortTransfer);
    if (m_options.direction == CloneDirection::Read) {
        keepBackup(BackupKind::Read);
    } else {
        m_writtenRows = TransferredRows(CloneDirection::Write, engine.rowLimit());
        m_result.unwrittenRows.clear();
        for (const int row : FullWriteRows()) {
            if (!m_writtenRows.contains(row))
                m_result.unwrittenRows << row;
        }
        if (m_options.verify) {
            startVerify();
            return;
        }
    }
    end();
}

void TransferSession::finishVerify(const CloneEngine &engine)
{
    // Only rows the verify read brought back are compared; a written row it
    // did not read back is named, never taken as verified.
    const QList<int> &written = m_options.compareOnly ? FullWriteRows() : m_writtenRows;
    const QList<int> read = TransferredRows(CloneDirection::Read, engine.rowLimit());
    m_result.comparedRows.clear();
    m_result.uncomparedRows.clear();
    for (const int row : written)
        (read.contains(row) ? m_result.comparedRows : m_result.uncomparedRows) << row;
    m_result.differences = VerifyWrite(m_image, m_readBack, m_result.comparedRows, m_options.language);
    if (!m_result.differences.isEmpty()) {
        m_result.verify = VerifyState::Failed;
        m_result.outcome = TransferOutcome::VerifyFailed;
    } else {
        // "Verified" only for the whole memory: a short write left rows unwritten.
        const bool whole = m_result.uncomparedRows.isEmpty() && m_result.unwrittenRows.isEmpty();
        m_result.verify = whole ? VerifyState::Passed : VerifyState::Partial;
        m_result.outcome = TransferOutcome::Completed;
    }
    end();
}

void TransferSession::onFailed(TransferStage stage, const CloneEngine &engine, CloneFailure kind,
                               const QString &reason)
{
    TransferFailure failure;
    failure.stage = stage;
    failure.kind = kind;
    failure.phase = engine.failedPhase();
    failure.row = engine.row();
    failure.reason = reason;
    failure.sendPending = engine.sendPending();
    failure.waitingInput = engine.transport().bytesAvailable();
    failure.waitingOutput = engine.transport().bytesToWrite();
    emit failed(failure);
}

void TransferSession::onPortError(TransferStage stage, const CloneEngine &engine, const PortFailure &failure)
{
    if (m_sentAnything && failure.kind == PortFailureKind::Missing) {
        // The device was there for an earlier packet of this session: the
        // radio or the cable went away between two attempts. Asked like any
        // failure, so that a Retry finds it plugged in again.
        TransferFailure lost;
        lost.stage = stage;
        lost.kind = CloneFailure::PortLost;
        lost.phase = ClonePhase::Entry;
        lost.row = engine.row();
        lost.reason = QStringLiteral("the radio or the cable went away");
        emit failed(lost);
        return;
    }
    // A port that cannot be (re)opened ends a session that has not sent
    // anything as a port error, a started one as stopped; a completed write
    // whose verify read cannot start stays written, but unverified.
    if (m_result.outcome != TransferOutcome::Completed)
        m_result.outcome = m_sentAnything ? TransferOutcome::Stopped : TransferOutcome::PortError;
    m_result.portFailure = failure;
    m_transport->release();
    emit portFailed(stage, failure);
}
