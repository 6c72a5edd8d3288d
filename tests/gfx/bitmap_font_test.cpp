// Reading and writing BDF fonts, and picking fonts by face and size.
#include "gfx/bitmap_font.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/font_registry.h"
#include "gfx/tiny_font.h"

namespace harmovel::gfx {
namespace {

using testing::kTinyBdf;
using testing::TinyFont;

// Pixel checks follow the bitmap bytes, high bit leftmost and top row first. Row 0 is E0, binary
// 1110 0000, so column 1 is inked. Row 1 is A0, binary 1010 0000, so column 1 is blank, and row 3,
// also A0, has ink in column 2.
TEST(Bdf, ReadsMetricsAndGlyphs) {
    const BitmapFont font = TinyFont();
    EXPECT_EQ(font.face(), "Tiny");
    EXPECT_EQ(font.ascent(), 4);
    EXPECT_EQ(font.descent(), 1);
    EXPECT_EQ(font.pixelHeight(), 5);
    ASSERT_TRUE(font.HasGlyph('A'));
    const Glyph& a = font.glyph('A');
    EXPECT_EQ(a.advance, 4);
    EXPECT_EQ(a.width, 3);
    EXPECT_EQ(a.height, 4);
    EXPECT_TRUE(a.Ink(1, 0));
    EXPECT_FALSE(a.Ink(1, 1));
    EXPECT_TRUE(a.Ink(2, 3));
    EXPECT_EQ(font.glyph('B').yOffset, -1);
    EXPECT_FALSE(font.HasGlyph('Z'));
    ASSERT_NE(font.Find('Z'), nullptr);
    // A code without a glyph still gets something to draw: Find hands out the same glyph as for
    // 0x7F, while HasGlyph goes on reporting the code as absent.
    EXPECT_EQ(font.Find('Z'), font.Find(0x7F));
}

TEST(Bdf, WrittenTextReadsBackTheSame) {
    const BitmapFont font = TinyFont();
    BitmapFont again;
    std::string error;
    ASSERT_TRUE(again.LoadBdf(font.ToBdf(), &error)) << error;
    EXPECT_EQ(again.face(), font.face());
    EXPECT_EQ(again.ascent(), font.ascent());
    EXPECT_EQ(again.descent(), font.descent());
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end. Absent codes are compared too, so a glyph invented by the round trip fails as surely as
    // a lost one.
    for (int c = 0; c < 256; ++c) {
        ASSERT_EQ(again.HasGlyph(uint8_t(c)), font.HasGlyph(uint8_t(c))) << c;
        if (!font.HasGlyph(uint8_t(c))) continue;
        const Glyph &x = again.glyph(uint8_t(c)), &y = font.glyph(uint8_t(c));
        EXPECT_EQ(x.advance, y.advance);
        EXPECT_EQ(x.width, y.width);
        EXPECT_EQ(x.height, y.height);
        EXPECT_EQ(x.xOffset, y.xOffset);
        EXPECT_EQ(x.yOffset, y.yOffset);
        EXPECT_EQ(x.bits, y.bits);
    }
    EXPECT_EQ(again.Find('Z'), again.Find(0x7F));
}

// Bits are held one per pixel, row after row, so 11 x 2 needs 22 entries. In the text each row is
// padded to whole bytes, here two. Column 10 is the third bit of the second byte, giving 0020, and
// column 0 is the top bit of the first, giving 8000.
TEST(Bdf, WideGlyphRowsSpanSeveralBytes) {
    BitmapFont font;
    font.SetFace("Wide");
    font.SetMetrics(2, 0);
    Glyph g;
    g.advance = 12;
    g.width = 11;
    g.height = 2;
    g.bits.assign(22, 0);
    g.bits[10] = 1;      // last column of the first row
    g.bits[11 + 0] = 1;  // first column of the second row
    font.SetGlyph('W', g);
    const std::string text = font.ToBdf();
    EXPECT_NE(text.find("BITMAP\n0020\n8000\n"), std::string::npos) << text;
    BitmapFont again;
    ASSERT_TRUE(again.LoadBdf(text));
    EXPECT_EQ(again.glyph('W').bits, g.bits);
    EXPECT_NE(text.find("SPACING \"C\""), std::string::npos);
}

TEST(Bdf, RefusesDamagedFonts) {
    const std::string good = kTinyBdf;
    // Only the first match is changed. If the wanted text is not in the font, find returns npos
    // and replace throws std::out_of_range, so a case can't quietly run on the undamaged font.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    // Each entry breaks one thing. For the row that is too short, a width of 9 needs two bytes, or
    // four hex digits, but the rows still hold two digits.
    const Case cases[] = {
        {"not a BDF font", "hello\n"},
        {"empty", ""},
        {"no ENDFONT", replaced("ENDFONT", "")},
        {"bad BBX", replaced("BBX 3 4 0 0", "BBX 3 x 0 0")},
        {"negative BBX", replaced("BBX 3 4 0 0", "BBX -3 4 0 0")},
        {"bitmap rows missing", replaced("E0\nA0\nE0\nA0\n", "E0\nA0\n")},
        {"bitmap row too short", replaced("BBX 3 4 0 0", "BBX 9 4 0 0")},
        {"bad hex", replaced("E0\nA0\nE0\nA0\n", "E0\nAG\nE0\nA0\n")},
        {"bitmap before BBX", replaced("BBX 3 4 0 0\nBITMAP", "BITMAP")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new font for each case means that whatever it holds after the refusal came from the
        // damaged text. Without ENDFONT, everything ahead of the missing line is present, yet
        // neither face nor glyph may be kept.
        BitmapFont font;
        std::string error;
        EXPECT_FALSE(font.LoadBdf(c.text, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(font.face().empty());
        EXPECT_FALSE(font.HasGlyph('A'));
    }
}

// Metrics far past any bitmap font would overflow the arithmetic of text placement; they
// are refused at the bound, and taken up to it.
TEST(Bdf, MetricsAreBoundedOnLoad) {
    const std::string good = kTinyBdf;
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        bool loads;
    };
    // The limit is 4096 in either direction, and derived values are held to it too. With DWIDTH
    // removed, the advance comes from the box: 4094 + 3 = 4097 is refused, although the offset
    // alone is within range.
    const Case cases[] = {
        {"advance at the bound", replaced("DWIDTH 4 0", "DWIDTH 4096 0"), true},
        {"negative advance at the bound", replaced("DWIDTH 4 0", "DWIDTH -4096 0"), true},
        {"offsets at the bound", replaced("BBX 3 4 0 0", "BBX 3 4 -4096 4096"), true},
        {"ascent and descent at the bound",
         replaced("FONT_ASCENT 4\nFONT_DESCENT 1", "FONT_ASCENT 4096\nFONT_DESCENT 4096"), true},
        {"advance past the bound", replaced("DWIDTH 4 0", "DWIDTH 4097 0"), false},
        {"advance at the integer limit", replaced("DWIDTH 4 0", "DWIDTH 2147483647 0"), false},
        {"x offset past the bound", replaced("BBX 3 4 0 0", "BBX 3 4 -4097 0"), false},
        {"y offset at the integer limit", replaced("BBX 3 4 0 0", "BBX 3 4 0 -2147483648"), false},
        {"advance taken from an offset box past the bound",
         replaced("DWIDTH 4 0\nBBX 3 4 0 0", "BBX 3 4 4094 0"), false},
        {"ascent past the bound", replaced("FONT_ASCENT 4", "FONT_ASCENT 4097"), false},
        {"descent at the integer limit", replaced("FONT_DESCENT 1", "FONT_DESCENT 2147483647"), false},
        {"bounding box past the bound",
         replaced("FONTBOUNDINGBOX 3 5 0 -1", "FONTBOUNDINGBOX 3 5 0 -2147483647"), false},
        {"ink box wider than a glyph may be", replaced("BBX 3 4 0 0", "BBX 257 4 0 0"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapFont font;
        std::string error;
        EXPECT_EQ(font.LoadBdf(c.text, &error), c.loads) << error;
        EXPECT_EQ(font.HasGlyph('A'), c.loads);
    }

    // The setters keep the same limits as the loader. A refused call must leave the old values
    // standing: the advance stays 4 and the height stays 4 + 1 = 5. A negative descent is refused
    // even though 3 - 1 would still be a positive height.
    BitmapFont font = TinyFont();
    Glyph wide = font.glyph('A');
    wide.advance = kMaxFontMetric + 1;
    EXPECT_FALSE(font.SetGlyph('A', wide));
    EXPECT_EQ(font.glyph('A').advance, 4);
    wide.advance = kMaxFontMetric;
    EXPECT_TRUE(font.SetGlyph('A', wide));
    EXPECT_FALSE(font.SetMetrics(kMaxFontMetric + 1, 0));
    EXPECT_FALSE(font.SetMetrics(3, -1));
    EXPECT_EQ(font.pixelHeight(), 5);
}

// A box of width 0 and height 3 has no pixels, so bits is empty, but its height and offsets must
// still come back. Writer and reader have to agree on the rows of such a glyph, or the reader
// would lose its place in the text.
TEST(Bdf, ZeroWidthGlyphSurvivesWritingAndReading) {
    BitmapFont font = TinyFont();
    Glyph mark;
    mark.advance = 0;
    mark.width = 0;
    mark.height = 3;
    mark.xOffset = -1;
    mark.yOffset = 2;
    ASSERT_TRUE(font.SetGlyph(0xB4, mark));
    BitmapFont again;
    std::string error;
    ASSERT_TRUE(again.LoadBdf(font.ToBdf(), &error)) << error;
    ASSERT_TRUE(again.HasGlyph(0xB4));
    const Glyph& back = again.glyph(0xB4);
    EXPECT_EQ(back.advance, 0);
    EXPECT_EQ(back.width, 0);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.xOffset, -1);
    EXPECT_EQ(back.yOffset, 2);
    EXPECT_TRUE(back.bits.empty());
    EXPECT_EQ(again.glyph('A').bits, font.glyph('A').bits);  // the glyphs after it are intact
}

TEST(Bdf, CodesBeyondOneByteAreSkipped) {
    std::string text = kTinyBdf;
    // 11 is the length of "ENCODING 66".
    text.replace(text.find("ENCODING 66"), 11, "ENCODING 300");
    BitmapFont font;
    ASSERT_TRUE(font.LoadBdf(text));
    EXPECT_FALSE(font.HasGlyph('B'));
    // 300 & 0xFF is 44, the slot the glyph would land in if its code were cut to a byte instead of
    // being skipped.
    EXPECT_FALSE(font.HasGlyph(300 & 0xFF));
}

// Makes a font with no glyphs, enough for the registry tests, which look only at face and height.
// The height is ascent plus descent, so 10 and 2 give 12.
BitmapFont FontOf(const char* face, int ascent, int descent) {
    BitmapFont f;
    f.SetFace(face);
    f.SetMetrics(ascent, descent);
    return f;
}

TEST(Registry, FacesBySizeAndName) {
    FontRegistry r;
    EXPECT_TRUE(r.Add(FontOf("Sans", 10, 2)));
    EXPECT_TRUE(r.Add(FontOf("Sans", 14, 2)));
    EXPECT_FALSE(r.Add(FontOf("SANS", 10, 2)));  // same face and height
    EXPECT_TRUE(r.Add(FontOf("KYL13", 11, 2)));
    EXPECT_EQ(r.size(), 3u);

    ASSERT_NE(r.Find("sans"), nullptr);
    EXPECT_EQ(r.Find("sans")->pixelHeight(), 12);
    EXPECT_EQ(r.Find("Missing"), nullptr);
    struct Case {
        const char* face;
        int pixels;
        int expected;  // pixel height picked, 0 = none
    };
    // The nearest height wins, with no limit on the distance: 15 takes 16, 99 also takes 16, and
    // 14 lies 2 from both 12 and 16. Only an unknown face yields null.
    const Case cases[] = {
        {"Sans", 12, 12}, {"Sans", 16, 16}, {"Sans", 15, 16}, {"Sans", 14, 12},  // tie: smaller
        {"Sans", 1, 12},  {"Sans", 99, 16}, {"kyl13", 2, 13}, {"EFX812", 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.face << " " << c.pixels);
        const BitmapFont* f = r.Match(c.face, c.pixels);
        EXPECT_EQ(f ? f->pixelHeight() : 0, c.expected);
    }
}

// Without a second argument the results match 96 dots per inch: tenths / 10 * 96 / 72, rounded to
// nearest. So 100 gives 13.33 and then 13, and 13 gives 1.73 and then 2. At 72 dots per inch a
// point is one pixel.
TEST(Registry, PointSizesInTenthsOfAPoint) {
    EXPECT_EQ(PointSizeToPixels(120), 16);
    EXPECT_EQ(PointSizeToPixels(100), 13);
    EXPECT_EQ(PointSizeToPixels(75), 10);
    EXPECT_EQ(PointSizeToPixels(13), 2);
    EXPECT_EQ(PointSizeToPixels(90, 72), 9);
    FontRegistry r;
    r.Add(FontOf("KYL13", 11, 2));
    // One size per bitmap face: whatever the widgets ask for, they get it.
    for (int tenths : {13, 100, 130, 720})
        EXPECT_EQ(r.PointFont("KYL13", tenths)->pixelHeight(), 13);
}

}  // namespace
}  // namespace harmovel::gfx
