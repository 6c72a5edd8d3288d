/*
 * Feeds raw messages to DescribeMessage and compares the text and topic it returns, first with a
 * small organ model that supplies names, then without one. Other cases give it cut, foreign and
 * empty input, and messages made by the builders, so that encoder and decoder are held against
 * each other. The last test attaches a tap to a COrganLink and checks which messages it gets in
 * each direction and in what order. Hex strings pass through H, which puts the manufacturer byte
 * in place of M.
 */
#include "comm/message_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/organ_link.h"
#include "support/hex.h"
#include "support/recording_observer.h"
#include "support/voice_fixture.h"

namespace harmovel {
namespace {

constexpr uint8_t kM = kDefaultManufacturerId;

Bytes H(const std::string& hex) { return test::ParseHex(hex, kM); }

// One section "Great" (organ number 2) with two voices, on layout 14.
OrganModel SmallOrgan() {
    OrganModel o;
    o.info.layoutIndex = 14;
    Section s;
    SetTextField(s.entry.name, "Great");
    s.entry.number = 2;
    // After the name come channel, the two ID bytes and the stop number. Channel 3 puts the
    // Dulciana's voice messages at address 23 and its stop switches at 43 (drawn) and 03
    // (retired).
    s.voices = {test::NamedVoice("Dulciana 8'", 3, 0x04, 0x01, 12, 2), test::NamedVoice("Mixtur IV", 5, 0x10, 0x7F, 20, 2)};
    s.entry.voiceCount = 2;
    o.sections.push_back(s);
    o.sectionMap.add(2, 15);
    o.voiceCounters = {2};
    return o;
}

struct Case {
    const char* hex;
    MessageTopic topic;
    const char* text;
};

// What the organ model names, and the messages of both directions in the organ's terms.
TEST(MessageText, NamesEachKindInTheOrgansTerms) {
    const OrganModel organ = SmallOrgan();
    // Notes count from C4 = 60, so a key range of 24 43 (36 and 67) reads C2..G4. A curve block
    // gives its count and first note: 08 24 covers 36 to 43, C2..G2. An equaliser value is shown
    // relative to 64, so 3C (60) reads -4. A voice the model lacks, such as ID 00 02 at address
    // 29, falls back to channel and ID.
    const Case cases[] = {
        {"F0 M 23 76 04 01 46 F7", MessageTopic::kVoice, "Dulciana 8' (channel 3, ID 04 01): volume 70"},
        {"F0 M 23 33 04 01 05 F7", MessageTopic::kVoice, "Dulciana 8' (channel 3, ID 04 01): pan 5"},
        {"F0 M 23 30 04 01 24 43 F7", MessageTopic::kVoice, "Dulciana 8' (channel 3, ID 04 01): key range C2..G4"},
        {"F0 M 25 31 10 7F 08 24 40 40 40 40 40 40 40 40 F7", MessageTopic::kVoice,
         "Level curve of Mixtur IV: C2..G2"},
        {"F0 M 25 32 10 7F 01 3C 40 F7", MessageTopic::kVoice, "Pitch curve of Mixtur IV: C4..C4"},
        {"F0 M 29 76 00 02 10 F7", MessageTopic::kVoice, "voice (channel 9, ID 00 02): volume 16"},
        {"F0 M 23 4F 04 01 10 F7", MessageTopic::kVoice, "Dulciana 8' (channel 3, ID 04 01): code 4F value 16"},
        {"F0 M 2F 68 05 F7", MessageTopic::kSetup, "Reverberation Type:  Modern Church (5)"},
        {"F0 M 2F 3A 00 1A F7", MessageTopic::kSetup, "Ext.Out ALL  Volume: 26"},
        {"F0 M 2F 7A 02 F7", MessageTopic::kSetup, "Antiphonal Outs Setting:  Rev 9-10 + Gen 11-12 (2)"},
        {"F0 M 2F 75 00 3C F7", MessageTopic::kSetup, "Int.Ampl.Equalizer    60 Hz: -4 (60)"},
        {"F0 M 22 5C 07 F7", MessageTopic::kSetup, "Tremulant Depth  Great:  7"},
        {"F0 M 2F 5F 03 0C F7", MessageTopic::kSetup, "IDs: layout 3, machine 12"},
        {"F0 M 43 04 01 F7", MessageTopic::kStops, "stop 12 drawn"},
        {"F0 M 05 10 7F F7", MessageTopic::kStops, "stop 20 retired"},
        {"F0 M 47 00 09 F7", MessageTopic::kStops, "stop of channel 7, ID 00 09 drawn"},
        {"F0 7E 00 06 01 F7", MessageTopic::kLink, "identity request"},
        {"F0 7E 00 06 02 M 01 00 61 00 00 00 00 00 F7", MessageTopic::kLink, "identity reply: model 61 00"},
        {"F0 M 2F 00 00 F7", MessageTopic::kLink, "request: describe the organ"},
        {"F0 M 2F 01 04 02 05 05 47 00 72 00 65 00 61 00 74 00 F7", MessageTopic::kLink,
         "section 2: \"Great\", 5 voices"},
        {"F0 M 2F 01 7F F7", MessageTopic::kLink, "description complete"},
        {"F0 7E 00 7F 0C F7", MessageTopic::kTransfers, "ACK 12"},
        {"F0 7E 00 7E 03 F7", MessageTopic::kTransfers, "NAK 3"},
        {"F0 7E 00 7B 09 F7", MessageTopic::kTransfers, "File Dump end of file, packet 9"},
        {"F0 M 2F 01 7E 01 28 F7", MessageTopic::kTransfers, "transfer at 40 %"},
        {"93 3C 7F", MessageTopic::kNotes, "note on C4 channel 3 velocity 127"},
        {"80 1E 40", MessageTopic::kNotes, "note off F#1 channel 0 velocity 64"},
        {"F0 M 2F 58 F7", MessageTopic::kSetup, "store the factory settings"},
        {"F0 M 2F 01 11 02 48 00 69 00 F7", MessageTopic::kSetup, "notepad \"Hi\""},
    };
    for (const Case& c : cases) {
        const MessageText t = DescribeMessage(H(c.hex), kM, &organ);
        EXPECT_EQ(t.text, c.text) << c.hex;
        EXPECT_EQ(t.topic, c.topic) << c.hex;
    }
}

// A File Dump packet names its number and the bytes it carries once decoded.
TEST(MessageText, FileDumpPacketCountsItsData) {
    std::vector<uint8_t> data(105);
    // From i = 19 on (19 * 7 = 133) some values exceed 7F, which a MIDI data byte cannot hold, so
    // the packet has to carry the data encoded. The expected 105 is the count after decoding, not
    // the longer run of bytes in the packet.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    Bytes packet = BuildDumpPacket(12, data.data(), data.size());
    EXPECT_EQ(DescribeMessage(packet, kM, nullptr).text, "File Dump packet 12 (105 bytes)");
    // The last byte is F7 and the checksum stands before it. Flipping its lowest bit leaves it
    // below 80, so the framing still holds and the packet can be called damaged only by its
    // checksum.
    packet[packet.size() - 2] ^= 1;  // the checksum
    EXPECT_EQ(DescribeMessage(packet, kM, nullptr).text, "File Dump packet 12 (105 bytes), damaged");
}

// Without an organ model the voices are named by their address; a name's control characters
// are not passed on.
TEST(MessageText, WithoutAModelAndWithHostileNames) {
    EXPECT_EQ(DescribeMessage(H("F0 M 23 76 04 01 46 F7"), kM, nullptr).text, "voice (channel 3, ID 04 01): volume 70");
    EXPECT_EQ(DescribeMessage(H("F0 M 25 31 10 7F 02 24 40 40 F7"), kM, nullptr).text,
              "Level curve of voice (channel 5, ID 10 7F): C2..C#2");
    OrganModel organ = SmallOrgan();
    // The escape byte 1B turns into one question mark; the printable characters after it stay, so
    // the text is no longer a terminal control sequence.
    SetTextField(organ.sections[0].voices[0].name, "Bad\x1b[2J");
    EXPECT_EQ(DescribeMessage(H("F0 M 23 76 04 01 46 F7"), kM, &organ).text, "Bad?[2J (channel 3, ID 04 01): volume 70");
}

// Messages nobody knows, and cut or damaged ones, are shown as unknown with their bytes.
TEST(MessageText, UnknownMessagesShowTheirBytes) {
    // A cut message keeps as much of its kind as its opening bytes show: 2F 01 is a report, 2F 68
    // a setting and 23 a voice message. The setting stays under kSetup while the other rows fall
    // under kLink.
    const Case cases[] = {
        {"F0 41 10 42 12 F7", MessageTopic::kLink, "unknown message: F0 41 10 42 12 F7"},
        {"F0 M 2F 01 05 F7", MessageTopic::kLink, "unknown report: F0 7D 2F 01 05 F7"},
        {"F0 M 2F 68 F7", MessageTopic::kSetup, "unknown setting: F0 7D 2F 68 F7"},
        {"F0 7E 00 06 F7", MessageTopic::kLink, "unknown message: F0 7E 00 06 F7"},
        {"B0 07 64", MessageTopic::kLink, "unknown message: B0 07 64"},
        {"12 34 F7", MessageTopic::kLink, "unknown message: 12 34 F7"},
        {"F0 M 23 76 04 F7", MessageTopic::kLink, "unknown voice message: F0 7D 23 76 04 F7"},
    };
    for (const Case& c : cases) {
        const MessageText t = DescribeMessage(H(c.hex), kM, nullptr);
        EXPECT_EQ(t.text, c.text) << c.hex;
        EXPECT_EQ(t.topic, c.topic) << c.hex;
    }
    EXPECT_EQ(DescribeMessage({}, kM, nullptr).text, "empty message");
}

// The builders' messages read as what they do: the decoder and the catalogue agree.
TEST(MessageText, WhatTheEditorSendsReadsAsItsMeaning) {
    const OrganModel organ = SmallOrgan();
    EXPECT_EQ(DescribeMessage(BuildStopSwitch(kM, 3, 0x04, 0x01, false), kM, &organ).text, "stop 12 retired");
    // The request carries a stop index that counts from 0, so 6 reads as stop 7.
    EXPECT_EQ(DescribeMessage(BuildCaptureIdRequest(kM, 6), kM, &organ).text, "request: capture the ID of stop 7");
    // A File Dump type has four characters, so ALL is filled up with a space.
    EXPECT_EQ(DescribeMessage(BuildDumpRequest("ALL", "x"), kM, &organ).text,
              "File Dump request: type \"ALL \", name \"x\"");
    EXPECT_EQ(DescribeMessage(BuildNoteOn(2, 61), kM, &organ).text, "note on C#4 channel 2 velocity 127");
    EXPECT_EQ(DescribeMessage(BuildOrganRequest(kM, kRequestPrepareDump), kM, &organ).topic, MessageTopic::kTransfers);
    // Another manufacturer byte: the organ's messages are someone else's.
    EXPECT_EQ(DescribeMessage(BuildReverbType(0x41, 5), kM, &organ).text, "unknown message: F0 41 2F 68 05 F7");
}

TEST(MessageText, HexAndNames) {
    EXPECT_EQ(HexText(H("F0 7E 00 06 01 F7")), "F0 7E 00 06 01 F7");
    EXPECT_EQ(HexText({}), "");
    EXPECT_EQ(TopicName(MessageTopic::kTransfers), "transfers");
    EXPECT_EQ(DirectionText(LineDirection::kToOrgan), "to the organ");
    EXPECT_EQ(DirectionText(LineDirection::kFromOrgan), "from the organ");
}

// The link hands its tap every message both ways, whole, a raw upload's chunks assembled.
struct Taken : LineTap {
    std::vector<std::pair<LineDirection, std::string>> messages;
    void OnLineMessage(LineDirection d, std::span<const uint8_t> m) override { messages.emplace_back(d, HexText(m)); }
};

TEST(LineTap, SeesEveryMessageBothWays) {
    COrganLink link([](const uint8_t*, size_t n) { return n; });
    test::RecordingObserver seen;
    seen.Observe(link);
    Taken tap;
    link.SetTap(&tap);
    link.SendIdentityRequest();
    // The chunk ends inside a note message. The tap must stay quiet about 93 3C until 7F arrives,
    // then get the three bytes as one message.
    link.Feed(H("F0 7E 00 06 02 M 01 00 61 00 00 00 00 00 F7 93 3C"));
    link.Feed(H("7F"));
    const Bytes raw = H("F0 01 02 F7 F0 03 F7");
    // The cut after three bytes leaves the first message open. The second chunk begins with its F7
    // and also holds a whole message, so the tap gets two messages, divided at F7 and not at the
    // calls.
    link.SendRaw(std::span(raw).first(3));
    link.SendRaw(std::span(raw).subspan(3));
    link.SetTap(nullptr);
    link.SendIdentityRequest();
    // The identity reply stands before the link's answer to it: the tap sees a received message
    // before the link acts on it. The request sent after the tap was removed must not appear.
    const std::vector<std::pair<LineDirection, std::string>> want = {
        {LineDirection::kToOrgan, "F0 7E 00 06 01 F7"},
        {LineDirection::kFromOrgan, "F0 7E 00 06 02 7D 01 00 61 00 00 00 00 00 F7"},
        {LineDirection::kToOrgan, "F0 7D 2F 00 00 F7"},  // the link's answer: describe yourself
        {LineDirection::kFromOrgan, "93 3C 7F"},
        {LineDirection::kToOrgan, "F0 01 02 F7"},
        {LineDirection::kToOrgan, "F0 03 F7"},
    };
    EXPECT_EQ(tap.messages, want);
}

}  // namespace
}  // namespace harmovel
