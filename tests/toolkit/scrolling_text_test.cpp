/*
 * Checks a text that enters at the right edge of its rectangle and moves left one pixel per timer
 * period until it has left, then starts over. The tests advance a fake clock in the host, so the
 * number of steps is exact, and they read the offset directly or search the window's screen for
 * the text's colour. The full run is the rectangle's width plus the text's width. Starting and
 * stopping both put the offset back to 0, and a new text discards the measured length until a
 * later tick needs it.
 */
#include "toolkit/scrolling_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "frame_sheet_fixture.h"
#include "gfx/text.h"
#include "toolkit/paint.h"

namespace harmovel {
namespace {

constexpr int kLeft = 20;
constexpr int kTop = 30;
constexpr int kWidth = 100;
constexpr int kPeriod = 30;
// Page at (10, 20) in the window.
constexpr int kWinLeft = 10 + kLeft;
// Window coordinates are needed because InkColumns reads the window's screen, while drawing a
// widget alone uses page coordinates.
constexpr int kWinTop = 20 + kTop;

// The result is -1 if the font is not found, which the check for a positive width then catches.
int TextWidth(std::string_view text, int extra) {
    const gfx::BitmapFont* font = paint::WidgetFont("Sans", 10);
    return font ? gfx::MeasureText(*font, text, extra) : -1;
}

class ScrollingTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The About panel's picture lies under the credits, which fill no background.
        backdrop.Attach(&backdropSheet, 0, 0);
        // The backdrop is one flat colour other than white, so a white pixel found by InkColumns
        // must belong to the text.
        fx.page.background = &backdrop;
        credits.Setup(&fx.page, gfx::RectOfSize(kLeft, kTop, kWidth, 15), 38,
                      {.face = "Sans",
                       .pointSize = 10,
                       .period = kPeriod,
                       .textColour = gfx::kWhite,
                       .secondColour = 0x640a0a},
                      1);
        credits.Show();
        credits.SetText("AB");
        fx.window.Clear();
    }
    // Advances by whole periods, so a text running at kPeriod takes exactly n steps.
    void Ticks(int n) { fx.host.AdvanceTime(int64_t(n) * kPeriod); }
    // Leftmost and rightmost window column with the text's colour, or -1.
    std::pair<int, int> InkColumns() {
        // The search runs five columns past both sides of the rectangle, so text drawn outside it
        // is noticed too.
        int lo = -1, hi = -1;
        for (int x = kWinLeft - 5; x < kWinLeft + kWidth + 5; ++x) {
            for (int y = kWinTop; y < kWinTop + 15; ++y) {
                if (fx.window.screen.GetPixel(x, y) == gfx::kWhite) {
                    if (lo < 0) lo = x;
                    hi = x;
                }
            }
        }
        return {lo, hi};
    }

    test::PageFixture fx;
    gfx::Surface backdropSheet{400, 300, 0x640a0a};
    CMaskedBitmap backdrop;
    // Declared after fx and therefore destroyed before it, because destroying a running text stops
    // a timer that lives in fx.host.
    CScrollingText credits;
};

TEST_F(ScrollingTextTest, StoppedTextWaitsOutsideAtTheRightEdge) {
    EXPECT_FALSE(credits.IsRunning());
    EXPECT_EQ(credits.scrollOffset, 0);
    // Forces a repaint so the search reads a current screen. At offset 0 the text starts exactly
    // at the right edge, outside the rectangle.
    fx.page.InvalidateRect(credits.GetRect());
    EXPECT_EQ(InkColumns().first, -1);
    Ticks(10);
    EXPECT_EQ(credits.scrollOffset, 0);
}

TEST_F(ScrollingTextTest, RunningMovesOnePixelPerPeriodAndWrapsAfterLeaving) {
    const int w = TextWidth("AB", 0);
    ASSERT_GT(w, 0);
    credits.SetRunning(true);
    ASSERT_TRUE(credits.IsRunning());
    EXPECT_EQ(fx.host.PeriodOf(credits.repeatTimer), kPeriod);

    Ticks(1);
    EXPECT_EQ(credits.scrollOffset, 1);
    EXPECT_EQ(credits.scrollLength, kWidth + w);
    EXPECT_EQ(fx.window.repaints.size(), 1u);

    // Entering from the right: nothing left of right edge - offset.
    Ticks(4);
    auto ink = InkColumns();
    // Five ticks have passed, so the text starts at window column 30 + 100 - 5 = 125 and the ink
    // must lie in columns 125 to 129.
    EXPECT_GE(ink.first, kWinLeft + kWidth - 5);
    EXPECT_LT(ink.second, kWinLeft + kWidth);

    // Half way through: the whole text inside, starting at right - offset.
    Ticks(45);
    ink = InkColumns();
    // 1 + 4 + 45 = 50 ticks put the start of the text at column 80.
    EXPECT_GE(ink.first, kWinLeft + kWidth - 50);
    EXPECT_LT(ink.second, kWinLeft + kWidth - 50 + w);

    // After width + text width ticks it has just left; one more tick starts it again.
    Ticks(kWidth + w - 50);
    // The offset equal to the full length is still a position of its own, so a round has one tick
    // more than the length: with a text 20 wide, offsets 0 to 120 take 121 ticks.
    EXPECT_EQ(credits.scrollOffset, kWidth + w);
    EXPECT_EQ(InkColumns().first, -1);
    Ticks(1);
    EXPECT_EQ(credits.scrollOffset, 0);
    Ticks(1);
    EXPECT_EQ(credits.scrollOffset, 1);
}

