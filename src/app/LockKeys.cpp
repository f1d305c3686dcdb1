#include "app/LockKeys.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

std::optional<bool> LockKeyState(LockKey key)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;

    const char *suffix = key == LockKey::Caps ? "::capslock" : key == LockKey::Num ? "::numlock" : "::scrolllock";
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList names = leds.entryList({QStringLiteral("*") + QLatin1String(suffix)}, QDir::Dirs | QDir::System);
    if (names.isEmpty())
        return std::nullopt;

    bool readable = false;
    for (const QString &name : names) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        if (!brightness.open(QIODevice::ReadOnly))
            continue;
        readable = true;
        if (brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    if (!readable)
        return std::nullopt;
    return false;
}
