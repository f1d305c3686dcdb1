#include "transfer/TransferSession.h"

#include "link/LinkTransport.h"
#include "link/WriteRows.h"
#include "tools/VerifyWrite.h"

TransferSession::TransferSession(RadioData &image, const TransferOptions &options, LinkTransport *transport,
                                 LinkClock *clock, QObject *parent)
    : QObject(parent), m_image(image), m_options(options), m_transport(transport), m_clock(clock)
{
    if (m_options.compareOnly)
        m_stage = TransferStage::Verify;
}

TransferSession::~TransferSession() = default;

void TransferSession::setVerify(bool on)
{
    if (!m_started)
        m_options.verify = on;
}

void TransferSession::start()
{
    if (m_started)
        return;
    m_started = true;
    m_result.outcome = TransferOutcome::Stopped;
    if (m_options.compareOnly) {
        startVerify();
        return;
    }
    // The image about to be sent, before anything reaches the radio.
    if (m_options.direction == CloneDirection::Write)
        keepBackup(BackupKind::Write);
    m_engine = makeEngine(m_image, m_options.direction, TransferStage::Transfer);
    runStage(TransferStage::Transfer, *m_engine);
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
    if (m_engine)
        m_engine->cancel();
    if (m_verifyEngine)
        m_verifyEngine->cancel();
}

std::unique_ptr<CloneEngine> TransferSession::makeEngine(RadioData &data, CloneDirection direction,
                                                         TransferStage stage)
{
    const CloneParams params = direction == CloneDirection::Read
                                   ? CloneParams::forRead(m_options.entryString, m_options.device)
                                   : CloneParams::forWrite(m_options.entryString, m_options.device);
    // Without a given transport and clock, each engine makes its own serial port and timers.
    auto engine = std::make_unique<CloneEngine>(data, params, m_transport, m_clock);
    const CloneEngine *e = engine.get();
    connect(e, &CloneEngine::progress, this,
            [this, stage](float value, const QString &text) { emit progress(stage, value, text); });
    connect(e, &CloneEngine::packetSent, this, [this, e](const QByteArray &packet) { onPacketSent(*e, packet); });
    connect(e, &CloneEngine::replyRead, this, &TransferSession::replyRead);
    connect(e, &CloneEngine::finished, this, [this, stage, e] { onFinished(stage, *e); });
    connect(e, &CloneEngine::failed, this, [this, stage, e](CloneFailure kind, const QString &reason) {
        onFailed(stage, *e, kind, reason);
    });
    connect(e, &CloneEngine::portError, this,
            [this, stage](const PortFailure &failure) { onPortError(stage, failure); });
    return engine;
}

void TransferSession::runStage(TransferStage stage, CloneEngine &engine)
{
    m_stage = stage;
    m_attemptBase = engine.connectRetries();
    m_connected = false;
    emit stageStarted(stage);
    engine.start();
}

void TransferSession::startVerify()
{
    // A read into a copy of the written image: rows a short transfer neither
    // writes nor reads then compare equal.
    m_readBack = m_image;
    m_result.verify = VerifyState::NotDone;
    m_verifyEngine = makeEngine(m_readBack, CloneDirection::Read, TransferStage::Verify);
    runStage(TransferStage::Verify, *m_verifyEngine);
}

void TransferSession::keepBackup(BackupKind kind)
{
    if (m_options.backupFolder.isEmpty())
        return;
    QString error;
    m_result.backupPath = BackupStore(m_options.backupFolder).save(m_image, kind, &error);
    m_result.backupError = m_result.backupPath.isEmpty() ? error : QString();
    emit backupKept(m_result.backupPath, m_result.backupError);
}

void TransferSession::onPacketSent(const CloneEngine &engine, const QByteArray &packet)
{
    m_sentAnything = true;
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
    if (stage == TransferStage::Verify) {
        emit stageCompleted(stage, engine.isShortTransfer());
        m_result.differences = VerifyWrite(m_image, m_readBack, FullWriteRows(), m_options.language);
        const bool same = m_result.differences.isEmpty();
        m_result.verify = same ? VerifyState::Passed : VerifyState::Failed;
        m_result.outcome = same ? TransferOutcome::Completed : TransferOutcome::VerifyFailed;
        emit finished(m_result);
        return;
    }
    m_result.outcome = TransferOutcome::Completed;
    m_result.shortTransfer = engine.isShortTransfer();
    emit stageCompleted(stage, m_result.shortTransfer);
    if (m_options.direction == CloneDirection::Read) {
        keepBackup(BackupKind::Read);
    } else if (m_options.verify) {
        startVerify();
        return;
    }
    emit finished(m_result);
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

void TransferSession::onPortError(TransferStage stage, const PortFailure &failure)
{
    // A port that cannot be (re)opened ends a session that has not sent
    // anything as a port error, a started one as stopped; a completed write
    // whose verify read cannot start stays written, but unverified.
    if (m_result.outcome != TransferOutcome::Completed)
        m_result.outcome = m_sentAnything ? TransferOutcome::Stopped : TransferOutcome::PortError;
    m_result.portFailure = failure;
    emit portFailed(stage, failure);
}
