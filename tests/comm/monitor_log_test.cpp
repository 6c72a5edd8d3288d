#include "comm/monitor_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/organ_link.h"
#include "support/hex.h"
#include "support/recording_observer.h"

namespace harmovel {
namespace {

using D = LineDirection;

struct Rig {
    COrganLink link{[](const uint8_t*, size_t n) { return n; }};
    int64_t now = 1000;
    CMonitorLog log;

    explicit Rig(size_t capacity = CMonitorLog::kCapacity) : log(link, [this] { return now; }, capacity) {}

    // A stop switch with the given ID low byte: each message tells itself apart.
    void Stop(uint8_t id, D d = D::kFromOrgan) { Put(d, "F0 M 43 00 " + Hex(id) + " F7"); }
    void Put(D d, const std::string& hex) {
        const Bytes b = test::ParseHex(hex, kDefaultManufacturerId);
        log.OnLineMessage(d, b);
    }
    static std::string Hex(uint8_t b) {
        char s[4];
        std::snprintf(s, sizeof s, "%02X", b);
        return s;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < log.rowCount(); ++i) out.push_back(log.row(i).hex);
        return out;
    }
};

std::string StopHex(int id) { return "F0 7D 43 00 " + Rig::Hex(static_cast<uint8_t>(id)) + " F7"; }

TEST(MonitorLog, RecordsTimeDirectionTextAndBytes) {
    Rig r;
    r.now = 1250;
    r.Put(D::kToOrgan, "F0 7E 00 06 01 F7");
    ASSERT_EQ(r.log.rowCount(), 1u);
    const MonitorEntry& e = r.log.row(0);
    EXPECT_EQ(e.timeMs, 250);
    EXPECT_EQ(e.direction, D::kToOrgan);
    EXPECT_EQ(e.topic, MessageTopic::kLink);
    EXPECT_EQ(e.text, "identity request");
    EXPECT_EQ(e.hex, "F0 7E 00 06 01 F7");
    EXPECT_EQ(r.log.RowLine(0), "250 ms\tto the organ\tidentity request\tF0 7E 00 06 01 F7");
    r.now = 5000;
    r.log.RestartClock();
    r.now = 5007;
    r.Put(D::kFromOrgan, "93 3C 7F");
    EXPECT_EQ(r.log.RowsText(0, 5),
              "250 ms\tto the organ\tidentity request\tF0 7E 00 06 01 F7\n"
              "7 ms\tfrom the organ\tnote on C4 channel 3 velocity 127\t93 3C 7F\n");
}

// The ring keeps the newest messages; the oldest go, and their rows with them.
TEST(MonitorLog, RingKeepsTheNewestMessages) {
    Rig r(4);
    for (int id = 0; id < 10; ++id) r.Stop(static_cast<uint8_t>(id));
    EXPECT_EQ(r.log.recorded(), 4u);
    EXPECT_EQ(r.Texts(), (std::vector<std::string>{StopHex(6), StopHex(7), StopHex(8), StopHex(9)}));
}

// The filters choose rows by direction and topic, over everything the ring holds, both ways.
TEST(MonitorLog, FiltersByDirectionAndTopic) {
    Rig r(6);
    r.Stop(1);
    r.Put(D::kToOrgan, "93 3C 7F");
    r.Put(D::kToOrgan, "F0 M 23 76 04 01 46 F7");
    r.Stop(2, D::kToOrgan);
    r.log.SetDirectionShown(D::kToOrgan, false);
    EXPECT_EQ(r.Texts(), (std::vector<std::string>{StopHex(1)}));
    r.Put(D::kToOrgan, "93 3D 7F");  // filtered out as it arrives
    r.Stop(3);
    EXPECT_EQ(r.Texts(), (std::vector<std::string>{StopHex(1), StopHex(3)}));
    r.log.SetDirectionShown(D::kToOrgan, true);
    r.log.SetTopicShown(MessageTopic::kStops, false);
    EXPECT_EQ(r.Texts(), (std::vector<std::string>{"93 3C 7F", "F0 7D 23 76 04 01 46 F7", "93 3D 7F"}));
    r.log.SetTopicShown(MessageTopic::kNotes, false);
    EXPECT_FALSE(r.log.topicShown(MessageTopic::kNotes));
    EXPECT_TRUE(r.log.topicShown(MessageTopic::kVoice));
    EXPECT_EQ(r.Texts(), (std::vector<std::string>{"F0 7D 23 76 04 01 46 F7"}));
    // Two more messages push the first two out of the ring of six; the filters still hold.
    r.Stop(4);
    r.Put(D::kFromOrgan, "F0 M 23 33 04 01 05 F7");
    r.log.SetTopicShown(MessageTopic::kStops, true);
    r.log.SetTopicShown(MessageTopic::kNotes, true);
    EXPECT_EQ(r.Texts(), (std::vector<std::string>{"F0 7D 23 76 04 01 46 F7", StopHex(2), "93 3D 7F", StopHex(3),
                                                   StopHex(4), "F0 7D 23 33 04 01 05 F7"}));
}

// Paused, the rows stay; what arrives meanwhile is kept and shown when the pause ends.
TEST(MonitorLog, PauseHoldsTheRowsAndLosesNothing) {
    Rig r(5);
    r.Stop(1);
    r.Stop(2);
    r.log.SetPaused(true);
    r.Stop(3);
    r.Stop(4);
    EXPECT_EQ(r.Texts(), (std::vector<std::string>{StopHex(1), StopHex(2)}));
    EXPECT_EQ(r.log.recorded(), 4u);
    // The ring overflows during the pause: the oldest rows shown go.
    r.Stop(5);
    r.Stop(6);
    r.Stop(7);
    EXPECT_EQ(r.log.rowCount(), 0u);
    r.log.SetPaused(false);
    EXPECT_EQ(r.Texts(), (std::vector<std::string>{StopHex(3), StopHex(4), StopHex(5), StopHex(6), StopHex(7)}));
}

TEST(MonitorLog, ClearEmptiesTheRecordAndChangesTheRevision) {
    Rig r(3);
    r.Stop(1);
    r.Stop(2);
    const uint64_t before = r.log.revision();
    r.log.Clear();
    EXPECT_GT(r.log.revision(), before);
    EXPECT_EQ(r.log.rowCount(), 0u);
    EXPECT_EQ(r.log.recorded(), 0u);
    EXPECT_EQ(r.log.RowsText(0, 10), "");
    r.Stop(3);
    EXPECT_EQ(r.Texts(), (std::vector<std::string>{StopHex(3)}));
}

// Names come from the organ the link holds when the message goes by.
TEST(MonitorLog, NamesFromTheLinksOrgan) {
    Rig r;
    OrganModel organ;
    Section s;
    VoiceEntry v = MakeAnnouncedVoice();
    SetTextField(v.name, "Gedackt 8'");
    v.channel = 3;
    v.voiceIdHigh = 4;
    v.voiceIdLow = 1;
    v.stopNumber = 9;
    s.voices.push_back(v);
    s.entry.voiceCount = 1;
    organ.sections.push_back(s);
    organ.voiceCounters = {0};
    r.link.AdoptOrgan(organ);
    r.Stop(1);
    r.Put(D::kToOrgan, "F0 M 43 04 01 F7");
    EXPECT_EQ(r.log.row(1).text, "stop 9 drawn");
}

}  // namespace
}  // namespace harmovel
