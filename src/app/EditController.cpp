/*
 * Builds the Edit actions and the grid's context menu, and turns each action into a call on the
 * channel page or the edit history. The texts and enabled state of Undo and Redo are refreshed
 * from the history whenever it changes and when the language changes. Copy puts tab-separated text
 * and a text/csv copy on the clipboard, and paste reads plain text first, falling back to
 * text/csv. Most channel commands commit an open cell edit before acting, so that edit is a step
 * of its own.
 */
#include "app/EditController.h"

#include "app/EditHistory.h"
#include "app/Editor.h"
#include "channels/ui/ChannelPage.h"
#include "foundation/AppSettings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

EditController::EditController(Editor &editor, AppSettings &settings, QWidget *window)
    : Controller(editor, settings, window)
{
    undoAction = addAction("undoAction", Texts::editUndo, QKeySequence(Qt::CTRL | Qt::Key_Z), &EditController::undo);
    redoAction = addAction("redoAction", Texts::editRedo, QKeySequence(Qt::CTRL | Qt::Key_Y), &EditController::redo);
    // setShortcuts replaces the single key given to addAction, so Redo answers both Ctrl+Y and
    // Ctrl+Shift+Z.
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    cutAction = addAction("cutAction", Texts::editCut, QKeySequence(Qt::CTRL | Qt::Key_X), &EditController::cut);
    copyAction = addAction("copyAction", Texts::editCopy, QKeySequence(Qt::CTRL | Qt::Key_C), &EditController::copy);
    pasteAction = addAction("pasteAction", Texts::editPaste, QKeySequence(Qt::CTRL | Qt::Key_V), &EditController::paste);
    deleteChannelsAction = addAction("deleteChannelsAction", Texts::editDeleteChannels, QKeySequence(Qt::Key_Delete),
                                     &EditController::deleteChannels);
    insertRowAction =
        addAction("insertRowAction", Texts::editInsertRow, QKeySequence(Qt::Key_Insert), &EditController::insertRow);
    removeRowAction = addAction("removeRowAction", Texts::editRemoveRow, QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                &EditController::removeRow);
    selectAllAction =
        addAction("selectAllAction", Texts::editSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A), &EditController::selectAll);

    // Undo and Redo are not channel actions, so they stay enabled on the settings tab.
    addChannelActions({cutAction, copyAction, pasteAction, deleteChannelsAction, insertRowAction, removeRowAction,
                       selectAllAction});

    channelMenu = new QMenu(window);
    channelMenu->setObjectName(QStringLiteral("channelMenu"));
    channelMenu->addActions({cutAction, copyAction, pasteAction, deleteChannelsAction});
    channelMenu->addSeparator();
    channelMenu->addActions({insertRowAction, removeRowAction});
    // The menu pops up at the global position the page sends. Its actions are enabled and disabled
    // with the channel actions, so it has nothing to offer while the grid is hidden.
    connect(m_editor.channelPage(), &ChannelPage::contextMenuRequested, channelMenu,
            [this](QPoint globalPos) { channelMenu->popup(globalPos); });
    // `changed` is emitted on every index change of the stack and on restart, so the labels always
    // name the neighbouring steps.
    connect(m_editor.history(), &EditHistory::changed, this, &EditController::showSteps);
}

void EditController::showTexts()
{
    Controller::showTexts();
    showSteps();
}

void EditController::showSteps()
{
    const EditHistory *history = m_editor.history();
    const auto withStep = [this](QAction *action, const BiText &command, const QString &step) {
        const QString text = Tr(command, language());
        // An empty step name, as at either end of the history, leaves the bare command text.
        action->setText(step.isEmpty() ? text : text + QLatin1Char(' ') + step);
    };
    withStep(undoAction, Texts::editUndo, history->undoText());
    withStep(redoAction, Texts::editRedo, history->redoText());
    undoAction->setEnabled(history->canUndo());
    redoAction->setEnabled(history->canRedo());
}

void EditController::takeStep(bool forward)
{
    // An edit still open in a cell is a step of its own, undone first.
    m_editor.channelPage()->CommitCellEdit();
    EditHistory *history = m_editor.history();
    // With nothing to undo or redo, the method returns without a status line.
    if (!(forward ? history->canRedo() : history->canUndo()))
        return;
    // The step's name is read before moving, because afterwards undoText and redoText name
    // different steps.
    const QString step = forward ? history->redoText() : history->undoText();
    if (forward)
        history->redo();
    else
        history->undo();
    report(forward ? Texts::statusRedone : Texts::statusUndone, step);
}

bool EditController::copySelection()
{
    ChannelPage *page = m_editor.channelPage();
    page->CommitCellEdit();
    const ChannelPage::CopiedChannels copied = page->copySelectedChannels();
    // An empty selection leaves the clipboard as it was and returns false, so cut erases nothing.
    if (copied.channels == 0) {
        report(Texts::statusNoChannelSelected);
        return false;
    }
    // Spreadsheets take the tab-separated text into cells; programs that
    // read CSV find it as text/csv.
    auto *mime = new QMimeData;
    mime->setText(copied.tabSeparated);
    mime->setData(QStringLiteral("text/csv"), copied.csv.toUtf8());
    QGuiApplication::clipboard()->setMimeData(mime);
    report(Texts::statusCopied, QString::number(copied.channels));
    return true;
}

void EditController::copy()
{
    copySelection();
}

void EditController::cut()
{
    // Erasing happens only after a successful copy, so a cut never removes channels that did not
    // reach the clipboard.
    if (copySelection())
        m_editor.channelPage()->eraseSelectedChannels();
}

void EditController::paste()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    QString text = mime->text();
    // Plain text wins; the text/csv data is read only when the clipboard offers no text.
    if (text.isEmpty() && mime->hasFormat(QStringLiteral("text/csv")))
        text = QString::fromUtf8(mime->data(QStringLiteral("text/csv")));
    QString error;
    // A failed paste that gives no error text stays silent, without a message box.
    if (!m_editor.channelPage()->pasteChannels(text, &error) && !error.isEmpty())
        showMessage(MsgIcon::Exclamation, MsgButtons::Ok, error);
}

void EditController::deleteChannels()
{
    m_editor.channelPage()->eraseSelectedChannels();
}

void EditController::insertRow()
{
    m_editor.channelPage()->CommitCellEdit();
    m_editor.channelPage()->InsertChannelRow();
}

void EditController::removeRow()
{
    m_editor.channelPage()->CommitCellEdit();
    m_editor.channelPage()->DeleteChannelRow();
}

void EditController::selectAll()
{
    m_editor.channelPage()->selectRows(1, 99);
}
