#pragma once

#include "app/EditStep.h"
#include "app/EditorState.h"
#include "foundation/Language.h"
#include "foundation/Texts.h"

#include <QObject>
#include <functional>

class QUndoStack;

// The document's undo history, and the road every change of the document
// takes. It knows the editor only through two functions: one that captures the
// state now (image, band limits, grid cells, settings values) and one that
// puts a state back. Four ways in:
//
// - apply(name, edit): a command's change. The history captures the state,
//   runs the edit, captures again and records one step when anything changed.
// - record(name): a change the pages made by themselves (a typed cell, a tone,
//   a setting, the band, Del/Add, a paste) and report afterwards. The step
//   runs from the state the history holds to the state now.
// - reform(change): a change of form that keeps the content (the pending edits
//   stored into the image, the words redrawn in another language). No step;
//   the history holds the state after it, so the next step starts there.
// - restart(): a new document (a load). No steps; the state now is clean.
//
// The caption's "*" follows isClean(); the menus name the steps through
// undoText() and redoText(), in the language in force.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    using Capture = std::function<EditorState()>;
    using Restore = std::function<void(const EditorState &)>;

    EditHistory(Capture capture, Restore restore, QObject *parent = nullptr);

    // Runs `edit` and records it as one step named `name` when it changed the
    // state. Edits the pages report while it runs belong to this step, and so
    // does an apply() inside it. Returns false when the state did not change.
    bool apply(const DualText &name, const std::function<void()> &edit);
    // Records what the pages changed since the state the history holds, as one
    // step named `name`; nothing when nothing changed.
    void record(const DualText &name);
    // Runs `change`, which keeps the content; the history holds the state after it.
    void reform(const std::function<void()> &change);
    // Forgets every step and holds the state now, which is clean.
    void restart();

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // The step undo or redo would take, named in the language in force; empty when none.
    QString undoText() const;
    QString redoText() const;
    int count() const;

    // The state saved last: the document holds no changes that are not saved.
    bool isClean() const;
    void setClean();
    // The state now holds changes no file has (a document given back after a
    // crash): not clean until the next setClean().
    void markUnsaved();

    // The language step names and restored words are shown in.
    void setLanguage(Language language) { m_language = language; }
    Language language() const { return m_language; }

    // The stack of steps, for reading (tests count them).
    const QUndoStack *undoStack() const { return m_stack; }

signals:
    // A step was recorded, undone or redone, or the history restarted.
    void changed();
    void cleanChanged(bool clean);

private:
    using State = EditStep::State;
    State capture() const;
    // Records a step from `before` to the state now, when they differ; true when it did.
    bool push(const State &before, const DualText &name);
    // Puts `state` back, its words in the language in force, unless the editor
    // shows it already (the redo of a step just pushed).
    void show(const State &state);
    QString stepName(int index) const;

    Capture m_capture;
    Restore m_restore;
    QUndoStack *m_stack = nullptr;
    State m_state;   // the state the editor is in, as far as the history knows
    Language m_language = Language::English;
    int m_applying = 0;   // apply() running, nested
};
