#include "toolkit/knob.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame_sheet_fixture.h"

namespace harmovel {
namespace {

using test::FrameColour;

constexpr int kFrame = 37;  // the large knob's frame
constexpr int kLeft = 20;
constexpr int kTop = 30;
constexpr int kTag = 37;

class KnobTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bitmap.Attach(&sheet, kFrame, kFrame));
        ASSERT_EQ(bitmap.GetFrameCount(), 64);
        knob.Setup(&fx.page, &bitmap, kLeft, kTop, 50, 18, {0, 0}, kTag);
        fx.page.AddChild(&knob);
    }
    void Range(float lo, float hi, float step) {
        knob.SetMax(hi);
        knob.SetMin(lo);
        knob.SetStep(step);
        fx.window.Clear();
    }
    // The frame whose colour shows in the middle of the knob when drawn.
    int DrawnFrame() {
        const gfx::Surface s = fx.DrawAlone(knob);
        const gfx::Colour c = s.GetPixel(kLeft + kFrame / 2, kTop + kFrame / 2);
        for (int n = 1; n <= 64; ++n) {
            if (FrameColour(n) == c) return n;
        }
        return 0;
    }

    test::PageFixture fx;
    gfx::Surface sheet = test::MakeFrameSheet(8, 8, kFrame, kFrame);
    CMaskedBitmap bitmap;
    CKnob knob;
};

TEST_F(KnobTest, SetupTakesOneFrameAndACircularHitArea) {
    EXPECT_EQ(knob.GetRect(), gfx::RectOfSize(kLeft, kTop, kFrame, kFrame));
    const int cx = kLeft + kFrame / 2;
    const int cy = kTop + kFrame / 2;
    EXPECT_TRUE(knob.HitTest(cx, cy));
    EXPECT_TRUE(knob.HitTest(cx + 17, cy));
    EXPECT_FALSE(knob.HitTest(cx + 18, cy));  // on the circle is outside
    EXPECT_FALSE(knob.HitTest(cx, cy - 18));
    EXPECT_TRUE(knob.HitTest(cx - 12, cy + 12));
    EXPECT_FALSE(knob.HitTest(cx - 13, cy + 13));
    EXPECT_FALSE(knob.HitTest(kLeft, kTop));  // a corner of the square
}

TEST_F(KnobTest, ProgramValuesAreQuantisedAndComparedBeforeQuantising) {
    Range(0, 8, 1);
    knob.SetValueForce(4.7f);
    EXPECT_FLOAT_EQ(knob.GetValue(), 4.0f);
    fx.window.Clear();

    // 4.7 differs from the 4 held, so it reports, although 4 stays.
    EXPECT_TRUE(knob.SetValue(4.7f));
    EXPECT_FLOAT_EQ(knob.GetValue(), 4.0f);
    EXPECT_EQ(fx.window.reports, std::vector<std::string>{"changed 37"});
    EXPECT_FALSE(knob.SetValue(4.0f));
    EXPECT_EQ(fx.window.Count("commit"), 0);

    struct Case {
        float lo, hi, step, v, expected;
    };
    const Case cases[] = {
        {3, 15, 2, 8.0f, 7.0f},      // counted from min, not from 0
        {3, 15, 2, 14.9f, 13.0f},    //
        {3, 15, 2, 99.0f, 15.0f},    // clamped first: max is on the grid
        {3, 15, 2, -5.0f, 3.0f},     //
        {56, 72, 1, 63.99f, 63.0f},  // truncation, not rounding
        {0, 8, 0, 2.5f, 2.5f},       // no step: no grid
    };
    for (const Case& c : cases) {
        Range(c.lo, c.hi, c.step);
        knob.SetValueForce(c.v);
        EXPECT_FLOAT_EQ(knob.GetValue(), c.expected)
            << c.lo << ".." << c.hi << " / " << c.step << " <- " << c.v;
        EXPECT_EQ(fx.window.reports, std::vector<std::string>{"changed 37"});
        EXPECT_EQ(fx.window.repaints.size(), 1u);
    }
}

