// A generic Qt plugin that drives the real fmcps program from inside, for the
// tests that start it as a separate process (and kill it). Loaded with
//   QT_PLUGIN_PATH=<build>/tests/plugins QT_QPA_GENERIC_PLUGINS=fmcpsdriver
// it runs the steps of FMCPS_DRIVER_STEPS, separated by ';', each once what it
// needs is there (polled every 20 ms):
//   tab:NAME:N         shows page N of the tab widget named NAME, as a click on its tab
//   key:NAME:Down|Up   a key press on the widget named NAME
//   answer             prints "box: TEXT" for the modal message box and presses its default button
//   print              prints "title: CAPTION" and "modified: 0|1" of the main window
//   trigger:NAME       triggers the main window's action named NAME
//   close              closes the main window
// and prints "done" after the last one. Output goes to stdout, one line each.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QString &line)
{
    QString shown = line;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    std::printf("%s\n", shown.toUtf8().constData());
    std::fflush(stdout);
}

QMainWindow *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<QMainWindow *>(w); window && window->isVisible())
            return window;
    }
    return nullptr;
}

QWidget *widgetNamed(const QString &name)
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->objectName() == name)
            return w;
    }
    return nullptr;
}

class Driver : public QObject
{
public:
    explicit Driver(QStringList steps) : m_steps(std::move(steps))
    {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, &Driver::poll);
        m_poll.start();
    }

private:
    void poll()
    {
        while (!m_steps.isEmpty() && step(m_steps.constFirst())) {
            const bool answered = m_steps.constFirst() == QLatin1String("answer");
            m_steps.removeFirst();
            // The program goes on with the answer once this returns.
            if (answered)
                return;
        }
        if (m_steps.isEmpty()) {
            m_poll.stop();
            say(QStringLiteral("done"));
        }
    }

    // Runs one step; false while what it needs is not there yet.
    bool step(const QString &text)
    {
        const QStringList parts = text.split(QLatin1Char(':'));
        const QString command = parts.value(0);
        // The program does nothing else while a box waits for an answer.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (command == QLatin1String("answer")) {
            if (!box || !box->isVisible() || !box->defaultButton())
                return false;
            say(QStringLiteral("box: ") + box->text());
            box->defaultButton()->click();
            return true;
        }
        if (box)
            return false;
        QMainWindow *window = mainWindow();
        if (!window)
            return false;
        if (command == QLatin1String("tab")) {
            auto *tabs = qobject_cast<QTabWidget *>(widgetNamed(parts.value(1)));
            if (!tabs)
                return false;
            tabs->setCurrentIndex(parts.value(2).toInt());
            return true;
        }
        if (command == QLatin1String("key")) {
            QWidget *target = widgetNamed(parts.value(1));
            if (!target)
                return false;
            const int key = parts.value(2) == QLatin1String("Up") ? Qt::Key_Up : Qt::Key_Down;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            QCoreApplication::sendEvent(target, &release);
            return true;
        }
        if (command == QLatin1String("print")) {
            say(QStringLiteral("title: ") + window->windowTitle());
            say(QStringLiteral("modified: ") + QString::number(window->isWindowModified() ? 1 : 0));
            return true;
        }
        if (command == QLatin1String("trigger")) {
            auto *action = window->findChild<QAction *>(parts.value(1));
            if (!action)
                return false;
            action->trigger();
            return true;
        }
        if (command == QLatin1String("close")) {
            window->close();
            return true;
        }
        say(QStringLiteral("unknown step: ") + text);
        return true;
    }

    QStringList m_steps;
    QTimer m_poll;
};

} // namespace

class DriverPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "fmcpsdriver.json")

public:
    QObject *create(const QString &, const QString &) override
    {
        const QString steps = qEnvironmentVariable("FMCPS_DRIVER_STEPS");
        return new Driver(steps.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    }
};

#include "FmcpsDriver.moc"
