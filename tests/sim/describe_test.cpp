// The organ's self-description for every model, read back independently.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "model/layouts.h"
#include "organ_stream.h"

namespace harmovel::simtest {
namespace {

// The manufacturer ID in byte 1 of the requests, which Read() also expects in each report; a
// simulator set to another ID gives no answer to it.
constexpr uint8_t M = 0x7D;
// 0xF0 and 0xF7 frame a MIDI System Exclusive message. Byte 4 tells the requests apart: 0 asks for
// the whole description, 5 for the voice reports alone.
const Bytes kDescribe = {0xF0, M, 0x2F, 0x00, 0x00, 0xF7};
const Bytes kVoices = {0xF0, M, 0x2F, 0x00, 0x05, 0xF7};

std::string Hex(int v) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", v);
    return b;
}

// voiceCount is the number the section report states, not a count of the voice reports received; a
// section may state more than it fills.
struct SectionSeen {
    int number, voiceCount;
    std::string name;
};

// The reports of one answer, sorted by kind; `all` keeps them in order of arrival for the framing
// checks. An int of -1 marks something that was not reported, and `unexpected` collects a word for
// each message Read() has no place for, so a complete reading leaves it empty.
struct Description {
    std::vector<Bytes> all;
    Bytes code;
    std::map<int, std::vector<std::string>> texts;  // report code -> texts
    std::vector<SectionSeen> sections;
    std::vector<DecodedVoice> voices;
    std::vector<Bytes> voiceMessages;
    std::map<int, std::string> menuTitles;
    std::map<int, std::vector<std::string>> menuItems;
    std::set<std::string> setupKeys;  // which setup settings were reported
    std::map<std::string, int> setupValues;
    int layoutId = -1, machineId = -1, splitLine = -1, splitChannelMode = -1;
    std::vector<std::string> unexpected;

