/*
 * Test helpers that write and read whole files through QFile, and empty a folder of its non-folder
 * entries through POSIX calls on the raw name bytes.
 */
#include "TestFiles.h"

#include <QFile>
#include <QtTest>

#include <dirent.h>
#include <unistd.h>

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

void removeFilesByteForByte(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        // Entries are unlinked relative to the open directory, so "." and ".." and subfolders
        // stay.
        if (entry->d_type != DT_DIR)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}
