/*
 * Checks the functions that build and parse the organ's MIDI messages byte by byte, with no link
 * or simulated organ involved. Builders are compared with messages written out in hex. Parsers
 * share one table, ParserCases, whose messages are fed in whole, cut short, lengthened and as
 * seeds of a random stream. Dump packets go through builder and parser in turn, so packing, count
 * and checksum must agree on both sides. A parser refuses by returning no value, while several
 * builders return an empty message for arguments they cannot encode.
 */
#include "comm/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "comm/midi_input.h"
#include "support/hex.h"

namespace harmovel {
namespace {

constexpr uint8_t kM = kDefaultManufacturerId;

// "F0 M 23 76 F7" -> bytes; M stands for the manufacturer byte.
Bytes H(const std::string& hex, uint8_t m = kM) { return test::ParseHex(hex, m); }

// Takes the first part by value and appends to that copy, so a temporary can be passed and the
// caller's bytes stay as they were.
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Hex(const Bytes& b) {
    std::string s;
    // Room for two hex digits, the space and the terminating zero.
    char buf[4];
    for (uint8_t x : b) {
        std::snprintf(buf, sizeof buf, "%02X ", x);
        s += buf;
    }
    return s;
}

// A level curve with a distinct byte in every column.
const uint8_t* Curve() {
    // Static, so the returned pointer stays valid after the call. The values run from 30 to 101,
    // all below 0x80 and thus sendable as they are.
    static uint8_t c[kCompColumns];
    for (int i = 0; i < kCompColumns; ++i) c[i] = static_cast<uint8_t>(30 + i);
    return c;
}

TEST(MessageBuilders, EveryMessageByteExact) {
    const uint8_t* curve = Curve();
    Bytes curveBytes(curve, curve + kCompColumns);
    std::string notepad45(45, 'x');
    // The escape ends at the r, which is no hex digit. On the wire a character takes two bytes,
    // the low seven bits and then the top bit: C4 becomes 44 01.
    const char* latin = "\xC4rgel";  // A umlaut, Latin-1
    std::string longName(40, 'n');
    // Each case puts a builder's result beside the bytes written out by hand. In a curve block the
    // count comes first, then the first column plus 30: columns 10 to 12 give 03 28. Curve() also
    // starts at 30, so the first value repeats that byte. An ID of 255 is sent as 7F.
    struct Case {
        const char* what;
        Bytes actual;
        Bytes expected;
    } cases[] = {
        {"volume 70, ch 3, ID 01 2A", BuildVoiceParameter(kM, 3, 'v', 0x01, 0x2A, 70),
         H("F0 M 23 76 01 2A 46 F7")},
        {"attack, ch 0", BuildVoiceParameter(kM, 0, '4', 0x00, 0x05, 64),
         H("F0 M 20 34 00 05 40 F7")},
        {"key range", BuildKeyRange(kM, 3, 0x01, 0x2A, 36, 96), H("F0 M 23 30 01 2A 24 60 F7")},
        {"whole level curve", BuildCompBlock(kM, 3, '1', 0x01, 0x2A, 0, 72, curve),
         Cat(H("F0 M 23 31 01 2A 48 1E"), Cat(curveBytes, H("F7")))},
        {"pitch columns 10..12", BuildCompBlock(kM, 3, '2', 0x01, 0x2A, 10, 3, curve),
         H("F0 M 23 32 01 2A 03 28 28 29 2A F7")},
        {"last column", BuildCompBlock(kM, 14, '1', 0x7F, 0x7F, 71, 1, curve),
         H("F0 M 2E 31 7F 7F 01 65 65 F7")},
        {"stop on", BuildStopSwitch(kM, 3, 0x01, 0x2A, true), H("F0 M 43 01 2A F7")},
        {"stop off", BuildStopSwitch(kM, 15, 0x01, 0x2A, false), H("F0 M 0F 01 2A F7")},
        {"ranks distance", BuildSectionParameter(kM, 1, 0x40, 5), H("F0 M 21 40 05 F7")},
        {"tremulant speed", BuildSectionParameter(kM, 2, 0x5A, 64), H("F0 M 22 5A 40 F7")},
        {"tremulant depth", BuildSectionParameter(kM, 14, 0x5C, 0), H("F0 M 2E 5C 00 F7")},
        {"describe yourself", BuildOrganRequest(kM, 0x00), H("F0 M 2F 00 00 F7")},
        {"list voices", BuildOrganRequest(kM, 0x05), H("F0 M 2F 00 05 F7")},
        {"prepare dump", BuildOrganRequest(kM, 0x7D), H("F0 M 2F 00 7D F7")},
        {"capture ID", BuildCaptureIdRequest(kM, 4), H("F0 M 2F 00 40 04 F7")},
        {"store", BuildStoreRequest(kM), H("F0 M 2F 00 50 F7")},
        {"erase", BuildEraseRequest(kM, 3), H("F0 M 2F 00 51 03 F7")},
        {"notepad Organo", BuildNotepad(kM, "Organo"),
         H("F0 M 2F 01 11 06 4F 00 72 00 67 00 61 00 6E 00 6F 00 F7")},
        {"notepad empty", BuildNotepad(kM, ""), H("F0 M 2F 01 11 00 F7")},
        {"notepad above 7F", BuildNotepad(kM, latin),
         H("F0 M 2F 01 11 05 44 01 72 00 67 00 65 00 6C 00 F7")},
        {"ext out volume all", BuildExtOutVolume(kM, 0, 100), H("F0 M 2F 3A 00 64 F7")},
        {"ext out eq", BuildExtOutEqBand(kM, 12, 4, 64), H("F0 M 2F 3B 0C 04 40 F7")},
        {"ext out delay switch", BuildExtOutDelay(kM, 0, 1), H("F0 M 2F 3C 00 01 F7")},
        {"manual sorting", BuildManualSorting(kM, 1, 12, 30), H("F0 M 2F 50 01 0C 1E F7")},
        {"change voice", BuildChangeVoice(kM, 5, 2, 14), H("F0 M 2F 51 05 02 0E F7")},
        {"split mode 15", BuildSplitMode(kM, 4, 14), H("F0 M 2F 53 04 0E F7")},
        {"finishing store 3", BuildFinishingStore(kM, 2), H("F0 M 2F 56 02 F7")},
        {"finishing recall 1", BuildFinishingRecall(kM, 0), H("F0 M 2F 57 00 F7")},
        {"factory store", BuildFactoryStore(kM), H("F0 M 2F 58 F7")},
        {"factory recall", BuildFactoryRecall(kM), H("F0 M 2F 59 F7")},
        {"IDs none", BuildIds(kM, 255, 255), H("F0 M 2F 5F 7F 7F F7")},
        {"IDs", BuildIds(kM, 12, 127), H("F0 M 2F 5F 0C 7F F7")},
        {"reverb", BuildReverbType(kM, 3), H("F0 M 2F 68 03 F7")},
        {"int amp eq", BuildIntAmpEqBand(kM, 2, 70), H("F0 M 2F 75 02 46 F7")},
        {"antiphonal", BuildAntiphonal(kM, 4), H("F0 M 2F 7A 04 F7")},
        {"identity request", BuildIdentityRequest(), H("F0 7E 00 06 01 F7")},
        {"dump header", BuildDumpHeader("SYS ", 300, "a.sys"),
         H("F0 7E 00 07 01 01 53 59 53 20 2C 02 00 00 61 2E 73 79 73 F7")},
        {"dump header, short type padded, empty name", BuildDumpHeader("AL", 0, ""),
         H("F0 7E 00 07 01 01 41 4C 20 20 00 00 00 00 F7")},
        {"dump header, longest length", BuildDumpHeader("ALL ", (1u << 28) - 1, ""),
         H("F0 7E 00 07 01 01 41 4C 4C 20 7F 7F 7F 7F F7")},
        {"dump header, name above 7F masked", BuildDumpHeader("\xC1LL ", 1, "\xE9t\xE9"),
         H("F0 7E 00 07 01 01 41 4C 4C 20 01 00 00 00 69 74 69 F7")},
        {"dump request", BuildDumpRequest("ALL ", ""), H("F0 7E 00 07 03 01 41 4C 4C 20 F7")},
        {"dump request with name", BuildDumpRequest("MEM ", "x"),
         H("F0 7E 00 07 03 01 4D 45 4D 20 78 F7")},
        {"EOF", BuildDumpEof(), H("F0 7E 00 7B 00 F7")},
        {"ACK", BuildHandshake(kHandshakeAck, 5), H("F0 7E 00 7F 05 F7")},
        {"CANCEL", BuildHandshake(kHandshakeCancel, 0), H("F0 7E 00 7D 00 F7")},
        {"note on C4 ch 2", BuildNoteOn(2, 60), H("92 3C 7F")},
        {"note off C4 ch 2", BuildNoteOff(2, 60), H("82 3C 7F")},
    };
    // The 4-byte length of a dump header is sent low group first, seven bits each: 300 is 2 * 128
    // + 44 and goes out as 2C 02 00 00. The message text shows the bytes that were built, as a
    // failed comparison of vectors is hard to read.
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.what << "\n got " << Hex(c.actual);
    }