    // Turns the section number used by voice reports into the position in the list of sections.
    // With sections numbered 2, 0, 1, number 0 gives index 1; an unknown number gives -1.
    int sectionIndex(int number) const {
        for (size_t k = 0; k < sections.size(); ++k)
            if (sections[k].number == number) return static_cast<int>(k);
        return -1;
    }
};

Description Read(const std::vector<Bytes>& msgs) {
    Description d;
    d.all = msgs;
    for (const Bytes& m : msgs) {
        // The size test comes first because back() needs a non-empty message and the code below
        // reads up to m[4].
        if (m.size() < 5 || m[0] != 0xF0 || m[1] != M || m.back() != 0xF7) {
            d.unexpected.push_back("frame");
            continue;
        }
        const uint8_t a = m[2];
        if (a != 0x2F) {
            // An address 0x20 + n means a setting of section n. Since 0x2F also matches this mask,
            // the whole-organ address has to be told apart first. F0 7D 22 40 0A F7 becomes the
            // key "S40:2" with the value 10.
            if ((a & 0xF0) == 0x20 && m.size() == 6 &&
                (m[3] == 0x40 || m[3] == 0x5A || m[3] == 0x5C)) {
                std::string key = "S" + Hex(m[3]) + ":" + std::to_string(a & 0x0F);
                d.setupKeys.insert(key);
                d.setupValues[key] = m[4];
            } else {
                d.unexpected.push_back("address");
            }
            continue;
        }
        const uint8_t c = m[3];
        if (c == 0x01) {
            switch (m[4]) {
                case 0x01:
                    EXPECT_EQ(m.size(), 11u);
                    d.code.assign(m.begin() + 5, m.begin() + 5 + kOrganCodeBytes);
                    break;
                case 0x02:
                case 0x03:
                case 0x10:
                case 0x11:
                    // m[5] is the number of characters and each takes two bytes, since a SysEx
                    // data byte must stay below 0x80 and names hold characters above that. Six
                    // bytes before the text and the closing F7 make 7 + 2n: 15 bytes for four
                    // characters.
                    EXPECT_EQ(m.size(), 7u + 2 * m[5]);
                    d.texts[m[4]].push_back(Pairs(m, 6, m[5]));
                    break;
                case 0x04:
                    EXPECT_EQ(m.size(), 9u + 2 * m[7]);
                    d.sections.push_back({m[5], m[6], Pairs(m, 8, m[7])});
                    break;
                case 0x05: {
                    DecodedVoice v = DecodeVoice(m);
                    EXPECT_EQ(v.length, m.size()) << v.name;
                    d.voices.push_back(v);
                    d.voiceMessages.push_back(m);
                    break;
                }
                case 0x06:
                    EXPECT_EQ(m.size(), 8u + 2 * m[6]);
                    d.menuTitles[m[5]] = Pairs(m, 7, m[6]);
                    break;
                case 0x07:
                    EXPECT_EQ(m.size(), 9u + 2 * m[7]);
                    EXPECT_TRUE(d.menuTitles.count(m[5])) << "item before its submenu";
                    // Items count up from 0 within their submenu, so the number must equal how
                    // many were stored before it; a gap, a repeat or a swap fails.
                    EXPECT_EQ(static_cast<size_t>(m[6]), d.menuItems[m[5]].size());
                    d.menuItems[m[5]].push_back(Pairs(m, 8, m[7]));
                    break;
                case 0x7F:
                    EXPECT_EQ(m.size(), 6u);
                    break;
                default:
                    d.unexpected.push_back("report");
                    break;
            }
            continue;
        }
        std::string key;
        int value = -1;
        switch (c) {
            case 0x3A:
            case 0x3C:
                EXPECT_EQ(m.size(), 7u);
                key = Hex(c) + ":" + std::to_string(m[4]);
                value = m[5];
                break;
            case 0x3B:
                EXPECT_EQ(m.size(), 8u);
                // Output first, then band: "3B:2:4" is band 4 of output 2, the same spelling
                // ExpectedSetup() uses.
                key = "3B:" + std::to_string(m[4]) + ":" + std::to_string(m[5]);
                value = m[6];
                break;
            case 0x68:
            case 0x7A:
                EXPECT_EQ(m.size(), 6u);
                key = Hex(c);
                value = m[4];
                break;
            case 0x75:
                EXPECT_EQ(m.size(), 7u);
                key = "75:" + std::to_string(m[4]);
                value = m[5];
                break;
            case 0x5F:
                EXPECT_EQ(m.size(), 7u);
                d.layoutId = m[4];
                d.machineId = m[5];
                // This `continue` belongs to the for loop, not the switch, and skips the key
                // handling below: layout, split line and channel mode are kept in fields of their
                // own and do not count as setup settings.
                continue;
            case 0x77:
                EXPECT_EQ(m.size(), 6u);
                d.splitLine = m[4];
                continue;
            case 0x55:
                EXPECT_EQ(m.size(), 6u);
                d.splitChannelMode = m[4];
                continue;
            default:
                d.unexpected.push_back("global");
                continue;
        }
        EXPECT_FALSE(d.setupKeys.count(key)) << "reported twice: " << key;
        d.setupKeys.insert(key);
        d.setupValues[key] = value;
    }
    return d;
}

// The setup settings a model's options promise, with their ranges, keyed like Read() keys them.
std::map<std::string, std::pair<int, int>> ExpectedSetup(const LayoutOptions& o,
                                                         const Description& d) {
    // Each option the layout has adds a key with its lowest and highest value. Output 0 stands for
    // all outputs, and its delay is a switch (0 or 1) where single outputs take 0 to 31.
    std::map<std::string, std::pair<int, int>> e;
    if (o.extOutAllVolume()) e["3A:0"] = {1, 32};
    if (o.extOutAllDelay()) e["3C:0"] = {0, 1};
    for (int i = 1; i <= 12; ++i) {
        if (o.outputVolume(i)) e["3A:" + std::to_string(i)] = {1, 32};
        if (o.outputDelay(i)) e["3C:" + std::to_string(i)] = {0, 31};
        if (o.outputEqualizer(i))
            for (int b = 0; b < 5; ++b)
                e["3B:" + std::to_string(i) + ":" + std::to_string(b)] = {56, 72};
    }
    if (o.reverbType()) e["68"] = {0, 7};
    if (o.antiphonal()) e["7A"] = {0, 9};
    // intAmpBand() counts bands from 1 but the report counts from 0, so intAmpBand(1) promises
    // "75:0".
    for (int b = 0; b < 5; ++b)
        if (o.intAmpBand(b + 1)) e["75:" + std::to_string(b)] = {56, 72};
    // The options are asked for four section rows at most, in listing order, while the key carries
    // the section's own number: if the first section is number 3, ranksDistance(1) promises
    // "S40:3".
    for (size_t k = 0; k < d.sections.size() && k < 4; ++k) {
        std::string n = std::to_string(d.sections[k].number);
        int row = static_cast<int>(k) + 1;
        if (o.ranksDistance(row)) e["S40:" + n] = {0, 31};
        if (o.tremulantSpeed(row)) e["S5A:" + n] = {1, 32};
        if (o.tremulantDepth(row)) e["S5C:" + n] = {1, 32};
    }
    return e;
}

void ExpectVoiceInRange(const DecodedVoice& v) {
    SCOPED_TRACE(v.name);
    auto in = [](int x, int lo, int hi) { return x >= lo && x <= hi; };
    EXPECT_TRUE(in(v.volume, 56, 70));
    EXPECT_TRUE(in(v.attack, 0, 8));
    EXPECT_TRUE(in(v.release, 0, 8));
    EXPECT_TRUE(in(v.windchest, 0, 7));
    EXPECT_TRUE(in(v.highRescale, 56, 72));
    EXPECT_TRUE(in(v.lowRescale, 56, 72));
    // Router: the values the editor's width and centre controls can hold for this windchest.
    if (v.windchest == 4) {
        EXPECT_TRUE(in(v.routerWidth, 1, 15));
        EXPECT_EQ(v.routerCenter, 1);
    } else if (v.windchest == 5) {
        EXPECT_TRUE(in(v.routerWidth, 1, 15));
        EXPECT_TRUE(in(v.routerCenter, 1, 15));
    } else {
        // An odd width spreads h outputs to either side of the centre, and all must lie in 1 to
        // 15. Width 5 gives h = 2 and centres 3 to 13; width 15 leaves only centre 8.
        EXPECT_TRUE(in(v.routerWidth, 3, 15) && v.routerWidth % 2 == 1) << v.routerWidth;
        int h = (v.routerWidth - 1) / 2;
        EXPECT_TRUE(in(v.routerCenter, h + 1, 15 - h));
    }
    // Type 0 and the other types carry different fields beside the common ones; -1 is what the
    // decoder leaves in a field the report lacks.
    if (v.type == 0) {
        EXPECT_TRUE(in(v.pan, 0, 8));
        EXPECT_TRUE(in(v.colorGain, 56, 72));
        EXPECT_TRUE(in(v.colorCutOff, 45, 85));
        EXPECT_EQ(v.noise, -1);  // not carried by a type 0 report
    } else {
        EXPECT_TRUE(in(v.colorGain, 60, 68));
        EXPECT_TRUE(in(v.noise, 60, 68));
        EXPECT_TRUE(in(v.detune, 56, 72));
        EXPECT_TRUE(in(v.harmonicBase, 0, 3));
        EXPECT_TRUE(in(v.ranks, 2, 5));
        EXPECT_TRUE(in(v.frequencySkew, 0, 8));
        EXPECT_EQ(v.pan, -1);
    }
}

struct ModelCase {
    uint8_t high, low;
    int layout;  // -1: not of the family
};

std::vector<ModelCase> AllModels() {
    std::vector<ModelCase> cases;
    for (const auto& r : FamilyCodes()) cases.push_back({r.high, r.low, r.layout});
    // An organ code outside the family. It has no layout to compare with, so the test skips those
    // checks but still wants a complete description.
    cases.push_back({0x6C, 0x00, -1});
    return cases;
}

class SimDescribeTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(SimDescribeTest, DescribesItselfAsTheModelsConsole) {
    const ModelCase mc = GetParam();
    sim::OrganSimulator organ(ConfigFor(mc.high, mc.low, 7));
    Description d = Read(Ask(organ, kDescribe));
    ASSERT_FALSE(d.all.empty());
    EXPECT_TRUE(d.unexpected.empty());

