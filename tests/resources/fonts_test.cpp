// The three embedded faces: coverage, metrics, the windchest symbols, and a golden picture of
// each face.
#include "resources/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/text.h"
#include "support/golden.h"

namespace harmovel::resources {
namespace {

using gfx::BitmapFont;
using gfx::Glyph;
using gfx::Surface;

// What the tests demand of one face. A nonzero fixedAdvance means each tested glyph must have that
// advance and keep its ink inside the cell; with 0 the face must show several different advances
// instead.
struct FaceCase {
    std::string_view face;
    int height;
    int fixedAdvance;  // 0: proportional
};
const FaceCase kFaces[] = {{kFaceKyl13, 13, 0}, {kFaceSans, 12, 0}, {kFaceEfx812, 12, 8}};

// Adds up the entries of bits, which gives the number of inked pixels as long as an entry is 1 for
// ink and 0 for none.
int InkCount(const Glyph& g) {
    int n = 0;
    for (uint8_t b : g.bits) n += b;
    return n;
}

TEST(Fonts, AllThreeFacesAreCarried) {
    EXPECT_TRUE(RegisterFonts());
    EXPECT_EQ(Fonts().size(), 3u);
    EXPECT_EQ(FindFont("kyl13"), FindFont("KYL13"));
    EXPECT_EQ(FindFont("Courier"), nullptr);
}

TEST(Fonts, CoverageAndCells) {
    for (const FaceCase& c : kFaces) {
        SCOPED_TRACE(std::string(c.face));
        const BitmapFont* font = FindFont(c.face);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->pixelHeight(), c.height);
        std::set<int> advances;
        // The range starts at 30 because codes 30 and 31 have glyphs too; SampleSheet() draws them
        // at the end of its second text. The counter is an int, since a uint8_t would wrap after
        // 255 and never end the loop.
        for (int code = 30; code < 256; ++code) {
            SCOPED_TRACE(code);
            ASSERT_TRUE(font->HasGlyph(uint8_t(code)));
            const Glyph& g = font->glyph(uint8_t(code));
            advances.insert(g.advance);
            EXPECT_GT(g.advance, 0);
            // Every glyph stays inside its line: above the descent, below the ascent.
            if (g.height > 0) {
                EXPECT_GE(g.yOffset, -font->descent());
                EXPECT_LE(g.yOffset + g.height, font->ascent());
            }
            if (c.fixedAdvance) {
                EXPECT_EQ(g.advance, c.fixedAdvance);
                EXPECT_GE(g.xOffset, 0);
                EXPECT_LE(g.xOffset + g.width, c.fixedAdvance);
            }
            // Space and the no-break space 0xA0 are the two codes without ink. The equality works
            // both ways: a letter that lost its bitmap fails, and so does a blank with a stray
            // pixel.
            const bool blank = code == ' ' || code == 0xA0;
            EXPECT_EQ(InkCount(g) == 0, blank);
        }
        if (!c.fixedAdvance) {
            EXPECT_GT(advances.size(), 4u);
        }
        // Codes below 30 fall back to the default glyph.
        EXPECT_NE(font->Find(5), nullptr);
    }
}

// The accented letters the organ's stop names use must not lose their accents.
TEST(Fonts, AccentedLettersDifferFromTheirBase) {
    const std::pair<uint8_t, uint8_t> pairs[] = {{0xFB, 'u'}, {0xE9, 'e'}, {0xF6, 'o'},
                                                 {0xE7, 'c'}, {0xC9, 'E'}, {0xD6, 'O'},
                                                 {0xDC, 'U'}, {0xD1, 'N'}};
    for (const FaceCase& c : kFaces) {
        const BitmapFont* font = FindFont(c.face);
        ASSERT_NE(font, nullptr);
        for (auto [accented, base] : pairs) {
            if (c.face == kFaceKyl13 && accented >= 0xBA && accented <= 0xC6) continue;
            SCOPED_TRACE(::testing::Message() << c.face << " " << int(accented));
            // An accent adds ink to the letter. A face that drew a plain e for 0xE9 would give
            // equal counts and fail, hence the strict comparison.
            EXPECT_GT(InkCount(font->glyph(accented)), InkCount(font->glyph(base)));
        }
    }
}

// The windchest symbols of KYL13 (the symbol font) and of EFX812 (the status line's face):
// pipes standing on a chest bar. A pipe is a run of columns that reach above the bar; its
// height is the row of its top above the baseline. The heights of a glyph, left to right.
std::vector<int> PipeHeights(const BitmapFont& font, uint8_t code) {
    const Glyph& g = font.glyph(code);
    // Ink() takes columns of the glyph's bitmap, so the cell column x is shifted by xOffset first.
    // Row 0 is the top: with yOffset 0 and height 10, first ink at row 3 gives 7. An empty column
    // gives 0.
    auto top = [&](int x) {   // rows above the baseline of the column's highest ink
        for (int y = 0; y < g.height; ++y)
            if (g.Ink(x - g.xOffset, y)) return g.yOffset + g.height - y;
        return 0;
    };
    constexpr int kBarRows = 3;   // the bar and a pipe's foot
    std::vector<int> heights;
    int run = 0;
    // Goes one column past the advance, where h is forced to 0, so that a pipe touching the right
    // edge is still closed and stored. Columns 3 7 7 3 9 9 with advance 6 give the heights 7 and
    // 9, the 9 being stored at x = 6.
    for (int x = 0; x <= g.advance; ++x) {
        const int h = x < g.advance && x >= g.xOffset && x < g.xOffset + g.width ? top(x) : 0;
        if (h > kBarRows) {
            run = std::max(run, h);
        } else if (run > 0) {
            heights.push_back(run);
            run = 0;
        }
    }
    return heights;
}

TEST(Fonts, WindchestSymbolsShowTheirArrangement) {
    // Pipe heights along each windchest string (the leading blank left out).
    struct Case {
        int windchest;
        std::vector<uint8_t> codes;
        const char* shape;
    };
    // Windchests 0 and 1 share their two glyphs in swapped order: if 0xBA held 5 8 and 0xBB held 8
    // 5, the strings would read 5 8 8 5 and 8 5 5 8.
    const Case cases[] = {{0, {0xBA, 0xBB}, "peak"},
                          {1, {0xBB, 0xBA}, "valley"},
                          {2, {0xBE, 0xBF}, "falling"},
                          {3, {0xBC, 0xBD}, "rising"},
                          {4, {0xC0}, "one"},
                          {5, {0xC1, 0xC2}, "two"},
                          {6, {0xC3, 0xC4}, "alternate"},
                          {7, {0xC5, 0xC6}, "alternate"}};
    for (std::string_view face : {kFaceKyl13, kFaceEfx812}) {
        const BitmapFont* font = FindFont(face);
        ASSERT_NE(font, nullptr);
        std::set<std::vector<int>> seen;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << face << " windchest " << c.windchest);
            std::vector<int> h;
            for (uint8_t code : c.codes)
                for (int v : PipeHeights(*font, code)) h.push_back(v);
            // The set is new for each face. Two strings with the same heights fail even if both
            // have the right shape, which is what keeps the two "alternate" windchests apart.
            EXPECT_TRUE(seen.insert(h).second) << "two windchests look the same";
            const std::string shape = c.shape;
            const size_t n = h.size(), half = n / 2;
            // These helpers look at the half-open range [from, to) and want strict steps. A range
            // of one pipe passes, so the callers also require n >= 4.
            auto rises = [&](size_t from, size_t to) {
                for (size_t i = from + 1; i < to; ++i)
                    if (h[i] <= h[i - 1]) return false;
                return true;
            };
            auto falls = [&](size_t from, size_t to) {
                for (size_t i = from + 1; i < to; ++i)
                    if (h[i] >= h[i - 1]) return false;
                return true;
            };
            auto alternates = [&] {
                // Two neighbouring steps must have opposite signs: 5 9 5 gives 4 * -4 = -16 and
                // passes, while 5 7 9 gives 4 and equal neighbours give 0, which both fail.
                for (size_t i = 2; i < n; ++i)
                    if ((h[i] - h[i - 1]) * (h[i - 1] - h[i - 2]) >= 0) return false;
                return true;
            };
            bool ok = false;
            if (shape == "peak") ok = n >= 4 && rises(0, half) && h[half - 1] == h[half] && falls(half, n);
            if (shape == "valley") ok = n >= 4 && falls(0, half) && h[half - 1] == h[half] && rises(half, n);
            if (shape == "rising") ok = n >= 4 && rises(0, n);
            if (shape == "falling") ok = n >= 4 && falls(0, n);
            if (shape == "one") ok = n == 1;
            if (shape == "two") ok = n == 2;
            if (shape == "alternate") ok = n >= 4 && alternates();
            EXPECT_TRUE(ok) << shape << " " << ::testing::PrintToString(h);
            // The chest bar runs through the whole glyph, so neighbours join.
            for (uint8_t code : c.codes) {
                const Glyph& g = font->glyph(code);
                EXPECT_EQ(g.xOffset, 0);
                EXPECT_EQ(g.width, g.advance);
                for (int x = 0; x < g.advance; ++x) EXPECT_TRUE(g.Ink(x, g.height - 1)) << x;
            }
        }
    }
}

