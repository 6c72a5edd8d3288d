// Fills, pens, rectangles, lines and polylines on small surfaces, pixel by pixel.
#include "gfx/draw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace harmovel::gfx {
namespace {

// Draws each shape on a small fresh surface and compares the whole result with an expected
// picture, so stray pixels fail a test as surely as absent ones. Picture turns the surface into
// text rows, which lets the tables of cases show the wanted pixels directly. The octant test
// counts pixels instead, since it covers too many lines to write out. The later tests cover what
// the drawing calls return and how the clip set on a surface limits them.
constexpr Colour kInk = 0x0000FF;

// The surface as rows of '#' (kInk), '+' (0x00FF00) and '.' (anything else).
std::vector<std::string> Picture(const Surface& s) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.height(); ++y) {
        std::string row;
        for (int x = 0; x < s.width(); ++x) {
            const Colour c = s.GetPixel(x, y);
            // The background and a wrongly coloured pixel both come out as '.', so tests must draw
            // in one of the two known colours to be seen.
            row += c == kInk ? '#' : c == 0x00FF00 ? '+' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Fill, SolidNoneAndInverted) {
    struct Case {
        const char* name;
        Rect rect;
        Colour colour;
        std::vector<std::string> expected;
    };
    // Rectangles are left, top, right, bottom. {1, 1, 4, 3} inks columns 1 to 3 and rows 1 to 2,
    // leaving out column 4 and row 3. With left 4 beyond right 1 the fill draws nothing; the edges
    // are not swapped.
    const Case cases[] = {
        {"right and bottom exclusive", {1, 1, 4, 3}, kInk, {".....", ".###.", ".###.", "....."}},
        {"no colour", {0, 0, 5, 4}, kNoColour, {".....", ".....", ".....", "....."}},
        {"inverted rectangle", {4, 3, 1, 1}, kInk, {".....", ".....", ".....", "....."}},
        {"cut to surface", {-2, 2, 9, 9}, kInk, {".....", ".....", "#####", "#####"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(5, 4);
        FillRect(s, c.rect, c.colour);
        EXPECT_EQ(Picture(s), c.expected);
    }
}

TEST(RectangleShape, OutlineFillAndPenWidth) {
    struct Case {
        const char* name;
        Rect rect;
        Pen pen;
        Colour fill;
        std::vector<std::string> expected;
    };
    // Unlike FillRect, Rectangle puts swapped edges in order: {4, 3, 1, 0} draws the same frame as
    // {1, 0, 4, 3}. A pen of width 2 grows inwards, so on 4 rows the top and bottom bands meet and
    // no interior is left.
    const Case cases[] = {
        {"outline only", {0, 0, 5, 4}, {kInk, 1}, kNoColour, {"#####", "#...#", "#...#", "#####"}},
        {"outline and fill",
         {0, 0, 5, 4},
         {kInk, 1},
         0x00FF00,
         {"#####", "#+++#", "#+++#", "#####"}},
        {"null pen fills everything",
         {1, 0, 4, 3},
         {kNoColour, 1},
         0x00FF00,
         {".+++.", ".+++.", ".+++.", "....."}},
        {"pen width 0 draws as 1",
         {0, 0, 3, 3},
         {kInk, 0},
         kNoColour,
         {"###..", "#.#..", "###..", "....."}},
        {"wide pen stays inside",
         {0, 0, 5, 4},
         {kInk, 2},
         kNoColour,
         {"#####", "#####", "#####", "#####"}},
        {"edges given the wrong way round",
         {4, 3, 1, 0},
         {kInk, 1},
         kNoColour,
         {".###.", ".#.#.", ".###.", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(5, 4);
        Rectangle(s, c.rect, c.pen, c.fill);
        EXPECT_EQ(Picture(s), c.expected);
    }
}

TEST(RectangleShape, WidePenOnLargerRectangle) {
    Surface s(7, 6);
    // The pen takes 2 pixels on each side, which leaves 7 - 4 = 3 columns and 6 - 4 = 2 rows for
    // the fill.
    Rectangle(s, {0, 0, 7, 6}, {kInk, 2}, 0x00FF00);
    EXPECT_EQ(Picture(s), (std::vector<std::string>{"#######", "#######", "##+++##", "##+++##",
                                                    "#######", "#######"}));
}

TEST(LineShape, BresenhamWithoutLastPoint) {
    struct Case {
        const char* name;
        Point from, to;
        std::vector<std::string> expected;
    };
    // The end point stays blank. From (0,0) to (4,2) the pixels are (0,0), (1,0), (2,1) and (3,1):
    // at x = 1 and x = 3 the true line lies halfway between two rows, and the pixel keeps the
    // lower y.
    const Case cases[] = {
        {"horizontal", {0, 1}, {4, 1}, {".....", "####.", ".....", "....."}},
        {"vertical upwards", {2, 3}, {2, 0}, {".....", "..#..", "..#..", "..#.."}},
        {"diagonal", {0, 0}, {3, 3}, {"#....", ".#...", "..#..", "....."}},
        {"shallow slope", {0, 0}, {4, 2}, {"##...", "..##.", ".....", "....."}},
        {"zero length draws nothing", {2, 2}, {2, 2}, {".....", ".....", ".....", "....."}},
        {"clipped at the edge", {-2, 2}, {7, 2}, {".....", ".....", "#####", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(5, 4);
        Line(s, c.from, c.to, {kInk, 1});
        EXPECT_EQ(Picture(s), c.expected);
    }
}

// Any line in any octant: one pixel per step of the longer axis, each step to an
// 8-neighbour, starting at `from` and stopping one step short of `to`.
TEST(LineShape, EveryOctantStepsToItsEnd) {
    for (int tx = -6; tx <= 6; ++tx)
        for (int ty = -6; ty <= 6; ++ty) {
            SCOPED_TRACE(::testing::Message() << tx << "," << ty);
            // With the start at 7 and offsets up to 6, coordinates run from 1 to 13. Nothing is
            // clipped, so the count below is the line's full length.
            Surface s(15, 15);
            Line(s, {7, 7}, {7 + tx, 7 + ty}, {kInk, 1});
            int count = 0;
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 15; ++x) count += s.GetPixel(x, y) == kInk;
            // An offset of (-6, 2) must give 6 pixels, and (0, 0) must give none.
            EXPECT_EQ(count, std::max(std::abs(tx), std::abs(ty)));
            // A line of zero length inks nothing, so its start pixel cannot be expected to be set.
            if (tx || ty) {
                EXPECT_EQ(s.GetPixel(7, 7), kInk);
                EXPECT_NE(s.GetPixel(7 + tx, 7 + ty), kInk);
            }
        }
}

TEST(LineShape, NullPenAndWidePen) {
    Surface s(5, 5);
    EXPECT_FALSE(Line(s, {0, 0}, {4, 4}, {kNoColour, 1}));
    // The end (4,2) gets no square of its own, yet column 4 is inked because the square centred on
    // (3,2) reaches it.
    EXPECT_TRUE(Line(s, {1, 2}, {4, 2}, {kInk, 3}));
    // Squares of 3 centred on (1,2), (2,2), (3,2).
    EXPECT_EQ(Picture(s), (std::vector<std::string>{".....", "#####", "#####", "#####", "....."}));
    // A line that lies wholly off the surface returns false, as one with no colour does.
    EXPECT_FALSE(Line(s, {100, 100}, {200, 300}, {kInk, 1}));
}

TEST(PolylineShape, JoinsTouchOnceAndLastPointIsLeftOut) {
    Surface s(5, 4);
    // Each segment stops short of the corner where the next one starts, so the three give 4 + 3 +
    // 4 = 11 pixels and only (0,3) stays blank.
    const Point pts[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    Polyline(s, pts, {kInk, 1});
    EXPECT_EQ(Picture(s), (std::vector<std::string>{"#####", "....#", "....#", ".####"}));
    Surface single(5, 4);
    // One point makes no segment, so there is nothing to draw.
    EXPECT_FALSE(Polyline(single, std::span<const Point>(pts, 1), {kInk, 1}));
}

TEST(Clip, EveryShapeStaysInsideTheClip) {
    Surface s(6, 6);
    // The clip must be set before drawing. It leaves pixels 1 to 4 on both axes, so the green
    // frame on the outer edge vanishes and the diagonal keeps four pixels.
    s.SetClip({1, 1, 5, 5});
    FillRect(s, {0, 0, 6, 6}, kInk);
    Rectangle(s, {0, 0, 6, 6}, {0x00FF00, 1}, kNoColour);
    Line(s, {0, 0}, {6, 6}, {0x00FF00, 1});
    EXPECT_EQ(Picture(s), (std::vector<std::string>{"......", ".+###.", ".#+##.", ".##+#.",
                                                    ".###+.", "......"}));
}

}  // namespace
}  // namespace harmovel::gfx