    // Framing: organ code first, description complete last and only once.
    EXPECT_TRUE(IsReport(d.all.front(), M, 0x01));
    EXPECT_TRUE(IsReport(d.all.back(), M, 0x7F));
    EXPECT_EQ(std::count_if(d.all.begin(), d.all.end(),
                            [](const Bytes& m) { return IsReport(m, M, 0x7F); }),
              1);
    ASSERT_EQ(d.code.size(), static_cast<size_t>(kOrganCodeBytes));
    EXPECT_GE(d.code[OrganInfo::kLanguageByte], 1);
    EXPECT_LE(d.code[OrganInfo::kLanguageByte], 6);

    // Texts: one each, fitting their fields apart from the cut the editor makes.
    for (int code : {0x02, 0x03, 0x10, 0x11}) ASSERT_EQ(d.texts[code].size(), 1u) << code;
    EXPECT_FALSE(d.texts[0x02][0].empty());
    EXPECT_LE(d.texts[0x02][0].size(), 19u);
    EXPECT_LE(d.texts[0x03][0].size(), 19u);
    EXPECT_LE(d.texts[0x10][0].size(), 79u);
    EXPECT_LE(d.texts[0x11][0].size(), 39u);

    // Sections: as many as the organ code says, distinct numbers, layout names in layout order.
    EXPECT_EQ(d.sections.size(), static_cast<size_t>(d.code[OrganInfo::kSectionCountByte]));
    std::set<int> numbers;
    for (const auto& s : d.sections) {
        // The number is the low half of the address byte 0x20 + n; 15 would give 0x2F, the address
        // of the whole organ.
        EXPECT_LE(s.number, 14);
        numbers.insert(s.number);
    }
    EXPECT_EQ(numbers.size(), d.sections.size());

