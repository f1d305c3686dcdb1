#pragma once

#include "app/Controller.h"
#include "tools/RecoveryFolder.h"

#include <QTimer>

class DocumentFile;

// Crash recovery. While the document holds unsaved changes it is kept in this
// instance's recovery file, refreshed by a single-shot timer within
// RefreshDelayMs of a change (not once per change: the changes made meanwhile
// go with it); the file goes when the document is saved or its changes are
// discarded, and at a normal exit. At start-up, the files left by instances
// that did not end normally are offered back, one question each.
class RecoveryController : public Controller
{
    Q_OBJECT

public:
    static constexpr int RefreshDelayMs = 1000;

    RecoveryController(Editor &editor, AppSettings &settings, const QString &folder, DocumentFile &document,
                       QWidget *window);

    // Start-up: asks "Restore the unsaved changes from DATE?" for each file
    // left by an instance that is gone, newest first, until one is restored.
    // Restore makes it the document (file name, origin, "*"); Discard removes
    // it; closing the question keeps it for the next start. A file that cannot
    // be read is set aside, with a note; one whose lock cannot be taken
    // though no live instance holds it is named in a note and kept. First of
    // all, a folder that cannot take this instance's own file is reported in
    // the status bar.
    void offerLeftFiles();
    // A normal exit: the changes were saved or discarded, the file goes.
    void endNormally();

    // What the timer does when it fires: the file written when the document
    // holds unsaved changes, removed when it holds none.
    void refreshNow();
    const QTimer &refreshTimer() const { return m_refreshTimer; }
    QString recoveryPath() const { return m_folder.ownPath(); }

private:
    void scheduleRefresh();
    // Writes or removes the file as refreshNow() does; false when it should
    // hold the document and does not.
    bool keepNow();
    // Asks about the left file at `path` (setting it aside when it cannot be
    // read); true when it was restored.
    bool offer(const QString &path);

    DocumentFile &m_document;
    RecoveryFolder m_folder;
    QTimer m_refreshTimer;
    bool m_failureReported = false;
};
