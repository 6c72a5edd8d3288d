#include "model/records.h"

#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
}  // namespace harmovel
