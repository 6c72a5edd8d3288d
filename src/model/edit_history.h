#pragma once
// The user's steps, for undo and redo. A step is one gesture: everything edited from a press
// to its release (a knob drag, a curve stroke, a held spin button) is one step, however many
// edits it made; an edit made outside a gesture (a key, a dialog's OK) is a step of its own.
// Within a step a value keeps its first before-value and its last after-value, and the columns
// a curve step keeps are only the ones it touched.
//
// Only the user's edits are recorded: undoing and redoing apply through the same path but are
// not steps, and what the organ reports on its own is no edit at all, so it neither records
// nor breaks anything.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/edit.h"

namespace harmovel {

struct EditStep {
    Edit edit;
    std::string name;  // what the menu names it: "Volume of Dulciana 8'"
};

class CEditHistory {
public:
    // A press starts a gesture, its release ends it. Gestures do not nest: a second press
    // before a release continues the same one.
    void BeginGesture();
    void EndGesture();
    bool inGesture() const { return inGesture_; }

    // An edit the user made, with the name of the step it would start. What redo held is gone.
    void Record(const Edit& edit, const std::string& name);

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // The step undo or redo would take; empty when there is none.
    std::string undoName() const;
    std::string redoName() const;
    // The edit that takes the last step back (moved to the redo side), or the one that makes
    // the last undone step again; none when there is nothing to take. An open gesture ends first.
    std::optional<Edit> Undo();
    std::optional<Edit> Redo();

    // The organ model was replaced: no step refers to it any more.
    void Clear();

    size_t undoCount() const { return done_.size(); }
    size_t redoCount() const { return undone_.size(); }
    // Bytes the history holds on the heap and in itself, for the memory budget.
    size_t MemoryBytes() const;

private:
    void CloseStep();

    std::vector<EditStep> done_;
    std::vector<EditStep> undone_;
    bool inGesture_ = false;
    bool stepOpen_ = false;  // the last step in done_ still takes the gesture's edits
};

// Adds `more` to `step`: a value changed again keeps its first before-value and takes the new
// after-value; curve columns join the columns they overlap or touch; anything else is appended.
void MergeEdit(Edit& step, const Edit& more);

}  // namespace harmovel
