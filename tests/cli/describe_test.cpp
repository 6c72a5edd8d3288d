// What harmovel-cli describe prints of a linked organ: counts in words, setup settings by name.
#include "cli/describe.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <set>
#include <string>

#include "comm/organ_link.h"
#include "model/format.h"
#include "model/setup_params.h"
#include "sim/organ_simulator.h"
#include "cli/text_out.h"
#include "support/recording_observer.h"

namespace harmovel::cli {
namespace {

// An editor-side link fed by the simulated organ until it is linked; the setup settings the
// organ reported, as the tool's session keeps them.
struct Described {
    explicit Described(sim::OrganSimulator& organ)
        : link([&organ](const uint8_t* p, size_t n) {
              organ.receive(p, n);
              return n;
          }) {
        seen.Observe(link);
        link.StartLink();
        for (int round = 0; round < 3 && !link.linked(); ++round) link.Feed(organ.takeAll());
        for (const auto& [setting, value] : seen.setupValues) setup.values[setting] = value;
    }
    COrganLink link;
    test::RecordingObserver seen;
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
    organ.info.setSectionCount(1);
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

// The organ does not report its curves and key ranges: a linked organ's description says the
// editor does not know them, voice by voice and in all; a model that has them set shows them.
TEST(CliDescribe, WhatTheEditorDoesNotKnowIsSaidSo) {
    sim::OrganSimulator organ(Model(0x6B, 0x00));
    Described d(organ);
    ASSERT_TRUE(d.link.linked());
    OrganModel model = *d.link.organ();
    int voices = 0, keyRanges = 0;
    for (const Section& s : model.sections)
        for (const VoiceEntry& v : s.voices) {
            voices += !v.isFree();
            keyRanges += !v.isFree() && v.voiceType != 0;
        }
    ASSERT_GT(keyRanges, 0);
    std::string text = DescribeText(&model, {}, d.setup);
    EXPECT_NE(text.find(FormatText("\nNot known   the level curves of %d voices, the pitch curves of %d voices and "
                                   "the key ranges of %d voices: the organ keeps its own\n",
                                   voices, voices, keyRanges)),
              std::string::npos)
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(" Low +Up +Curves\n"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(" -- +-- +not known\n"))) << "a voice with a key range: " << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(" F#1 +F7 +not known\n"))) << "a flue voice has none: " << text;
    std::string json = DescribeJson(&model, {}, d.setup);
    EXPECT_NE(json.find("\"notKnown\":[\"levelComp\",\"pitchComp\",\"keyRange\"]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"keyRangeUp\":101"), std::string::npos) << "JSON keeps the raw values";

    // Set in the editor (or in a file): known.
    for (Section& s : model.sections)
        for (VoiceEntry& v : s.voices) {
            v.levelComp[0] = 70;
            v.pitchComp[71] = 60;
            v.keyRangeLow = 36;
        }
    text = DescribeText(&model, {}, d.setup);
    EXPECT_EQ(text.find("Not known"), std::string::npos) << text;
    EXPECT_EQ(text.find("not known"), std::string::npos) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(" C2 +F7 +level pitch\n"))) << text;
    json = DescribeJson(&model, {}, d.setup);
    EXPECT_EQ(json.find("\"notKnown\":[\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"notKnown\":[]"), std::string::npos) << json;
}

// Scripts read the JSON by its member names and in its order: the names and their order are
// part of the tool's interface.
std::vector<std::string> KeysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (auto member = object.begin(); member != object.end(); ++member) keys.push_back(member.key());
    return keys;
}

TEST(CliDescribe, TheJsonKeepsItsMembersAndTheirOrder) {
    sim::OrganSimulator organ(Model(0x61, 0x00));
    Described d(organ);
    ASSERT_TRUE(d.link.linked());
    const std::string text = DescribeJson(d.link, d.setup);
    ASSERT_EQ(text.back(), '\n');
    const auto json = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(KeysOf(json), (std::vector<std::string>{"code", "model", "version", "releaseText", "notepad",
                                                       "layoutIndex", "layoutId", "machineId", "sections",
                                                       "voiceMenu", "setup"}));
    ASSERT_FALSE(json["sections"].empty());
    const auto& section = json["sections"][0];
    EXPECT_EQ(KeysOf(section), (std::vector<std::string>{"name", "number", "voiceCount", "voices"}));
    ASSERT_FALSE(section["voices"].empty());
    EXPECT_EQ(KeysOf(section["voices"][0]),
              (std::vector<std::string>{"name", "voiceIdHigh", "voiceIdLow", "sectionNumber", "channel", "stopNumber",
                                        "voiceType", "active", "compass", "volume", "attack", "release", "pan",
                                        "windchest", "routerWidth", "routerCenter", "highRescale", "lowRescale",
                                        "colorGain", "colorCutOff", "noise", "detune", "harmonicBase", "ranks",
                                        "frequencySkew", "keyRangeLow", "keyRangeUp", "notKnown", "fromLibrary"}));
    ASSERT_FALSE(json["voiceMenu"].empty());
    EXPECT_EQ(KeysOf(json["voiceMenu"][0]), (std::vector<std::string>{"title", "items"}));
    EXPECT_FALSE(json["setup"].empty());
    // One line of compact JSON: no blanks between the members.
    EXPECT_EQ(text.find("\n"), text.size() - 1);
    EXPECT_EQ(text.rfind("{\"code\":[", 0), 0u) << text.substr(0, 40);
}

// The document's strings are written as JsonString writes an organ text, whatever bytes it holds.
TEST(CliDescribe, TheJsonDocumentsStringsAreEscapedAsTheOrgansTexts) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    JsonDocument document;
    document["text"] = Latin1ToUtf8(all);
    EXPECT_EQ(JsonText(document), "{\"text\":" + JsonString(all) + "}");
    EXPECT_EQ(JsonText(JsonDocument::array({1, 255, -3})), "[1,255,-3]");
    EXPECT_EQ(JsonText(JsonDocument::object()), "{}");
}

}  // namespace
}  // namespace harmovel::cli
