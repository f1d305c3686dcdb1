#include "foundation/SafeFile.h"

#include "foundation/OutsideText.h"

#include <QSaveFile>

bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    // Unbuffered, so that a failing write (disk full, file-size limit) fails
    // here: a buffered one that fails only inside commit() is reported by Qt
    // as a successful commit of a cut file.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 written = 0; ok && written < bytes.size();) {
        const qint64 chunk = file.write(bytes.constData() + written, bytes.size() - written);
        ok = chunk > 0;
        written += chunk;
    }
    if (!ok) {
        *error = QStringLiteral("%1: %2").arg(EscapeOutsideText(path), file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = QStringLiteral("%1: %2").arg(EscapeOutsideText(path), file.errorString());
        return false;
    }
    return true;
}
