/*
 * Listens to the edit session and keeps the undo history and its menu items in step with it. Undo
 * and redo take an edit from the history and apply it through the session under their own origin,
 * so that EditApplied, when told of it, shows the edit but does not record it as a new step.
 */
#include "console/edit_commands.h"

#include <type_traits>

#include "comm/organ_link.h"
#include "console/step_names.h"
#include "resources/strings.h"
#include "views/main_page.h"

namespace harmovel {

CEditCommands::CEditCommands(platform::Host& host, COrganLink& link, CEditSession& session, EditScreen& screen)
    : host_(host), link_(link), session_(session), screen_(screen) {
    session_.AddObserver(*this);
}

void CEditCommands::EditApplied(const Edit& edit, EditOrigin origin) {
    // A control's edit is recorded but not shown, a comparison's is both, and an undo's or redo's
    // is only shown.
    if (origin == EditOrigin::kControl || origin == EditOrigin::kComparison) {
        history_.Record(edit, StepName(edit, link_.organ()));
        UpdateMenu();
    }
    if (origin != EditOrigin::kControl) Show(edit);
}

void CEditCommands::EndGesture() {
    history_.EndGesture();
    UpdateMenu();
}

bool CEditCommands::Undo() { return Take(history_.Undo(), EditOrigin::kUndo); }

bool CEditCommands::Redo() { return Take(history_.Redo(), EditOrigin::kRedo); }

// With no edit to take, the session is not called and the result is false; the menu is refreshed
// whether or not the edit was applied.
bool CEditCommands::Take(std::optional<Edit> edit, EditOrigin origin) {
    const bool applied = edit && session_.Apply(*edit, origin);
    UpdateMenu();
    return applied;
}

void CEditCommands::Clear() {
    history_.Clear();
    UpdateMenu();
}

void CEditCommands::UpdateMenu() {
    host_.SetMenuCommandText(resources::cmd::kUndo, resources::UndoItemText(history_.undoName()));
    host_.SetMenuCommandText(resources::cmd::kRedo, resources::RedoItemText(history_.redoName()));
    host_.EnableMenuCommand(resources::cmd::kUndo, history_.canUndo());
    host_.EnableMenuCommand(resources::cmd::kRedo, history_.canRedo());
}

// The screen shows the last thing the edit changed; a voice's record is shown whole.
void CEditCommands::Show(const Edit& edit) {
    OrganModel* organ = link_.organ();
    // The empty check also guards changes.back() below, which needs at least one element.
    if (!organ || edit.empty()) return;
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, SetupValueChange>) {
                screen_.ShowSetupChange(c.parameter, c.after);
            } else if constexpr (std::is_same_v<T, NotepadChange> || std::is_same_v<T, IdsChange>) {
                // Organ Info shows the record when it is opened next.
            } else {
                // Voice changes other than curves and stop switches keep this view; a voice not
                // found in the model shows nothing.
                int view = CMainPage::kViewParamEdit;
                if constexpr (std::is_same_v<T, CurveChange>) view = CMainPage::kViewLpEdit;
                if constexpr (std::is_same_v<T, StopSwitchChange>) view = CMainPage::kViewStopsMap;
                if (VoiceEntry* v = FindVoice(*organ, c.voice)) screen_.ShowVoiceChange(*v, view);
            }
        },
        edit.changes.back());
}

}  // namespace harmovel
