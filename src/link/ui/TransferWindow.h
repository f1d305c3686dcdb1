#pragma once

#include "foundation/Language.h"
#include "link/CloneEngine.h"
#include "tools/BackupStore.h"
#include "tools/ImageDiff.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <cstdint>

class LinkClock;
class LinkTransport;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// How a transfer window ended.
enum class TransferOutcome {
    NotStarted,     // closed before Start: nothing was sent
    PortError,      // the port could not be set up: nothing was sent
    Completed,      // the transfer completed (a write: verified, or not verified)
    VerifyFailed,   // the write completed, but the radio does not hold what was written
    Stopped,        // started, then failed or cancelled before completing
};

// What a Read or Write command hands the transfer window; the caller reads it
// from the program's settings.
struct TransferSetup
{
    Language language = Language::English;
    QString caption;          // the program's caption, the title of every message box
    QString device;           // the port to open ("/dev/ttyUSB0", "COM3")
    QString entryString;      // the settings' entry string; empty: the build's default
    QString backupFolder;     // where backups go; empty: none are kept
    bool verifyWrite = true;  // "Verify after writing" as the user last left it
};

// What the main window learns from a transfer window once it has closed.
struct TransferReport
{
    TransferOutcome outcome = TransferOutcome::NotStarted;
    QString notice;          // for the status bar: where the backup went or why it did
                             // not, a write left unverified; empty when nothing to say
    bool verifyWrite = true; // "Verify after writing" as the user left it
};

// The transfer window: one read or one write of the radio. The user presses
// Start, watches the bar and the percentage label, and the window closes by
// itself on completion, on Cancel in the failure question or when the port
// cannot be opened. Cancel or the close box stop the transfer and close the
// port at once, at any moment. Use a new window for every transfer.
//
// Safety around the transfer: a read keeps the image read as a backup, a
// write the image it is about to send (a backup that cannot be saved is
// reported and the transfer goes on). With "Verify after writing" checked, a
// completed write is followed by a read of the radio into a scratch image and
// the written rows are compared; a difference ends the window as a failure.
//
// The protocol runs in a CloneEngine on the window's event loop, so the window
// stays responsive throughout. Message boxes go through ShowMessage, titled
// with the program's caption.
class TransferWindow : public QDialog
{
    Q_OBJECT

public:
    // The transfer of `params` on `data`, in `language`; message boxes are
    // titled `caption`. `transport` and `clock` (not owned) replace the serial
    // port and the real timers, for tests; by default the engine makes its own.
    TransferWindow(RadioData &data, const CloneParams &params, Language language, const QString &caption,
             QWidget *owner = nullptr, LinkTransport *transport = nullptr, LinkClock *clock = nullptr);
    ~TransferWindow() override;

    // The Read or Write command's window: a fresh TransferWindow for `direction`,
    // shown modally over `owner` until it closes. An unusable entry string or
    // port is reported like a port that cannot be set up.
    static TransferReport Run(RadioData &data, CloneDirection direction, const TransferSetup &setup, QWidget *owner);

    // Where backups go; empty (the default) keeps none.
    void setBackupFolder(const QString &folder) { m_backupFolder = folder; }
    // What the status bar should say after the window, and whether verify is on.
    TransferReport report() const;
    // The differences the last verify found (empty when verified or not run).
    const QList<ImageDifference> &differences() const { return m_differences; }

    // Whether new windows show the diagnostic trace: off, unless the clone
    // trace is switched on (QT_LOGGING_RULES="fmcps.clone.debug=true").
    static bool DefaultShowTrace();
    // Switches the trace on or off; the window takes its full or reduced height.
    void setShowTrace(bool on);
    bool ShowTrace() const { return m_showTrace; }

    CloneEngine &engine() { return *m_engine; }
    // The read that verifies a write, once it has started; nullptr before.
    CloneEngine *verifyEngine() const { return m_verifyEngine; }
    QString ProgressPrefix() const { return m_progressPrefix; }
    QString PercentText() const { return m_percentText; }
    QString TraceText() const { return m_traceText; }

    QProgressBar *progressBar = nullptr;
    QPushButton *cmdStart = nullptr;
    QLabel *progressLabel = nullptr;    // prefix and percentage
    QPushButton *cmdCancel = nullptr;
    QLabel *connectLabel = nullptr;     // the port, then the connection attempts
    QCheckBox *verifyBox = nullptr;     // "Verify after writing"; writes only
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
    // "Reading Complete!" or "Writing Complete!", and a line more for a short transfer.
    QString completionText(CloneDirection direction) const;
    void startVerify();
    void onVerified();
    void keepBackup(BackupKind kind);
    void connectEngine(CloneEngine *engine);
    // The engine that runs now: the write's verify read once it has started.
    CloneEngine &current() const { return m_verifyEngine ? *m_verifyEngine : *m_engine; }
    void onFailed(CloneFailure kind, const QString &reason);
    void onPortError(const QString &text);
    void onPacketSent(const QByteArray &packet);
    // The failure question with what to check first, by how the transfer failed.
    QString failureQuestion(CloneFailure kind) const;
    // A port that cannot be opened, in words, with the device.
    QString portErrorText(const QString &transportText) const;
    void onReplyRead(const QByteArray &bytes);
    void traceWatchdog(bool success);
    void fitLabelFont();

    Language m_language;
    QString m_caption;
    RadioData &m_data;
    CloneParams m_params;
    LinkTransport *m_transport = nullptr;   // for tests; nullptr: the engines make their own
    LinkClock *m_clock = nullptr;
    CloneEngine *m_engine = nullptr;
    CloneEngine *m_verifyEngine = nullptr;
    RadioData m_readBack;                   // the radio as the verify read it
    QList<ImageDifference> m_differences;
    TransferOutcome m_outcome = TransferOutcome::NotStarted;
    bool m_sentAnything = false;            // a packet has gone out on the port
    bool m_written = false;                 // the write itself has completed
    bool m_verified = false;
    QString m_backupFolder;
    QString m_backupNotice;
    bool m_showTrace = false;
    QString m_traceText;
    QString m_percentText;
    QString m_progressPrefix;
    int m_lastPortEvent = 0;   // 2 once a reply has been read, as the trace reports it
    // Automatic connection attempts used before the last Start or Retry, so
    // the label counts the attempts of this round; and whether the radio has
    // answered in it.
    int m_attemptBase = 0;
    bool m_connected = false;
};

// Trace form of bytes: "&H52 &H00 " for 0x52, 0x00 (each byte "&H", two
// upper-case hex digits and a space).
QString HexLine(const QByteArray &bytes);
