/*
 * Checks the rules that bound a voice's router and key range values and decide what a commit
 * sends. The limit functions return the allowed range together with the value moved into it, or
 * nothing for an unknown windchest. The commit tests tie two views together: which fields a change
 * carries, and which messages go out, in order. The last test turns a drawing tool and two columns
 * into the part of a compensation curve to send.
 */
#include "model/rules.h"

#include <gtest/gtest.h>

namespace harmovel {
namespace {

// Each expected row reads lowest, highest, step, resulting width and a flag. Windchests 4 and 5
// allow 1 to 15 in steps of 1, the others tested 3 to 15 in steps of 2. The width is only clamped:
// 1 becomes 3 and 20 becomes 15 on a stepped windchest.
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

// The centre keeps the band inside 1 to 15: the lowest is (width + 1) / 2 in whole numbers and the
// highest is 16 minus that. Width 9 gives 5 to 11, and width 15 leaves only 8, so a centre of 3
// moves to 8. Windchests 4 and 5 ignore the width: 4 pins the centre to 1, 5 allows the full
// range.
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

// The order matters only when the bounds are crossed: 5 in 9..7 is first lowered to at most 7,
// then raised to 9. The other order would end at 7, and std::clamp does not define this case.
TEST(ClampToRange, UpperFirstThenLower) {
    EXPECT_EQ(ClampToRange(5, 1, 10), 5);
    EXPECT_EQ(ClampToRange(12, 1, 10), 10);
    EXPECT_EQ(ClampToRange(-3, 1, 10), 1);
    EXPECT_EQ(ClampToRange(5, 9, 7), 9);  // an empty range ends at its minimum
}

// The bound being changed gives way and the other stays put: with {70, 60}, a changed low drops to
// 60, a changed high rises to 70. A field that is no key range bound leaves even a crossed pair as
// it is.
TEST(KeyRangeRule, BoundsNeverCross) {
    struct Case {
        VoiceField changed;
        KeyRange in, out;
    } cases[] = {
        {kKeyRangeLow, {70, 60}, {60, 60}},   {kKeyRangeLow, {40, 60}, {40, 60}},
        {kKeyRangeUp, {70, 60}, {70, 70}},    {kKeyRangeUp, {30, 101}, {30, 101}},
        {kKeyRangeLow, {60, 60}, {60, 60}},   {kAttack, {70, 60}, {70, 60}},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyKeyRangeRule(c.changed, c.in), c.out) << int(c.changed);
}

TEST(VoiceFieldRules, CodesTypesAndCommits) {
    EXPECT_EQ(VoiceFieldCode(kVolume), 'v');
    EXPECT_EQ(VoiceFieldCode(kKeyRangeUp), '0');
    EXPECT_EQ(CompCurveCode(CompCurve::kPitch), '2');
    EXPECT_TRUE(VoiceFieldShown(kPan, 0));
    EXPECT_FALSE(VoiceFieldShown(kPan, 1));
    EXPECT_TRUE(VoiceFieldShown(kVolume, 12));
    EXPECT_FALSE(VoiceFieldShown(kRanks, 9));
    EXPECT_FALSE(VoiceFieldShown(kVolume, -1));
    using S = VoiceSend;
    // Key range and curve messages carry 0 in place of a field code; only Parameter messages name
    // their field.
    EXPECT_EQ(VoiceCommitPlan(kKeyRangeLow), (std::vector<VoiceSend>{{S::KeyRange, 0}}));
    EXPECT_EQ(VoiceCommitPlan(kRouterCenter), (std::vector<VoiceSend>{{S::Parameter, ':'}, {S::Parameter, '9'}}));
    EXPECT_EQ(VoiceCommitPlan(kNoise), (std::vector<VoiceSend>{{S::Parameter, ';'}}));
    EXPECT_EQ(VoiceCommitPlan(CompCurve::kLevel), (std::vector<VoiceSend>{{S::LevelComp, 0}}));
}

// A commit carries its own field, alone unless it is tied to others; what it sends follows.
TEST(VoiceFieldRules, CommitsCarryTheirFieldAndWhatIsTiedToIt) {
    using F = std::vector<VoiceField>;
    auto fields = [](VoiceField f) {
        auto s = VoiceCommitFields(f);
        return F(s.begin(), s.end());
    };
    EXPECT_EQ(fields(kKeyRangeLow), (F{kKeyRangeLow, kKeyRangeUp}));
    EXPECT_EQ(fields(kKeyRangeUp), (F{kKeyRangeLow, kKeyRangeUp}));
    // The ties follow the limits: the windchest bounds the width and the width bounds the centre,
    // so a new windchest carries both along. A new width or centre does not send the windchest
    // again.
    EXPECT_EQ(fields(kWindchest), (F{kWindchest, kRouterWidth, kRouterCenter}));
    EXPECT_EQ(fields(kRouterWidth), (F{kRouterWidth, kRouterCenter}));
    EXPECT_EQ(fields(kRouterCenter), (F{kRouterWidth, kRouterCenter}));
    // A field that becomes tied to others has to leave this list, since each one here must commit
    // alone, as one Parameter message with its own code.
    for (VoiceField f : {kVolume, kAttack, kRelease, kPan, kHighRescale, kLowRescale, kColorGain,
                         kColorCutOff, kNoise, kDetune, kHarmonicBase, kRanks, kFrequencySkew}) {
        EXPECT_EQ(fields(f), F{f}) << int(f);
        EXPECT_EQ(VoiceCommitPlan(f), (std::vector<VoiceSend>{{VoiceSend::Parameter, VoiceFieldCode(f)}}))
            << int(f);
    }
    using S = VoiceSend;
    EXPECT_EQ(VoiceCommitPlan(kWindchest),
              (std::vector<VoiceSend>{{S::Parameter, '8'}, {S::Parameter, ':'}, {S::Parameter, '9'}}));
    // Two fields are carried, but both bounds travel in a single message.
    EXPECT_EQ(VoiceCommitPlan(kKeyRangeUp), (std::vector<VoiceSend>{{S::KeyRange, 0}}));
}

// A range is a first column and a count with both ends included, so columns 9 to 12 give 12 - 9 +
// 1 = 4. Tool 1 ignores the anchor and sends one column. Tools 3 and 4 start at the lower column
// whichever way the line was drawn. Tools 7 to 11 and 14 send all 72 columns, and the remaining
// ones tested send nothing.
TEST(CompCommitRange, ByTool) {
    struct Case {
        int tool, current, anchor;
        std::optional<CompRange> range;
    } cases[] = {
        {1, 12, 3, CompRange{12, 1}},
        // A freehand stroke from column 9 to 12, and one within column 71.
        {2, 12, 9, CompRange{9, 4}},
        {2, 71, 71, CompRange{71, 1}},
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
