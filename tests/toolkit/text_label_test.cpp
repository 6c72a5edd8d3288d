/*
 * Checks what a text label draws, when it repaints and what it reports. The drawing tests call
 * Draw on a surface of their own, either striped to show which pixels were touched or flat to
 * compare with text drawn at a computed place. Setting a text asks for a repaint and raises no
 * report, and the fitted variant skips the repaint when nothing changes. Of the mouse input sent
 * through the page, just the move is reported.
 */
#include "toolkit/text_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_sheet_fixture.h"
#include "gfx/text.h"
#include "platform/host.h"
#include "resources/fonts.h"

namespace harmovel {
namespace {

using Reports = std::vector<std::string>;

constexpr gfx::Rect kRect{20, 30, 220, 43};  // the voice-name label's 200 x 13
constexpr gfx::Colour kText = 0xFFFFFF;
constexpr gfx::Colour kFill = 0x003366;

// Stripes, so that a pixel left alone is told apart from one painted in any flat colour.
gfx::Colour Behind(int x, int y) { return ((x + y) & 1) ? 0x101010 : 0x606060; }
// The two greys alternate like a chessboard and neither equals kText or kFill, so each pixel can
// be checked against Behind at its own position.
gfx::Surface Striped(int w, int h) {
    gfx::Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.SetPixel(x, y, Behind(x, y));
    return s;
}

class TextLabelTest : public ::testing::Test, protected test::PageFixture {
  protected:
    // Whatever setting up raises is cleared away, so the tests can compare whole lists of repaints
    // and reports.
    void SetUp() override {
        label.Setup(&page, kRect, 50,
                    {.face = "KYL13", .pointSize = 13, .format = 0x25, .textColour = kText}, 23);
        page.AddChild(&label);
        window.Clear();
    }
    CTextLabel label;
};

TEST_F(TextLabelTest, SetupKeepsTheStyleAndStartsEmpty) {
    EXPECT_EQ(label.GetRect(), kRect);
    EXPECT_EQ(label.face, "KYL13");
    EXPECT_EQ(label.format, 0x25u);
    EXPECT_EQ(label.GetImage(), nullptr);
    EXPECT_EQ(label.GetText(), "");
}

TEST_F(TextLabelTest, SetTextRepaintsEvenWhenTheTextIsTheSame) {
    label.SetText("Please,Wait...");
    label.SetText("Please,Wait...");
    EXPECT_EQ(label.GetText(), "Please,Wait...");
    const gfx::Rect onWindow = kRect.Offset(10, 20);
    EXPECT_EQ(window.repaints, (std::vector<gfx::Rect>{onWindow, onWindow}));
    EXPECT_EQ(window.reports, Reports{});  // text is not a value: no change report
}

// A text too wide for the label less its margins is set tighter; one that fits goes back to
// no extra spacing; the same text at the same spacing repaints nothing.
TEST_F(TextLabelTest, FittedTextIsSetTighterOnlyWhenItWouldNotFit) {
    const gfx::BitmapFont* font = resources::PointFont("KYL13", 13);
    ASSERT_NE(font, nullptr);
    const std::string shortText = "Principal 8'";
    // The limit is the width of 200 less a margin of 3 at both sides, 194. Words are added until
    // the text measures more than that, so the test does not depend on the font's letter widths.
    std::string longText = "Principal";
    while (gfx::MeasureText(*font, longText) <= kRect.width() - 2 * 3) longText += " Principal";
    ASSERT_LE(gfx::MeasureText(*font, shortText), kRect.width() - 2 * 3);
    // The cases run on one label and build on each other: a repaint is due when the text or the
    // spacing differs from the case before. The long text twice gives 1 and then 0; the short text
    // changes both and gives 1 again. Reordering the cases changes the expected counts.
    struct Case {
        const std::string& text;
        int32_t spacing;
        size_t repaints;
    } cases[] = {{longText, -1, 1}, {longText, -1, 0}, {shortText, 0, 1}, {shortText, 0, 0}, {longText, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        window.Clear();
        label.SetFittedText(c.text, -1, 3);
        EXPECT_EQ(label.GetText(), c.text);
        EXPECT_EQ(label.charExtra, c.spacing);
        EXPECT_EQ(window.repaints.size(), c.repaints);
    }
}

TEST_F(TextLabelTest, WithoutFillTheBackgroundShowsBetweenTheLetters) {
    label.SetText("Link To Organ");
    gfx::Surface s = Striped(400, 300);
    label.Draw(s, kRect);
    // Inside the rectangle a pixel must be exactly the text colour or exactly the stripe behind
    // it, so a blended edge would fail. There are 200 x 13 = 2600 such pixels, so more behind than
    // ink means over 1300 left alone.
    int ink = 0, behind = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            const gfx::Colour c = s.GetPixel(x, y);
            if (!kRect.Contains(x, y)) {
                ASSERT_EQ(c, Behind(x, y)) << x << "," << y;
            } else if (c == kText) {
                ++ink;
            } else {
                ASSERT_EQ(c, Behind(x, y)) << x << "," << y;
                ++behind;
            }
        }
    }
    EXPECT_GT(ink, 20);
    EXPECT_GT(behind, ink);
}

TEST_F(TextLabelTest, FillCoversTheWholeRectangleWhateverTheClip) {
    label.background = kFill;
    label.SetText("Principal 8'");
    gfx::Surface s = Striped(400, 300);
    // The clip is just the top left 4 x 4 pixels, yet the fill must reach all 200 x 13. The pixel
    // right of the rectangle keeps its stripe, which shows that the fill ends at the label's edge.
    label.Draw(s, gfx::RectOfSize(kRect.left, kRect.top, 4, 4));
    for (int y = kRect.top; y < kRect.bottom; ++y) {
        for (int x = kRect.left; x < kRect.right; ++x) {
            const gfx::Colour c = s.GetPixel(x, y);
            ASSERT_TRUE(c == kFill || c == kText) << x << "," << y;
        }
    }
    EXPECT_EQ(s.GetPixel(kRect.right, kRect.top), Behind(kRect.right, kRect.top));
}

TEST_F(TextLabelTest, FormatPlacesTheLineLeftCentredOrRight) {
    const gfx::BitmapFont* font = resources::PointFont("Sans", 10);
    ASSERT_NE(font, nullptr);
    const std::string text = "Bourdon 16'";
    struct Case {
        // The low two bits choose the placing: 0x24 & 3 is 0 for left, 0x25 gives 1 for centred
        // and 0x26 gives 2 for right.
        unsigned format;
        int extra;
    } cases[] = {{0x24, 0}, {0x25, 0}, {0x26, 0}, {0x24, 2}, {0x25, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " extra " + std::to_string(c.extra));
        CTextLabel l;
        l.Setup(&page, kRect, 50,
                {.face = "Sans",
                 .pointSize = 10,
                 .charExtra = c.extra,
                 .format = c.format,
                 .textColour = kText},
                5);
        l.SetText(text);
        gfx::Surface s(400, 300, test::kPageFill);
        l.Draw(s, kRect);

        // The line's cells: vertically centred; left edge, centred or flush right.
        const int width = gfx::MeasureText(*font, text, c.extra);
        const int h = font->pixelHeight();
        const int x = (c.format & 3) == 0   ? kRect.left
                      : (c.format & 3) == 1 ? (kRect.left + kRect.right - width) / 2
                                            : kRect.right - width;
        // The height of 13 halves to 6, so a font 13 high starts at 30 + 6 - 6 = 30.
        const int y = kRect.top + kRect.height() / 2 - h / 2;
        gfx::Surface expect(400, 300, test::kPageFill);
        gfx::DrawTextAt(expect, *font, text, {x, y}, kText, c.extra, kRect);
        EXPECT_TRUE(s == expect);
        EXPECT_FALSE(s == gfx::Surface(400, 300, test::kPageFill));  // ink was drawn
    }
}

TEST_F(TextLabelTest, RaisesHoverReportsOnly) {
    label.SetText("Volume");
    page.OnMouseMove(0, kRect.left + 3, kRect.top + 4);
    page.OnLButtonDown(platform::kMouseLeft, kRect.left + 3, kRect.top + 4);
    page.OnLButtonUp(0, kRect.left + 3, kRect.top + 4);
    page.OnLButtonDblClk(platform::kMouseLeft, kRect.left + 3, kRect.top + 4);
    // The same move once more, now on a disabled label, adds nothing, so the single report is that
    // of the first move.
    label.Disable();
    page.OnMouseMove(0, kRect.left + 3, kRect.top + 4);
    EXPECT_EQ(window.reports, Reports{"hover 23 0 3,4"});
}

}  // namespace
}  // namespace harmovel
