/*
 * Checks the tables and rules that tie numbered Setup controls to a model's options block, to the
 * order of stored values and to the messages exchanged with the organ. The tests go from which
 * tags exist for a block, through the order in which their values are stored, to each tag's kind,
 * range and message, and end with the section rules for commits and reports. Four written-out
 * blocks and an empty one feed the layout-dependent tests. The tests share just these constants
 * and two small helpers, so they can run in any order.
 */
#include "console/parameter_tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace harmovel {
namespace {

// Options blocks of the model table, written out here so the test stands on its own.
constexpr LayoutOptions kLayout0 = {{0x00, 0x01, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05,
                                     0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x00, 0x00,
                                     0x04, 0x04, 0x00, 0x0F, 0x1F, 0x01, 0x01, 0x00}};
// In bytes 2 to 13, counted from 0, bit 0 goes with an output's fader 102 + k, bit 1 with its knob
// 114 + k and bit 2 with its five bars from 127 + 5 * (k - 1). The 0x07 here gives output 1 the
// knob 115, which the 0x05 of layout 0 lacks.
constexpr LayoutOptions kLayout2 = {{0x00, 0x03, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07,
                                     0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x00, 0x00,
                                     0x0E, 0x0E, 0x0F, 0x0F, 0x1F, 0x01, 0x01, 0x00}};
// Bytes 2 to 5 are set, so outputs 1 to 4 have controls: tag 146, the last bar of output 4, exists
// and 147 does not. The 0x06 in bytes 16 and 17 has bits 1 and 2 set, matching tags 69, 70 and 73,
// 74.
constexpr LayoutOptions kLayout14 = {{0x00, 0x03, 0x07, 0x07, 0x07, 0x07, 0x00, 0x00,
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0x06, 0x06, 0x07, 0x07, 0x1F, 0x01, 0x00, 0x00}};
constexpr LayoutOptions kLayout23 = {{0x01, 0x00, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05,
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x7F,
                                      0x01, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00}};
constexpr LayoutOptions kNone = {};

// Both ends are included; a first above last gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int t = first; t <= last; ++t) v.push_back(t);
    return v;
}

std::vector<int> ExistingTags(const LayoutOptions& o) {
    std::vector<int> tags;
    // The scan runs well past 186, the highest tag expected to exist, so a stray tag above the
    // view would show up too.
    for (int tag = 0; tag <= 320; ++tag)
        if (SetupControlExists(o, tag)) tags.push_back(tag);
    return tags;
}

TEST(SetupControlExists, ByOptionBits) {
    struct Case {
        const char* name;
        const LayoutOptions* options;
        std::vector<int> present;
        std::vector<int> absent;
    } cases[] = {
        {"layout 0",
         &kLayout0,
         {59, 60, 61, 62, 63, 67, 70, 74, 97, 98, 99, 100, 101, 103, 114, 127, 186},
         {68, 69, 71, 72, 73, 75, 92, 93, 94, 95, 102, 115, 126}},
        {"layout 2",
         &kLayout2,
         {59, 61, 69, 70, 71, 73, 74, 75, 92, 95, 101, 102, 103, 115, 126, 127, 186},
         {68, 72}},
        {"layout 14",
         &kLayout14,
         {59, 60, 69, 70, 73, 74, 92, 93, 94, 103, 106, 118, 142, 146},
         {61, 62, 68, 71, 72, 75, 95, 100, 107, 119, 147, 186}},
        {"layout 23",
         &kLayout23,
         {59, 60, 68, 72, 97, 103, 108, 127, 156},
         {61, 62, 63, 67, 69, 73, 92, 98, 101, 102, 109, 115, 120, 157, 186}},
    };
    for (const Case& c : cases) {
        for (int tag : c.present) EXPECT_TRUE(SetupControlExists(*c.options, tag)) << c.name << tag;
        for (int tag : c.absent) EXPECT_FALSE(SetupControlExists(*c.options, tag)) << c.name << tag;
    }
    EXPECT_TRUE(ExistingTags(kNone).empty());
    // Tags outside the Setup view never exist.
    for (int tag : {0, 37, 58, 76, 91, 96, 187, 203})
        EXPECT_FALSE(SetupControlExists(kLayout2, tag));
}

// Values are grouped by output, not by ascending tag: 103, 127 to 131, then 104, 132 to 136 and so
// on. The controls shared by the outputs follow, with 59 last. Changing this order would change
// which control a stored value belongs to.
TEST(SetupValueTags, FileOrderForLayout23) {
    std::vector<int> expected;
    for (int k = 1; k <= 6; ++k) {
        expected.push_back(102 + k);
        for (int b = 0; b < 5; ++b) expected.push_back(127 + 5 * (k - 1) + b);
    }
    expected.push_back(68);
    expected.push_back(72);
    expected.push_back(59);
    EXPECT_EQ(SetupValueTags(kLayout23), expected);
}

