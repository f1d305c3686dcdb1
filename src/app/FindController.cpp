/*
 * Wires the three find actions to the channel page. Ctrl+F focuses the find box, and F3 and
 * Shift+F3 search forward or back for its trimmed text. Searches the page asks for itself take the
 * same path. Each outcome is reported on the status bar.
 */
#include "app/FindController.h"

#include "app/Editor.h"
#include "channels/ui/ChannelPage.h"
#include "widgets/GridControl.h"

#include <QLineEdit>

FindController::FindController(Editor &editor, AppSettings &settings, QWidget *window)
    : Controller(editor, settings, window)
{
    findAction = addAction("findAction", Texts::editFind, QKeySequence(Qt::CTRL | Qt::Key_F),
                           &FindController::showFindBox);
    findNextAction = addAction("findNextAction", Texts::editFindNext, QKeySequence(Qt::Key_F3),
                               &FindController::findNext);
    findPreviousAction = addAction("findPreviousAction", Texts::editFindPrevious,
                                   QKeySequence(Qt::SHIFT | Qt::Key_F3), &FindController::findPrevious);
    addChannelActions({findAction, findNextAction, findPreviousAction});
    // Searches the page starts itself go through the same find(), carrying their direction.
    connect(m_editor.channelPage(), &ChannelPage::findRequested, this, &FindController::find);
}

void FindController::showFindBox()
{
    QLineEdit *box = m_editor.channelPage()->findBox();
    box->setFocus(Qt::ShortcutFocusReason);
    box->selectAll();
}

void FindController::find(bool forward)
{
    ChannelPage *page = m_editor.channelPage();
    const QString query = page->findBox()->text().trimmed();
    // An empty or all-space query moves the keys to the find box and asks what to find, instead of
    // searching.
    if (query.isEmpty()) {
        showFindBox();
        report(Texts::statusFindWhat);
        return;
    }
    const std::optional<FoundCell> found = page->findCell(query, forward);
    if (!found) {
        report(Texts::statusNotFound, query);
        return;
    }
    const Language lang = language();
    // The status text is filled with the row number, then the column's header and the cell's text
    // as the grid shows it.
    const QString where = Tr(Texts::gridHeader[found->col], lang) + QLatin1Char(' ')
                          + page->channelGrid()->TextMatrix(found->row, found->col);
    report(Tr(Texts::statusFound, lang).arg(found->row).arg(where));
}
