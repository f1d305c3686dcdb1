#pragma once

#include "foundation/AppSettings.h"
#include "link/CloneEngine.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <cstdint>

class LinkClock;
class LinkTransport;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The transfer window: one read or one write of the radio. The user presses
// Start, watches the bar and the percentage label, and the window closes by
// itself on completion, on Cancel in the failure question or when the port
// cannot be opened. Cancel or the close box stop the transfer and close the
// port at once, at any moment. Use a new window for every transfer.
//
// The protocol runs in a CloneEngine on the window's event loop, so the window
// stays responsive throughout. Message boxes go through ShowMessage, titled
// with the program's caption.
class FrmClone : public QDialog
{
    Q_OBJECT

public:
    // The transfer of `params` on `data`, in `language`; message boxes are
    // titled `caption`. `transport` and `clock` (not owned) replace the serial
    // port and the real timers, for tests; by default the engine makes its own.
    FrmClone(RadioData &data, const CloneParams &params, Language language, const QString &caption,
             QWidget *owner = nullptr, LinkTransport *transport = nullptr, LinkClock *clock = nullptr);
    ~FrmClone() override;

    // The Read or Write command's window: a fresh FrmClone for `direction` on
    // the settings' port with the entry string in effect, shown modally over
    // `owner` until it closes. An unusable entry string or port is reported
    // like a port that cannot be set up.
    static void Run(RadioData &data, CloneDirection direction, const AppSettings &settings, QWidget *owner);

    // Whether new windows show the diagnostic trace: off, unless the clone
    // trace is switched on (QT_LOGGING_RULES="fmcps.clone.debug=true").
    static bool DefaultShowTrace();
    // Switches the trace on or off; the window takes its full or reduced height.
    void setShowTrace(bool on);
    bool ShowTrace() const { return m_showTrace; }

    CloneEngine &engine() { return *m_engine; }
    QString ProgressPrefix() const { return m_progressPrefix; }
    QString PercentText() const { return m_percentText; }
    QString TraceText() const { return m_traceText; }

    QProgressBar *progressBar = nullptr;
    QPushButton *cmdStart = nullptr;
    QLabel *progressLabel = nullptr;    // prefix and percentage
    QPushButton *cmdCancel = nullptr;
    QPlainTextEdit *traceBox = nullptr; // diagnostic trace

    // Every way of closing the window (Cancel, close box, Escape, the end of a
    // transfer) stops the engine and closes the port first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onStart();
    void onProgress(float value, const QString &percentText);
    void onFinished(CloneDirection direction);
    void onFailed(CloneFailure kind, const QString &reason);
    void onPortError(const QString &text);
    void onPacketSent(const QByteArray &packet);
    void onReplyRead(const QByteArray &bytes);
    void traceWatchdog(bool success);
    void fitLabelFont();

    Language m_language;
    QString m_caption;
    CloneEngine *m_engine = nullptr;
    bool m_showTrace = false;
    QString m_traceText;
    QString m_percentText;
    QString m_progressPrefix;
    int m_lastPortEvent = 0;   // 2 once a reply has been read, as the trace reports it
};

// Trace form of bytes: "&H52 &H00 " for 0x52, 0x00 (each byte "&H", two
// upper-case hex digits and a space).
QString HexLine(const QByteArray &bytes);
