// The status bar's CAPS and NUM panels follow the X server's keyboard
// indicators. Needs an X display: run under xvfb-run with QT_QPA_PLATFORM=xcb;
// on the offscreen platform (the suite's) it is skipped, and there the panels
// stay dimmed (tst_gui_mainwin).
#include "GuiTestSupport.h"
#include "app/MainWindow.h"
#include "app/LockKeys.h"
#include "foundation/AppSettings.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// After Qt's headers: Xlib's macros clash with Qt's names.
#ifdef FMCPS_HAVE_XKB
#include <X11/XKBlib.h>
#endif

class TestLockKeys : public QObject
{
    Q_OBJECT
private slots:
    void panelsFollowTheIndicators()
    {
#ifdef FMCPS_HAVE_XKB
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->display())
            QSKIP("needs an X display: xvfb-run with QT_QPA_PLATFORM=xcb");
        Display *display = x11->display();
        QTemporaryDir dir;
        QVERIFY(QFile::copy(QStringLiteral(FMCPS_BIN_DIR "/radio.dat"), dir.filePath("radio.dat")));
        const AppPaths paths = AppPaths::inFolder(dir.path());
        MainWindow w(LoadSettings(paths.settingsFile), paths);
        w.show();

        const std::pair<LockKey, unsigned> keys[] = {{LockKey::Caps, LockMask}, {LockKey::Num, Mod2Mask}};
        for (const auto &[key, mask] : keys) {
            QLabel *panel = Named<QLabel>(&w, key == LockKey::Caps ? "statusCaps" : "statusNum");
            for (const bool on : {true, false}) {
                XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? mask : 0);
                XSync(display, False);
                QTRY_COMPARE(LockKeyState(key), std::optional<bool>(on));
                QTRY_COMPARE(panel->isEnabled(), on);   // the window's own poll
            }
        }
#else
        QSKIP("built without the X keyboard extension");
#endif
    }
};

QTEST_MAIN(TestLockKeys)
#include "tst_gui_lockkeys.moc"
