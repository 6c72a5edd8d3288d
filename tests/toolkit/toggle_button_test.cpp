/*
 * Checks a switch whose value is 0 or 1 and whose picture has one frame each for off, on and
 * pressed. A click sent through the page presses the toggle, and a release inside it flips the
 * value and reports both the change and the click. The tests read the value, the recorded reports
 * and the middle pixel of the drawn picture, whose colour tells the three frames apart.
 */
#include "toolkit/toggle_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_sheet_fixture.h"

namespace harmovel {
namespace {

using test::FrameColour;

constexpr int kLeft = 30;
constexpr int kTop = 40;
constexpr int kTag = 32;

// The Link switch's picture: 54 x 44, three frames in a row.
class ToggleButtonTest : public ::testing::Test {
  protected:
    // Setup gives the toggle the size of one frame, so the bitmap is attached first; if that
    // fails, the test body is not run.
    void SetUp() override {
        ASSERT_TRUE(bitmap.Attach(&sheet, 54, 44));
        toggle.Setup(&fx.page, &bitmap, kLeft, kTop, 50, kTag);
        fx.page.AddChild(&toggle);
    }
    gfx::Colour Middle() { return fx.DrawAlone(toggle).GetPixel(kLeft + 27, kTop + 22); }

    test::PageFixture fx;
    gfx::Surface sheet = test::MakeFrameSheet(3, 1, 54, 44);
    CMaskedBitmap bitmap;
    CToggleButton toggle;
};

TEST_F(ToggleButtonTest, StartsOffWithRangeZeroToOne) {
    EXPECT_EQ(toggle.GetRect(), gfx::RectOfSize(kLeft, kTop, 54, 44));
    EXPECT_FLOAT_EQ(toggle.GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(toggle.GetMax(), 1.0f);
    // 7 lies above the range and is cut to the maximum, 1.
    toggle.SetValue(7);
    EXPECT_FLOAT_EQ(toggle.GetValue(), 1.0f);
}

TEST_F(ToggleButtonTest, FrameShowsOffOnAndPressed) {
    EXPECT_EQ(Middle(), FrameColour(1));
    toggle.SetValue(1);
    EXPECT_EQ(Middle(), FrameColour(2));
    toggle.OnLButtonDown(platform::kMouseLeft, 1, 1);
    EXPECT_EQ(Middle(), FrameColour(3));
    toggle.SetValue(0);
    EXPECT_EQ(Middle(), FrameColour(3));  // pressed wins over the value
}

TEST_F(ToggleButtonTest, ClickFlipsTheValueThenReportsTheClick) {
    toggle.SetValue(1);
    fx.window.Clear();
    fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + 5, kTop + 6);
    EXPECT_EQ(Middle(), FrameColour(3));
    fx.page.OnLButtonUp(0, kLeft + 5, kTop + 6);
    EXPECT_FLOAT_EQ(toggle.GetValue(), 0.0f);
    // The change is reported ahead of the click, and the value was 1 before, so the flip gives 0.
    EXPECT_EQ(fx.window.reports, (std::vector<std::string>{"down 32 1 5,6", "up 32 0 5,6",
                                                           "changed 32", "clicked 32"}));
    EXPECT_EQ(fx.window.Count("commit"), 0);
    EXPECT_EQ(Middle(), FrameColour(1));

    // A second click brings the value back to 1, which shows that a click flips it and does not
    // just switch it off.
    fx.window.Clear();
    fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + 5, kTop + 6);
    fx.page.OnLButtonUp(0, kLeft + 5, kTop + 6);
    EXPECT_FLOAT_EQ(toggle.GetValue(), 1.0f);
    EXPECT_EQ(fx.window.Count("changed"), 1);
}

TEST_F(ToggleButtonTest, ReleaseOutsideNeitherChangesNorClicks) {
    fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + 5, kTop + 6);
    // The release lands at x 130, past the right edge at 30 + 54 = 84, and must still end the
    // press.
    fx.page.OnLButtonUp(0, kLeft + 100, kTop + 6);
    EXPECT_FLOAT_EQ(toggle.GetValue(), 0.0f);
    EXPECT_FALSE(toggle.IsPressed());
    EXPECT_EQ(fx.window.Count("changed"), 0);
    EXPECT_EQ(fx.window.Count("clicked"), 0);
    EXPECT_EQ(Middle(), FrameColour(1));
}

TEST_F(ToggleButtonTest, DisabledToggleIgnoresInputButStillShowsItsValue) {
    toggle.SetValue(1);
    toggle.Disable();
    fx.window.Clear();
    fx.page.OnMouseMove(0, kLeft + 5, kTop + 6);
    fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + 5, kTop + 6);
    fx.page.OnLButtonUp(0, kLeft + 5, kTop + 6);
    EXPECT_FLOAT_EQ(toggle.GetValue(), 1.0f);
    EXPECT_TRUE(fx.window.reports.empty());
    EXPECT_EQ(Middle(), FrameColour(2));
}

}  // namespace
}  // namespace harmovel
