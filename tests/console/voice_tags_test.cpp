/*
 * Pins down the lookup tables behind the voice controls. FindVoiceControl turns a tag number into
 * a field and a one-character code, or null for a tag without a control. VoiceControlShown
 * answers, for a tag and a voice type, whether that control appears. The expected values are
 * written out in full, so a change to a table must be repeated here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/parameter_tags.h"

namespace harmovel {
namespace {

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
    // Tag 28 has a code but an empty field, so code using the field has to test it first.
    EXPECT_FALSE(FindVoiceControl(28)->field.has_value());
    EXPECT_EQ(FindVoiceControl(28)->code, '1');
    EXPECT_EQ(FindVoiceControl(29)->code, '2');
    // These tags border the used ranges 28-29, 37-51 and 54-56, or fill the gap between them.
    for (int tag : {27, 30, 36, 52, 53, 57}) EXPECT_EQ(FindVoiceControl(tag), nullptr) << tag;
    // The 18 rows above plus tags 28 and 29.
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
    // For example, tag 41 has "111110111", so it is hidden for type 5 alone.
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

}  // namespace
}  // namespace harmovel
