#include "views/param_edit_curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace harmovel {
namespace {

TEST(ScalingCurve, FallsFromTheBassFlatInTheMiddleRisesToTheTreble) {
    const auto c = ScalingCurve(8, -8);
    EXPECT_EQ(c[0], 16.0f);
    EXPECT_NEAR(c[23], 8.33f, 0.01f);
    for (int i = 24; i <= 35; ++i) EXPECT_EQ(c[size_t(i)], 8.0f) << i;
    EXPECT_NEAR(c[59], 0.0f, 1e-4f);
    for (int i = 1; i <= 23; ++i) EXPECT_LT(c[size_t(i)], c[size_t(i - 1)]) << i;
    for (int i = 37; i < 60; ++i) EXPECT_LT(c[size_t(i)], c[size_t(i - 1)]) << i;
}

TEST(ScalingCurve, EndsStandAtEightPlusTheRescaling) {
    struct Case {
        int low, high;
    } cases[] = {{0, 0}, {-8, 8}, {3, 5}, {-1, -7}, {8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " " << c.high);
        const auto curve = ScalingCurve(c.low, c.high);
        EXPECT_EQ(curve[0], 8.0f + float(c.low));
        EXPECT_NEAR(curve[59], 8.0f + float(c.high), 1e-4f);
        // The bass slope reaches the flat part one step before column 24.
        EXPECT_NEAR(curve[23], 8.0f + float(c.low) / 24.0f, 1e-4f);
        for (float v : curve) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 16.0f);
        }
    }
    for (float v : ScalingCurve(0, 0)) EXPECT_EQ(v, 8.0f);
}

std::vector<int> LitColumns(const std::array<float, kWindchestColumns>& c) {
    std::vector<int> lit;
    for (int i = 0; i < kWindchestColumns; ++i)
        if (c[size_t(i)] > 0.0f) lit.push_back(i);
    return lit;
}

TEST(WindchestCurve, PeakValleyAndSlopesAroundTheCentreOutput) {
    // Peak: 79 at the centre, falling off equally on both sides.
    auto peak = WindchestCurve(0, 15, 8);
    EXPECT_EQ(peak[56], 79.0f);
    // 56 columns out the fall has just passed the bottom.
    EXPECT_EQ(peak[0], 0.0f);
    EXPECT_NEAR(peak[1], 79.0f - 55.0f * 160.0f / 113.0f, 1e-3f);
    for (int j = 1; j <= 56; ++j) EXPECT_EQ(peak[size_t(56 - j)], peak[size_t(56 + j)]) << j;

    // Valley: 0 at the centre, rising over 4 * width - 4 columns each side.
    auto valley = WindchestCurve(1, 5, 8);
    EXPECT_EQ(valley[56], 0.0f);
    EXPECT_NEAR(valley[56 + 16], 16.0f * 160.0f / 33.0f, 1e-3f);
    EXPECT_EQ(valley[56 + 17], 0.0f);
    EXPECT_EQ(valley[56 - 17], 0.0f);
    for (int j = 1; j <= 16; ++j) {
        EXPECT_EQ(valley[size_t(56 - j)], valley[size_t(56 + j)]) << j;
        EXPECT_GT(valley[size_t(56 + j)], valley[size_t(56 + j - 1)]) << j;
    }

    // Slopes: 39 at the centre; the two sides mirror each other through the middle height.
    for (int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        auto slope = WindchestCurve(mode, 7, 8);
        EXPECT_EQ(slope[56], 39.0f);
        for (int j = 1; j <= 24; ++j) {
            EXPECT_FLOAT_EQ(slope[size_t(56 - j)], 79.0f - slope[size_t(56 + j)]) << j;
            if (mode == 2) {
                EXPECT_LT(slope[size_t(56 + j)], slope[size_t(56 + j - 1)]) << j;
            } else {
                EXPECT_GT(slope[size_t(56 + j)], slope[size_t(56 + j - 1)]) << j;
            }
        }
        EXPECT_EQ(slope[56 + 25], 0.0f);
        EXPECT_EQ(slope[56 - 25], 0.0f);
    }
}

TEST(WindchestCurve, SpikesMarkTheOutputsOfTheWidthAndCentre) {
    const auto one = WindchestCurve(4, 6, 1);
    EXPECT_EQ(LitColumns(one), (std::vector<int>{39, 40, 41}));
    for (int i : {39, 40, 41}) EXPECT_EQ(one[size_t(i)], 79.0f);
    const auto two = WindchestCurve(5, 3, 12);
    EXPECT_EQ(LitColumns(two), (std::vector<int>{15, 16, 17, 87, 88, 89}));
    EXPECT_EQ(two[16], 79.0f);
    EXPECT_EQ(two[88], 70.0f);
}

// Outputs 1 and 15 sit at the first and last columns: their spikes lose the column that the
// display does not have.
TEST(WindchestCurve, SpikesAtTheFirstAndLastOutputsKeepTheColumnsThatExist) {
    EXPECT_EQ(LitColumns(WindchestCurve(4, 1, 1)), (std::vector<int>{0, 1}));
    EXPECT_EQ(LitColumns(WindchestCurve(4, 15, 1)), (std::vector<int>{111, 112}));
    const auto both = WindchestCurve(5, 1, 15);
    EXPECT_EQ(LitColumns(both), (std::vector<int>{0, 1, 111, 112}));
    EXPECT_EQ(both[0], 79.0f);
    EXPECT_EQ(both[112], 70.0f);
    // The C# spike is drawn last and wins where the two meet.
    const auto same = WindchestCurve(5, 15, 15);
    EXPECT_EQ(LitColumns(same), (std::vector<int>{111, 112}));
    EXPECT_EQ(same[111], 70.0f);
}

TEST(WindchestCurve, ModesWithoutAPictureAndBandsWithoutWidthDrawNothing) {
    for (int mode : {6, 7, 8, -1, 100}) EXPECT_TRUE(LitColumns(WindchestCurve(mode, 5, 8)).empty());
    for (int mode : {0, 1, 2, 3}) {
        EXPECT_TRUE(LitColumns(WindchestCurve(mode, 0, 8)).empty()) << mode;
        EXPECT_TRUE(LitColumns(WindchestCurve(mode, -4, 8)).empty()) << mode;
    }
}

// Whatever the knobs hold, and whatever a caller passes, every value stays inside the display.
TEST(WindchestCurve, EveryValueStaysInsideTheDisplayForAnyArguments) {
    for (int mode = -1; mode <= 8; ++mode)
        for (int width = -2; width <= 17; ++width)
            for (int centre = -2; centre <= 17; ++centre)
                for (float v : WindchestCurve(mode, width, centre)) {
                    ASSERT_GE(v, 0.0f) << mode << " " << width << " " << centre;
                    ASSERT_LE(v, 79.0f) << mode << " " << width << " " << centre;
                }
}

}  // namespace
}  // namespace harmovel
