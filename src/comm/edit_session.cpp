/*
 * Checks an edit as a whole and, when no change in it is refused, writes its changes into the
 * organ model, sends the edit while linked and then tells the observers. Apply must run Check
 * first, because Write dereferences the voices it looks up without testing them. Check makes one
 * pass over the single changes and, for kControl edits, a second over the router values that
 * several changes may set together. The session keeps no copy of the model; it takes it from the
 * link on every call.
 */
#include "comm/edit_session.h"

#include <algorithm>
#include <type_traits>

#include "comm/organ_link.h"
#include "model/rules.h"

namespace harmovel {

namespace {

bool InCompass(int key) { return key >= kLowestKey && key <= kHighestKey; }

// Writes one change into the model; the change has been checked.
void Write(OrganModel& organ, const EditChange& change) {
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, VoiceValueChange>) {
                VoiceFieldRef(*FindVoice(organ, c.voice), c.field) = c.after;
            } else if constexpr (std::is_same_v<T, KeyRangeChange>) {
                VoiceEntry& v = *FindVoice(organ, c.voice);
                // Both bounds are written together, so the record never holds a new low bound
                // beside an old up bound.
                v.keyRangeLow = static_cast<uint8_t>(c.after.low);
                v.keyRangeUp = static_cast<uint8_t>(c.after.up);
            } else if constexpr (std::is_same_v<T, CurveChange>) {
                VoiceEntry& v = *FindVoice(organ, c.voice);
                uint8_t* curve = c.curve == CompCurve::kLevel ? v.levelComp : v.pitchComp;
                // With firstColumn 2 and three values, columns 2, 3 and 4 are replaced and the
                // rest of the curve stays. The copy has no bounds test; it relies on Check.
                std::copy(c.after.begin(), c.after.end(), curve + c.firstColumn);
            } else if constexpr (std::is_same_v<T, StopSwitchChange>) {
                FindVoice(organ, c.voice)->active = c.after ? 1 : 0;
            } else if constexpr (std::is_same_v<T, SetupValueChange>) {
                organ.setup[c.parameter] = c.after;
            } else if constexpr (std::is_same_v<T, NotepadChange>) {
                SetTextField(organ.info.notepad, c.after);
            } else {
                // This last branch takes whatever type the branches above do not name, so a new
                // kind of change needs a branch of its own before it.
                organ.info.layoutId = c.layoutIdAfter;
                organ.info.machineId = c.machineIdAfter;
            }
        },
        change);
}

// The voice's router values once the edit's changes to it are made.
struct Router {
    int windchest, width, center;
    // Only a width or centre the edit sets is tested. A changed windchest has no flag, as it
    // serves only as input to those two limits.
    bool widthChanged = false, centerChanged = false;
};

}  // namespace

