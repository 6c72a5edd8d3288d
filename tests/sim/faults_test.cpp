// Faults of the line: silence, junk between messages, a line that goes dead.
#include <gtest/gtest.h>

#include "organ_stream.h"

namespace harmovel::simtest {
namespace {

const Bytes kIdentityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
const Bytes kDescribe = {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7};

// Config comes in by value and a new organ is built per call, so two transcripts differ only where
// their configs do. The third request is the store command, 0x50, and the replies come back as one
// unsplit stream.
Bytes Transcript(sim::SimConfig config) {
    sim::OrganSimulator organ(config);
    Send(organ, kIdentityRequest);
    Send(organ, kDescribe);
    Send(organ, {0xF0, 0x7D, 0x2F, 0x00, 0x50, 0xF7});
    return organ.takeAll();
}

TEST(SimFaults, SilentOrganAnswersNothingButStillListens) {
    sim::SimConfig config = ConfigFor(0x62, 0x00);
    config.faults.silent = true;
    sim::OrganSimulator organ(config);
    Send(organ, kIdentityRequest);
    Send(organ, kDescribe);
    Send(organ, {0xF0, 0x7D, 0x2F, 0x68, 0x03, 0xF7});
    organ.announceIdentity();
    // The console accepts the change and returns true, yet no report of it may go out. Silence
    // covers what the organ would send on its own as well as its answers.
    EXPECT_TRUE(organ.changeAtConsole(organ.voiceStops().at(0), 0x76, 60));
    EXPECT_EQ(organ.pending(), 0u);
    EXPECT_EQ(organ.bytesTransmitted, 0u);
    EXPECT_EQ(organ.received.size(), 3u);
    // The third message above wrote 3 to address 0x68. Finding it in the setup proves that a
    // silent organ still acts on what it receives.
    EXPECT_EQ(organ.setup.at({SetupMessage::ReverbType}), 3);
}

TEST(SimFaults, GarbageLiesOnlyBetweenMessages) {
    sim::SimConfig clean = ConfigFor(0x60, 0x00, 5);
    sim::SimConfig dirty = clean;
    dirty.faults.garbage = true;
    Bytes a = Transcript(clean), b = Transcript(dirty);
    // The same messages come through; the junk is extra.
    EXPECT_EQ(SplitMessages(b), SplitMessages(a));
    EXPECT_GT(b.size(), a.size());

    // Walk the dirty stream: classify what lies outside messages.
    bool dataJunk = false, strayEox = false, activeSensing = false;
    bool inMessage = false;
    for (uint8_t x : b) {
        if (inMessage) {
            // Between F0 and F7 only bytes below 0x80 may stand. Even active sensing, 0xFE, counts
            // as a failure here, although MIDI lets real-time bytes fall inside a message.
            EXPECT_FALSE(x >= 0x80 && x != 0xF7) << "status byte inside a message";
            if (x == 0xF7) inMessage = false;
        } else if (x == 0xF0) {
            inMessage = true;
        } else {
            dataJunk |= x < 0x80;
            strayEox |= x == 0xF7;
            activeSensing |= x == 0xFE;
        }
    }
    EXPECT_TRUE(dataJunk);
    EXPECT_TRUE(strayEox);
    EXPECT_TRUE(activeSensing);

    // A listener that dispatches on every F7 with whatever it holds since the last status byte
    // must never be handed junk that reads as one of the organ's or a universal message, nor the
    // previous message a second time.
    Bytes held;
    // Without this flag a second F7 right after a message would go unnoticed. For F0 7D .. F7 F7
    // the first F7 sets it, and the second then falls through to the checks below and fails.
    bool closed = false;  // the held message already had its F7
    for (uint8_t x : b) {
        if (x >= 0x80 && x != 0xF7) {
            held.clear();
            closed = false;
        }
        held.push_back(x);
        if (x != 0xF7) continue;
        if (held.front() == 0xF0 && !closed) {
            closed = true;
            continue;
        }
        // After a closing F7 the held bytes stay until the next status byte, so junk ending in F7
        // needs a status byte of its own in front. FE 12 F7 passes: front is FE and held[1] is 12.
        // The size check also guards the read of held[1].
        ASSERT_GE(held.size(), 2u);
        EXPECT_NE(held.front(), 0xF0) << "previous message dispatched again";
        EXPECT_NE(held[1], 0x7D);
        EXPECT_NE(held[1], 0x7E);
    }
}

TEST(SimFaults, CutLineTransmitsExactlyThatManyBytesThenNothing) {
    Bytes clean = Transcript(ConfigFor(0x62, 0x00));
    // The cuts fall before the first byte, after the opening F0, one byte short of the
    // fifteen-byte identity reply, exactly at its end, and inside the description.
    for (long cut : {0L, 1L, 14L, 15L, 100L}) {
        sim::SimConfig config = ConfigFor(0x62, 0x00);
        config.faults.cutAfterBytes = cut;
        sim::OrganSimulator organ(config);
        Send(organ, kIdentityRequest);
        Send(organ, kDescribe);
        Bytes got = organ.takeAll();
        ASSERT_EQ(got.size(), static_cast<size_t>(cut));
        // These two requests open Transcript as well, so what got through must be a prefix of the
        // clean stream. The clean stream has to be at least as long as the largest cut.
        EXPECT_TRUE(std::equal(got.begin(), got.end(), clean.begin()));
        Send(organ, kIdentityRequest);
        EXPECT_EQ(organ.pending(), 0u);
        EXPECT_EQ(organ.bytesTransmitted, static_cast<size_t>(cut));
    }
}

TEST(SimFaults, BabblingOrganAnswersIdentityThenSendsOnlyDataBytesForever) {
    sim::SimConfig config = ConfigFor(0x62, 0x00);
    config.faults.babble = true;
    sim::OrganSimulator organ(config);
    EXPECT_EQ(organ.pending(), 0u) << "quiet until asked";
    Send(organ, kIdentityRequest);
    Bytes first = organ.takeAll();
    // The reply is fifteen bytes, but babble may already follow it in the same take, so only a
    // minimum is asked. SplitMessages must still find exactly one message.
    ASSERT_GE(first.size(), 15u);
    std::vector<Bytes> messages = SplitMessages(first);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][4], 0x02) << "an identity reply";
    Send(organ, kDescribe);   // not heard
    Bytes more;
    // Fifty full buffers of 100 bytes make the 5000 checked below. Something must be pending
    // before each take, so draining the organ never ends the babble.
    for (int round = 0; round < 50; ++round) {
        EXPECT_GT(organ.pending(), 0u);
        uint8_t buf[100];
        const size_t n = organ.take(buf, sizeof buf);
        ASSERT_EQ(n, sizeof buf);
        more.insert(more.end(), buf, buf + n);
    }
    Bytes rest = organ.takeAll();
    more.insert(more.end(), rest.begin(), rest.end());
    EXPECT_GE(more.size(), 5000u);
    // ASSERT stops at the first bad byte instead of printing a failure for thousands of them.
    for (uint8_t b : more) ASSERT_LT(b, 0x80) << "a status byte could start a message";
    EXPECT_FALSE(organ.described());
}

