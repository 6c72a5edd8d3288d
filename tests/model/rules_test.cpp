#include "model/rules.h"

#include <gtest/gtest.h>

namespace harmovel {
namespace {

TEST(RouterWidthLimits, ByWindchest) {
    struct Case {
        int windchest, width;
        WidthLimits limits;
    } cases[] = {
        // From 5 to 0 with width 4: the band mode keeps 4 (no step snapping).
        {0, 4, {3, 15, 2, 4, true}},   {3, 1, {3, 15, 2, 3, true}},  {6, 15, {3, 15, 2, 15, true}},
        {7, 20, {3, 15, 2, 15, true}}, {4, 1, {1, 15, 1, 1, false}}, {5, 0, {1, 15, 1, 1, false}},
        {5, 9, {1, 15, 1, 9, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RouterWidthLimits(c.windchest, c.width), c.limits)
            << c.windchest << "/" << c.width;
    EXPECT_FALSE(RouterWidthLimits(8, 5));
    EXPECT_FALSE(RouterWidthLimits(-1, 5));
}

TEST(RouterCenterLimits, ByWindchestAndWidth) {
    struct Case {
        int windchest, width, center;
        CenterLimits limits;
    } cases[] = {
        {0, 4, 8, {2, 14, 8}},
        {0, 4, 1, {2, 14, 2}},
        {2, 3, 15, {2, 14, 14}},
        {1, 1, 1, {1, 15, 1}},
        {6, 15, 3, {8, 8, 8}},
        {7, 9, 8, {5, 11, 8}},
        {4, 9, 7, {1, 1, 1}},
        {5, 9, 12, {1, 15, 12}},
        // A width of 0 (never set) keeps the full range.
        {3, 0, 5, {1, 15, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RouterCenterLimits(c.windchest, c.width, c.center), c.limits)
            << c.windchest << "/" << c.width << "/" << c.center;
    EXPECT_FALSE(RouterCenterLimits(8, 5, 5));
}

TEST(ClampToRange, UpperFirstThenLower) {
    EXPECT_EQ(ClampToRange(5, 1, 10), 5);
    EXPECT_EQ(ClampToRange(12, 1, 10), 10);
    EXPECT_EQ(ClampToRange(-3, 1, 10), 1);
    EXPECT_EQ(ClampToRange(5, 9, 7), 9);  // an empty range ends at its minimum
}

TEST(KeyRangeRule, BoundsNeverCross) {
    struct Case {
        int tag;
        KeyRange in, out;
    } cases[] = {
        {38, {70, 60}, {60, 60}},   {38, {40, 60}, {40, 60}}, {39, {70, 60}, {70, 70}},
        {39, {30, 101}, {30, 101}}, {38, {60, 60}, {60, 60}}, {40, {70, 60}, {70, 60}},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyKeyRangeRule(c.tag, c.in), c.out) << c.tag;
}

TEST(VoiceControls, FieldsAndCodes) {
    struct Case {
        int tag;
        VoiceField field;
        char code;
    } cases[] = {
        {37, kVolume, 'v'},        {38, kKeyRangeLow, '0'},  {39, kKeyRangeUp, '0'},
        {40, kAttack, '4'},        {41, kRelease, '5'},      {42, kColorGain, 'D'},
        {43, kColorCutOff, 'E'},   {44, kPan, '3'},          {45, kNoise, ';'},
        {46, kDetune, '?'},        {47, kHarmonicBase, '='}, {48, kRanks, '>'},
        {49, kFrequencySkew, '<'}, {50, kHighRescale, '7'},  {51, kLowRescale, '6'},
        {54, kWindchest, '8'},     {55, kRouterWidth, ':'},  {56, kRouterCenter, '9'},
    };
    for (const Case& c : cases) {
        const VoiceControl* vc = FindVoiceControl(c.tag);
        ASSERT_NE(vc, nullptr) << c.tag;
        EXPECT_EQ(vc->field, c.field) << c.tag;
        EXPECT_EQ(vc->code, c.code) << c.tag;
    }
    EXPECT_FALSE(FindVoiceControl(28)->field.has_value());
    EXPECT_EQ(FindVoiceControl(28)->code, '1');
    EXPECT_EQ(FindVoiceControl(29)->code, '2');
    for (int tag : {27, 30, 36, 52, 53, 57}) EXPECT_EQ(FindVoiceControl(tag), nullptr) << tag;
    EXPECT_EQ(VoiceControls().size(), 20u);
}

TEST(VoiceControls, ShownPerVoiceType) {
    struct Case {
        int tag;
        const char* types;  // '1' at position t = shown for voice type t (0..8)
    } cases[] = {
        {28, "111111111"}, {37, "111111111"}, {38, "011111111"}, {39, "011111111"},
        {40, "111111111"}, {41, "111110111"}, {42, "111111111"}, {43, "100000000"},
        {44, "100000000"}, {45, "011111001"}, {46, "000000001"}, {47, "000000100"},
        {48, "000000110"}, {49, "000001000"}, {50, "111111111"}, {54, "111111111"},
        {56, "111111111"},
    };
    for (const Case& c : cases)
        for (int t = 0; t <= 8; ++t)
            EXPECT_EQ(VoiceControlShown(c.tag, t), c.types[t] == '1') << c.tag << " type " << t;
    // Above 8 only the common controls remain.
    EXPECT_TRUE(VoiceControlShown(37, 9));
    EXPECT_TRUE(VoiceControlShown(55, 12));
    EXPECT_FALSE(VoiceControlShown(41, 9));
    EXPECT_FALSE(VoiceControlShown(38, 9));
    EXPECT_FALSE(VoiceControlShown(52, 0));
}

TEST(VoiceCommitPlan, MessagesPerTag) {
    using S = VoiceSend;
    struct Case {
        int tag;
        std::vector<VoiceSend> plan;
    } cases[] = {
        {37, {{S::Parameter, 'v'}}},
        {40, {{S::Parameter, '4'}}},
        {43, {{S::Parameter, 'E'}}},
        {49, {{S::Parameter, '<'}}},
        {51, {{S::Parameter, '6'}}},
        {38, {{S::KeyRange, 0}}},
        {39, {{S::KeyRange, 0}}},
        {54, {{S::Parameter, '8'}, {S::Parameter, ':'}, {S::Parameter, '9'}}},
        {55, {{S::Parameter, ':'}, {S::Parameter, '9'}}},
        {56, {{S::Parameter, ':'}, {S::Parameter, '9'}}},
        {28, {{S::LevelComp, 0}}},
        {29, {{S::PitchComp, 0}}},
        {52, {}},
        {53, {}},
        {59, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(VoiceCommitPlan(c.tag), c.plan) << c.tag;
}

TEST(CompCommitRange, ByTool) {
    struct Case {
        int tool, current, anchor;
        std::optional<CompRange> range;
    } cases[] = {
        {1, 12, 3, CompRange{12, 1}},
        {2, 71, 0, CompRange{71, 1}},
        // A line drawn from column 40 back to 10: 31 values from column 10 (note 40).
        {3, 10, 40, CompRange{10, 31}},
        {4, 40, 10, CompRange{10, 31}},
        {5, 7, 7, CompRange{7, 1}},
        {7, 5, 9, CompRange{0, 72}},
        {8, 5, 9, CompRange{0, 72}},
        {9, 0, 0, CompRange{0, 72}},
        {10, 0, 0, CompRange{0, 72}},
        {11, 0, 0, CompRange{0, 72}},
        {14, 3, 3, CompRange{0, 72}},
        {0, 3, 3, std::nullopt},
        {6, 3, 3, std::nullopt},
        {12, 3, 3, std::nullopt},
        {13, 3, 3, std::nullopt},
        {15, 3, 3, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompCommitRange(c.tool, c.current, c.anchor), c.range) << "tool " << c.tool;
}

}  // namespace
}  // namespace harmovel
