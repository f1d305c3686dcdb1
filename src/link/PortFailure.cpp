/*
 * Turns a PortFailure into words in two forms: messageText gives a message-box sentence for each
 * kind, and lineText gives a command-line line that keeps the system's own text. PortFailureText
 * prepares the device string once and picks one of the two by form.
 */
#include "link/PortFailure.h"

#include "foundation/OutsideText.h"
#include "foundation/Texts.h"

#include <QDir>

namespace {

QString messageText(const PortFailure &failure, const QString &device, Language language)
{
    // An empty device means no port was given. This is checked before the kind, so the texts below
    // never get an empty path.
    if (failure.device.isEmpty())
        return Tr(Texts::portNoneGiven, language);
    switch (failure.kind) {
    case PortFailureKind::Missing:
        return Tr(Texts::portMissing, language).arg(device);
    // Only on Linux does a permission failure get a second line with portForbiddenFix.
    case PortFailureKind::NoPermission: {
        QString text = Tr(Texts::portForbidden, language).arg(device);
#ifdef Q_OS_LINUX
        text += QLatin1Char('\n') + Tr(Texts::portForbiddenFix, language);
#endif
        return text;
    }
    case PortFailureKind::Busy:
        return Tr(Texts::portBusy, language).arg(device);
    case PortFailureKind::NotSerial:
        return Tr(Texts::portNotSerial, language).arg(device);
    case PortFailureKind::NameTooLong:
        return Tr(Texts::portTooLong, language).arg(device);
    // Other leaves the switch and gets the generic text below, with the system's words on a second
    // line.
    case PortFailureKind::Other:
        break;
    }
    // What the system says, under a line of our own.
    return Tr(Texts::portCannotOpen, language).arg(device) + QLatin1Char('\n') + failure.systemText;
}

QString lineText(const PortFailure &failure, const QString &device, Language language)
{
    if (failure.device.isEmpty())
        return Tr(Texts::portNoneGiven, language);
    switch (failure.kind) {
    // In the line form a permission failure keeps the system's words, and on Linux
    // portLineForbiddenFix is appended with no line break between them.
    case PortFailureKind::NoPermission: {
        QString text = Tr(Texts::portLine, language).arg(device, failure.systemText);
#ifdef Q_OS_LINUX
        text += Tr(Texts::portLineForbiddenFix, language);
#endif
        return text;
    }
    case PortFailureKind::Busy:
        return Tr(Texts::portLineBusy, language).arg(device);
    case PortFailureKind::NotSerial:
        return Tr(Texts::portLineNotSerial, language).arg(device, PathKindText(failure.pathKind));
    case PortFailureKind::NameTooLong:
        return Tr(Texts::portLineTooLong, language).arg(device);
    // Missing and Other both end in the plain device-and-system-text line. Unlike the message
    // form, Missing has no text of its own here.
    case PortFailureKind::Missing:
    case PortFailureKind::Other:
        break;
    }
    return Tr(Texts::portLine, language).arg(device, failure.systemText);
}

} // namespace

QString PortFailureText(const PortFailure &failure, Language language, PortFailureForm form)
{
    // Separators are made native before escaping, so both forms show the same device string.
    const QString device = EscapeOutsideText(QDir::toNativeSeparators(failure.device));
    return form == PortFailureForm::Message ? messageText(failure, device, language)
                                            : lineText(failure, device, language);
}
