#pragma once

#include "foundation/Language.h"
#include "transfer/TransferSession.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

class LinkClock;
class LinkTransport;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// What a Read or Write command hands the transfer window; the caller reads it
// from the program's settings.
struct TransferSetup
{
    Language language = Language::English;
    QString caption;          // the program's caption, the title of every message box
    QString device;           // the port to open ("/dev/ttyUSB0", "COM3")
    QString entryString;      // the settings' entry string; empty: the build's default
    QString backupFolder;     // where the automatic backups go; empty: none are kept
    QString radioBackupFolder;   // where a write keeps the radio's contents first
    bool verifyWrite = true;  // "Verify after writing" as the user last left it
    bool backupRadio = true;  // "Back up the radio before writing" as the user last left it
};

// What the main window learns from a transfer window once it has closed.
struct TransferReport
{
    TransferOutcome outcome = TransferOutcome::NotStarted;
    QString notice;          // for the status bar: where the backups went or why they did
                             // not, a write left unverified; empty when nothing to say
    bool verifyWrite = true; // "Verify after writing" as the user left it
    bool backupRadio = true; // "Back up the radio before writing" as the user left it
    TransferResult result;   // the session's own account
};

// The transfer window: a view of one TransferSession (one read or one write
// of the radio, with its backups and, for a write, the radio backup before it,
// the band guard and the verify, each part under its own caption). The user
// presses Start, watches the bar and the percentage label, and the window
// closes by itself on completion, on Cancel in the failure question, when a
// write is refused or when the port cannot be opened; a failed verify offers
// Retry, which writes again. Cancel or the close box stop the session and
// close the port at once, at any moment. Use a new window for every transfer.
//
// The session runs on the window's event loop, so the window stays
// responsive throughout. Message boxes go through ShowMessage, titled with
// the program's caption.
class TransferWindow : public QDialog
{
    Q_OBJECT

public:
    // The session of `options` on `data`, in the options' language; message
    // boxes are titled `caption`. `transport` and `clock` (not owned) replace
    // the serial port and the real timers, for tests.
    TransferWindow(RadioData &data, const TransferOptions &options, const QString &caption, QWidget *owner = nullptr,
                   LinkTransport *transport = nullptr, LinkClock *clock = nullptr);
    ~TransferWindow() override;

    // The Read or Write command's window: a fresh TransferWindow for `direction`,
    // shown modally over `owner` until it closes. An unusable entry string is
    // reported like a port that cannot be set up. (Named like the other
    // dialogs' entry points.)
    static TransferReport Run(RadioData &data, CloneDirection direction, const TransferSetup &setup, QWidget *owner);

    // What the status bar should say after the window, and whether verify is on.
    TransferReport report() const;

    // Whether new windows show the diagnostic trace: off, unless the clone
    // trace is switched on (QT_LOGGING_RULES="fmcps.clone.debug=true").
    static bool defaultShowTrace();
    // Switches the trace on or off; the window takes its full or reduced height.
    void setShowTrace(bool on);
    bool showsTrace() const { return m_showTrace; }

    TransferSession &session() { return *m_session; }
    QString progressPrefix() const { return m_progressPrefix; }
    QString percentText() const { return m_percentText; }
    QString traceText() const { return m_traceText; }

    QProgressBar *progressBar = nullptr;
    QPushButton *cmdStart = nullptr;
    QLabel *progressLabel = nullptr;    // prefix and percentage
    QPushButton *cmdCancel = nullptr;
    QLabel *connectLabel = nullptr;     // the port, then the connection attempts
    QCheckBox *verifyBox = nullptr;     // "Verify after writing"; writes only
    QCheckBox *radioBackupBox = nullptr; // "Back up the radio before writing"; writes only
    QPlainTextEdit *traceBox = nullptr; // diagnostic trace

    // Every way of closing the window (Cancel, close box, Escape, the end of a
    // transfer) stops the session and closes the port first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    // F1 opens the user guide at reading and writing the radio.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onStart();
    void onStageStarted(TransferStage stage);
    void onProgress(TransferStage stage, float value, const QString &percentText);
    void onConnecting(int attempt, int attempts);
    void onConnected();
    void onFinished(const TransferResult &result);
    // A write refused before its first data block: why, in a critical box.
    void showRefusal(const TransferResult &result);
    // A verify that found differences: them, and Retry to write again.
    void showVerifyFailure(const TransferResult &result);
    // "Reading Complete!" or "Writing Complete!", a line more for a short
    // transfer, the band note and the verify's verdict.
    QString completionText(const TransferResult &result) const;
    void onFailed(const TransferFailure &failure);
    void onPortFailed(TransferStage stage, const PortFailure &failure);
    // The failure question: what went wrong, by how the transfer failed, and
    // "Connect TimeOut!" only when the radio never answered the entry string.
    QString failureQuestion(const TransferFailure &failure) const;
    QString failureCause(const TransferFailure &failure) const;
    void onPacketSent(const QByteArray &packet);
    void onReplyRead(const QByteArray &bytes);
    void traceCompleted();
    void traceFailed(const TransferFailure &failure);
    void fitLabelFont();
    // The device as the window names it.
    QString device() const;
    // Caption and progress prefix of the part that runs.
    void showStage(TransferStage stage);

    Language m_language;
    QString m_caption;
    TransferSession *m_session = nullptr;
    bool m_showTrace = false;
    QString m_traceText;
    QString m_percentText;
    QString m_progressPrefix;
    int m_lastPortEvent = 0;   // 2 once a reply has been read, as the trace reports it
};

// Trace form of bytes: "&H52 &H00 " for 0x52, 0x00 (each byte "&H", two
// upper-case hex digits and a space).
QString HexLine(const QByteArray &bytes);