    // Sizes that the tables above do not spell out.
    Bytes full = BuildNotepad(kM, notepad45.c_str());
    // The 45 characters are cut to 40: six bytes up to the count, 80 for the text and the closing
    // F7 make 87. The count byte holds the shortened length.
    EXPECT_EQ(full.size(), 87u);
    EXPECT_EQ(full[5], 40);
    // Eight bytes of head, 72 values and F7.
    EXPECT_EQ(BuildCompBlock(kM, 3, '1', 0x01, 0x2A, 0, 72, curve).size(), 81u);
    Bytes cut = BuildDumpHeader("SYS ", 1, longName);
    // Without a name the header has 15 bytes; of the 40 characters 31 are kept.
    EXPECT_EQ(cut.size(), 15u + 31u);
    EXPECT_EQ(cut[cut.size() - 2], 'n');
}

TEST(MessageBuilders, ManufacturerIsAParameter) {
    EXPECT_EQ(BuildOrganRequest(0x41, 0x00), H("F0 41 2F 00 00 F7"));
    EXPECT_EQ(BuildVoiceParameter(0x41, 3, 'v', 1, 0x2A, 70), H("F0 41 23 76 01 2A 46 F7"));
}

TEST(MessageBuilders, NoBuilderWithOutsideTextEmitsAHighDataByte) {
    std::string all;
    // Starts at 1, because BuildNotepad takes a C string and a zero would end the text there.
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    // Position 100 of the text holds the value 101, so the name in the last message passes 0x7F
    // after 27 characters.
    for (const Bytes& msg : {BuildNotepad(kM, all.c_str()), BuildDumpHeader(all, 9, all),
                             BuildDumpRequest(all.substr(120), all.substr(100))}) {
        ASSERT_GE(msg.size(), 3u);
        // Leaves out the first and the last byte, F0 and F7, the only ones that may have the top
        // bit set.
        for (size_t i = 1; i + 1 < msg.size(); ++i) EXPECT_LT(msg[i], 0x80) << "position " << i;
        EXPECT_EQ(msg.back(), 0xF7);
    }
}

TEST(MessageBuilders, CompBlockRejectsColumnsOutsideTheCurve) {
    const uint8_t* curve = Curve();
    // The curve has columns 0 to 71. Three values from column 70 would run one past its end; the
    // block is refused as a whole and not shortened.
    EXPECT_TRUE(BuildCompBlock(kM, 0, '1', 0, 0, 70, 3, curve).empty());
    EXPECT_TRUE(BuildCompBlock(kM, 0, '1', 0, 0, -1, 2, curve).empty());
    EXPECT_TRUE(BuildCompBlock(kM, 0, '1', 0, 0, 0, 0, curve).empty());
    EXPECT_TRUE(BuildCompBlock(kM, 0, '1', 0, 0, 0, 73, curve).empty());
}

TEST(DumpPackets, OneByteAndFullPacket) {
    uint8_t one = 0x81;
    // 7E ^ 00 ^ 07 ^ 02 ^ 00 ^ 01 ^ 40 ^ 01 = 3B
    EXPECT_EQ(BuildDumpPacket(0, &one, 1), H("F0 7E 00 07 02 00 01 40 01 3B F7"));

    // 112 bytes make a full packet: 16 groups of seven, each with one extra byte for the top bits,
    // give 128 encoded bytes. With nine bytes of frame that is 137.
    Bytes data(112);
    // The factor 37 is odd, so the 112 values are all different modulo 256 and a swapped or lost
    // byte would show.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 200);
    Bytes p = BuildDumpPacket(0x7F, data.data(), data.size());
    ASSERT_EQ(p.size(), 137u);
    EXPECT_EQ(p[5], 0x7F);
    // The count byte holds the encoded length minus one, so that 128 still fits in seven bits.
    EXPECT_EQ(p[6], 0x7F);
    EXPECT_EQ(p.back(), 0xF7);
    uint8_t x = 0;
    // The checksum is the XOR of everything after F0 up to the byte before the checksum itself;
    // the last two bytes, checksum and F7, stay out.
    for (size_t i = 1; i < p.size() - 2; ++i) {
        EXPECT_LT(p[i], 0x80);
        x ^= p[i];
    }
    EXPECT_EQ(p[p.size() - 2], x);
    auto parsed = ParseDumpPacket(p);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->checksumOk);
    EXPECT_EQ(parsed->packet, 0x7F);
    EXPECT_EQ(parsed->data, data);
}

