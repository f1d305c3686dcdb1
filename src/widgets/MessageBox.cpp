/*
 * Shows the program's message boxes. ShowMessage hands each box to the installed hook and returns
 * its answer unchanged, or builds a modal QMessageBox. It maps the icon and buttons to Qt's,
 * recaptions the standard buttons in the language, and sets the default and Escape buttons for
 * each kind of box. The answer from exec is mapped back to a MsgResult. SetMessageBoxHook swaps
 * the single global hook.
 */
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {
// nullptr means real boxes are shown.
MessageBoxHook g_hook = nullptr;

QMessageBox::Icon ToQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

struct ButtonText
{
    QMessageBox::StandardButton button;
    const char *chinese;
    const char *english;
};

// Qt's own button captions are English unless a translation is loaded; the
// program's texts come in its two languages.
constexpr ButtonText Captions[] = {
    {QMessageBox::Ok, "确定", "OK"},         {QMessageBox::Cancel, "取消", "Cancel"},
    {QMessageBox::Retry, "重试", "Retry"},   {QMessageBox::Save, "保存", "Save"},
    {QMessageBox::Discard, "不保存", "Don't Save"},
};

// RestoreDiscard uses Qt's Yes button for Restore; ShowMessage recaptions it, and FromQt maps Yes
// back to Restore.
QMessageBox::StandardButtons ToQtButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::OkCancel:
    case MsgButtons::RiskyOkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::SaveDiscardCancel:
        return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    case MsgButtons::RestoreDiscard:
        return QMessageBox::Yes | QMessageBox::Discard;
    case MsgButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Any result not listed, such as Cancel or a box closed without a choice, is Cancel, except in an
// OK-only box, where it is Ok.
MsgResult FromQt(int chosen, MsgButtons buttons)
{
    switch (chosen) {
    case QMessageBox::Ok:
        return MsgResult::Ok;
    case QMessageBox::Retry:
        return MsgResult::Retry;
    case QMessageBox::Save:
        return MsgResult::Save;
    case QMessageBox::Discard:
        return MsgResult::Discard;
    case QMessageBox::Yes:
        return MsgResult::Restore;
    default:
        return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
    }
}
} // namespace

MsgResult ShowMessage(QWidget *parent, MsgIcon icon, MsgButtons buttons, const QString &title,
                      const QString &text, Language language)
{
    if (g_hook)
        return g_hook(parent, icon, buttons, title, text);

    QMessageBox box(ToQtIcon(icon), title, text, ToQtButtons(buttons), parent);
    // box.button gives null for a button the box lacks, so only the buttons that are present get a
    // caption.
    for (const ButtonText &caption : Captions) {
        if (QAbstractButton *button = box.button(caption.button))
            button->setText(PickText(language, caption.chinese, caption.english));
    }
    if (buttons == MsgButtons::SaveDiscardCancel)
        box.setDefaultButton(QMessageBox::Save);
    if (buttons == MsgButtons::RiskyOkCancel)
        box.setDefaultButton(QMessageBox::Cancel);
    if (buttons == MsgButtons::RestoreDiscard) {
        // Both buttons exist here because ToQtButtons added Yes and Discard for RestoreDiscard.
        box.button(QMessageBox::Yes)->setText(PickText(language, "恢复", "Restore"));
        box.button(QMessageBox::Discard)->setText(PickText(language, "丢弃", "Discard"));
        box.setDefaultButton(QMessageBox::Yes);
    }
    // Escape answers Cancel only in boxes that have a Cancel button.
    if (box.button(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    return FromQt(box.exec(), buttons);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    // Returns the earlier hook so that a test can put it back when it finishes.
    MessageBoxHook previous = g_hook;
    g_hook = hook;
    return previous;
}