EditRefusal CEditSession::Check(const Edit& edit, EditOrigin origin) const {
    const OrganModel* organ = link_.organ();
    if (!organ) return EditRefusal::kNoOrgan;
    // False for an undo, a redo or a comparison: the range tests then drop out, while missing
    // voices and malformed changes are still refused.
    const bool rules = origin == EditOrigin::kControl;
    for (const EditChange& change : edit.changes) {
        const EditRefusal r = std::visit(
            [&](const auto& c) -> EditRefusal {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, SetupValueChange>) {
                    const SetupLimits l = SetupValueLimits(c.parameter);
                    if (c.parameter.message == SetupMessage::None) return EditRefusal::kBadChange;
                    return rules && (c.after < l.min || c.after > l.max) ? EditRefusal::kSetupRange
                                                                         : EditRefusal::kNone;
                } else if constexpr (std::is_same_v<T, NotepadChange> || std::is_same_v<T, IdsChange>) {
                    return EditRefusal::kNone;
                } else {
                    const VoiceEntry* v = FindVoice(*organ, c.voice);
                    if (!v) return EditRefusal::kNoSuchVoice;
                    if constexpr (std::is_same_v<T, VoiceValueChange>) {
                        // A bound has to come in a KeyRangeChange, which carries both, so that
                        // their order can be tested.
                        if (c.field == kKeyRangeLow || c.field == kKeyRangeUp) return EditRefusal::kBadChange;
                    } else if constexpr (std::is_same_v<T, KeyRangeChange>) {
                        if (rules && (c.after.low > c.after.up || !InCompass(c.after.low) || !InCompass(c.after.up)))
                            return EditRefusal::kKeyRangeOrder;
                    } else if constexpr (std::is_same_v<T, CurveChange>) {
                        // Applies to every origin, since Write copies blindly. Three values from
                        // column 2 end at 2 + 3 = 5, which must not exceed kCompColumns.
                        if (c.firstColumn < 0 || c.after.empty() ||
                            c.firstColumn + static_cast<int>(c.after.size()) > kCompColumns)
                            return EditRefusal::kBadChange;
                    }
                    return EditRefusal::kNone;
                }
            },
            change);
        // The first refusal ends the check, so the result names only that one.
        if (r != EditRefusal::kNone) return r;
    }
    if (!rules) return EditRefusal::kNone;
    // The router values an edit sets must suit the windchest the voice has afterwards; values
    // the edit leaves alone stay as the organ or the file gave them.
    std::vector<std::pair<VoiceAddress, Router>> routers;
    for (const EditChange& change : edit.changes) {
        const auto* c = std::get_if<VoiceValueChange>(&change);
        if (!c || (c->field != kWindchest && c->field != kRouterWidth && c->field != kRouterCenter)) continue;
        auto at = std::find_if(routers.begin(), routers.end(), [&](const auto& r) { return r.first == c->voice; });
        if (at == routers.end()) {
            // The first pass has found every voice address, so the lookup cannot give null here.
            // Values the edit does not set start out as the model has them.
            const VoiceEntry& v = *FindVoice(*organ, c->voice);
            routers.push_back({c->voice, Router{v.windchest, v.routerWidth, v.routerCenter}});
            // push_back may move the elements and invalidate `at`, so it is set again.
            at = routers.end() - 1;
        }
        Router& r = at->second;
        if (c->field == kWindchest) r.windchest = c->after;
        if (c->field == kRouterWidth) r.width = c->after, r.widthChanged = true;
        if (c->field == kRouterCenter) r.center = c->after, r.centerChanged = true;
    }
    // Tested only after all changes are gathered, so their order in the edit does not matter: a
    // width listed before a new windchest is still judged by the new one.
    for (const auto& [address, r] : routers) {
        if (r.widthChanged) {
            const auto w = RouterWidthLimits(r.windchest, r.width);
            if (!w || r.width < w->min || r.width > w->max) return EditRefusal::kRouterLimits;
        }
        if (r.centerChanged) {
            // The centre's limits depend on the width as it will be after the edit. Having no
            // limits at all counts as a refusal.
            const auto c = RouterCenterLimits(r.windchest, r.width, r.center);
            if (!c || r.center < c->min || r.center > c->max) return EditRefusal::kRouterLimits;
        }
    }
    return EditRefusal::kNone;
}

bool CEditSession::Apply(const Edit& edit, EditOrigin origin) {
    // Check gives kNone for an empty edit if there is an organ, yet Apply returns false for it and
    // no observer is called.
    if (edit.empty() || Check(edit, origin) != EditRefusal::kNone) return false;
    OrganModel& organ = *link_.organ();
    for (const EditChange& c : edit.changes) Write(organ, c);
    if (link_.linked()) link_.SendEdit(edit);
    // Observers are called in the order they were added. None may call AddObserver from
    // EditApplied, as growing the vector would invalidate this loop.
    for (EditObserver* o : observers_) o->EditApplied(edit, origin);
    return true;
}

}  // namespace harmovel
