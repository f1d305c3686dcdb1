// Start-up with recovery files left by crashed instances: the time from the
// start of the look into the recovery folder to the first question, with 1,
// 10, 100 and 1,000 left files, each beside the lock its crashed instance
// left (naming a process that is gone). The program takes the files one at a
// time, newest first, and reads only the one it asks about; beside it, for
// comparison, the cost when every left file is locked before the first
// question (the median of at most three rounds). The median of the rounds,
// in ms.
//
//   bench_recovery [--rounds N]    (default 7)
#include "data/RadioData.h"
#include "tools/RecoveryFile.h"
#include "tools/RecoveryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_recovery: %s\n", what);
    std::exit(1);
}

// `count` recovery files, each with the lock of a process that is gone (no
// process has this number) beside it, as a crash leaves them.
void leaveFiles(const QString &folder, int count)
{
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        fail("cannot make the folder");
    RecoveryDocument document;
    document.saved = QDateTime::currentDateTime();
    const QByteArray text = FormatRecovery(document);
    const QByteArray lock = "2147483646\nfmcps\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    for (int n = 0; n < count; ++n) {
        const QString path = QDir(folder).filePath(QStringLiteral("20261217-1900%1-%2.recovery").arg(n % 60, 2, 10, QLatin1Char('0')).arg(4000 + n));
        for (const auto &[file, bytes] : {std::pair{path, text}, std::pair{RecoveryFolder::lockPath(path), lock}}) {
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                fail("cannot write a left file");
        }
    }
    // On disk before the clock starts: the first lock's sync must not carry
    // the files just made, which a crash left long ago.
    ::sync();
}

// The program's way: the first left file that can be taken, read.
double firstQuestionMs(const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    RecoveryFolder recovery(folder);
    QString error;
    if (!recovery.checkOwnFile(&error))
        fail("the folder cannot take a file");
    for (const QString &path : recovery.leftFiles()) {
        if (recovery.take(path) != LockClaim::Taken)
            continue;
        RecoveryDocument document;
        if (!RecoveryFolder::read(path, &document, &error))
            fail("a left file cannot be read");
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        recovery.release(path);
        return ms;
    }
    fail("no left file was taken");
}

// Every left file locked before the first one is read.
double allLockedFirstMs(const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    RecoveryFolder recovery(folder);
    QStringList taken;
    for (const QString &path : recovery.leftFiles()) {
        if (recovery.take(path) == LockClaim::Taken)
            taken << path;
    }
    if (taken.isEmpty())
        fail("no left file was taken");
    RecoveryDocument document;
    QString error;
    if (!RecoveryFolder::read(taken.first(), &document, &error))
        fail("a left file cannot be read");
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    for (const QString &path : taken)
        recovery.release(path);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 7;
    const QStringList args = app.arguments();
    const int roundsAt = int(args.indexOf(QStringLiteral("--rounds")));
    if (roundsAt > 0 && roundsAt + 1 < args.size())
        rounds = std::max(1, args.at(roundsAt + 1).toInt());
    QTemporaryDir dir;
    if (!dir.isValid())
        fail("no temporary folder");
    const QString folder = dir.filePath(QStringLiteral("recovery"));

    std::printf("left files   first question (ms)   every file locked first (ms)\n");
    double one = 0;
    for (const int count : {1, 10, 100, 1000}) {
        std::vector<double> lazy;
        std::vector<double> eager;
        for (int round = 0; round < rounds; ++round) {
            leaveFiles(folder, count);
            lazy.push_back(firstQuestionMs(folder));
            // Seconds a round with many files: three rounds tell enough.
            if (round < 3) {
                leaveFiles(folder, count);
                eager.push_back(allLockedFirstMs(folder));
            }
        }
        if (count == 1)
            one = median(lazy);
        std::printf("%10d   %19.2f   %28.2f\n", count, median(lazy), median(eager));
        if (count == 1000)
            std::printf("1,000 left files against 1: %.1f x (every file locked first: %.1f x)\n", median(lazy) / one,
                        median(eager) / one);
    }
    return 0;
}
