#pragma once

#include "app/EditorState.h"
#include "foundation/Texts.h"

#include <QUndoCommand>
#include <functional>
#include <memory>

// One user action in the undo history: the editor's state before and after it.
// Undo shows the state before, redo the state after. The history pushes a step
// once the action has made the state after, so the redo of the push finds the
// editor showing that state already (EditHistory::show).
class EditStep : public QUndoCommand
{
public:
    using State = std::shared_ptr<const EditorState>;
    using Show = std::function<void(const State &)>;

    EditStep(State before, State after, const DualText &name, Show show);

    void undo() override;
    void redo() override;

    // The step's name in both languages; the history shows it in the language in force.
    const DualText &name() const { return m_name; }

private:
    State m_before;
    State m_after;
    DualText m_name;
    Show m_show;
};
