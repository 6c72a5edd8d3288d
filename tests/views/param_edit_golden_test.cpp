// The Param EDIT page with the program's own pictures and fonts, for a few voices, compared
// exactly with tests/golden/param_edit_*.png (HV_UPDATE_GOLDEN=1 rewrites them on purpose).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "gfx/blit.h"
#include "model/format.h"
#include "resources/backgrounds.h"
#include "resources/fonts.h"
#include "resources/pictures.h"
#include "resources/pictures_install.h"
#include "support/golden.h"
#include "support/recording_owner.h"
#include "views/param_edit_page.h"

namespace harmovel {
namespace {

using Page = CParamEditPage;

using P = resources::Picture;
constexpr P kPageKnobs[] = {P::kLargeKnob, P::kSmallKnob};
constexpr P kPagePictures[] = {P::kLargeKnob,         P::kSmallKnob,       P::kParamLeftType8,
                               P::kParamLeftType5,    P::kParamLeftType6,  P::kParamLeftType7,
                               P::kParamLeftType0,    P::kParamRightPlain, P::kParamRightAntiphonal,
                               P::kParamLeftTypes1To4};

// Painted once per run; installed again for every test, as other suites of this program put
// sheets of their own under the same numbers.
const std::map<int, gfx::Surface>& PaintedSheets() {
    static const std::map<int, gfx::Surface> sheets = [] {
        std::map<int, gfx::Surface> s;
        for (P knob : kPageKnobs)
            s[resources::Number(knob)] = resources::PaintControlPicture(resources::Number(knob));
        for (auto& [picture, paint] : resources::BackgroundPictureJobs())
            if (std::find(std::begin(kPagePictures), std::end(kPagePictures), picture) !=
                std::end(kPagePictures))
                s[resources::Number(picture)] = paint();
        return s;
    }();
    return sheets;
}

class ParamEditGoldenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(resources::RegisterFonts());
        ASSERT_EQ(PaintedSheets().size(), std::size(kPagePictures));
        for (const auto& [number, sheet] : PaintedSheets())
            resources::RegisterPictureForTest(number, sheet);
        page.Create(&window, nullptr, Page::kRect, Page::kZ);
        window.AddPage(&page);
    }
    gfx::Surface Shot() {
        window.RepaintRect(Page::kRect);
        gfx::Surface shot(Page::kRect.width(), Page::kRect.height());
        gfx::CopyOpaque(shot, {0, 0}, window.screen, Page::kRect);
        return shot;
    }
    static VoiceEntry Voice(int type) {
        VoiceEntry v = MakeAnnouncedVoice();
        std::strcpy(v.name, "Golden");
        v.voiceType = uint8_t(type);
        return v;
    }

    test::RecordingOwner window;
    Page page;
};

TEST_F(ParamEditGoldenTest, AtStartUp) {
    EXPECT_TRUE(test::MatchesGolden(Shot(), "param_edit_start"));
}

// Harmonic base and ranks, a slope to the right over a band of nine outputs, four zones.
TEST_F(ParamEditGoldenTest, TypeSixVoice) {
    VoiceEntry v = Voice(6);
    v.volume = 68;
    v.attack = 2;
    v.release = 6;
    v.colorGain = 66;
    v.harmonicBase = 2;
    v.ranks = 4;
    v.keyRangeLow = 36;
    v.keyRangeUp = 96;
    v.lowRescale = 60;
    v.highRescale = 70;
    v.windchest = 2;
    v.routerWidth = 9;
    v.routerCenter = 7;
    page.LoadVoice(v);
    page.ShowSplitLine(4, ZoneLabelRow(4, false));
    EXPECT_TRUE(test::MatchesGolden(Shot(), "param_edit_type6"));
}

// An organ without antiphonal outputs; two spikes for the C and C# sides; eight zones.
TEST_F(ParamEditGoldenTest, TypeEightVoiceWithoutAntiphonalOutputs) {
    page.SetAntiphonalOutputs(false);
    VoiceEntry v = Voice(8);
    v.volume = 60;
    v.attack = 6;
    v.release = 1;
    v.colorGain = 61;
    v.noise = 66;
    v.detune = 70;
    v.keyRangeLow = 30;
    v.keyRangeUp = 101;
    v.lowRescale = 56;
    v.highRescale = 56;
    v.windchest = 5;
    v.routerWidth = 3;
    v.routerCenter = 12;
    page.LoadVoice(v);
    page.ShowSplitLine(8, ZoneLabelRow(8, false));
    EXPECT_TRUE(test::MatchesGolden(Shot(), "param_edit_type8"));
}

// Frequency skew without release; a valley round output 5.
TEST_F(ParamEditGoldenTest, TypeFiveVoice) {
    VoiceEntry v = Voice(5);
    v.volume = 64;
    v.attack = 8;
    v.colorGain = 68;
    v.noise = 60;
    v.frequencySkew = 5;
    v.keyRangeLow = 48;
    v.keyRangeUp = 84;
    v.lowRescale = 70;
    v.highRescale = 62;
    v.windchest = 1;
    v.routerWidth = 7;
    v.routerCenter = 5;
    page.LoadVoice(v);
    EXPECT_TRUE(test::MatchesGolden(Shot(), "param_edit_type5"));
}

}  // namespace
}  // namespace harmovel
