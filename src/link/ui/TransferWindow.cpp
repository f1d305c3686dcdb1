/*
 * Runs one read or one write of the radio in a modal window, with an optional verify read after a
 * write. Run checks the entry string, builds the window and returns its report once exec ends.
 * Start calls onStart, which backs up a write's image and starts the CloneEngine. From then on the
 * engine's signals drive the window: progress moves the bar and label, packetSent and replyRead
 * update the connection row and the trace text, and finished, failed or portError set m_outcome,
 * show a message box and close the window unless the trace is shown. A checked verify box makes a
 * finished write start a second engine that reads into m_readBack, and its finish compares that
 * copy with the written image.
 */
#include "link/ui/TransferWindow.h"

#include "foundation/Texts.h"
#include "widgets/MessageBox.h"
#include "widgets/Twips.h"
#include "link/EntryString.h"
#include "link/CloneTrace.h"
#include "link/LinkTransport.h"
#include "link/PortProblem.h"
#include "link/WriteRows.h"
#include "tools/VerifyWrite.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Designed window size, and the height the hidden trace box takes away.
constexpr int WindowWidthTwips = 4575;
constexpr int WindowHeightTwips = 4350;
// Height removed when the trace is hidden; setShowTrace subtracts it from the full height.
constexpr int TraceHeightTwips = 3135 + 20;
// Under the buttons, a row for the port and the connection attempts; a write's
// window has one more, for "Verify after writing".
constexpr int ConnectRowTwips = 300;
constexpr int VerifyRowTwips = 360;
// Differences named in the verify's message box; the rest are counted.
constexpr int ShownDifferences = 20;

// Booleans in the trace are written as True or False.
QString VbBool(bool value)
{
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
    // Idle, Entry and Failed all fall through to the entry string's -2.
    return -2;
}

} // namespace

