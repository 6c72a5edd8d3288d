/*
 * Compares pairs of organ configurations made from the same fixture, with one or both changed, and
 * reads the ConfigDiff that comes back. That result has three parts, voices, setup values and
 * organ fields, and several tests that change one part also assert that the others stay empty.
 * Expected lists are written in the order the comparison must give, so a change of ordering fails
 * them as a wrong value does.
 */
#include "model/config_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <functional>
#include <string>

#include "model/format.h"
#include "model/config_fixture.h"  // tests/model

namespace harmovel {
namespace {

using difftest::Config;
using difftest::Organ;
using difftest::Voice;

// The first argument is side A, whose value or stop comes first in a difference; swapping the
// arguments turns an added voice into a removed one.
ConfigDiff Diff(const Config& a, const Config& b) { return DiffConfigurations(a.side(), b.side()); }

TEST(ConfigDiff, TwoEqualConfigurationsHaveNoDifferences) {
    const Config a = Organ();
    const ConfigDiff d = Diff(a, a);
    EXPECT_TRUE(d.equal());
    EXPECT_TRUE(d.voices.empty());
}

// Each case changes B's voice at stop 12 (a flue voice) or 14 (a reed with a key range).
TEST(ConfigDiff, EachVoiceFieldThatDiffersIsListedWithBothValues) {
    // An empty fields list means that the change must not count as a difference at all.
    struct Case {
        const char* what;
        int stop;
        std::function<void(VoiceEntry&)> change;
        std::vector<FieldDiff> fields;
    };
    // A FieldDiff is written as name, parameter, A's value, B's value. The parameter is nullopt
    // for fields such as voiceIdLow, channel or name, and DiffValue{} means that side has no
    // value. The memset case starts at byte 12 because "Dulciana 8'" fills bytes 0 to 10 and its
    // terminator byte 11, so the text still reads the same. In the last case A's ends are empty
    // because the fixture sets no key range for the reed.
    const Case cases[] = {
        {"volume", 12, [](VoiceEntry& v) { v.volume = 70; }, {{"volume", kVolume, 63, 70}}},
        {"attack", 14, [](VoiceEntry& v) { v.attack = 60; }, {{"attack", kAttack, 64, 60}}},
        {"pan", 12, [](VoiceEntry& v) { v.pan = 5; }, {{"pan", kPan, 0, 5}}},
        {"colour cut-off of a flue voice", 12, [](VoiceEntry& v) { v.colorCutOff = 80; },
         {{"colorCutOff", kColorCutOff, 0, 80}}},
        {"noise of a reed", 14, [](VoiceEntry& v) { v.noise = 11; }, {{"noise", kNoise, 10, 11}}},
        {"frequency skew", 14, [](VoiceEntry& v) { v.frequencySkew = 2; }, {{"frequencySkew", kFrequencySkew, 0, 2}}},
        // A flue voice's report carries no noise: a stale byte in its record is no difference.
        {"noise of a flue voice", 12, [](VoiceEntry& v) { v.noise = 99; }, {}},
        {"two fields", 12, [](VoiceEntry& v) { v.volume = 0; v.release = 9; },
         {{"volume", kVolume, 63, 0}, {"release", kRelease, 0, 9}}},
        {"voice ID", 12, [](VoiceEntry& v) { v.voiceIdLow = 9; }, {{"voiceIdLow", std::nullopt, 2, 9}}},
        {"channel", 14, [](VoiceEntry& v) { v.channel = 4; }, {{"channel", std::nullopt, 2, 4}}},
        {"section number", 14, [](VoiceEntry& v) { v.sectionNumber = 2; }, {{"sectionNumber", std::nullopt, 1, 2}}},
        {"stop drawn", 12, [](VoiceEntry& v) { v.active = 0; }, {{"active", std::nullopt, 1, 0}}},
        {"compass", 14, [](VoiceEntry& v) { v.compass = 32; }, {{"compass", std::nullopt, 61, 32}}},
        // Another type: both types' fields are compared, and the same noise on both is no difference.
        {"voice type", 12, [](VoiceEntry& v) { v.voiceType = 1; }, {{"voiceType", std::nullopt, 0, 1}}},
        {"voice type and noise", 12, [](VoiceEntry& v) { v.voiceType = 1; v.noise = 3; },
         {{"voiceType", std::nullopt, 0, 1}, {"noise", kNoise, 10, 3}}},
        {"name", 12, [](VoiceEntry& v) { SetTextField(v.name, "Dolce 8'"); },
         {{"name", std::nullopt, std::string("Dulciana 8'"), std::string("Dolce 8'")}}},
        {"bytes after the name's end", 12, [](VoiceEntry& v) { std::memset(v.name + 12, 'x', 8); }, {}},
        {"key range, both ends known", 14, [](VoiceEntry& v) { v.keyRangeLow = 40; v.keyRangeUp = 80; },
         {{"keyRangeLow", kKeyRangeLow, DiffValue{}, 40}, {"keyRangeUp", kKeyRangeUp, DiffValue{}, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Config a = Organ();
        // B is built anew for each case, so that one case's change cannot leak into the next.
        Config b = Organ();
        c.change(b.voice(c.stop));
        const ConfigDiff d = Diff(a, b);
        // With nothing to list there is no voices[0] to look at, so the case ends here.
        if (c.fields.empty()) {
            EXPECT_TRUE(d.equal());
            continue;
        }
        // A failed ASSERT leaves the whole test, which keeps the indexing below away from an empty
        // vector.
        ASSERT_EQ(d.voices.size(), 1u);
        EXPECT_EQ(d.voices[0].stopA, c.stop);
        EXPECT_EQ(d.voices[0].stopB, c.stop);
        EXPECT_FALSE(d.voices[0].moved());
        EXPECT_EQ(d.voices[0].fields, c.fields);
        EXPECT_TRUE(d.voices[0].levelCurve.empty());
        EXPECT_TRUE(d.setup.empty());
        EXPECT_TRUE(d.organ.empty());
    }
}

TEST(ConfigDiff, AKeyRangeKnownOnBothSidesComparesEachEnd) {
    Config a = Organ();
    Config b = Organ();
    a.voice(14).keyRangeLow = 36;
    b.voice(14).keyRangeLow = 40;
    // The high ends are both 84 and the low ends 36 and 40, so keyRangeLow is expected alone.
    a.voice(14).keyRangeUp = b.voice(14).keyRangeUp = 84;
    const ConfigDiff d = Diff(a, b);
    ASSERT_EQ(d.voices.size(), 1u);
    EXPECT_EQ(d.voices[0].fields, (std::vector<FieldDiff>{{"keyRangeLow", kKeyRangeLow, 36, 40}}));
    // A flue voice has no key range: what its record holds there is never compared.
    a.voice(12).keyRangeLow = 50;
    // The one entry is still the reed's; comparing the flue voice's 50 would make it two.
    EXPECT_EQ(Diff(a, b).voices.size(), 1u);
}

TEST(ConfigDiff, CurveColumnsThatDifferAreListedByNoteWithBothValues) {
    Config a = Organ();
    Config b = Organ();
    // Turns a note into its column: column 5 is listed below as note 35, so column 0 is note 30
    // and note 60 is column 30.
    const int c4 = 60 - kFirstCompNote;
    a.voice(12).levelComp[c4] = 64 + 0;
    a.voice(12).levelComp[0] = 70;  // both know the level curve
    // Equal columns are not listed, so the 70 on both sides makes the curve known without adding a
    // difference.
    b.voice(12).levelComp[0] = 70;
    b.voice(12).levelComp[c4] = 66;
    // The last column, listed as note 101. A never sets it, and its value there is expected to be
    // 64.
    b.voice(12).levelComp[kCompColumns - 1] = 10;
    a.voice(14).pitchComp[5] = 60;  // only A knows the reed's pitch curve
    // 64 is the flat value: this column is not in the expected list, although B does not know the
    // curve.
    a.voice(14).pitchComp[6] = 64;
    const ConfigDiff d = Diff(a, b);
    ASSERT_EQ(d.voices.size(), 2u);
    EXPECT_EQ(d.voices[0].stopA, 12);
    EXPECT_EQ(d.voices[0].levelCurve, (std::vector<CurveColumnDiff>{{60, 64, 66}, {101, 64, 10}}));
    EXPECT_EQ(NoteName(d.voices[0].levelCurve[0].note), "C4 ");
    EXPECT_TRUE(d.voices[0].pitchCurve.empty());
    EXPECT_TRUE(d.voices[0].fields.empty());
    // Beside a curve B does not know, the known curve's shape is listed with nothing for B.
    EXPECT_EQ(d.voices[1].stopA, 14);
    EXPECT_EQ(d.voices[1].pitchCurve, (std::vector<CurveColumnDiff>{{35, 60, std::nullopt}}));
    EXPECT_TRUE(d.voices[1].levelCurve.empty());
}

TEST(ConfigDiff, AVoiceInAnotherStopIsMovedNotRemovedAndAdded) {
    const Config a = Organ();
    Config b = Organ();
    b.voice(12).stopNumber = 20;
    // The lookup goes by the current stop number, so the voice is now found at 20; voice(12) would
    // throw.
    b.voice(20).volume = 60;
    const ConfigDiff d = Diff(a, b);
    ASSERT_EQ(d.voices.size(), 1u);
    const VoiceDiff& v = d.voices[0];
    EXPECT_TRUE(v.moved());
    EXPECT_EQ(v.stopA, 12);
    EXPECT_EQ(v.stopB, 20);
    EXPECT_EQ(v.name, "Dulciana 8'");
    // The move is told by stopA and stopB, so the stop number is not repeated among the fields and
    // the volume stands alone.
    EXPECT_EQ(v.fields, (std::vector<FieldDiff>{{"volume", kVolume, 63, 60}}));
}

TEST(ConfigDiff, TwoVoicesThatChangedStopsAreBothMoved) {
    const Config a = Organ();
    Config b = Organ();
    // Stop 99 is a parking place for the swap. voice() returns the first match, so giving the
    // Dulciana stop 14 straight away would make voice(14) find it again instead of the Trumpet.
    b.voice(12).stopNumber = 99;
    b.voice(14).stopNumber = 12;
    b.voice(99).stopNumber = 14;
    const ConfigDiff d = Diff(a, b);
    ASSERT_EQ(d.voices.size(), 2u);
    for (const VoiceDiff& v : d.voices) {
        EXPECT_TRUE(v.moved());
        EXPECT_TRUE(v.fields.empty());
    }
    // Moved voices come in the order of A's stops: the Dulciana, 12 to 14, precedes the Trumpet,
    // 14 to 12. Sorting by B's stops would reverse them.
    EXPECT_EQ(d.voices[0].name, "Dulciana 8'");
    EXPECT_EQ(d.voices[0].stopB, 14);
    EXPECT_EQ(d.voices[1].name, "Trumpet 8'");
    EXPECT_EQ(d.voices[1].stopB, 12);
}

TEST(ConfigDiff, AVoiceOnOneSideOnlyIsAddedOrRemovedWithAllItsValues) {
    Config a = Organ();
    Config b = Organ();
    b.sections[0].voices[2] = Voice("Gemshorn 4'", 13, 0, 4);  // into the free slot
    a.sections[0].voices[0] = VoiceEntry{};                      // stop 3 freed in A
    // Both entries are additions seen from A: the Bourdon because A's slot was emptied, the
    // Gemshorn because B's free slot was filled.
    const ConfigDiff d = Diff(a, b);
    ASSERT_EQ(d.voices.size(), 2u);
    const VoiceDiff& added = d.voices[0];  // by stop: B's stop 3 before stop 13
    EXPECT_TRUE(added.added());
    EXPECT_EQ(added.stop(), 3);
    EXPECT_EQ(added.name, "Bourdon 16'");
    ASSERT_FALSE(added.fields.empty());
    EXPECT_EQ(added.fields[0], (FieldDiff{"name", std::nullopt, DiffValue{}, std::string("Bourdon 16'")}));
    const VoiceDiff& gemshorn = d.voices[1];
    EXPECT_TRUE(gemshorn.added());
    EXPECT_EQ(gemshorn.stop(), 13);
    // Then this is a removal when the sides change places.
    const ConfigDiff back = Diff(b, a);
    ASSERT_EQ(back.voices.size(), 2u);
    EXPECT_TRUE(back.voices[0].removed());
    EXPECT_TRUE(back.voices[1].removed());
    auto volume = std::find_if(back.voices[1].fields.begin(), back.voices[1].fields.end(),
                               [](const FieldDiff& f) { return f.field == "volume"; });
    ASSERT_NE(volume, back.voices[1].fields.end());
    EXPECT_EQ(volume->a, DiffValue{63});
    EXPECT_EQ(volume->b, DiffValue{});
    // A flue voice lists the flue fields only, and no key range it does not have.
    for (const FieldDiff& f : gemshorn.fields) {
        EXPECT_NE(f.field, "noise");
        EXPECT_NE(f.field, "keyRangeLow");
        // The stop is told by stop(), not by a field.
        EXPECT_NE(f.field, "stopNumber");
    }
}

TEST(ConfigDiff, ADifferentVoiceInTheSameStopIsComparedFieldByField) {
    const Config a = Organ();
    Config b = Organ();
    SetTextField(b.voice(12).name, "Salicional 8'");
    b.voice(12).voiceIdLow = 40;
    const ConfigDiff d = Diff(a, b);
    // Name and voice ID both change but the stop stays 12, so one entry is expected, not a removal
    // and an addition.
    ASSERT_EQ(d.voices.size(), 1u);
    EXPECT_FALSE(d.voices[0].moved());
    EXPECT_EQ(d.voices[0].fields,
              (std::vector<FieldDiff>{{"name", std::nullopt, std::string("Dulciana 8'"), std::string("Salicional 8'")},
                                      {"voiceIdLow", std::nullopt, 2, 40}}));
}

TEST(ConfigDiff, SetupValuesDifferByParameter) {
    Config a = Organ();
    Config b = Organ();
    b.setup[{SetupMessage::ReverbType}] = 5;
    // A setting that B lacks is a difference with nullopt for B, not with a value of zero.
    b.setup.erase({SetupMessage::Antiphonal});
    const SetupParameter band2{SetupMessage::IntAmpEqBand, 0, 1, 0};
    // The whole parameter is the map's key, message and numbers together. A has no such key, so
    // its side of the difference is nullopt.
    b.setup[band2] = 7;
    const ConfigDiff d = Diff(a, b);
    EXPECT_TRUE(d.voices.empty());
    ASSERT_EQ(d.setup.size(), 3u);
    EXPECT_EQ(d.setup[0], (SetupDiff{{SetupMessage::ReverbType}, 3, 5}));
    EXPECT_EQ(SetupParameterName(d.setup[0].parameter), "reverbType");
    EXPECT_EQ(d.setup[1], (SetupDiff{{SetupMessage::Antiphonal}, 1, std::nullopt}));
    EXPECT_EQ(d.setup[2], (SetupDiff{band2, std::nullopt, 7}));
    EXPECT_FALSE(d.equal());
}

TEST(ConfigDiff, OrganTextsIdsAndSectionsDiffer) {
    struct Case {
        const char* what;
        std::function<void(Config&)> change;
        std::vector<OrganFieldDiff> organ;
    };
    // Sections are named by position counted from 1, not by their number: the added one has number
    // 0 and is still section2. The code is compared as text, its five numbers joined by dots, so
    // code[2] = 41 gives 0.0.41.0.0.
    const Case cases[] = {
        {"notepad", [](Config& c) { SetTextField(c.info.notepad, "Choir"); },
         {{"notepad", std::string("North aisle"), std::string("Choir")}}},
        {"model", [](Config& c) { SetTextField(c.info.model, "Minster 467"); },
         {{"model", std::string("Minster 466"), std::string("Minster 467")}}},
        {"version", [](Config& c) { SetTextField(c.info.version, "2.1"); },
         {{"version", std::string(""), std::string("2.1")}}},
        {"release", [](Config& c) { SetTextField(c.info.releaseText, "Spring"); },
         {{"releaseText", std::string(""), std::string("Spring")}}},
        {"machine ID", [](Config& c) { c.info.machineId = 255; }, {{"machineId", 12, 255}}},
        {"layout ID", [](Config& c) { c.info.layoutId = 8; }, {{"layoutId", 7, 8}}},
        {"layout", [](Config& c) { c.info.layoutIndex = 4; }, {{"layoutIndex", 3, 4}}},
        {"code", [](Config& c) { c.info.code[2] = 41; }, {{"code", std::string("0.0.0.0.0"), std::string("0.0.41.0.0")}}},
        {"section name", [](Config& c) { SetTextField(c.sections[0].entry.name, "Swell"); },
         {{"section1Name", std::string("Great"), std::string("Swell")}}},
        {"section number", [](Config& c) { c.sections[0].entry.number = 2; }, {{"section1Number", 1, 2}}},
        {"a section more", [](Config& c) {
             // The new section gets no voices, which keeps the voice list empty below.
             Section s;
             SetTextField(s.entry.name, "Pedal");
             s.entry.number = 0;
             c.sections.push_back(s);
         },
         {{"sectionCount", 1, 2}, {"section2Name", DiffValue{}, std::string("Pedal")}, {"section2Number", DiffValue{}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Config a = Organ();
        Config b = Organ();
        c.change(b);
        const ConfigDiff d = Diff(a, b);
        EXPECT_EQ(d.organ, c.organ);
        EXPECT_TRUE(d.voices.empty());
        EXPECT_TRUE(d.setup.empty());
    }
}

}  // namespace
}  // namespace harmovel
