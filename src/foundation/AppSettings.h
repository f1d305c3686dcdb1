#pragma once

#include "foundation/Language.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

// Where the program keeps its files: the settings file Radio.INI and the
// factory image radio.dat, the folder of automatic backups and the folder of
// the recovery files that keep unsaved changes through a crash.
struct AppPaths
{
    QString settingsFile;
    QString factoryImage;
    QString backupFolder;
    QString recoveryFolder;

    // The files in `folder`, backups in its subfolder "backups", recovery
    // files in "recovery".
    static AppPaths inFolder(const QString &folder);

    // The files of a program whose executable is in `programFolder`:
    // - Radio.INI beside the executable when one stands there (a portable copy,
    //   the build tree); otherwise Radio.INI in `userFolder`, because the folder
    //   of an installed program is not writable.
    // - radio.dat beside the executable when it is there; otherwise in the data
    //   folder of an installation, ../share/fmcps relative to the executable.
    static AppPaths forProgramIn(const QString &programFolder, const QString &userFolder);

    // The files of the running program (fmcps, fmcps-cli and fmcps-radiosim
    // share them), with the per-user folder below; backups and recovery files
    // in the per-user data folder (QStandardPaths::AppDataLocation, e.g.
    // ~/.local/share/fmcps/backups and .../recovery; empty when the system
    // names none).
    static AppPaths ofRunningProgram();

    // The user's own settings folder, e.g. ~/.config/fmcps.
    static QString userFolder();
};

// The port numbers that the settings file can map to a device ([Ports] Com<n>).
using PortMap = QMap<int, QString>;

// How many recently used data files File > Recent Files keeps.
constexpr int RecentFileCount = 8;

// The settings from Radio.INI, read once at start-up.
struct AppSettings
{
    // [Setup] Lang as stored, 0..255: 1 is Chinese, any other value English.
    // Kept as read so that an unchanged language is written back unchanged.
    uint8_t langValue = 0;
    uint8_t comPortNo = 1;    // [Setup] Port: serial port number, 1..20 in the port dialog
    QString softName;         // [Setup] SoftName: window caption and message-box title
    QString entryString;      // [Setup] EntryString; empty when the build's default applies
    PortMap portDevices;      // [Ports] Com<n>=DEVICE (Linux)
    bool backups = true;      // [Setup] Backups: 0 turns the automatic backups off
    bool verifyWrite = true;  // [Setup] VerifyWrite: the transfer window's "Verify after writing"
    bool backupBeforeWrite = true;  // [Setup] BackupBeforeWrite: "Back up the radio before writing"
    QStringList recentFiles;  // [Recent] File1..File8: data files last opened or saved, newest first
    // The recent list as the file held it when read: a save merges what this
    // program changed since into the list the file holds then, so that the
    // entries of another window sharing the file are kept.
    QStringList recentFilesRead;

    Language language() const { return LanguageFromLangValue(langValue); }
    void setLanguage(Language language) { langValue = uint8_t(LangValue(language)); }
};

// The section and key names of the settings file.
QString SetupSection();
QString PortsSection();
QString PortKey(int number);   // "Com<n>"
QString BackupsKey();          // "Backups" in [Setup]
QString VerifyWriteKey();      // "VerifyWrite" in [Setup]
QString BackupBeforeWriteKey(); // "BackupBeforeWrite" in [Setup]
QString RecentSection();
QString RecentKey(int number); // "File<n>", 1..RecentFileCount

// Reads the settings file. Lang and Port values that are not whole numbers
// 0..255 give English and port 1; Backups, VerifyWrite and BackupBeforeWrite
// are on unless they are 0. A missing file gives the settings a new file will hold: English,
// port 1 and the build's SoftName.
AppSettings LoadSettings(const QString &settingsFile);

// Writes Lang and Port (decimal) back, VerifyWrite and BackupBeforeWrite (1 or
// 0) each when it differs from the file's, and [Recent] when this program changed the list: the files
// it opened or saved since reading it come first, then the file's own list as
// it is now (another window may have written it meanwhile) without those
// this program took off the list, eight at most. Every
// other line of the file stays as it was; SoftName, EntryString, Backups and
// [Ports] are never written, except that a missing file (the first close with a
// per-user settings file) is created with the build's SoftName, in a folder
// created if need be. The file is read, merged and written once, all under
// its lock (FILE.lock beside it, a QLockFile), so two windows closing at once
// both keep their recent files. Returns false when the file cannot be written
// (nor its lock taken within a few seconds), with "<file>: <reason>" in
// `error` when given.
bool SaveSettings(const AppSettings &settings, const QString &settingsFile, QString *error = nullptr);

// Writes [Ports] Com<n>=DEVICE for each entry of `devices` (the port dialog's
// choice of a port found on the machine), creating a missing file as
// SaveSettings does, under the same lock. Other lines stay. Returns false as
// SaveSettings does.
bool SavePortDevices(const PortMap &devices, const QString &settingsFile, QString *error = nullptr);
