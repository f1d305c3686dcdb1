#include "foundation/SystemPath.h"

#include "foundation/OutsideText.h"

#include <QCoreApplication>

namespace {

// A byte 0x80..0xFF that is no part of a character is kept as U+DC80..U+DCFF.
constexpr char16_t KeptByteBase = 0xDC00;
constexpr char16_t FirstKeptByte = 0xDC80;
constexpr char16_t LastKeptByte = 0xDCFF;

} // namespace

QString PathFromSystem(const QByteArray &bytes)
{
    QString path;
    path.reserve(bytes.size());
    for (int i = 0; i < bytes.size();) {
        const uint8_t byte = uint8_t(bytes.at(i));
        char32_t ucs4 = byte;
        const int length = byte < 0x80 ? 1 : Utf8SequenceAt(bytes, i, &ucs4);
        if (length == 0) {
            path += QChar(char16_t(KeptByteBase + byte));
            ++i;
            continue;
        }
        path += QString::fromUcs4(&ucs4, 1);
        i += length;
    }
    return path;
}

QByteArray SystemPathBytes(const QString &path)
{
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        // The low half of a surrogate pair is part of a character.
        const bool paired = i > 0 && QChar::isHighSurrogate(path.at(i - 1).unicode());
        if (unit < FirstKeptByte || unit > LastKeptByte || paired)
            continue;
        bytes += QStringView(path).mid(runStart, i - runStart).toUtf8();
        bytes += char(unit - KeptByteBase);
        runStart = i + 1;
    }
    bytes += QStringView(path).mid(runStart).toUtf8();
    return bytes;
}

QStringList ProgramArguments(int argc, char **argv)
{
    QStringList arguments;
#ifdef Q_OS_UNIX
    for (int i = 1; i < argc; ++i)
        arguments << PathFromSystem(QByteArray(argv[i]));
#else
    // Before an application object exists (fmcps-cli reads its words first
    // and gives Qt its name alone), argv is all there is.
    if (QCoreApplication::instance()) {
        arguments = QCoreApplication::arguments().mid(1);
    } else {
        for (int i = 1; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
    }
#endif
    return arguments;
}
