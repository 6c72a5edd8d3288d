// The Stops MAP context menus and the maintenance commands, driven through the window as a user
// would: right clicks on the tabs, the menu bar, the Store button; against the simulated organ.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "comm/maintenance.h"
#include "console/console.h"
#include "dialogs/capture_id_dialog.h"
#include "dialogs/wait_dialog.h"
#include "files/config_file.h"
#include "model/format.h"
#include "model/layouts.h"
#include "resources/context_menus.h"
#include "resources/strings.h"
#include "file_rig.h"
#include "support/console_rig.h"
#include "views/main_page.h"
#include "views/param_edit_page.h"
#include "views/stops_map_page.h"

namespace harmovel::test {
namespace {

// The byte that follows 0xF0 in the messages expected below.
constexpr uint8_t M = kDefaultManufacturerId;
namespace cmd = resources::cmd;
using platform::MenuItem;
using Bytes = std::vector<uint8_t>;

// Splits what the editor wrote into SysEx messages.
std::vector<Bytes> Messages(const Bytes& stream) {
    std::vector<Bytes> out;
    Bytes cur;
    for (uint8_t b : stream) {
        // A start byte drops whatever was gathered before it, so stray bytes and a message cut
        // short do not reach the result: F0 01 F0 02 F7 gives the single message F0 02 F7.
        if (b == 0xF0) cur.clear();
        cur.push_back(b);
        if (b == 0xF7) out.push_back(cur);
    }
    return out;
}

// Asks the organ to report its voices. The editor sends it right after a sorting, a split mode, a
// voice change or a successful capture, so those tests expect two messages.
const Bytes kVoicesAgain = {0xF0, M, 0x2F, 0x00, 0x05, 0xF7};

// A linked console showing the Stops MAP. The closing Sent() throws away what linking wrote, so a
// test's first Sent() holds just the bytes its own actions caused. The checks use EXPECT_TRUE
// because gtest's ASSERT macros cannot be used in a constructor.
struct MapRig : Rig {
    explicit MapRig(const sim::SimConfig& c = Model(0x61, 0x00)) : Rig(c) {
        Link();
        EXPECT_TRUE(console->link().linked());
        console->OnCommand(cmd::kViewStopsMap);
        Sent();
    }
    CStopsMapPage& map() { return console->stopsMapPage(); }
    OrganModel& organ() { return *console->link().organ(); }