    std::vector<std::pair<int, int>> layoutStops;  // (number, section index) of voice stops
    if (mc.layout >= 0) {
        const ModelLayout& L = GetModelLayout(mc.layout);
        // Several headers of a layout can share one index; the first gives the section its name
        // and the others are passed over.
        std::map<int, std::string> names;
        for (int i = 0; i < L.sectionCount; ++i)
            if (!names.count(L.sections[i].index)) names[L.sections[i].index] = L.sections[i].name;
        ASSERT_EQ(names.size(), d.sections.size()) << "a second Pedal header is no section";
        for (size_t k = 0; k < d.sections.size(); ++k)
            EXPECT_EQ(d.sections[k].name, names[static_cast<int>(k)]);
        // Only stops of kind 1 get a voice report; other kinds are left out so that the two lists
        // line up index by index.
        for (int i = 0; i < L.stopCount; ++i)
            if (L.stops[i].kind == 1)
                layoutStops.push_back({L.stops[i].number, L.stops[i].section});
    }

    // Voices: one per voice stop, in console order, in the stop's section.
    if (mc.layout >= 0) {
        ASSERT_EQ(d.voices.size(), layoutStops.size());
        for (size_t i = 0; i < d.voices.size(); ++i) {
            EXPECT_EQ(d.voices[i].stop, layoutStops[i].first);
            EXPECT_EQ(d.sectionIndex(d.voices[i].section), layoutStops[i].second)
                << "stop " << d.voices[i].stop;
        }
    } else {
        // The nine voice types checked further down need at least nine voices.
        EXPECT_GE(d.voices.size(), 9u);
    }
    std::map<int, int> perSection;
    std::set<int> ids, types;
    bool high = false, exactly19 = false, longer = false;
    for (const auto& v : d.voices) {
        int k = d.sectionIndex(v.section);
        ASSERT_GE(k, 0) << "voice in an unreported section";
        // Counts this voice before comparing, so a section that states 10 fails at its eleventh
        // voice.
        EXPECT_LE(++perSection[k], d.sections[k].voiceCount);
        EXPECT_EQ(v.channel, k);
        EXPECT_TRUE(ids.insert(v.idH * 256 + v.idL).second) << "duplicate ID";
        EXPECT_LT(v.idH, 0x80);
        EXPECT_LE(v.active, 1);
        bool pedal = d.sections[k].name == "Pedal";
        if (pedal)
            EXPECT_EQ(v.compass, 32);
        else
            EXPECT_TRUE(v.compass == 72 || v.compass == 61) << v.compass;
        types.insert(v.type);
        EXPECT_FALSE(v.name.empty());
        // The cast is needed where char is signed: 0xE9 would be -23 there and never reach 0x80.
        for (char c : v.name) high |= static_cast<uint8_t>(c) >= 0x80;
        // 19 is the longest name that fits the entry's field, so names at the limit and beyond it
        // are both wanted.
        exactly19 |= v.name.size() == 19;
        longer |= v.name.size() > 19;
        ExpectVoiceInRange(v);
    }
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(high) << "a name with a character above 7F";
    EXPECT_TRUE(exactly19);
    EXPECT_TRUE(longer) << "a name the editor has to cut";