TEST_F(KnobTest, PointerAngleGivesTheValue) {
    struct Case {
        float lo, hi, step;
        int x, y;  // knob-local
        float expected;
        const char* where;
    };
    const int c = kFrame / 2;  // 18: where the angle is measured from
    const Case cases[] = {
        {0, 8, 1, c, 0, 4, "straight up: the middle"},
        {0, 8, 1, c + 18, c + 18, 8, "down-right: max"},
        {0, 8, 1, c - 18, c + 18, 0, "down-left: min"},
        {0, 8, 1, c + 1, kFrame - 1, 8, "just right of straight down, in the gap"},
        {0, 8, 1, c - 1, kFrame - 1, 0, "just left of straight down, in the gap"},
        {0, 8, 1, kFrame - 1, c, 7, "straight right"},
        {0, 8, 1, 0, c, 2, "straight left"},
        {0, 8, 1, c, c, 7, "on the centre counts as right of it"},
        {56, 70, 1, c, 0, 63, "volume range, up"},
        {56, 72, 1, c, 0, 64, "centred range, up"},
        {3, 15, 2, c, 0, 9, "stepped range, up"},
        {3, 15, 2, c - 18, c + 18, 3, "stepped range, down-left"},
        {1, 32, 1, c + 18, c + 18, 32, "depth range, down-right"},
    };
    for (const Case& k : cases) {
        Range(k.lo, k.hi, k.step);
        knob.SetValue(k.lo == 0 && k.expected == 0 ? 5.0f : k.lo);  // start somewhere else
        knob.OnLButtonDown(platform::kMouseLeft, k.x, k.y);
        knob.OnLButtonUp(0, k.x, k.y);
        EXPECT_FLOAT_EQ(knob.GetValue(), k.expected) << k.where;
    }
}

TEST_F(KnobTest, DragCommitsEachChangeAndReleaseReportsNothing) {
    Range(0, 8, 1);
    knob.SetValue(2);
    fx.window.Clear();
    const int c = kFrame / 2;

    // The press jumps to the angle clicked: up is 4.
    fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + c, kTop + 1);
    EXPECT_TRUE(knob.IsPressed());
    EXPECT_FLOAT_EQ(knob.GetValue(), 4.0f);
    EXPECT_EQ(fx.window.reports,
              (std::vector<std::string>{"changed 37", "commit 37", "hover 37 1 18,1"}));

    // Same angle further out: same value, only the hover.
    fx.window.Clear();
    fx.page.OnMouseMove(platform::kMouseLeft, kLeft + c, kTop - 40);
    EXPECT_EQ(fx.window.reports, std::vector<std::string>{"hover 37 1 18,-40"});

    // Far outside the knob, down-right: the drag follows and commits max.
    fx.window.Clear();
    fx.page.OnMouseMove(platform::kMouseLeft, kLeft + 200, kTop + 200);
    EXPECT_FLOAT_EQ(knob.GetValue(), 8.0f);
    EXPECT_EQ(fx.window.Count("commit"), 1);

    fx.window.Clear();
    fx.page.OnLButtonUp(0, kLeft + 200, kTop + 200);
    EXPECT_FALSE(knob.IsPressed());
    EXPECT_TRUE(fx.window.reports.empty());

    // Moves after the release only hover.
    fx.page.OnMouseMove(0, kLeft + c - 10, kTop + c + 10);
    EXPECT_FLOAT_EQ(knob.GetValue(), 8.0f);
    EXPECT_EQ(fx.window.Count("commit"), 0);
    EXPECT_EQ(fx.window.Count("hover"), 1);
}

TEST_F(KnobTest, DisabledKnobIgnoresPressesAndMoves) {
    Range(0, 8, 1);
    knob.Disable();
    knob.OnLButtonDown(platform::kMouseLeft, kFrame / 2, 0);
    knob.OnMouseMove(platform::kMouseLeft, kFrame / 2, 0);
    EXPECT_FALSE(knob.IsPressed());
    EXPECT_FLOAT_EQ(knob.GetValue(), 0.0f);
    EXPECT_TRUE(fx.window.reports.empty());
    // Program values still report.
    knob.SetValue(3);
    EXPECT_EQ(fx.window.reports, std::vector<std::string>{"changed 37"});
}