    // The first voice, in the organ's order, for which `wanted` holds, in a section with at
    // least three voices.
    VoiceEntry& FindVoice(const std::function<bool(const VoiceEntry&)>& wanted) {
        for (auto& s : organ().sections) {
            // The third record must be a named voice too; a section with a free record there is
            // passed over.
            if (s.voices.size() < 3 || s.voices[2].isFree()) continue;
            for (auto& v : s.voices)
                if (!v.isFree() && wanted(v)) return v;
        }
        // A reference has to be returned, so the failure is recorded and the first voice is handed
        // back. The test goes on with it but is already marked as failed.
        ADD_FAILURE() << "no such voice";
        return organ().sections.at(0).voices.at(0);
    }
    // Right click on the tab of `stop`, choosing `command` from the menu that opens.
    void RightClickStop(int stop, int command) {
        CTabButton* tab = map().FindStopTab(stop);
        // Leaves this helper and not the test, so a missing tab shows up first as this failure and
        // then as the checks that miss the menu.
        ASSERT_NE(tab, nullptr) << stop;
        RightClick(*tab, command);
    }
    void RightClick(const CTabButton& tab, int command) {
        // The choice is queued before the press because the menu opens and is answered while the
        // click is being handled. Command 0 means the menu is dismissed without a choice.
        host.ScriptPopupChoice(command);
        // A tab's position is relative to its page, so the page's own offset is added to get
        // window coordinates; the 6 and 5 move the point in from the tab's corner.
        int x = map().GetLeft() + tab.GetLeft() + 6, y = map().GetTop() + tab.GetTop() + 5;
        host.events->OnRButtonDown(platform::kMouseRight, x, y);
        host.events->OnRButtonUp(0, x, y);
        lastClick = {x, y};
    }
    // Needs a menu to have been opened before: back() on an empty list is undefined.
    const platform::Menu& LastMenu() { return host.popups.back().menu; }
    std::pair<int, int> lastClick;
};

std::vector<std::string> Texts(const std::vector<MenuItem>& items) {
    std::vector<std::string> out;
    // Separators become "-", so one list comparison checks texts, order and grouping together.
    // Submenus are not followed; tests look into them on their own.
    for (const MenuItem& i : items) out.push_back(i.kind == MenuItem::Kind::kSeparator ? "-" : i.text);
    return out;
}

// ---- Menu 201 and Manual Sorting --------------------------------------------------------------

TEST(ConsoleStopMenus, AFlueVoiceGetsMenu201WithItsSectionsVoices) {
    MapRig rig;
    // The voice must not be the one already selected, or the check that a right click selects the
    // stop would pass without the click doing anything.
    VoiceEntry& v = rig.FindVoice([&](const VoiceEntry& e) {
        return e.voiceType == 0 && &e != rig.console->link().selectedVoice();
    });
    rig.RightClickStop(v.stopNumber, 0);
    // The stop was selected first, as a left press selects it.
    EXPECT_EQ(rig.console->link().selectedVoice(), &v);
    EXPECT_EQ(rig.map().GetSelectedTab()->GetValue(), v.stopNumber);
    ASSERT_EQ(rig.host.popups.size(), 1u);
    // The menu has to open at the clicked point, in the same window coordinates the mouse events
    // carried.
    EXPECT_EQ((std::pair<int, int>{rig.host.popups[0].x, rig.host.popups[0].y}), rig.lastClick);
    const platform::Menu& menu = rig.LastMenu();
    EXPECT_EQ(Texts(menu.items), (std::vector<std::string>{"Import...", "Group...", "-", "Manual Sorting", "-",
                                                          "Param Edit...", "L/P Edit..."}));
    // "Manual Sorting" offers the section's own voice list, as its selector shows it.
    const int k = rig.organ().sectionIndexOf(v);
    // The selector's index is the section's index in the organ model, which is why sectionIndexOf
    // is enough to find the right list.
    const MenuItem* list = rig.main().SectionSelector(k)->GetPopup();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(menu.items[3].items.size(), list->items.size());
    for (size_t i = 0; i < list->items.size(); ++i) {
        EXPECT_EQ(menu.items[3].items[i].text, list->items[i].text);
        // Commands start at 1 since 0 stands for a dismissed menu: the first voice is command 1,
        // the second command 2.
        EXPECT_EQ(menu.items[3].items[i].command, static_cast<int>(i + 1));
    }
    EXPECT_TRUE(rig.Sent().empty()) << "a dismissed menu does nothing";
}

TEST(ConsoleStopMenus, ManualSortingMovesTheChosenVoiceOntoTheTab) {
    MapRig rig;
    VoiceEntry& onTab = rig.FindVoice([](const VoiceEntry& e) { return e.voiceType == 0; });
    const int k = rig.organ().sectionIndexOf(onTab);
    auto& voices = rig.organ().sections[static_cast<size_t>(k)].voices;
    // Finds the first named voice other than the one on the tab: position 1 if that one is first
    // in its section, otherwise normally 0.
    size_t pos = 0;
    while (pos < voices.size() && (&voices[pos] == &onTab || voices[pos].isFree())) ++pos;
    ASSERT_LT(pos, voices.size());
    // The numbers and the name are copied now because the sorting rewrites the records they come
    // from.
    const int t = onTab.stopNumber, chosen = voices[pos].stopNumber;
    const std::string chosenName = FieldText(voices[pos].name);

    // The list counts named voices, so pos + 1 is the right command as long as no free record
    // comes before pos.
    rig.RightClickStop(t, static_cast<int>(pos + 1));
    std::vector<Bytes> sent = Messages(rig.Sent());
    ASSERT_EQ(sent.size(), 2u);
    // The tab's stop goes first and the chosen voice's stop second, both as they are, without
    // subtracting one.
    EXPECT_EQ(sent[0], (Bytes{0xF0, M, 0x2F, 0x50, 0x01, static_cast<uint8_t>(t), static_cast<uint8_t>(chosen), 0xF7}));
    EXPECT_EQ(sent[1], kVoicesAgain);
    // Before the organ's reports, the tab the voice left shows its button label.
    EXPECT_EQ(rig.map().FindStopTab(chosen)->GetText(), FieldText(FindStopSlot(1, chosen)->label));
    // Delivers the organ's answers. Until then the model still holds the old order; afterwards the
    // tab and the record of stop t must both carry the chosen voice's name.
    rig.Pump();
    EXPECT_EQ(rig.map().FindStopTab(t)->GetText(), StopTabText(t, chosenName));
    EXPECT_EQ(FieldText(rig.organ().findByStop(t)->name), chosenName);
}

TEST(ConsoleStopMenus, ImportAndGroupAskForTheirFiles) {
    MapRig rig;
    VoiceEntry& v = rig.FindVoice([](const VoiceEntry& e) { return e.voiceType == 0; });
    const std::pair<int, const char*> items[] = {{cmd::kImportVoice, "voice (*.key;*.ped)|*.key; *.ped||"},
                                                 {cmd::kGroupImport, "group (*.grp)|*.grp||"}};
    for (const auto& [command, filter] : items) {
        // An empty choice is a cancelled file dialog. The test is about which dialog opens, with
        // which filter, so nothing is read.
        rig.host.ScriptFile(std::nullopt);
        rig.RightClickStop(v.stopNumber, command);
        ASSERT_FALSE(rig.host.fileDialogs.empty()) << command;
        EXPECT_FALSE(rig.host.fileDialogs.back().save);
        EXPECT_EQ(rig.host.fileDialogs.back().options.filter, filter);
    }
    // A section header offers Group... too.
    rig.host.ScriptFile(std::nullopt);
    rig.RightClick(*rig.map().GetSectionTab(0), cmd::kGroupImport);
    EXPECT_EQ(Texts(rig.LastMenu().items), std::vector<std::string>{"Group..."});
    // Two dialogs from the loop and one from the section header.
    ASSERT_EQ(rig.host.fileDialogs.size(), 3u);
    EXPECT_EQ(rig.host.fileDialogs.back().options.filter, "group (*.grp)|*.grp||");
    EXPECT_TRUE(rig.host.messages.empty());
    EXPECT_TRUE(rig.Sent().empty());
    // A scripted choice left over would mean that a menu or dialog did not open when it should
    // have.
    rig.host.ExpectScriptsUsed();
}

TEST(ConsoleStopMenus, NoSectionMenuOnTheConsoleOfLayout23) {
    MapRig rig(Model(0x6B, 0x00));
    ASSERT_EQ(rig.organ().info.layoutIndex, 23);
    // Without a header to click, the check for no popup would pass for the wrong reason, and the
    // line below would have no tab to refer to.
    ASSERT_GT(rig.map().GetSectionTabCount(), 0);
    const CTabButton& header = *rig.map().GetSectionTab(0);
    int x = rig.map().GetLeft() + header.GetLeft() + 6,
        y = rig.map().GetTop() + header.GetTop() + 5;
    // The clicks are written out because RightClick would also queue a menu choice, and here no
    // menu opens to take it.
    rig.host.events->OnRButtonDown(platform::kMouseRight, x, y);
    rig.host.events->OnRButtonUp(0, x, y);
    EXPECT_TRUE(rig.host.popups.empty());
}

TEST(ConsoleStopMenus, ParamEditAndLpEditJumpToTheirViews) {
    MapRig rig;
    VoiceEntry& v = rig.FindVoice([](const VoiceEntry& e) { return e.voiceType == 0; });
    rig.RightClickStop(v.stopNumber, cmd::kJumpLpEdit);
    EXPECT_EQ(rig.console->view(), CMainPage::kViewLpEdit);
    // The jump left the Stops MAP, so the test goes back to it before clicking a tab again.
    rig.console->OnCommand(cmd::kViewStopsMap);
    rig.RightClickStop(v.stopNumber, cmd::kJumpParamEdit);
    EXPECT_EQ(rig.console->view(), CMainPage::kViewParamEdit);
    EXPECT_TRUE(rig.console->IsCommandChecked(cmd::kViewParamEdit));
}

// ---- Menu 223: Change, Split Mode, Capture ID -----------------------------------------------

TEST(ConsoleStopMenus, OtherVoicesGetMenu223WithTheVoiceMenuAndTheSplitModeChecked) {
    MapRig rig;
    VoiceEntry& v = rig.FindVoice([](const VoiceEntry& e) { return e.voiceType != 0; });
    const int stop = v.stopNumber;
    rig.RightClickStop(stop, 0);
    const platform::Menu& menu = rig.LastMenu();
    EXPECT_EQ(Texts(menu.items), (std::vector<std::string>{"Change", "Import...", "Split Mode", "Capture ID...",
                                                          "Param Edit...", "L/P Edit..."}));
    // "Import..." is listed for these voices but greyed, unlike in the flue voices' menu, where
    // the import test above chooses it.
    EXPECT_FALSE(menu.items[1].enabled);
    // Change holds the organ's voice menu.
    const auto& organMenu = rig.console->link().voiceMenu();
    ASSERT_EQ(menu.items[0].items.size(), organMenu.size());
    for (size_t m = 0; m < organMenu.size(); ++m) {
        // The submenus follow the organ's voice menu position by position, because the command is
        // made from the two indexes and not from the text.
        EXPECT_EQ(menu.items[0].items[m].text, organMenu[m].title);
        ASSERT_EQ(menu.items[0].items[m].items.size(), organMenu[m].items.size());
        for (size_t i = 0; i < organMenu[m].items.size(); ++i)
            EXPECT_EQ(menu.items[0].items[m].items[i].command, resources::VoiceChangeCommand(static_cast<int>(m), static_cast<int>(i)));
    }
    // Split mode 0 is item "1".
    auto checked = [](const platform::Menu& m) {
        std::vector<std::string> out;
        for (const MenuItem& i : m.items[2].items)
            if (i.checked) out.push_back(i.text);
        return out;
    };
    EXPECT_EQ(checked(menu), std::vector<std::string>{"1"});

    // Choosing "15" sends split mode 14 for the stop and asks for the voices again; the check
    // mark moves there.
    rig.RightClickStop(stop, cmd::kSplitModeFirst + 14);
    // This message carries the stop counted from zero, so stop 5 is sent as 4, unlike the sorting
    // and voice change messages, which send the stop number itself. The mode is zero-based too:
    // item "15" is 0x0E.
    EXPECT_EQ(Messages(rig.Sent()), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x53, static_cast<uint8_t>(stop - 1), 0x0E, 0xF7},
                                                        kVoicesAgain}));
    rig.Pump();
    EXPECT_EQ(rig.ports.organ.findByStop(stop)->splitMode, 14);
    rig.RightClickStop(stop, 0);
    EXPECT_EQ(checked(rig.LastMenu()), std::vector<std::string>{"15"});
    // A split mode the organ reports moves it too.
    rig.ports.organ.changeSplitModeAtConsole(stop, 4);
    // The change made at the organ reaches the editor here, with no request from the editor's
    // side: mode 4 moves the tick to item "5".
    rig.Pump();
    rig.RightClickStop(stop, 0);
    EXPECT_EQ(checked(rig.LastMenu()), std::vector<std::string>{"5"});
}

