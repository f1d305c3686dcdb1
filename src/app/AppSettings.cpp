#include "app/AppSettings.h"

#include "app/IniFile.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString &programDirOverride()
{
    static QString dir;
    return dir;
}

const QString SetupSection = QStringLiteral("Setup");

// A whole number 0..255 written with decimal digits only, or -1.
int byteValue(const QString &text)
{
    if (text.isEmpty() || text.size() > 3)
        return -1;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    const int v = text.toInt();
    return v <= 255 ? v : -1;
}

} // namespace

QString ProgramDir()
{
    if (!programDirOverride().isEmpty())
        return programDirOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramDirOverride(const QString &dir)
{
    programDirOverride() = dir;
}

QString SettingsFilePath()
{
    return QDir(ProgramDir()).filePath(QStringLiteral("Radio.INI"));
}

QString DefaultDataFilePath()
{
    return QDir(ProgramDir()).filePath(QStringLiteral("radio.dat"));
}

AppSettings LoadSettings()
{
    const QString path = SettingsFilePath();
    AppSettings settings;
    // The key names are asked for with a trailing blank, as the radio's own
    // tools always have; the profile lookup ignores it.
    const int lang = byteValue(ReadIniValue(SetupSection, QStringLiteral("Lang "), path));
    settings.LangMode = lang < 0 ? 0 : static_cast<uint8_t>(lang);
    const int port = byteValue(ReadIniValue(SetupSection, QStringLiteral("Port "), path));
    settings.ComPortNo = port < 0 ? 1 : static_cast<uint8_t>(port);
    settings.SoftName = ReadIniValue(SetupSection, QStringLiteral("SoftName "), path);
    return settings;
}

void SaveSettings(const AppSettings &settings)
{
    const QString path = SettingsFilePath();
    // A failure (read-only folder, locked file) is not reported: the settings
    // are simply lost, as the program closes anyway.
    WriteIniValue(SetupSection, QStringLiteral("Lang"), QString::number(settings.LangMode), path);
    WriteIniValue(SetupSection, QStringLiteral("Port"), QString::number(settings.ComPortNo), path);
}
