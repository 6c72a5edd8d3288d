#pragma once
// One-bit bitmap fonts of one pixel size, for the character codes 0..255, read from and
// written as BDF (Glyph Bitmap Distribution Format) text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace harmovel::gfx {

// Every metric of a font lies within these bounds: far beyond any bitmap font, and small
// enough that measuring and placing text cannot overflow. A file or glyph beyond them is refused.
inline constexpr int kMaxFontMetric = 4096;  // |advance|, |offsets|, ascent, descent
inline constexpr int kMaxGlyphSide = 256;    // ink box width and height

// A glyph's ink box is placed like BDF's BBX: xOffset from the pen position to its left
// column, yOffset from the baseline up to its bottom row.
struct Glyph {
    int advance = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    std::vector<uint8_t> bits;  // width x height, top row first, 1 = ink

    bool Ink(int x, int y) const { return bits[size_t(y) * size_t(width) + size_t(x)] != 0; }
};

class BitmapFont {
  public:
    // Parses a BDF font; on failure leaves the font empty and says why in `error`.
    bool LoadBdf(std::string_view text, std::string* error = nullptr);
    std::string ToBdf() const;

    void SetFace(std::string face) { face_ = std::move(face); }
    // Both refuse (and change nothing) beyond the bounds above.
    bool SetMetrics(int ascent, int descent);
    bool SetGlyph(uint8_t code, Glyph glyph);
    void SetDefaultChar(int code) { defaultChar_ = code; }
    void SetCopyright(std::string text) { copyright_ = std::move(text); }
    // Written as COMMENT lines at the top of the BDF text (one per line of `text`).
    void SetComment(std::string text) { comment_ = std::move(text); }

    const std::string& face() const { return face_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int pixelHeight() const { return ascent_ + descent_; }
    const std::string& copyright() const { return copyright_; }

    bool HasGlyph(uint8_t code) const { return present_[code]; }
    // The glyph of `code`, or the default glyph for a code the font lacks, or nullptr.
    const Glyph* Find(uint8_t code) const;
    const Glyph& glyph(uint8_t code) const { return glyphs_[code]; }

  private:
    std::string face_;
    std::string copyright_;
    std::string comment_;
    int ascent_ = 0;
    int descent_ = 0;
    int defaultChar_ = -1;
    std::array<Glyph, 256> glyphs_{};
    std::array<bool, 256> present_{};
};

}  // namespace harmovel::gfx