// The organ reports its voices again after a split mode: what the user drew in L/P EDIT and the
// key range set in Param EDIT stay, on the screen, in the record and in a saved file.
TEST(ConsoleStopMenus, CurvesAndKeyRangeTheUserSetSurviveTheVoicesReportedAgain) {
    MapRig rig;
    VoiceEntry& v = rig.FindVoice([](const VoiceEntry& e) { return e.voiceType != 0 && e.compass >= 72; });
    const int stop = v.stopNumber;
    rig.console->SelectStopIndex(rig.map().IndexOfStopTab(rig.map().FindStopTab(stop)));
    ASSERT_EQ(rig.console->link().selectedVoice(), &v);
    rig.console->OnCommand(cmd::kViewLpEdit);
    CNoteGraph& level = rig.main().LevelGraph();
    rig.main().ToolStrip().SetValue(CNoteGraph::kToolPoint);
    const gfx::Rect column = level.ColumnRect(20).Normalized();
    // Aims at the middle of column 20, five pixels below the top of the graph, so the point tool
    // draws a high value there.
    const int x = rig.main().GetLeft() + level.GetLeft() + (column.left + column.right) / 2;
    const int y = rig.main().GetTop() + level.GetTop() + 5;
    rig.host.events->OnLButtonDown(platform::kMouseLeft, x, y);
    rig.host.events->OnLButtonUp(0, x, y);
    const float drawn = level.ColumnValue(20);
    // Guards the test itself: a value near 0 could not be told apart from a curve that was reset.
    ASSERT_GT(drawn, 20.0f);
    // The record holds whole steps with 64 as the middle, so a drawn 50.7 is stored as 50 + 64 =
    // 114.
    ASSERT_EQ(v.levelComp[20], static_cast<int>(drawn) + 64) << "the drawn column is in the record";
    CKnob& low = *rig.console->paramEditPage().Knob(CParamEditPage::kTagKeyRangeLow);
    // Turned as the knob reports it: the page hears the commit first, then the window.
    low.SetValue(40);
    rig.console->paramEditPage().OnChildCommit(CParamEditPage::kTagKeyRangeLow);

    rig.console->OnCommand(cmd::kViewStopsMap);
    // Throws away what drawing and turning the knob sent, so the next check sees the split mode
    // and the voices request alone.
    rig.Sent();
    rig.RightClickStop(stop, cmd::kSplitModeFirst + 3);
    ASSERT_EQ(Messages(rig.Sent()), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x53, static_cast<uint8_t>(stop - 1), 3, 0xF7},
                                                        kVoicesAgain}));
    rig.Pump();
    // The record is looked up again by its stop number, since the voices have just been reported
    // anew; v is not used after this.
    VoiceEntry* now = rig.organ().findByStop(stop);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->levelComp[20], static_cast<int>(drawn) + 64);
    EXPECT_EQ(now->keyRangeLow, 40);
    EXPECT_EQ(rig.console->link().selectedVoice(), now);
    // The graph is filled again from the record, so the fraction is gone: a column drawn at 50.7
    // now reads 50.
    EXPECT_EQ(level.ColumnValue(20), static_cast<float>(static_cast<int>(drawn))) << "the graph shows it still";
    EXPECT_EQ(low.GetValue(), 40.0f);

    // The process number in the name keeps test runs that share the temporary folder from writing
    // to the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("hv-kept-curves-" + std::to_string(::getpid()) + ".kyl")).string();
    rig.host.ScriptFile(path);
    rig.console->OnCommand(cmd::kSave);
    auto saved = files::OpenConfigurationFile(path);
    // Removed before the checks, so a failing assertion does not leave the file behind. The
    // configuration has already been read into memory.
    std::filesystem::remove(path);
    ASSERT_TRUE(saved.config);
    const VoiceEntry* inFile = nullptr;
    for (const Section& s : saved.config->sections)
        for (const VoiceEntry& e : s.voices)
            if (!e.isFree() && e.stopNumber == stop) inFile = &e;
    ASSERT_NE(inFile, nullptr);
    EXPECT_EQ(inFile->levelComp[20], static_cast<int>(drawn) + 64);
    EXPECT_EQ(inFile->keyRangeLow, 40);
}

