// monitor: any bytes through the message decoder, as the MIDI monitor and the tool's monitor
// read the line.
//
// Input: byte 0 says whether the decoder has an organ model to name voices by (bit 0) and
// which manufacturer byte the organ has (bit 1: 7D, else 41). The bytes after it are decoded
// as one message as they stand, and again as the messages the assembler makes of them.
//
// Checked throughout: every message gives a line, with no control character in it and no
// longer than its names and its bytes in hex allow.
// Outcome: the topic and text of the bytes taken as one message.
#include <string>

#include "comm/message_text.h"
#include "comm/midi_input.h"
#include "fuzz/harness/fuzz_target.h"
#include "model/format.h"
#include "support/voice_fixture.h"

namespace harmovel::fuzz {
namespace {

// Two sections, one of them with a name that holds a control character.
const OrganModel& Organ() {
    static const OrganModel organ = [] {
        OrganModel o;
        o.info.layoutIndex = 14;
        for (uint8_t k = 0; k < 2; ++k) {
            Section s;
            SetTextField(s.entry.name, k == 0 ? "Great" : "Sw\x1bll");
            s.entry.number = k;
            s.voices = {test::NamedVoice("Principal 8'", k, 0x00, 0x01, static_cast<uint8_t>(k * 10 + 1), k),
                        test::NamedVoice("Bad\x9b", static_cast<uint8_t>(k + 4), 0x7F, 0x7F,
                                         static_cast<uint8_t>(k * 10 + 2), k)};
            s.entry.voiceCount = 2;
            o.sections.push_back(s);
            o.sectionMap.add(k, 15);
        }
        o.voiceCounters = {2, 2};
        return o;
    }();
    return organ;
}

MessageText Decode(uint8_t start, Input msg) {
    const uint8_t m = (start & 2) ? kDefaultManufacturerId : 0x41;
    const MessageText t = DescribeMessage(msg, m, (start & 1) ? &Organ() : nullptr);
    HV_FUZZ_CHECK(!t.text.empty());
    HV_FUZZ_CHECK(static_cast<int>(t.topic) < kMessageTopics);
    for (char c : t.text) HV_FUZZ_CHECK(!IsLatin1Control(static_cast<unsigned char>(c)));
    // The longest line: a few words, two names of at most 40 characters, the bytes in hex.
    HV_FUZZ_CHECK(t.text.size() <= 200 + 3 * msg.size());
    return t;
}

void Run(Input in) {
    if (in.empty()) return;
    const uint8_t start = in[0];
    Decode(start, in.subspan(1));
    MidiAssembler assembler([&](std::span<const uint8_t> m) { Decode(start, m); },
                            [&](std::span<const uint8_t> m) { Decode(start, m); });
    assembler.Feed(in.subspan(1));
}

std::string Outcome(Input in) {
    if (in.empty()) return "ignored";
    const MessageText t = Decode(in[0], in.subspan(1));
    return std::string(TopicName(t.topic)) + ": " + t.text;
}

}  // namespace
}  // namespace harmovel::fuzz

HV_FUZZ_TARGET("monitor", harmovel::fuzz::Run, harmovel::fuzz::Outcome);
