/*
 * Checks a button whose upper half raises a value and whose lower half lowers it, once on the
 * press and then repeatedly while it is held. Repeats come from a 30 ms timer in the fake host, so
 * tests advance the clock by known tick counts and compare value, step and reports. The drawn
 * frame shows the state: 1 idle, 2 stepping down, 3 stepping up, 4 held at the minimum, 5 held at
 * the maximum. A release ends the repeating even when it happens off the button or after the
 * button was disabled.
 */
#include "toolkit/spin_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame_sheet_fixture.h"

namespace harmovel {
namespace {

using test::FrameColour;

constexpr int kLeft = 175;
constexpr int kTop = 195;
constexpr int kTag = 59;
constexpr int kUpper = 5;   // local y in the upper half
constexpr int kLower = 30;  // local y in the lower half

// The reverberation type button of the Setup view: 21 x 36, radii 10 x 18.
class SpinButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bitmap.Attach(&sheet, 21, 36));
        spin.Setup(&fx.page, &bitmap, kLeft, kTop, 50, 10, 18, 1.0f, kTag);
        spin.SetMax(7);
        fx.page.AddChild(&spin);
        fx.window.Clear();
    }
    void Press(int y) { fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + 10, kTop + y); }
    void Release(int y) { fx.page.OnLButtonUp(0, kLeft + 10, kTop + y); }
    // Reads the centre pixel, where the frame number can be told from the colour; 0 means it
    // matches none of the five frames.
    int ShownFrame() {
        const gfx::Colour c = fx.DrawAlone(spin).GetPixel(kLeft + 10, kTop + 18);
        for (int n = 1; n <= 5; ++n)
            if (FrameColour(n) == c) return n;
        return 0;
    }

    test::PageFixture fx;
    gfx::Surface sheet = test::MakeFrameSheet(5, 1, 21, 36);
    CMaskedBitmap bitmap;
    CSpinButton spin;
};

TEST_F(SpinButtonTest, EllipticalHitArea) {
    EXPECT_EQ(spin.GetRect(), gfx::RectOfSize(kLeft, kTop, 21, 36));
    const int cx = kLeft + 10;
    const int cy = kTop + 18;
    struct Case {
        int dx, dy;
        bool inside;
    };
    // A point is inside when dx²/10² + dy²/18² is at most 1, so the ends of both axes count. For
    // (6, 14) the sum is 0.36 + 0.60 = 0.96, inside; for (7, 14) it is 0.49 + 0.60 = 1.09,
    // outside.
    const Case cases[] = {
        {0, 0, true},   {10, 0, true},  {-10, 0, true}, {0, 18, true},  {0, -18, true},
        {11, 0, false}, {0, 19, false}, {6, 14, true},  {7, 14, false}, {-7, -14, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spin.HitTest(cx + c.dx, cy + c.dy), c.inside) << c.dx << "," << c.dy;
    }
    EXPECT_FALSE(spin.HitTest(kLeft, kTop));  // a corner of the picture
}

TEST_F(SpinButtonTest, PressStepsOnceAndCommits) {
    spin.SetValue(3);
    fx.window.Clear();
    Press(kUpper);
    EXPECT_FLOAT_EQ(spin.GetValue(), 4.0f);
    EXPECT_EQ(ShownFrame(), 3);
    // The value change is reported before the commit, and both come with the press, not with the
    // release.
    EXPECT_EQ(fx.window.reports, (std::vector<std::string>{"changed 59", "commit 59"}));
    Release(kUpper);
    EXPECT_EQ(ShownFrame(), 1);
    EXPECT_EQ(fx.window.reports.back(), "clicked 59");  // the only report of the release

    fx.window.Clear();
    Press(kLower);
    EXPECT_FLOAT_EQ(spin.GetValue(), 3.0f);
    EXPECT_EQ(ShownFrame(), 2);
    // The middle row (height / 2) still counts as the upper half.
    Release(kLower);
    Press(18);
    EXPECT_FLOAT_EQ(spin.GetValue(), 4.0f);
    Release(18);
}