TEST(ConsoleStopMenus, ChangeGivesTheStopAVoiceOfTheOrgansMenu) {
    MapRig rig;
    VoiceEntry& v = rig.FindVoice([](const VoiceEntry& e) { return e.voiceType != 0; });
    const int stop = v.stopNumber;
    rig.RightClickStop(stop, resources::VoiceChangeCommand(2, 1));
    // The stop is sent as it is, followed by the zero-based menu and item that
    // VoiceChangeCommand(2, 1) was made from.
    EXPECT_EQ(Messages(rig.Sent()), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x51, static_cast<uint8_t>(stop), 2, 1, 0xF7},
                                                        kVoicesAgain}));
    rig.Pump();
    // The voice's name is expected to hold at most 19 characters, so a longer menu text is cut to
    // that before comparing.
    const std::string name = rig.ports.organ.voiceMenu.at(2).items.at(1).substr(0, 19);
    EXPECT_EQ(FieldText(rig.organ().findByStop(stop)->name), name);
    EXPECT_EQ(rig.map().FindStopTab(stop)->GetText(), StopTabText(stop, name));
    // The stop stays selected and shows its new voice.
    EXPECT_EQ(rig.main().VoiceName().GetText(), name);
}

TEST(ConsoleStopMenus, CaptureIdShowsTheRegisterAndTheOrgansAnswer) {
    MapRig rig;
    VoiceEntry& v = rig.FindVoice([](const VoiceEntry& e) { return e.voiceType != 0; });
    const int stop = v.stopNumber;
    // Copied before the click, because the voices are reported again after the capture and line1
    // is used in both halves of the test.
    const std::string name = FieldText(v.name);
    rig.RightClickStop(stop, cmd::kCaptureId);
    std::vector<Bytes> sent = Messages(rig.Sent());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Bytes{0xF0, M, 0x2F, 0x00, 0x40, static_cast<uint8_t>(stop - 1), 0xF7}));
    EXPECT_EQ(sent[1], kVoicesAgain);
    using L = std::pair<std::string, std::string>;
    const std::string line1 = "CAPTURE ID FOR LOCAL REGISTER " + name + ". ";
    // The box keeps its first line while the second moves from the request to the result, so two
    // entries are recorded for one capture.
    EXPECT_EQ(rig.dialogs.captureLines, (std::vector<L>{{line1, "Please, push REMOTE REGISTER..."},
                                                        {line1, CaptureIdDialog::kCapturedText}}));
    rig.Pump();

    // A register already in use names its tab; the voices are not asked for.
    rig.ports.organ.faults().captureAlreadyUsedBy = 4;
    rig.RightClickStop(stop, cmd::kCaptureId);
    // Just the capture request goes out: a refused ID changes no voice, so there is nothing to ask
    // for again.
    EXPECT_EQ(Messages(rig.Sent()).size(), 1u);
    EXPECT_EQ(rig.dialogs.captureLines.back(), (L{line1, "ID ALREADY USED by Tab  5,          press EXIT"}));
    EXPECT_EQ(rig.dialogs.captureCloses, 1) << "the earlier box is let go before a new one";
    EXPECT_EQ(rig.console->maintenanceDialogs().captureDialog()->line2(), "ID ALREADY USED by Tab  5,          press EXIT");
}

