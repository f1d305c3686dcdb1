/*
 * Undo and redo each pass one of the step's two stored states to the show function.
 */
#include "app/EditStep.h"

EditStep::EditStep(State before, State after, const DualText &name, Show show)
    : m_before(std::move(before)), m_after(std::move(after)), m_name(name), m_show(std::move(show))
{
}

void EditStep::undo()
{
    m_show(m_before);
}

void EditStep::redo()
{
    m_show(m_after);
}
