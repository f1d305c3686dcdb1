/*
 * Writes and reads the recovery file: a JSON object holding the memory image as base64, with the
 * time it was saved, the file it belongs to and two flags. FormatRecovery tags every object with
 * FormatName and FormatVersion, and ParseRecovery rejects anything without both before it looks at
 * the other fields. ParseRecovery checks every field before writing any, so on failure the
 * document is left as it was.
 */
#include "tools/RecoveryFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

const QString FormatName = QStringLiteral("fmcps recovery");
constexpr int FormatVersion = 1;

bool fail(QString *error, const QString &reason)
{
    // error may be null; the caller then gets only false.
    if (error)
        *error = reason;
    return false;
}

} // namespace

QByteArray FormatRecovery(const RecoveryDocument &document)
{
    QJsonObject object;
    object.insert(QStringLiteral("format"), FormatName);
    object.insert(QStringLiteral("version"), FormatVersion);
    // ParseRecovery reads this ISO date text back with the same format.
    object.insert(QStringLiteral("saved"), document.saved.toString(Qt::ISODate));
    object.insert(QStringLiteral("file"), document.file);
    object.insert(QStringLiteral("fromRadio"), document.fromRadio);
    object.insert(QStringLiteral("modified"), document.modified);
    // Base64 text lets the raw bytes sit inside a JSON string.
    object.insert(QStringLiteral("image"), QString::fromLatin1(document.image.toByteArray().toBase64()));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool ParseRecovery(const QByteArray &text, RecoveryDocument *document, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, QStringLiteral("not a recovery file (%1 at byte %2)")
                               .arg(parseError.errorString())
                               .arg(parseError.offset));
    if (!json.isObject())
        return fail(error, QStringLiteral("not a recovery file"));
    const QJsonObject object = json.object();
    if (object.value(QStringLiteral("format")).toString() != FormatName)
        return fail(error, QStringLiteral("not a recovery file"));
    // A missing or non-number version reads as -1, so it fails the same way as a wrong number.
    if (object.value(QStringLiteral("version")).toInt(-1) != FormatVersion)
        return fail(error, QStringLiteral("a recovery file of another version"));

    const QJsonValue saved = object.value(QStringLiteral("saved"));
    const QJsonValue file = object.value(QStringLiteral("file"));
    const QJsonValue fromRadio = object.value(QStringLiteral("fromRadio"));
    const QJsonValue modified = object.value(QStringLiteral("modified"));
    const QJsonValue image = object.value(QStringLiteral("image"));
    // One field absent or of another JSON type fails the whole file; no defaults are filled in.
    if (!saved.isString() || !file.isString() || !fromRadio.isBool() || !modified.isBool() || !image.isString())
        return fail(error, QStringLiteral("a field is missing or of the wrong kind"));
    const QDateTime time = QDateTime::fromString(saved.toString(), Qt::ISODate);
    if (!time.isValid())
        return fail(error, QStringLiteral("the time it was saved is not a date"));
    const auto bytes = QByteArray::fromBase64Encoding(image.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return fail(error, QStringLiteral("the memory image is not base64"));
    // The decoded image must be exactly RadioData::Size bytes; a shorter or longer one is refused.
    if ((*bytes).size() != RadioData::Size)
        return fail(error, QStringLiteral("the memory image holds %1 bytes, not %2").arg((*bytes).size()).arg(RadioData::Size));

    document->saved = time;
    document->image.assign(*bytes);
    document->file = file.toString();
    document->fromRadio = fromRadio.toBool();
    document->modified = modified.toBool();
    return true;
}