TEST(SetupValueTags, FileOrderForLayout14) {
    std::vector<int> expected = {101, 102};
    for (int k = 1; k <= 4; ++k) {
        expected.push_back(102 + k);
        expected.push_back(114 + k);
        for (int b = 0; b < 5; ++b) expected.push_back(127 + 5 * (k - 1) + b);
    }
    // The single controls come after the outputs, and the bars 63 to 67 after the knobs although
    // their tags are lower. With 2 leading tags and 7 for each of 4 outputs, the list has 43
    // entries.
    for (int t : {69, 70, 73, 74, 92, 93, 94, 63, 64, 65, 66, 67, 59}) expected.push_back(t);
    EXPECT_EQ(SetupValueTags(kLayout14), expected);
}

TEST(SetupValueTags, OnlyValueControlsThatExist) {
    for (const LayoutOptions* o : {&kLayout0, &kLayout2, &kLayout14, &kLayout23}) {
        std::vector<int> tags = SetupValueTags(*o);
        std::vector<int> sorted = tags;
        // Sorting a copy puts equal tags side by side, so the neighbour search finds a tag stored
        // twice.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        std::vector<int> existing = ExistingTags(*o);
        for (int tag : tags) {
            EXPECT_TRUE(SetupControlExists(*o, tag)) << tag;
            auto p = FindSetupParam(tag);
            // A fatal check, because the lines after it dereference the result.
            ASSERT_TRUE(p) << tag;
            EXPECT_NE(p->kind, SetupControlKind::TextLabel) << tag;
        }
        // Every existing control that is not a label is stored.
        for (int tag : existing) {
            if (FindSetupParam(tag)->kind == SetupControlKind::TextLabel) continue;
            EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
        }
    }
    EXPECT_TRUE(SetupValueTags(kNone).empty());
}

// The lookup takes no layout, so these ranges hold for the tag on any model. For 61 the span 0 to
// 9 covers all the groups that AntiphonalRange narrows it to.
TEST(FindSetupParam, KindsRangesAndInitialValues) {
    struct Case {
        std::vector<int> tags;
        SetupControlKind kind;
        int min, max, initial;
    } cases[] = {
        {{59}, SetupControlKind::SpinButton, 0, 7, 0},
        {{61}, SetupControlKind::SpinButton, 0, 9, 0},
        {{60, 62, 97, 100}, SetupControlKind::TextLabel, 0, 0, 0},
        {Range(63, 67), SetupControlKind::LevelBar, 56, 72, 64},
        {Range(68, 75), SetupControlKind::Knob, 1, 32, 1},
        {Range(92, 95), SetupControlKind::Knob, 0, 31, 0},
        {{101}, SetupControlKind::Fader, 1, 32, 1},
        {{102}, SetupControlKind::ToggleButton, 0, 1, 0},
        {Range(103, 114), SetupControlKind::Fader, 1, 32, 1},
        {Range(115, 126), SetupControlKind::Knob, 0, 31, 0},
        {Range(127, 186), SetupControlKind::LevelBar, 56, 72, 64},
    };
    for (const Case& c : cases) {
        for (int tag : c.tags) {
            auto p = FindSetupParam(tag);
            ASSERT_TRUE(p) << tag;
            EXPECT_EQ(p->tag, tag);
            EXPECT_EQ(p->kind, c.kind) << tag;
            EXPECT_EQ(p->min, c.min) << tag;
            EXPECT_EQ(p->max, c.max) << tag;
            EXPECT_EQ(p->initial, c.initial) << tag;
        }
    }
    for (int tag : {58, 76, 91, 96, 187}) EXPECT_FALSE(FindSetupParam(tag)) << tag;
}

