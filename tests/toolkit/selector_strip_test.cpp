/*
 * Checks a strip of equal segments where a press selects the one under the pointer and value 0
 * means none is selected. Segments count from 1, and the strip's maximum is also their number, so
 * changing it changes the segment width. Drawing shows the first frame, with the third frame in
 * the columns of the selected segment. Presses enter through the page, and results are read from
 * the value, the window's reports and the drawn pixels.
 */
#include "toolkit/selector_strip.h"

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
constexpr int kX = 20;
constexpr int kY = 30;

// The view selector: picture 196, three frames of 160 x 36, four segments.
class SelectorStripTest : public ::testing::Test, protected test::PageFixture {
  protected:
    void SetUp() override {
        bitmap.Attach(&sheet, 160, 36);
        strip.Setup(&page, &bitmap, kX, kY, 50, 4, 21);
        page.AddChild(&strip);
        window.Clear();
    }
    // Here x counts from the strip's left edge; the fixed row 10 lies within the 36 rows of the
    // strip.
    void PressAt(int x) { page.OnLButtonDown(kLeft, kX + x, kY + 10); }

    gfx::Surface sheet = test::MakeFrameSheet(3, 1, 160, 36);
    CMaskedBitmap bitmap;
    CSelectorStrip strip;
};

TEST_F(SelectorStripTest, SetupTakesOneFrameAndTheSegmentCountAsRange) {
    EXPECT_EQ(strip.GetRect(), gfx::RectOfSize(kX, kY, 160, 36));
    EXPECT_EQ(strip.GetMax(), 4);
    EXPECT_EQ(strip.GetMin(), 0);
    EXPECT_EQ(strip.SegmentWidth(), 40);
}

TEST_F(SelectorStripTest, PressSelectsTheSegmentUnderThePointer) {
    struct Case {
        int x;
        float segment;
    } cases[] = {{0, 1}, {39, 1}, {40, 2}, {79, 2}, {80, 3}, {119, 3}, {120, 4}, {159, 4}};
    // The cases are the first and last columns of the segments. Column 39 gives 39 / 40 = 0 and so
    // segment 1; column 40 gives 1 and so segment 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Starts with no selection, because two cases in a row share a segment and the second
        // press would otherwise report nothing.
        strip.Preset(0);
        window.Clear();
        PressAt(c.x);
        page.OnLButtonUp(0, kX + c.x, kY + 10);
        EXPECT_EQ(strip.GetValue(), c.segment);
        EXPECT_EQ(window.reports, Reports{"changed 21"});
        EXPECT_FALSE(strip.IsPressed());
    }
}

TEST_F(SelectorStripTest, PressOnTheSelectedSegmentChangesNothing) {
    PressAt(119);
    window.Clear();
    // Columns 85 and 119 both belong to segment 3, which covers 80 to 119.
    PressAt(85);
    EXPECT_EQ(strip.GetValue(), 3);
    EXPECT_EQ(window.reports, Reports{});
    EXPECT_TRUE(window.repaints.empty());
}

TEST_F(SelectorStripTest, RemainderRightOfTheLastSegmentSelectsTheLast) {
    strip.SetMax(3);  // 160 / 3: segments of 53, two pixels left over
    EXPECT_EQ(strip.SegmentWidth(), 53);
    // Three segments of 53 cover columns 0 to 158. Column 159 works out as 159 / 53 + 1 = 4, which
    // is limited to 3.
    PressAt(159);
    EXPECT_EQ(strip.GetValue(), 3);
}

TEST_F(SelectorStripTest, StripWithoutSegmentsIgnoresPresses) {
    // With no segments there is no width to divide by, so the press has to be dropped before any
    // division.
    strip.SetMax(0);
    window.Clear();
    PressAt(50);
    EXPECT_EQ(strip.GetValue(), 0);
    EXPECT_EQ(window.reports, Reports{});
}

TEST_F(SelectorStripTest, DisabledStripIgnoresPressesButProgramValuesStillReport) {
    strip.Disable();
    PressAt(50);
    page.OnMouseMove(0, kX + 50, kY + 10);
    EXPECT_EQ(strip.GetValue(), 0);
    EXPECT_FALSE(strip.IsPressed());
    EXPECT_EQ(window.reports, Reports{});
    // Disabling blocks input only; a value set by the program is stored and reported as usual.
    strip.SetValue(2);
    EXPECT_EQ(window.reports, Reports{"changed 21"});
}

TEST_F(SelectorStripTest, LightsExactlyTheSelectedSegment) {
    struct Case {
        float value;
        int litFrom, litTo;  // strip-local columns, exclusive end; empty for none
    } cases[] = {{0, 0, 0}, {1, 0, 40}, {3, 80, 120}, {4, 120, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        strip.Preset(c.value);
        const gfx::Surface s = DrawAlone(strip);
        for (int x = 1; x < 160; ++x) {
            // Value v lights columns (v - 1) * 40 up to but not including v * 40, so 3 lights 80
            // to 119.
            const bool lit = x >= c.litFrom && x < c.litTo;
            ASSERT_EQ(s.GetPixel(kX + x, kY + 20), lit ? FrameColour(3) : FrameColour(1))
                << "column " << x;
        }
        if (c.litTo > c.litFrom) {  // the full frame height is lit
            // Row 35 is the last row of the frame, and row 36 is the first one below the strip.
            EXPECT_EQ(s.GetPixel(kX + c.litFrom + 1, kY + 35), FrameColour(3));
            EXPECT_EQ(s.GetPixel(kX + c.litFrom + 1, kY + 36), test::kPageFill);
        }
    }
}

TEST_F(SelectorStripTest, HoverReportsTheLocalPoint) {
    page.OnMouseMove(0, kX + 5, kY + 6);
    EXPECT_EQ(window.reports, Reports{"hover 21 0 5,6"});
}

}  // namespace
}  // namespace harmovel
