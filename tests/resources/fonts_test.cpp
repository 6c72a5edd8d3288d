// The three embedded faces: coverage, metrics, the windchest symbols, and a golden picture of
// each face.
#include "resources/fonts.h"

#include <gtest/gtest.h>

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

// One row of expectations per face, so each loop over kFaces runs the same checks on all three.
// fixedAdvance is a number and a switch at once: non-zero demands that exact advance and ink kept
// within it, zero demands a spread of advances instead.
struct FaceCase {
    std::string_view face;
    int height;
    int fixedAdvance;  // 0: proportional
};
const FaceCase kFaces[] = {{kFaceKyl13, 13, 0}, {kFaceSans, 12, 0}, {kFaceEfx812, 12, 8}};

// Adds up the bitmap's bytes, one per pixel, so a plain 0/1 bitmap gives the number of inked
// pixels. The bytes are unsigned, so the sum is zero only when no pixel is set.
int InkCount(const Glyph& g) {
    int n = 0;
    for (uint8_t b : g.bits) n += b;
    return n;
}

TEST(Fonts, AllThreeFacesAreCarried) {
    EXPECT_TRUE(RegisterFonts());
    EXPECT_EQ(Fonts().size(), 3u);
    // Lookup by name ignores case, and an unknown name gives null rather than a substitute face.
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
        // The counter is an int because a uint8_t would wrap from 255 to 0 and never reach 256.
        // Hence the casts at each call.
        for (int code = 30; code < 256; ++code) {
            SCOPED_TRACE(code);
            ASSERT_TRUE(font->HasGlyph(uint8_t(code)));
            const Glyph& g = font->glyph(uint8_t(code));
            advances.insert(g.advance);
            EXPECT_GT(g.advance, 0);
            // Every glyph stays inside its line: above the descent, below the ascent.
            if (g.height > 0) {
                // yOffset is the height of the glyph's bottom edge above the baseline, negative
                // for a letter that hangs below it. With a descent of 3, a glyph may start at -3
                // but not at -4.
                EXPECT_GE(g.yOffset, -font->descent());
                EXPECT_LE(g.yOffset + g.height, font->ascent());
            }
            if (c.fixedAdvance) {
                EXPECT_EQ(g.advance, c.fixedAdvance);
                // In the fixed face the ink must also stay within its own cell, or it would run
                // into the neighbouring character.
                EXPECT_GE(g.xOffset, 0);
                EXPECT_LE(g.xOffset + g.width, c.fixedAdvance);
            }
            // Only the space and the no-break space may be empty. The comparison works both ways:
            // a letter without ink fails, and so does a space with ink.
            const bool blank = code == ' ' || code == 0xA0;
            EXPECT_EQ(InkCount(g) == 0, blank);
        }
        if (!c.fixedAdvance) {
            // At least five different advances must turn up, which a face with one cell width for
            // all characters could not give.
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
            // An accent or cedilla adds pixels, so the count must be strictly greater. A glyph
            // that merely repeats its base letter gives equal counts and fails.
            EXPECT_GT(InkCount(font->glyph(accented)), InkCount(font->glyph(base)));
        }
    }
}

// KYL13's windchest symbols: pipes standing on a chest bar. Each glyph holds three pipes, in
// columns 0-2, 4-6 and 8-10; the height of a pipe is the row of its top above the baseline.
std::vector<int> PipeHeights(const BitmapFont& font, uint8_t code) {
    const Glyph& g = font.glyph(code);
    std::vector<int> heights;
    for (int pipe = 0; pipe < 3; ++pipe) {
        // Aims at the middle column of the pipe, then turns the cell column into a bitmap column.
        // The second pipe is sampled at cell column 1 * 4 + 1 = 5, which is bitmap column 4 when
        // xOffset is 1.
        const int column = pipe * 4 + 1 - g.xOffset;
        int h = 0;
        // Rows run from the top down, so the first ink met is the pipe's top. A column outside the
        // bitmap ends the loop at once and leaves the height at 0.
        for (int y = 0; y < g.height && column >= 0 && column < g.width; ++y)
            if (g.Ink(column, y)) {
                // With yOffset 0, a height of 10 and the first ink in row 3, the pipe is 7 high.
                h = g.yOffset + g.height - y;
                break;
            }
        heights.push_back(h);
    }
    return heights;
}

