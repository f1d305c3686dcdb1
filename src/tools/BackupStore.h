#pragma once

#include "data/RadioData.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Which transfer a backup comes from: the image a read brought from the radio,
// or the image a write was about to send.
enum class BackupKind { Read, Write };

struct BackupEntry
{
    QString path;
    QDateTime time;   // local time from the file name, to the second
    int sequence = 1; // 2, 3... for further backups within the same second
    BackupKind kind = BackupKind::Read;
};

// The folder of automatic backups: data files named
// "2026-12-17_10-31-02_read.dat" / "..._write.dat" (a "-2", "-3"... before
// ".dat" for more within the same second). Only files named so are listed or
// ever removed; anything else in the folder is left alone.
class BackupStore
{
public:
    // Backups kept; saving one more removes the oldest.
    static constexpr int KeepCount = 200;

    explicit BackupStore(const QString &folder) : m_folder(folder) {}
    QString folder() const { return m_folder; }

    // Saves `data` (atomically) as a backup taken at `when`, creating the
    // folder when missing, then removes all but the newest `keep` backups.
    // Returns the new file's path, or an empty string with a reason in `error`.
    QString save(const RadioData &data, BackupKind kind, const QDateTime &when, QString *error,
                 int keep = KeepCount) const;
    QString save(const RadioData &data, BackupKind kind, QString *error) const
    {
        return save(data, kind, QDateTime::currentDateTime(), error);
    }

    // Every backup in the folder, newest first.
    QList<BackupEntry> list() const;

    // Removes all but the newest `keep` backups.
    void prune(int keep) const;

    // The name a backup taken at `when` gets: "2026-12-17_10-31-02_read.dat".
    static QString fileName(const QDateTime &when, BackupKind kind, int sequence = 1);

private:
    QString m_folder;
};