TEST_F(SpinButtonTest, PressAtALimitShowsTheLimitFrameAndStillCommitsOnce) {
    struct Case {
        float start;
        int y;
        int frame;
    };
    // Pressing down at 0 gives frame 4 and pressing up at 7 gives frame 5.
    const Case cases[] = {{0, kLower, 4}, {7, kUpper, 5}};
    for (const Case& c : cases) {
        spin.SetValue(c.start);
        fx.window.Clear();
        Press(c.y);
        EXPECT_FLOAT_EQ(spin.GetValue(), c.start);
        EXPECT_EQ(ShownFrame(), c.frame);
        EXPECT_FALSE(fx.window.repaints.empty());  // the limit frame reaches the screen
        // The value cannot move, so there is a commit without a change report.
        EXPECT_EQ(fx.window.reports, std::vector<std::string>{"commit 59"});
        // At the limit frame the repeats do nothing.
        fx.host.AdvanceTime(2000);
        // 2000 ms hold 66 timer periods, so repeats that still committed would raise this count.
        EXPECT_EQ(fx.window.Count("commit"), 1);
        Release(c.y);
    }
}

TEST_F(SpinButtonTest, ReachingALimitWhileHeldSwitchesToTheLimitFrame) {
    spin.SetValue(5);
    Press(kUpper);                // 6
    fx.host.AdvanceTime(8 * 30);  // 7
    EXPECT_FLOAT_EQ(spin.GetValue(), 7.0f);
    // The value has reached the maximum, but the frame changes only when a later repeat finds that
    // it cannot step any further.
    EXPECT_EQ(ShownFrame(), 3);
    fx.window.Clear();
    // The first repeat falls on tick 8 and the second on tick 12, hence four more ticks.
    fx.host.AdvanceTime(4 * 30);  // at max: limit frame, one last commit
    EXPECT_EQ(ShownFrame(), 5);
    EXPECT_EQ(fx.window.reports, std::vector<std::string>{"commit 59"});
    EXPECT_FALSE(fx.window.repaints.empty());
    fx.host.AdvanceTime(1000);
    EXPECT_EQ(fx.window.Count("commit"), 1);
    EXPECT_FLOAT_EQ(spin.GetValue(), 7.0f);
}

TEST_F(SpinButtonTest, HeldButtonRepeatsFasterAndDoublesItsStep) {
    // A high maximum keeps the limit from cutting the long run short.
    spin.SetMax(1000);
    spin.SetValue(0);
    Press(kUpper);
    ASSERT_TRUE(spin.IsRepeating());
    EXPECT_EQ(fx.host.PeriodOf(spin.repeatTimer), 30);

    struct Point {
        // Times count from the press, and increment is the step as it stands after that tick.
        int64_t ms;
        float value;
        float increment;
    };
    // Repeats at ticks 8, 12, 14, then every tick; the step doubles at ticks 31 and 62.
    const Point timeline[] = {
        {0, 1, 1},    {239, 1, 1},   {240, 2, 1},   {359, 2, 1},   {360, 3, 1},
        {420, 4, 1},  {450, 5, 1},   {480, 6, 1},   {900, 20, 1},  {930, 21, 2},
        {960, 23, 2}, {1830, 81, 2}, {1860, 83, 4}, {1890, 87, 4},
    };
    // Tick 14 (420 ms) gives 4, and one step per tick gives 20 at tick 30. Tick 31 still adds 1
    // and then doubles the step, so 21 is followed by 23. Tick 61 gives 21 + 30 * 2 = 81, tick 62
    // adds 2 and doubles again, and tick 63 adds 4 to reach 87.
    int64_t now = 0;
    for (const Point& p : timeline) {
        // The clock takes a difference, so the rows must stay in order of time.
        fx.host.AdvanceTime(p.ms - now);
        now = p.ms;
        EXPECT_FLOAT_EQ(spin.GetValue(), p.value) << "at " << p.ms << " ms";
        EXPECT_FLOAT_EQ(spin.GetStep(), p.increment) << "at " << p.ms << " ms";
    }
    // One commit per step taken, the press included.
    // The press, ticks 8 and 12, then every tick from 14 to 63 (1890 ms).
    EXPECT_EQ(fx.window.Count("commit"), 1 + 2 + (63 - 14 + 1));
}