TEST(Fonts, WindchestSymbolsShowTheirArrangement) {
    const BitmapFont* font = FindFont(kFaceKyl13);
    ASSERT_NE(font, nullptr);
    // Pipe heights along each windchest string (the leading blank left out).
    struct Case {
        int windchest;
        std::vector<uint8_t> codes;
        const char* shape;
    };
    const Case cases[] = {{0, {0xBA, 0xBB}, "peak"},
                          {1, {0xBB, 0xBA}, "valley"},
                          {2, {0xBE, 0xBF}, "falling"},
                          {3, {0xBC, 0xBD}, "rising"},
                          {4, {0xC0}, "one"},
                          {5, {0xC1, 0xC2}, "two"},
                          {6, {0xC3, 0xC4}, "alternate"},
                          {7, {0xC5, 0xC6}, "alternate"}};
    std::set<std::vector<int>> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windchest);
        // The heights of all glyphs in the string are joined, so a two-glyph case gives six values
        // and a one-glyph case three. The index ranges in the shape checks rely on this.
        std::vector<int> h;
        for (uint8_t code : c.codes)
            for (int v : PipeHeights(*font, code)) h.push_back(v);
        EXPECT_TRUE(seen.insert(h).second) << "two windchests look the same";
        const std::string shape = c.shape;
        // The range is half open: rises(0, 3) compares pipes 0, 1 and 2. Equal neighbours count as
        // not rising.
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
        int pipes = 0;
        for (int v : h) pipes += v > 1;  // 1 is the chest bar alone
        auto alternates = [&] {
            // Two successive steps must have opposite signs, which makes their product negative.
            // Heights 3, 7, 3 give 4 * -4 = -16 and pass; a level step gives 0 and fails.
            for (size_t i = 2; i < h.size(); ++i)
                if ((h[i] - h[i - 1]) * (h[i - 1] - h[i - 2]) >= 0) return false;
            return true;
        };
        bool ok = false;
        // The two middle pipes, one from each glyph, must be equally tall, so the shape is
        // symmetrical about the join: 3, 5, 7, 7, 5, 3 is a peak.
        if (shape == "peak") ok = rises(0, 3) && h[2] == h[3] && falls(3, 6);
        if (shape == "valley") ok = falls(0, 3) && h[2] == h[3] && rises(3, 6);
        if (shape == "rising") ok = rises(0, 6);
        if (shape == "falling") ok = falls(0, 6);
        if (shape == "one") ok = pipes == 1;
        if (shape == "two") ok = pipes == 2;
        if (shape == "alternate") ok = alternates();
        EXPECT_TRUE(ok) << shape;
        // The chest bar runs through the whole glyph, so neighbours join.
        for (uint8_t code : c.codes) {
            const Glyph& g = font->glyph(code);
            EXPECT_EQ(g.advance, 12);
            for (int x = 0; x < 12; ++x) EXPECT_TRUE(g.Ink(x - g.xOffset, g.height - 1)) << x;
        }
    }
}

TEST(Fonts, AnyPointSizePicksTheFace) {
    for (const FaceCase& c : kFaces)
        for (int tenths : {10, 12, 13, 100, 130})
            EXPECT_EQ(PointFont(c.face, tenths), FindFont(c.face)) << c.face << " " << tenths;
}

// Every code 30..255 in rows of 16, then a few texts placed with the widgets' flags.
Surface Specimen(const BitmapFont& font) {
    const int cellW = 16, cellH = font.pixelHeight() + 4;
    const int textLines = 4;
    // Codes 32 to 255 fill 224 / 16 = 14 rows, with the text lines below. For a 13-pixel face the
    // height is 14 * 17 + 4 * 16 + 8 = 310.
    Surface s(16 * cellW + 4, 14 * cellH + textLines * (font.pixelHeight() + 3) + 8, gfx::kWhite);
    for (int code = 32; code < 256; ++code) {
        // Row 0 starts at code 32, hence the minus 2. Code 65 lands in column 1, row 2.
        const int col = code % 16, row = code / 16 - 2;
        const gfx::Rect cell = gfx::RectOfSize(2 + col * cellW, 2 + row * cellH, cellW, cellH);
        gfx::FillRect(s, {cell.left + 1, cell.top + 2, cell.right - 1, cell.bottom - 2}, 0xF2E6DA);
        const char text[] = {char(code), 0};
        gfx::DrawText(s, font, text, cell, 0x202020,
                      gfx::kTextCenter | gfx::kTextVCenter | gfx::kTextSingleLine);
    }
    int y = 2 + 14 * cellH + 4;
    // The third word of the second text is split into two literals because a hex escape takes
    // every hex digit that follows, and "ade" would be read as part of it.
    const std::string texts[] = {"Principal 8' Fl\xFBte 4' Voix c\xE9leste",
                                 "Quintat\xF6n 16' Fa\xE7"
                                 "ade \x1E\x1F",
                                 "Left&Right  C->L C#->R", "0123456789 -64 +63"};
    // Flags and spacing are matched to the texts by index, so these arrays and textLines must
    // change together. Only the last text is drawn with extra spacing.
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

TEST(Fonts, GoldenSpecimens) {
    for (const FaceCase& c : kFaces) {
        const BitmapFont* font = FindFont(c.face);
        ASSERT_NE(font, nullptr);
        // The face name is part of the picture's name, so each face has its own golden. A change
        // to the layout in Specimen() affects all of them.
        EXPECT_TRUE(test::MatchesGolden(Specimen(*font), "font_" + std::string(c.face)));
    }
}

}  // namespace
}  // namespace harmovel::resources