TEST(SimFaults, ResultFaultsChangeTheAnswers) {
    sim::SimConfig config = ConfigFor(0x6B, 0x00);
    config.faults.storeFails = true;
    config.faults.eraseError = 3;
    config.faults.captureAlreadyUsedBy = 4;
    sim::OrganSimulator organ(config);
    // Each configured number comes back in its answer: store reports 0 for failure, erase of area
    // 2 reports error 3, and capture reports result 1 followed by the 4 that already holds the
    // register.
    EXPECT_EQ(Ask(organ, {0xF0, 0x7D, 0x2F, 0x00, 0x50, 0xF7}),
              (std::vector<Bytes>{{0xF0, 0x7D, 0x2F, 0x01, 0x50, 0x00, 0xF7}}));
    EXPECT_EQ(Ask(organ, {0xF0, 0x7D, 0x2F, 0x00, 0x51, 0x02, 0xF7}),
              (std::vector<Bytes>{{0xF0, 0x7D, 0x2F, 0x01, 0x51, 0x02, 0x03, 0xF7}}));
    EXPECT_EQ(Ask(organ, {0xF0, 0x7D, 0x2F, 0x00, 0x40, 0x07, 0xF7}),
              (std::vector<Bytes>{{0xF0, 0x7D, 0x2F, 0x01, 0x40, 0x01, 0x04, 0xF7}}));
}

