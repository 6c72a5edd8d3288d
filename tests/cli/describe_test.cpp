// What harmovel-cli describe prints of a linked organ: counts in words, setup settings by name.
#include "cli/describe.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "comm/organ_link.h"
#include "model/setup_params.h"
#include "sim/organ_simulator.h"
#include "support/recording_screen.h"

namespace harmovel::cli {
namespace {

// An editor-side link fed by the simulated organ until it is linked; the setup settings the
// organ reported, as the tool's session keeps them.
struct Described {
    explicit Described(sim::OrganSimulator& organ)
        : link(screen, [&organ](const uint8_t* p, size_t n) {
              organ.receive(p, n);
              return n;
          }) {
        link.StartLink();
        for (int round = 0; round < 3 && !link.linked(); ++round) link.Feed(organ.takeAll());
        for (const auto& [setting, value] : screen.setupValues) setup.values[setting] = value;
    }
    test::RecordingScreen screen;
    COrganLink link;
    SetupValues setup;
};

sim::SimConfig Model(uint8_t high, uint8_t low) {
    sim::SimConfig c;
    c.modelHigh = high;
    c.modelLow = low;
    return c;
}

// The JSON object that follows "key": in `json`, braces balanced (the setup holds no strings
// with braces).
std::string ObjectAfter(const std::string& json, const std::string& key) {
    const size_t at = json.find("\"" + key + "\":{");
    if (at == std::string::npos) return {};
    const size_t open = json.find('{', at);
    const size_t close = json.find('}', open);
    return close == std::string::npos ? std::string() : json.substr(open, close - open + 1);
}

TEST(CliDescribe, SetupSettingsAreKeyedByTheirNamesNotByWidgets) {
    sim::OrganSimulator organ(Model(0x61, 0x00));
    Described d(organ);
    ASSERT_TRUE(d.link.linked());
    ASSERT_FALSE(d.setup.values.empty());
    const std::string json = DescribeJson(d.link, d.setup);
    const std::string setup = ObjectAfter(json, "setup");
    ASSERT_FALSE(setup.empty()) << json;
    // Every key is a name ("reverbType"), none a number, each once, with the reported value.
    const std::regex entry("\"([^\"]*)\":(-?[0-9]+)");
    std::set<std::string> keys;
    for (auto it = std::sregex_iterator(setup.begin(), setup.end(), entry); it != std::sregex_iterator(); ++it) {
        const std::string key = (*it)[1];
        EXPECT_TRUE(std::regex_match(key, std::regex("[a-z][A-Za-z0-9]*"))) << key;
        EXPECT_TRUE(keys.insert(key).second) << key;
    }
    EXPECT_EQ(keys.size(), d.setup.values.size());
    for (const auto& [setting, value] : d.setup.values)
        EXPECT_NE(setup.find("\"" + SetupParameterName(setting) + "\":" + std::to_string(value)), std::string::npos)
            << SetupParameterName(setting);
    for (const char* name : {"reverbType", "antiphonal", "extOut3Volume", "extOutAllDelay"})
        EXPECT_TRUE(keys.count(name)) << name;
}

TEST(CliDescribe, CountsReadAsWords) {
    sim::OrganSimulator organ(Model(0x61, 0x00));
    organ.sections.resize(1);
    organ.sections[0].voices.resize(1);
    organ.sections[0].freeSlots = 0;
    organ.info.code[4] = 1;
    Described one(organ);
    ASSERT_TRUE(one.link.linked());
    const std::string text = DescribeText(one.link, one.setup);
    EXPECT_NE(text.find(", 1 section)"), std::string::npos) << text;
    EXPECT_NE(text.find(", 1 voice)"), std::string::npos) << text;

    sim::OrganSimulator many(Model(0x61, 0x00));
    Described four(many);
    const std::string more = DescribeText(four.link, four.setup);
    EXPECT_NE(more.find(", 4 sections)"), std::string::npos) << more;
    EXPECT_NE(more.find(" voices)"), std::string::npos) << more;
    // The setup lines say what the status line says of each setting.
    EXPECT_NE(more.find("\n  Reverberation Type:  "), std::string::npos) << more;
}

// The text table has readable headers and the status line's units; the JSON keeps the bytes.
TEST(CliDescribe, TheVoiceTableShowsValuesInTheStatusLinesUnits) {
    sim::OrganSimulator organ(Model(0x61, 0x00));
    Described d(organ);
    ASSERT_TRUE(d.link.linked());
    VoiceEntry& v = d.link.organ()->sections[0].voices[0];
    SetTextField(v.name, "Plain 8'");  // ASCII: one byte a letter in the UTF-8 row too
    v.volume = 68;
    v.keyRangeLow = 30;
    v.keyRangeUp = 108;
    const std::string text = DescribeText(d.link, d.setup);
    const std::string header = text.substr(text.find("  Stop Name"), text.find('\n', text.find("  Stop Name")) - text.find("  Stop Name"));
    for (const char* h : {"Volume", "Attack", "Release", "Panning", "Windchest", "ColorGain", "ColorFreq", "HarmonicBase",
                          "ScaleHigh", "ScaleLow", "Low", "Up"})
        EXPECT_NE(header.find(h), std::string::npos) << h << " in " << header;
    EXPECT_EQ(header.find(" wch "), std::string::npos) << header;
    const size_t row = text.find('\n', text.find("  Stop Name")) + 1;
    const std::string first = text.substr(row, text.find('\n', row) - row);
    // Columns are right-aligned under their headers: the cell ends where its header ends.
    auto cellUnder = [&](const std::string& h) {
        const size_t end = header.find(" " + h + " ") != std::string::npos ? header.find(" " + h + " ") + h.size() + 1
                                                                           : header.size();
        const size_t start = first.find_last_of(' ', end - 1) + 1;
        return first.substr(start, end - start);
    };
    EXPECT_EQ(cellUnder("Volume"), "+4") << first;
    EXPECT_EQ(cellUnder("Low"), "F#1") << first;
    EXPECT_EQ(cellUnder("Up"), "C8") << first;
    const std::string json = DescribeJson(d.link, d.setup);
    EXPECT_NE(json.find("\"volume\":68,"), std::string::npos);
    EXPECT_NE(json.find("\"keyRangeUp\":108"), std::string::npos);
}

}  // namespace
}  // namespace harmovel::cli