TEST(Fonts, AnyPointSizePicksTheFace) {
    // Each size asked for gives the very font FindFont() returns; no scaled copy is made.
    for (const FaceCase& c : kFaces)
        for (int tenths : {10, 12, 13, 100, 130})
            EXPECT_EQ(PointFont(c.face, tenths), FindFont(c.face)) << c.face << " " << tenths;
}

// Every code 30..255 in rows of 16, then a few texts placed with the widgets' flags.
Surface SampleSheet(const BitmapFont& font) {
    const int cellW = 16, cellH = font.pixelHeight() + 4;
    const int textLines = 4;
    // For a 13 pixel face cellH is 17, so the sheet is 14 * 17 + 4 * 16 + 8 = 310 high. The texts
    // start at y = 244 and end at 308, which leaves a margin of 2.
    Surface s(16 * cellW + 4, 14 * cellH + textLines * (font.pixelHeight() + 3) + 8, gfx::kWhite);
    for (int code = 32; code < 256; ++code) {
        const int col = code % 16, row = code / 16 - 2;
        const gfx::Rect cell = gfx::RectOfSize(2 + col * cellW, 2 + row * cellH, cellW, cellH);
        gfx::FillRect(s, {cell.left + 1, cell.top + 2, cell.right - 1, cell.bottom - 2}, 0xF2E6DA);
        const char text[] = {char(code), 0};
        gfx::DrawText(s, font, text, cell, 0x202020,
                      gfx::kTextCenter | gfx::kTextVCenter | gfx::kTextSingleLine);
    }
    int y = 2 + 14 * cellH + 4;
    // The literal is split after \xE7 because a hex escape takes in all hex digits that follow,
    // and "ade" would be read as part of it.
    const std::string texts[] = {"Principal 8' Fl\xFBte 4' Voix c\xE9leste",
                                 "Quintat\xF6n 16' Fa\xE7"
                                 "ade \x1E\x1F",
                                 "Left&Right  C->L C#->R", "0123456789 -64 +63"};
    const unsigned formats[] = {0x24, 0x25, 0x26, 0x24};
    const int spacing[] = {0, 0, 0, 1};
    for (int i = 0; i < textLines; ++i) {
        const gfx::Rect line = gfx::RectOfSize(2, y, s.width() - 4, font.pixelHeight() + 2);
        gfx::FillRect(s, line, 0x404040);
        gfx::DrawText(s, font, texts[i], line, gfx::kWhite, formats[i], spacing[i]);
        y += font.pixelHeight() + 3;
    }
    return s;
}

TEST(Fonts, GoldenSampleSheets) {
    for (const FaceCase& c : kFaces) {
        const BitmapFont* font = FindFont(c.face);
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(test::MatchesGolden(SampleSheet(*font), "font_" + std::string(c.face)));
    }
}

}  // namespace
}  // namespace harmovel::resources