TEST(ConsoleStopMenus, DoubleClickOnATabSwitchesItsStop) {
    MapRig rig;
    VoiceEntry& v = rig.FindVoice([](const VoiceEntry& e) { return e.voiceType == 0; });
    CTabButton* tab = rig.map().FindStopTab(v.stopNumber);
    int x = rig.map().GetLeft() + tab->GetLeft() + 6, y = rig.map().GetTop() + tab->GetTop() + 5;
    // Read before the clicks, since the double click changes it and both the expected address and
    // the final check depend on the earlier state.
    const bool wasOn = v.active != 0;
    // A double click reaches a window as down, up, double click, up. The first press selects the
    // stop and the third event switches it; the single expected message shows that selecting sends
    // nothing.
    rig.host.events->OnLButtonDown(platform::kMouseLeft, x, y);
    rig.host.events->OnLButtonUp(0, x, y);
    rig.host.events->OnLButtonDblClk(platform::kMouseLeft, x, y);
    rig.host.events->OnLButtonUp(0, x, y);
    EXPECT_EQ(rig.console->link().selectedVoice(), &v);
    // Switching on adds 0x40 to the channel and switching off adds nothing, so a silent stop on
    // channel 3 gives 0x43 and a sounding one 0x03.
    const uint8_t address = static_cast<uint8_t>((wasOn ? 0x00 : 0x40) + v.channel);
    EXPECT_EQ(Messages(rig.Sent()), (std::vector<Bytes>{{0xF0, M, address, v.voiceIdHigh, v.voiceIdLow, 0xF7}}));
    EXPECT_EQ(tab->IsOn(), !wasOn);
}

TEST(ConsoleStopMenus, OrganNamesInTheMenusHoldNoAccessKeys) {
    // A plain Rig, because the names have to be changed in the simulated organ before the editor
    // links and reads them; MapRig links in its constructor.
    Rig rig;
    sim::SimVoice& v = rig.ports.organ.sections.at(1).voices.at(0);
    v.fullName = "Left&Right";
    SetTextField(v.entry.name, v.fullName);
    rig.ports.organ.voiceMenu.at(0).title = "Reeds & Co";
    rig.ports.organ.voiceMenu.at(0).items.at(0) = "Bass&Treble";
    rig.Link();
    const MenuItem* list = rig.main().SectionSelector(1)->GetPopup();
    ASSERT_NE(list, nullptr);
    // A single & in a menu text would underline the next letter as an access key. Doubled, it is
    // drawn as one, so "Left&Right" must arrive as "Left&&Right".
    EXPECT_EQ(list->items.at(0).text, VoiceMenuItemText(v.entry.stopNumber, "Left&&Right"));
    const platform::Menu& voices = rig.console->voiceMenu();
    EXPECT_EQ(voices.items.at(0).text, "Reeds && Co");
    EXPECT_EQ(voices.items.at(0).items.at(0).text, "Bass&&Treble");
}

// ---- Section voice lists with a free record ------------------------------------------------------

// A section of four records or more, one of the first four free: its voice list and the Manual
// Sorting list show the named voices, and the k-th item is the k-th of them, whether the organ
// reported the free record or a file holds it.
struct FreeRecordCase {
    const char* name;
    size_t freeRecord;   // which of the section's records is free
    bool linked;         // the organ's own report; otherwise a file opened offline
};

