#pragma once

#include <QString>

class QWidget;

// Every message box of the program goes through ShowMessage, so that tests can
// answer boxes through a hook instead of facing a real modal window.

// The icon carries the meaning of a box.
enum class MsgIcon { Critical, Exclamation, Information };
// The buttons a box offers.
enum class MsgButtons { Ok, RetryCancel };
// The button the user chose (closing a Retry/Cancel box counts as Cancel).
enum class MsgResult { Ok, Retry, Cancel };

using MessageBoxHook = MsgResult (*)(QWidget *parent, MsgIcon icon, MsgButtons buttons,
                                     const QString &title, const QString &text);

// Shows a modal box titled `title` (SoftName) with `text`, owned by `parent`.
MsgResult ShowMessage(QWidget *parent, MsgIcon icon, MsgButtons buttons, const QString &title,
                      const QString &text);

// Routes every later ShowMessage to `hook` (nullptr: real boxes again) and
// returns the hook that was in place.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
