#pragma once

#include "foundation/Language.h"

#include <QString>

class QWidget;

// Every message box of the program goes through ShowMessage, so that tests can
// answer boxes through a hook instead of facing a real modal window.

// The icon carries the meaning of a box.
enum class MsgIcon { Critical, Exclamation, Information, Question };
// The buttons a box offers.
// RiskyOkCancel is OK and Cancel with Cancel the default: a question whose OK
// cannot be taken back. RestoreDiscard: "Restore" (the default) and "Discard",
// for recovered changes.
enum class MsgButtons { Ok, RetryCancel, OkCancel, SaveDiscardCancel, RiskyOkCancel, RestoreDiscard };
// The button the user chose. Closing a box with a Cancel button counts as
// Cancel, and so does closing one without an answer.
enum class MsgResult { Ok, Retry, Cancel, Save, Discard, Restore };

using MessageBoxHook = MsgResult (*)(QWidget *parent, MsgIcon icon, MsgButtons buttons,
                                     const QString &title, const QString &text);

// Shows a modal box titled `title` (the program's caption) with `text`, owned
// by `parent`; the buttons are captioned in `language`.
MsgResult ShowMessage(QWidget *parent, MsgIcon icon, MsgButtons buttons, const QString &title,
                      const QString &text, Language language = Language::English);

// Routes every later ShowMessage to `hook` (nullptr: real boxes again) and
// returns the hook that was in place.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