    // Voice menu: consecutive submenus, one of them longer than a column of 15.
    ASSERT_FALSE(d.menuTitles.empty());
    // The map is sorted, so with titles numbered from 0 the last key plus one equals the size;
    // numbers 0, 1, 3 would give 4 against 3.
    EXPECT_EQ(d.menuTitles.rbegin()->first + 1, static_cast<int>(d.menuTitles.size()));
    size_t longest = 0;
    for (const auto& [m, items] : d.menuItems) longest = std::max(longest, items.size());
    EXPECT_GT(longest, 15u);

    // Setup: exactly the settings the model has, each in range.
    if (mc.layout >= 0) {
        auto expected = ExpectedSetup(GetModelLayout(mc.layout).options, d);
        std::set<std::string> keys;
        for (const auto& [k, range] : expected) {
            keys.insert(k);
            // A missing setting is left to the set comparison below; reading it with [] would
            // insert a 0 and could add a misleading range error.
            if (!d.setupValues.count(k)) continue;
            EXPECT_GE(d.setupValues[k], range.first) << k;
            EXPECT_LE(d.setupValues[k], range.second) << k;
        }
        // Compares both ways: a promised setting that was not reported fails, and so does a
        // reported one the model lacks.
        EXPECT_EQ(d.setupKeys, keys);
    }
    EXPECT_GE(d.layoutId, 0);
    EXPECT_LE(d.layoutId, 0x7F);
    EXPECT_GE(d.machineId, 0);
    EXPECT_GE(d.splitLine, 0);
    EXPECT_LE(d.splitLine, mc.layout == 23 ? 6 : 8);
    EXPECT_EQ(d.splitChannelMode, -1);   // not part of the description
}

INSTANTIATE_TEST_SUITE_P(AllModels, SimDescribeTest, ::testing::ValuesIn(AllModels()),
                         [](const auto& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "code_%02X%02X", info.param.high,
                                           info.param.low);
                             return std::string(name);
                         });

TEST(SimDescribe, ModelsVaryWhereTheEditorMustCope) {
    // Across the family: free voice slots, 61-note manuals, section numbers that differ from the
    // order in which sections are listed, and the output 0 (ALL) settings.
    bool freeSlots = false, shortCompass = false, renumbered = false, allOutputs = false;
    // No single model has to show all four; the flags are gathered over the whole family and
    // tested after the loop.
    for (const auto& r : FamilyCodes()) {
        sim::OrganSimulator organ(ConfigFor(r.high, r.low));
        Description d = Read(Ask(organ, kDescribe));
        allOutputs |= d.setupKeys.count("3A:0") && d.setupKeys.count("3C:0");
        std::map<int, int> perSection;
        for (const auto& v : d.voices) {
            ++perSection[v.section];
            shortCompass |= v.compass == 61;
        }
        for (size_t k = 0; k < d.sections.size(); ++k) {
            // [] gives 0 for a section without voices, so an empty section that states any voices
            // counts as having free slots.
            freeSlots |= d.sections[k].voiceCount > perSection[d.sections[k].number];
            renumbered |= d.sections[k].number != static_cast<int>(k);
        }
    }
    EXPECT_TRUE(freeSlots);
    EXPECT_TRUE(shortCompass);
    EXPECT_TRUE(renumbered);
    EXPECT_TRUE(allOutputs) << "output 0: ALL volume and ALL delay switch";
}

