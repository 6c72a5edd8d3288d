/*
 * Pins the wording of the error texts and of the main menu, together with the command ids and keys
 * behind the menu items. The error test compares ErrorText() with literal strings. The menu tests
 * build the bar through MainMenu(), whose argument enables the organ finishing popup: one flattens
 * the whole tree with Flatten() and compares it with a single literal, another checks the Undo and
 * Redo items and their texts, and the last gathers the shortcuts of the tree and holds them
 * against kShortcuts.
 */
#include "resources/strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace harmovel::resources {
namespace {

TEST(ErrorTextTest, KnownCodesAndTheGenericText) {
    EXPECT_EQ(ErrorText(0), "Undefined Error. ");
    EXPECT_EQ(ErrorText(13), "VOICE ERROR #13: \nThe number of the stop is not correct.");
    EXPECT_EQ(ErrorText(23), "FLASH MEMORY ERROR #23: \nVerify operation failed. ");
    EXPECT_EQ(ErrorText(7), "ERROR #7: \nPlease, contact service center. ");
    // 263 is 256 + 7, so its text names error 7 as well.
    EXPECT_EQ(ErrorText(263), ErrorText(7));   // only the low 8 bits count
    EXPECT_EQ(ErrorText(255), "ERROR #255: \nPlease, contact service center. ");
    EXPECT_EQ(ErrorText(16), "ERROR #16: \nPlease, contact service center. ");
}

// Flattens a menu into "text=command" lines, submenus indented, for comparing the whole bar.
void Flatten(const std::vector<platform::MenuItem>& items, const std::string& indent, std::string& out) {
    for (const auto& i : items) {
        switch (i.kind) {
            case platform::MenuItem::Kind::kSeparator: out += indent + "-\n"; break;
            case platform::MenuItem::Kind::kCommand:
                out += indent + i.text + "=" + std::to_string(i.command);
                for (const std::string& k : i.shortcuts) out += " [" + k + "]";
                out += "\n";
                break;
            case platform::MenuItem::Kind::kSubmenu:
                // Greying is written out for submenus only, so a command's enabled state does not
                // show in the flattened text; the Edit menu test looks at it directly.
                out += indent + i.text + (i.enabled ? "" : " (greyed)") + "\n";
                Flatten(i.items, indent + "  ", out);
                break;
        }
    }
}

TEST(MainMenuTest, MenuBarItemsSeparatorsSubmenusAndIds) {
    std::string flat;
    Flatten(MainMenu(false).items, "", flat);
    EXPECT_EQ(flat,
              "&File\n  Open...=57601 [Ctrl+O]\n  Save=57603 [Ctrl+S]\n  Save As...=57604 [Ctrl+Shift+S]\n"
              "  Export...=32899\n  Export Voicing Report...=32910\n  -\n"
              "  Compare With\n    A File...=32907\n    A Library Snapshot...=32912\n    The Organ Now=32913\n"
              "  Library...=32911\n  -\n  E&xit=57665 [Ctrl+Q]\n"
              "&Edit\n  Undo=57643 [Ctrl+Z]\n  Redo=57644 [Ctrl+Shift+Z] [Ctrl+Y]\n"
              "&View\n  Param EDIT=32814\n  L/P EDIT=32815\n  Stops MAP=32816\n  Setup=32817\n  -\n"
              "  End Comparison=32908\n  -\n  MIDI Monitor=32820\n"
              "&Settings\n  Configuration...=32790\n  Audition=32830\n"
              "&Tools\n  Link to Organ=32811\n  Store to Organ=32812\n  -\n"
              "  Organ Finishing (greyed)\n"
              "    Store to\n      location:1=32870\n      location:2=32871\n      location:3=32872\n"
              "      location:4=32873\n      -\n      Factory Settings=32878\n"
              "    Recall from\n      location:1=32874\n      location:2=32875\n      location:3=32876\n"
              "      location:4=32877\n      -\n      Factory Settings=32879\n"
              "  -\n  Upload to Organ\n    ALL (*.all)=32900\n    SETUP (*.set)=32901\n    MEMORY (*.mem)=32902\n"
              "  Download from Organ\n    ALL (*.all)=32903\n    SETUP (*.set)=32904\n    MEMORY (*.mem)=32905\n"
              "  -\n  Update Firmware...=32906\n"
              "&Help\n  &About...=57664\n  Organ Info...=32818\n  -\n  Harmovel on the Web...=32819 [F1]\n");
    // Position 3 of the Tools menu is the finishing popup; it is enabled only on request.
    EXPECT_TRUE(MainMenu(true).items[4].items[3].enabled);
    // items[4] is Tools, after File, Edit, View and Settings; the separator counts as an item,
    // which puts the popup at 3.
    EXPECT_FALSE(MainMenu(false).items[4].items[3].enabled);
}

// Undo and Redo start greyed (nothing to take) and have their keys; the items name the step.
TEST(MainMenuTest, TheEditMenuHasUndoAndRedoWithTheirKeys) {
    // The menu is kept in a local because edit refers into it; a reference into a temporary would
    // dangle after the statement.
    const platform::Menu bar = MainMenu(false);
    const platform::MenuItem& edit = bar.items[1];
    ASSERT_EQ(edit.items.size(), 2u);
    EXPECT_FALSE(edit.items[0].enabled);
    EXPECT_FALSE(edit.items[1].enabled);
    EXPECT_EQ(edit.items[0].shortcuts, (std::vector<std::string>{"Ctrl+Z"}));
    EXPECT_EQ(edit.items[1].shortcuts, (std::vector<std::string>{"Ctrl+Shift+Z", "Ctrl+Y"}));
    EXPECT_EQ(UndoItemText("Volume of Dulciana 8'"), "Undo Volume of Dulciana 8'");
    EXPECT_EQ(RedoItemText("Reverb Type"), "Redo Reverb Type");
    // With no step to name, the text has no trailing space.
    EXPECT_EQ(UndoItemText(""), "Undo");
    // A voice named with an "&" shows it, rather than taking it as an access key.
    EXPECT_EQ(UndoItemText("Volume of Left&Right"), "Undo Volume of Left&&Right");
}

// A key raises one command only, and every key names a command the menu bar has.
TEST(MainMenuTest, EachShortcutKeyBelongsToOneCommandOfTheMenuBar) {
    std::map<std::string, std::vector<int>> commandsOfKey;
    // A std::function, since the lambda has to call itself by name to reach the submenus.
    std::function<void(const std::vector<platform::MenuItem>&)> collect = [&](const auto& items) {
        for (const auto& i : items) {
            for (const std::string& k : i.shortcuts) commandsOfKey[k].push_back(i.command);
            collect(i.items);
        }
    };
    collect(MainMenu(true).items);
    // Two items with the same key would put two entries in its list, even if both raised the same
    // command.
    for (const auto& [key, commands] : commandsOfKey) EXPECT_EQ(commands.size(), 1u) << key;
    // The other direction: a key in kShortcuts that no item carries fails here.
    for (const Shortcut& s : kShortcuts) EXPECT_TRUE(commandsOfKey.count(s.keys)) << s.keys << " is on no menu item";
}

}  // namespace
}  // namespace harmovel::resources
