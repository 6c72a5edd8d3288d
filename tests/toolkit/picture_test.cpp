/*
 * Checks a widget that copies the top-left part of a bitmap into its rectangle and reports no
 * input. Each sheet pixel holds its own x, its y and a sheet number as colour parts, so a wrong
 * offset or the wrong sheet shows as a wrong colour. Some tests draw the picture alone onto a
 * surface; the swap test reads the fake window's screen, which keeps old pixels until a repaint.
 */
#include "toolkit/picture.h"

#include <gtest/gtest.h>

#include "frame_sheet_fixture.h"

namespace harmovel {
namespace {

constexpr int kLeft = 40;
constexpr int kTop = 50;

// Every pixel of the sheet tells where it came from.
gfx::Surface GradientSheet(int w, int h, int salt) {
    // The byte casts keep coordinates distinct below 256, which covers the 50 by 40 sheets used
    // here.
    gfx::Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.SetPixel(x, y, gfx::Rgb(uint8_t(x), uint8_t(y), uint8_t(salt)));
    return s;
}

class PictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        big.Attach(&bigSheet, 0, 0);
        other.Attach(&otherSheet, 0, 0);
        picture.Create(&fx.page, &big, gfx::RectOfSize(kLeft, kTop, 20, 10), 60, 34);
        picture.Show();
        fx.window.Clear();
    }

    test::PageFixture fx;
    // The sheets come before the bitmaps and the picture that are given their addresses, so they
    // are destroyed after them.
    gfx::Surface bigSheet = GradientSheet(50, 40, 1);
    gfx::Surface otherSheet = GradientSheet(50, 40, 2);
    CMaskedBitmap big;
    CMaskedBitmap other;
    CPicture picture;
};

TEST_F(PictureTest, LargerBitmapShowsOnlyItsTopLeftPartOpaque) {
    const gfx::Surface s = fx.DrawAlone(picture);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(s.GetPixel(kLeft + x, kTop + y), bigSheet.GetPixel(x, y)) << x << "," << y;
    // Opaque: even the sheet's key colour (its top-left pixel) is drawn.
    EXPECT_EQ(s.GetPixel(kLeft, kTop), bigSheet.GetPixel(0, 0));
    EXPECT_EQ(s.GetPixel(kLeft + 20, kTop), test::kPageFill);
    EXPECT_EQ(s.GetPixel(kLeft, kTop + 10), test::kPageFill);
}

TEST_F(PictureTest, PartialRepaintCopiesTheMatchingPartOfTheSheet) {
    gfx::Surface s(400, 300, test::kPageFill);
    // The clip's right and bottom are exclusive: columns 5 to 7 and rows 3 to 5 are painted,
    // column 8 is not.
    picture.Draw(s, {kLeft + 5, kTop + 3, kLeft + 8, kTop + 6});
    EXPECT_EQ(s.GetPixel(kLeft + 5, kTop + 3), bigSheet.GetPixel(5, 3));
    EXPECT_EQ(s.GetPixel(kLeft + 7, kTop + 5), bigSheet.GetPixel(7, 5));
    EXPECT_EQ(s.GetPixel(kLeft + 4, kTop + 3), test::kPageFill);
    EXPECT_EQ(s.GetPixel(kLeft + 8, kTop + 5), test::kPageFill);
}

TEST_F(PictureTest, SwappingTheBitmapShowsAfterHideAndShow) {
    picture.SetImage(&other);
    EXPECT_TRUE(fx.window.repaints.empty());  // SetImage alone does not repaint
    // The window still shows the old sheet, composed when the picture was shown.
    const gfx::Point at{10 + kLeft + 3, 20 + kTop + 2};
    // With the page at (10, 20), the point is (53, 72) in the window.
    EXPECT_EQ(fx.window.screen.GetPixel(at.x, at.y), bigSheet.GetPixel(3, 2));

    picture.Hide();
    picture.Show();
    EXPECT_EQ(fx.window.repaints.size(), 2u);
    EXPECT_EQ(fx.window.screen.GetPixel(at.x, at.y), otherSheet.GetPixel(3, 2));
}

TEST_F(PictureTest, ReactsToNoInput) {
    fx.page.OnMouseMove(0, kLeft + 1, kTop + 1);
    fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + 1, kTop + 1);
    // The press is still tracked as state; it just produces no report.
    EXPECT_TRUE(picture.IsPressed());
    fx.page.OnLButtonUp(0, kLeft + 1, kTop + 1);
    fx.page.OnLButtonDblClk(platform::kMouseLeft, kLeft + 1, kTop + 1);
    EXPECT_TRUE(fx.window.reports.empty());
}

TEST_F(PictureTest, WithoutBitmapDrawsNothing) {
    CPicture empty;
    empty.Create(&fx.page, nullptr, gfx::RectOfSize(0, 0, 10, 10), 60, 35);
    const gfx::Surface s = fx.DrawAlone(empty);
    EXPECT_EQ(s.GetPixel(5, 5), test::kPageFill);
}

}  // namespace
}  // namespace harmovel
