// The Param EDIT view inside the window, linked to the simulated organ: what its knobs send,
// what the organ's reports show on them, and what reaches the voice records when the
// selection moves on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "comm/messages.h"
#include "console/console.h"
#include "model/format.h"
#include "model/rules.h"
#include "support/console_rig.h"
#include "views/main_page.h"
#include "views/param_edit_page.h"
#include "views/stops_map_page.h"

namespace harmovel::test {
namespace {

constexpr uint8_t M = kDefaultManufacturerId;
using P = CParamEditPage;

struct LinkedRig : Rig {
    explicit LinkedRig(const sim::SimConfig& c = Model(0x61, 0x00)) : Rig(c) {
        Link();
        EXPECT_TRUE(console->link().linked());
        Sent();
    }
    P& page() { return console->paramEditPage(); }
    CKnob& K(int tag) { return *page().Knob(tag); }
    VoiceEntry& selected() { return *console->link().selectedVoice(); }
    void Organ(std::vector<uint8_t> bytes) { console->link().Feed(bytes); }
    // The window point of a knob's turning centre, moved by (dx, dy).
    gfx::Point OnKnob(int tag, int dx, int dy) {
        const CKnob& k = K(tag);
        const int half = k.GetImage()->GetFrameWidth() / 2;
        return {page().GetLeft() + k.GetLeft() + half + dx,
                page().GetTop() + k.GetTop() + half + dy};
    }
    // A press and drag through the window, as the platform delivers it.
    void Drag(std::vector<gfx::Point> path) {
        console->OnLButtonDown(platform::kMouseLeft, path.front().x, path.front().y);
        for (size_t i = 1; i < path.size(); ++i)
            console->OnMouseMove(platform::kMouseLeft, path[i].x, path[i].y);
        console->OnLButtonUp(0, path.back().x, path.back().y);
    }
    Bytes Parameter(uint8_t code, int value) {
        const VoiceEntry& v = selected();
        return BuildVoiceParameter(M, v.channel, code, v.voiceIdHigh, v.voiceIdLow, uint8_t(value));
    }
    // Selects the voice of a stop tab; false when it has none or cannot be selected.
    bool Select(const VoiceEntry& v) {
        CStopsMapPage& map = console->stopsMapPage();
        const int i = map.IndexOfStopTab(map.FindStopTab(v.stopNumber));
        if (i < 0) return false;
        console->SelectStopIndex(i);
        return console->link().selectedVoice() == &v;
    }
    // A voice with a stop tab other than the selected one.
    VoiceEntry* OtherVoice() {
        for (Section& s : console->link().organ()->sections)
            for (VoiceEntry& v : s.voices)
                if (!v.isFree() && &v != &selected() &&
                    console->stopsMapPage().FindStopTab(v.stopNumber) &&
                    console->stopsMapPage().FindStopTab(v.stopNumber)->IsEnabled())
                    return &v;
        return nullptr;
    }
};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(ConsoleParamEdit, EveryKnobsCommitSendsItsParameterForTheSelectedVoice) {
    LinkedRig rig;
    const VoiceEntry& v = rig.selected();
    struct Case {
        int tag;
        float value;
    } cases[] = {
        {37, 60}, {40, 3}, {41, 7}, {42, 61}, {43, 50}, {44, 5},  {45, 66}, {46, 70},
        {47, 2},  {48, 4}, {49, 6}, {50, 70}, {51, 58}, {38, 40}, {39, 90}, {54, 2},
        {55, 5},  {56, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        rig.K(c.tag).SetValue(c.value);
        ASSERT_EQ(rig.K(c.tag).GetValue(), c.value);
        rig.console->paramEditPage().OnChildCommit(c.tag);
        const int low = int(rig.K(38).GetValue()), up = int(rig.K(39).GetValue());
        const int width = int(rig.K(55).GetValue()), centre = int(rig.K(56).GetValue());
        Bytes expected;
        switch (c.tag) {
            case 38:
            case 39: expected = BuildKeyRange(M, v.channel, v.voiceIdHigh, v.voiceIdLow, uint8_t(low), uint8_t(up)); break;
            case 54: expected = Concat({rig.Parameter('8', int(c.value)), rig.Parameter(':', width), rig.Parameter('9', centre)}); break;
            case 55:
            case 56: expected = Concat({rig.Parameter(':', width), rig.Parameter('9', centre)}); break;
            default:
                expected = rig.Parameter(uint8_t(VoiceFieldCode(FindParamKnob(c.tag)->field)), int(c.value));
                break;
        }
        EXPECT_EQ(rig.Sent(), expected);
    }
    // The displays and the split line commit nothing.
    for (int tag : {52, 53, 57}) {
        rig.console->paramEditPage().OnChildCommit(tag);
        EXPECT_TRUE(rig.Sent().empty()) << tag;
    }
}

TEST(ConsoleParamEdit, DraggingTheVolumeKnobSendsEachValueItPassesAndShowsIt) {
    LinkedRig rig;
    ASSERT_EQ(rig.console->view(), CMainPage::kViewParamEdit);
    // Straight up is the middle of 56..70; down right, next to the gap, the top.
    rig.Drag({rig.OnKnob(37, 0, -12), rig.OnKnob(37, 10, 9)});
    EXPECT_EQ(rig.K(37).GetValue(), 70.0f);
    EXPECT_EQ(rig.Sent(), Concat({rig.Parameter(0x76, 63), rig.Parameter(0x76, 70)}));
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "VOICE Parameters");
    EXPECT_EQ(rig.main().StatusValue().GetText(), "Volume:  6");
    // The window shows the knob at its last frame.
    EXPECT_EQ(rig.K(37).lastFrame, 64);
}

TEST(ConsoleParamEdit, NotLinkedNothingGoesOutButTheTurnReachesTheRecord) {
    LinkedRig rig;
    VoiceEntry& first = rig.selected();
    VoiceEntry* other = rig.OtherVoice();
    ASSERT_NE(other, nullptr);
    rig.console->link().ClearLinked();
    rig.Drag({rig.OnKnob(37, 0, -12), rig.OnKnob(37, -9, 10)});   // down left, in the gap: 56
    EXPECT_EQ(rig.K(37).GetValue(), 56.0f);
    EXPECT_TRUE(rig.Sent().empty());
    ASSERT_TRUE(rig.Select(*other));
    EXPECT_EQ(first.volume, 56);
    ASSERT_TRUE(rig.Select(first));
    EXPECT_EQ(rig.K(37).GetValue(), 56.0f);
}

// An organ (or a file) may hold bytes the knobs can only show clamped or requantised: moving
// the selection past such a voice leaves its record exactly as it was.
TEST(ConsoleParamEdit, SelectingPastAVoiceLeavesTheBytesNobodyTurned) {
    LinkedRig rig;
    VoiceEntry& first = rig.selected();
    VoiceEntry* odd = rig.OtherVoice();
    ASSERT_NE(odd, nullptr);
    odd->volume = 90;
    odd->colorGain = 99;
    odd->attack = 20;
    odd->windchest = 0;
    odd->routerWidth = 4;    // an even band: shown as 3
    odd->routerCenter = 0;
    odd->keyRangeLow = 100;  // above the up bound
    odd->keyRangeUp = 40;
    odd->lowRescale = 0;
    odd->colorCutOff = 127;
    odd->reserved[0] = 0x5A;
    const VoiceEntry before = *odd;
    ASSERT_TRUE(rig.Select(*odd));
    EXPECT_EQ(rig.K(37).GetValue(), 70.0f);
    EXPECT_EQ(rig.K(55).GetValue(), 3.0f);
    ASSERT_TRUE(rig.Select(first));
    EXPECT_EQ(std::memcmp(odd, &before, sizeof before), 0);

    // Turned by the user, the knob's value goes in; the others stay.
    ASSERT_TRUE(rig.Select(*odd));
    rig.Drag({rig.OnKnob(37, 0, -12)});
    ASSERT_TRUE(rig.Select(first));
    EXPECT_EQ(odd->volume, 63);
    VoiceEntry expected = before;
    expected.volume = 63;
    EXPECT_EQ(std::memcmp(odd, &expected, sizeof expected), 0);
}

TEST(ConsoleParamEdit, AVoiceOfEachTypeShowsItsKnobsAndValues) {
    LinkedRig rig;
    std::vector<int> typesSeen;
    for (Section& s : rig.console->link().organ()->sections)
        for (VoiceEntry& v : s.voices) {
            if (v.isFree() || !rig.Select(v)) continue;
            SCOPED_TRACE(FieldText(v.name));
            typesSeen.push_back(v.voiceType);
            EXPECT_EQ(rig.page().voiceType, v.voiceType);
            for (const ParamKnob& k : ParamKnobs()) {
                const CKnob& knob = rig.K(k.tag);
                EXPECT_EQ(rig.page().Contains(&knob), VoiceFieldShown(k.field, v.voiceType)) << k.tag;
                const float byte = VoiceFieldValue(v, k.field);
                if (VoiceFieldShown(k.field, v.voiceType) && byte >= knob.GetMin() && byte <= knob.GetMax() &&
                    k.field != kRouterWidth && k.field != kRouterCenter) {
                    EXPECT_EQ(knob.GetValue(), byte) << k.tag;
                }
            }
        }
    EXPECT_GT(typesSeen.size(), 3u);
}

TEST(ConsoleParamEdit, OrganReportsShowOnTheKnobsOfTheSelectedVoice) {
    LinkedRig rig;
    VoiceEntry& v = rig.selected();
    const uint8_t address = uint8_t(0x20 + v.channel);
    // A key range above the one shown: both bounds arrive, neither is refused.
    rig.Organ({0xF0, M, address, 0x30, v.voiceIdHigh, v.voiceIdLow, 30, 60, 0xF7});
    rig.Organ({0xF0, M, address, 0x30, v.voiceIdHigh, v.voiceIdLow, 80, 90, 0xF7});
    EXPECT_EQ(v.keyRangeLow, 80);
    EXPECT_EQ(rig.K(38).GetValue(), 80.0f);
    EXPECT_EQ(rig.K(39).GetValue(), 90.0f);
    // The windchest: the router knobs follow its mode.
    rig.Organ({0xF0, M, address, 0x38, v.voiceIdHigh, v.voiceIdLow, 4, 0xF7});
    EXPECT_EQ(rig.K(54).GetValue(), 4.0f);
    EXPECT_EQ(rig.K(56).GetMax(), 1.0f);
    // A volume the knob cannot show stays in the record, also after a turn before it.
    rig.Sent();
    rig.Drag({rig.OnKnob(37, 0, -12)});
    EXPECT_EQ(rig.Sent(), rig.Parameter(0x76, 63));
    rig.Organ({0xF0, M, address, 0x76, v.voiceIdHigh, v.voiceIdLow, 100, 0xF7});
    EXPECT_EQ(rig.K(37).GetValue(), 70.0f);
    VoiceEntry* other = rig.OtherVoice();
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(rig.Select(*other));
    EXPECT_EQ(v.volume, 100);
}

TEST(ConsoleParamEdit, StatusLineFollowsTheKeyRangeAndRouterKnobs) {
    LinkedRig rig;
    CMainPage& main = rig.main();
    rig.K(54).SetValue(4);
    EXPECT_EQ(main.StatusCaption().GetText(), "VOICE Ext.Outs Router");
    EXPECT_EQ(main.StatusValue().GetText(), "Windchest: " + std::string(WindchestGlyphs(4)));
    rig.K(55).SetValue(9);
    EXPECT_EQ(main.StatusValue().GetText(), "Position:  9");
    rig.K(54).SetValue(5);
    rig.K(56).SetValue(12);
    EXPECT_EQ(main.StatusValue().GetText(), "C:  9    C#: 12");
    rig.K(39).SetValue(72);
    rig.K(38).SetValue(48);
    EXPECT_EQ(main.StatusCaption().GetText(), "VOICE Parameters");
    EXPECT_EQ(main.StatusValue().GetText(), "Key Range Low:C3   Up:C5 ");
    rig.K(51).SetValue(60);
    EXPECT_EQ(main.StatusValue().GetText(), "Low: -4");
    // Volume and the other knobs follow the pointer only.
    rig.K(37).SetValue(58);
    EXPECT_EQ(main.StatusValue().GetText(), "Low: -4");
}

// The longest row of pixels of a colour in a label of the main page, as the screen shows it.
int LongestRun(LinkedRig& rig, const CWidget& label, gfx::Colour colour) {
    const gfx::Rect r = label.GetRect().Offset(rig.main().GetLeft(), rig.main().GetTop());
    int longest = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        int run = 0;
        for (int x = r.left; x < r.right; ++x) {
            run = rig.host.ScreenPixel(x, y) == colour ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The status line draws the windchest symbols, pipes on a chest bar that runs under all of
// them, for the windchest knob and for a voice name that holds such a code.
TEST(ConsoleParamEdit, TheStatusLineDrawsTheWindchestSymbols) {
    constexpr gfx::Colour kStatusColour = 0x0e3430;
    constexpr int kCell = 8;   // the status line's face has cells of 8 pixels
    LinkedRig rig;
    CMainPage& main = rig.main();
    for (int windchest = 0; windchest <= int(rig.K(54).GetMax()); ++windchest) {
        rig.K(54).SetValue(float(windchest));
        ASSERT_EQ(main.StatusValue().GetText(), "Windchest: " + std::string(WindchestGlyphs(windchest)));
        const int symbols = windchest == 4 ? 1 : 2;
        EXPECT_GE(LongestRun(rig, main.StatusValue(), kStatusColour), symbols * kCell) << windchest;
    }

    // A voice whose name ends in such a code: the status line's caption shows the symbol.
    VoiceEntry* other = rig.OtherVoice();
    ASSERT_NE(other, nullptr);
    const std::string plain = FieldText(other->name);
    SetTextField(other->name, plain.substr(0, 10) + " \xC0");
    ASSERT_TRUE(rig.Select(*other));
    rig.console->OnChildHover(CMainPage::kTagStopNumber, 0, 0, 0);
    ASSERT_EQ(main.StatusCaption().GetText(), FieldText(other->name));
    EXPECT_GE(LongestRun(rig, main.StatusCaption(), kStatusColour), kCell);
}

TEST(ConsoleParamEdit, TheModelsOutputsChooseTheRouterPictureAndModes) {
    struct Case {
        uint8_t high, low;
        resources::Picture picture;
        float lastMode;
    } cases[] = {{0x61, 0x00, resources::Picture::kParamRightAntiphonal, 7},
                 {0x70, 0x00, resources::Picture::kParamRightPlain, 5},
                 {0x6B, 0x00, resources::Picture::kParamRightPlain, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.high) << int(c.low));
        LinkedRig rig(Model(c.high, c.low));
        EXPECT_EQ(rig.page().RightPicture().GetImage(), rig.page().PictureBitmap(c.picture));
        EXPECT_EQ(rig.K(54).GetMax(), c.lastMode);
    }
}

}  // namespace
}  // namespace harmovel::test
