// Linked into every window test: no modal window may hold a test up. A test
// answers the windows it opens (WhenShown, the message-box hook); when it has
// already failed, or a modal window stays open with nobody answering it, the
// window is closed so that the command that opened it returns and the test
// ends with its failure instead of waiting for the suite's time-out.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// Long enough for any answer a test gives (WhenShown acts within milliseconds
// of a window showing, a transfer on the virtual radio ends within seconds),
// short against the suite's time-out.
constexpr int UnansweredMs = 30000;
constexpr int PollMs = 50;

void watchModalWindows()
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(PollMs);
    auto *open = new QElapsedTimer;
    auto *seen = new QPointer<QWidget>;
    QObject::connect(qApp, &QObject::destroyed, [open, seen] {
        delete open;
        delete seen;
    });
    QObject::connect(poll, &QTimer::timeout, [open, seen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            *seen = nullptr;
            return;
        }
        if (*seen != modal) {
            *seen = modal;
            open->start();
        }
        const bool failed = QTest::currentTestFailed();
        if (!failed && open->elapsed() < UnansweredMs)
            return;
        if (!failed) {
            const QByteArray what = QByteArray(modal->metaObject()->className()) + " \""
                                    + modal->windowTitle().toUtf8() + "\" stayed open with nobody to answer it";
            QTest::qFail(what.constData(), __FILE__, __LINE__);
        }
        *seen = nullptr;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    poll->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchModalWindows)
