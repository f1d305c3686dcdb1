#include "app/RecoveryController.h"

#include "app/DocumentFile.h"
#include "app/EditHistory.h"
#include "app/Editor.h"

#include <QDir>

RecoveryController::RecoveryController(Editor &editor, AppSettings &settings, const QString &folder,
                                       DocumentFile &document, QWidget *window)
    : Controller(editor, settings, window), m_document(document), m_folder(folder)
{
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(RefreshDelayMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &RecoveryController::refreshNow);
    // A step, an undo, a load or a save, and a new name or origin.
    connect(m_editor.history(), &EditHistory::changed, this, &RecoveryController::scheduleRefresh);
    connect(m_editor.history(), &EditHistory::cleanChanged, this, &RecoveryController::scheduleRefresh);
    connect(&m_document, &DocumentFile::captionChanged, this, &RecoveryController::scheduleRefresh);
}

void RecoveryController::scheduleRefresh()
{
    if (m_folder.folder().isEmpty())
        return;
    if (!m_document.isModified()) {
        // Saved or discarded: nothing left to recover.
        m_refreshTimer.stop();
        m_folder.discard();
        return;
    }
    // Started by the first change and not pushed back by the next ones, so
    // that steady typing still reaches the file within the delay.
    if (!m_refreshTimer.isActive())
        m_refreshTimer.start();
}

void RecoveryController::refreshNow()
{
    keepNow();
}

bool RecoveryController::keepNow()
{
    m_refreshTimer.stop();
    if (m_folder.folder().isEmpty())
        return false;
    if (!m_document.isModified()) {
        m_folder.discard();
        return true;
    }
    RecoveryDocument document;
    document.saved = QDateTime::currentDateTime();
    document.image = m_editor.committedImage();
    document.file = m_document.currentFile();
    document.fromRadio = m_document.isFromRadio();
    document.modified = true;
    QString error;
    if (m_folder.save(document, &error)) {
        m_failureReported = false;
        return true;
    }
    // Said once, not at every change; said again after the file worked again.
    if (!m_failureReported) {
        m_failureReported = true;
        report(Texts::recoveryNotSaved, error);
    }
    return false;
}

void RecoveryController::endNormally()
{
    m_refreshTimer.stop();
    m_folder.discard();
}

void RecoveryController::offerLeftFiles()
{
    if (m_folder.folder().isEmpty())
        return;
    // A folder that cannot take this instance's file is said now, once, not
    // first when a change would need it.
    QString error;
    if (!m_folder.checkOwnFile(&error)) {
        m_failureReported = true;
        report(Texts::recoveryNotSaved, error);
    }
    // One file at a time, newest first: only the file about to be offered is
    // locked and read, so a folder of many left files delays nothing.
    QStringList notOffered;
    for (const QString &path : m_folder.leftFiles()) {
        const QString shown = QDir::toNativeSeparators(path);
        switch (m_folder.take(path)) {
        case LockClaim::Taken:
            break;
        case LockClaim::Held:
            continue;
        case LockClaim::Blocked:
            notOffered << Tr(Texts::recoveryLockBlocked, language()).arg(shown);
            continue;
        case LockClaim::NotALock:
            notOffered << Tr(Texts::recoveryNotALock, language())
                              .arg(shown, QDir::toNativeSeparators(RecoveryFolder::lockPath(path)));
            continue;
        }
        if (offer(path))
            break;   // older ones wait for the next start
    }
    if (!notOffered.isEmpty()) {
        showMessage(MsgIcon::Exclamation, MsgButtons::Ok,
                    Tr(Texts::recoveryNotOffered, language()) + QStringLiteral("\n\n")
                        + notOffered.join(QLatin1Char('\n')));
    }
}

bool RecoveryController::offer(const QString &path)
{
    RecoveryDocument document;
    QString error;
    if (!RecoveryFolder::read(path, &document, &error)) {
        const QString aside = m_folder.setAside(path);
        const QString note = aside.isEmpty()
                                 ? Tr(Texts::recoveryUnreadableKept, language()).arg(error)
                                 : Tr(Texts::recoveryUnreadable, language()).arg(error, QDir::toNativeSeparators(aside));
        showMessage(MsgIcon::Exclamation, MsgButtons::Ok, note);
        return false;
    }
    const QString name = document.file.isEmpty()
                             ? Tr(document.fromRadio ? Texts::untitledFromRadio : Texts::untitled, language())
                             : QDir::toNativeSeparators(document.file);
    const QString question =
        Tr(Texts::recoveryAsk, language())
            .arg(document.saved.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        + QStringLiteral("\n\n") + Tr(Texts::recoveryDocument, language()).arg(name);
    switch (showMessage(MsgIcon::Question, MsgButtons::RestoreDiscard, question)) {
    case MsgResult::Restore:
        m_document.restore(document.image, document.file, document.fromRadio, document.modified);
        // The old file goes once this instance's file holds the changes.
        if (keepNow())
            m_folder.remove(path);
        else
            m_folder.release(path);
        report(Texts::recoveryRestored, name);
        return true;
    case MsgResult::Discard:
        m_folder.remove(path);
        return false;
    default:
        m_folder.release(path);
        return false;
    }
}
