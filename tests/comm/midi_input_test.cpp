/*
 * These tests follow incoming MIDI bytes through two stages: an assembler that collects them in a
 * 256-byte buffer and calls one of two callbacks, and ClassifySysEx, which picks a message kind
 * from the leading bytes. A status byte other than F7 restarts the buffer. The third byte hands
 * over a channel message, and F7 hands over what the buffer holds as a system exclusive message.
 * The first group checks the callbacks' contents and the write position, the second checks
 * classification on its own, and the last test joins both stages.
 */
#include "comm/midi_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "comm/messages.h"
#include "support/hex.h"

namespace harmovel {
namespace {

constexpr uint8_t kM = kDefaultManufacturerId;

// The id m goes to the parser with the text, so a literal can write M in the manufacturer position
// and still match the id given to ClassifySysEx.
Bytes Hx(const std::string& hex, uint8_t m = kM) { return test::ParseHex(hex, m); }

// Records what the assembler hands over.
struct Recorder {
    // Each message is copied out of its span, because a span owns nothing and the assembler reuses
    // its buffer for the next message.
    std::vector<Bytes> channel;
    std::vector<Bytes> sysex;
    // The callbacks capture this, so a Recorder must stay where it was built: a copy's assembler
    // would still append to the source object's vectors. Members are initialised in declaration
    // order, which makes both vectors ready before the assembler exists.
    MidiAssembler assembler{
        [this](std::span<const uint8_t> m) { channel.emplace_back(m.begin(), m.end()); },
        [this](std::span<const uint8_t> m) { sysex.emplace_back(m.begin(), m.end()); }};
    void Feed(const std::string& hex) { assembler.Feed(Hx(hex)); }
};

TEST(MidiAssembler, ChannelMessagesOnTheirThirdByteOnly) {
    struct Case {
        const char* stream;
        std::vector<const char*> dispatched;
    } cases[] = {
        {"90 3C 40", {"90 3C 40"}},
        {"90 3C 00", {"90 3C 00"}},
        // Running status: the second note is stored but never dispatched.
        {"90 3C 40 3E 40", {"90 3C 40"}},
        {"80 3C 40 81 3E 40", {"80 3C 40", "81 3E 40"}},
        // Two-byte messages never complete; the next status restarts.
        {"C0 05 90 3C 40", {"90 3C 40"}},
        // A real-time byte inside a channel message discards it.
        {"90 3C F8 40", {}},
        {"90 3C", {}},
    };
    for (const auto& c : cases) {
        // A fresh Recorder per row keeps both the recorded messages and the write position from
        // leaking into the next case.
        Recorder r;
        r.Feed(c.stream);
        std::vector<Bytes> expected;
        // A row with an empty list leaves expected empty, which asserts that nothing was
        // dispatched at all.
        for (const char* d : c.dispatched) expected.push_back(Hx(d));
        EXPECT_EQ(r.channel, expected) << c.stream;
        EXPECT_TRUE(r.sysex.empty()) << c.stream;
    }
}

TEST(MidiAssembler, SysExIsHandedOverWholeAtItsF7) {
    Recorder r;
    r.Feed("F0 M 2F 01 7F F7 F0 M 23 76 01 2A 46 F7");
    // ASSERT ends the test here on a wrong count, so the indexing below cannot run past the
    // vector.
    ASSERT_EQ(r.sysex.size(), 2u);
    EXPECT_EQ(r.sysex[0], Hx("F0 M 2F 01 7F F7"));
    EXPECT_EQ(r.sysex[1], Hx("F0 M 23 76 01 2A 46 F7"));
    EXPECT_TRUE(r.channel.empty());
    // F7 leaves the write position after itself. The second F0 restarted at 0 and its message has
    // 8 bytes, hence 8 and not 14 for both messages together.
    EXPECT_EQ(r.assembler.inputIndex(), 8);
}

TEST(MidiAssembler, ActiveSensingInsideASysExLosesIt) {
    Recorder r;
    r.Feed("F0 M 2F FE 01 7F F7");
    // What reaches the dispatcher is the tail after FE, which selects nothing.
    ASSERT_EQ(r.sysex.size(), 1u);
    // FE is a status byte, so it restarts the buffer at position 0 and the F0 M 2F before it is
    // gone. Position 1 then holds 01, which is neither the manufacturer id nor 7E.
    EXPECT_EQ(r.sysex[0], Hx("FE 01 7F F7"));
    EXPECT_EQ(ClassifySysEx(r.sysex[0], kM), MessageKind::kIgnored);
}

TEST(MidiAssembler, EveryF7DispatchesWhateverTheBufferHolds) {
    Recorder alone;
    alone.Feed("F7");
    ASSERT_EQ(alone.sysex.size(), 1u);
    EXPECT_EQ(alone.sysex[0], Hx("F7"));

    Recorder afterNote;
    afterNote.Feed("90 3C 40 12 F7");
    ASSERT_EQ(afterNote.channel.size(), 1u);
    ASSERT_EQ(afterNote.sysex.size(), 1u);
    // The note was already dispatched at 40, but its bytes stay in the buffer. 12 is appended at
    // position 3 and F7 at position 4, so the handler gets all five bytes.
    EXPECT_EQ(afterNote.sysex[0], Hx("90 3C 40 12 F7"));

    // F7 does not restart: a second F7 closes the same buffer again.
    Recorder twice;
    twice.Feed("F0 M 2F 01 7F F7 F7");
    ASSERT_EQ(twice.sysex.size(), 2u);
    EXPECT_EQ(twice.sysex[1], Hx("F0 M 2F 01 7F F7 F7"));
}

TEST(MidiAssembler, LongMessagesWrapRoundTheBuffer) {
    // Exactly 256 bytes fill the buffer: all of them are handed over.
    Bytes full{0xF0};
    // One F0, 254 data bytes and the F7 make 256.
    full.resize(255, 0x11);
    full.push_back(0xF7);
    Recorder r;
    r.assembler.Feed(full);
    ASSERT_EQ(r.sysex.size(), 1u);
    EXPECT_EQ(r.sysex[0], full);
    // The position wraps from 256 to 0. Right after an F7, 0 therefore means a full buffer, not an
    // empty one.
    EXPECT_EQ(r.assembler.inputIndex(), 0);

    // 302 bytes: the tail overwrites the beginning; what is handed over is the last 46 bytes.
    Bytes longer{0xF0};
    // The mask keeps each value below 0x80, so no byte in the middle restarts the buffer.
    for (int i = 0; i < 300; ++i) longer.push_back(static_cast<uint8_t>(i & 0x7F));
    longer.push_back(0xF7);
    Recorder w;
    w.assembler.Feed(longer);
    ASSERT_EQ(w.sysex.size(), 1u);
    // Bytes 0 to 255 fill the buffer once, and byte 256, which is 255 & 0x7F = 0x7F, lands on
    // position 0. The remaining 302 - 256 = 46 bytes are what F7 closes.
    EXPECT_EQ(w.sysex[0], Bytes(longer.begin() + 256, longer.end()));
    EXPECT_EQ(w.assembler.inputIndex(), 46);
    // Once position 0 holds a data byte, every third byte looks like a channel message to the
    // assembler; it carries no status, so the channel handler has nothing to act on.
    for (const Bytes& c : w.channel) EXPECT_LT(c[0], 0x80);
    // The buffer starts cleanly again with the next status byte.
    w.Feed("F0 M 2F 68 03 F7");
    // The wrapped message is still the first entry in sysex, so the new one is read from the back.
    EXPECT_EQ(w.sysex.back(), Hx("F0 M 2F 68 03 F7"));
}

// Position 1 separates the manufacturer's own messages from the universal ones (7E). Position 2
// alone is not enough: 2E followed by 31 is a voice message, but 2E followed by 5C is a section
// message. For 2F 01 the choice moves on to position 4, and for 7E position 2 is a device number
// that may vary.
TEST(SysExRouting, LeadingBytesSelectTheHandler) {
    using K = MessageKind;
    // The short rows at the end stop before the selecting byte. They matter because the assembler
    // can hand over a lone F7, and reading past the end of a span is undefined.
    struct Case {
        const char* msg;
        K kind;
    } cases[] = {
        {"F0 M 03 01 2A F7", K::kStopOff},
        {"F0 M 0F 01 2A F7", K::kStopOff},
        {"F0 M 43 01 2A F7", K::kStopOn},
        {"F0 M 23 76 01 2A 46 F7", K::kVoiceMessage},
        {"F0 M 20 30 01 2A 24 60 F7", K::kVoiceMessage},
        {"F0 M 2E 31 01 2A 01 1E 40 F7", K::kVoiceMessage},
        {"F0 M 21 40 05 F7", K::kSectionMessage},
        {"F0 M 22 5A 40 F7", K::kSectionMessage},
        {"F0 M 2E 5C 40 F7", K::kSectionMessage},
        {"F0 M 2F 01 01 00 00 00 00 03 F7", K::kOrganCode},
        {"F0 M 2F 01 02 00 F7", K::kModelText},
        {"F0 M 2F 01 03 00 F7", K::kVersionText},
        {"F0 M 2F 01 04 00 00 00 F7", K::kSectionReport},
        {"F0 M 2F 01 05 F7", K::kVoiceReport},
        {"F0 M 2F 01 06 00 00 F7", K::kVoiceMenu},
        {"F0 M 2F 01 07 00 00 00 F7", K::kVoiceMenuItem},
        {"F0 M 2F 01 10 00 F7", K::kReleaseText},
        {"F0 M 2F 01 11 00 F7", K::kNotepadText},
        {"F0 M 2F 01 40 01 04 F7", K::kCaptureResult},
        {"F0 M 2F 01 50 01 F7", K::kStoreResult},
        {"F0 M 2F 01 51 00 00 F7", K::kEraseResult},
        {"F0 M 2F 01 7D F7", K::kDumpReady},
        {"F0 M 2F 01 7E 01 64 F7", K::kTransferStatus},
        {"F0 M 2F 01 7F F7", K::kDescriptionComplete},
        {"F0 M 2F 3A 00 64 F7", K::kExtOutVolume},
        {"F0 M 2F 3B 01 00 40 F7", K::kExtOutEqBand},
        {"F0 M 2F 3C 00 01 F7", K::kExtOutDelay},
        {"F0 M 2F 68 03 F7", K::kReverbType},
        {"F0 M 2F 75 00 40 F7", K::kIntAmpEqBand},
        {"F0 M 2F 7A 04 F7", K::kAntiphonal},
        {"F0 M 2F 53 04 07 F7", K::kSplitMode},
        {"F0 M 2F 54 01 02 F7", K::kSplitSettings},
        {"F0 M 2F 55 01 F7", K::kSplitChannelMode},
        {"F0 M 2F 5F 0C 7F F7", K::kIds},
        {"F0 M 2F 77 03 F7", K::kSplitLine},
        {"F0 7E 00 06 02 M 01 00 6B 00 00 00 00 00 F7", K::kIdentityReply},
        {"F0 7E 05 06 02 M 01 00 6B 00 00 00 00 00 F7", K::kIdentityReply},  // device 5
        {"F0 7E 7F 06 02 M 01 00 6B 00 00 00 00 00 F7", K::kIdentityReply},
        {"F0 7E 00 07 01 00 41 4C 4C 20 00 00 00 00 F7", K::kDumpHeader},
        {"F0 7E 00 07 02 00 01 40 01 3B F7", K::kDumpPacket},
        {"F0 7E 00 7B 00 F7", K::kDumpEof},
        {"F0 7E 00 7C 00 F7", K::kWait},
        {"F0 7E 00 7D 05 F7", K::kCancel},
        {"F0 7E 00 7E 05 F7", K::kNak},
        {"F0 7E 00 7F 05 F7", K::kAck},
        // Position 0 is not examined.
        {"90 M 2F 01 7F F7", K::kDescriptionComplete},
        // Not listed: ignored.
        {"F0 M 13 01 2A F7", K::kIgnored},
        {"F0 M 33 01 2A F7", K::kIgnored},
        {"F0 M 5F 01 2A F7", K::kIgnored},
        {"F0 M 7F 01 2A F7", K::kIgnored},
        {"F0 M 2F 01 08 F7", K::kIgnored},
        {"F0 M 2F 01 12 F7", K::kIgnored},
        {"F0 M 2F 01 52 F7", K::kIgnored},
        {"F0 M 2F 02 00 F7", K::kIgnored},
        {"F0 M 2F 00 00 F7", K::kIgnored},  // our own request coming back
        {"F0 M 2F 56 01 F7", K::kIgnored},
        {"F0 M 2F 01 F7", K::kIgnored},
        {"F0 M 2F F7", K::kIgnored},
        {"F0 M F7", K::kIgnored},
        {"F0 F7", K::kIgnored},
        {"F7", K::kIgnored},
        {"F0 41 2F 01 7F F7", K::kIgnored},                 // another manufacturer
        {"F0 7E 00 06 01 F7", K::kIgnored},                 // identity request
        {"F0 7E 00 07 03 01 41 4C 4C 20 F7", K::kIgnored},  // dump request
        {"F0 7E 00 F7", K::kIgnored},
        {"F0 7F 00 06 02 F7", K::kIgnored},  // real-time universal
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifySysEx(Hx(c.msg), kM), c.kind) << c.msg;
    }
}

TEST(SysExRouting, ManufacturerIsAParameter) {
    // The literals here spell the id out instead of writing M, so only the second argument of
    // ClassifySysEx decides the match.
    EXPECT_EQ(ClassifySysEx(Hx("F0 41 2F 01 7F F7"), 0x41), MessageKind::kDescriptionComplete);
    EXPECT_EQ(ClassifySysEx(Hx("F0 7D 2F 01 7F F7"), 0x41), MessageKind::kIgnored);
    // The universal messages do not depend on it.
    EXPECT_EQ(ClassifySysEx(Hx("F0 7E 00 7F 00 F7"), 0x41), MessageKind::kAck);
}

TEST(SysExRouting, AssembledStreamReachesTheRightHandlers) {
    std::vector<MessageKind> kinds;
    // Classification runs inside the callback while the span is current, and only the resulting
    // kind is kept.
    MidiAssembler a({}, [&](std::span<const uint8_t> m) { kinds.push_back(ClassifySysEx(m, kM)); });
    // The literals are joined into one string, so the space ending each piece keeps its F7 apart
    // from the F0 that follows.
    a.Feed(
        Hx("F0 7E 05 06 02 M 01 00 6B 00 00 00 00 00 F7 "
           "F0 M 2F 01 7F F7 "
           "F0 M 2F FE 01 7F F7 "  // lost
           "F0 7E 00 7F 01 F7"));
    // Each of the four F7 bytes yields one entry in arrival order. The damaged message keeps its
    // place as kIgnored, and the message after it is still recognised.
    EXPECT_EQ(kinds, (std::vector<MessageKind>{MessageKind::kIdentityReply,
                                               MessageKind::kDescriptionComplete,
                                               MessageKind::kIgnored, MessageKind::kAck}));
}

}  // namespace
}  // namespace harmovel
