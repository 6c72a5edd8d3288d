// The gallery page: every widget in its states with the program's pictures, compared exactly
// with tests/golden/gallery.png (HV_UPDATE_GOLDEN=1 rewrites it on purpose).
#include "gallery.h"

#include <gtest/gtest.h>

#include <memory>

#include "gfx/draw.h"
#include "support/golden.h"

namespace harmovel::test {
namespace {

class GalleryTest : public ::testing::Test {
  protected:
    // One gallery for the suite: building it paints every picture.
    static void SetUpTestSuite() { gallery = std::make_unique<Gallery>(); }
    static void TearDownTestSuite() { gallery.reset(); }
    static std::unique_ptr<Gallery> gallery;
};
std::unique_ptr<Gallery> GalleryTest::gallery;

TEST_F(GalleryTest, MatchesTheGoldenPicture) {
    EXPECT_TRUE(MatchesGolden(gallery->Compose(), "gallery"));
}

// The golden shows what the captions name only if the presses, drags and ticks reached the
// states meant; a regenerated golden would not notice a widget that stopped reaching one.
TEST_F(GalleryTest, ShowsTheStatesItsCaptionsName) {
    Gallery& g = *gallery;
    g.Compose();
    EXPECT_EQ(g.keyboard.heldNote, 84);
    EXPECT_EQ(g.pedal.heldNote, 36);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.viewStrips[size_t(i)].GetValue(), float(i + 1));
    EXPECT_EQ(g.toolStrips[0].GetValue(), 0.0f);
    EXPECT_EQ(g.toolStrips[3].GetValue(), 14.0f);

    EXPECT_EQ(g.graphs[0].selectedColumn, 21);
    EXPECT_EQ(g.graphs[0].Tool(), CNoteGraph::kToolDraw);
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(g.graphs[size_t(i)].IsPressed());
        EXPECT_NE(g.graphs[size_t(i)].dragEnd.x, -1);
    }

    const int frames[] = {1, 32, 64};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.knobs[size_t(i)].lastFrame, frames[i % 3]);
    }

    EXPECT_EQ(g.levelBars[0].GetValue(), 56.0f);
    EXPECT_EQ(g.levelBars[2].GetValue(), 72.0f);
    EXPECT_EQ(g.levelBars[1].LitTo() - g.levelBars[1].LitFrom(), 1);  // only the origin column
    EXPECT_GT(g.levelBars[4].GetValue(), 0.0f);
    EXPECT_EQ(g.scroller.scrollOffset, 120);

    EXPECT_FALSE(g.pushButtons[0].IsPressed());
    EXPECT_TRUE(g.pushButtons[1].IsPressed());
    EXPECT_TRUE(g.popups[1].IsPressed());
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(g.toggles[size_t(p * 3)].FrameToDraw(), 1);
        EXPECT_EQ(g.toggles[size_t(p * 3 + 1)].FrameToDraw(), 2);
        EXPECT_EQ(g.toggles[size_t(p * 3 + 2)].FrameToDraw(), 3);
    }
    EXPECT_FALSE(g.spins[0].IsPressed());
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(g.spins[size_t(i)].IsPressed());
        EXPECT_EQ(g.spins[size_t(i)].pressFrame, i + 1);
    }
    EXPECT_EQ(g.faders[0].knobPos, g.faders[0].Travel());
    EXPECT_EQ(g.faders[2].knobPos, 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g.tabs[size_t(i)].GetFrame(), i % 4);
}

// A repaint rebuilds its area from the backdrop up, so any tiling of repaints over a spoiled
// screen gives the same picture as one repaint of the whole page.
TEST_F(GalleryTest, TiledRepaintsEqualOneWholeRepaint) {
    Gallery& g = *gallery;
    const gfx::Surface whole = g.Compose();
    gfx::FillRect(g.window.screen, g.window.screen.bounds(), 0xff00ff);
    for (int y = 0; y < Gallery::kHeight; y += 37)
        for (int x = 0; x < Gallery::kWidth; x += 53)
            g.window.RepaintRect(gfx::RectOfSize(x, y, 53, 37));
    EXPECT_TRUE(g.window.screen == whole);
}

}  // namespace
}  // namespace harmovel::test
