// Text placement by format flags, character extra spacing and clipping, with a tiny font
// whose glyph boxes are known exactly.
#include "gfx/text.h"

#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "gfx/tiny_font.h"

namespace harmovel::gfx {
namespace {

using testing::TinyFont;

constexpr Colour kInk = 0x3050F0;

// The smallest rectangle holding every pixel of `colour` (empty if none).
Rect InkBox(const Surface& s, Colour colour) {
    Rect box{s.width(), s.height(), 0, 0};
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.GetPixel(x, y) == colour) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box.empty() ? Rect{} : box;
}

TEST(Text, MeasureAddsSpacingAfterEveryCharacter) {
    const BitmapFont font = TinyFont();
    EXPECT_EQ(MeasureText(font, "AB"), 7);
    EXPECT_EQ(MeasureText(font, "AB", 2), 11);
    EXPECT_EQ(MeasureText(font, "A B", -1), 6);
    EXPECT_EQ(MeasureText(font, ""), 0);
    EXPECT_EQ(MeasureText(font, "Z"), 3);  // a code the font lacks counts as its default glyph
}

// "AB" is 7 pixels wide; its ink spans x + 0 .. x + 5 and y + 0 .. y + 5 (the B reaches into
// the descent). The rectangle is (10, 10)-(40, 21): 30 wide, 11 high.
TEST(Text, FormatFlagsPlaceTheLine) {
    struct Case {
        const char* name;
        unsigned format;
        Rect ink;
    };
    const Case cases[] = {
        {"0x24 left, vertically centred", 0x24, {10, 13, 16, 18}},
        {"0x25 centred both ways", 0x25, {21, 13, 27, 18}},
        {"0x26 right, vertically centred", 0x26, {33, 13, 39, 18}},
        {"0x20 top left", 0x20, {10, 10, 16, 15}},
        {"0x28 bottom", 0x28, {10, 16, 16, 21}},
        {"0x00 multi-line from the top", 0x00, {10, 10, 16, 15}},
    };
    const BitmapFont font = TinyFont();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(50, 30, kWhite);
        EXPECT_EQ(DrawText(s, font, "AB", {10, 10, 40, 21}, kInk, c.format), 5);
        EXPECT_EQ(InkBox(s, kInk), c.ink);
    }
}

TEST(Text, ExtraSpacingShiftsEachFollowingCharacter) {
    const BitmapFont font = TinyFont();
    for (int extra : {0, 1, 3}) {
        SCOPED_TRACE(extra);
        Surface s(40, 10, kWhite);
        DrawText(s, font, "AA", {0, 0, 40, 5}, kInk, 0x24, extra);
        // First A at 0..2, second at advance 4 + extra.
        EXPECT_EQ(s.GetPixel(0, 0), kInk);
        EXPECT_EQ(s.GetPixel(4 + extra, 0), kInk);
        EXPECT_EQ(s.GetPixel(3 + extra, 0), kWhite);
        EXPECT_EQ(InkBox(s, kInk).right, 4 + extra + 3);
    }
    // Centring counts the spacing after the last character too: width 2 * (4 + 2) = 12.
    Surface s(40, 10, kWhite);
    DrawText(s, font, "AA", {0, 0, 30, 5}, kInk, 0x25, 2);
    EXPECT_EQ(InkBox(s, kInk).left, 9);
}

TEST(Text, ClippedToRectUnlessNoClip) {
    const BitmapFont font = TinyFont();
    Surface s(30, 10, kWhite);
    DrawText(s, font, "AAAA", {2, 1, 9, 4}, kInk, 0x20);
    EXPECT_EQ(InkBox(s, kInk), (Rect{2, 1, 9, 4}));
    Surface t(30, 10, kWhite);
    DrawText(t, font, "AAAA", {2, 1, 9, 4}, kInk, 0x20 | kTextNoClip);
    EXPECT_EQ(InkBox(t, kInk), (Rect{2, 1, 17, 5}));
    Surface u(30, 10, kWhite);
    u.SetClip({0, 0, 4, 10});
    DrawText(u, font, "AAAA", {2, 1, 20, 6}, kInk, 0x20 | kTextNoClip);
    EXPECT_EQ(InkBox(u, kInk), (Rect{2, 1, 4, 5}));
}

