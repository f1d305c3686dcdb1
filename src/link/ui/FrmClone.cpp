/*
 * Modal tool window that runs one clone transfer through a CloneEngine and shows its progress. The
 * constructor builds the engine, wires its signals to the slots here, and lays out the widgets in
 * twips. Start hands control to the engine, which reports back through progress, finished, failed
 * and portError. Sent packets and replies are kept as hex lines only while the trace is on, and
 * the trace box is filled when the transfer ends. Closing the window in any way cancels the engine
 * through done().
 */
#include "link/ui/FrmClone.h"

#include "foundation/Texts.h"
#include "widgets/MessageBox.h"
#include "widgets/Twips.h"
#include "link/EntryString.h"
#include "link/CloneTrace.h"
#include "link/LinkTransport.h"
#include "link/PortNames.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Designed window size, and the height the hidden trace box takes away.
constexpr int WindowWidthTwips = 4575;
constexpr int WindowHeightTwips = 4350;
constexpr int TraceHeightTwips = 3135 + 20;

// A boolean as the words True or False, for the trace lines.
QString VbBool(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// Each byte becomes "&H", two upper-case hex digits and a space, so the bytes 0x0A 0xFF give "&H0A
// &HFF ". The reserve of five characters per byte is exactly that width.
QString HexLine(const QByteArray &bytes)
{
    QString line;
    line.reserve(bytes.size() * 5);
    for (const char b : bytes)
        line += QStringLiteral("&H%1 ").arg(uint8_t(b), 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

// The trace starts shown only when debug output of the clone logging category is enabled.
bool FrmClone::DefaultShowTrace()
{
    return lcClone().isDebugEnabled();
}

FrmClone::FrmClone(RadioData &data, const CloneParams &params, Language language, const QString &caption,
                   QWidget *owner, LinkTransport *transport, LinkClock *clock)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_language(language),
      m_caption(caption)
{
    setObjectName(QStringLiteral("frmClone"));
    setModal(true);

    const Language lang = language;
    const bool reading = params.CloneDirection == CloneRead;
    const QFont buttonFont(QStringLiteral("宋体"), 9);

    // The given transport and clock are used only when both are present. If either is null, the
    // engine is built with its other constructor.
    m_engine = (transport && clock) ? new CloneEngine(data, params, transport, clock, this)
                                    : new CloneEngine(data, params, this);
    connect(m_engine, &CloneEngine::progress, this, &FrmClone::onProgress);
    connect(m_engine, &CloneEngine::finished, this, &FrmClone::onFinished);
    connect(m_engine, &CloneEngine::failed, this, &FrmClone::onFailed);
    connect(m_engine, &CloneEngine::portError, this, &FrmClone::onPortError);
    connect(m_engine, &CloneEngine::packetSent, this, &FrmClone::onPacketSent);
    connect(m_engine, &CloneEngine::replyRead, this, &FrmClone::onReplyRead);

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
    connect(cmdStart, &QPushButton::clicked, this, &FrmClone::onStart);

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

    traceBox = new QPlainTextEdit(this);
    traceBox->setObjectName(QStringLiteral("traceBox"));
    traceBox->setGeometry(0, twips(1200), twips(4575), twips(3135));
    {
        QFont font(QStringLiteral("Times New Roman"));
        font.setPointSizeF(8.25);
        traceBox->setFont(font);
    }
    traceBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    setWindowTitle(Tr(reading ? Texts::cloneCaptionRead : Texts::cloneCaptionWrite, lang));
    m_progressPrefix = Tr(reading ? Texts::clonePrefixRead : Texts::clonePrefixWrite, lang);
    // Fitted only once the prefix is set, because the longest text being measured starts with the
    // prefix for this direction.
    fitLabelFont();
    progressBar->setValue(0);
    m_percentText = QStringLiteral("0%");
    progressLabel->setText(m_progressPrefix + m_percentText);

    // Called last, after traceBox exists, because it hides or shows the box and fixes the window
    // size to match.
    setShowTrace(DefaultShowTrace());
}

FrmClone::~FrmClone() = default;

// Checks the entry string and the port from the settings before any window opens. Either failure
// shows a message and returns without a transfer. The window lives on the stack, and exec() blocks
// until it closes.
void FrmClone::Run(RadioData &data, uint8_t direction, const AppSettings &settings, QWidget *owner)
{
    QByteArray entry;
    QString error;
    if (!EffectiveEntryString(QString(), settings.entryString, &entry, &error)) {
        ShowMessage(owner, MsgIcon::Exclamation, MsgButtons::Ok, settings.softName, error);
        return;
    }
    // The port number goes through ResolvePortDevice as text, so 0 or a negative number yields an
    // empty device and the message below.
    const QString device = ResolvePortDevice(QString::number(settings.comPortNo), settings.portDevices);
    if (device.isEmpty()) {
        ShowMessage(owner, MsgIcon::Exclamation, MsgButtons::Ok, settings.softName,
                    QStringLiteral("Invalid port number: %1").arg(settings.comPortNo));
        return;
    }
    const CloneParams params = direction == CloneRead ? CloneParams::forRead(entry, device)
                                                      : CloneParams::forWrite(entry, device);
    FrmClone window(data, params, settings.language(), settings.softName, owner);
    window.exec();
}

void FrmClone::fitLabelFont()
{
    // The label was designed for a narrow system font; where another font
    // stands in, step the size down until the longest text fits instead of
    // cutting off the percentage.
    const QString longest = m_progressPrefix + QStringLiteral("100.00%");
    QFont font = progressLabel->font();
    // Steps down 0.25 point at a time and stops at 6 points even if the text still does not fit.
    // From 14.25 points that is at most 33 steps.
    while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(longest) > progressLabel->width())
        font.setPointSizeF(font.pointSizeF() - 0.25);
    progressLabel->setFont(font);
}

void FrmClone::setShowTrace(bool on)
{
    m_showTrace = on;
    traceBox->setVisible(on);
    // Hiding the trace takes away the box plus 20 twips: 4350 - 3155 leaves 1195 twips.
    const int height = on ? WindowHeightTwips : WindowHeightTwips - TraceHeightTwips;
    setFixedSize(twips(WindowWidthTwips), twips(height));
}

void FrmClone::onStart()
{
    // Start is pressed once per window; a Retry restarts from the question instead.
    cmdStart->setEnabled(false);
    m_engine->Start();
}

// Every way of closing, whether accept, reject, the Cancel button or the close button, passes
// through here, so the engine is cancelled before the dialog returns.
void FrmClone::done(int result)
{
    m_engine->Cancel();
    QDialog::done(result);
}

void FrmClone::onProgress(float value, const QString &percentText)
{
    // The engine never reports more than 100; it keeps the bar where it was instead.
    progressBar->setValue(int(value));
    m_percentText = percentText;
    progressLabel->setText(m_progressPrefix + m_percentText);
}

// With the trace off, the window closes after the message. With it on, the window stays open so
// the trace can be read.
void FrmClone::onFinished(uint8_t direction)
{
    traceWatchdog(true);
    QString text = Tr(direction == CloneRead ? Texts::cloneDoneRead : Texts::cloneDoneWrite, m_language);
    // A short transfer adds a second line, chosen by direction.
    if (m_engine->ShortTransfer())
        text += QLatin1Char('\n') + Tr(direction == CloneRead ? Texts::cloneShortRead : Texts::cloneShortWrite, m_language);
    ShowMessage(this, MsgIcon::Information, MsgButtons::Ok, m_caption, text);
    if (!m_showTrace)
        accept();
}

void FrmClone::onFailed(CloneFailure, const QString &)
{
    traceWatchdog(false);
    // Retry hands back to the engine and keeps the window open.
    const MsgResult answer = ShowMessage(this, MsgIcon::Critical, MsgButtons::RetryCancel, m_caption,
                                         Tr(Texts::cloneFailed, m_language));
    if (answer == MsgResult::Retry) {
        m_engine->Retry();
        return;
    }
    // With the trace on the window stays, halted, so the trace can be read.
    if (!m_showTrace)
        reject();
}

// A port error always closes the window after the message, with or without the trace, and offers
// no retry.
void FrmClone::onPortError(const QString &text)
{
    ShowMessage(this, MsgIcon::Exclamation, MsgButtons::Ok, m_caption, text);
    reject();
}

// Trace lines collect in m_traceText and reach the box only in traceWatchdog, when the transfer
// ends.
void FrmClone::onPacketSent(const QByteArray &packet)
{
    if (m_showTrace)
        m_traceText += QStringLiteral("PC       : ") + HexLine(packet) + QLatin1String("\n");
}

void FrmClone::onReplyRead(const QByteArray &bytes)
{
    // Stored on every reply, whether the trace is on or not, and printed as the last port event in
    // the failure trace.
    m_lastPortEvent = 2;
    if (m_showTrace)
        m_traceText += QStringLiteral("RADIO: ") + HexLine(bytes) + QLatin1String("\n");
}

// Appends the closing lines and shows the whole trace, and does nothing when the trace is off. On
// failure it adds the engine's current step, whether a send is pending, the transport's unread and
// unsent byte counts, and the last port event value.
void FrmClone::traceWatchdog(bool success)
{
    if (!m_showTrace)
        return;
    if (success) {
        m_traceText += QStringLiteral("           Complete!! \n\n\n");
    } else {
        const LinkTransport &port = m_engine->transport();
        m_traceText += QStringLiteral("           Error!! \n");
        m_traceText += QStringLiteral("当前步（加开头两次应答共）：%1\n").arg(m_engine->CurStep());
        m_traceText += QStringLiteral("发送器状态：%1\n").arg(VbBool(m_engine->sendPending()));
        m_traceText += QStringLiteral("缓冲期数据个数：%1  %2\n").arg(port.bytesAvailable()).arg(port.bytesToWrite());
        m_traceText += QStringLiteral("最近端口事件代码= %1\n\n").arg(m_lastPortEvent);
    }
    traceBox->setPlainText(m_traceText);
}

void FrmClone::showEvent(QShowEvent *event)
{
    // Centred on the owner.
    if (QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
