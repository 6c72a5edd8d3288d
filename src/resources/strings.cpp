/*
 * Builds the menu bar as plain data, words the Undo and Redo items and turns error codes into
 * message texts. MainMenu puts the whole tree together first and then lets AddShortcuts walk it,
 * so the keys shown in the menus come from kShortcuts and are not written beside the items.
 * Nothing is kept between calls: each call returns a fresh menu or string, and the enabled flags
 * in a menu are those that held when it was built.
 */
#include "resources/strings.h"

#include <cstdio>

namespace harmovel::resources {

using platform::Menu;
using platform::MenuItem;

namespace {

// Every command item, submenus included, takes its keys from the shortcut table.
void AddShortcuts(std::vector<MenuItem>& items) {
    // Recurses into submenus to any depth. A submenu has no keys of its own, so after the
    // recursion the second test skips it, as it does a separator.
    for (MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::kSubmenu) AddShortcuts(item.items);
        if (item.kind != MenuItem::Kind::kCommand) continue;
        // The scan does not stop at the first match, because a command may have several rows. Keys
        // are appended in table order, so kRedo gets "Ctrl+Shift+Z" and then "Ctrl+Y", and
        // swapping those rows changes which one the menu shows. Since keys are appended, a second
        // pass over the same items would double them.
        for (const Shortcut& s : kShortcuts)
            if (s.command == item.command) item.shortcuts.emplace_back(s.keys);
    }
}

// An Edit menu item: greyed until there is a step to take.
MenuItem EditItem(int command, const char* text) {
    MenuItem item = MenuItem::Command(command, text);
    item.enabled = false;
    return item;
}

// An empty step gives the bare verb with no trailing space. The step's name goes through
// MenuLiteral, while the verb is used as it is.
std::string StepItemText(const char* verb, std::string_view step) {
    return step.empty() ? std::string(verb) : std::string(verb) + " " + platform::MenuLiteral(step);
}

}  // namespace

// Uses the same kUndoText that MainMenu gives the item, so an empty step brings back the text the
// menu was built with.
std::string UndoItemText(std::string_view step) { return StepItemText(kUndoText, step); }
std::string RedoItemText(std::string_view step) { return StepItemText(kRedoText, step); }

Menu MainMenu(bool organFinishingEnabled) {
    // Makes four items with consecutive command numbers from `first`, so kFinishingStore1 gives
    // 32870 to 32873, labelled "location:1" to "location:4". A fifth would not fit: 32874 is
    // already kFinishingRecall1, and the recall run is followed directly by kFactoryStore at
    // 32878. The closing separator sets off the factory item that the caller adds.
    auto locations = [](int first) {
        std::vector<MenuItem> items;
        for (int i = 0; i < 4; ++i)
            items.push_back(MenuItem::Command(first + i, "location:" + std::to_string(i + 1)));
        items.push_back(MenuItem::Separator());
        return items;
    };
    std::vector<MenuItem> storeTo = locations(cmd::kFinishingStore1);
    storeTo.push_back(MenuItem::Command(cmd::kFactoryStore, "Factory Settings"));
    std::vector<MenuItem> recallFrom = locations(cmd::kFinishingRecall1);
    recallFrom.push_back(MenuItem::Command(cmd::kFactoryRecall, "Factory Settings"));
    MenuItem finishing = MenuItem::Submenu("Organ Finishing", {MenuItem::Submenu("Store to", std::move(storeTo)),
                                                                 MenuItem::Submenu("Recall from", std::move(recallFrom))});
    // The flag belongs to the popup item itself, so it is set while the item is still a local,
    // before it is moved into the tree below. The commands inside keep their own flags.
    finishing.enabled = organFinishingEnabled;

    Menu m;
    // Positions count separators: in Tools, the link, the store and a separator take 0 to 2, which
    // puts the finishing popup at 3, the place strings.h gives for it. An item inserted before it
    // would shift that position. `finishing` is moved from here and must not be used afterwards.
    m.items = {
        MenuItem::Submenu("&File", {MenuItem::Command(cmd::kOpen, "Open..."), MenuItem::Command(cmd::kSave, "Save"),
                                    MenuItem::Command(cmd::kSaveAs, "Save As..."),
                                    MenuItem::Command(cmd::kExport, "Export..."),
                                    MenuItem::Command(cmd::kExportReport, "Export Voicing Report..."), MenuItem::Separator(),
                                    MenuItem::Submenu("Compare With",
                                                      {MenuItem::Command(cmd::kCompareWith, "A File..."),
                                                       MenuItem::Command(cmd::kCompareWithSnapshot, "A Library Snapshot..."),
                                                       MenuItem::Command(cmd::kCompareWithOrgan, "The Organ Now")}),
                                    MenuItem::Command(cmd::kLibrary, "Library..."), MenuItem::Separator(),
                                    MenuItem::Command(cmd::kExit, "E&xit")}),
        MenuItem::Submenu("&Edit", {EditItem(cmd::kUndo, kUndoText),
                                    EditItem(cmd::kRedo, kRedoText)}),
        MenuItem::Submenu("&View", {MenuItem::Command(cmd::kViewParamEdit, "Param EDIT"),
                                    MenuItem::Command(cmd::kViewLpEdit, "L/P EDIT"),
                                    MenuItem::Command(cmd::kViewStopsMap, "Stops MAP"),
                                    MenuItem::Command(cmd::kViewSetup, "Setup"), MenuItem::Separator(),
                                    MenuItem::Command(cmd::kEndComparison, "End Comparison"), MenuItem::Separator(),
                                    MenuItem::Command(cmd::kViewMidiMonitor, monitor::kTitle)}),
        MenuItem::Submenu("&Settings", {MenuItem::Command(cmd::kConfiguration, "Configuration..."),
                                        MenuItem::Command(cmd::kAudition, kAuditionText)}),
        MenuItem::Submenu(
            "&Tools",
            {MenuItem::Command(cmd::kLinkToOrgan, "Link to Organ"), MenuItem::Command(cmd::kStoreToOrgan, "Store to Organ"),
             MenuItem::Separator(), std::move(finishing), MenuItem::Separator(),
             MenuItem::Submenu("Upload to Organ", {MenuItem::Command(cmd::kUploadAll, "ALL (*.all)"),
                                                   MenuItem::Command(cmd::kUploadSetup, "SETUP (*.set)"),
                                                   MenuItem::Command(cmd::kUploadMemory, "MEMORY (*.mem)")}),
             MenuItem::Submenu("Download from Organ", {MenuItem::Command(cmd::kDownloadAll, "ALL (*.all)"),
                                                       MenuItem::Command(cmd::kDownloadSetup, "SETUP (*.set)"),
                                                       MenuItem::Command(cmd::kDownloadMemory, "MEMORY (*.mem)")}),
             MenuItem::Separator(), MenuItem::Command(cmd::kUpdateFirmware, "Update Firmware...")}),
        MenuItem::Submenu("&Help", {MenuItem::Command(cmd::kAbout, "&About..."),
                                    MenuItem::Command(cmd::kOrganInfo, "Organ Info..."), MenuItem::Separator(),
                                    MenuItem::Command(cmd::kWeb, "Harmovel on the Web...")}),
    };
    // Runs once, after the tree is complete; an item added later would carry no keys.
    AddShortcuts(m.items);
    return m;
}

