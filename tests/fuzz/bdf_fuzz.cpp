// bdf: the BDF font reader, and text measured and drawn with what it reads.
//
// Input: the text of a font file.
// Checked: a font that loads has every metric within the font bounds and bitmaps the size of
// their boxes; written out again it reads back to the same font; every code, drawn in every
// placement on a small surface and far off it, stays inside the surface (ASan) and overflows
// nothing (UBSan).
// Outcome: the font's face, metrics and glyphs, or "rejected: " and the reader's reason.
#include <string>
#include <string_view>

#include "fuzz/harness/fuzz_target.h"
#include "gfx/bitmap_font.h"
#include "gfx/text.h"

namespace harmovel::fuzz {
namespace {

using gfx::BitmapFont;
using gfx::Glyph;

bool InRange(int v) { return v >= -gfx::kMaxFontMetric && v <= gfx::kMaxFontMetric; }

void CheckFont(const BitmapFont& font) {
    HV_FUZZ_CHECK(!font.face().empty());
    HV_FUZZ_CHECK(font.ascent() >= 0 && font.ascent() <= gfx::kMaxFontMetric);
    HV_FUZZ_CHECK(font.descent() >= 0 && font.descent() <= gfx::kMaxFontMetric);
    HV_FUZZ_CHECK(font.pixelHeight() > 0);
    for (int c = 0; c < 256; ++c) {
        if (!font.HasGlyph(uint8_t(c))) continue;
        const Glyph& g = font.glyph(uint8_t(c));
        HV_FUZZ_CHECK(g.width >= 0 && g.width <= gfx::kMaxGlyphSide);
        HV_FUZZ_CHECK(g.height >= 0 && g.height <= gfx::kMaxGlyphSide);
        HV_FUZZ_CHECK(InRange(g.advance) && InRange(g.xOffset) && InRange(g.yOffset));
        HV_FUZZ_CHECK(g.bits.size() == size_t(g.width) * size_t(g.height));
    }
}

void CheckSame(const BitmapFont& a, const BitmapFont& b) {
    HV_FUZZ_CHECK(a.face() == b.face());
    HV_FUZZ_CHECK(a.copyright() == b.copyright());
    HV_FUZZ_CHECK(a.ascent() == b.ascent() && a.descent() == b.descent());
    for (int c = 0; c < 256; ++c) {
        const auto code = uint8_t(c);
        HV_FUZZ_CHECK(a.HasGlyph(code) == b.HasGlyph(code));
        // Which glyph stands in for a missing code must survive too.
        HV_FUZZ_CHECK((a.Find(code) == nullptr) == (b.Find(code) == nullptr));
        const Glyph* x = a.Find(code);
        const Glyph* y = b.Find(code);
        if (!x) continue;
        HV_FUZZ_CHECK(x->advance == y->advance && x->width == y->width && x->height == y->height);
        HV_FUZZ_CHECK(x->xOffset == y->xOffset && x->yOffset == y->yOffset && x->bits == y->bits);
    }
}

void Draw(const BitmapFont& font) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += char(c);
    gfx::Surface s(48, 24, gfx::kWhite);
    const gfx::Rect rects[] = {{2, 3, 40, 20}, {-30000, -30000, -29000, -29000}, {0, 0, 48, 24}};
    const unsigned formats[] = {0x00, 0x25, 0x26, 0x28, 0x20 | gfx::kTextNoClip};
    const int spacings[] = {0, 3, -gfx::kMaxFontMetric};
    for (const gfx::Rect& r : rects)
        for (unsigned f : formats)
            for (int extra : spacings) gfx::DrawText(s, font, all, r, 0x102030, f, extra);
    HV_FUZZ_CHECK(gfx::MeasureText(font, all, gfx::kMaxFontMetric) <= gfx::kMaxTextExtent);
    gfx::DrawTextAt(s, font, all, {-5, 30}, 0x405060, 1, s.bounds());
}

void Run(Input in) {
    const std::string_view text(reinterpret_cast<const char*>(in.data()), in.size());
    BitmapFont font;
    if (!font.LoadBdf(text)) return;
    CheckFont(font);
    BitmapFont again;
    std::string error;
    HV_FUZZ_CHECK(again.LoadBdf(font.ToBdf(), &error));
    CheckSame(font, again);
    Draw(font);
}

std::string Outcome(Input in) {
    const std::string_view text(reinterpret_cast<const char*>(in.data()), in.size());
    BitmapFont font;
    std::string error;
    if (!font.LoadBdf(text, &error)) return "rejected: " + error;
    int glyphs = 0, inked = 0;
    for (int c = 0; c < 256; ++c) {
        if (!font.HasGlyph(uint8_t(c))) continue;
        ++glyphs;
        for (uint8_t bit : font.glyph(uint8_t(c)).bits) inked += bit;
    }
    return "font \"" + font.face() + "\", ascent " + std::to_string(font.ascent()) + ", descent " +
           std::to_string(font.descent()) + ", " + std::to_string(glyphs) + " glyphs, " + std::to_string(inked) +
           " pixels of ink";
}

}  // namespace
}  // namespace harmovel::fuzz

HV_FUZZ_TARGET("bdf", harmovel::fuzz::Run, harmovel::fuzz::Outcome);
