// Changes made at the organ's own console come to the editor unasked.
#include <gtest/gtest.h>

#include "organ_stream.h"

namespace harmovel::simtest {
namespace {

constexpr uint8_t M = 0x7D;

TEST(SimConsole, ParameterChangeIsStoredAndSent) {
    sim::OrganSimulator organ(ConfigFor(0x62, 0x00));
    for (int stop : organ.voiceStops()) {
        sim::SimVoice* v = organ.findByStop(stop);
        ASSERT_NE(v, nullptr);
        // A reference to the simulator's own entry, so the checks below see the stored value
        // change without another lookup.
        const VoiceEntry& e = v->entry;
        ASSERT_TRUE(organ.changeAtConsole(stop, 0x76, 66));
        EXPECT_EQ(e.volume, 66);
        ASSERT_TRUE(organ.changeAtConsole(stop, 0x45, 50));
        EXPECT_EQ(e.colorCutOff, 50);
        // The channel sits in the low half of the address byte: channel 2 gives 0x22.
        const uint8_t a = static_cast<uint8_t>(0x20 + e.channel);
        // Each accepted change sends one message, in the order made. Taking them all here empties
        // the queue, so the next stop starts with none waiting.
        EXPECT_EQ(SplitMessages(organ.takeAll()),
                  (std::vector<Bytes>{{0xF0, M, a, 0x76, e.voiceIdHigh, e.voiceIdLow, 66, 0xF7},
                                      {0xF0, M, a, 0x45, e.voiceIdHigh, e.voiceIdLow, 50, 0xF7}}));
    }
}

TEST(SimConsole, RefusesWhatCannotBeSentAsOneValue) {
    sim::OrganSimulator organ(ConfigFor(0x62, 0x00));
    const int stop = organ.voiceStops().at(0);
    EXPECT_FALSE(organ.changeAtConsole(stop, 0x30, 40));    // key range carries two values
    EXPECT_FALSE(organ.changeAtConsole(stop, 0x31, 40));    // a compensation block
    EXPECT_FALSE(organ.changeAtConsole(stop, 0x76, 0x80));  // not a data byte
    EXPECT_FALSE(organ.changeAtConsole(31, 0x76, 60));      // layout 0 stop 31 is a tremolo
    EXPECT_FALSE(organ.switchStopAtConsole(99, true));
    // A refusal must leave nothing behind to be sent.
    EXPECT_EQ(organ.pending(), 0u);
}

TEST(SimConsole, StopSwitchedAtTheConsole) {
    sim::OrganSimulator organ(ConfigFor(0x6B, 0x00));
    const int stop = organ.voiceStops().at(5);
    const VoiceEntry& e = organ.findByStop(stop)->entry;
    ASSERT_TRUE(organ.switchStopAtConsole(stop, true));
    EXPECT_EQ(e.active, 1);
    ASSERT_TRUE(organ.switchStopAtConsole(stop, false));
    EXPECT_EQ(e.active, 0);
    // Switching carries no value byte: the address itself tells the state, 0x40 plus the channel
    // for on and the bare channel for off. On channel 1 that is 0x41, then 0x01.
    EXPECT_EQ(
        SplitMessages(organ.takeAll()),
        (std::vector<Bytes>{
            {0xF0, M, static_cast<uint8_t>(0x40 + e.channel), e.voiceIdHigh, e.voiceIdLow, 0xF7},
            {0xF0, M, static_cast<uint8_t>(0x00 + e.channel), e.voiceIdHigh, e.voiceIdLow, 0xF7}}));
}

}  // namespace
}  // namespace harmovel::simtest
