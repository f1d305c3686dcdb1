#pragma once

#include <QByteArray>
#include <QString>

// The radio's programming-mode entry string: 7 printable ASCII characters, sent
// as 7 bytes. Built-in default FMCPS_DEFAULT_ENTRY_STRING (BuildConfig.h), which the
// settings file and the command line may override.

constexpr int EntryStringLength = 7;

// The build's default entry string.
QByteArray DefaultEntryString();

// True when `text` is exactly 7 printable ASCII characters (0x20..0x7E).
// Otherwise false with a sentence for the user in `error`.
bool ValidateEntryString(const QString &text, QString *error);

// The entry string in effect: `commandLine` when not empty (--entry), else
// `fromSettings` (Radio.INI's [Setup] EntryString) when not empty, else the
// build's default. False with a reason naming the source in `error` when the
// chosen value is not valid.
bool EffectiveEntryString(const QString &commandLine, const QString &fromSettings, QByteArray *entry,
                          QString *error);
