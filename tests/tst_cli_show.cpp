// `show` over 1000 seeded random images, in-process: it never fails, and what
// it prints is whole: every setting with a value, and the channel table in
// columns under its header, channels in ascending order, cells of the forms
// the grid shows.
#include "TestData.h"
#include "TestFiles.h"
#include "cli/ChannelCommands.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Runs `show` with its standard output caught in a file.
int runShow(const QStringList &args, QFile &capture, QByteArray *out)
{
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    capture.resize(0);
    ::dup2(capture.handle(), STDOUT_FILENO);
    const int code = RunShow(args);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    capture.seek(0);
    *out = capture.readAll();
    return code;
}

// The cells of a table line, cut at the columns' starts.
QStringList cells(const QString &line, const QList<int> &starts)
{
    QStringList out;
    for (int i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts.at(i + 1) : int(line.size());
        out << line.mid(starts.at(i), end - starts.at(i)).trimmed();
    }
    return out;
}

} // namespace

class TestCliShow : public QObject
{
    Q_OBJECT
private slots:
    void neverFailsOnRandomImages();
};

void TestCliShow::neverFailsOnRandomImages()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("random.dat");
    QTemporaryFile capture;
    QVERIFY(capture.open());

    const QRegularExpression setting(QStringLiteral("^[^:]+:\\s+\\S"));
    const QRegularExpression frequency(QStringLiteral("^([0-9]+\\.[0-9]{5})?$"));
    int channelsSeen = 0;
    for (quint32 seed = 1; seed <= 1000; ++seed) {
        RadioData image;
        // Half wholly random (mostly unreadable), half as a radio might hold it.
        if (seed % 2)
            fillRandom(image, seed);
        else
            image = randomChannelImage(seed);
        writeFile(path, image.toByteArray());
        const bool chinese = seed % 3 == 0;
        QStringList args{path};
        if (chinese)
            args << "--lang" << "zh";
        QByteArray out;
        const int code = runShow(args, capture, &out);
        QVERIFY2(code == 0, qPrintable(QString("seed %1: exit code %2").arg(seed).arg(code)));

        const QStringList lines = QString::fromUtf8(out).split('\n');
        // 17 settings, a blank line, the header, the channels, a final line break.
        QVERIFY2(lines.size() >= 20, qPrintable(QString("seed %1").arg(seed)));
        for (int i = 0; i < 17; ++i)
            QVERIFY2(setting.match(lines.at(i)).hasMatch(), qPrintable(QString("seed %1: %2").arg(seed).arg(lines.at(i))));
        QCOMPARE(lines.at(17), QString());
        QCOMPARE(lines.last(), QString());
        const QString header = lines.at(18);
        QList<int> starts{0};
        for (int i = 1; i < header.size(); ++i) {
            if (header.at(i) != ' ' && header.at(i - 1) == ' ' && i >= 2 && header.at(i - 2) == ' ')
                starts << i;
        }
        QCOMPARE(starts.size(), 9);
        int previous = 0;
        for (int i = 19; i < lines.size() - 1; ++i) {
            if (lines.at(i) == "(no channels)") {
                QCOMPARE(previous, 0);
                continue;
            }
            const QStringList row = cells(lines.at(i), starts);
            const int channel = row.at(0).toInt();
            QVERIFY2(channel > previous && channel <= 99, qPrintable(lines.at(i)));
            previous = channel;
            ++channelsSeen;
            QVERIFY2(!row.at(1).isEmpty() && frequency.match(row.at(1)).hasMatch(), qPrintable(lines.at(i)));
            QVERIFY2(frequency.match(row.at(2)).hasMatch(), qPrintable(lines.at(i)));
            for (int c = 5; c <= 8; ++c)
                QVERIFY2(!row.at(c).isEmpty(), qPrintable(lines.at(i)));
            for (const QChar ch : lines.at(i))
                QVERIFY2(ch.category() != QChar::Other_Control, qPrintable(lines.at(i)));
        }
    }
    // The plausible images put most of their channels on show.
    QVERIFY2(channelsSeen > 500 * 50, qPrintable(QString::number(channelsSeen)));
}

QTEST_GUILESS_MAIN(TestCliShow)
#include "tst_cli_show.moc"
