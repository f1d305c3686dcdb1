#include "widgets/MessageBox.h"

#include <QMessageBox>

namespace {
MessageBoxHook g_hook = nullptr;

QMessageBox::Icon ToQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        break;
    }
    return QMessageBox::Information;
}
} // namespace

MsgResult ShowMessage(QWidget *parent, MsgIcon icon, MsgButtons buttons, const QString &title,
                      const QString &text)
{
    if (g_hook)
        return g_hook(parent, icon, buttons, title, text);

    const auto qtButtons = buttons == MsgButtons::RetryCancel ? QMessageBox::Retry | QMessageBox::Cancel
                                                               : QMessageBox::Ok;
    QMessageBox box(ToQtIcon(icon), title, text, qtButtons, parent);
    const int chosen = box.exec();
    if (buttons == MsgButtons::Ok)
        return MsgResult::Ok;
    return chosen == QMessageBox::Retry ? MsgResult::Retry : MsgResult::Cancel;
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    MessageBoxHook previous = g_hook;
    g_hook = hook;
    return previous;
}
