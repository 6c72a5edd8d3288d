// The backdrops: sizes, repeatability, opaque sheets, and the places where controls draw text
// or graphs straight onto them (those must give the text or the bars enough contrast).
#include "resources/backgrounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "gfx/blit.h"
#include "gfx/geometry.h"
#include "resources/fonts.h"
#include "resources/pictures.h"

namespace harmovel::resources {
namespace {

struct Size {
    int number, width, height;
};

constexpr Size kBackdrops[] = {
    {131, 754, 531}, {195, 699, 306}, {203, 457, 261}, {210, 699, 306}, {229, 699, 306},
    {225, 288, 306}, {226, 288, 306}, {227, 288, 306}, {228, 288, 306}, {236, 288, 306},
    {239, 288, 306}, {237, 411, 306}, {238, 411, 306}, {242, 196, 48},
};

class Backgrounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(RegisterFonts());
        InstallBackgroundPictures();
    }
    static const gfx::Surface& Sheet(int number) {
        const gfx::Surface* s = FindPicture(number);
        EXPECT_NE(s, nullptr) << number;
        static const gfx::Surface empty;
        return s ? *s : empty;
    }
};

float Luma(gfx::Colour c) {
    return (0.299f * float(gfx::RedOf(c)) + 0.587f * float(gfx::GreenOf(c)) +
            0.114f * float(gfx::BlueOf(c))) /
           255.0f;
}

// Mean brightness of a rectangle of a sheet.
float MeanLuma(const gfx::Surface& s, gfx::Rect r) {
    float sum = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) sum += Luma(s.GetPixel(x, y));
    return sum / float(r.width() * r.height());
}

// The colours a graph's bars are combined with: every column but its last pixel, the gap.
std::set<gfx::Colour> ColoursUnderBars(const gfx::Surface& s, gfx::Rect r, int columnWidth) {
    std::set<gfx::Colour> colours;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if ((x - r.left) % columnWidth != columnWidth - 1) colours.insert(s.GetPixel(x, y));
    return colours;
}

TEST_F(Backgrounds, EachIsInstalledAtItsSize) {
    for (const Size& b : kBackdrops) {
        SCOPED_TRACE(b.number);
        const gfx::Surface& s = Sheet(b.number);
        EXPECT_EQ(s.width(), b.width);
        EXPECT_EQ(s.height(), b.height);
    }
}

TEST_F(Backgrounds, PaintingAgainGivesTheSamePixelsInTheSameSheets) {
    std::map<int, gfx::Surface> first;
    std::map<int, const gfx::Surface*> where;
    for (const Size& b : kBackdrops) {
        first[b.number] = Sheet(b.number);
        where[b.number] = FindPicture(b.number);
    }
    InstallBackgroundPictures();
    for (const Size& b : kBackdrops) {
        SCOPED_TRACE(b.number);
        EXPECT_EQ(FindPicture(b.number), where[b.number]);  // pointers handed out stay valid
        EXPECT_TRUE(Sheet(b.number) == first[b.number]);
    }
}

// Backdrops are drawn opaque; still, no pixel but the key pixel itself has the key colour,
// so a keyed copy would show the whole picture.
TEST_F(Backgrounds, OnlyTheTopLeftPixelHasTheKeyColour) {
    for (const Size& b : kBackdrops) {
        SCOPED_TRACE(b.number);
        const gfx::Surface& s = Sheet(b.number);
        const gfx::Colour key = gfx::KeyColour(s);
        int keyed = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) keyed += (s.GetPixel(x, y) == key);
        EXPECT_EQ(keyed, 1);
    }
}

TEST_F(Backgrounds, EachVoiceTypeGroupAndEachRouterVariantHasItsOwnPicture) {
    const int left[] = {225, 226, 227, 228, 236, 239};
    for (int a : left)
        for (int b : left)
            if (a < b) {
                EXPECT_FALSE(Sheet(a) == Sheet(b)) << a << " " << b;
            }
    EXPECT_FALSE(Sheet(237) == Sheet(238));
    EXPECT_FALSE(Sheet(210) == Sheet(229));
}

// Graphs are combined with the backdrop by exclusive-or: under their bars the backdrop must be
// one dark colour, or the bars would come out striped or in another colour. (The graticule
// lives in the gaps between the bars.)
TEST_F(Backgrounds, GraphScreensAreOneDarkColourUnderTheBars) {
    struct Screen {
        int number;
        gfx::Rect rect;
        int columnWidth;
    };
    const Screen screens[] = {
        {131, {47, 143, 695, 264}, 9},  // level compensation
        {131, {47, 294, 695, 415}, 9},  // pitch compensation
        {237, {117, 30, 297, 64}, 3},   // keyboard scaling (page x 405..585 in the right picture)
        {238, {117, 30, 297, 64}, 3},  {237, {36, 133, 375, 213}, 3},  // windchest display
        {238, {36, 133, 375, 213}, 3},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.number);
        const auto colours = ColoursUnderBars(Sheet(s.number), s.rect, s.columnWidth);
        ASSERT_EQ(colours.size(), 1u);
        EXPECT_LT(Luma(*colours.begin()), 0.08f);
    }
}

// Labels drawn without a fill need a backdrop they can be read on: light text on dark
// windows, the dark status text and section names on light glass or plates.
TEST_F(Backgrounds, TextPlacesGiveTheirTextContrast) {
    struct Place {
        int number;
        gfx::Rect rect;
        bool light;  // the backdrop must be light (dark text)
    };
    const Place places[] = {
        {131, {494, 39, 693, 65}, true},     // status caption and value, text 0x0e3430
        {131, {211, 88, 411, 101}, false},   // voice name, white
        {131, {496, 88, 588, 101}, false},   // section name, white
        {131, {674, 88, 693, 101}, false},   // stop number, white
        {131, {572, 274, 682, 284}, false},  // note read-out, white
        {210, {46, 205, 165, 217}, false},   // reverberation name, green
        {210, {46, 263, 165, 275}, false},   // antiphonal name, green
        {229, {46, 205, 165, 217}, false},
        {210, {34, 172, 64, 184}, true},  // section names, black
        {210, {142, 172, 172, 184}, true},
        {229, {34, 172, 64, 184}, true},
        {203, {12, 245, 357, 260}, false},  // credits line, white
        {237, {32, 118, 376, 130}, false},  // split-zone line
    };
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << p.number << " at " << p.rect.left << "," << p.rect.top);
        const float l = MeanLuma(Sheet(p.number), p.rect);
        if (p.light) {
            EXPECT_GT(l, 0.5f);
        } else {
            EXPECT_LT(l, 0.12f);
        }
    }
}

}  // namespace
}  // namespace harmovel::resources
