/*
 * Builds the Stops MAP context menus as plain Menu values and translates a chosen command number
 * back into a StopMenuChoice. Submenus owned elsewhere are copied in by Borrowed, so a finished
 * menu does not depend on their lifetime. Both stop menus share one numbering, which lets
 * DecodeStopMenuCommand serve either without being told which was shown. A new command in a stop
 * menu therefore needs a matching case in the decoder, or it comes back as kNone.
 */
#include "resources/context_menus.h"

#include <string>
#include <utility>

namespace harmovel::resources {

using platform::Menu;
using platform::MenuItem;

namespace {

MenuItem Borrowed(std::string label, const MenuItem* original) {
    MenuItem m = MenuItem::Submenu(std::move(label), original ? original->items : std::vector<MenuItem>{});
    // Testing the copied items covers both a null original and an empty one.
    m.enabled = !m.items.empty();
    return m;
}

}  // namespace

Menu StopMenu(const MenuItem* sortingList) {
    Menu m;
    m.items = {
        MenuItem::Command(cmd::kImportVoice, "Import..."),
        MenuItem::Command(cmd::kGroupImport, "Group..."),
        MenuItem::Separator(),
        Borrowed("Manual Sorting", sortingList),
        MenuItem::Separator(),
        MenuItem::Command(cmd::kJumpParamEdit, "Param Edit..."),
        MenuItem::Command(cmd::kJumpLpEdit, "L/P Edit..."),
    };
    return m;
}

Menu VoiceStopMenu(const MenuItem* voiceMenu, int splitMode) {
    std::vector<MenuItem> modes;
    for (int k = 0; k < cmd::kSplitModeCount; ++k) {
        MenuItem item = MenuItem::Command(cmd::kSplitModeFirst + k, std::to_string(k + 1));
        // Labels run one ahead of the mode: splitMode 3 checks the item "4", whose command is
        // 32853.
        item.checked = k == splitMode;
        modes.push_back(std::move(item));
    }
    MenuItem import = MenuItem::Command(cmd::kImportVoice, "Import...");
    import.enabled = false;
    Menu m;
    m.items = {
        Borrowed("Change", voiceMenu),
        std::move(import),
        MenuItem::Submenu("Split Mode", std::move(modes)),
        MenuItem::Command(cmd::kCaptureId, "Capture ID..."),
        MenuItem::Command(cmd::kJumpParamEdit, "Param Edit..."),
        MenuItem::Command(cmd::kJumpLpEdit, "L/P Edit..."),
    };
    return m;
}

// Appends to a finished menu, so call it once per menu; a second call would add another separator
// and item.
void AddTakeStopDifferences(Menu& menu, bool stopDiffers) {
    MenuItem take = MenuItem::Command(cmd::kTakeStopDifferences, "Take all differences of this stop");
    take.enabled = stopDiffers;
    menu.items.push_back(MenuItem::Separator());
    menu.items.push_back(std::move(take));
}

Menu TakeOtherValueMenu() {
    Menu m;
    m.items = {MenuItem::Command(cmd::kTakeOtherValue, "Take the other value")};
    return m;
}

Menu SectionMenu() {
    Menu m;
    m.items = {MenuItem::Command(cmd::kGroupImport, "Group...")};
    return m;
}

StopMenuChoice DecodeStopMenuCommand(int command, int sortingListLength) {
    using K = StopMenuChoice::Kind;
    switch (command) {
        case cmd::kImportVoice: return {K::kImportVoice};
        case cmd::kGroupImport: return {K::kGroupImport};
        case cmd::kJumpParamEdit: return {K::kParamEdit};
        case cmd::kJumpLpEdit: return {K::kLpEdit};
        case cmd::kCaptureId: return {K::kCaptureId};
        case cmd::kTakeStopDifferences: return {K::kTakeStopDifferences};
        default: break;
    }
    if (command >= cmd::kSplitModeFirst && command < cmd::kSplitModeFirst + cmd::kSplitModeCount)
        return {K::kSplitMode, command - cmd::kSplitModeFirst};
    if (command >= cmd::kVoiceChangeFirst) {
        // Undoes VoiceChangeCommand: 40312 gives n = 312, hence submenu 3, item 12. An item of 100
        // or more would spill into the next submenu.
        const int n = command - cmd::kVoiceChangeFirst;
        return {K::kChangeVoice, n / 100, n % 100};
    }
    // Positions start at 1, so 0 or a negative command falls through to kNone.
    if (command >= 1 && command <= sortingListLength) return {K::kManualSorting, command};
    return {};
}

}  // namespace harmovel::resources
