#include "model/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "model/format.h"

namespace harmovel {
namespace {

TEST(TextPairs, DecodeTakesTheLowSevenBitsAndTheSecondByteAsBitSeven) {
    struct Case { std::vector<uint8_t> pairs; std::string text; };
    const Case cases[] = {
        {{'O', 0, 'r', 0}, "Or"},
        {{0x7B, 1}, "\xFB"},           // u with circumflex
        {{0xC1, 0}, "A"},              // a stray high bit in the first byte is dropped
        {{0x41, 2}, "A"},              // bits of the second byte beyond bit 7 fall off
        {{0x00, 1}, "\x80"},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeTextPairs(c.pairs.data(), c.pairs.size() / 2), c.text);
}

TEST(TextPairs, EncodeRoundTripsEveryCharacter) {
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    auto pairs = EncodeTextPairs(all);
    ASSERT_EQ(pairs.size(), all.size() * 2);
    for (uint8_t b : pairs) EXPECT_LT(b, 0x80);
    EXPECT_EQ(DecodeTextPairs(pairs.data(), all.size()), all);
}

TEST(Fields, TextIsCutToTheFieldWithItsTerminator) {
    char field[12];
    std::memset(field, 'x', sizeof field);
    SetTextField(field, "Hauptwerk und Pedal");
    EXPECT_EQ(FieldText(field), "Hauptwerk u");
    EXPECT_EQ(field[11], 0);
    SetTextField(field, "Pedal");
    EXPECT_EQ(FieldText(field), "Pedal");
    EXPECT_EQ(field[11], 0);   // the rest is cleared, not left from the longer text
    // A field filled to the end without a terminator is read only up to its size.
    std::memset(field, 'y', sizeof field);
    EXPECT_EQ(FieldText(field).size(), sizeof field);
}

TEST(SectionMapTest, NumbersGetIndexesInOrderUpToTheLimit) {
    SectionMap map;
    EXPECT_EQ(map.lookup(3), 255);
    EXPECT_EQ(map.add(3, 2), 0);
    EXPECT_EQ(map.add(3, 2), 0);   // known numbers keep their index
    EXPECT_EQ(map.add(0, 2), 1);
    EXPECT_EQ(map.add(5, 2), 255); // the organ said two sections
    EXPECT_EQ(map.count, 2);
    EXPECT_EQ(map.add(15, 9), 255);
    EXPECT_EQ(map.add(-1, 9), 255);
    EXPECT_EQ(map.lookup(15), 255);
    map.reset();
    EXPECT_EQ(map.lookup(3), 255);
    EXPECT_EQ(map.count, 0);
}

TEST(OrganModelTest, FindByStopAndByAddress) {
    OrganModel organ;
    organ.sections.resize(2);
    organ.sections[0].voices.resize(2);   // the second slot stays free
    organ.sections[1].voices.resize(2);
    auto fill = [](VoiceEntry& v, const char* name, int stop, int ch, int hi, int lo) {
        v = MakeAnnouncedVoice();
        SetTextField(v.name, name);
        v.stopNumber = static_cast<uint8_t>(stop);
        v.channel = static_cast<uint8_t>(ch);
        v.voiceIdHigh = static_cast<uint8_t>(hi);
        v.voiceIdLow = static_cast<uint8_t>(lo);
    };
    fill(organ.sections[0].voices[0], "Subbass", 5, 0, 1, 2);
    fill(organ.sections[1].voices[0], "Principal", 7, 1, 1, 2);
    fill(organ.sections[1].voices[1], "Twin", 7, 1, 1, 3);
    EXPECT_EQ(organ.findByStop(5), &organ.sections[0].voices[0]);
    EXPECT_EQ(organ.findByStop(7), &organ.sections[1].voices[0]);   // the first match
    EXPECT_EQ(organ.findByStop(0), nullptr);                         // free slots are nobody
    EXPECT_EQ(organ.findByAddress(1, 1, 2), &organ.sections[1].voices[0]);
    EXPECT_EQ(organ.findByAddress(0, 1, 2), &organ.sections[0].voices[0]);
    EXPECT_EQ(organ.findByAddress(0, 0, 0), nullptr);                // a free slot's zero address
    EXPECT_EQ(organ.findByAddress(255, 1, 2), nullptr);
}

TEST(VoiceRecord, AnnouncedVoiceAndReportFields) {
    VoiceEntry v = MakeAnnouncedVoice();
    for (int i = 0; i < kCompColumns; ++i) {
        EXPECT_EQ(v.levelComp[i], 64);
        EXPECT_EQ(v.pitchComp[i], 64);
    }
    EXPECT_EQ(v.keyRangeLow, 30);
    EXPECT_EQ(v.keyRangeUp, 101);
    EXPECT_TRUE(v.isFree());
    EXPECT_EQ(VoiceReportFields(0).size(), 11u);
    EXPECT_EQ(VoiceReportFields(0).back(), kColorCutOff);
    for (int t = 1; t <= 8; ++t) EXPECT_EQ(VoiceReportFields(t).size(), 14u);
    EXPECT_EQ(VoiceReportFields(1)[3], kColorGain);
    EXPECT_TRUE(VoiceReportFields(9).empty());
    VoiceFieldRef(v, kFrequencySkew) = 7;
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&v)[187], 7);   // the byte the file stores
}