TEST(DumpPackets, SizesFollowTheCount) {
    // 0xAA has its top bit set, so every byte also needs its bit in the group's extra byte.
    Bytes data(112, 0xAA);
    // Lengths on both sides of the group borders: 7 bytes fill one group, 8 begin a second. For 8
    // the packet has 9 + 8 + 2 = 19 bytes and the count byte is 9.
    for (size_t k : {1u, 6u, 7u, 8u, 14u, 15u, 111u, 112u}) {
        Bytes p = BuildDumpPacket(3, data.data(), k);
        size_t groups = (k + 6) / 7;
        EXPECT_EQ(p.size(), 9 + k + groups) << k;
        EXPECT_EQ(p[6], k + groups - 1) << k;
        auto parsed = ParseDumpPacket(p);
        ASSERT_TRUE(parsed) << k;
        EXPECT_EQ(parsed->data, Bytes(data.begin(), data.begin() + k)) << k;
    }
    // An empty packet and one of 113 bytes are not built: 113 would need 17 groups, 130 encoded
    // bytes, more than the count byte can express.
    EXPECT_TRUE(BuildDumpPacket(0, data.data(), 0).empty());
    EXPECT_TRUE(BuildDumpPacket(0, data.data(), 113).empty());
}

TEST(DumpPackets, BadChecksumIsFlaggedNotDropped) {
    uint8_t d[3] = {1, 2, 3};
    Bytes p = BuildDumpPacket(9, d, 3);
    // Damages the checksum alone. The parser still returns the packet number and the data, so the
    // caller can tell a damaged packet from a message that is no packet at all.
    p[p.size() - 2] ^= 0x01;
    auto parsed = ParseDumpPacket(p);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->checksumOk);
    EXPECT_EQ(parsed->data, Bytes(d, d + 3));
    p = BuildDumpPacket(9, d, 3);
    // Byte 7 holds the group's top bits and byte 8 the first data byte. The flipped bit leaves it
    // below 0x80, so only the checksum can reveal the damage.
    p[8] ^= 0x10;  // a data byte damaged on the line
    EXPECT_FALSE(ParseDumpPacket(p)->checksumOk);
}