TEST(SimFaults, AStalledDescriptionEndsAfterTheOrganCode) {
    sim::SimConfig config = ConfigFor(0x61, 0x00);
    config.faults.stallAfterOrganCode = true;
    sim::OrganSimulator organ(config);
    Ask(organ, kIdentityRequest);
    const std::vector<Bytes> told = Ask(organ, kDescribe);
    // Only the first report of the description arrives, so the organ must not count itself as
    // described.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(IsReport(told[0], 0x7D, 0x01));
    EXPECT_FALSE(organ.described());
}

// The repetitions come with the organ's clock, one round per period, whatever it is asked.
TEST(SimFaults, RepetitionsComeEveryPeriodUnasked) {
    sim::SimConfig config = ConfigFor(0x6C, 0x00);   // a model the editor does not know
    config.faults.repeatStatusError = 12;
    config.faults.repeatIdentity = true;
    config.faults.repeatVoiceMenu = true;
    config.faults.repeatMs = 100;
    sim::OrganSimulator organ(config);
    const size_t ownMenus = organ.voiceMenu.size();
    std::vector<Bytes> told;
    // Ticks run from 0 to 990 in steps of 10. With a period of 100 the rounds fall at 0, 100, up
    // to 900, which gives the ten of each kind expected below.
    for (int64_t t = 0; t < 1000; t += 10) {
        organ.tick(t);
        for (const Bytes& m : SplitMessages(organ.takeAll())) told.push_back(m);
    }
    int identities = 0, errors = 0, menus = 0, items = 0;
    std::vector<int> positions;
    for (const Bytes& m : told) {
        // The size is tested first, so the indexes up to 8 are only read on a message that has
        // them. The bool adds 0 or 1 to the count.
        identities += m.size() == 15 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x02 && m[8] == 0x6C;
        errors += m == Bytes{0xF0, 0x7D, 0x2F, 0x01, 0x7E, 0x02, 12, 0xF7};
        if (IsReport(m, 0x7D, 0x06)) {
            ++menus;
            positions.push_back(m.at(5));
        }
        items += IsReport(m, 0x7D, 0x07);
    }
    EXPECT_EQ(identities, 10);
    EXPECT_EQ(errors, 10);
    EXPECT_EQ(menus, 10);
    // Ten menus with twenty items each.
    EXPECT_EQ(items, 200);
    ASSERT_EQ(positions.size(), 10u);
    // Each round announces its menu one position further on, starting just past the organ's own
    // menus, so no two rounds repeat a position.
    for (size_t r = 0; r < positions.size(); ++r) EXPECT_EQ(positions[r], static_cast<int>(ownMenus + r));
    EXPECT_EQ(organ.nextEventMs(), 1000);
    // A line nobody reads: the organ stops adding to what waits.
    for (int64_t t = 1000; t < 200000; t += 100) organ.tick(t);
    // The loop passes 1990 periods. The identity and error messages alone are 15 + 8 bytes a
    // round, about 45,000 in all, so staying below 20,000 shows that the organ holds back.
    EXPECT_LT(organ.pending(), 20000u);
}

}  // namespace
}  // namespace harmovel::simtest