namespace {
// `code` is compared with a value already cut to 8 bits, so an entry must lie in 0 to 255 to be
// found.
struct ErrorEntry {
    int code;
    const char* text;
};
// The codes have gaps, such as 6 to 9 and 16 to 19, which get the general text in ErrorText. The
// search is linear and the first match wins, so the order of rows is free as long as no code
// appears twice.
constexpr ErrorEntry kErrorTexts[] = {
    {0, "Undefined Error. "},
    {1, "COMMUNICATION ERROR #1: \nThe number of the received packet is not correct. "},
    {2, "COMMUNICATION ERROR #2: \nThe same packet has an error 3 consecutive times. "},
    {3, "COMMUNICATION ERROR #3: \nThe transmission is out of time. "},
    {4, "COMMUNICATION ERROR #4: \nThe id of the transmitter is not correct. "},
    {5, "COMMUNICATION ERROR #5: \nThe id of the receiver is not correct. "},
    {10, "FILE ERROR #10: \nThe type of file is not supported. "},
    {11, "FILE ERROR #11: \nThe size of file is not valid. "},
    {12, "FILE ERROR #12: \nThe data of file is corrupted. "},
    {13, "VOICE ERROR #13: \nThe number of the stop is not correct."},
    {14, "VOICE ERROR #14: \nThe type of voice is not valid. "},
    {15, "VOICE ERROR #15: \nThe voice is protected. "},
    {20, "FLASH MEMORY ERROR #20: \nErase operation failed. "},
    {21, "FLASH MEMORY ERROR #21: \nBlank check operation failed. "},
    {22, "FLASH MEMORY ERROR #22: \nProgram operation failed. "},
    {23, "FLASH MEMORY ERROR #23: \nVerify operation failed. "},
};
}  // namespace

// Code 269 (0x10D) is cut to 13 and gives the "VOICE ERROR #13" text; -1 becomes 255, which has no
// entry and gives "ERROR #255".
std::string ErrorText(int code) {
    int c = code & 0xFF;
    for (const auto& e : kErrorTexts)
        if (e.code == c) return e.text;
    // The number printed is the masked one, at most three digits, so the finished text fits the
    // buffer with room to spare.
    char buf[80];
    std::snprintf(buf, sizeof buf, "ERROR #%d: \nPlease, contact service center. ", c);
    return buf;
}

}  // namespace harmovel::resources
