#pragma once

#include "link/CloneEngine.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <cstdint>

struct AppContext;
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
// with SoftName.
class FrmClone : public QDialog
{
    Q_OBJECT

public:
    // The transfer of `params` on the image of `context`, in its language.
    // `transport` and `clock` (not owned) replace the serial port and the real
    // timers, for tests; by default the engine makes its own.
    FrmClone(AppContext &context, const CloneParams &params, QWidget *owner = nullptr,
             LinkTransport *transport = nullptr, LinkClock *clock = nullptr);
    ~FrmClone() override;

    // The Read or Write command's window: a fresh FrmClone for `direction`
    // (CloneRead/CloneWrite) on port ComPortNo with the entry string in effect,
    // shown modally over `owner` until it closes. An unusable entry string in
    // Radio.INI is reported like a port that cannot be set up.
    static void Run(AppContext &context, uint8_t direction, QWidget *owner);

    // Whether new windows show the diagnostic trace: off, unless the
    // environment variable FMCPS_CLONE_TRACE is set to 1 (for debugging a radio).
    static bool DefaultShowTrace();
    // Switches the trace on or off; the window takes its full or reduced height.
    void setShowTrace(bool on);
    bool ShowTrace() const { return m_showTrace; }

    CloneEngine &engine() { return *m_engine; }
    QString ProgressPrefix() const { return m_progressPrefix; }
    QString PercentText() const { return m_percentText; }
    QString TraceText() const { return m_traceText; }

    QProgressBar *prgPercent = nullptr;
    QPushButton *cmdStart = nullptr;    // Command1 item 1
    QLabel *Label1 = nullptr;           // progress label: prefix and percentage
    QPushButton *cmdCancel = nullptr;   // Command1 item 0
    QPlainTextEdit *Text1 = nullptr;    // diagnostic trace

    // Every way of closing the window (Cancel, close box, Escape, the end of a
    // transfer) stops the engine and closes the port first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onStart();
    void onProgress(float value, const QString &percentText);
    void onFinished(uint8_t direction);
    void onFailed(CloneFailure kind, const QString &reason);
    void onPortError(const QString &text);
    void onPacketSent(const QByteArray &packet);
    void onReplyRead(const QByteArray &bytes);
    void traceWatchdog(bool success);
    void fitLabelFont();

    AppContext &m_context;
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