// The organ never reports curves or key ranges: a voice holds them as announced until they are
// set, and values exactly like that are not known, wherever the record comes from.
TEST(VoiceRecord, CurvesAndKeyRangesAsAnnouncedAreNotKnown) {
    struct Case {
        const char* what;
        int voiceType, compass;
        std::function<void(VoiceEntry&)> change;
        VoiceUnknowns unknown;
    } cases[] = {
        {"as announced", 1, 72, [](VoiceEntry&) {}, {true, true, true}},
        {"a flue voice has no key range", 0, 72, [](VoiceEntry&) {}, {true, true, false}},
        {"one level column set", 1, 72, [](VoiceEntry& v) { v.levelComp[71] = 65; }, {false, true, true}},
        {"one pitch column set", 1, 72, [](VoiceEntry& v) { v.pitchComp[0] = 4; }, {true, false, true}},
        {"a key range from C2", 2, 72, [](VoiceEntry& v) { v.keyRangeLow = 36; }, {true, true, false}},
        {"a key range up to 100", 2, 72, [](VoiceEntry& v) { v.keyRangeUp = 100; }, {true, true, false}},
        {"a pedal's whole compass ends at 61", 2, 32, [](VoiceEntry& v) { v.keyRangeUp = 61; }, {true, true, true}},
        {"a pedal's range short of its top", 2, 32, [](VoiceEntry& v) { v.keyRangeUp = 60; }, {true, true, false}},
        {"everything set", 3, 72,
         [](VoiceEntry& v) {
             v.levelComp[10] = 70;
             v.pitchComp[20] = 60;
             v.keyRangeUp = 90;
         },
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceEntry v = MakeAnnouncedVoice();
        SetTextField(v.name, "Gedackt 8'");
        v.voiceType = static_cast<uint8_t>(c.voiceType);
        v.compass = static_cast<uint8_t>(c.compass);
        c.change(v);
        EXPECT_EQ(UnknownValuesOf(v), c.unknown);
        EXPECT_EQ(UnknownValuesOf(v).any(), c.unknown.levelComp || c.unknown.pitchComp || c.unknown.keyRange);
    }
    // A free slot has nothing to know.
    EXPECT_FALSE(UnknownValuesOf(MakeAnnouncedVoice()).any());
}

// The organ code's language and section count are its fourth and fifth bytes, as the organ
// reports them and the configuration file stores them (bytes 3 and 4 of the record).
TEST(OrganInfo, TheLanguageAndSectionCountAreTheLastTwoCodeBytes) {
    OrganInfo info{};
    const uint8_t code[kOrganCodeBytes] = {3, 2, 41, 0, 0};
    std::memcpy(info.code, code, sizeof code);
    info.setLanguage(4);
    info.setSectionCount(15);
    uint8_t stored[sizeof info];
    std::memcpy(stored, &info, sizeof info);
    EXPECT_EQ(stored[3], 4);
    EXPECT_EQ(stored[4], 15);
    EXPECT_EQ(info.language(), 4);
    EXPECT_EQ(info.sectionCount(), 15);
    EXPECT_EQ(OrganCodeText(info), "3.2.41.4.15");
    info.code[4] = 200;
    EXPECT_EQ(info.sectionCount(), 200) << "read as the unsigned byte it is";
}

}  // namespace
}  // namespace harmovel
