// What the link reports reaches the console's controls through the parameter table, and what
// a control commits reaches the organ: voice fields, setup settings, the split line, the voice
// menu. The Setup page gets its widgets from a unit of its own; these tests place single
// controls with its tags on it. The Param EDIT page's own knobs are used as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "comm/messages.h"
#include "console/parameter_tags.h"
#include "model/format.h"
#include "support/console_rig.h"
#include "toolkit/control.h"
#include "toolkit/knob.h"
#include "toolkit/text_label.h"
#include "views/param_edit_page.h"
#include "views/setup_page.h"

namespace harmovel::test {
namespace {

constexpr uint8_t M = kDefaultManufacturerId;

// A control that counts how the program set it.
class CountingControl : public CControl {
public:
    void SetValueForce(float v) override {
        ++forced;
        CControl::SetValueForce(v);
    }
    int forced = 0;
};

// A control with a tag, put on a page for the length of a test.
struct Placed {
    Placed(CPanel& page, CControl& control, int32_t tag, float min, float max) : page(page), control(control) {
        control.Create(&page, nullptr, {0, 0, 10, 10}, 50, tag);
        control.SetMin(min);
        control.SetMax(max);
        page.AddChild(&control);
    }
    ~Placed() { page.RemoveChild(&control); }
    CPanel& page;
    CControl& control;
};

struct LinkedRig : Rig {
    LinkedRig() {
        Link();
        EXPECT_TRUE(console->link().linked());
        Sent();
    }
    void Organ(std::vector<uint8_t> bytes) { console->link().Feed(bytes); }
};

TEST(ConsoleScreen, SetupReportsSetTheirControlsWithTheAntiphonalGroupAndTheForcedSetters) {
    LinkedRig rig;
    CountingControl antiphonal, reverb, eqBand, tremulant;
    Placed a(rig.console->setupPage(), antiphonal, CSetupPage::kTagAntiphonal, 0, 9);
    Placed r(rig.console->setupPage(), reverb, CSetupPage::kTagReverbType, 0, 7);
    Placed e(rig.console->setupPage(), eqBand, CSetupPage::kTagExtOutBand + 5 + 4, 56, 72);
    Placed t(rig.console->setupPage(), tremulant, CSetupPage::kTagTremulantDepth + 1, 1, 32);

    rig.Organ({0xF0, M, 0x2F, 0x7A, 0x04, 0xF7});
    EXPECT_EQ(antiphonal.GetMin(), 3);
    EXPECT_EQ(antiphonal.GetMax(), 5);
    EXPECT_EQ(antiphonal.GetValue(), 4);
    EXPECT_EQ(antiphonal.forced, 1);
    rig.Organ({0xF0, M, 0x2F, 0x7A, 0x09, 0xF7});
    EXPECT_EQ(antiphonal.GetMin(), 9);
    EXPECT_EQ(antiphonal.GetMax(), 9);
    rig.Organ({0xF0, M, 0x2F, 0x68, 0x03, 0xF7});
    EXPECT_EQ(reverb.GetValue(), 3);
    EXPECT_EQ(reverb.forced, 1);
    // Band 5 of output 2; then a band that does not exist changes nothing.
    rig.Organ({0xF0, M, 0x2F, 0x3B, 0x02, 0x04, 60, 0xF7});
    EXPECT_EQ(eqBand.GetValue(), 60);
    EXPECT_EQ(eqBand.forced, 0);
    rig.Organ({0xF0, M, 0x2F, 0x3B, 0x02, 0x05, 70, 0xF7});
    EXPECT_EQ(eqBand.GetValue(), 60);
    // The tremulant depth of the organ's second section, on the second row.
    int second = rig.console->link().organ()->sections[1].entry.number;
    rig.Organ({0xF0, M, static_cast<uint8_t>(0x20 + second), 0x5C, 17, 0xF7});
    EXPECT_EQ(tremulant.GetValue(), 17);
}

TEST(ConsoleScreen, SetupCommitsSendTheirSetting) {
    LinkedRig rig;
    CSetupPage& page = rig.console->setupPage();
    page.intAmpBand[2].SetValue(61);
    ASSERT_EQ(page.intAmpBand[2].GetValue(), 61);
    page.OnChildCommit(CSetupPage::kTagIntAmpBand + 2);
    EXPECT_EQ(rig.Sent(), BuildIntAmpEqBand(M, 2, 61));
    // Not linked: nothing goes out.
    rig.console->link().ClearLinked();
    page.OnChildCommit(CSetupPage::kTagIntAmpBand + 2);
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(ConsoleScreen, VoiceFieldReportAndCommitGoThroughTheParameterTable) {
    LinkedRig rig;
    CKnob& volume = *rig.console->paramEditPage().Knob(CParamEditPage::kTagVolume);
    VoiceEntry* selected = rig.console->link().selectedVoice();
    ASSERT_NE(selected, nullptr);
    // The organ's console turns the selected voice's volume.
    rig.Organ({0xF0, M, static_cast<uint8_t>(0x20 + selected->channel), 0x76, selected->voiceIdHigh,
               selected->voiceIdLow, 66, 0xF7});
    EXPECT_EQ(selected->volume, 66);
    EXPECT_EQ(volume.GetValue(), 66);
    // The user turns it: the commit sends the knob's value for the selected voice.
    volume.SetValue(60);
    rig.console->paramEditPage().OnChildCommit(CParamEditPage::kTagVolume);
    EXPECT_EQ(rig.Sent(), BuildVoiceParameter(M, selected->channel, 0x76, selected->voiceIdHigh,
                                              selected->voiceIdLow, 60));
}

TEST(ConsoleScreen, SplitLineShowsItsZoneRow) {
    LinkedRig rig;
    CTextLabel& line = rig.console->paramEditPage().SplitLine();
    rig.Organ({0xF0, M, 0x2F, 0x77, 0x03, 0xF7});
    EXPECT_EQ(line.GetValue(), 3);
    EXPECT_EQ(line.GetText(), std::string(ZoneLabelRow(3, false)));
    // A count beyond the zone rows names nothing: the line stays.
    rig.Organ({0xF0, M, 0x2F, 0x77, 0x09, 0xF7});
    EXPECT_EQ(line.GetText(), std::string(ZoneLabelRow(3, false)));
}

TEST(ConsoleScreen, VoiceMenuFollowsTheOrgansMenus) {
    LinkedRig rig;
    const auto& theirs = rig.ports.organ.voiceMenu;
    const platform::Menu& menu = rig.console->voiceMenu();
    ASSERT_FALSE(theirs.empty());
    ASSERT_EQ(menu.items.size(), theirs.size());
    for (size_t m = 0; m < theirs.size(); ++m) {
        EXPECT_EQ(menu.items[m].kind, platform::MenuItem::Kind::kSubmenu);
        EXPECT_EQ(menu.items[m].text, theirs[m].title.substr(0, 19));
        ASSERT_EQ(menu.items[m].items.size(), theirs[m].items.size());
        for (size_t i = 0; i < theirs[m].items.size(); ++i) {
            EXPECT_EQ(menu.items[m].items[i].command, static_cast<int>(40000 + 100 * m + i));
            EXPECT_EQ(menu.items[m].items[i].columnBreak, i == 15 || (i > 15 && i % 15 == 0));
        }
    }
    // Switching the link off empties it.
    rig.main().LinkSwitch().SetValue(0);
    EXPECT_TRUE(rig.console->voiceMenu().items.empty());
}

TEST(ConsolePages, EveryPageComesFromTheTableWithItsOwnConstants) {
    Rig rig;
    const auto& table = rig.console->pageTable();
    ASSERT_EQ(table.size(), 5u);
    for (const PageEntry& e : table) {
        EXPECT_EQ(e.page->GetZ(), e.z);
        EXPECT_EQ(e.page->background != nullptr, e.picture.has_value());
        EXPECT_EQ(e.page->GetWidth(), e.rect.width());
        EXPECT_EQ(e.page->GetHeight(), e.rect.height());
    }
    // One page per view number that has one; L/P EDIT is the main page's own area.
    for (int v : {CMainPage::kViewParamEdit, CMainPage::kViewStopsMap, CMainPage::kViewSetup}) {
        int pages = 0;
        for (const PageEntry& e : table) pages += e.view == v;
        EXPECT_EQ(pages, 1) << v;
    }
    for (const PageEntry& e : table) EXPECT_NE(e.view, CMainPage::kViewLpEdit);
    // A control is found on whichever page holds it.
    EXPECT_EQ(rig.console->FindControl(CMainPage::kTagLink), &rig.main().LinkSwitch());
    EXPECT_EQ(rig.console->FindControl(CSetupPage::kTagReverbType), nullptr);
}

}  // namespace
}  // namespace harmovel::test