// gtest finds this by the argument's type and prints the case's name in failures in place of the
// struct's raw bytes.
void PrintTo(const FreeRecordCase& c, std::ostream* os) { *os << c.name; }

class SectionListWithAFreeRecord : public ::testing::TestWithParam<FreeRecordCase> {};

// The console with such a section: linked to an organ that reports the record without a name,
// or offline with a file saved from that organ with the record's name taken away.
struct FreeRecordRig : Rig {
    // Both ways end with the same section and the same free record in the editor's model; the last
    // part checks that and gathers the other records. The pointers in named lead into that model,
    // so they hold while its records stay in place.
    explicit FreeRecordRig(const FreeRecordCase& c) {
        const size_t simSection = SimSectionFor(c.freeRecord);
        // The section's number is what the simulated organ and the editor's model share. The index
        // may differ between them, so the model's index is looked up from it.
        const uint8_t number = ports.organ.sections[simSection].number;
        if (c.linked) {
            // The name is taken away before linking, so the editor learns of the free record from
            // the organ's own report.
            sim::SimVoice& free = ports.organ.sections[simSection].voices[c.freeRecord];
            free.fullName.clear();
            SetTextField(free.entry.name, "");
            Link();
            EXPECT_TRUE(console->link().linked());
        } else {
            Link();
            OrganModel& linked = *console->link().organ();
            // The file is made from a linked organ's full model, and just the copy loses the name;
            // the organ still has all its voices.
            files::ConfigurationFile config =
                files::ConfigurationOf(linked, console->SetupOptions(), console->SetupValues());
            auto& records = config.sections.at(linked.sectionMap.lookup(number)).voices;
            SetTextField(records.at(c.freeRecord).name, "");
            const std::string path = folder / "free.kyl";
            EXPECT_TRUE(files::SaveConfigurationFile(path, config));
            // The link goes off before the file is opened, so the model comes from the file and
            // the console is offline, as the two checks below confirm.
            main().LinkSwitch().SetValue(0);
            host.ScriptFile(path);
            console->OnCommand(cmd::kOpen);
            EXPECT_TRUE(console->link().modelFromFile());
            EXPECT_FALSE(console->link().linked());
        }
        OrganModel& organ = *console->link().organ();
        section = organ.sectionMap.lookup(number);
        auto& voices = organ.sections.at(static_cast<size_t>(section)).voices;
        EXPECT_TRUE(voices.at(c.freeRecord).isFree());
        for (size_t i = 0; i < voices.size(); ++i)
            if (i != c.freeRecord) named.push_back(&voices[i]);
    }
    // The organ's first section of at least four voices with a flue voice among them outside
    // the free record.
    size_t SimSectionFor(size_t freeRecord) const {
        for (size_t s = 0; s < ports.organ.sections.size(); ++s) {
            const auto& voices = ports.organ.sections[s].voices;
            if (voices.size() < 4) continue;
            // Looks at the first four records, leaving out the one to be freed. A flue voice is
            // needed because Manual Sorting is reached through a flue voice's menu.
            for (size_t i = 0; i < 4; ++i)
                if (i != freeRecord && voices[i].entry.voiceType == 0) return s;
        }
        ADD_FAILURE() << "no section of four voices";
        return 0;
    }
    std::vector<std::string> ListTexts() {
        return Texts(main().SectionSelector(section)->GetPopup()->items);
    }
    Folder folder;
    // Stays -1 until the constructor has looked the section up in the editor's model.
    int section = -1;
    std::vector<VoiceEntry*> named;   // the section's named records, in order
};

TEST_P(SectionListWithAFreeRecord, EachItemOfTheSectionsListSelectsTheVoiceItShows) {
    FreeRecordRig rig(GetParam());
    std::vector<std::string> expected;
    for (const VoiceEntry* v : rig.named) expected.push_back(VoiceMenuItemText(v->stopNumber, FieldText(v->name)));
    ASSERT_EQ(rig.ListTexts(), expected);
    for (size_t i = 0; i < rig.named.size(); ++i) {
        // Commands count the named voices. With the second record free, command 2 must select the
        // third record; counting records instead would pick the free one.
        rig.host.ScriptPopupChoice(static_cast<int>(i + 1));
        rig.ClickMain(*rig.main().SectionSelector(rig.section), 10, 8);
        EXPECT_EQ(rig.console->link().selectedVoice(), rig.named[i]) << "item " << i + 1;
        EXPECT_EQ(rig.main().VoiceName().GetText(), FieldText(rig.named[i]->name)) << "item " << i + 1;
    }
}