// Bytes beyond the count would be dropped from the file if the packet were taken: whatever
// its checksum says, it is a bad packet, to be sent again.
TEST(DumpPackets, PacketLongerThanItsCountIsBad) {
    uint8_t d[3] = {0x11, 0x22, 0x33};
    Bytes p = BuildDumpPacket(7, d, 3);
    // Removes the checksum and F7, appends two surplus bytes and closes the message again. The
    // count byte still announces the original three bytes.
    p.erase(p.end() - 2, p.end());
    p.insert(p.end(), {0x44, 0x55});
    // Computed over the longer message, so the checksum itself is right and only the length can
    // give the packet away.
    p.push_back(DumpChecksum(p.data() + 1, p.size() - 1));
    p.push_back(0xF7);
    auto parsed = ParseDumpPacket(p);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->checksumOk);
    EXPECT_EQ(parsed->data, Bytes(d, d + 3));
}

// Four 7-bit groups hold 28 bits: a longer file is not announced with a length cut short.
TEST(DumpHeaders, LengthBeyondFourGroupsIsNotBuilt) {
    // The limit itself is still built; one more gives an empty message.
    EXPECT_FALSE(BuildDumpHeader("ALL ", kMaxDumpLength, "a").empty());
    EXPECT_TRUE(BuildDumpHeader("ALL ", kMaxDumpLength + 1, "a").empty());
    EXPECT_TRUE(BuildDumpHeader("ALL ", 0xFFFFFFFFu, "a").empty());
}

TEST(Packing, KnownGroupsAndRoundTrip) {
    // In each group of seven the first byte's top bit goes to bit 6 and the seventh's to bit 0.
    // Here bytes 1, 3, 6 and 7 have it set: 40 + 10 + 02 + 01 = 53. The eighth byte opens a second
    // group with 40 and 02.
    Bytes data = H("80 01 FF 7F 00 80 81 82");
    Bytes packed = Pack7in8(data.data(), data.size());
    EXPECT_EQ(packed, H("53 00 01 7F 7F 00 00 01 40 02"));
    EXPECT_EQ(Unpack7in8(packed.data(), packed.size()), data);

    // A fixed seed gives the same data in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (size_t n = 0; n <= 120; ++n) {
        Bytes d(n);
        for (auto& b : d) b = static_cast<uint8_t>(rng());
        if (n % 3 == 0) std::fill(d.begin(), d.end(), 0xFF);  // every top bit set
        Bytes p = Pack7in8(d.data(), d.size());
        // One extra byte for each group begun; for n = 0 the sum is 0 and nothing comes out.
        EXPECT_EQ(p.size(), n + (n + 6) / 7);
        for (uint8_t b : p) EXPECT_LT(b, 0x80);
        EXPECT_EQ(Unpack7in8(p.data(), p.size()), d) << n;
    }
}

TEST(VoiceCodes, OneValueTableBothWays) {
    EXPECT_EQ(VoiceFieldOfCode('v'), kVolume);
    EXPECT_EQ(VoiceFieldOfCode('E'), kColorCutOff);
    EXPECT_EQ(VoiceFieldOfCode(':'), kRouterWidth);
    // Codes 0 and 1 carry a key range and a level curve, not a single value, so they have no field
    // in this table.
    EXPECT_FALSE(VoiceFieldOfCode('0'));
    EXPECT_FALSE(VoiceFieldOfCode('1'));
    EXPECT_FALSE(VoiceFieldOfCode(0x40));
    // Walks the fields by number and therefore relies on the enumerators between the two ends
    // having consecutive values.
    for (int f = kVolume; f <= kFrequencySkew; ++f) {
        uint8_t code = VoiceCodeOfField(static_cast<VoiceField>(f));
        ASSERT_NE(code, 0) << f;
        EXPECT_EQ(VoiceFieldOfCode(code), static_cast<VoiceField>(f));
    }
    // A result of 0 means that no single-value message exists for the field.
    EXPECT_EQ(VoiceCodeOfField(kKeyRangeLow), 0);
}

// ---- Parsers

// Voice report of type 0 "Bourdon" with its 11 parameter bytes.
Bytes FlueVoiceReport() {
    // After F0 M 2F 01 05 come section, channel, two ID bytes, stop, active flag, type, compass
    // and name length, at positions 5 to 13. The name follows as pairs, then the 11 parameters of
    // type 0. Tests below change positions 11 and 13, so this layout must not shift.
    return H(
        "F0 M 2F 01 05 02 03 01 2A 07 01 00 3D 07 "
        "42 00 6F 00 75 00 72 00 64 00 6F 00 6E 00 "
        "46 10 20 40 01 02 03 04 05 06 07 F7");
}

struct ParserCase {
    const char* what;
    Bytes msg;
    size_t minLength;  // shorter (F7 kept at the end) must be refused; 0 = the whole message
    std::function<bool(ByteSpan)> accepts;
    std::function<bool(ByteSpan)> parseAndCheck;  // false when refused or a field is wrong
};