TEST_F(SpinButtonTest, ReleaseStopsAtOnceAndTheNextPressStartsFromOne) {
    spin.SetMax(1000);
    Press(kUpper);
    fx.host.AdvanceTime(1000);
    // 1000 ms reach tick 33, past the first doubling at tick 31.
    EXPECT_GT(spin.GetStep(), 1.0f);
    Release(kUpper);
    EXPECT_FALSE(spin.IsRepeating());
    EXPECT_EQ(fx.host.RunningTimers(), 0u);
    EXPECT_FLOAT_EQ(spin.GetStep(), 1.0f);

    const float held = spin.GetValue();
    fx.host.AdvanceTime(1000);
    EXPECT_FLOAT_EQ(spin.GetValue(), held);

    Press(kUpper);
    EXPECT_FLOAT_EQ(spin.GetValue(), held + 1);
    fx.host.AdvanceTime(240);
    // The wait before the first repeat starts afresh too: eight ticks bring just one more step.
    EXPECT_FLOAT_EQ(spin.GetValue(), held + 2);
    EXPECT_EQ(fx.host.RunningTimers(), 1u);  // the press restarted the one timer
    Release(kUpper);
}

TEST_F(SpinButtonTest, PressUsesTheGivenIncrementRepeatsStartFromOne) {
    spin.SetMax(100);
    spin.SetStep(3);
    EXPECT_FLOAT_EQ(spin.GetStep(), 3.0f);
    Press(kUpper);
    EXPECT_FLOAT_EQ(spin.GetValue(), 3.0f);
    fx.host.AdvanceTime(240);
    // The press moves 0 to 3 with the given step, then the first repeat adds 1, not 3.
    EXPECT_FLOAT_EQ(spin.GetValue(), 4.0f);
    Release(kUpper);
}

TEST_F(SpinButtonTest, ReleaseOutsideStopsTooButDoesNotClick) {
    Press(kUpper);
    // The point is well right of the 21-pixel button, yet the release must still reach it, or the
    // value would keep running.
    fx.page.OnLButtonUp(0, kLeft + 100, kTop + 5);
    EXPECT_FALSE(spin.IsRepeating());
    EXPECT_EQ(fx.window.Count("clicked"), 0);
}

TEST_F(SpinButtonTest, DisabledButtonIgnoresPresses) {
    spin.Disable();
    Press(kUpper);
    EXPECT_FALSE(spin.IsPressed());
    EXPECT_FALSE(spin.IsRepeating());
    EXPECT_FLOAT_EQ(spin.GetValue(), 0.0f);
    EXPECT_TRUE(fx.window.reports.empty());
}

TEST_F(SpinButtonTest, DisabledWhileHeldStillStopsOnRelease) {
    Press(kUpper);
    spin.Disable();
    // The release has to be handled although the button is now disabled, because nothing else in
    // this test would stop the timer.
    spin.OnLButtonUp(0, 10, kUpper);
    EXPECT_FALSE(spin.IsRepeating());
    EXPECT_EQ(fx.host.RunningTimers(), 0u);
}

TEST_F(SpinButtonTest, DestroyingAHeldButtonStopsItsTimer) {
    auto other = std::make_unique<CSpinButton>();
    other->Setup(&fx.page, &bitmap, 0, 0, 50, 10, 18, 1.0f, 61);
    other->OnLButtonDown(platform::kMouseLeft, 10, kUpper);
    EXPECT_EQ(fx.host.RunningTimers(), 1u);
    other.reset();
    EXPECT_EQ(fx.host.RunningTimers(), 0u);
    // 500 ms go past the first repeat at 240 ms, so a surviving timer would call into the
    // destroyed button.
    fx.host.AdvanceTime(500);
}

}  // namespace
}  // namespace harmovel
