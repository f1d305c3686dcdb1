#include "data/DataFile.h"

#include "foundation/OutsideText.h"
#include "foundation/SafeFile.h"

#include <QFileInfo>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString wrongLength(const QString &path, qint64 size)
{
    return QStringLiteral("%1: Wrong file length: %2 bytes; a data file holds exactly %3 bytes.")
        .arg(EscapeOutsideText(path))
        .arg(size)
        .arg(RadioData::Size);
}

} // namespace

bool LoadDataFile(const QString &path, RadioData &data, QString *error)
{
    // Checked before reading, for the message: a data file has one length only.
    if (KindOfPath(path) == PathKind::RegularFile) {
        const qint64 size = QFileInfo(path).size();
        if (size != RadioData::Size) {
            setError(error, wrongLength(path, size));
            return false;
        }
    }
    QByteArray bytes;
    if (!ReadRegularFile(path, RadioData::Size, &bytes, error))
        return false;
    // The file may have shrunk since it was measured.
    if (bytes.size() != RadioData::Size) {
        setError(error, wrongLength(path, bytes.size()));
        return false;
    }
    data.assign(bytes);
    return true;
}

bool SaveDataFile(const QString &path, const RadioData &data, QString *error)
{
    return WriteFileSafely(path, data.toByteArray(), error);
}