// Each parser returns an optional of its own type. The wrapper hides these types behind two
// functions taking the raw message, so that all parsers fit in one table; parse and check are
// copied into them.
template <class Parse, class Check>
ParserCase Make(const char* what, Bytes msg, size_t minLength, Parse parse, Check check) {
    return {what, std::move(msg), minLength, [parse](ByteSpan m) { return parse(m).has_value(); },
            [parse, check](ByteSpan m) {
                auto r = parse(m);
                return r && check(*r);
            }};
}

// Built anew for each caller, so a test may change its copy freely. A parser added here is covered
// at once by the tests for valid, truncated and lengthened messages and by the random stream; only
// ParseWithEverything has to be extended by hand.
std::vector<ParserCase> ParserCases() {
    return {
        Make("identity reply", H("F0 7E 05 06 02 7D 01 00 6B 00 01 02 03 04 F7"), 11,
             ParseIdentityReply,
             [](const auto& r) {
                 // The family is sent low byte first but the model high byte first. The smallest
                 // accepted length, 11, is this message without its last four bytes before F7.
                 return r.deviceId == 5 && r.manufacturer == 0x7D && r.familyLow == 1 &&
                        r.familyHigh == 0 && r.modelHigh == 0x6B && r.modelLow == 0;
             }),
        Make("organ code", H("F0 M 2F 01 01 11 22 33 04 05 F7"), 0, ParseOrganCode,
             [](const auto& r) {
                 return r.code == std::array<uint8_t, 5>{0x11, 0x22, 0x33, 4, 5};
             }),
        Make("model text", H("F0 M 2F 01 02 03 41 00 42 00 43 00 F7"), 0, ParseTextReport,
             [](const auto& r) { return r.which == 2 && r.text == "ABC"; }),
        Make("notepad text with a high character", H("F0 M 2F 01 11 02 44 01 61 00 F7"), 0,
             ParseTextReport,
             [](const auto& r) {
                 // The literal is split because a is a hex digit and would otherwise be read as
                 // part of the escape.
                 return r.which == 0x11 && r.text ==
                                               "\xC4"
                                               "a";
             }),
        Make("empty release text", H("F0 M 2F 01 10 00 F7"), 0, ParseTextReport,
             [](const auto& r) { return r.which == 0x10 && r.text.empty(); }),
        Make("section", H("F0 M 2F 01 04 03 0C 02 47 00 4F 00 F7"), 0, ParseSectionReport,
             [](const auto& r) { return r.number == 3 && r.voiceCount == 12 && r.name == "GO"; }),
        Make("voice of type 0", FlueVoiceReport(), 0, ParseVoiceReport,
             [](const auto& r) {
                 return r.sectionNumber == 2 && r.channel == 3 && r.voiceIdHigh == 1 &&
                        r.voiceIdLow == 0x2A && r.stopNumber == 7 && r.active == 1 &&
                        r.voiceType == 0 && r.compass == 61 && r.name == "Bourdon" &&
                        r.parameters == H("46 10 20 40 01 02 03 04 05 06 07");
             }),
        Make("voice of type 3",
             H("F0 M 2F 01 05 00 00 00 01 01 00 03 48 01 50 00 "
               "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E F7"),
             0, ParseVoiceReport,
             [](const auto& r) {
                 // The voice type decides how many parameter bytes follow: 11 for type 0, 14 for
                 // type 3, none for type 9.
                 return r.voiceType == 3 && r.name == "P" && r.parameters.size() == 14 &&
                        r.parameters.back() == 0x0E;
             }),
        Make("voice of type 9 carries no parameters",
             H("F0 M 2F 01 05 00 00 00 01 01 00 09 48 00 F7"), 0, ParseVoiceReport,
             [](const auto& r) { return r.voiceType == 9 && r.parameters.empty(); }),
        Make("voice menu", H("F0 M 2F 01 06 02 02 46 00 6C 00 F7"), 0, ParseVoiceMenu,
             [](const auto& r) { return r.position == 2 && r.title == "Fl"; }),
        Make("voice menu item", H("F0 M 2F 01 07 02 0F 01 58 00 F7"), 0, ParseVoiceMenuItem,
             [](const auto& r) { return r.submenu == 2 && r.item == 15 && r.text == "X"; }),
        Make("stop on", H("F0 M 43 01 2A F7"), 0, ParseStopSwitch,
             [](const auto& r) {
                 return r.on && r.channel == 3 && r.voiceIdHigh == 1 && r.voiceIdLow == 0x2A;
             }),
        Make("stop off", H("F0 M 0F 00 01 F7"), 0, ParseStopSwitch,
             [](const auto& r) { return !r.on && r.channel == 15 && r.voiceIdLow == 1; }),
        Make("voice volume", H("F0 M 23 76 01 2A 46 F7"), 0, ParseVoiceMessage,
             [](const auto& r) {
                 return r.channel == 3 && r.code == 0x76 && r.voiceIdHigh == 1 &&
                        r.voiceIdLow == 0x2A && r.value == 70;
             }),
        Make("voice key range", H("F0 M 2E 30 01 2A 24 60 F7"), 0, ParseVoiceMessage,
             [](const auto& r) {
                 // Code 0x30 fills low and up instead of the single value that the volume message
                 // uses.
                 return r.channel == 14 && r.code == 0x30 && r.low == 36 && r.up == 96;
             }),
        Make("voice level block", H("F0 M 23 31 01 2A 03 28 41 42 43 F7"), 0, ParseVoiceMessage,
             [](const auto& r) {
                 // The parser returns the start byte as sent, 40; as a column of the curve that is
                 // 10.
                 return r.code == 0x31 && r.first == 40 && r.values == H("41 42 43");
             }),
        Make("section tremulant speed", H("F0 M 22 5A 40 F7"), 0, ParseSectionMessage,
             [](const auto& r) { return r.sectionNumber == 2 && r.code == 0x5A && r.value == 64; }),
        Make("ext out volume", H("F0 M 2F 3A 0C 50 F7"), 0, ParseExtOutVolume,
             [](const auto& r) { return r.output == 12 && r.value == 0x50; }),
        Make("ext out eq", H("F0 M 2F 3B 01 04 30 F7"), 0, ParseExtOutEqBand,
             [](const auto& r) { return r.output == 1 && r.band == 4 && r.value == 0x30; }),
        Make("ext out delay", H("F0 M 2F 3C 00 01 F7"), 0, ParseExtOutDelay,
             [](const auto& r) { return r.output == 0 && r.value == 1; }),
        Make("reverb", H("F0 M 2F 68 05 F7"), 0, ParseReverbType,
             [](const auto& r) { return r.value == 5; }),
        Make("int amp eq", H("F0 M 2F 75 04 7F F7"), 0, ParseIntAmpEqBand,
             [](const auto& r) { return r.band == 4 && r.value == 0x7F; }),
        Make("antiphonal", H("F0 M 2F 7A 09 F7"), 0, ParseAntiphonal,
             [](const auto& r) { return r.value == 9; }),
        Make("split line", H("F0 M 2F 77 03 F7"), 0, ParseSplitLine,
             [](const auto& r) { return r.n == 3; }),
        Make("split mode", H("F0 M 2F 53 04 07 F7"), 0, ParseSplitMode,
             [](const auto& r) { return r.stopIndex == 4 && r.mode == 7; }),
        Make("split settings", H("F0 M 2F 54 01 02 F7"), 0, ParseSplitSettings,
             [](const auto& r) { return r.a == 1 && r.b == 2; }),
        Make("split channel mode", H("F0 M 2F 55 01 F7"), 0, ParseSplitChannelMode,
             [](const auto& r) { return r.mode == 1; }),
        Make("IDs", H("F0 M 2F 5F 0C 7F F7"), 0, ParseIds,
             [](const auto& r) { return r.layoutId == 12 && r.machineId == 0x7F; }),
        Make("capture result", H("F0 M 2F 01 40 01 04 F7"), 0, ParseCaptureResult,
             [](const auto& r) { return r.result == 1 && r.tabIndex == 4; }),
        Make("store result", H("F0 M 2F 01 50 00 F7"), 0, ParseStoreResult,
             [](const auto& r) { return !r.success(); }),
        Make("erase result", H("F0 M 2F 01 51 03 00 F7"), 0, ParseEraseResult,
             [](const auto& r) { return r.success(); }),
        Make("transfer status", H("F0 M 2F 01 7E 01 64 F7"), 0, ParseTransferStatus,
             [](const auto& r) { return r.status == 1 && r.value == 100; }),
        Make("dump header", H("F0 7E 00 07 01 05 41 4C 4C 20 2C 02 00 00 61 2E 61 F7"), 15,
             ParseDumpHeader,
             [](const auto& r) {
                 // Names are variable: a shorter message is a shorter name.
                 return r.sourceId == 5 && r.type == "ALL " && r.length == 300 &&
                        std::string("a.a").starts_with(r.name);
             }),
        Make(
            "data packet", BuildDumpPacket(4, reinterpret_cast<const uint8_t*>("\x81\x02\x03"), 3),
            0, ParseDumpPacket,
            [](const auto& r) { return r.packet == 4 && r.checksumOk && r.data == H("81 02 03"); }),
        Make("EOF", H("F0 7E 03 7B 00 F7"), 5, ParseDumpEof,
             [](const auto& r) { return r.packet == 0; }),
        Make("NAK", H("F0 7E 00 7E 05 F7"), 0, ParseHandshake,
             [](const auto& r) { return r.kind == 0x7E && r.code() == 2 && r.packet == 5; }),
    };
}

