/*
 * Text is laid out by walking a pen along each line, adding a glyph's advance and the extra
 * spacing for each byte. MeasureLine and DrawLine share that step through Advance, so a start
 * computed from a measured width fits what is drawn. DrawText picks the start of each line, and
 * DrawLine hands the glyphs to DrawGlyph, which cuts them to the clip. Positions stay in 64 bits
 * until Extent narrows a result for the caller.
 */
#include "gfx/text.h"

#include <algorithm>
#include <cstdint>

namespace harmovel::gfx {
namespace {

// Pen positions are summed in 64 bits, where a line of any length cannot overflow, and brought
// back within the text extent where they leave this file.
int Extent(int64_t v) { return int(std::clamp<int64_t>(v, -kMaxTextExtent, kMaxTextExtent)); }

int64_t Advance(const Glyph* g, int extraSpacing) { return int64_t(g ? g->advance : 0) + extraSpacing; }

void DrawGlyph(Surface& surface, const BitmapFont& font, const Glyph& g, int64_t penX,
               int64_t cellTop, uint32_t value, const Rect& clip) {
    const int64_t left = penX + g.xOffset;
    // The baseline is ascent() below the cell top, and yOffset lifts the glyph's bottom edge from
    // it: ascent 10, yOffset -2 and height 8 put the top row at cellTop + 4.
    const int64_t top = cellTop + font.ascent() - (g.yOffset + g.height);
    if (left >= clip.right || top >= clip.bottom || left + g.width <= clip.left ||
        top + g.height <= clip.top)
        return;
    // The glyph overlaps the clip, which lies inside the surface: every index below fits an int.
    const int y0 = int(std::max<int64_t>(0, clip.top - top));
    const int y1 = int(std::min<int64_t>(g.height, clip.bottom - top));
    const int x0 = int(std::max<int64_t>(0, clip.left - left));
    const int x1 = int(std::min<int64_t>(g.width, clip.right - left));
    for (int y = y0; y < y1; ++y) {
        const uint8_t* ink = g.bits.data() + size_t(y) * size_t(g.width);
        // The pointer already stands at column x0 of the glyph, which is why the loop writes at x
        // - x0.
        uint32_t* row = surface.Row(int(top + y)) + (left + x0);
        for (int x = x0; x < x1; ++x)
            if (ink[x]) row[x - x0] = value;
    }
}

int64_t MeasureLine(const BitmapFont& font, std::string_view text, int extraSpacing) {
    int64_t width = 0;
    for (char c : text) width += Advance(font.Find(uint8_t(c)), extraSpacing);
    return width;
}

int64_t DrawLine(Surface& surface, const BitmapFont& font, std::string_view text, int64_t x,
                 int64_t y, Colour colour, int extraSpacing, const Rect& clip) {
    const Rect box = Intersect(clip, surface.clip());
    const int64_t start = x;
    const uint32_t value = colour & kPixelMask;
    // A line that cannot show is still walked to its end, because the caller needs its advance.
    const bool visible = colour != kNoColour && !box.empty() && y < box.bottom &&
                         y + font.pixelHeight() > box.top;
    for (char c : text) {
        const Glyph* g = font.Find(uint8_t(c));
        if (g && visible) DrawGlyph(surface, font, *g, x, y, value, box);
        x += Advance(g, extraSpacing);
    }
    return x - start;
}

}  // namespace

int MeasureText(const BitmapFont& font, std::string_view text, int extraSpacing) {
    return Extent(MeasureLine(font, text, extraSpacing));
}

int DrawTextAt(Surface& surface, const BitmapFont& font, std::string_view text, Point origin,
               Colour colour, int extraSpacing, const Rect& clip) {
    return Extent(DrawLine(surface, font, text, origin.x, origin.y, colour, extraSpacing, clip));
}

int DrawText(Surface& surface, const BitmapFont& font, std::string_view text, const Rect& rect,
             Colour colour, unsigned format, int extraSpacing) {
    if (text.empty()) return 0;
    const Rect clip = (format & kTextNoClip) ? surface.clip() : rect;
    const int64_t lineHeight = font.pixelHeight();
    const int64_t left = rect.left, right = rect.right, top = rect.top, bottom = rect.bottom;

    auto placeX = [&](std::string_view line) {
        const int64_t width = MeasureLine(font, line, extraSpacing);
        // Centring wins when both flags are set. A line wider than the rectangle starts left of
        // it.
        if (format & kTextCenter) return (left + right - width) / 2;
        if (format & kTextRight) return right - width;
        return left;
    };

    if (format & kTextSingleLine) {
        int64_t y = top;
        // The two halves are rounded separately: in a height of 20 an 11-pixel line starts at 10 -
        // 5 = 5, where halving the difference would give 4.
        if (format & kTextVCenter)
            y = top + (bottom - top) / 2 - lineHeight / 2;
        else if (format & kTextBottom)
            y = bottom - lineHeight;
        DrawLine(surface, font, text, placeX(text), y, colour, extraSpacing, clip);
        return Extent(lineHeight);
    }

    int64_t y = top;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        // A carriage return before the feed is dropped, so it is neither measured nor drawn.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        DrawLine(surface, font, line, placeX(line), y, colour, extraSpacing, clip);
        y += lineHeight;
        // The test comes after drawing, so a text ending in a line feed counts one more, empty
        // line in the height.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return Extent(y - top);
}

}  // namespace harmovel::gfx
