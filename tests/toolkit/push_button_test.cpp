/*
 * Checks a button that shows its second frame while held and reports a click when the mouse button
 * is released over it. Events enter through the page in page coordinates; results are read from
 * the window's reports and from a pixel of the drawn button. The button's corner is at (30, 40),
 * so page point (40, 50) is (10, 10) to the button.
 */
#include "toolkit/push_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_sheet_fixture.h"
#include "platform/host.h"

namespace harmovel {
namespace {

using Reports = std::vector<std::string>;
using test::FrameColour;

constexpr unsigned kLeft = platform::kMouseLeft;

// The Store button: picture 207, three frames of 54 x 44.
class PushButtonTest : public ::testing::Test, protected test::PageFixture {
  protected:
    void SetUp() override {
        bitmap.Attach(&sheet, 54, 44);
        button.Setup(&page, &bitmap, 30, 40, 50, 33);
        page.AddChild(&button);
        // Comes last so that nothing logged during setup counts in the tests.
        window.Clear();
    }
    // Samples the middle of the 54 by 44 frame, away from the key pixel in its corner.
    gfx::Colour Shown() { return DrawAlone(button).GetPixel(30 + 27, 40 + 22); }

    gfx::Surface sheet = test::MakeFrameSheet(3, 1, 54, 44);
    CMaskedBitmap bitmap;
    CPushButton button;
};

TEST_F(PushButtonTest, TakesTheSizeOfOneFrame) {
    EXPECT_EQ(button.GetRect(), gfx::RectOfSize(30, 40, 54, 44));
}

TEST_F(PushButtonTest, ShowsThePressedFrameWhileHeldAndClicksOnReleaseInside) {
    EXPECT_EQ(Shown(), FrameColour(1));
    page.OnLButtonDown(kLeft, 40, 50);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(Shown(), FrameColour(2));
    EXPECT_EQ(window.repaints.size(), 1u);
    EXPECT_EQ(window.reports, Reports{});  // nothing before the release
    page.OnLButtonUp(0, 41, 51);
    EXPECT_EQ(Shown(), FrameColour(1));
    EXPECT_EQ(window.reports, Reports{"clicked 33"});
    EXPECT_TRUE(button.IsFocused());  // the press asked the window for the focus
    EXPECT_EQ(window.focus, &button);
}

TEST_F(PushButtonTest, ReleaseOutsideRedrawsButDoesNotClick) {
    page.OnLButtonDown(kLeft, 40, 50);
    page.OnLButtonUp(0, 200, 200);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(Shown(), FrameColour(1));
    EXPECT_EQ(window.reports, Reports{});
}

TEST_F(PushButtonTest, DisabledButtonNeitherPressesNorReports) {
    button.Disable();
    page.OnMouseMove(0, 40, 50);
    page.OnLButtonDown(kLeft, 40, 50);
    page.OnLButtonUp(0, 40, 50);
    // Calling the handler directly shows that a disabled button stays silent even when the click
    // does not come through the mouse path.
    button.OnClick();
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(window.reports, Reports{});
    EXPECT_TRUE(window.repaints.empty());
}

TEST_F(PushButtonTest, HoverReportsTheLocalPoint) {
    page.OnMouseMove(0, 40, 50);
    EXPECT_EQ(window.reports, Reports{"hover 33 0 10,10"});
}

TEST_F(PushButtonTest, DrawsOnlyTheClippedPartAndLeavesKeyPixels) {
    gfx::Surface s(page.GetWidth(), page.GetHeight(), test::kPageFill);
    const gfx::Rect clip = gfx::RectOfSize(30, 40, 10, 10);
    button.Draw(s, clip);
    EXPECT_EQ(s.GetPixel(30, 40), test::kPageFill);  // the sheet's key pixel
    EXPECT_EQ(s.GetPixel(31, 41), FrameColour(1));
    // The clip covers columns 30 to 39 and rows 40 to 49, so this point is inside the button but
    // just past both exclusive edges.
    EXPECT_EQ(s.GetPixel(40, 50), test::kPageFill);  // outside the clip
}

}  // namespace
}  // namespace harmovel