QString HexLine(const QByteArray &bytes)
{
    QString line;
    // Five characters per byte: &H, two digits and a space.
    line.reserve(bytes.size() * 5);
    for (const char b : bytes)
        line += QStringLiteral("&H%1 ").arg(uint8_t(b), 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

bool TransferWindow::DefaultShowTrace()
{
    // The trace is shown by default exactly when debug output of the clone logging category is
    // enabled.
    return lcClone().isDebugEnabled();
}

TransferWindow::TransferWindow(RadioData &data, const CloneParams &params, Language language, const QString &caption,
                   QWidget *owner, LinkTransport *transport, LinkClock *clock)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_language(language),
      m_caption(caption),
      m_data(data),
      m_params(params),
      m_transport(transport),
      m_clock(clock)
{
    setObjectName(QStringLiteral("transferWindow"));
    setModal(true);

    const Language lang = language;
    const bool reading = params.direction == CloneDirection::Read;
    const QFont buttonFont(QStringLiteral("宋体"), 9);

    // The injected transport and clock are used only when both are given; with either one missing,
    // the engine makes its own.
    m_engine = (transport && clock) ? new CloneEngine(data, params, transport, clock, this)
                                    : new CloneEngine(data, params, this);
    connectEngine(m_engine);

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    progressBar->setTextVisible(false);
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
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    connectLabel = new QLabel(Tr(Texts::clonePort, lang).arg(QDir::toNativeSeparators(params.port)), this);
    connectLabel->setObjectName(QStringLiteral("connectLabel"));
    connectLabel->setGeometry(twips(240), twips(1200), twips(4215), twips(ConnectRowTwips));

    // A read has only the connection row under the buttons, so its trace box starts at 1200 + 300
    // = 1500; a write also has the verify row, so its trace box starts at 1200 + 660 = 1860.
    const int verifyRow = ConnectRowTwips + (reading ? 0 : VerifyRowTwips);
    verifyBox = new QCheckBox(Tr(Texts::verifyBox, lang), this);
    verifyBox->setObjectName(QStringLiteral("verifyBox"));
    verifyBox->setGeometry(twips(240), twips(1200 + ConnectRowTwips), twips(4215), twips(300));
    verifyBox->setChecked(true);
    // The verify box exists for reads too, only hidden, so report can read its state either way.
    verifyBox->setVisible(!reading);

    traceBox = new QPlainTextEdit(this);
    traceBox->setObjectName(QStringLiteral("traceBox"));
    traceBox->setGeometry(0, twips(1200 + verifyRow), twips(4575), twips(3135));
    {
        QFont font(QStringLiteral("Times New Roman"));
        font.setPointSizeF(8.25);
        traceBox->setFont(font);
    }
    traceBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    setWindowTitle(Tr(reading ? Texts::cloneCaptionRead : Texts::cloneCaptionWrite, lang));
    m_progressPrefix = Tr(reading ? Texts::clonePrefixRead : Texts::clonePrefixWrite, lang);
    // Run after the prefix is set, since the widest text depends on it.
    fitLabelFont();
    progressBar->setValue(0);
    m_percentText = QStringLiteral("0%");
    progressLabel->setText(m_progressPrefix + m_percentText);

    // The window size depends on the trace switch, so this comes after every widget is placed.
    setShowTrace(DefaultShowTrace());
}

TransferWindow::~TransferWindow() = default;

TransferReport TransferWindow::Run(RadioData &data, CloneDirection direction, const TransferSetup &setup, QWidget *owner)
{
    // Returned when the entry string is unusable: a port error that keeps the verify setting as it
    // was.
    TransferReport unchanged;
    unchanged.outcome = TransferOutcome::PortError;
    unchanged.verifyWrite = setup.verifyWrite;
    QByteArray entry;
    QString error;
    if (!EffectiveEntryString(QString(), setup.entryString, &entry, &error)) {
        ShowMessage(owner, MsgIcon::Exclamation, MsgButtons::Ok, setup.caption, error, setup.language);
        return unchanged;
    }
    const CloneParams params = direction == CloneDirection::Read ? CloneParams::forRead(entry, setup.device)
                                                                 : CloneParams::forWrite(entry, setup.device);
    // The window lives on the stack; exec returns once done closes it, and its report is read
    // before it is destroyed.
    TransferWindow window(data, params, setup.language, setup.caption, owner);
    window.setBackupFolder(setup.backupFolder);
    window.verifyBox->setChecked(setup.verifyWrite);
    window.exec();
    return window.report();
}

TransferReport TransferWindow::report() const
{
    TransferReport report;
    report.outcome = m_outcome;
    report.verifyWrite = verifyBox->isChecked();
    QStringList notices;
    if (!m_backupNotice.isEmpty())
        notices << m_backupNotice;
    // Verify-not-done is noted when a write finished with verify asked for but no comparison was
    // reached, as when the verify read fails, is cancelled or cannot open the port.
    if (m_written && verifyBox->isChecked() && !m_verified && m_differences.isEmpty())
        notices << Tr(Texts::verifyNotDone, m_language);
    // The backup and verify notices are joined with a semicolon; with neither, the notice is
    // empty.
    report.notice = notices.join(QStringLiteral("; "));
    return report;
}

void TransferWindow::connectEngine(CloneEngine *engine)
{
    // Used for both the transfer engine and the verify engine, so every handler serves whichever
    // one sent the signal.
    connect(engine, &CloneEngine::progress, this, &TransferWindow::onProgress);
    connect(engine, &CloneEngine::finished, this, &TransferWindow::onFinished);
    connect(engine, &CloneEngine::failed, this, &TransferWindow::onFailed);
    connect(engine, &CloneEngine::portError, this, &TransferWindow::onPortError);
    connect(engine, &CloneEngine::packetSent, this, &TransferWindow::onPacketSent);
    connect(engine, &CloneEngine::replyRead, this, &TransferWindow::onReplyRead);
}

void TransferWindow::keepBackup(BackupKind kind)
{
    // With no backup folder set, nothing is saved and no notice is made.
    if (m_backupFolder.isEmpty())
        return;
    QString error;
    const QString path = BackupStore(m_backupFolder).save(m_data, kind, &error);
    // The notice names the saved file, or the error when saving failed.
    m_backupNotice = path.isEmpty() ? Tr(Texts::backupNotSaved, m_language).arg(error)
                                    : Tr(Texts::backupSaved, m_language).arg(QDir::toNativeSeparators(path));
}

void TransferWindow::fitLabelFont()
{
    // The label was designed for a narrow system font; where another font
    // stands in, step the size down until the longest text fits instead of
    // cutting off the percentage.
    const QString longest = m_progressPrefix + QStringLiteral("100.00%");
    QFont font = progressLabel->font();
    // Steps of 0.25 points, stopping at 6 points even if the text is still too wide.
    while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(longest) > progressLabel->width())
        font.setPointSizeF(font.pointSizeF() - 0.25);
    progressLabel->setFont(font);
}

void TransferWindow::setShowTrace(bool on)
{
    m_showTrace = on;
    traceBox->setVisible(on);
    // Example: a write with the trace hidden is 4350 + 300 + 360 - 3155 = 1855 twips high; a read
    // with the trace shown is 4350 + 300 = 4650.
    const int full = WindowHeightTwips + ConnectRowTwips
                     + (m_params.direction == CloneDirection::Write ? VerifyRowTwips : 0);
    setFixedSize(twips(WindowWidthTwips), twips(on ? full : full - TraceHeightTwips));
}

void TransferWindow::onStart()
{
    // Start is pressed once per window; a Retry restarts from the question instead.
    cmdStart->setEnabled(false);
    verifyBox->setEnabled(false);
    // Stopped until a later handler decides otherwise, so a window closed mid-transfer reports
    // stopped.
    m_outcome = TransferOutcome::Stopped;
    // The image about to be sent, before anything reaches the radio.
    if (m_params.direction == CloneDirection::Write)
        keepBackup(BackupKind::Write);
    // Attempt counting on the connection row starts from the retries the engine has already used.
    m_attemptBase = m_engine->ConnectRetries();
    m_engine->Start();
}

void TransferWindow::done(int result)
{
    // Both engines are cancelled before the dialog closes, so neither keeps running after reject,
    // accept or the close box.
    m_engine->Cancel();
    if (m_verifyEngine)
        m_verifyEngine->Cancel();
    QDialog::done(result);
}

void TransferWindow::onProgress(float value, const QString &percentText)
{
    // The engine never reports more than 100; it keeps the bar where it was instead.
    progressBar->setValue(int(value));
    m_percentText = percentText;
    // The label always uses the current prefix, so a verify read's progress carries the verify
    // prefix.
    progressLabel->setText(m_progressPrefix + m_percentText);
}

void TransferWindow::onFinished(CloneDirection direction)
{
    traceWatchdog(true);
    // A verify engine exists only after startVerify, so this finish belongs to the verify read,
    // not the write.
    if (m_verifyEngine) {
        onVerified();
        return;
    }
    m_outcome = TransferOutcome::Completed;
    if (direction == CloneDirection::Read)
        keepBackup(BackupKind::Read);
    if (direction == CloneDirection::Write) {
        m_written = true;
        if (verifyBox->isChecked()) {
            startVerify();
            return;
        }
    }
    ShowMessage(this, MsgIcon::Information, MsgButtons::Ok, m_caption, completionText(direction), m_language);
    // With the trace shown, the window stays open so the trace can be read; the user closes it.
    if (!m_showTrace)
        accept();
}

QString TransferWindow::completionText(CloneDirection direction) const
{
    const bool reading = direction == CloneDirection::Read;
    QString text = Tr(reading ? Texts::cloneDoneRead : Texts::cloneDoneWrite, m_language);
    // The transfer itself (not the verify read) tells whether it was short.
    if (m_engine->ShortTransfer())
        text += QLatin1Char('\n') + Tr(reading ? Texts::cloneShortRead : Texts::cloneShortWrite, m_language);
    return text;
}

void TransferWindow::startVerify()
{
    // A second transfer, a read into a copy of the written image: rows a
    // short transfer neither writes nor reads then compare equal.
    m_readBack = m_data;
    // Same entry string and port as the write.
    const CloneParams params = CloneParams::forRead(m_params.EntryString, m_params.port);
    m_verifyEngine = (m_transport && m_clock) ? new CloneEngine(m_readBack, params, m_transport, m_clock, this)
                                              : new CloneEngine(m_readBack, params, this);
    connectEngine(m_verifyEngine);
    // Attempt numbering and the connection row restart for the verify read.
    m_attemptBase = 0;
    m_connected = false;
    setWindowTitle(Tr(Texts::verifyCaption, m_language));
    // The verify prefix can be longer, so the label font is fitted again.
    m_progressPrefix = Tr(Texts::verifyPrefix, m_language);
    fitLabelFont();
    m_verifyEngine->Start();
}

void TransferWindow::onVerified()
{
    // Only the rows a full write covers are compared.
    m_differences = VerifyWrite(m_data, m_readBack, FullWriteRows(), m_language);
    if (m_differences.isEmpty()) {
        m_verified = true;
        ShowMessage(this, MsgIcon::Information, MsgButtons::Ok, m_caption,
                    completionText(CloneDirection::Write) + QLatin1Char('\n') + Tr(Texts::verifyPassed, m_language),
                    m_language);
        if (!m_showTrace)
            accept();
        return;
    }
    // The first 20 differences are described and the rest counted: 27 differences give 20 lines
    // and one line for 7 more.
    QStringList lines = DescribeDifferences(m_differences.mid(0, ShownDifferences), Texts::sidesVerify, m_language);
    if (m_differences.size() > ShownDifferences)
        lines << Tr(Texts::verifyMore, m_language).arg(m_differences.size() - ShownDifferences);
    // A failed verify replaces the Completed outcome the write already set.
    m_outcome = TransferOutcome::VerifyFailed;
    ShowMessage(this, MsgIcon::Critical, MsgButtons::Ok, m_caption,
                Tr(Texts::verifyFailed, m_language) + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')),
                m_language);
    if (!m_showTrace)
        reject();
}

QString TransferWindow::failureQuestion(CloneFailure kind) const
{
    const QString device = QDir::toNativeSeparators(m_params.port);
    QString hint;
    // A lost port is reported first; otherwise a failure still in the entry phase means the radio
    // never answered, and a later one means the transfer broke off.
    if (kind == CloneFailure::PortLost)
        hint = Tr(Texts::clonePortLost, m_language).arg(device);
    else if (current().failedPhase() == ClonePhase::Entry)
        hint = Tr(Texts::cloneNoAnswer, m_language).arg(device);
    else
        hint = Tr(Texts::cloneBrokeOff, m_language);
    return hint + QStringLiteral("\n\n") + Tr(Texts::cloneFailed, m_language);
}

void TransferWindow::onFailed(CloneFailure kind, const QString &)
{
    traceWatchdog(false);
    const MsgResult answer = ShowMessage(this, MsgIcon::Critical, MsgButtons::RetryCancel, m_caption,
                                         failureQuestion(kind), m_language);
    if (answer == MsgResult::Retry) {
        // A Retry has the attempts the engine has left.
        m_attemptBase = current().ConnectRetries();
        m_connected = false;
        current().Retry();
        return;
    }
    // With the trace on the window stays, halted, so the trace can be read.
    if (!m_showTrace)
        reject();
}

void TransferWindow::onPortError(const QString &text)
{
    // A port that cannot be (re)opened ends a transfer that has not sent
    // anything as a port error; a started one as stopped; a completed write
    // whose verify read cannot start stays written, but unverified.
    if (!m_written)
        m_outcome = m_sentAnything ? TransferOutcome::Stopped : TransferOutcome::PortError;
    ShowMessage(this, MsgIcon::Exclamation, MsgButtons::Ok, m_caption, portErrorText(text), m_language);
    // Unlike a failed transfer, a port error closes the window even with the trace shown.
    reject();
}

QString TransferWindow::portErrorText(const QString &transportText) const
{
    const QString device = QDir::toNativeSeparators(m_params.port);
    // DiagnosePort sorts the failure into a known cause where it can, and each message names the
    // device.
    switch (DiagnosePort(m_params.port)) {
    case PortProblem::Missing:
        return Tr(Texts::portMissing, m_language).arg(device);
    case PortProblem::Forbidden: {
        QString text = Tr(Texts::portForbidden, m_language).arg(device);
#ifdef Q_OS_LINUX
        // Only on Linux is a line added on how to gain access.
        text += QLatin1Char('\n') + Tr(Texts::portForbiddenFix, m_language);
#endif
        return text;
    }
    case PortProblem::Busy:
        return Tr(Texts::portBusy, m_language).arg(device);
    case PortProblem::NotSerial:
        return Tr(Texts::portNotSerial, m_language).arg(device);
    case PortProblem::Unknown:
        break;
    }
    // What the port layer says, under a line of our own.
    return Tr(Texts::portCannotOpen, m_language).arg(device) + QLatin1Char('\n') + transportText;
}

void TransferWindow::onPacketSent(const QByteArray &packet)
{
    // Once any packet has been sent, a later port error counts as stopped rather than as a port
    // error.
    m_sentAnything = true;
    // Each entry string is an attempt to connect; any other packet means the
    // radio has answered.
    const CloneEngine &engine = current();
    if (engine.phase() == ClonePhase::Entry) {
        // Example: with base 0, the first entry string, sent while ConnectRetries is 0, shows
        // attempt 1 of MaxConnectRetries + 1; when only one attempt remains, the text without
        // counts is shown.
        const int attempts = CloneEngine::MaxConnectRetries + 1 - m_attemptBase;
        const int attempt = engine.ConnectRetries() - m_attemptBase + 1;
        connectLabel->setText(attempts > 1 ? Tr(Texts::cloneConnecting, m_language).arg(attempt).arg(attempts)
                                           : Tr(Texts::cloneConnectingOnce, m_language));
    } else if (!m_connected) {
        // The connected text is set once per engine run; m_connected is cleared on Retry and for
        // the verify read.
        m_connected = true;
        connectLabel->setText(Tr(Texts::cloneConnected, m_language).arg(QDir::toNativeSeparators(m_params.port)));
    }
    if (m_showTrace)
        m_traceText += QStringLiteral("PC       : ") + HexLine(packet) + QLatin1String("\n");
}

void TransferWindow::onReplyRead(const QByteArray &bytes)
{
    // Reported in the failure trace as the last port event.
    m_lastPortEvent = 2;
    if (m_showTrace)
        m_traceText += QStringLiteral("RADIO: ") + HexLine(bytes) + QLatin1String("\n");
}

void TransferWindow::traceWatchdog(bool success)
{
    // Trace text is gathered while packets flow but reaches the box only here, at the end of a
    // run.
    if (!m_showTrace)
        return;
    if (success) {
        m_traceText += QStringLiteral("           Complete!! \n\n\n");
    } else {
        const LinkTransport &port = current().transport();
        m_traceText += QStringLiteral("           Error!! \n");
        m_traceText += QStringLiteral("当前步（加开头两次应答共）：%1\n")
                           .arg(TraceStepNumber(current().failedPhase(), current().row()));
        m_traceText += QStringLiteral("发送器状态：%1\n").arg(VbBool(current().sendPending()));
        m_traceText += QStringLiteral("缓冲期数据个数：%1  %2\n").arg(port.bytesAvailable()).arg(port.bytesToWrite());
        m_traceText += QStringLiteral("最近端口事件代码= %1\n\n").arg(m_lastPortEvent);
    }
    // The whole accumulated text replaces the box's content.
    traceBox->setPlainText(m_traceText);
}

void TransferWindow::showEvent(QShowEvent *event)
{
    // Centred on the owner.
    if (QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
