/*
 * Keeps two stacks of steps and folds the edits of one gesture into a single step. Record pushes
 * onto done_ or, while a step is open, merges into its last element; Undo and Redo move a step
 * between the stacks and return the edit for the caller to apply, since no model is touched here.
 * While stepOpen_ is set, done_ is not empty, its last step belongs to the current gesture and
 * undone_ is empty.
 */
#include "model/edit_history.h"

#include <algorithm>
#include <type_traits>

namespace harmovel {

namespace {

// An edit without changes also counts as nothing, as all_of is true for an empty range.
bool AllNothing(const Edit& edit) { return std::all_of(edit.changes.begin(), edit.changes.end(), ChangesNothing); }

// The columns of b joined into a, where the two overlap or touch; false when they are apart.
bool JoinCurve(CurveChange& a, const CurveChange& b) {
    if (!(a.voice == b.voice) || a.curve != b.curve) return false;
    const int aEnd = a.firstColumn + static_cast<int>(a.after.size());
    const int bEnd = b.firstColumn + static_cast<int>(b.after.size());
    // The ends are exclusive, so touching spans join: columns 2..4 end at 5, a span starting at 5
    // joins them and one starting at 6 does not.
    if (b.firstColumn > aEnd || a.firstColumn > bEnd) return false;
    const int first = std::min(a.firstColumn, b.firstColumn);
    const int end = std::max(aEnd, bEnd);
    std::vector<uint8_t> before(static_cast<size_t>(end - first)), after(before.size());
    // The spans leave no gap, so a column missing from one is in the other and the fallback index
    // is in range. With a over 2..4 and b over 4..5, column 4 keeps a's before and takes b's
    // after.
    for (int c = first; c < end; ++c) {
        const auto i = static_cast<size_t>(c - first);
        const bool inA = c >= a.firstColumn && c < aEnd;
        const bool inB = c >= b.firstColumn && c < bEnd;
        // The first before-value is a's where a has the column; the last after-value is b's.
        before[i] = inA ? a.before[static_cast<size_t>(c - a.firstColumn)] : b.before[static_cast<size_t>(c - b.firstColumn)];
        after[i] = inB ? b.after[static_cast<size_t>(c - b.firstColumn)] : a.after[static_cast<size_t>(c - a.firstColumn)];
    }
    a.firstColumn = first;
    a.before = std::move(before);
    a.after = std::move(after);
    return true;
}

// Whether b changes what a changed (so a takes b's after-value), and takes it if so.
bool Absorb(EditChange& a, const EditChange& b) {
    // The std::get below depends on this test: it throws when b holds another alternative than a.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, VoiceValueChange>) {
                if (!(x.voice == y.voice) || x.field != y.field) return false;
                x.after = y.after;
            } else if constexpr (std::is_same_v<T, KeyRangeChange> || std::is_same_v<T, StopSwitchChange>) {
                if (!(x.voice == y.voice)) return false;
                x.after = y.after;
            } else if constexpr (std::is_same_v<T, CurveChange>) {
                return JoinCurve(x, y);
            } else if constexpr (std::is_same_v<T, SetupValueChange>) {
                if (!(x.parameter == y.parameter)) return false;
                x.after = y.after;
            } else if constexpr (std::is_same_v<T, NotepadChange>) {
                // Notepad and ID changes name no target, so two of the same kind match without a
                // comparison.
                x.after = y.after;
            } else {
                x.layoutIdAfter = y.layoutIdAfter;
                x.machineIdAfter = y.machineIdAfter;
            }
            return true;
        },
        a);
}

size_t HeapBytes(const EditChange& change) {
    return std::visit(
        [](const auto& c) -> size_t {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, CurveChange>)
                return c.before.capacity() + c.after.capacity();
            else if constexpr (std::is_same_v<T, NotepadChange>)
                return c.before.capacity() + c.after.capacity();
            else
                return 0;
        },
        change);
}

}  // namespace

void MergeEdit(Edit& step, const Edit& more) {
    for (const EditChange& c : more.changes) {
        bool absorbed = false;
        for (EditChange& s : step.changes)
            if (Absorb(s, c)) {
                // An absorbed change keeps the place of the one it joined, so a long drag of one
                // knob does not lengthen the step.
                absorbed = true;
                break;
            }
        if (!absorbed) step.changes.push_back(c);
    }
}

void CEditHistory::BeginGesture() {
    // A repeated press must not reach the reset of stepOpen_, or the next edit would start a
    // second step.
    if (inGesture_) return;
    inGesture_ = true;
    stepOpen_ = false;
}

void CEditHistory::EndGesture() {
    if (!inGesture_) return;
    inGesture_ = false;
    CloseStep();
}

void CEditHistory::CloseStep() {
    // Drops a gesture that ended where it began: a volume dragged from 64 to 70 and back is stored
    // as 64 to 64. Redo stays empty all the same, because Record has already cleared it.
    if (stepOpen_ && AllNothing(done_.back().edit)) done_.pop_back();
    stepOpen_ = false;
}

void CEditHistory::Record(const Edit& edit, const std::string& name) {
    if (edit.empty()) return;
    if (inGesture_ && stepOpen_) {
        // The step keeps the name its first edit gave; later names in the gesture are ignored.
        MergeEdit(done_.back().edit, edit);
    } else {
        // Within a gesture such an edit may still open a step, since later edits can move the
        // value; CloseStep judges the result.
        if (!inGesture_ && AllNothing(edit)) return;
        done_.push_back({edit, name});
        stepOpen_ = inGesture_;
    }
    undone_.clear();
}

std::string CEditHistory::undoName() const { return done_.empty() ? std::string() : done_.back().name; }
std::string CEditHistory::redoName() const { return undone_.empty() ? std::string() : undone_.back().name; }

std::optional<Edit> CEditHistory::Undo() {
    // Closing comes before the test of done_ because it can remove the step; undo then takes the
    // one before it.
    if (stepOpen_) CloseStep();
    // Edits made while the button is still held now become steps of their own, and the later
    // EndGesture does nothing.
    inGesture_ = false;
    if (done_.empty()) return std::nullopt;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    // The stored step keeps its forward direction, so Redo can return it unchanged.
    return Reversed(undone_.back().edit);
}

std::optional<Edit> CEditHistory::Redo() {
    // An open step means Record has emptied undone_, so redo finds something during a gesture only
    // if nothing was recorded in it yet.
    if (stepOpen_) CloseStep();
    inGesture_ = false;
    if (undone_.empty()) return std::nullopt;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return done_.back().edit;
}

void CEditHistory::Clear() {
    done_.clear();
    undone_.clear();
    // This must fall together with done_, or Record would merge into the back of an empty vector.
    // inGesture_ stays, so a press still held opens a fresh step with its next edit.
    stepOpen_ = false;
}

size_t CEditHistory::MemoryBytes() const {
    // Capacities are counted rather than sizes, as unused slots take memory too; the loops add
    // only what the steps own beyond their own structs.
    size_t n = sizeof *this + (done_.capacity() + undone_.capacity()) * sizeof(EditStep);
    for (const auto* side : {&done_, &undone_})
        for (const EditStep& s : *side) {
            n += s.name.capacity() + s.edit.changes.capacity() * sizeof(EditChange);
            for (const EditChange& c : s.edit.changes) n += HeapBytes(c);
        }
    return n;
}

}  // namespace harmovel
