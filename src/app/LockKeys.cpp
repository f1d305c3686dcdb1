#include "app/LockKeys.h"

#include <QGuiApplication>

// After Qt's headers: Xlib's macros (None, Bool, KeyPress...) would clash with Qt's names.
#ifdef FMCPS_HAVE_XKB
#include <X11/XKBlib.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef FMCPS_HAVE_XKB
// The named indicator of the core keyboard ("Caps Lock"...), when the server's
// keymap has one.
std::optional<bool> XkbIndicator(Display *display, const char *name)
{
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return std::nullopt;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on == True;
}
#endif

} // namespace

std::optional<bool> LockKeyState(LockKey key)
{
#ifdef FMCPS_HAVE_XKB
    // The display connection Qt's X11 platform already has open.
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display *display = x11->display()) {
            const char *name = key == LockKey::Caps ? "Caps Lock" : key == LockKey::Num ? "Num Lock" : "Scroll Lock";
            return XkbIndicator(display, name);
        }
    }
#endif
#ifdef Q_OS_WIN
    const int virtualKey = key == LockKey::Caps ? VK_CAPITAL : key == LockKey::Num ? VK_NUMLOCK : VK_SCROLL;
    return (GetKeyState(virtualKey) & 1) != 0;
#endif
    Q_UNUSED(key);
    return std::nullopt;
}
