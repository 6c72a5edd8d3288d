// File Dumps with an organ that never lets them end by itself: packets past the announced length,
// a packet sent again for ever, WAIT after WAIT, progress that stands still, a completion before
// the file was sent, answers that come just in time but too slowly for the whole file. Each ends
// as a failure that says why, on the virtual clock, long before the modal run's bound.
#include <gtest/gtest.h>

#include <functional>

#include "comm/transfer_texts.h"
#include "model/format.h"
#include "transfer_rig.h"

namespace harmovel::test {
namespace {

namespace tt = transfer_text;

constexpr int64_t kTwoMinutesMs = 120000;

struct HostileCase {
    const char* name;
    bool upload;
    std::function<void(sim::SimFaults&)> fault;
    std::string error;
};

TEST(TransferDeadlines, AHostileOrganEndsTheTransferWithAFailureThatSaysWhy) {
    const TransferLimits limits;
    const HostileCase cases[] = {
        {"download: packets past the announced length", false, [](sim::SimFaults& f) { f.pastLength = true; },
         FormatText(tt::kPastLengthFormat, size_t{0})},
        {"download: the same packet for ever", false, [](sim::SimFaults& f) { f.repeatPacket = 1; },
         FormatText(tt::kRepeatedFormat, 1, limits.retries + 2)},
        {"download: WAIT every 2 s", false, [](sim::SimFaults& f) { f.waitEveryMs = 2000; },
         FormatText(tt::kTooManyWaitsFormat, limits.maxWaits + 1)},
        {"upload: WAIT every 5 s", true, [](sim::SimFaults& f) { f.waitEveryMs = 5000; },
         FormatText(tt::kTooManyWaitsFormat, limits.maxWaits + 1)},
        {"upload: 50 % every 5 s after End of File", true, [](sim::SimFaults& f) { f.statusRepeatMs = 5000; },
         FormatText(tt::kNoProgressFormat, limits.statusMs / 1000)},
        {"upload: complete right after the header", true, [](sim::SimFaults& f) { f.completeEarly = true; },
         tt::kCompleteEarly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimConfig config = ModelConfig(0x61, 0x00);
        c.fault(config.faults);
        TransferRig rig(config);
        rig.host.modalBoundMs = 10 * kTwoMinutesMs;
        const TransferResult r = c.upload
                                     ? rig.engine.RunDumpUpload(Pattern(5000), "SYS", "x.sys", DumpUploadStart::kAtOnce)
                                     : rig.engine.RunDumpDownload("SET");
        EXPECT_EQ(r, TransferResult::kFailed);
        std::string error = c.error;
        if (config.faults.pastLength) {
            // The length announced is that of the organ's setup area.
            Bytes image;
            std::string name;
            ASSERT_TRUE(rig.organ.areaImage("SET ", &image, &name));
            error = FormatText(tt::kPastLengthFormat, image.size());
        }
        EXPECT_EQ(rig.view.errors, std::vector<std::string>{error});
        EXPECT_LT(rig.host.Now(), kTwoMinutesMs) << "the virtual time the transfer took";
        EXPECT_EQ(rig.Written().back(), ParseHex("F0 7E 00 7D 00 F7")) << "the organ is told it is over";
        EXPECT_TRUE(rig.engine.receivedData().empty());
        EXPECT_EQ(rig.host.RunningTimers(), 0u);
    }
}

// An organ that answers every packet just before the answer's deadline: each wait is within its
// limit, the whole is not.
TEST(TransferDeadlines, AnUploadThatCrawlsEndsAtItsOverallDeadline) {
    TransferLimits limits;
    limits.readyMs = limits.answerMs = limits.firstPacketMs = limits.waitMs = limits.statusMs = 1000;
    limits.maxWaits = 2;
    TransferRig rig(ModelConfig(0x61, 0x00), limits);
    rig.device.attach(nullptr);
    rig.host.modalBoundMs = 10 * kTwoMinutesMs;
    rig.host.modalPump = [&rig] {
        for (const Bytes& m : rig.Written()) {
            if (IsHeader(m)) {
                rig.device.inject(BuildHandshake(kHandshakeAck, 0));
            } else if (IsPacket(m)) {
                const uint8_t number = m[5];
                rig.host.StartTimer(900, platform::TimerKind::kOneShot, [&rig, number] {
                    rig.device.inject(BuildHandshake(kHandshakeAck, number));
                });
            }
        }
        rig.device.pump();
    };
    const size_t bytes = 112 * 50;
    const int overallMs = OverallDeadlineMs(limits, bytes, true);
    ASSERT_LT(overallMs, 50 * 900) << "the organ's pace must not fit the overall deadline";
    EXPECT_EQ(rig.engine.RunDumpUpload(Pattern(bytes), "SYS", "x.sys", DumpUploadStart::kAtOnce),
              TransferResult::kFailed);
    EXPECT_EQ(rig.view.errors, std::vector<std::string>{FormatText(tt::kTooLongFormat, (overallMs + 999) / 1000)});
    EXPECT_EQ(rig.host.Now(), overallMs);
}

TEST(TransferDeadlines, TheOverallDeadlineGrowsWithTheFileAndLeavesRoomForTheLine) {
    const TransferLimits limits;
    int previous = 0;
    for (size_t bytes : {size_t{0}, size_t{112}, size_t{30000}, size_t{150000}, size_t{4000000}}) {
        SCOPED_TRACE(bytes);
        const int ms = OverallDeadlineMs(limits, bytes, true);
        EXPECT_GT(ms, previous);
        previous = ms;
        // Four times what the file takes on the line at 115200 baud, ten bit times a byte.
        EXPECT_GE(ms, static_cast<int>(4 * bytes * 10 / 115));
        EXPECT_LT(OverallDeadlineMs(limits, bytes, false), ms) << "a download has no erase and no installing";
    }
}

// The sound organ with the longest waits it may take still gets its file through.
TEST(TransferDeadlines, AWaitOrSlowInstallingWithinTheLimitsStillSucceeds) {
    sim::SimConfig config = ModelConfig(0x61, 0x00);
    config.faults.waitAtPacket = 3;
    config.faults.waitMs = 25000;
    config.faults.statusStepMs = 50000;
    TransferRig rig(config);
    rig.host.modalBoundMs = 10 * kTwoMinutesMs;
    const Bytes data = Pattern(3000);
    EXPECT_EQ(rig.engine.RunDumpUpload(data, "SYS", "x.sys", DumpUploadStart::kAtOnce), TransferResult::kDone)
        << testing::PrintToString(rig.view.errors);
    EXPECT_EQ(rig.organ.fileDump().filesReceived.at(0).data, data);
}

}  // namespace
}  // namespace harmovel::test
