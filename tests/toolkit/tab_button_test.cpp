/*
 * Drives a tab button through its page and by direct calls, and compares the pixels, reports and
 * repaint rectangles that come out. The tests start from a fresh tab on a sheet of four coloured
 * frames, with the window's records emptied. GetFrame counts frames from 0 while the bitmap and
 * FrameColour count from 1, so frame 2 shows FrameColour(3). Caption tests build the expected
 * picture with plain drawing calls and compare it with what the tab drew. Mouse input goes in at
 * page positions and is reported at positions within the tab.
 */
#include "toolkit/tab_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_sheet_fixture.h"
#include "gfx/blit.h"
#include "gfx/text.h"
#include "platform/host.h"
#include "resources/fonts.h"

namespace harmovel {
namespace {

using Reports = std::vector<std::string>;
using test::FrameColour;

constexpr unsigned kLeft = platform::kMouseLeft;
constexpr int kX = 30;
constexpr int kY = 40;
constexpr int kTag = 203;

// Pictures 197 and 200: four frames of 78 x 19 in a row (off, selected, on, on and selected).
class TabButtonTest : public ::testing::Test, protected test::PageFixture {
  protected:
    // Setup takes the tab's size from one frame of the bitmap, so the sheet is attached first. The
    // records are emptied last, so that nothing raised while setting up counts in a test.
    void SetUp() override {
        bitmap.Attach(&sheet, 78, 19);
        SetupStopTab(tab, kX, kY, kTag);
        page.AddChild(&tab);
        window.Clear();
    }
    // The Stops MAP stop-tab style.
    void SetupStopTab(CTabButton& t, int x, int y, int tag) {
        t.Setup(&page, &bitmap, x, y, 50,
                {.face = "Sans", .pointSize = 10, .format = 0x24, .textColour = gfx::kBlack}, tag);
    }
    // Samples one pixel near the bottom right corner, 76 across of 78 and 17 down of 19. The tests
    // that call this leave the caption empty, so the colour tells which frame was drawn.
    gfx::Colour Shown(CTabButton& t) {
        return DrawAlone(t).GetPixel(t.GetLeft() + 76, t.GetTop() + 17);
    }