TEST(Text, NothingForNoColourOrEmptyText) {
    const BitmapFont font = TinyFont();
    Surface s(20, 10, kWhite);
    const Surface before = s;
    DrawText(s, font, "AB", {0, 0, 20, 10}, kNoColour, 0x25);
    EXPECT_EQ(DrawText(s, font, "", {0, 0, 20, 10}, kInk, 0x25), 0);
    EXPECT_EQ(s, before);
}

TEST(Text, LineFeedsBreakOnlyWithoutSingleLine) {
    const BitmapFont font = TinyFont();
    Surface s(20, 20, kWhite);
    EXPECT_EQ(DrawText(s, font, "A\r\nA", {0, 0, 20, 20}, kInk, 0x01), 10);
    EXPECT_EQ(InkBox(s, kInk), (Rect{8, 0, 11, 9}));  // both lines centred, 5 rows apart
    Surface t(20, 20, kWhite);
    // On one line the line feed is a code the font lacks: drawn as the default glyph.
    DrawText(t, font, "A\nA", {0, 0, 20, 5}, kInk, 0x20);
    EXPECT_EQ(t.GetPixel(4, 3), kInk);
    EXPECT_EQ(t.GetPixel(7, 0), kInk);
}

TEST(Text, DrawTextAtReturnsAdvanceAndClips) {
    const BitmapFont font = TinyFont();
    Surface s(20, 10, kWhite);
    EXPECT_EQ(DrawTextAt(s, font, "AB", {-2, 1}, kInk, 1, {0, 0, 20, 10}), 9);
    EXPECT_EQ(InkBox(s, kInk), (Rect{0, 1, 5, 6}));
}

TEST(Text, AmpersandIsDrawnNotTakenAsMnemonic) {
    BitmapFont font = TinyFont();
    Glyph amp;
    amp.advance = 2;
    amp.width = 1;
    amp.height = 1;
    amp.bits = {1};
    font.SetGlyph('&', amp);
    EXPECT_EQ(MeasureText(font, "A&B"), 9);
    Surface s(20, 6, kWhite);
    DrawText(s, font, "A&B", {0, 0, 20, 5}, kInk, 0x20);
    EXPECT_EQ(s.GetPixel(4, 3), kInk);
}

// A font at the metric bounds and texts of any length: widths and heights stay within the
// text extent instead of wrapping round, and drawing stays inside the surface.
TEST(Text, ExtremeMetricsAndLongTextsStayWithinTheExtent) {
    BitmapFont font;
    font.SetFace("Huge");
    ASSERT_TRUE(font.SetMetrics(kMaxFontMetric, kMaxFontMetric));
    Glyph g;
    g.advance = kMaxFontMetric;
    g.width = 2;
    g.height = 2;
    g.xOffset = -kMaxFontMetric;
    g.yOffset = kMaxFontMetric - 2;  // the ink sits at the top of the cell
    g.bits = {1, 1, 1, 1};
    ASSERT_TRUE(font.SetGlyph('W', g));
    const std::string line(600000, 'W');  // 2.4 thousand million pixels wide
    EXPECT_EQ(MeasureText(font, line), kMaxTextExtent);
    EXPECT_EQ(MeasureText(font, line, -3 * kMaxFontMetric), -kMaxTextExtent);
    EXPECT_EQ(MeasureText(font, "WW", 1), 2 * kMaxFontMetric + 2);

    std::string lines;
    for (int i = 0; i < 140000; ++i) lines += "W\n";  // 140000 lines of 8192 pixels
    Surface s(8, 8, kWhite);
    // Each line's one glyph has its ink kMaxFontMetric left of the pen: nothing shows.
    EXPECT_EQ(DrawText(s, font, lines, {0, 0, 8, 8}, kInk, 0x00), kMaxTextExtent);
    EXPECT_EQ(InkBox(s, kInk), Rect{});
    // Along the long line only the second glyph's ink falls on the surface, at its top left.
    EXPECT_EQ(DrawTextAt(s, font, line, {0, 0}, kInk, 0, s.bounds()), kMaxTextExtent);
    EXPECT_EQ(InkBox(s, kInk), (Rect{0, 0, 2, 2}));
}

}  // namespace
}  // namespace harmovel::gfx
