#pragma once

#include <QString>
#include <cstdint>

// Per-installation settings from Radio.INI (section Setup) in the program's folder.
struct AppSettings
{
    uint8_t LangMode = 0;   // 1 Chinese, anything else English
    uint8_t ComPortNo = 1;  // serial port number, 1..20 in the port dialog
    QString SoftName;       // main window caption and message-box title
};

// The program's folder: the folder of the executable, unless overridden (tests).
QString ProgramDir();
void SetProgramDirOverride(const QString &dir);

// Path of Radio.INI and of the default data file radio.dat in the program's folder.
QString SettingsFilePath();
QString DefaultDataFilePath();

// Reads Lang, Port and SoftName. Missing file or values that are not whole
// numbers 0..255 give LangMode 0 and ComPortNo 1.
AppSettings LoadSettings();

// Writes Lang and Port (decimal); SoftName is never written.
void SaveSettings(const AppSettings &settings);
