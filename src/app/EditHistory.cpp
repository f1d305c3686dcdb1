/*
 * Keeps the undo history as snapshots: each step holds the editor state captured before and after
 * an edit, and undo or redo restores one of them through the restore callback. apply runs an edit
 * between two captures, and record pushes a step starting from the last known state. Calls nested
 * inside a running apply join that step. m_state holds the state last captured or shown, so an
 * edit that changes nothing pushes no step, and restoring the shown state does nothing.
 */
#include "app/EditHistory.h"

#include <QUndoStack>

namespace {
// Steps kept; each holds two states of a few kilobytes.
constexpr int UndoLimit = 500;
} // namespace

EditHistory::EditHistory(Capture capture, Restore restore, QObject *parent)
    : QObject(parent), m_capture(std::move(capture)), m_restore(std::move(restore)), m_stack(new QUndoStack(this))
{
    m_stack->setUndoLimit(UndoLimit);
    // The stack's signals are forwarded, so users of the history need not know about QUndoStack.
    connect(m_stack, &QUndoStack::indexChanged, this, &EditHistory::changed);
    connect(m_stack, &QUndoStack::cleanChanged, this, &EditHistory::cleanChanged);
}

EditHistory::State EditHistory::capture() const
{
    return std::make_shared<const EditorState>(m_capture());
}

bool EditHistory::apply(const DualText &name, const std::function<void()> &edit)
{
    // A nested apply only runs its edit; the outer apply captures the state after it and records
    // the whole as one step.
    if (m_applying > 0) {   // part of the step of the command running
        edit();
        return true;
    }
    const State before = capture();
    ++m_applying;
    edit();
    --m_applying;
    return push(before, name);
}

void EditHistory::record(const DualText &name)
{
    if (m_applying > 0)
        return;   // the command running records the whole of it
    // Without a known state, the current capture serves as `before`, equals `after` in push, and
    // so no step is pushed.
    push(m_state ? m_state : capture(), name);
}

bool EditHistory::push(const State &before, const DualText &name)
{
    const State after = capture();
    m_state = after;
    // Equal states push nothing, but m_state still moves to the latest capture.
    if (*after == *before)
        return false;
    m_stack->push(new EditStep(before, after, name, [this](const State &state) { show(state); }));
    return true;
}

void EditHistory::reform(const std::function<void()> &change)
{
    change();
    // The change is taken in without a step. m_state moves to it, so the next record does not
    // count it as an edit.
    if (m_applying == 0)
        m_state = capture();
}

void EditHistory::restart()
{
    m_stack->clear();
    m_state = capture();
    emit changed();
}

void EditHistory::show(const State &state)
{
    // Pointer comparison: the state already on screen is not restored again.
    if (state == m_state)
        return;
    // The stored state is converted for the current language before it is restored and kept as the
    // shown state.
    m_state = std::make_shared<const EditorState>(state->inLanguage(m_language));
    m_restore(*m_state);
}

bool EditHistory::canUndo() const
{
    return m_stack->canUndo();
}

bool EditHistory::canRedo() const
{
    return m_stack->canRedo();
}

void EditHistory::undo()
{
    m_stack->undo();
}

void EditHistory::redo()
{
    m_stack->redo();
}

QString EditHistory::stepName(int index) const
{
    if (index < 0 || index >= m_stack->count())
        return {};
    // Every command on the stack is a step this history pushed.
    return static_cast<const EditStep *>(m_stack->command(index))->name().in(m_language);
}

QString EditHistory::undoText() const
{
    // Undo names the step below the stack's index and redo the one at it. At index 0, undoText
    // asks for step -1, which stepName turns into an empty string.
    return stepName(m_stack->index() - 1);
}

QString EditHistory::redoText() const
{
    return stepName(m_stack->index());
}

int EditHistory::count() const
{
    return m_stack->count();
}

bool EditHistory::isClean() const
{
    return m_stack->isClean();
}

void EditHistory::setClean()
{
    m_stack->setClean();
}

void EditHistory::markUnsaved()
{
    m_stack->resetClean();
}
