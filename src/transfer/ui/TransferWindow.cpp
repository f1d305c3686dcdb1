/*
 * Builds and runs the modal window for one radio read or write. The window owns a TransferSession
 * and turns its signals into a progress bar, a percentage label, a port line and message boxes.
 * Start hands the two checkbox choices to the session and starts it. Each stage resets the
 * caption, the prefix and the bar. A failure, refusal or failed verify asks the user what to do,
 * and a Retry goes back into the same session. When the trace is on, packets and replies collect
 * in m_traceText, and the window stays open after an end message so the trace can be read.
 */
#include "transfer/ui/TransferWindow.h"

#include "foundation/Texts.h"
#include "widgets/HelpViewer.h"
#include "widgets/MessageBox.h"
#include "widgets/Twips.h"
#include "link/EntryString.h"
#include "link/CloneTrace.h"
#include "tools/VerifyWrite.h"
#include "transfer/RowsNotChecked.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Designed window size, and the height the hidden trace box takes away.
constexpr int WindowWidthTwips = 4575;
constexpr int WindowHeightTwips = 4350;
// The extra 20 twips make the reduced height stop just above the trace box. For a read, 4650 -
// 3155 = 1495, and the trace starts at 1200 + 300 = 1500.
constexpr int TraceHeightTwips = 3135 + 20;
// Under the buttons, a row for the port and the connection attempts; a write's
// window has two more, for "Verify after writing" and "Back up the radio
// before writing".
constexpr int ConnectRowTwips = 300;
constexpr int OptionRowTwips = 360;
// A write adds 2 × 360 = 720 twips. The verify box sits at 1500 and the backup box at 1860.
constexpr int WriteOptionRows = 2;
// Differences named in the verify's message box; the rest are counted.
constexpr int ShownDifferences = 20;

QString VbBool(bool value)
{
    // Booleans are spelled "True" and "False" in the trace's failure report.
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The trace reports the step at which a transfer failed as one number: the
// row of a data block, or a marker for another packet (-2 the entry string,
// -6 the read of row 15, -10 the read of row 8, -9 an acknowledgement, 800
// the end command). Display only; the engine keeps phase and row.
int TraceStepNumber(ClonePhase phase, int row)
{
    switch (phase) {
    case ClonePhase::BandRowRead:
        return -6;
    case ClonePhase::Row8Read:
        return -10;
    case ClonePhase::Block:
        return row;
    case ClonePhase::Acknowledge:
        return -9;
    case ClonePhase::End:
    case ClonePhase::Done:
        return 800;
    case ClonePhase::Idle:
    case ClonePhase::Entry:
    case ClonePhase::Failed:
        break;
    }
    // Idle and Failed fall through to the entry-string marker too.
    return -2;
}

} // namespace

