// The folder of automatic backups: names, order, numbering within a second,
// pruning to the newest 200, and a folder that cannot be written.
#include "TestData.h"
#include "TestFiles.h"
#include "data/DataFile.h"
#include "tools/BackupStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime Noon(QDate(2026, 12, 17), QTime(12, 0, 0));

} // namespace

class TestBackupStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // A backup is the image, byte for byte, under a name that says when and
    // which transfer; the folder is made when missing.
    void saveNamesAndKeepsTheImage()
    {
        const BackupStore store(m_dir->filePath("deep/backups"));
        RadioData image;
        fillRandom(image, 5);
        QString error;
        const QDateTime when(QDate(2026, 12, 17), QTime(10, 31, 2, 640));
        const QString path = store.save(image, BackupKind::Read, when, &error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        QCOMPARE(path, m_dir->filePath("deep/backups/2026-12-17_10-31-02_read.dat"));
        QCOMPARE(readFile(path), image.toByteArray());

        const QList<BackupEntry> entries = store.list();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].path, path);
        QCOMPARE(entries[0].time, QDateTime(QDate(2026, 12, 17), QTime(10, 31, 2)));
        QCOMPARE(entries[0].kind, BackupKind::Read);
    }

    // Within one second the backups are numbered on, whatever their kind, and
    // the list is newest first.
    void sameSecondNumberedNewestFirst()
    {
        const BackupStore store(m_dir->path());
        RadioData image;
        QString error;
        QStringList saved;
        // Each a memory of its own (the same one again would not be kept twice).
        const auto save = [&](BackupKind kind, const QDateTime &when) {
            image.set(0x100, uint8_t(saved.size()));
            saved << store.save(image, kind, when, &error);
        };
        save(BackupKind::Write, Noon.addSecs(-60));
        save(BackupKind::Read, Noon);
        save(BackupKind::Write, Noon.addMSecs(300));
        save(BackupKind::Read, Noon.addMSecs(900));
        QStringList names;
        for (const QString &path : saved)
            names << QFileInfo(path).fileName();
        QCOMPARE(names, (QStringList{"2026-12-17_11-59-00_write.dat", "2026-12-17_12-00-00_read.dat",
                                     "2026-12-17_12-00-00_write-2.dat", "2026-12-17_12-00-00_read-3.dat"}));
        QStringList listed;
        for (const BackupEntry &entry : store.list())
            listed << entry.path;
        std::reverse(saved.begin(), saved.end());
        QCOMPARE(listed, saved);
    }

    // Saving the 206th backup removes the six oldest; files that are not
    // named as backups are never touched.
    void pruningKeepsTheNewest200()
    {
        const BackupStore store(m_dir->path());
        RadioData image;
        for (int i = 0; i < 205; ++i) {
            const QDateTime when = Noon.addSecs(-60 * (205 - i));
            writeFile(m_dir->filePath(BackupStore::fileName(when, i % 2 ? BackupKind::Read : BackupKind::Write)),
                      image.toByteArray());
        }
        const QStringList foreign{"notes.txt", "my-radio.dat", "2026-12-17_10-31-02_read.dat.bak"};
        for (const QString &name : foreign)
            writeFile(m_dir->filePath(name), "keep");
        QCOMPARE(store.list().size(), 205);

        QString error;
        image.set(0x100, 0x42);
        const QString newest = store.save(image, BackupKind::Read, Noon, &error);
        QVERIFY2(!newest.isEmpty(), qPrintable(error));
        const QList<BackupEntry> entries = store.list();
        QCOMPARE(entries.size(), BackupStore::KeepCount);
        QCOMPARE(entries.first().path, newest);
        // The oldest kept is the one saved 199 minutes before noon.
        QCOMPARE(entries.last().time, Noon.addSecs(-60 * 199));
        for (int i = 0; i < 6; ++i) {
            const QDateTime when = Noon.addSecs(-60 * (205 - i));
            QVERIFY(!QFile::exists(
                m_dir->filePath(BackupStore::fileName(when, i % 2 ? BackupKind::Read : BackupKind::Write))));
        }
        for (const QString &name : foreign)
            QCOMPARE(readFile(m_dir->filePath(name)), QByteArray("keep"));
    }

    // The same memory twice in a row is kept once per kind: a write retried
    // after a failure, or the same file written again, adds no copy. Another
    // kind, or other bytes, are kept.
    void sameImageTwiceIsKeptOnce()
    {
        const BackupStore store(m_dir->path());
        RadioData image;
        fillRandom(image, 8);
        RadioData other = image;
        other.set(0x100, uint8_t(other.at(0x100) ^ 1));
        QString error;
        const QString first = store.save(image, BackupKind::Write, Noon, &error);
        QCOMPARE(store.save(image, BackupKind::Write, Noon.addSecs(60), &error), first);
        const QString asRadio = store.save(image, BackupKind::Radio, Noon.addSecs(120), &error);
        QVERIFY(asRadio != first);
        QCOMPARE(QFileInfo(asRadio).fileName(), QStringLiteral("2026-12-17_12-02-00_radio.dat"));
        QCOMPARE(store.save(image, BackupKind::Write, Noon.addSecs(180), &error), first);
        const QString changed = store.save(other, BackupKind::Write, Noon.addSecs(240), &error);
        QVERIFY(changed != first);
        // Back to the first bytes: no longer the newest write backup, so kept again.
        QVERIFY(store.save(image, BackupKind::Write, Noon.addSecs(300), &error) != first);
        QCOMPARE(store.list().size(), 4);
        QCOMPARE(store.list().at(2).kind, BackupKind::Radio);
    }

    // However many writes follow, the newest read and the newest radio
    // backup stay: each is the last copy of what a radio held.
    void pruningKeepsTheNewestReadAndRadioBackups()
    {
        const BackupStore store(m_dir->path());
        RadioData image;
        QString error;
        const QString read = store.save(image, BackupKind::Read, Noon.addSecs(-7200), &error);
        const QString olderRadio = store.save(image, BackupKind::Radio, Noon.addSecs(-7100), &error);
        image.set(0x100, 1);
        const QString radio = store.save(image, BackupKind::Radio, Noon.addSecs(-7000), &error);
        for (int i = 0; i < 10; ++i) {
            image.set(0x200, uint8_t(i));
            QVERIFY(!store.save(image, BackupKind::Write, Noon.addSecs(i), &error, 3).isEmpty());
        }
        QStringList kinds;
        for (const BackupEntry &entry : store.list())
            kinds << Tr(BackupKindWord(entry.kind), Language::English);
        QCOMPARE(kinds, (QStringList{"write", "write", "write", "radio", "read"}));
        QVERIFY(QFile::exists(read));
        QVERIFY(QFile::exists(radio));
        QVERIFY(!QFile::exists(olderRadio));
    }

    // A folder that cannot be made (a file stands in its place) fails with a reason.
    void unwritableFolderFails()
    {
        writeFile(m_dir->filePath("backups"), "a file, not a folder");
        const BackupStore store(m_dir->filePath("backups"));
        QString error;
        QVERIFY(store.save(RadioData(), BackupKind::Write, Noon, &error).isEmpty());
        QVERIFY2(error.contains(m_dir->filePath("backups")), qPrintable(error));
        QVERIFY(store.list().isEmpty());
    }

    // No folder at all (no per-user data folder) is a failure, never the
    // current folder.
    void noFolderFails()
    {
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        writeFile(m_dir->filePath(BackupStore::fileName(Noon, BackupKind::Read)), "a file named like a backup");
        const BackupStore store{QString()};
        QVERIFY(store.list().isEmpty());
        QString error;
        QVERIFY(store.save(RadioData(), BackupKind::Read, Noon.addSecs(1), &error, 0).isEmpty());
        QVERIFY(!error.isEmpty());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 1);
        QDir::setCurrent(previous);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestBackupStore)
#include "tst_backupstore.moc"