    // Declared before the bitmap that points at it, so that it is destroyed after it.
    gfx::Surface sheet = test::MakeFrameSheet(4, 1, 78, 19);
    CMaskedBitmap bitmap;
    CTabButton tab;
};

TEST_F(TabButtonTest, SetupTakesOneFrameAndTheTextStyle) {
    EXPECT_EQ(tab.GetRect(), gfx::RectOfSize(kX, kY, 78, 19));
    EXPECT_EQ(tab.face, "Sans");
    EXPECT_EQ(tab.pointSize, 10);
    EXPECT_EQ(tab.format, 0x24u);
    EXPECT_EQ(tab.background, gfx::kNoColour);
    EXPECT_EQ(tab.GetFrame(), 0);
    EXPECT_EQ(tab.GetText(), "");
}

// The argument can go up to 255 but the picture ends at frame 3, so 4, 200 and 255 all give 3.
// Setting the frame it already has, such as 0 on a fresh tab or 3 after 3, still raises one report
// and one repaint.
TEST_F(TabButtonTest, FrameIndexPicksThePictureAndIsCutToTheLastFrame) {
    struct Case {
        int n;
        int frame;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {200, 3}, {255, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        window.Clear();
        tab.SetFrame(uint8_t(c.n));
        EXPECT_EQ(tab.GetFrame(), c.frame);
        EXPECT_EQ(Shown(tab), FrameColour(c.frame + 1));
        EXPECT_EQ(window.reports, Reports{"changed 203"});
        // Repaint rectangles are in window positions, 10 right and 20 down of the page's: the tab
        // at 30,40 is repainted at 40,60.
        EXPECT_EQ(window.repaints, std::vector<gfx::Rect>{tab.GetRect().Offset(10, 20)});
    }
}

// With a null bitmap the tab gets an empty rectangle, and whatever frame is asked for, here 3, is
// cut to 0.
TEST_F(TabButtonTest, TabWithoutPictureStaysAtFrameZero) {
    CTabButton bare;
    bare.Setup(&page, nullptr, 0, 0, 50,
               {.face = "Sans", .pointSize = 10, .format = 0x24, .textColour = 0}, 9);
    bare.SetFrame(3);
    EXPECT_EQ(bare.GetFrame(), 0);
    EXPECT_TRUE(bare.GetRect().empty());
}

TEST_F(TabButtonTest, CaptionIsDrawnOverTheFrameWhereTheFormatPutsIt) {
    const gfx::BitmapFont* font = resources::PointFont("Sans", 10);
    ASSERT_NE(font, nullptr);
    const std::string caption = "   07  Flute";
    // A wider caption would be cut and faded, and the plain text drawing below would no longer
    // match it.
    ASSERT_LE(gfx::MeasureText(*font, caption), 78 - CTabButton::kCaptionEndInset);  // it fits
    struct Case {
        unsigned format;
        uint8_t frame;
    } cases[] = {{0x24, 0}, {0x24, 3}, {0x25, 0}};  // stop tabs left, section tabs centred
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CTabButton t;
        t.Setup(&page, &bitmap, kX, kY, 50,
                {.face = "Sans", .pointSize = 10, .format = c.format, .textColour = gfx::kBlack},
                kTag);
        t.SetFrame(c.frame);
        t.SetText(caption);
        const gfx::Surface s = DrawAlone(t);

        // The expected picture is made in two steps: first the frame alone, which must differ from
        // what the tab drew, then the same caption on top, which must make both surfaces equal
        // over the whole page.
        gfx::Surface expect(page.GetWidth(), page.GetHeight(), test::kPageFill);
        bitmap.DrawFrameMasked(expect, c.frame + 1, kX, kY);
        EXPECT_FALSE(s == expect);  // the caption left ink on the frame
        const int width = gfx::MeasureText(*font, caption);
        // Integer halves decide the exact pixel. A caption 61 wide starts at 30 + 17 / 2 = 38 when
        // centred, and a font 13 high starts at 40 + 9 - 6 = 43.
        const int x = c.format == 0x24 ? kX : kX + (78 - width) / 2;
        const int y = kY + 19 / 2 - font->pixelHeight() / 2;
        gfx::DrawTextAt(expect, *font, caption, {x, y}, gfx::kBlack, 0, t.GetRect());
        EXPECT_TRUE(s == expect);
        // The gaps between the letters show the frame.
        EXPECT_EQ(s.GetPixel(kX + 1, kY + 1), FrameColour(c.frame + 1));
        EXPECT_EQ(s.GetPixel(kX + 77, kY + 18), FrameColour(c.frame + 1));
    }
}

// A caption longer than the tab is cut inside the tab's rim, its last pixels fading into the
// picture, instead of running over the rim in half a letter.
TEST_F(TabButtonTest, ACaptionTooLongEndsInsideTheRimFadingOut) {
    const gfx::BitmapFont* font = resources::PointFont("Sans", 10);
    ASSERT_NE(font, nullptr);
    const std::string caption = "   07  Principal Major 16";
    ASSERT_GT(gfx::MeasureText(*font, caption), 78);
    tab.SetFrame(2);
    tab.SetText(caption);
    const gfx::Surface s = DrawAlone(tab);

    // The caption as drawn in full over the frame, to compare with.
    gfx::Surface full(page.GetWidth(), page.GetHeight(), test::kPageFill);
    bitmap.DrawFrameMasked(full, 3, kX, kY);
    const int y = kY + 19 / 2 - font->pixelHeight() / 2;
    gfx::DrawTextAt(full, *font, caption, {kX, y}, gfx::kBlack, 0, tab.GetRect());
    const gfx::Colour frame = FrameColour(3);
    // The first column without ink. The tab falls into three bands: ink as drawn in full, then the
    // 8 columns before the cut where it fades, then the bare frame from the cut to the right edge.
    const int cut = kX + 78 - CTabButton::kCaptionEndInset;
    constexpr int kFade = 8;
    int faded = 0;
    for (int py = kY; py < kY + 19; ++py) {
        for (int px = kX; px < kX + 78; ++px) {
            SCOPED_TRACE(testing::Message() << px - kX << "," << py - kY);
            if (px < cut - kFade) {
                EXPECT_EQ(s.GetPixel(px, py), full.GetPixel(px, py));  // ink as usual
            } else if (px >= cut) {
                EXPECT_EQ(s.GetPixel(px, py), frame);  // the rim shows no ink
            } else if (full.GetPixel(px, py) == gfx::kBlack) {
                // Ink mixed into the frame, a ninth less ink at each column towards the cut.
                const int column = px - (cut - kFade);
                const gfx::Colour c = s.GetPixel(px, py);
                // Black ink adds nothing to the mix, so what remains is the frame's share: 1/9 in
                // the first fading column and 8/9 in the last, rounded down. A frame green of 90
                // gives 10, then 20, and 80 at column 7.
                EXPECT_EQ(gfx::GreenOf(c), gfx::GreenOf(frame) * (column + 1) / (kFade + 1));
                EXPECT_EQ(gfx::BlueOf(c), gfx::BlueOf(frame) * (column + 1) / (kFade + 1));
                ++faded;
            } else {
                EXPECT_EQ(s.GetPixel(px, py), frame);
            }
        }
    }
    // Makes sure that some ink fell into the fading columns; without it the test could pass with
    // the mixing never compared.
    EXPECT_GT(faded, 3);
}

// A colour in background fills the tab over its frame: frame 2 is set, yet points near two
// opposite corners show the fill.
TEST_F(TabButtonTest, FillCoversThePicture) {
    tab.background = 0x00C0C0;
    tab.SetFrame(2);
    const gfx::Surface s = DrawAlone(tab);
    EXPECT_EQ(s.GetPixel(kX + 1, kY + 1), 0x00C0C0u);
    EXPECT_EQ(s.GetPixel(kX + 77, kY + 18), 0x00C0C0u);
}

// A report reads kind, tag, button flags and position within the tab. Page position 35,46 less the
// tab's corner 30,40 gives the 5,6 of the first one.
TEST_F(TabButtonTest, ActsOnThePressItselfAndNeverOnARelease) {
    page.OnLButtonDown(kLeft, kX + 5, kY + 6);
    EXPECT_EQ(window.reports, Reports{"down 203 1 5,6"});  // at once, before any release
    EXPECT_FALSE(tab.IsPressed());
    page.OnLButtonUp(0, kX + 5, kY + 6);  // no release or click: the tab was never pressed
    page.OnLButtonDblClk(kLeft, kX + 5, kY + 6);
    page.OnRButtonDown(platform::kMouseRight, kX + 7, kY + 8);
    page.OnMouseMove(0, kX + 1, kY + 2);
    EXPECT_EQ(window.reports, (Reports{"down 203 1 5,6", "dblclk 203 1 5,6", "rbutton 203 2 7,8",
                                       "hover 203 0 1,2"}));
}

TEST_F(TabButtonTest, DisabledTabRaisesNothing) {
    tab.Disable();  // a coupler or tremulant
    page.OnLButtonDown(kLeft, kX + 5, kY + 6);
    page.OnLButtonUp(0, kX + 5, kY + 6);
    page.OnLButtonDblClk(kLeft, kX + 5, kY + 6);
    page.OnRButtonDown(platform::kMouseRight, kX + 5, kY + 6);
    page.OnMouseMove(0, kX + 5, kY + 6);
    // Called directly, past the page's routing, the click handler must stay silent too.
    tab.OnClick();
    EXPECT_EQ(window.reports, Reports{});
}

// The frame number is made of two bits, 1 for selected and 2 for on. Turning on gives 2, selecting
// as well gives 3, and turning off again leaves 1.
TEST_F(TabButtonTest, SelectedAndOnBitsChangeIndependently) {
    tab.SetOn(true);
    EXPECT_EQ(tab.GetFrame(), 2);
    tab.SetSelected(true);
    EXPECT_EQ(tab.GetFrame(), 3);
    EXPECT_EQ(Shown(tab), FrameColour(4));
    tab.SetOn(false);
    EXPECT_EQ(tab.GetFrame(), 1);
    EXPECT_TRUE(tab.IsSelected());
    EXPECT_FALSE(tab.IsOn());
}

// SelectTab gets the caller's pointer by reference and moves it when it returns true. The second
// tab is set up with the page but not added to it, and its change report still arrives.
TEST_F(TabButtonTest, SelectionMovesBetweenTabsAndRefusesDisabledOrSelectedOnes) {
    CTabButton second, coupler;
    SetupStopTab(second, kX + 80, kY, kTag + 1);
    SetupStopTab(coupler, kX + 160, kY, kTag + 2);
    coupler.Disable();
    CTabButton* selected = nullptr;

    EXPECT_TRUE(SelectTab(selected, tab));
    EXPECT_EQ(selected, &tab);
    EXPECT_EQ(tab.GetFrame(), 1);

    tab.SetOn(true);
    window.Clear();
    EXPECT_FALSE(SelectTab(selected, tab));  // already selected: nothing at all
    EXPECT_FALSE(SelectTab(selected, coupler));
    EXPECT_EQ(coupler.GetFrame(), 0);
    EXPECT_EQ(window.reports, Reports{});

    EXPECT_TRUE(SelectTab(selected, second));
    EXPECT_EQ(selected, &second);
    EXPECT_EQ(tab.GetFrame(), 2);  // keeps its on bit
    EXPECT_EQ(second.GetFrame(), 1);
    // The old tab gives up its selection first, going from frame 3 to 2, and then the new one
    // takes it, so the reports come in that order.
    EXPECT_EQ(window.reports, (Reports{"changed 203", "changed 204"}));
}

}  // namespace
}  // namespace harmovel
