/*
 * Supplies the programming-mode entry string: the build's default, a check for 7 printable ASCII
 * characters, and the choice among command line, settings file and default.
 */
#include "link/EntryString.h"

#include "BuildConfig.h"
#include "foundation/OutsideText.h"

// sizeof of a string literal counts its closing NUL, so 7 characters give 8; a default of any
// other length stops the build.
static_assert(sizeof(FMCPS_DEFAULT_ENTRY_STRING) == EntryStringLength + 1,
              "FMCPS_ENTRY_STRING must be exactly 7 characters");

QByteArray DefaultEntryString()
{
    return QByteArray(FMCPS_DEFAULT_ENTRY_STRING);
}

bool ValidateEntryString(const QString &text, QString *error)
{
    bool printable = true;
    for (const QChar c : text) {
        // Any character outside 0x20..0x7E, control or non-ASCII, makes the text invalid.
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            printable = false;
    }
    if (text.size() == EntryStringLength && printable)
        return true;
    if (error) {
        *error = QStringLiteral("The entry string \"%1\" is not valid: it must be exactly %2 printable"
                                " ASCII characters.")
                     .arg(EscapeOutsideText(text))
                     .arg(EntryStringLength);
    }
    return false;
}

bool EffectiveEntryString(const QString &commandLine, const QString &fromSettings, QByteArray *entry,
                          QString *error)
{
    QString text = commandLine;
    QString source = QStringLiteral("--entry");
    if (text.isEmpty()) {
        text = fromSettings;
        source = QStringLiteral("Radio.INI");
    }
    // Both sources empty: the built-in default is used unchecked and `error` is left untouched.
    if (text.isEmpty()) {
        *entry = DefaultEntryString();
        return true;
    }
    QString reason;
    if (!ValidateEntryString(text, &reason)) {
        if (error)
            *error = QStringLiteral("%1 (from %2)").arg(reason, source);
        return false;
    }
    *entry = text.toLatin1();
    return true;
}
