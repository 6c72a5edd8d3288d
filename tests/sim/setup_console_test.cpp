// Setup values changed at the organ's own console come to the editor unasked, in the layouts
// the organ describes itself with.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "model/setup_params.h"
#include "organ_stream.h"

namespace harmovel::simtest {
namespace {

constexpr uint8_t M = 0x7D;

TEST(SimSetupConsole, EachKindOfSettingIsStoredAndReported) {
    sim::OrganSimulator organ(ConfigFor(0x61, 0x00));  // layout 3: every kind of setting
    ASSERT_GE(organ.sections.size(), 4u);
    const uint8_t s1 = 0x20 + organ.sections[1].number;
    const uint8_t s3 = 0x20 + organ.sections[3].number;
    struct Case {
        int tag, value;
        Bytes report;
    };
    const Case cases[] = {
        {59, 5, {0xF0, M, 0x2F, 0x68, 5, 0xF7}},
        {61, 7, {0xF0, M, 0x2F, 0x7A, 7, 0xF7}},
        {65, 70, {0xF0, M, 0x2F, 0x75, 2, 70, 0xF7}},        // internal band 3
        {69, 12, {0xF0, M, s1, 0x5C, 12, 0xF7}},             // tremulant depth, section 2
        {75, 31, {0xF0, M, s3, 0x5A, 31, 0xF7}},             // tremulant speed, section 4
        {92 + 3, 9, {0xF0, M, s3, 0x40, 9, 0xF7}},           // ranks distance, section 4
        {101, 20, {0xF0, M, 0x2F, 0x3A, 0, 20, 0xF7}},       // Ext.Out ALL volume
        {102, 1, {0xF0, M, 0x2F, 0x3C, 0, 1, 0xF7}},         // the master delay switch
        {114, 3, {0xF0, M, 0x2F, 0x3A, 12, 3, 0xF7}},        // output 12 volume
        {115, 30, {0xF0, M, 0x2F, 0x3C, 1, 30, 0xF7}},       // output 1 delay
        {141, 58, {0xF0, M, 0x2F, 0x3B, 3, 4, 58, 0xF7}},    // output 3, band 5
        {186, 72, {0xF0, M, 0x2F, 0x3B, 12, 4, 72, 0xF7}},   // output 12, band 5
    };
    for (const Case& c : cases) {
        ASSERT_EQ(organ.setup.count(c.tag), 1u) << c.tag;
        ASSERT_TRUE(organ.changeSetupAtConsole(c.tag, c.value)) << c.tag;
        EXPECT_EQ(organ.setup[c.tag], c.value) << c.tag;
        EXPECT_EQ(SplitMessages(organ.takeAll()), std::vector<Bytes>{c.report}) << c.tag;
    }
}

TEST(SimSetupConsole, RefusesSettingsTheModelLacksAndValuesOutOfRange) {
    sim::OrganSimulator organ(ConfigFor(0x6B, 0x00));  // layout 23
    const std::map<int, int> before = organ.setup;
    EXPECT_FALSE(organ.changeSetupAtConsole(61, 1));   // no antiphonal setting
    EXPECT_FALSE(organ.changeSetupAtConsole(115, 4));  // no output delays
    EXPECT_FALSE(organ.changeSetupAtConsole(60, 1));   // a name label, not a setting
    EXPECT_FALSE(organ.changeSetupAtConsole(59, 8));   // reverberation types are 0..7
    EXPECT_FALSE(organ.changeSetupAtConsole(103, 0));  // volumes are 1..32
    EXPECT_FALSE(organ.changeSetupAtConsole(127, 73));
    EXPECT_EQ(organ.pending(), 0u);
    EXPECT_EQ(organ.setup, before);
}

// Stepping visits every setting of the model once per round, each time one step on, and the
// antiphonal setting never leaves its hardware group.
TEST(SimSetupConsole, SteppingWalksThroughEverySetting) {
    for (auto [high, low] : {std::pair{0x61, 0x00}, std::pair{0x62, 0x00}, std::pair{0x6B, 0x00}}) {
        sim::OrganSimulator organ(ConfigFor(uint8_t(high), uint8_t(low)));
        const std::map<int, int> start = organ.setup;
        const ValueRange group = AntiphonalRange(start.count(61) ? start.at(61) : 0);
        // "Reserved" is a group of its own: that setting cannot move.
        const bool pinned = start.count(61) && group.min == group.max;
        std::set<int> seen;
        for (size_t i = 0; i < start.size() - (pinned ? 1 : 0); ++i) {
            const int tag = organ.stepSetupAtConsole();
            ASSERT_NE(tag, -1);
            EXPECT_TRUE(seen.insert(tag).second) << "tag " << tag << " twice in a round";
            EXPECT_NE(organ.setup.at(tag), start.at(tag)) << tag;
            if (tag == 61) {
                EXPECT_GE(organ.setup.at(tag), group.min);
                EXPECT_LE(organ.setup.at(tag), group.max);
            }
            EXPECT_EQ(SplitMessages(organ.takeAll()).size(), 1u) << tag;
        }
        for (const auto& [tag, value] : start) {
            EXPECT_EQ(seen.count(tag), tag == 61 && pinned ? 0u : 1u) << tag;
        }
        // The next round starts again at the first setting.
        EXPECT_EQ(organ.stepSetupAtConsole(), start.begin()->first);
    }
}

// A step goes one up, and from the top of the range back to its bottom.
TEST(SimSetupConsole, SteppingWrapsAtTheTopOfTheRange) {
    sim::OrganSimulator organ(ConfigFor(0x61, 0x00));
    struct Case {
        int tag, from, to;
    };
    const Case cases[] = {{59, 7, 0}, {59, 3, 4}, {61, 5, 3}, {61, 6, 7},  {63, 72, 56},
                          {69, 32, 1}, {92, 31, 0}, {102, 1, 0}, {103, 32, 1}, {115, 31, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(organ.changeSetupAtConsole(c.tag, c.from)) << c.tag;
        organ.takeAll();
        // Park the walk just before this setting.
        while (organ.stepSetupAtConsole() != c.tag) organ.setup[c.tag] = c.from;
        EXPECT_EQ(organ.setup.at(c.tag), c.to) << c.tag << " from " << c.from;
        organ.takeAll();
    }
}

}  // namespace
}  // namespace harmovel::simtest
