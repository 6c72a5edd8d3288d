/*
 * Drives a CLevelBar inside a page fixture and checks what it stores, draws and reports. Presses
 * go straight to the bar in its own coordinates, while drags are sent through the page, so they
 * also show that a pressed bar still gets moves from outside its rectangle. The fixture's window
 * keeps each report as a string, which lets a test compare kind and order at once. SetUp gives
 * each test a bar resting on its zero point with an empty record.
 */
#include "toolkit/level_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_sheet_fixture.h"

namespace harmovel {
namespace {

constexpr gfx::Colour kBack = 0x463d21;
constexpr gfx::Colour kBar = 0x00ff00;
constexpr int kLeft = 179;
constexpr int kTop = 42;
constexpr int kTag = 63;

// The equaliser band of the Setup view: 25 pixels over 56..72, zero point 64.
class LevelBarTest : public ::testing::Test {
  protected:
    // 25 columns have 24 steps between them, so one column is 16 / 24 = 2/3 of a unit, and value
    // 64 lies at (64 - 56) / (2/3) = column 12. The record is cleared last so that no test sees
    // reports from the preparation.
    void SetUp() override {
        bar.Setup(&fx.page, {kLeft, kTop, kLeft + 25, kTop + 7}, 50, kBack, kBar, kTag);
        bar.SetMin(56);
        bar.SetMax(72);
        bar.SetOrigin(64);
        bar.SetValue(64);
        fx.page.AddChild(&bar);
        fx.window.Clear();
    }
    // The lit columns as drawn, local to the bar, as a string of '#' and '.'.
    std::string Drawn() {
        const gfx::Surface s = fx.DrawAlone(bar);
        std::string out;
        for (int x = 0; x < 25; ++x) {
            const gfx::Colour top = s.GetPixel(kLeft + x, kTop);
            const gfx::Colour bottom = s.GetPixel(kLeft + x, kTop + 6);
            EXPECT_EQ(top, bottom) << "column " << x << " not over the full height";
            // A pixel of neither colour becomes '?', which no expected string contains, so a wrong
            // colour fails the comparison.
            out += top == kBar ? '#' : top == kBack ? '.' : '?';
        }
        return out;
    }
    // The press at column 12 sets the value to 64 before the move, whatever was stored earlier.
    void Drag(int toX) {
        bar.OnLButtonDown(platform::kMouseLeft, 12, 3);
        fx.page.OnMouseMove(platform::kMouseLeft, kLeft + toX, kTop + 3);
    }