TEST(MessageParsers, ValidMessages) {
    for (const auto& c : ParserCases()) EXPECT_TRUE(c.parseAndCheck(c.msg)) << c.what;
}

TEST(MessageParsers, EveryTruncationIsRefused) {
    for (const auto& c : ParserCases()) {
        // A minLength of 0 means that every shortening must be refused. Otherwise cuts of at least
        // minLength are left untested, since they may be valid shorter messages.
        size_t min = c.minLength ? c.minLength : c.msg.size();
        // The longest cut loses just one byte in front of F7. An error of one in a length check
        // would show there.
        for (size_t k = 0; k + 1 < c.msg.size(); ++k) {
            // Cut short but still closed by F7, as the assembler would hand it over.
            Bytes cut(c.msg.begin(), c.msg.begin() + k);
            cut.push_back(0xF7);
            if (cut.size() < min) {
                EXPECT_FALSE(c.accepts(cut)) << c.what << " cut to " << k;
            }
            // Not closed at all.
            Bytes open(c.msg.begin(), c.msg.begin() + k + 1);
            // Without its F7 a message is refused even if all the bytes that carry values are
            // present.
            EXPECT_FALSE(c.accepts(open)) << c.what << " open at " << k;
        }
    }
}

TEST(MessageParsers, TrailingBytesAreTolerated) {
    for (const auto& c : ParserCases()) {
        // Variable tails, and the checksum that moves with the end of a packet.
        if (c.minLength || std::string(c.what) == "data packet") continue;
        // Puts a surplus 00 in front of F7. The parsers must find their fields by position and
        // count, not by counting back from the end.
        Bytes longer(c.msg.begin(), c.msg.end() - 1);
        longer.push_back(0x00);
        longer.push_back(0xF7);
        EXPECT_TRUE(c.parseAndCheck(longer)) << c.what;
    }
}

