// Setup values changed at the organ's own console come to the editor unasked, in the layouts
// the organ describes itself with.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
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
    using S = SetupMessage;
    struct Case {
        SetupParameter setting;
        int value;
        Bytes report;
    };
    const Case cases[] = {
        {{S::ReverbType}, 5, {0xF0, M, 0x2F, 0x68, 5, 0xF7}},
        {{S::Antiphonal}, 7, {0xF0, M, 0x2F, 0x7A, 7, 0xF7}},
        {{S::IntAmpEqBand, 0, 2}, 70, {0xF0, M, 0x2F, 0x75, 2, 70, 0xF7}},   // internal band 3
        {{S::TremulantDepth, 0, 0, 1}, 12, {0xF0, M, s1, 0x5C, 12, 0xF7}},   // section 2
        {{S::TremulantSpeed, 0, 0, 3}, 31, {0xF0, M, s3, 0x5A, 31, 0xF7}},   // section 4
        {{S::RanksDistance, 0, 0, 3}, 9, {0xF0, M, s3, 0x40, 9, 0xF7}},      // section 4
        {{S::ExtOutVolume, 0}, 20, {0xF0, M, 0x2F, 0x3A, 0, 20, 0xF7}},      // Ext.Out ALL volume
        {{S::ExtOutDelay, 0}, 1, {0xF0, M, 0x2F, 0x3C, 0, 1, 0xF7}},         // the master delay switch
        {{S::ExtOutVolume, 12}, 3, {0xF0, M, 0x2F, 0x3A, 12, 3, 0xF7}},
        {{S::ExtOutDelay, 1}, 30, {0xF0, M, 0x2F, 0x3C, 1, 30, 0xF7}},
        {{S::ExtOutEqBand, 3, 4}, 58, {0xF0, M, 0x2F, 0x3B, 3, 4, 58, 0xF7}},   // output 3, band 5
        {{S::ExtOutEqBand, 12, 4}, 72, {0xF0, M, 0x2F, 0x3B, 12, 4, 72, 0xF7}}, // output 12, band 5
    };
    for (const Case& c : cases) {
        const std::string name = SetupParameterName(c.setting);
        ASSERT_EQ(organ.setup.count(c.setting), 1u) << name;
        ASSERT_TRUE(organ.changeSetupAtConsole(c.setting, c.value)) << name;
        EXPECT_EQ(organ.setup[c.setting], c.value) << name;
        EXPECT_EQ(SplitMessages(organ.takeAll()), std::vector<Bytes>{c.report}) << name;
    }
}

TEST(SimSetupConsole, RefusesSettingsTheModelLacksAndValuesOutOfRange) {
    sim::OrganSimulator organ(ConfigFor(0x6B, 0x00));  // layout 23
    using S = SetupMessage;
    const SetupValueMap before = organ.setup;
    EXPECT_FALSE(organ.changeSetupAtConsole({S::Antiphonal}, 1));       // no antiphonal setting
    EXPECT_FALSE(organ.changeSetupAtConsole({S::ExtOutDelay, 1}, 4));   // no output delays
    EXPECT_FALSE(organ.changeSetupAtConsole({S::None}, 1));             // not a setting
    EXPECT_FALSE(organ.changeSetupAtConsole({S::ReverbType}, 8));       // reverberation types are 0..7
    EXPECT_FALSE(organ.changeSetupAtConsole({S::ExtOutVolume, 1}, 0));  // volumes are 1..32
    EXPECT_FALSE(organ.changeSetupAtConsole({S::ExtOutEqBand, 1, 0}, 73));
    EXPECT_EQ(organ.pending(), 0u);
    EXPECT_EQ(organ.setup, before);
}

