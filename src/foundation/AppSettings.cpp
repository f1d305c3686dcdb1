#include "foundation/AppSettings.h"

#include "foundation/IniFile.h"
#include "foundation/LockFiles.h"
#include "foundation/OutsideText.h"

#include "BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <functional>

namespace {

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

AppPaths AppPaths::inFolder(const QString &folder)
{
    const QDir dir(folder);
    return {dir.filePath(QStringLiteral("Radio.INI")), dir.filePath(QStringLiteral("radio.dat")),
            dir.filePath(QStringLiteral("backups")), dir.filePath(QStringLiteral("recovery"))};
}

AppPaths AppPaths::forProgramIn(const QString &programFolder, const QString &userFolder)
{
    AppPaths paths = inFolder(programFolder);
    if (!QFileInfo::exists(paths.settingsFile))
        paths.settingsFile = inFolder(userFolder).settingsFile;
    if (!QFileInfo::exists(paths.factoryImage)) {
        const QDir dataFolder(QDir(programFolder).filePath(QStringLiteral(FMCPS_DATA_FROM_BIN)));
        paths.factoryImage = QDir::cleanPath(inFolder(dataFolder.path()).factoryImage);
    }
    // Backups and recovery files are the user's, not the installation's: the
    // program's folder may be read-only and shared. Never a relative path when
    // the per-user folder is unknown (no home).
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    paths.backupFolder = userData.isEmpty() ? QString() : QDir(userData).filePath(QStringLiteral("backups"));
    paths.recoveryFolder = userData.isEmpty() ? QString() : QDir(userData).filePath(QStringLiteral("recovery"));
    return paths;
}

AppPaths AppPaths::ofRunningProgram()
{
    return forProgramIn(QCoreApplication::applicationDirPath(), userFolder());
}

QString AppPaths::userFolder()
{
    // The AppConfigLocation of the application "fmcps" (no organization), named
    // here so that fmcps-cli and fmcps-radiosim find the window's file too.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("fmcps"));
}

QString SetupSection()
{
    return QStringLiteral("Setup");
}

QString PortsSection()
{
    return QStringLiteral("Ports");
}

QString BackupsKey()
{
    return QStringLiteral("Backups");
}

QString VerifyWriteKey()
{
    return QStringLiteral("VerifyWrite");
}

QString BackupBeforeWriteKey()
{
    return QStringLiteral("BackupBeforeWrite");
}

QString RecentSection()
{
    return QStringLiteral("Recent");
}

QString RecentKey(int number)
{
    return QStringLiteral("File%1").arg(number);
}

QString PortKey(int number)
{
    return QStringLiteral("Com%1").arg(number);
}

AppSettings LoadSettings(const QString &settingsFile)
{
    AppSettings settings;
    if (!QFileInfo::exists(settingsFile)) {
        settings.softName = QStringLiteral(FMCPS_DEFAULT_SOFTNAME);
        return settings;
    }
    // Read once for all the lookups below. The key names are asked for with a
    // trailing blank, as the radio's own tools always have; the profile
    // lookup ignores it.
    const QByteArray content = ReadIniFile(settingsFile);
    const int lang = byteValue(IniValueIn(content, SetupSection(), QStringLiteral("Lang ")));
    settings.langValue = lang < 0 ? 0 : uint8_t(lang);
    const int port = byteValue(IniValueIn(content, SetupSection(), QStringLiteral("Port ")));
    settings.comPortNo = port < 0 ? 1 : uint8_t(port);
    settings.softName = IniValueIn(content, SetupSection(), QStringLiteral("SoftName "));
    settings.entryString = IniValueIn(content, SetupSection(), QStringLiteral("EntryString"));
    // These are on unless the file says 0.
    settings.backups = IniValueIn(content, SetupSection(), BackupsKey()).trimmed() != QLatin1String("0");
    settings.verifyWrite = IniValueIn(content, SetupSection(), VerifyWriteKey()).trimmed() != QLatin1String("0");
    settings.backupBeforeWrite =
        IniValueIn(content, SetupSection(), BackupBeforeWriteKey()).trimmed() != QLatin1String("0");

    static const QRegularExpression comKey(QStringLiteral("^com(\\d{1,3})$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const IniEntry &entry : IniSectionIn(content, PortsSection())) {
        const QRegularExpressionMatch match = comKey.match(entry.key);
        const QString device = entry.value.trimmed();
        const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
        // The first line of a number counts, as a lookup by key would find it.
        if (number >= 1 && !device.isEmpty() && !settings.portDevices.contains(number))
            settings.portDevices.insert(number, device);
    }
    for (int i = 1; i <= RecentFileCount; ++i) {
        const QString file = IniValueIn(content, RecentSection(), RecentKey(i)).trimmed();
        if (!file.isEmpty() && !settings.recentFiles.contains(file))
            settings.recentFiles << file;
    }
    settings.recentFilesRead = settings.recentFiles;
    return settings;
}

namespace {

// A missing settings file is created as the build's template: SoftName first.
QList<IniValue> softNameIfMissing(const QString &settingsFile)
{
    if (QFileInfo::exists(settingsFile))
        return {};
    return {{SetupSection(), QStringLiteral("SoftName"), QStringLiteral(FMCPS_DEFAULT_SOFTNAME)}};
}

// The recent list to write when this program's list went from `read` to
// `mine` and the file holds `onDisk` now. The files this program put at the
// front (each open or save moves one there) lead, then the list on disk
// without the files this program took off it.
QStringList MergeRecentFiles(const QStringList &read, const QStringList &mine, const QStringList &onDisk)
{
    if (mine == read)
        return onDisk;
    // The shortest front after which `mine` is the list read, in its order,
    // less the files moved to the front.
    QStringList rest;
    qsizetype front = 0;
    for (; front < mine.size(); ++front) {
        rest.clear();
        for (const QString &file : read) {
            if (!mine.mid(0, front).contains(file))
                rest << file;
        }
        if (mine.mid(front) == rest.mid(0, mine.size() - front))
            break;
    }
    if (front == mine.size()) {
        rest.clear();
        for (const QString &file : read) {
            if (!mine.contains(file))
                rest << file;
        }
    }
    // A full list pushes its last files out; any other file of the list read
    // that `mine` lacks was taken off.
    const QStringList pushedOut = mine.size() >= RecentFileCount ? rest.mid(mine.size() - front) : QStringList();
    QStringList merged = mine.mid(0, front);
    for (const QString &file : onDisk) {
        const bool takenOff = read.contains(file) && !mine.contains(file) && !pushedOut.contains(file);
        if (!merged.contains(file) && !takenOff)
            merged << file;
    }
    return merged.mid(0, RecentFileCount);
}

// How long a save waits for another program's save of the same file.
constexpr int SettingsLockWaitMs = 5000;

// Runs `write` holding the settings file's lock, FILE.lock beside it (beside
// its final target when it is a link). Every save reads the file, merges and
// writes it under that lock, so two windows closing at once each merge into
// what the other wrote and neither loses its recent files.
bool underSettingsLock(const QString &settingsFile, QString *error, const std::function<bool()> &write)
{
    const QFileInfo info(settingsFile);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("%1: the folder cannot be created").arg(EscapeOutsideText(info.absolutePath()));
        return false;
    }
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    QLockFile lock(target + QStringLiteral(".lock"));
    const LockClaim claim = TakeLockFile(lock, SettingsLockWaitMs);
    if (claim == LockClaim::Taken)
        return write();
    if (error) {
        const QString lockName = EscapeOutsideText(lock.fileName());
        switch (claim) {
        case LockClaim::Held:
            *error = QStringLiteral("%1: another program holds its lock %2").arg(EscapeOutsideText(settingsFile), lockName);
            break;
        case LockClaim::NotALock:
            *error = QStringLiteral("%1: something that is no lock file stands at %2").arg(EscapeOutsideText(settingsFile), lockName);
            break;
        default:
            *error = QStringLiteral("%1: its lock %2 cannot be made (a folder that cannot be written, or a full disk)")
                         .arg(EscapeOutsideText(settingsFile), lockName);
            break;
        }
    }
    return false;
}

bool saveSettingsLocked(const AppSettings &settings, const QString &settingsFile, QString *error)
{
    // The new file reads as the build's template: SoftName, then Lang and Port.
    QList<IniValue> values = softNameIfMissing(settingsFile);
    values << IniValue{SetupSection(), QStringLiteral("Lang"), QString::number(settings.langValue)}
           << IniValue{SetupSection(), QStringLiteral("Port"), QString::number(settings.comPortNo)};
    // Only a changed choice of the transfer window and a changed recent list
    // are written, so a file without their lines stays without them.
    const AppSettings stored = LoadSettings(settingsFile);
    if (stored.verifyWrite != settings.verifyWrite) {
        values << IniValue{SetupSection(), VerifyWriteKey(),
                           settings.verifyWrite ? QStringLiteral("1") : QStringLiteral("0")};
    }
    if (stored.backupBeforeWrite != settings.backupBeforeWrite) {
        values << IniValue{SetupSection(), BackupBeforeWriteKey(),
                           settings.backupBeforeWrite ? QStringLiteral("1") : QStringLiteral("0")};
    }
    const QStringList recent =
        MergeRecentFiles(settings.recentFilesRead, settings.recentFiles.mid(0, RecentFileCount), stored.recentFiles);
    if (stored.recentFiles != recent) {
        // File1..File8, an empty value where the list is shorter.
        for (int i = 1; i <= RecentFileCount; ++i)
            values << IniValue{RecentSection(), RecentKey(i), recent.value(i - 1)};
    }
    // One write: all of it or, on failure, none.
    return WriteIniValues(values, settingsFile, error);
}

} // namespace

bool SaveSettings(const AppSettings &settings, const QString &settingsFile, QString *error)
{
    return underSettingsLock(settingsFile, error, [&] { return saveSettingsLocked(settings, settingsFile, error); });
}

bool SavePortDevices(const PortMap &devices, const QString &settingsFile, QString *error)
{
    return underSettingsLock(settingsFile, error, [&] {
        QList<IniValue> values = softNameIfMissing(settingsFile);
        for (auto it = devices.cbegin(); it != devices.cend(); ++it)
            values << IniValue{PortsSection(), PortKey(it.key()), it.value()};
        return WriteIniValues(values, settingsFile, error);
    });
}
