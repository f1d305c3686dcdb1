#pragma once

#include "foundation/Texts.h"
#include "data/RadioData.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Which transfer a backup comes from: the image a read brought from the radio,
// the image a write was about to send, or the radio's own contents read just
// before a write.
enum class BackupKind { Read, Write, Radio };

// "read", "write", "radio", in either language, for the lists of backups.
const BiText &BackupKindWord(BackupKind kind);

struct BackupEntry
{
    QString path;
    QDateTime time;   // local time from the file name, to the second
    int sequence = 1; // 2, 3... for further backups within the same second
    BackupKind kind = BackupKind::Read;
};

// The folder of automatic backups: data files named
// "2026-12-17_10-31-02_read.dat" / "..._write.dat" / "..._radio.dat" (a "-2",
// "-3"... before ".dat" for more within the same second). Only files named so
// are listed or ever removed; anything else in the folder is left alone.
class BackupStore
{
public:
    // Backups kept; saving one more removes the oldest.
    static constexpr int KeepCount = 200;

    explicit BackupStore(const QString &folder) : m_folder(folder) {}
    QString folder() const { return m_folder; }

    // Saves `data` (atomically) as a backup taken at `when`, creating the
    // folder when missing, then prunes to `keep` backups. When the newest
    // backup of the same kind holds exactly `data`, nothing is saved and that
    // backup's path is returned: repeated transfers of one memory keep one copy.
    // Returns the backup's path, or an empty string with a reason in `error`.
    QString save(const RadioData &data, BackupKind kind, const QDateTime &when, QString *error,
                 int keep = KeepCount) const;
    QString save(const RadioData &data, BackupKind kind, QString *error) const
    {
        return save(data, kind, QDateTime::currentDateTime(), error);
    }

    // Every backup in the folder, newest first.
    QList<BackupEntry> list() const;

    // Removes all but the newest `keep` backups, except that the newest read
    // backup and the newest radio backup always stay: each is the last copy of
    // what a radio held, which no number of writes may push out.
    void prune(int keep) const;

    // The name a backup taken at `when` gets: "2026-12-17_10-31-02_read.dat".
    static QString fileName(const QDateTime &when, BackupKind kind, int sequence = 1);

private:
    QString m_folder;
};
