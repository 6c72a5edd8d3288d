/*
 * Builds the stop, voice-stop and section context menus and checks them as text and through the
 * command decoder. Flatten and Flat turn a menu tree into indented lines, so one string comparison
 * covers order, labels, command numbers and flags, while SectionList and VoiceMenu make the lists
 * that the menus borrow. The decoder first gets a table of numbers, then the commands of freshly
 * built menus, so builder and decoder have to agree. The last test holds the context commands
 * against those of the main menu.
 */
#include "resources/context_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "resources/strings.h"

namespace harmovel::resources {
namespace {

using platform::MenuItem;
using K = StopMenuChoice::Kind;

// Walks depth first and adds two spaces of indent per level. Separators print no flags and
// submenus print no command number, so a difference there does not reach the compared text.
void Flatten(const std::vector<MenuItem>& items, const std::string& indent, std::string& out) {
    for (const auto& i : items) {
        // The first operand has to be a std::string, because two bare literals cannot be joined
        // with a plus.
        std::string flags = std::string(i.enabled ? "" : " (greyed)") + (i.checked ? " (checked)" : "") +
                            (i.columnBreak ? " (column)" : "");
        switch (i.kind) {
            case MenuItem::Kind::kSeparator: out += indent + "-\n"; break;
            case MenuItem::Kind::kCommand: out += indent + i.text + "=" + std::to_string(i.command) + flags + "\n"; break;
            case MenuItem::Kind::kSubmenu:
                out += indent + i.text + flags + "\n";
                Flatten(i.items, indent + "  ", out);
                break;
        }
    }
}

std::string Flat(const platform::Menu& m) {
    std::string s;
    Flatten(m.items, "", s);
    return s;
}

// A section's voice list as its selector keeps it: items numbered from 1.
MenuItem SectionList(int n) {
    std::vector<MenuItem> items;
    // The number is both the command and the label, as in "01 - Voice" for 1. The fixed zero makes
    // 12 read "012 - Voice", which does no harm as the test with twelve items compares commands,
    // not labels.
    for (int i = 1; i <= n; ++i) items.push_back(MenuItem::Command(i, "0" + std::to_string(i) + " - Voice"));
    return MenuItem::Submenu({}, std::move(items));
}

MenuItem VoiceMenu() {
    // The arguments are the submenu's index and the voice's index in it. The texts expected below
    // show the numbering: 40000 for (0, 0), 40001 for (0, 1) and 40100 for (1, 0).
    MenuItem flue = MenuItem::Submenu("Flue", {MenuItem::Command(VoiceChangeCommand(0, 0), "Principal 8'"),
                                               MenuItem::Command(VoiceChangeCommand(0, 1), "Octave 4'")});
    MenuItem reed = MenuItem::Submenu("Reed", {MenuItem::Command(VoiceChangeCommand(1, 0), "Trumpet 8'")});
    // Set before the list below copies reed; a later change would not reach the returned menu. The
    // flag must also survive the borrowing, where it shows as "(column)".
    reed.items[0].columnBreak = true;
    return MenuItem::Submenu({}, {flue, reed});
}

TEST(ContextMenus, StopMenuBorrowsTheSectionListForManualSorting) {
    MenuItem list = SectionList(2);
    EXPECT_EQ(Flat(StopMenu(&list)),
              "Import...=32800\nGroup...=32796\n-\nManual Sorting\n  01 - Voice=1\n  02 - Voice=2\n-\n"
              "Param Edit...=32798\nL/P Edit...=32799\n");
    EXPECT_EQ(list.items.size(), 2u) << "the selector keeps its own list";
    // Without a list there is nothing to sort with.
    MenuItem empty = SectionList(0);
    const std::string greyed =
        "Import...=32800\nGroup...=32796\n-\nManual Sorting (greyed)\n-\nParam Edit...=32798\nL/P Edit...=32799\n";
    EXPECT_EQ(Flat(StopMenu(&empty)), greyed);
    EXPECT_EQ(Flat(StopMenu(nullptr)), greyed);
}

TEST(ContextMenus, VoiceStopMenuBorrowsTheVoiceMenuAndChecksTheSplitMode) {
    MenuItem voices = VoiceMenu();
    std::string modes;
    // Labels count from 1 but modes from 0, so mode 6 gives the line "7=32856 (checked)".
    for (int k = 0; k < 15; ++k)
        modes += "  " + std::to_string(k + 1) + "=" + std::to_string(32850 + k) + (k == 6 ? " (checked)" : "") + "\n";
    EXPECT_EQ(Flat(VoiceStopMenu(&voices, 6)),
              "Change\n  Flue\n    Principal 8'=40000\n    Octave 4'=40001\n  Reed\n    Trumpet 8'=40100 (column)\n"
              "Import...=32800 (greyed)\nSplit Mode\n" +
                  modes + "Capture ID...=32845\nParam Edit...=32798\nL/P Edit...=32799\n");
    // The check mark follows the stop's split mode; nothing outside 0..14 is checked.
    for (int mode : {-1, 0, 14, 15}) {
        platform::Menu m = VoiceStopMenu(&voices, mode);
        // Split Mode comes third, after Change and Import. The reference points into m, so the
        // menu has to stay in a variable while its items are examined.
        const MenuItem& split = m.items.at(2);
        ASSERT_EQ(split.items.size(), 15u);
        for (int k = 0; k < 15; ++k) EXPECT_EQ(split.items[k].checked, k == mode) << mode << " " << k;
    }
    EXPECT_FALSE(VoiceStopMenu(nullptr, 0).items.at(0).enabled) << "no voice menu, nothing to change to";
}

TEST(ContextMenus, SectionMenuHoldsGroup) { EXPECT_EQ(Flat(SectionMenu()), "Group...=32796\n"); }

TEST(ContextMenus, CommandsAreDecoded) {
    struct Case {
        int command;
        int listLength;
        StopMenuChoice expected;
    };
    // The values next to each range pin its ends: 32849 and 32865 lie just outside the split modes
    // 32850 to 32864. A voice change splits by hundreds above 40000, so 40307 gives 3 and 7, and
    // 41099 gives 10 and 99. Small numbers count as list positions from 1 to listLength. 32797
    // belongs to no fixed command, so a list of 39999 entries claims it.
    const Case cases[] = {
        {0, 10, {}},
        {32800, 10, {K::kImportVoice}},
        {32796, 10, {K::kGroupImport}},
        {32798, 10, {K::kParamEdit}},
        {32799, 10, {K::kLpEdit}},
        {32845, 10, {K::kCaptureId}},
        {32850, 10, {K::kSplitMode, 0}},  // "1"
        {32864, 10, {K::kSplitMode, 14}}, // "15"
        {32849, 10, {}},
        {32865, 10, {}},
        {40000, 10, {K::kChangeVoice, 0, 0}},
        {40307, 10, {K::kChangeVoice, 3, 7}},
        {41099, 10, {K::kChangeVoice, 10, 99}},
        {1, 10, {K::kManualSorting, 1}},
        {10, 10, {K::kManualSorting, 10}},
        {11, 10, {}},   // past the list
        {3, 0, {}},     // no list at all
        {-4, 10, {}},
        // The menu's own numbers stay theirs however long the list.
        {32800, 39999, {K::kImportVoice}},
        {32845, 39999, {K::kCaptureId}},
        {32850, 39999, {K::kSplitMode, 0}},
        {32797, 39999, {K::kManualSorting, 32797}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeStopMenuCommand(c.command, c.listLength), c.expected) << c.command << " / " << c.listLength;
}

// Every command the menus can raise means something, and the one it was built for.
TEST(ContextMenus, EveryItemOfTheMenusDecodesToItsMeaning) {
    // The length has to match the 12 given to the decoder below; with a smaller number there, the
    // last entries would decode to nothing.
    MenuItem list = SectionList(12);
    MenuItem voices = VoiceMenu();
    // The lambda calls itself through this variable, which needs a declared type and capture by
    // reference.
    std::function<void(const std::vector<MenuItem>&, const std::string&)> walk =
        [&](const std::vector<MenuItem>& items, const std::string& path) {
            for (const MenuItem& i : items) {
                // The path collects the submenu titles, so Trumpet 8' is reached with
                // "Change/Reed/".
                if (i.kind == MenuItem::Kind::kSubmenu) walk(i.items, path + i.text + "/");
                if (i.kind != MenuItem::Kind::kCommand) continue;
                StopMenuChoice c = DecodeStopMenuCommand(i.command, 12);
                EXPECT_NE(c.kind, K::kNone) << path << i.text;
                if (path == "Manual Sorting/") {
                    EXPECT_EQ(c.kind, K::kManualSorting);
                    EXPECT_EQ(c.value, i.command);
                } else if (path == "Split Mode/") {
                    EXPECT_EQ(c.kind, K::kSplitMode);
                    EXPECT_EQ(std::to_string(c.value + 1), i.text);
                } else if (path.rfind("Change/", 0) == 0) {
                    // The branch tests only the start of the path because voices sit one level
                    // deeper than the other choices, below a submenu of their own.
                    EXPECT_EQ(c.kind, K::kChangeVoice);
                    // Encoding the decoded pair again must give back the same number: 40100
                    // becomes 1 and 0, then 40100.
                    EXPECT_EQ(VoiceChangeCommand(c.value, c.item), i.command);
                }
            }
        };
    walk(StopMenu(&list).items, "");
    walk(VoiceStopMenu(&voices, 0).items, "");
    walk(SectionMenu().items, "");
}

TEST(ContextMenus, CommandsDoNotCollideWithTheMenuBar) {
    std::vector<int> bar;
    std::function<void(const std::vector<MenuItem>&)> collect = [&](const std::vector<MenuItem>& items) {
        for (const MenuItem& i : items) {
            if (i.kind == MenuItem::Kind::kCommand) bar.push_back(i.command);
            // Descends whatever the item's kind; an empty item list ends the recursion.
            collect(i.items);
        }
    };
    collect(MainMenu(true).items);
    for (int c : {cmd::kImportVoice, cmd::kGroupImport, cmd::kJumpParamEdit, cmd::kJumpLpEdit, cmd::kCaptureId})
        EXPECT_EQ(std::count(bar.begin(), bar.end(), c), 0) << c;
    // Each split mode has a command of its own, so the whole run is compared, not just its first
    // number.
    for (int k = 0; k < cmd::kSplitModeCount; ++k)
        EXPECT_EQ(std::count(bar.begin(), bar.end(), cmd::kSplitModeFirst + k), 0);
}

}  // namespace
}  // namespace harmovel::resources