    test::PageFixture fx;
    CLevelBar bar;
};

TEST_F(LevelBarTest, AtTheZeroPointOnlyItsColumnIsLit) {
    EXPECT_EQ(bar.origin, 12);
    EXPECT_EQ(bar.position, 12);
    EXPECT_EQ(Drawn(), "............#............");
}

TEST_F(LevelBarTest, DragStopsAtBothEnds) {
    struct Case {
        int toX;  // bar-local, may lie outside the bar
        float value;
        int position;
        const char* lit;
    };
    // Below the zero point the lit columns start one after the position, so position 0 lights 1 to
    // 12 and position 11 lights column 12 alone. Above it both ends are lit.
    const Case cases[] = {
        {-40, 56.0f, 0, ".############............"},
        {0, 56.0f, 0, ".############............"},
        {24, 72.0f, 24, "............#############"},
        {300, 72.0f, 24, "............#############"},
        {12, 64.0f, 12, "............#............"},
        {11, 63.333333f, 11, "............#............"},
        {13, 64.666667f, 13, "............##..........."},
    };
    for (const Case& c : cases) {
        bar.SetValue(60);  // somewhere else first
        Drag(c.toX);
        fx.page.OnLButtonUp(0, kLeft + c.toX, kTop + 3);
        EXPECT_NEAR(bar.GetValue(), c.value, 1e-4) << "to " << c.toX;
        EXPECT_EQ(bar.position, c.position) << "to " << c.toX;
        EXPECT_EQ(Drawn(), c.lit) << "to " << c.toX;
    }
}

TEST_F(LevelBarTest, DragValuesAreFractionalAndKeepThePointerColumn) {
    bar.OnLButtonDown(platform::kMouseLeft, 1, 3);
    // 56 + 2/3: the bar keeps column 1, where SetValue would have rounded to the same.
    EXPECT_NEAR(bar.GetValue(), 56.6667f, 1e-3);
    EXPECT_EQ(bar.position, 1);
    bar.OnMouseMove(platform::kMouseLeft, 2, 3);
    EXPECT_NEAR(bar.GetValue(), 57.3333f, 1e-3);
    EXPECT_EQ(bar.position, 2);
    // Read as a byte the way the senders do: truncated.
    EXPECT_EQ(static_cast<int>(bar.GetValue()), 57);
}

TEST_F(LevelBarTest, CommitsOnlyWhenADragChangesTheValue) {
    bar.OnLButtonDown(platform::kMouseLeft, 12, 3);  // the value it holds already
    EXPECT_EQ(fx.window.reports, std::vector<std::string>{"hover 63 1 12,3"});

    fx.window.Clear();
    bar.OnMouseMove(platform::kMouseLeft, 20, 3);
    // The commit follows the change within the same move, and the hover comes last.
    EXPECT_EQ(fx.window.reports,
              (std::vector<std::string>{"changed 63", "commit 63", "hover 63 1 20,3"}));

    fx.window.Clear();
    bar.OnLButtonUp(0, 20, 3);
    // The moves have already committed, so the release only gives back the mouse capture.
    EXPECT_TRUE(fx.window.reports.empty());
    EXPECT_EQ(fx.host.captureReleases, 1);

    // Not pressed: a move only hovers.
    bar.OnMouseMove(0, 2, 3);
    EXPECT_EQ(fx.window.reports, std::vector<std::string>{"hover 63 0 2,3"});
}

TEST_F(LevelBarTest, ProgramValuesRoundToAColumnAndNeverCommit) {
    struct Case {
        float v;
        float stored;
        int position;
    };
    const Case cases[] = {
        {56, 56, 0}, {72, 72, 24}, {80, 72, 24},
        {10, 56, 0}, {60, 60, 6},  {60.4f, 60.4f, 7},  // 6.6 + 0.5 truncates to 7
    };
    for (const Case& c : cases) {
        bar.SetValue(64);
        fx.window.Clear();
        EXPECT_TRUE(bar.SetValue(c.v)) << c.v;
        EXPECT_FLOAT_EQ(bar.GetValue(), c.stored);
        EXPECT_EQ(bar.position, c.position) << c.v;
        EXPECT_EQ(fx.window.reports, std::vector<std::string>{"changed 63"});
    }
    // The last case left 60.4 stored, so setting it again is no change.
    EXPECT_FALSE(bar.SetValue(60.4f));
}

TEST_F(LevelBarTest, RangeChangesRescaleTheColumns) {
    bar.SetMax(80);  // value 64 stays, nothing reported
    EXPECT_TRUE(fx.window.reports.empty());
    // The range is now 56..80, so 24 units lie over 24 steps.
    EXPECT_FLOAT_EQ(bar.unitsPerPixel, 1.0f);
    bar.SetMin(60);
    EXPECT_FLOAT_EQ(bar.unitsPerPixel, 20.0f / 24.0f);
    // Lowering max below the value lowers the value through SetValue.
    bar.SetMax(62);
    EXPECT_FLOAT_EQ(bar.GetValue(), 62.0f);
    EXPECT_EQ(bar.position, 24);
    EXPECT_EQ(fx.window.reports, std::vector<std::string>{"changed 63"});
}

TEST_F(LevelBarTest, OriginIsClampedAndDoesNotRepaint) {
    bar.SetOrigin(100);
    EXPECT_EQ(bar.origin, 24);
    bar.SetOrigin(0);
    EXPECT_EQ(bar.origin, 0);
    EXPECT_TRUE(fx.window.repaints.empty());
}

TEST_F(LevelBarTest, NoColourDrawsNothing) {
    CLevelBar bare;
    bare.Setup(&fx.page, {10, 10, 35, 17}, 50, gfx::kNoColour, gfx::kNoColour, 64);
    // This bar gets values but no colours, and row 12 lies inside its 10..17, so the page's fill
    // must show through.
    bare.SetMin(56);
    bare.SetMax(72);
    bare.SetValue(72);
    const gfx::Surface s = fx.DrawAlone(bare);
    for (int x = 10; x < 35; ++x) EXPECT_EQ(s.GetPixel(x, 12), test::kPageFill);
}

}  // namespace
}  // namespace harmovel
