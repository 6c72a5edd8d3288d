#pragma once
// The one place edits are applied, whoever makes them: a control's page, an undo or redo, a
// comparison's differences. The session checks the edit against the voice's rules, writes the
// organ model, sends the edit's messages while the link is up, and tells its observers.
#include <functional>
#include <vector>

#include "model/edit.h"

namespace harmovel {

class COrganLink;

// Who made an edit: a control already shows its value; an undo or redo must be shown.
// A comparison's value taken is a step of its own, like a control's, and must be shown, like
// an undo; its values are another configuration's, so only the addresses are checked.
enum class EditOrigin { kControl, kUndo, kRedo, kComparison };

class EditObserver {
public:
    virtual ~EditObserver() = default;
    // The edit is in the model (and on the line while linked).
    virtual void EditApplied(const Edit& edit, EditOrigin origin) = 0;
};

// Why an edit was refused; nothing changed then.
enum class EditRefusal {
    kNone,
    kNoOrgan,        // there is no organ model
    kNoSuchVoice,    // the model has no voice at the address
    kKeyRangeOrder,  // the low bound above the up bound, or a bound outside the compass
    kRouterLimits,   // a router width or centre the voice's windchest does not allow
    kSetupRange,     // a setting's value outside its range
    kBadChange,      // a key range bound alone, or curve columns outside the curve
};

class CEditSession {
public:
    explicit CEditSession(COrganLink& link) : link_(link) {}

    void AddObserver(EditObserver& observer) { observers_.push_back(&observer); }

    // What applying the edit now would refuse; kNone when it would be applied. The voice's
    // rules hold for what the user makes; an undo or redo puts back values the voice had, as
    // the organ or the file gave them, so only the addresses are checked for those.
    EditRefusal Check(const Edit& edit, EditOrigin origin = EditOrigin::kControl) const;
    // Applies the edit; false (and nothing changed) when it is refused.
    bool Apply(const Edit& edit, EditOrigin origin = EditOrigin::kControl);

private:
    COrganLink& link_;
    std::vector<EditObserver*> observers_;
};

}  // namespace harmovel
