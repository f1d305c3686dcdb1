#pragma once

#include <QByteArray>
#include <QString>

// The radio's programming-mode entry string: 7 printable ASCII characters, sent
// as 7 bytes. Built-in default FMCPS_DEFAULT_ENTRY_STRING (BuildConfig.h), which
// Radio.INI ([Setup] EntryString=...) and the command line's --entry override.

constexpr int EntryStringLength = 7;

// The build's default entry string.
QByteArray DefaultEntryString();

// True when `text` is exactly 7 printable ASCII characters (0x20..0x7E).
// Otherwise false with a sentence for the user in `error`.
bool ValidateEntryString(const QString &text, QString *error);

// The entry string in effect: `override` when not empty (command line), else
// the EntryString key of Radio.INI's Setup section when present, else the
// default. False with a reason in `error` when the chosen value is not valid.
bool EffectiveEntryString(const QString &override, QByteArray *entry, QString *error);