TEST_P(SectionListWithAFreeRecord, EachItemOfTheManualSortingListIsTheVoiceItShows) {
    const FreeRecordCase& c = GetParam();
    // One fresh console for each item: a sorting moves the organ's voices.
    const size_t count = FreeRecordRig(c).named.size();
    for (size_t i = 0; i < count; ++i) {
        FreeRecordRig rig(c);
        // The tab to click must belong to another flue voice than the one chosen, since a voice
        // cannot be moved onto its own tab in a meaningful way.
        auto flue = std::find_if(rig.named.begin(), rig.named.end(), [&](const VoiceEntry* v) {
            return v->voiceType == 0 && v != rig.named[i];
        });
        ASSERT_NE(flue, rig.named.end());
        const int tabStop = (*flue)->stopNumber, chosen = rig.named[i]->stopNumber;
        // Taken before the click, so the Manual Sorting list is compared with what the section's
        // selector showed beforehand.
        const std::vector<std::string> shown = rig.ListTexts();
        rig.console->OnCommand(cmd::kViewStopsMap);
        rig.Sent();
        CStopsMapPage& map = rig.console->stopsMapPage();
        CTabButton* tab = map.FindStopTab(tabStop);
        ASSERT_NE(tab, nullptr);
        rig.host.ScriptPopupChoice(static_cast<int>(i + 1));
        int x = map.GetLeft() + tab->GetLeft() + 6, y = map.GetTop() + tab->GetTop() + 5;
        rig.host.events->OnRButtonDown(platform::kMouseRight, x, y);
        rig.host.events->OnRButtonUp(0, x, y);
        ASSERT_EQ(rig.host.popups.size(), 1u);
        const platform::Menu& menu = rig.host.popups.back().menu;
        // The next line reads the fourth item, so a shorter menu has to stop the test here.
        ASSERT_GT(menu.items.size(), 3u);
        EXPECT_EQ(Texts(menu.items[3].items), shown);
        const std::vector<Bytes> sent = Messages(rig.Sent());
        if (c.linked) {
            ASSERT_FALSE(sent.empty()) << "item " << i + 1;
            // Comparing the chosen stop's number is what proves that the item's position was
            // turned into the right record despite the free one.
            EXPECT_EQ(sent[0], (Bytes{0xF0, M, 0x2F, 0x50, 0x01, static_cast<uint8_t>(tabStop),
                                      static_cast<uint8_t>(chosen), 0xF7}))
                << "item " << i + 1;
        } else {
            // Offline the chosen voice is found; the sorting itself needs the link.
            EXPECT_TRUE(sent.empty());
            ASSERT_EQ(rig.host.messages.size(), 1u) << "item " << i + 1;
            EXPECT_EQ(rig.host.messages.back().text, CMaintenance::kNotLinkedText);
        }
    }
}

// The free record is tried in first and second place, each reported by the organ and read from a
// file. The case names become part of the test names, so they are limited to letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, SectionListWithAFreeRecord,
                         ::testing::Values(FreeRecordCase{"LinkedSecondFree", 1, true},
                                           FreeRecordCase{"LinkedFirstFree", 0, true},
                                           FreeRecordCase{"FileSecondFree", 1, false},
                                           FreeRecordCase{"FileFirstFree", 0, false}),
                         [](const ::testing::TestParamInfo<FreeRecordCase>& i) { return std::string(i.param.name); });

// ---- Store to Organ ---------------------------------------------------------------------------

TEST(ConsoleStore, ButtonAndMenuStoreInTheOrganBehindTheWaitBox) {
    MapRig rig;
    rig.ClickMain(rig.main().StoreButton(), 5, 5);
    // A successful store is one message and no request for the voices.
    EXPECT_EQ(Messages(rig.Sent()), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x00, 0x50, 0xF7}}));
    EXPECT_EQ(rig.ports.organ.stores, 1);
    EXPECT_EQ(rig.dialogs.waitCaptions, std::vector<std::string>{WaitDialog::kStoringCaption});
    EXPECT_EQ(rig.dialogs.waitCloses, 1);
    // The wait box has been closed and let go by the time the command returns, and success itself
    // shows no message.
    EXPECT_EQ(rig.dialogs.shownWait, nullptr);
    EXPECT_TRUE(rig.host.messages.empty());

    rig.console->OnCommand(cmd::kStoreToOrgan);
    EXPECT_EQ(rig.ports.organ.stores, 2);
    EXPECT_EQ(rig.dialogs.waitCaptions.size(), 2u);
    // One modal run for the button and one for the menu command: both take the same path through
    // the wait box.
    EXPECT_EQ(rig.host.modalRuns, 2);
}

TEST(ConsoleStore, AFailedStoreIsReported) {
    MapRig rig;
    rig.ports.organ.faults().storeFails = true;
    rig.console->OnCommand(cmd::kStoreToOrgan);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].kind, platform::MessageKind::kNotice);
    EXPECT_EQ(rig.host.messages[0].text, "Error in storing to organ");
    // The wait box is closed on failure as well, so the notice does not appear on top of a box
    // that is still waiting.
    EXPECT_EQ(rig.dialogs.waitCloses, 1);
}

TEST(ConsoleStore, WithoutAVoiceOrALinkNothingGoesOutAndTheUserIsTold) {
    MapRig rig;
    // Still linked but with no voice selected, so the refusal has to come from the missing voice.
    rig.console->link().SetSelectedVoice(nullptr);
    rig.console->OnCommand(cmd::kStoreToOrgan);
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_TRUE(rig.dialogs.waitCaptions.empty());
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].text, CMaintenance::kNoVoiceText);

    rig.console->OnCommand(cmd::kLinkToOrgan);   // unlinked
    // Drops whatever unlinking wrote, so the check below sees just what the store command sends.
    rig.Sent();
    rig.console->OnCommand(cmd::kStoreToOrgan);
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_TRUE(rig.dialogs.waitCaptions.empty());
    EXPECT_EQ(rig.host.messages.back().text, CMaintenance::kNotLinkedText);
    // Neither refusal may open the wait box, because no answer would come to close it.
    EXPECT_EQ(rig.host.modalRuns, 0);
}