TEST(SimDescribe, StateMatchesWhatIsReported) {
    sim::OrganSimulator organ(ConfigFor(0x60, 0x00, 3));
    Description d = Read(Ask(organ, kDescribe));
    // i runs on across sections, as the voice reports follow the order of the simulator's sections
    // and their voices without a break.
    size_t i = 0;
    for (const auto& s : organ.sections) {
        for (const auto& sv : s.voices) {
            ASSERT_LT(i, d.voices.size());
            const DecodedVoice& v = d.voices[i++];
            const VoiceEntry& e = sv.entry;
            EXPECT_EQ(v.name, sv.fullName);
            // The entry keeps the first 19 characters while the report carries the full name.
            EXPECT_EQ(FieldText(e.name), sv.fullName.substr(0, 19));
            EXPECT_EQ(v.stop, e.stopNumber);
            EXPECT_EQ(v.section, s.number);
            EXPECT_EQ(v.volume, e.volume);
            EXPECT_EQ(v.attack, e.attack);
            EXPECT_EQ(v.windchest, e.windchest);
            EXPECT_EQ(v.routerWidth, e.routerWidth);
            EXPECT_EQ(v.routerCenter, e.routerCenter);
            EXPECT_EQ(v.lowRescale, e.lowRescale);
            EXPECT_EQ(v.colorGain, e.colorGain);
            if (e.voiceType == 0) {
                EXPECT_EQ(v.pan, e.pan);
                EXPECT_EQ(v.colorCutOff, e.colorCutOff);
            } else {
                EXPECT_EQ(v.noise, e.noise);
                EXPECT_EQ(v.detune, e.detune);
                EXPECT_EQ(v.harmonicBase, e.harmonicBase);
                EXPECT_EQ(v.ranks, e.ranks);
                EXPECT_EQ(v.frequencySkew, e.frequencySkew);
            }
        }
    }
    EXPECT_EQ(i, d.voices.size());
    EXPECT_EQ(d.texts[0x02][0], FieldText(organ.info.model));
    EXPECT_TRUE(organ.described());
}

TEST(SimDescribe, RequestFiveRepeatsTheVoiceReports) {
    sim::OrganSimulator organ(ConfigFor(0x62, 0x00));
    Description d = Read(Ask(organ, kDescribe));
    std::vector<Bytes> again = Ask(organ, kVoices);
    // The answer holds the voice reports byte for byte and in the same order, with no organ code
    // before and no completion report after them.
    EXPECT_EQ(again, d.voiceMessages);
}

TEST(SimDescribe, SameSeedSameOrganOtherSeedOtherVoices) {
    sim::OrganSimulator a(ConfigFor(0x65, 0x00, 11)), b(ConfigFor(0x65, 0x00, 11)),
        c(ConfigFor(0x65, 0x00, 12));
    std::vector<Bytes> da = Ask(a, kDescribe), db = Ask(b, kDescribe), dc = Ask(c, kDescribe);
    EXPECT_EQ(da, db);
    EXPECT_NE(Read(da).voiceMessages, Read(dc).voiceMessages);
}

TEST(SimDescribe, OtherManufacturerIdIsUsedAndForeignRequestsIgnored) {
    sim::SimConfig config = ConfigFor(0x6B, 0x00);
    config.manufacturerId = 0x21;
    sim::OrganSimulator organ(config);
    EXPECT_TRUE(Ask(organ, kDescribe).empty()) << "request under another manufacturer ID";
    std::vector<Bytes> msgs = Ask(organ, {0xF0, 0x21, 0x2F, 0x00, 0x00, 0xF7});
    ASSERT_FALSE(msgs.empty());
    // Read() is not used here, as it would put each of these messages under "frame" for carrying
    // an ID other than M.
    for (const Bytes& m : msgs) EXPECT_EQ(m[1], 0x21);
}

}  // namespace
}  // namespace harmovel::simtest
