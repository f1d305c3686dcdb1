#include "data/DataFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool LoadDataFile(const QString &path, RadioData &data, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        QFile missing(path);
        // Opened only for the platform's own description of the failure.
        (void)missing.open(QIODevice::ReadOnly);
        setError(error, QStringLiteral("%1: %2").arg(path, missing.errorString()));
        return false;
    }
    // Checked before opening: a FIFO or device would block or never end.
    if (!info.isFile()) {
        setError(error, QStringLiteral("%1: Not a data file (it is a folder or a device).").arg(path));
        return false;
    }
    // Checked before reading: a huge file is never pulled into memory.
    if (info.size() != RadioData::Size) {
        setError(error, QStringLiteral("%1: Wrong file length: %2 bytes; a data file holds exactly %3 bytes.")
                            .arg(path)
                            .arg(info.size())
                            .arg(RadioData::Size));
        return false;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    // Read one byte more than needed so that a file that grew since the size
    // check is still caught.
    const QByteArray bytes = file.read(RadioData::Size + 1);
    if (file.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    if (bytes.size() != RadioData::Size) {
        setError(error, QStringLiteral("%1: Wrong file length; a data file holds exactly %2 bytes.")
                            .arg(path)
                            .arg(RadioData::Size));
        return false;
    }
    data.assign(bytes);
    return true;
}

bool SaveDataFile(const QString &path, const RadioData &data, QString *error)
{
    QSaveFile file(path);
    // Unbuffered: a buffered write that fails only when flushed inside commit()
    // (disk full, file-size limit) is reported by Qt as a successful commit of a
    // cut file. Written directly, every failure shows up here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = data.toByteArray();
    qint64 written = 0;
    while (written < bytes.size()) {
        // A short write is retried so that the platform names the failure.
        const qint64 chunk = file.write(bytes.constData() + written, bytes.size() - written);
        if (chunk <= 0) {
            setError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
            file.cancelWriting();
            return false;
        }
        written += chunk;
    }
    if (!file.commit()) {
        setError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}
