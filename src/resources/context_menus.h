#pragma once
// The context menus of the Stops MAP view, as data: menu 201 for a stop whose voice has type 0
// (or no voice), menu 223 for the other voices, menu 135 for a section header, with every
// command they raise. Two of their submenus are borrowed: the section's voice list for
// "Manual Sorting" and the organ's voice menu for "Change"; the menus take copies, so the
// originals stay with their owners.
#include "platform/host.h"

namespace harmovel::resources {

inline constexpr int kStopMenuId = 201;
inline constexpr int kVoiceStopMenuId = 223;
inline constexpr int kSectionMenuId = 135;

namespace cmd {
inline constexpr int kImportVoice = 32800;
inline constexpr int kGroupImport = 32796;
inline constexpr int kJumpParamEdit = 32798;
inline constexpr int kJumpLpEdit = 32799;
inline constexpr int kCaptureId = 32845;
inline constexpr int kTakeStopDifferences = 32846;
inline constexpr int kTakeOtherValue = 32847;
inline constexpr int kSplitModeFirst = 32850;   // "1" .. "15": split mode 0 .. 14
inline constexpr int kSplitModeCount = 15;
inline constexpr int kVoiceChangeFirst = 40000; // + 100 * submenu + item
// The manual-sorting list numbers its items from 1, in the order of the section's voices.
}  // namespace cmd

// The command of item `item` of submenu `submenu` of the organ's voice menu (item < 100).
constexpr int VoiceChangeCommand(int submenu, int item) { return cmd::kVoiceChangeFirst + 100 * submenu + item; }

// Menu 201. `sortingList` becomes the "Manual Sorting" submenu; without one, or with an empty
// list, the item is greyed.
platform::Menu StopMenu(const platform::MenuItem* sortingList);
// Menu 223. `voiceMenu` (the organ's submenus) becomes "Change", greyed without any; the split
// mode `splitMode` (0..14) carries the check mark, none outside that range.
platform::Menu VoiceStopMenu(const platform::MenuItem* voiceMenu, int splitMode);
// Menu 135.
platform::Menu SectionMenu();
// While a comparison is on, a stop menu ends with this item, greyed when the stop does not differ.
void AddTakeStopDifferences(platform::Menu& menu, bool stopDiffers);
// The menu of a Param EDIT knob whose value differs in a comparison: "Take the other value".
platform::Menu TakeOtherValueMenu();

// What a command chosen in a stop menu asks for.
struct StopMenuChoice {
    enum class Kind : unsigned char {
        kNone,
        kImportVoice,
        kGroupImport,
        kParamEdit,
        kLpEdit,
        kCaptureId,
        kSplitMode,      // value: the split mode 0..14
        kChangeVoice,    // value: submenu, item: item
        kManualSorting,  // value: the position in the section's voice list, from 1
        kTakeStopDifferences,
    };
    Kind kind = Kind::kNone;
    int value = 0;
    int item = 0;
    friend bool operator==(const StopMenuChoice&, const StopMenuChoice&) = default;
};

// The menu's own commands are matched first; a number below them counts as a position in the
// sorting list only when the list is that long.
StopMenuChoice DecodeStopMenuCommand(int command, int sortingListLength);

}  // namespace harmovel::resources
