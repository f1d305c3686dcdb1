/*
 * Keeps a folder of timestamped backup images. save builds a file name from the time, the kind and
 * a sequence number, skips the write when the newest backup of the same kind already holds the
 * same bytes, and then prunes. list finds backups only through namePattern, reads the time, kind
 * and sequence back out of each name and sorts them newest first. Both save and prune rely on that
 * order: the first entry of a kind met is its newest. kindWord writes the kind words into names
 * and kindOfWord reads them back.
 */
#include "tools/BackupStore.h"

#include "foundation/SafeFile.h"
#include "data/DataFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Seconds are the finest unit in a name, so backups taken within one second differ only by their
// sequence suffix.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

const QRegularExpression &namePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})_(read|write|radio)(?:-(\\d{1,6}))?\\.dat$"));
    return pattern;
}

QString kindWord(BackupKind kind)
{
    switch (kind) {
    case BackupKind::Read:
        return QStringLiteral("read");
    case BackupKind::Write:
        return QStringLiteral("write");
    case BackupKind::Radio:
        break;
    }
    return QStringLiteral("radio");
}

// namePattern admits only the three words, so any word that is neither read nor write here is
// radio.
BackupKind kindOfWord(const QString &word)
{
    if (word == QLatin1String("read"))
        return BackupKind::Read;
    return word == QLatin1String("write") ? BackupKind::Write : BackupKind::Radio;
}

} // namespace

const BiText &BackupKindWord(BackupKind kind)
{
    switch (kind) {
    case BackupKind::Read:
        return Texts::backupRead;
    case BackupKind::Write:
        return Texts::backupWrite;
    case BackupKind::Radio:
        break;
    }
    return Texts::backupRadio;
}

QString BackupStore::fileName(const QDateTime &when, BackupKind kind, int sequence)
{
    const QString suffix = sequence > 1 ? QStringLiteral("-%1").arg(sequence) : QString();
    return QStringLiteral("%1_%2%3.dat").arg(when.toString(TimeFormat), kindWord(kind), suffix);
}

QList<BackupEntry> BackupStore::list() const
{
    QList<BackupEntry> entries;
    if (m_folder.isEmpty())   // not the current folder
        return entries;
    const QDir dir(m_folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = namePattern().match(name);
        if (!match.hasMatch())
            continue;
        BackupEntry entry;
        entry.time = QDateTime::fromString(match.captured(1), TimeFormat);
        // A name that fits the pattern but is no real time, such as month 13, is skipped, and so
        // it is never listed or pruned.
        if (!entry.time.isValid())
            continue;
        entry.path = dir.filePath(name);
        entry.kind = kindOfWord(match.captured(2));
        // No suffix means sequence 1; fileName never writes "-1".
        entry.sequence = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
        entries.append(entry);
    }
    // Ties within one second go to the higher sequence, which is the later save.
    std::sort(entries.begin(), entries.end(), [](const BackupEntry &a, const BackupEntry &b) {
        if (a.time != b.time)
            return a.time > b.time;
        return a.sequence > b.sequence;
    });
    return entries;
}

void BackupStore::prune(int keep) const
{
    const QList<BackupEntry> entries = list();
    bool readSeen = false;
    bool radioSeen = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const BackupKind kind = entries.at(i).kind;
        // Newest first: the first of each kind met is its newest.
        const bool newestOfItsKind = (kind == BackupKind::Read && !readSeen) || (kind == BackupKind::Radio && !radioSeen);
        readSeen = readSeen || kind == BackupKind::Read;
        radioSeen = radioSeen || kind == BackupKind::Radio;
        // A negative keep counts as 0. Example: with keep 2 and kinds Write, Write, Read, Read
        // (newest first), index 2 is the newest Read and stays, and index 3 is removed. Write
        // backups have no such hold.
        if (i >= std::max(keep, 0) && !newestOfItsKind)
            QFile::remove(entries.at(i).path);
    }
}

QString BackupStore::save(const RadioData &data, BackupKind kind, const QDateTime &when, QString *error,
                          int keep) const
{
    if (m_folder.isEmpty()) {
        *error = QStringLiteral("there is no per-user data folder to keep backups in");
        return {};
    }
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("%1: cannot create the folder").arg(m_folder);
        return {};
    }
    // The list is taken before saving, so the new file is not in it; prune reads the folder again
    // afterwards.
    const QList<BackupEntry> entries = list();
    for (const BackupEntry &entry : entries) {
        if (entry.kind != kind)
            continue;
        // The newest of this kind: the same bytes again are kept once.
        QByteArray bytes;
        QString unreadable;
        if (ReadRegularFile(entry.path, RadioData::Size + 1, &bytes, &unreadable) && bytes == data.toByteArray())
            return entry.path;
        // Only the newest backup of the kind is compared, so an older copy with equal bytes does
        // not stop the save.
        break;
    }
    // Backups within the same second are numbered on, whatever their kind, so
    // that the names alone order them.
    const QDateTime second = when.addMSecs(-when.time().msec());
    int sequence = 1;
    for (const BackupEntry &entry : entries) {
        if (entry.time == second)
            sequence = std::max(sequence, entry.sequence + 1);
    }
    QString path = QDir(m_folder).filePath(fileName(when, kind, sequence));
    while (QFile::exists(path))   // never over an older backup (an hour repeated at a clock change)
        path = QDir(m_folder).filePath(fileName(when, kind, ++sequence));
    if (!SaveDataFile(path, data, error))
        return {};
    // Pruning runs only after a successful save, and with the same keep.
    prune(keep);
    return path;
}