TEST(FindSetupParam, CommitMessages) {
    using M = SetupMessage;
    // After the message come the output, the band and the row. Output 0 stands for controls
    // outside the numbered outputs, whose numbers start at 1, while bands and rows start at 0. For
    // tag 141, 141 - 127 = 14, which is 2 * 5 + 4: output 3, band 4.
    struct Case {
        int tag;
        SetupSend send;
    } cases[] = {
        {59, {M::ReverbType, 0, 0, 0}},     {60, {M::None, 0, 0, 0}},
        {61, {M::Antiphonal, 0, 0, 0}},     {63, {M::IntAmpEqBand, 0, 0, 0}},
        {67, {M::IntAmpEqBand, 0, 4, 0}},   {68, {M::TremulantDepth, 0, 0, 0}},
        {71, {M::TremulantDepth, 0, 0, 3}}, {73, {M::TremulantSpeed, 0, 0, 1}},
        {94, {M::RanksDistance, 0, 0, 2}},  {101, {M::ExtOutVolume, 0, 0, 0}},
        {102, {M::ExtOutDelay, 0, 0, 0}},   {103, {M::ExtOutVolume, 1, 0, 0}},
        {114, {M::ExtOutVolume, 12, 0, 0}}, {115, {M::ExtOutDelay, 1, 0, 0}},
        {126, {M::ExtOutDelay, 12, 0, 0}},  {127, {M::ExtOutEqBand, 1, 0, 0}},
        {141, {M::ExtOutEqBand, 3, 4, 0}},  // fifth band of output 3
        {186, {M::ExtOutEqBand, 12, 4, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(FindSetupParam(c.tag)->send, c.send) << c.tag;
    EXPECT_TRUE(FindSetupParam(102)->sentOnClick);
    EXPECT_FALSE(FindSetupParam(101)->sentOnClick);
    EXPECT_FALSE(FindSetupParam(126)->sentOnClick);
}

TEST(AntiphonalRange, GroupOfTheReportedSetting) {
    // Settings fall into groups of three, and a reported value selects its whole group: 4 gives 3
    // to 5. From 9 upwards the range is the single value 9, even for 127.
    struct Case {
        int v;
        ValueRange range;
    } cases[] = {{0, {0, 2}}, {2, {0, 2}}, {3, {3, 5}}, {4, {3, 5}},  {5, {3, 5}},
                 {6, {6, 8}}, {8, {6, 8}}, {9, {9, 9}}, {10, {9, 9}}, {127, {9, 9}}};
    for (const Case& c : cases) EXPECT_EQ(AntiphonalRange(c.v), c.range) << c.v;
}

// On these layouts one control serves several sections, so a commit addresses each section from 1
// up to the count, whichever tremulant tag it came from. Section 0 is left out, so an organ with
// one section or none gets an empty list.
TEST(TremulantCommitSections, SharedOnLayouts0And1) {
    EXPECT_EQ(TremulantCommitSections(0, 4, 70), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(TremulantCommitSections(0, 4, 74), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(TremulantCommitSections(1, 3, 68), (std::vector<int>{1, 2}));
    EXPECT_TRUE(TremulantCommitSections(0, 1, 70).empty());
    EXPECT_TRUE(TremulantCommitSections(1, 0, 70).empty());
}

TEST(TremulantCommitSections, OwnSectionElsewhere) {
    // The row within the knob group is the section: 69 - 68 = 1, and 75 - 72 = 3 for the second
    // group.
    EXPECT_EQ(TremulantCommitSections(2, 4, 69), (std::vector<int>{1}));
    EXPECT_EQ(TremulantCommitSections(2, 4, 75), (std::vector<int>{3}));
    EXPECT_EQ(TremulantCommitSections(23, 1, 68), (std::vector<int>{0}));
    // A row beyond the organ's sections has no section to address.
    EXPECT_TRUE(TremulantCommitSections(8, 3, 71).empty());
    // Tag 92 belongs to another knob group, so it yields no sections even though its row would be
    // valid.
    EXPECT_TRUE(TremulantCommitSections(2, 4, 92).empty());
}

// Reports go the opposite way, from code and section to a tag: 0x40 counts from 92, 0x5A from 72
// and 0x5C from 68. On layouts 0 and 1 the last two land on the shared knobs 74 and 70 whatever
// the valid section, but 0x40 still follows the section. An unknown code or a section above 3
// gives -1, also where the knob is shared, as section 255 on layout 0 shows.
TEST(SectionReportTag, MapsCodesAndSharedTremulant) {
    struct Case {
        int code, section, layout, tag;
    } cases[] = {
        {0x40, 0, 2, 92}, {0x40, 3, 2, 95},   {0x40, 1, 0, 93}, {0x5A, 1, 2, 73}, {0x5C, 3, 5, 71},
        {0x5A, 1, 0, 74}, {0x5A, 3, 1, 74},   {0x5C, 0, 0, 70}, {0x5C, 1, 1, 70}, {0x40, 4, 2, -1},
        {0x5C, 4, 2, -1}, {0x5C, 255, 0, -1}, {0x41, 0, 2, -1}, {0x5B, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SectionReportTag(c.code, c.section, c.layout), c.tag)
            << std::hex << c.code << std::dec << " " << c.section << " " << c.layout;
}

}  // namespace
}  // namespace harmovel