TEST_F(ScrollingTextTest, WrapPointDoesNotDependOnAPaint) {
    // Hidden: the ticks repaint nothing, yet the offset runs the full length.
    credits.Hide();
    credits.SetRunning(true);
    Ticks(kWidth);
    // If the length were measured only while painting, a hidden text could wrap before it got this
    // far.
    EXPECT_EQ(credits.scrollOffset, kWidth);
}

TEST_F(ScrollingTextTest, SpacingAndNewTextChangeTheLength) {
    CScrollingText spaced;
    spaced.Setup(&fx.page, gfx::RectOfSize(0, 0, 60, 15), 38,
                 {.face = "Sans",
                  .pointSize = 10,
                  .charExtra = 2,
                  .period = kPeriod,
                  .textColour = gfx::kWhite,
                  .secondColour = 0},
                 2);
    spaced.SetText("Organ");
    spaced.SetRunning(true);
    Ticks(1);
    EXPECT_EQ(spaced.scrollLength, 60 + TextWidth("Organ", 2));
    // The extra spacing follows the last character as well: five letters at 2 pixels add 10, not
    // 8.
    EXPECT_EQ(TextWidth("Organ", 2), TextWidth("Organ", 0) + 5 * 2);

    spaced.SetText("O");
    EXPECT_EQ(spaced.scrollLength, 0);  // measured again when next needed
    Ticks(1);
    EXPECT_EQ(spaced.scrollLength, 60 + TextWidth("O", 2));
    EXPECT_EQ(spaced.GetText(), "O");
}

TEST_F(ScrollingTextTest, StoppingResetsAndRestartingKeepsOneTimer) {
    credits.SetRunning(true);
    Ticks(7);
    // The old timer has to be replaced, since two of them would move the text two pixels per
    // period.
    credits.SetRunning(true);  // restart: from the right edge again, one timer
    EXPECT_EQ(credits.scrollOffset, 0);
    EXPECT_EQ(fx.host.RunningTimers(), 1u);

    credits.SetRunning(false);
    EXPECT_FALSE(credits.IsRunning());
    EXPECT_EQ(credits.scrollOffset, 0);
    EXPECT_EQ(fx.host.RunningTimers(), 0u);
    Ticks(5);
    EXPECT_EQ(credits.scrollOffset, 0);

    // A new period applies from the next start.
    credits.SetPeriod(10);
    EXPECT_EQ(credits.GetPeriod(), 10);
    credits.SetRunning(true);
    EXPECT_EQ(fx.host.PeriodOf(credits.repeatTimer), 10);
    fx.host.AdvanceTime(30);
    // 30 ms at the new period of 10 make three steps; the old period would have given one.
    EXPECT_EQ(credits.scrollOffset, 3);
}

TEST_F(ScrollingTextTest, DestroyingStopsTheTimer) {
    {
        // The inner scope destroys the widget while its timer is still running.
        CScrollingText temporary;
        temporary.Setup(&fx.page, gfx::RectOfSize(0, 0, 50, 15), 38,
                        {.face = "Sans",
                         .pointSize = 10,
                         .period = kPeriod,
                         .textColour = gfx::kWhite,
                         .secondColour = 0},
                        2);
        temporary.SetRunning(true);
        EXPECT_EQ(fx.host.RunningTimers(), 1u);
    }
    EXPECT_EQ(fx.host.RunningTimers(), 0u);
    // A timer that outlived the widget would fire here and call into a destroyed object.
    Ticks(3);  // nothing left to call
}

TEST_F(ScrollingTextTest, BackgroundFillsTheWholeRectAndHoverReports) {
    credits.background = 0x112233;
    const gfx::Surface s = fx.DrawAlone(credits);
    EXPECT_EQ(s.GetPixel(kLeft, kTop), 0x112233u);
    // This is the last column and row inside the rectangle; the next check is one column beyond
    // it.
    EXPECT_EQ(s.GetPixel(kLeft + kWidth - 1, kTop + 14), 0x112233u);
    EXPECT_EQ(s.GetPixel(kLeft + kWidth, kTop), test::kPageFill);

    fx.page.OnMouseMove(0, kLeft + 3, kTop + 4);
    EXPECT_EQ(fx.window.reports, std::vector<std::string>{"hover 1 0 3,4"});
}

}  // namespace
}  // namespace harmovel