// A page disabled in the middle of a drag never hears the release: the disable must end the
// drag, or moving the mouse with no button held drags the knob once the page is enabled again.
TEST_F(KnobTest, DisablingThePageInTheMiddleOfADragEndsTheDrag) {
    Range(0, 8, 1);
    const int c = kFrame / 2;
    fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + c, kTop + 1);
    fx.page.OnMouseMove(platform::kMouseLeft, kLeft + 200, kTop + 200);
    ASSERT_FLOAT_EQ(knob.GetValue(), 8.0f);
    fx.page.Disable();
    EXPECT_FALSE(knob.IsPressed());
    EXPECT_FALSE(fx.page.IsPressed());
    fx.page.OnLButtonUp(0, kLeft + 200, kTop + 200);   // lost: the page is disabled
    fx.page.Enable();
    fx.window.Clear();
    // Up-left of the centre is a small value: a knob still dragging would follow.
    fx.page.OnMouseMove(0, kLeft + c - 15, kTop + c + 15);
    EXPECT_FLOAT_EQ(knob.GetValue(), 8.0f);
    EXPECT_EQ(fx.window.Count("commit"), 0);
    // The same holds when the knob itself is disabled meanwhile.
    fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + c, kTop + 1);
    knob.Disable();
    fx.page.OnLButtonUp(0, kLeft + c, kTop + 1);
    knob.Enable();
    fx.page.OnMouseMove(0, kLeft + c - 15, kTop + c + 15);
    EXPECT_FALSE(knob.IsPressed());
    EXPECT_FLOAT_EQ(knob.GetValue(), 4.0f);
}

TEST_F(KnobTest, FrameFollowsTheValueFromFirstToLast) {
    struct Case {
        float lo, hi, v;
        int frame;
    };
    const Case
        cases[] =
            {
                {0, 8, 0, 1},       {0, 8, 8, 64},    {0, 8, 4, 32},    {0, 8, 1, 8},
                {56, 72, 56, 1},    {56, 72, 72, 64}, {56, 72, 64, 32}, {56, 72, 57, 4},
                {0, 1000, 1, 1},  // 0.064 truncates to 0: shown as the first frame
                {0, 1000, 999, 63},
            };
    for (const Case& c : cases) {
        Range(c.lo, c.hi, 1);
        knob.SetValueForce(c.v);
        EXPECT_EQ(DrawnFrame(), c.frame) << c.lo << ".." << c.hi << " at " << c.v;
        EXPECT_EQ(knob.lastFrame, c.frame);
    }
}

TEST_F(KnobTest, EmptyRangeShowsTheFirstFrame) {
    Range(5, 5, 1);
    knob.SetValueForce(5);
    EXPECT_EQ(DrawnFrame(), 1);
}

TEST_F(KnobTest, DrawsOnlyUnderTheClipAndLeavesKeyPixels) {
    Range(0, 8, 1);
    knob.SetValueForce(8);
    gfx::Surface s(400, 300, test::kPageFill);
    const gfx::Rect clip{kLeft + 10, kTop + 10, kLeft + 20, kTop + 20};
    knob.Draw(s, clip);
    EXPECT_EQ(s.GetPixel(kLeft + 10, kTop + 10), FrameColour(64));
    EXPECT_EQ(s.GetPixel(kLeft + 19, kTop + 19), FrameColour(64));
    EXPECT_EQ(s.GetPixel(kLeft + 20, kTop + 20), test::kPageFill);
    EXPECT_EQ(s.GetPixel(kLeft + 9, kTop + 15), test::kPageFill);

    // Frame 1 carries the sheet's key in its corner: that pixel stays the page's.
    knob.SetValueForce(0);
    s = fx.DrawAlone(knob);
    EXPECT_EQ(s.GetPixel(kLeft, kTop), test::kPageFill);
    EXPECT_EQ(s.GetPixel(kLeft + 1, kTop), FrameColour(1));
}

TEST_F(KnobTest, CentreOffsetMovesThePivot) {
    CKnob shifted;
    shifted.Setup(&fx.page, &bitmap, 100, 100, 50, 18, {5, 0}, 38);
    shifted.SetMax(8);
    shifted.SetValue(0);
    // Pointing up from the shifted pivot: local x 13 is 18 - 5.
    shifted.OnLButtonDown(platform::kMouseLeft, 13, 0);
    EXPECT_FLOAT_EQ(shifted.GetValue(), 4.0f);
}

}  // namespace
}  // namespace harmovel
