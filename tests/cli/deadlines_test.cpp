// How long harmovel-cli waits for the organ's answers in all.
#include <gtest/gtest.h>

#include <vector>

#include "cli/deadlines.h"
#include "comm/organ_link.h"
#include "sim/organ_simulator.h"

namespace harmovel::cli {
namespace {

TEST(CliDeadlines, LineTimeIsTenBitTimesAByteAt115200Baud) {
    EXPECT_DOUBLE_EQ(LineSeconds(0), 0.0);
    EXPECT_DOUBLE_EQ(LineSeconds(11520), 1.0);
    EXPECT_DOUBLE_EQ(OverallSeconds(8.0, 0), 8.0);
    EXPECT_DOUBLE_EQ(OverallSeconds(0.5, 11520), 2.5);
}

// The bound must hold for every model the simulated organ can be: a real description that
// overran it would be cut short on a busy line.
TEST(CliDeadlines, DescriptionBoundCoversEveryModelsWholeDescription) {
    int models = 0;
    for (int high = 0x60; high <= 0x72; ++high)
        for (int low = 0; low <= 3; ++low) {
            if (!LayoutIndexForModel(uint8_t(high), uint8_t(low))) continue;
            ++models;
            sim::SimConfig config;
            config.modelHigh = uint8_t(high);
            config.modelLow = uint8_t(low);
            sim::OrganSimulator organ(config);
            COrganLink link([&](const uint8_t* p, size_t n) {
                organ.receive(p, n);
                return n;
            });
            link.StartLink();
            std::vector<uint8_t> reply = organ.takeAll();
            const size_t unknown = DescriptionBytesBound(nullptr);
            link.Feed(reply);   // asks for the description
            ASSERT_TRUE(link.hasOrgan());
            EXPECT_EQ(DescriptionBytesBound(link.organ()), unknown) << "nothing announced yet";
            std::vector<uint8_t> description = organ.takeAll();
            link.Feed(description);
            ASSERT_TRUE(link.linked()) << std::hex << high << low;
            const size_t bound = DescriptionBytesBound(link.organ());
            EXPECT_GE(bound, description.size()) << std::hex << high << " " << low;
            EXPECT_GT(bound, unknown) << "sections and voices add to it";
            // Not so loose that a babbling organ keeps a script waiting long.
            EXPECT_LT(LineSeconds(bound), 3.0);
        }
    EXPECT_EQ(models, 24);
}

}  // namespace
}  // namespace harmovel::cli
