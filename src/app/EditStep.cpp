#include "app/EditStep.h"

EditStep::EditStep(State before, State after, const DualText &name, Language language, Apply apply)
    : m_before(std::move(before)), m_after(std::move(after)), m_name(name), m_apply(std::move(apply))
{
    setLanguage(language);
}

void EditStep::undo()
{
    m_apply(m_before);
}

void EditStep::redo()
{
    if (!m_pushed) {
        m_pushed = true;   // QUndoStack::push calls redo(); the action is already done
        return;
    }
    m_apply(m_after);
}