TEST(MessageParsers, DeclaredCountsRunningPastTheMessageAreRefused) {
    // The last pair would take the F7 as its second byte.
    EXPECT_FALSE(ParseTextReport(H("F0 M 2F 01 02 02 41 00 42 F7")));
    EXPECT_FALSE(ParseVoiceMessage(H("F0 M 23 31 01 2A 02 1E 41 F7")));
    // n = 4 pairs declared, 3 present.
    EXPECT_FALSE(ParseTextReport(H("F0 M 2F 01 02 04 41 00 42 00 43 00 F7")));
    EXPECT_FALSE(ParseSectionReport(H("F0 M 2F 01 04 03 0C 7F 47 00 F7")));
    EXPECT_FALSE(ParseVoiceMenu(H("F0 M 2F 01 06 02 03 46 00 6C 00 F7")));
    EXPECT_FALSE(ParseVoiceMenuItem(H("F0 M 2F 01 07 02 0F 02 58 00 F7")));
    // Voice name longer than the message.
    Bytes voice = FlueVoiceReport();
    // Position 13 is the length of the name, now 127 pairs.
    voice[13] = 0x7F;
    EXPECT_FALSE(ParseVoiceReport(voice));
    // Type 0 needs 11 parameter bytes; 10 present.
    voice = FlueVoiceReport();
    // Takes out the last parameter byte and keeps F7.
    voice.erase(voice.end() - 2);
    EXPECT_FALSE(ParseVoiceReport(voice));
    // The same bytes announced as type 1 need 14.
    voice = FlueVoiceReport();
    // Position 11 is the voice type.
    voice[11] = 1;
    EXPECT_FALSE(ParseVoiceReport(voice));
    // Block of 72 values declared, 3 present.
    EXPECT_FALSE(ParseVoiceMessage(H("F0 M 23 31 01 2A 48 1E 41 42 43 F7")));
    // Packet declaring 128 encoded bytes, carrying 4.
    Bytes packet = BuildDumpPacket(0, reinterpret_cast<const uint8_t*>("abc"), 3);
    // 0x7F stands for 128 encoded bytes, as the count byte holds the length minus one.
    packet[6] = 0x7F;
    EXPECT_FALSE(ParseDumpPacket(packet));
}

TEST(MessageParsers, ARepeatedTailOfAnEarlierMessageIsRefused) {
    // F0 M 2F 68 F7 was dispatched (too short); 05 F7 then closes the same buffer again.
    EXPECT_FALSE(ParseReverbType(H("F0 M 2F 68 F7 05 F7")));
    // The length is right here, but an F7 stands where the low ID byte belongs. Checking the
    // length and the last byte alone would let it through.
    EXPECT_FALSE(ParseVoiceMessage(H("F0 M 23 76 01 F7 46 F7")));
}

TEST(MessageParsers, EachRefusesOtherMessages) {
    EXPECT_FALSE(ParseStopSwitch(H("F0 M 23 76 01 2A 46 F7")));
    // Lengthened to the size of a voice message, so that the refusal rests on the address byte and
    // not on the length.
    EXPECT_FALSE(ParseVoiceMessage(H("F0 M 43 01 2A F7 00 00 F7")));
    EXPECT_FALSE(ParseVoiceMessage(H("F0 M 22 5A 40 00 00 F7")));  // a section code
    EXPECT_FALSE(ParseSectionMessage(H("F0 M 22 76 40 F7")));
    EXPECT_FALSE(ParseVoiceMessage(H("F0 M 2F 76 01 2A 46 F7")));  // global address
    EXPECT_FALSE(ParseTextReport(H("F0 M 2F 01 04 00 F7")));
    EXPECT_FALSE(ParseReverbType(H("F0 M 2F 7A 05 F7")));
    EXPECT_FALSE(ParseOrganCode(H("F0 M 2F 01 02 11 22 33 04 05 F7")));
    EXPECT_FALSE(ParseHandshake(H("F0 7E 00 7B 00 F7")));
    // Same length as a dump header, but 03 in the fifth byte marks a request.
    EXPECT_FALSE(ParseDumpHeader(H("F0 7E 00 07 03 01 41 4C 4C 20 00 00 00 00 F7")));
    EXPECT_FALSE(ParseIdentityReply(H("F0 7D 00 06 02 7D 01 00 6B 00 F7")));
}

// ---- Random input through assembler, classifier and every parser.