// ---- Organ finishings -------------------------------------------------------------------------

TEST(ConsoleFinishing, QuestionsThenTheRequestAndGreyedOnceUnlinked) {
    MapRig rig(Model(0x6B, 0x00));
    const MenuItem& finishing = rig.host.menuBar.items[4].items[3];
    ASSERT_TRUE(finishing.enabled);
    rig.host.ScriptAnswer(platform::MessageAnswer::kYes);
    // The third store command: the question counts locations from one and says 3, while the
    // message carries the zero-based 0x02.
    rig.console->OnCommand(cmd::kFinishingStore1 + 2);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].kind, platform::MessageKind::kQuestion);
    EXPECT_EQ(rig.host.messages[0].text,
              "The current organ finishing will be stored to location:3. \nDo you want to proceed? ");
    EXPECT_EQ(Messages(rig.Sent()), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x56, 0x02, 0xF7}}));

    struct Case {
        int command;
        Bytes message;
    } cases[] = {
        {cmd::kFinishingRecall1 + 3, {0xF0, M, 0x2F, 0x57, 0x03, 0xF7}},
        {cmd::kFactoryStore, {0xF0, M, 0x2F, 0x58, 0xF7}},
        {cmd::kFactoryRecall, {0xF0, M, 0x2F, 0x59, 0xF7}},
    };
    for (const Case& c : cases) {
        // Each command is tried with No first, which must send nothing, and then with Yes. A
        // command that skipped its question would fail at the first check.
        rig.host.ScriptAnswer(platform::MessageAnswer::kNo);
        rig.console->OnCommand(c.command);
        EXPECT_TRUE(rig.Sent().empty()) << c.command;
        rig.host.ScriptAnswer(platform::MessageAnswer::kYes);
        rig.console->OnCommand(c.command);
        EXPECT_EQ(Messages(rig.Sent()), std::vector<Bytes>{c.message}) << c.command;
    }
    rig.host.ExpectScriptsUsed();

    // Unlinked, the submenu is greyed, and a command that still arrives says why.
    rig.console->OnCommand(cmd::kLinkToOrgan);
    // Read afresh from the menu bar instead of through the reference above, as unlinking may have
    // set up the menu again.
    EXPECT_FALSE(rig.host.menuBar.items[4].items[3].enabled);
    rig.Sent();
    size_t before = rig.host.messages.size();
    // Given straight to the console, past the greyed menu item, to show that the command checks
    // the link itself.
    rig.console->OnCommand(cmd::kFinishingStore1);
    EXPECT_TRUE(rig.Sent().empty());
    ASSERT_EQ(rig.host.messages.size(), before + 1);
    EXPECT_EQ(rig.host.messages.back().kind, platform::MessageKind::kNotice);
    EXPECT_EQ(rig.host.messages.back().text, CMaintenance::kNotLinkedText);
}

// ---- Erase, for the group upload ---------------------------------------------------------------

TEST(ConsoleErase, OnlyTheOrgansSuccessCounts) {
    MapRig rig;
    // The result tells the group upload whether it may go on, so it is true just when the organ
    // has confirmed the erasure.
    EXPECT_TRUE(rig.console->maintenance().eraseOrgan(3));
    EXPECT_EQ(rig.dialogs.waitCaptions, std::vector<std::string>{WaitDialog::kErasingCaption});
    EXPECT_EQ(rig.ports.organ.erasedAreas, std::vector<int>{3});
    // The user closes the box before the organ answers: the upload must stop.
    rig.dialogs.closeWaitOnShow = true;
    EXPECT_FALSE(rig.console->maintenance().eraseOrgan(4));
    // Closing the box is the user's own choice, so eraseOrgan returns false without an error
    // message.
    EXPECT_TRUE(rig.host.messages.empty());
    // Its late answer arrives while nothing waits, and is dropped.
    rig.Pump();
    rig.dialogs.closeWaitOnShow = false;
    rig.ports.organ.faults().eraseError = 21;
    EXPECT_FALSE(rig.console->maintenance().eraseOrgan(5));
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].text, "Error in erasing organ.");
}

// ---- The master delay switch ------------------------------------------------------------------

TEST(ConsoleSetup, TheMasterDelaySwitchSendsOnlyWhileLinked) {
    Rig rig;
    rig.Link();
    CControl* delay = rig.console->FindControl(CSetupPage::kTagExtOutAllDelay);
    ASSERT_NE(delay, nullptr);
    rig.Sent();
    // The first click shows that the switch does send while linked; without it, the silence
    // checked below would prove nothing.
    delay->OnClick();
    EXPECT_EQ(Messages(rig.Sent()).size(), 1u);
    // The organ's model without a link (as a configuration file brings it): a click sends nothing.
    rig.console->link().ClearLinked();
    delay->OnClick();
    EXPECT_TRUE(rig.Sent().empty());
}

}  // namespace
}  // namespace harmovel::test
