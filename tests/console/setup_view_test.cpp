// The Setup view in the window, against the simulated organ: built for the linked model with
// the organ's values, every kind of control sending its setting when the user moves it, the
// organ's own console changes shown, and everything gone when the link ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "comm/messages.h"
#include "console/parameter_tags.h"
#include "model/format.h"
#include "model/setup_params.h"
#include "support/console_rig.h"
#include "views/setup_page.h"

namespace harmovel::test {
namespace {

constexpr uint8_t M = kDefaultManufacturerId;
using Page = CSetupPage;

// The setting behind a control of the Setup view.
SetupParameter Setting(int tag) { return FindSetupParam(tag).value().send; }

struct SetupRig : Rig {
    explicit SetupRig(const sim::SimConfig& c = Model(0x61, 0x00)) : Rig(c) {
        Link();
        EXPECT_TRUE(console->link().linked());
        main().ViewSelector().SetValue(CMainPage::kViewSetup);
        Sent();
    }
    Page& page() { return console->setupPage(); }
    sim::OrganSimulator& organ() { return ports.organ; }
    // Mouse input at a point of the page, in page coordinates, through the window.
    void Press(int x, int y) {
        host.events->OnLButtonDown(platform::kMouseLeft, page().GetLeft() + x, page().GetTop() + y);
    }
    void Drag(int x, int y) {
        host.events->OnMouseMove(platform::kMouseLeft, page().GetLeft() + x, page().GetTop() + y);
    }
    void Release(int x, int y) {
        host.events->OnLButtonUp(0, page().GetLeft() + x, page().GetTop() + y);
    }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    // What the organ now holds for a setting, after the editor's bytes reached it.
    int OrganValue(int tag) {
        Pump();
        return organ().setup.at(Setting(tag));
    }
};

TEST(SetupView, BuiltForTheLinkedModelWithTheOrgansValues) {
    SetupRig rig;
    Page& page = rig.page();
    const LayoutOptions& options = GetModelLayout(3).options;
    ASSERT_EQ(page.GetLayoutIndex(), 3);
    for (int tag = Page::kFirstTag; tag <= Page::kTagLast; ++tag)
        EXPECT_EQ(page.IsShown(tag), SetupControlExists(options, tag)) << tag;
    // Every setting the organ reported is in its control; the antiphonal button keeps to the
    // reported group.
    for (const auto& [setting, value] : rig.organ().setup) {
        const int tag = SetupTag(setting);
        ASSERT_TRUE(page.IsShown(tag)) << tag;
        EXPECT_EQ(int(page.GetControl(tag)->GetValue()), value) << tag;
    }
    const ValueRange group = AntiphonalRange(rig.organ().setup.at(Setting(Page::kTagAntiphonal)));
    EXPECT_EQ(page.antiphonal.GetMin(), float(group.min));
    EXPECT_EQ(page.antiphonal.GetMax(), float(group.max));
    EXPECT_EQ(page.reverbName.GetText(), ReverbName(rig.organ().setup.at(Setting(Page::kTagReverbType))));
    // The rows are titled with the organ's section names.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(page.GetSectionName(j), rig.organ().sections[size_t(j)].name) << j;
    // The view shows the page with its controls.
    EXPECT_NE(std::find(rig.console->pages().begin(), rig.console->pages().end(), &page),
              rig.console->pages().end());
}

// Each kind of control, moved by the user, sends its setting; the organ stores what it got.
TEST(SetupView, EveryKindOfControlSendsItsSetting) {
    SetupRig rig;
    Page& page = rig.page();
    rig.organ().setup[Setting(Page::kTagReverbType)] = 0;
    page.reverbType.SetValue(0);
    // Reverberation: upper half of the spin button, one step.
    rig.Click(175 + 10, 195 + 5);
    EXPECT_EQ(rig.OrganValue(Page::kTagReverbType), 1);
    // The fifth band of output 3, dragged to its right end.
    const int band = Page::kTagExtOutBand + 5 * 2 + 4;
    const gfx::Rect bar = page.GetControl(band)->GetRect();
    rig.Press(bar.left + 1, bar.top + 2);
    rig.Drag(bar.right + 30, bar.top + 2);
    rig.Release(bar.right + 30, bar.top + 2);
    EXPECT_EQ(rig.OrganValue(band), 72);
    // A delay knob, straight down-left: its minimum.
    const gfx::Rect knob = page.outputDelay[6].GetRect();
    rig.organ().setup[Setting(Page::kTagExtOutDelay + 6)] = 17;
    page.outputDelay[6].SetValue(17);
    rig.Click(knob.left + 6, knob.top + 21);
    EXPECT_EQ(rig.OrganValue(Page::kTagExtOutDelay + 6), 0);
    // The master fader, its knob pulled to the top.
    const gfx::Rect fader = page.masterVolume.GetRect();
    page.masterVolume.SetValue(1);
    rig.Press(fader.left + 10, fader.bottom - 10);
    rig.Drag(fader.left + 10, fader.top - 50);
    rig.Release(fader.left + 10, fader.top - 50);
    EXPECT_EQ(rig.OrganValue(Page::kTagExtOutAllVolume), 32);
    // The master delay switch sends when clicked, its new state.
    const int before = int(page.masterDelay.GetValue());
    rig.Sent();
    rig.Click(246 + 10, 130 + 8);
    EXPECT_EQ(rig.Sent(), BuildExtOutDelay(M, 0, 1 - before));
}

// Clicks on the reverberation and antiphonal spins: the label beside each spin and the status
// line name the new setting after every click, while the pointer rests on the spin.
TEST(SetupView, TheStatusLineFollowsEachClickOnTheNamedSpins) {
    SetupRig rig;
    Page& page = rig.page();
    struct Spin {
        CSpinButton* spin;
        CTextLabel* label;
        gfx::Point upperHalf;
        const char* caption;
        std::string_view (*name)(int);
    } spins[] = {
        {&page.reverbType, &page.reverbName, {175 + 10, 195 + 5}, "Reverberation Type:", ReverbName},
        {&page.antiphonal, &page.antiphonalName, {175 + 10, 253 + 5}, "Antiphonal Outs Setting:", AntiphonalName},
    };
    for (const Spin& s : spins) {
        s.spin->SetValue(s.spin->GetMin());
        rig.host.events->OnMouseMove(0, page.GetLeft() + s.upperHalf.x,
                                     page.GetTop() + s.upperHalf.y);
        ASSERT_EQ(rig.main().StatusCaption().GetText(), s.caption);
        const int steps = int(s.spin->GetMax() - s.spin->GetMin());
        ASSERT_GT(steps, 0) << s.caption;
        for (int click = 1; click <= std::min(steps, 3); ++click) {
            rig.Click(s.upperHalf.x, s.upperHalf.y);
            const int value = int(s.spin->GetValue());
            ASSERT_EQ(value, int(s.spin->GetMin()) + click) << s.caption;
            EXPECT_EQ(s.label->GetText(), s.name(value)) << s.caption << " click " << click;
            EXPECT_EQ(rig.main().StatusCaption().GetText(), s.caption) << "click " << click;
            EXPECT_EQ(rig.main().StatusValue().GetText(), s.name(value)) << s.caption << " click " << click;
        }
    }
}

// A level bar's value is fractional while dragged; the organ gets it truncated.
TEST(SetupView, FractionalValuesAreSentTruncated) {
    SetupRig rig;
    Page& page = rig.page();
    CLevelBar& bar = page.intAmpBand[2];
    rig.Press(bar.GetLeft() + 1, bar.GetTop() + 2);  // column 1 of 25: 56 + 2/3
    rig.Release(bar.GetLeft() + 1, bar.GetTop() + 2);
    ASSERT_GT(bar.GetValue(), 56.0f);
    ASSERT_LT(bar.GetValue(), 57.0f);
    EXPECT_EQ(rig.OrganValue(Page::kTagIntAmpBand + 2), 56);
}

// Layouts 0 and 1: the one tremulant control of each kind goes to every section but the first.
TEST(SetupView, SharedTremulantOfLayoutZeroGoesToEverySectionButTheFirst) {
    SetupRig rig(Model(0x62, 0x00));
    Page& page = rig.page();
    ASSERT_TRUE(page.IsShown(Page::kTagTremulantDepth + 2));
    ASSERT_FALSE(page.IsShown(Page::kTagTremulantDepth));
    const gfx::Rect knob = page.tremulantDepth[2].GetRect();
    page.tremulantDepth[2].SetValue(1);
    rig.Click(knob.left + 13, knob.top + 3);  // straight up: the middle
    const int value = int(page.tremulantDepth[2].GetValue());
    ASSERT_GT(value, 1);
    std::vector<uint8_t> expected;
    for (int k = 1; k < 4; ++k) {
        const uint8_t number = rig.console->link().organ()->sections[size_t(k)].entry.number;
        const std::vector<uint8_t> m = {0xF0, M, uint8_t(0x20 + number), 0x5C, uint8_t(value), 0xF7};
        expected.insert(expected.end(), m.begin(), m.end());
    }
    EXPECT_EQ(rig.Sent(), expected);
    // The organ reports the depth of any section: the one control shows it.
    rig.organ().changeSetupAtConsole(Setting(Page::kTagTremulantDepth + 2), 9);
    rig.Pump();
    EXPECT_EQ(page.tremulantDepth[2].GetValue(), 9.0f);
}

// Changes made at the organ's own console appear in the controls, and the name labels follow.
TEST(SetupView, ChangesAtTheOrgansConsoleAreShown) {
    SetupRig rig;
    Page& page = rig.page();
    rig.Sent();
    for (int i = 0; i < int(rig.organ().setup.size()); ++i) {
        const std::optional<SetupParameter> setting = rig.organ().stepSetupAtConsole();
        ASSERT_TRUE(setting);
        rig.Pump();
        const int tag = SetupTag(*setting);
        EXPECT_EQ(int(page.GetControl(tag)->GetValue()), rig.organ().setup.at(*setting)) << tag;
    }
    EXPECT_EQ(page.reverbName.GetText(), ReverbName(rig.organ().setup.at(Setting(Page::kTagReverbType))));
    EXPECT_EQ(page.antiphonalName.GetText(), AntiphonalName(rig.organ().setup.at(Setting(Page::kTagAntiphonal))));
    // Showing a report sends nothing back.
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(SetupView, ReportsForControlsTheModelLacksAreIgnored) {
    SetupRig rig(Model(0x6B, 0x00));  // layout 23: no antiphonal setting, no output delays
    Page& page = rig.page();
    rig.console->link().Feed(std::vector<uint8_t>{0xF0, M, 0x2F, 0x7A, 0x04, 0xF7});
    rig.console->link().Feed(std::vector<uint8_t>{0xF0, M, 0x2F, 0x3C, 0x03, 0x11, 0xF7});
    EXPECT_EQ(page.antiphonal.GetValue(), 0.0f);
    EXPECT_EQ(page.antiphonal.GetMax(), 9.0f);
    EXPECT_EQ(page.outputDelay[2].GetValue(), 0.0f);
    EXPECT_EQ(page.background, &page.alternativeBackground);
}

TEST(SetupView, StatusLineNamesTheSettingUnderThePointer) {
    SetupRig rig;
    Page& page = rig.page();
    const gfx::Rect knob = page.tremulantDepth[1].GetRect();
    page.tremulantDepth[1].SetValue(12);
    rig.host.events->OnMouseMove(0, page.GetLeft() + knob.left + 13, page.GetTop() + knob.top + 14);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "Tremulant Depth");
    EXPECT_EQ(rig.main().StatusValue().GetText(), rig.organ().sections[1].name + ": 12");
    const gfx::Rect sw = page.masterDelay.GetRect();
    page.masterDelay.SetValue(0);
    rig.host.events->OnMouseMove(0, page.GetLeft() + sw.left + 5, page.GetTop() + sw.top + 5);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "Ext.Out ALL");
    EXPECT_EQ(rig.main().StatusValue().GetText(), "Delay:off");
}

// Ending the link empties the view and forgets the organ's values; the next organ's view
// starts from the initial values, not from the last organ's.
TEST(SetupView, UnlinkingEmptiesTheViewAndForgetsTheValues) {
    SetupRig rig;
    Page& page = rig.page();
    ASSERT_FALSE(page.children.empty());
    rig.main().LinkSwitch().SetValue(0);
    EXPECT_TRUE(page.children.empty());
    EXPECT_EQ(page.GetLayoutIndex(), Page::kNoLayout);
    for (int tag = Page::kFirstTag; tag <= Page::kTagLast; ++tag) {
        auto p = FindSetupParam(tag);
        if (!p || p->kind == SetupControlKind::TextLabel) continue;
        EXPECT_EQ(page.GetControl(tag)->GetValue(), float(p->initial)) << tag;
    }
    for (int j = 0; j < 4; ++j) EXPECT_EQ(page.GetSectionName(j), "");
    // Not linked: a commit sends nothing.
    rig.Sent();
    rig.console->setupPage().OnChildCommit(Page::kTagReverbType);
    EXPECT_TRUE(rig.Sent().empty());
}

}  // namespace
}  // namespace harmovel::test
