#include "data/DataFile.h"

#include "foundation/OutsideText.h"
#include "foundation/SafeFile.h"

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString wrongLength(const QString &path, qint64 size)
{
    // One arg() for all, so that a "%2" in the path stays as it is.
    return QStringLiteral("%1: Wrong file length: %2 bytes; a data file holds exactly %3 bytes.")
        .arg(EscapeOutsideText(path), QString::number(size), QString::number(RadioData::Size));
}

} // namespace

bool LoadDataFile(const QString &path, RadioData &data, QString *error, bool *wrongKind)
{
    const auto wrong = [&](qint64 size) {
        setError(error, wrongLength(path, size));
        if (wrongKind)
            *wrongKind = true;
        return false;
    };
    // Checked before reading, for the message: a data file has one length only.
    if (const std::optional<qint64> size = RegularFileSize(path); size && *size != RadioData::Size)
        return wrong(*size);
    QByteArray bytes;
    if (!ReadRegularFile(path, RadioData::Size, &bytes, error, wrongKind))
        return false;
    // The file may have shrunk since it was measured, or have told its size wrong.
    if (bytes.size() != RadioData::Size)
        return wrong(bytes.size());
    data.assign(bytes);
    return true;
}

bool SaveDataFile(const QString &path, const RadioData &data, QString *error)
{
    return WriteFileSafely(path, data.toByteArray(), error);
}
