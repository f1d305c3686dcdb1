#pragma once

#include "app/EditorState.h"
#include "foundation/Texts.h"

#include <QUndoCommand>
#include <functional>
#include <memory>

// One user action in the undo history: the editor's state before and after it.
// Undo puts the state before back, redo the state after; the action itself has
// already happened when the step is pushed, so the first redo does nothing.
class EditStep : public QUndoCommand
{
public:
    using State = std::shared_ptr<const EditorState>;
    using Apply = std::function<void(const State &)>;

    EditStep(State before, State after, const DualText &name, Language language, Apply apply);

    void undo() override;
    void redo() override;

    const DualText &name() const { return m_name; }
    // Shows the step's name in `language` (the menus show it).
    void setLanguage(Language language) { setText(m_name.in(language)); }

private:
    State m_before;
    State m_after;
    DualText m_name;
    Apply m_apply;
    bool m_pushed = false;
};