void ParseWithEverything(ByteSpan m, size_t& accepted) {
    // Adds up the results as 0 or 1. A sum, unlike a chain of ||, evaluates every operand, so each
    // parser sees each message even after another has accepted it.
    accepted += ParseIdentityReply(m).has_value() + ParseOrganCode(m).has_value() +
                ParseTextReport(m).has_value() + ParseSectionReport(m).has_value() +
                ParseVoiceReport(m).has_value() + ParseVoiceMenu(m).has_value() +
                ParseVoiceMenuItem(m).has_value() + ParseStopSwitch(m).has_value() +
                ParseVoiceMessage(m).has_value() + ParseSectionMessage(m).has_value() +
                ParseExtOutVolume(m).has_value() + ParseExtOutEqBand(m).has_value() +
                ParseExtOutDelay(m).has_value() + ParseReverbType(m).has_value() +
                ParseIntAmpEqBand(m).has_value() + ParseAntiphonal(m).has_value() +
                ParseSplitLine(m).has_value() + ParseSplitMode(m).has_value() +
                ParseSplitSettings(m).has_value() + ParseSplitChannelMode(m).has_value() +
                ParseIds(m).has_value() + ParseCaptureResult(m).has_value() +
                ParseStoreResult(m).has_value() + ParseEraseResult(m).has_value() +
                ParseTransferStatus(m).has_value() + ParseDumpHeader(m).has_value() +
                ParseDumpPacket(m).has_value() + ParseDumpEof(m).has_value() +
                ParseHandshake(m).has_value();
}

TEST(MessageFuzz, RandomStreamsNeverBreakTheInputSide) {
    // The seed is fixed, so the stream is the same in every run and a failure can be repeated.
    std::mt19937 rng(20240611);
    std::vector<Bytes> seeds;
    for (const auto& c : ParserCases()) seeds.push_back(c.msg);

    size_t sysex = 0, channel = 0, accepted = 0, classified = 0;
    MidiAssembler assembler(
        [&](ByteSpan m) {
            ++channel;
            // Channel messages are expected complete with their status byte, whatever the noise
            // around them.
            EXPECT_EQ(m.size(), 3u);
        },
        [&](ByteSpan m) {
            ++sysex;
            // ASSERT leaves only this callback, not the test; it protects the back() below from an
            // empty message.
            ASSERT_FALSE(m.empty());
            // However long the frame that was fed in, no more than 256 bytes may be handed on.
            ASSERT_LE(m.size(), 256u);
            ASSERT_EQ(m.back(), 0xF7);
            // Classifying and parsing are independent here: the parsers also get messages the
            // classifier ignores, so each has to refuse by itself.
            if (ClassifySysEx(m, kM) != MessageKind::kIgnored) ++classified;
            ParseWithEverything(m, accepted);
        });

    const size_t total = 4u << 20;
    Bytes chunk;
    size_t fed = 0;
    while (fed < total) {
        chunk.clear();
        // Values 2 and 3 both fall to the default branch, so about half of the chunks come from
        // valid messages.
        switch (rng() % 4) {
            case 0:  // plain noise
                for (int i = rng() % 64; i > 0; --i) chunk.push_back(static_cast<uint8_t>(rng()));
                break;
            case 1: {  // data bytes, now and then a frame byte; sometimes longer than the buffer
                // One time in eight the frame has 200 to 599 bytes, which often exceeds the 256
                // the assembler may deliver.
                size_t n = rng() % 8 == 0 ? 200 + rng() % 400 : rng() % 40;
                chunk.push_back(0xF0);
                for (size_t i = 0; i < n; ++i) {
                    uint32_t r = rng();
                    // About one byte in fifty is an F7 that closes the frame early, with the rest
                    // of the data still following.
                    chunk.push_back(r % 50 == 0 ? 0xF7 : static_cast<uint8_t>(r & 0x7F));
                }
                chunk.push_back(0xF7);
                break;
            }
            default: {  // a valid message, perhaps damaged, cut or lengthened
                chunk = seeds[rng() % seeds.size()];
                switch (rng() % 4) {
                    case 0:
                        // The replacement stays below 0x80 but may land on F0 or F7 itself, so
                        // frames without a proper start or end occur too.
                        chunk[rng() % chunk.size()] = static_cast<uint8_t>(rng() & 0x7F);
                        break;
                    case 1:
                        // Keeps at least one byte less than the whole message, possibly none, and
                        // closes it again with F7.
                        chunk.resize(rng() % chunk.size());
                        chunk.push_back(0xF7);
                        break;
                    case 2:
                        // Adds 0 to 19 surplus bytes in front of F7.
                        chunk.insert(chunk.end() - 1, rng() % 20, 0x11);
                        break;
                    default:
                        break;
                }
                break;
            }
        }
        // The assembler keeps its state between the calls, so an unfinished frame in one chunk
        // runs on into the next. An empty chunk does no harm and the loop simply draws again.
        assembler.Feed(chunk);
        fed += chunk.size();
    }
    // The stream must actually have reached the parsers in all three ways.
    EXPECT_GT(sysex, 10000u);
    EXPECT_GT(channel, 1000u);
    // These lower limits keep the test meaningful: if a change to the generator or the assembler
    // stopped messages from getting through, the checks in the callbacks would pass without ever
    // having run.
    EXPECT_GT(classified, 1000u);
    EXPECT_GT(accepted, 1000u);
}

}  // namespace
}  // namespace harmovel