// Stepping visits every setting of the model once per round, each time one step on, and the
// antiphonal setting never leaves its hardware group.
TEST(SimSetupConsole, SteppingWalksThroughEverySetting) {
    for (auto [high, low] : {std::pair{0x61, 0x00}, std::pair{0x62, 0x00}, std::pair{0x6B, 0x00}}) {
        sim::OrganSimulator organ(ConfigFor(uint8_t(high), uint8_t(low)));
        const SetupParameter antiphonal{SetupMessage::Antiphonal};
        const SetupValueMap start = organ.setup;
        const ValueRange group = AntiphonalRange(start.count(antiphonal) ? start.at(antiphonal) : 0);
        // "Reserved" is a group of its own: that setting cannot move.
        const bool pinned = start.count(antiphonal) && group.min == group.max;
        std::set<SetupParameter> seen;
        for (size_t i = 0; i < start.size() - (pinned ? 1 : 0); ++i) {
            const std::optional<SetupParameter> setting = organ.stepSetupAtConsole();
            ASSERT_TRUE(setting);
            const std::string name = SetupParameterName(*setting);
            EXPECT_TRUE(seen.insert(*setting).second) << name << " twice in a round";
            EXPECT_NE(organ.setup.at(*setting), start.at(*setting)) << name;
            if (*setting == antiphonal) {
                EXPECT_GE(organ.setup.at(*setting), group.min);
                EXPECT_LE(organ.setup.at(*setting), group.max);
            }
            EXPECT_EQ(SplitMessages(organ.takeAll()).size(), 1u) << name;
        }
        for (const auto& [setting, value] : start) {
            EXPECT_EQ(seen.count(setting), setting == antiphonal && pinned ? 0u : 1u) << SetupParameterName(setting);
        }
        // The next round starts again at the first setting, the one numbered lowest.
        const auto first = std::min_element(start.begin(), start.end(), [](const auto& a, const auto& b) {
            return sim::SettingNumber(a.first) < sim::SettingNumber(b.first);
        });
        EXPECT_EQ(organ.stepSetupAtConsole(), first->first);
    }
}

// A step goes one up, and from the top of the range back to its bottom.
TEST(SimSetupConsole, SteppingWrapsAtTheTopOfTheRange) {
    sim::OrganSimulator organ(ConfigFor(0x61, 0x00));
    using S = SetupMessage;
    struct Case {
        SetupParameter setting;
        int from, to;
    };
    const Case cases[] = {{{S::ReverbType}, 7, 0},
                          {{S::ReverbType}, 3, 4},
                          {{S::Antiphonal}, 5, 3},
                          {{S::Antiphonal}, 6, 7},
                          {{S::IntAmpEqBand, 0, 0}, 72, 56},
                          {{S::TremulantDepth, 0, 0, 1}, 32, 1},
                          {{S::RanksDistance, 0, 0, 0}, 31, 0},
                          {{S::ExtOutDelay, 0}, 1, 0},
                          {{S::ExtOutVolume, 1}, 32, 1},
                          {{S::ExtOutDelay, 1}, 31, 0}};
    for (const Case& c : cases) {
        const std::string name = SetupParameterName(c.setting);
        ASSERT_TRUE(organ.changeSetupAtConsole(c.setting, c.from)) << name;
        organ.takeAll();
        // Park the walk just before this setting.
        while (organ.stepSetupAtConsole() != c.setting) organ.setup[c.setting] = c.from;
        EXPECT_EQ(organ.setup.at(c.setting), c.to) << name << " from " << c.from;
        organ.takeAll();
    }
}

// Every setting a model has keeps a number of its own in the organ's memory image, and the
// number names the setting again; the SET area lists the settings in number order.
TEST(SimSetupConsole, EverySettingHasANumberInTheMemoryImage) {
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        std::set<int> numbers;
        for (const SetupParameter& p : SetupParameters(GetModelLayout(layout).options)) {
            const int n = sim::SettingNumber(p);
            EXPECT_TRUE(numbers.insert(n).second) << SetupParameterName(p) << " shares number " << n;
            EXPECT_EQ(sim::SettingOfNumber(n), p) << SetupParameterName(p);
        }
    }
    EXPECT_EQ(sim::SettingNumber({SetupMessage::None}), -1);
    EXPECT_FALSE(sim::SettingOfNumber(60));  // between the reverberation and antiphonal settings

    sim::OrganSimulator organ(ConfigFor(0x61, 0x00));
    Bytes image;
    std::string name;
    ASSERT_TRUE(organ.areaImage("SET ", &image, &name));
    const size_t head = 7;  // the image's mark, its area letter
    ASSERT_GE(image.size(), head + 2);
    const size_t count = image[head] | (image[head + 1] << 8);
    ASSERT_EQ(count, organ.setup.size());
    ASSERT_EQ(image.size(), head + 2 + 2 * count);
    int last = -1;
    for (size_t i = 0; i < count; ++i) {
        const int number = image[head + 2 + 2 * i];
        EXPECT_LT(last, number) << "in number order";
        last = number;
        const std::optional<SetupParameter> setting = sim::SettingOfNumber(number);
        ASSERT_TRUE(setting) << number;
        EXPECT_EQ(image[head + 3 + 2 * i], organ.setup.at(*setting)) << SetupParameterName(*setting);
    }
}

}  // namespace
}  // namespace harmovel::simtest