QString HexLine(const QByteArray &bytes)
{
    QString line;
    // Each byte takes exactly five characters, "&H", two digits and a space, so the reserve is
    // exact.
    line.reserve(bytes.size() * 5);
    for (const char b : bytes)
        line += QStringLiteral("&H%1 ").arg(uint8_t(b), 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

bool TransferWindow::defaultShowTrace()
{
    // Tied to the clone logging category, so turning its debug output on also makes new windows
    // show the trace.
    return lcClone().isDebugEnabled();
}

TransferWindow::TransferWindow(RadioData &data, const TransferOptions &options, const QString &caption,
                               QWidget *owner, LinkTransport *transport, LinkClock *clock)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_language(options.language),
      m_caption(caption)
{
    setObjectName(QStringLiteral("transferWindow"));
    setModal(true);

    const Language lang = m_language;
    const bool reading = options.direction == CloneDirection::Read;
    const QFont buttonFont(QStringLiteral("宋体"), 9);

    // Created first because device() and setShowTrace read the session's options while the widgets
    // are being built below. Parenting to this makes the window delete the session.
    m_session = new TransferSession(data, options, transport, clock, this);
    connect(m_session, &TransferSession::stageStarted, this, &TransferWindow::onStageStarted);
    connect(m_session, &TransferSession::progress, this, &TransferWindow::onProgress);
    connect(m_session, &TransferSession::connecting, this, &TransferWindow::onConnecting);
    connect(m_session, &TransferSession::connected, this, &TransferWindow::onConnected);
    connect(m_session, &TransferSession::stageCompleted, this, &TransferWindow::traceCompleted);
    connect(m_session, &TransferSession::finished, this, &TransferWindow::onFinished);
    connect(m_session, &TransferSession::failed, this, &TransferWindow::onFailed);
    connect(m_session, &TransferSession::portFailed, this, &TransferWindow::onPortFailed);
    connect(m_session, &TransferSession::packetSent, this, &TransferWindow::onPacketSent);
    connect(m_session, &TransferSession::replyRead, this, &TransferWindow::onReplyRead);

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    progressBar->setTextVisible(false);
    progressBar->setAccessibleName(Tr(Texts::a11yProgress, lang));
    progressBar->setGeometry(twips(240), twips(240), twips(4245), twips(375));

    cmdStart = new QPushButton(Tr(Texts::cloneStart, lang), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setGeometry(twips(240), twips(720), twips(855), twips(375));
    cmdStart->setFont(buttonFont);
    cmdStart->setDefault(true);
    connect(cmdStart, &QPushButton::clicked, this, &TransferWindow::onStart);

    progressLabel = new QLabel(this);
    progressLabel->setObjectName(QStringLiteral("progressLabel"));
    progressLabel->setGeometry(twips(1200), twips(720), twips(2295), twips(375));
    {
        QFont font(QStringLiteral("Microsoft Sans Serif"));
        font.setPointSizeF(14.25);
        progressLabel->setFont(font);
    }
    {
        QPalette palette = progressLabel->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        progressLabel->setPalette(palette);
    }

    cmdCancel = new QPushButton(Tr(Texts::cloneCancel, lang), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twips(3600), twips(720), twips(855), twips(375));
    cmdCancel->setFont(buttonFont);
    // reject goes through done(), so Cancel also stops the session and closes the port.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    connectLabel = new QLabel(Tr(Texts::clonePort, lang).arg(device()), this);
    connectLabel->setObjectName(QStringLiteral("connectLabel"));
    connectLabel->setGeometry(twips(240), twips(1200), twips(4215), twips(ConnectRowTwips));

    // The rows between the connect label and the trace box: 300 twips for a read, 300 + 720 = 1020
    // for a write, which puts the trace at 2220.
    const int optionRows = ConnectRowTwips + (reading ? 0 : WriteOptionRows * OptionRowTwips);
    verifyBox = new QCheckBox(Tr(Texts::verifyBox, lang), this);
    verifyBox->setObjectName(QStringLiteral("verifyBox"));
    verifyBox->setGeometry(twips(240), twips(1200 + ConnectRowTwips), twips(4215), twips(300));
    // Both boxes still get the options' values on a read while hidden, so report() hands those
    // values back unchanged.
    verifyBox->setChecked(options.verify);
    verifyBox->setVisible(!reading);
    radioBackupBox = new QCheckBox(Tr(Texts::radioBackupBox, lang), this);
    radioBackupBox->setObjectName(QStringLiteral("radioBackupBox"));
    radioBackupBox->setGeometry(twips(240), twips(1200 + ConnectRowTwips + OptionRowTwips), twips(4215), twips(300));
    radioBackupBox->setChecked(options.radioBackup);
    radioBackupBox->setVisible(!reading);

    traceBox = new QPlainTextEdit(this);
    traceBox->setObjectName(QStringLiteral("traceBox"));
    traceBox->setAccessibleName(Tr(Texts::a11yTrace, lang));
    traceBox->setGeometry(0, twips(1200 + optionRows), twips(4575), twips(3135));
    {
        QFont font(QStringLiteral("Times New Roman"));
        font.setPointSizeF(8.25);
        traceBox->setFont(font);
    }
    traceBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    setWindowTitle(Tr(reading ? Texts::cloneCaptionRead : Texts::cloneCaptionWrite, lang));
    m_progressPrefix = Tr(reading ? Texts::clonePrefixRead : Texts::clonePrefixWrite, lang);
    // Needs the prefix from the line above and the label's final geometry to measure the longest
    // text.
    fitLabelFont();
    progressBar->setValue(0);
    m_percentText = QStringLiteral("0%");
    progressLabel->setText(m_progressPrefix + m_percentText);

    // Must come after every widget exists, because it resizes the window and shows or hides
    // traceBox.
    setShowTrace(defaultShowTrace());
}

TransferWindow::~TransferWindow() = default;

TransferReport TransferWindow::Run(RadioData &data, CloneDirection direction, const TransferSetup &setup,
                                   QWidget *owner)
{
    // Returned when the entry string cannot be used. No window is built, so the outcome reads like
    // a port error and the two choices come back as the caller passed them.
    TransferReport unchanged;
    unchanged.outcome = TransferOutcome::PortError;
    unchanged.verifyWrite = setup.verifyWrite;
    unchanged.backupRadio = setup.backupRadio;
    QByteArray entry;
    QString error;
    if (!EffectiveEntryString(QString(), setup.entryString, &entry, &error)) {
        ShowMessage(owner, MsgIcon::Exclamation, MsgButtons::Ok, setup.caption, error, setup.language);
        return unchanged;
    }
    TransferOptions options;
    options.direction = direction;
    options.entryString = entry;
    options.device = setup.device;
    options.backupFolder = setup.backupFolder;
    options.radioBackup = setup.backupRadio;
    options.radioBackupFolder = setup.radioBackupFolder;
    options.verify = setup.verifyWrite;
    options.language = setup.language;
    // A stack window. exec() blocks until it closes, and report() is read while the object is
    // still alive.
    TransferWindow window(data, options, setup.caption, owner);
    window.exec();
    return window.report();
}

TransferReport TransferWindow::report() const
{
    const TransferResult &result = m_session->result();
    TransferReport report;
    report.outcome = result.outcome;
    // Read from the boxes rather than the options, so the main window remembers what the user last
    // chose.
    report.verifyWrite = verifyBox->isChecked();
    report.backupRadio = radioBackupBox->isChecked();
    report.result = result;
    QStringList notices;
    if (!result.radioBackupPath.isEmpty())
        notices << Tr(Texts::radioBackupSaved, m_language).arg(QDir::toNativeSeparators(result.radioBackupPath));
    if (!result.backupPath.isEmpty())
        notices << Tr(Texts::backupSaved, m_language).arg(QDir::toNativeSeparators(result.backupPath));
    else if (!result.backupError.isEmpty())
        notices << Tr(Texts::backupNotSaved, m_language).arg(result.backupError);
    if (result.verify == VerifyState::NotDone)
        notices << Tr(Texts::verifyNotDone, m_language);
    if (!result.unwrittenRows.isEmpty())
        notices << Tr(Texts::writeRowsNotWrittenNotice, m_language).arg(RowRangesText(result.unwrittenRows));
    // Uncompared rows are listed only for a partial verify; a NotDone verify has its own notice
    // above.
    if (result.verify == VerifyState::Partial && !result.uncomparedRows.isEmpty())
        notices << Tr(Texts::verifyPartNotDone, m_language).arg(RowRangesText(result.uncomparedRows));
    report.notice = notices.join(QStringLiteral("; "));
    return report;
}

QString TransferWindow::device() const
{
    return QDir::toNativeSeparators(m_session->options().device);
}

void TransferWindow::fitLabelFont()
{
    // The label was designed for a narrow system font; where another font
    // stands in, step the size down until the longest text fits instead of
    // cutting off the percentage.
    const QString longest = m_progressPrefix + QStringLiteral("100.00%");
    QFont font = progressLabel->font();
    // Shrinks in 0.25-point steps but never below 6 points. From the 14.25-point start that is at
    // most 33 steps, and the percentage may still be clipped at 6 points.
    while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(longest) > progressLabel->width())
        font.setPointSizeF(font.pointSizeF() - 0.25);
    progressLabel->setFont(font);
}

void TransferWindow::setShowTrace(bool on)
{
    m_showTrace = on;
    traceBox->setVisible(on);
    // The full height depends on the direction: 4650 twips for a read, 5370 for a write. Hiding
    // the trace removes 3155 twips.
    const int full = WindowHeightTwips + ConnectRowTwips
                     + (m_session->options().direction == CloneDirection::Write ? WriteOptionRows * OptionRowTwips : 0);
    setFixedSize(twips(WindowWidthTwips), twips(on ? full : full - TraceHeightTwips));
}

void TransferWindow::onStart()
{
    // Start is pressed once per window; a Retry restarts from the question instead.
    cmdStart->setEnabled(false);
    // Locked before the session starts, so the session and report() see the same choices for the
    // rest of the window's life.
    verifyBox->setEnabled(false);
    radioBackupBox->setEnabled(false);
    m_session->setVerify(verifyBox->isChecked());
    m_session->setRadioBackup(radioBackupBox->isChecked());
    // Start stays disabled after this.
    m_session->start();
}

void TransferWindow::done(int result)
{
    // Cancels before the base class closes the dialog, so a transfer in flight is stopped
    // whichever way the window closes.
    m_session->cancel();
    QDialog::done(result);
}

void TransferWindow::onStageStarted(TransferStage stage)
{
    showStage(stage);
}

void TransferWindow::showStage(TransferStage stage)
{
    const bool reading = m_session->options().direction == CloneDirection::Read;
    switch (stage) {
    case TransferStage::RadioBackup:
        setWindowTitle(Tr(Texts::radioBackupCaption, m_language));
        m_progressPrefix = Tr(Texts::radioBackupPrefix, m_language);
        break;
    case TransferStage::Transfer:
        setWindowTitle(Tr(reading ? Texts::cloneCaptionRead : Texts::cloneCaptionWrite, m_language));
        m_progressPrefix = Tr(reading ? Texts::clonePrefixRead : Texts::clonePrefixWrite, m_language);
        break;
    case TransferStage::Verify:
        setWindowTitle(Tr(Texts::verifyCaption, m_language));
        m_progressPrefix = Tr(Texts::verifyPrefix, m_language);
        break;
    }
    // Each stage has its own prefix, and a longer one may need a smaller font.
    fitLabelFont();
    // Each part starts from nothing.
    progressBar->setValue(0);
    m_percentText = QStringLiteral("0%");
    progressLabel->setText(m_progressPrefix + m_percentText);
}

void TransferWindow::onProgress(TransferStage, float value, const QString &percentText)
{
    // The session never reports more than 100; it keeps the bar where it was instead.
    progressBar->setValue(int(value));
    m_percentText = percentText;
    progressLabel->setText(m_progressPrefix + m_percentText);
}

void TransferWindow::onConnecting(int attempt, int attempts)
{
    // With several attempts the label counts them, for example attempt 2 of 3. A single attempt
    // gets a message without numbers.
    connectLabel->setText(attempts > 1 ? Tr(Texts::cloneConnecting, m_language).arg(attempt).arg(attempts)
                                       : Tr(Texts::cloneConnectingOnce, m_language));
}

void TransferWindow::onConnected()
{
    connectLabel->setText(Tr(Texts::cloneConnected, m_language).arg(device()));
}

void TransferWindow::onFinished(const TransferResult &result)
{
    // Refusals and failed verifies get their own critical boxes. Every other finish gets the
    // completion message.
    if (result.outcome == TransferOutcome::Refused) {
        showRefusal(result);
        return;
    }
    if (result.outcome == TransferOutcome::VerifyFailed) {
        showVerifyFailure(result);
        return;
    }
    // A write that left rows unwritten, or a verify that could not read every
    // written row back, is a warning, never "Verified".
    const bool partly = result.verify == VerifyState::Partial || !result.unwrittenRows.isEmpty();
    // Any partial verify or unwritten row turns the message into a warning, even when the transfer
    // itself completed.
    const MsgIcon icon = partly ? MsgIcon::Exclamation : MsgIcon::Information;
    ShowMessage(this, icon, MsgButtons::Ok, m_caption, completionText(result), m_language);
    if (!m_showTrace)
        accept();
}

void TransferWindow::showRefusal(const TransferResult &result)
{
    QString text;
    if (result.refusal == WriteRefusal::OutsideBand && result.bandCheck) {
        // The band, then the channels under it.
        const QStringList lines = DescribeBandRefusal(*result.bandCheck, m_language);
        // The band goes first, a blank line follows, and the channel lines come after it one per
        // line.
        text = lines.first() + QStringLiteral("\n\n") + lines.mid(1).join(QLatin1Char('\n'));
    } else if (result.refusal == WriteRefusal::RadioBackupShort) {
        text = Tr(Texts::radioBackupShort, m_language);
    } else {
        // Every other refusal, including an out-of-band one without a band check, is reported as a
        // radio backup that was not kept, with its error.
        text = Tr(Texts::radioBackupNotKept, m_language).arg(result.radioBackupError);
    }
    ShowMessage(this, MsgIcon::Critical, MsgButtons::Ok, m_caption, text, m_language);
    if (!m_showTrace)
        reject();
}

void TransferWindow::showVerifyFailure(const TransferResult &result)
{
    QStringList lines =
        DescribeDifferences(result.differences.mid(0, ShownDifferences), Texts::sidesVerify, m_language);
    if (result.differences.size() > ShownDifferences)
        lines << Tr(Texts::verifyMore, m_language).arg(result.differences.size() - ShownDifferences);
    lines << DescribeRowsNotChecked(result, m_language);
    const QString text = Tr(Texts::verifyFailed, m_language) + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'))
                         + QStringLiteral("\n\n") + Tr(Texts::verifyWriteAgain, m_language);
    if (ShowMessage(this, MsgIcon::Critical, MsgButtons::RetryCancel, m_caption, text, m_language)
        == MsgResult::Retry) {
        // The window stays open, and the session writes again under the same window.
        m_session->writeAgain();
        return;
    }
    if (!m_showTrace)
        reject();
}

QString TransferWindow::completionText(const TransferResult &result) const
{
    const bool reading = m_session->options().direction == CloneDirection::Read;
    // The transfer itself (not the verify read) tells whether it was short.
    QStringList lines{Tr(reading ? Texts::cloneDoneRead : Texts::cloneDoneWrite, m_language)};
    if (result.shortTransfer)
        lines << Tr(reading ? Texts::cloneShortRead : Texts::cloneShortWrite, m_language);
    // The band note is added only when the check ran and found no radio band.
    if (result.bandCheck && !result.bandCheck->radioBand)
        lines << BandNoteText(*result.bandCheck, m_language);
    if (result.verify == VerifyState::Passed)
        lines << Tr(Texts::verifyPassed, m_language);
    if (result.verify == VerifyState::Partial && !result.comparedRows.isEmpty())
        lines << Tr(Texts::verifyOnlyRows, m_language).arg(RowRangesText(result.comparedRows));
    lines << DescribeRowsNotChecked(result, m_language);
    return lines.join(QLatin1Char('\n'));
}

QString TransferWindow::failureCause(const TransferFailure &failure) const
{
    switch (failure.kind) {
    case CloneFailure::PortLost:
        return Tr(Texts::clonePortLost, m_language).arg(device());
    case CloneFailure::WriteFailed:
        return Tr(Texts::cloneWriteRefused, m_language).arg(device());
    case CloneFailure::WrongEntryReply:
        return Tr(Texts::cloneWrongEntryReply, m_language).arg(device());
    case CloneFailure::WrongAcknowledge:
        return Tr(Texts::cloneWrongReply, m_language);
    case CloneFailure::IncompleteReply:
        return Tr(Texts::cloneIncompleteReply, m_language);
    case CloneFailure::NoReply:
        break;
    }
    // No reply during the entry string means the radio never answered, so that message names the
    // port. No reply later means it stopped answering.
    return failure.phase == ClonePhase::Entry ? Tr(Texts::cloneNoAnswer, m_language).arg(device())
                                              : Tr(Texts::cloneStoppedAnswering, m_language);
}

QString TransferWindow::failureQuestion(const TransferFailure &failure) const
{
    QString text = failureCause(failure);
    // A failure during the radio backup is labelled as such on a line above the cause.
    if (failure.stage == TransferStage::RadioBackup)
        text = Tr(Texts::radioBackupFailed, m_language) + QLatin1Char('\n') + text;
    const bool timedOutAtEntry = failure.kind == CloneFailure::NoReply && failure.phase == ClonePhase::Entry;
    return text + QStringLiteral("\n\n") + Tr(timedOutAtEntry ? Texts::cloneFailed : Texts::cloneRetryOrCancel, m_language);
}

void TransferWindow::onFailed(const TransferFailure &failure)
{
    // Written before the question box opens, so the trace already shows the failure state while
    // the user decides.
    traceFailed(failure);
    const MsgResult answer = ShowMessage(this, MsgIcon::Critical, MsgButtons::RetryCancel, m_caption,
                                         failureQuestion(failure), m_language);
    if (answer == MsgResult::Retry) {
        // The session retries inside the same window, and its signals drive the display again.
        m_session->retry();
        return;
    }
    // With the trace on the window stays, halted, so the trace can be read.
    if (!m_showTrace)
        reject();
}

void TransferWindow::onPortFailed(TransferStage, const PortFailure &failure)
{
    ShowMessage(this, MsgIcon::Exclamation, MsgButtons::Ok, m_caption,
                PortFailureText(failure, m_language, PortFailureForm::Message), m_language);
    // Closes the window even with the trace on; there is nothing left to retry here.
    reject();
}

void TransferWindow::onPacketSent(const QByteArray &packet)
{
    if (m_showTrace)
        m_traceText += QStringLiteral("PC       : ") + HexLine(packet) + QLatin1String("\n");
}

void TransferWindow::onReplyRead(const QByteArray &bytes)
{
    // Set whether or not the trace is shown, so traceFailed can report it.
    m_lastPortEvent = 2;
    if (m_showTrace)
        m_traceText += QStringLiteral("RADIO: ") + HexLine(bytes) + QLatin1String("\n");
}

void TransferWindow::traceCompleted()
{
    if (!m_showTrace)
        return;
    // Added once per completed stage, since this is connected to stageCompleted.
    m_traceText += QStringLiteral("           Complete!! \n\n\n");
    traceBox->setPlainText(m_traceText);
}

void TransferWindow::traceFailed(const TransferFailure &failure)
{
    if (!m_showTrace)
        return;
    m_traceText += QStringLiteral("           Error!! \n");
    // The step from TraceStepNumber, then on the following lines the send-pending flag, the
    // waiting input and output counts, and m_lastPortEvent.
    m_traceText += QStringLiteral("当前步（加开头两次应答共）：%1\n").arg(TraceStepNumber(failure.phase, failure.row));
    m_traceText += QStringLiteral("发送器状态：%1\n").arg(VbBool(failure.sendPending));
    m_traceText += QStringLiteral("缓冲期数据个数：%1  %2\n").arg(failure.waitingInput).arg(failure.waitingOutput);
    m_traceText += QStringLiteral("最近端口事件代码= %1\n\n").arg(m_lastPortEvent);
    traceBox->setPlainText(m_traceText);
}

void TransferWindow::showEvent(QShowEvent *event)
{
    // Centred on the owner.
    if (QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TransferWindow::keyPressEvent(QKeyEvent *event)
{
    // A key handler rather than a shortcut: a tool window's shortcuts do not
    // always reach it while it is modal.
    if (event->matches(QKeySequence::HelpContents)) {
        HelpViewer::showSection(this, m_language, QStringLiteral("transfer"));
        return;
    }
    // Every other key, Escape included, keeps the dialog's normal handling, so Escape still goes
    // through done().
    QDialog::keyPressEvent(event);
}
