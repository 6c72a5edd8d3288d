#include "gfx/text.h"

namespace harmovel::gfx {
namespace {

void DrawGlyph(Surface& surface, const BitmapFont& font, const Glyph& g, int penX, int cellTop,
               uint32_t value, const Rect& clip) {
    const int left = penX + g.xOffset;
    const int top = cellTop + font.ascent() - (g.yOffset + g.height);
    if (left >= clip.right || top >= clip.bottom || left + g.width <= clip.left ||
        top + g.height <= clip.top)
        return;
    const int y0 = std::max(0, clip.top - top), y1 = std::min(g.height, clip.bottom - top);
    const int x0 = std::max(0, clip.left - left), x1 = std::min(g.width, clip.right - left);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* ink = g.bits.data() + size_t(y) * size_t(g.width);
        uint32_t* row = surface.Row(top + y) + left;
        for (int x = x0; x < x1; ++x)
            if (ink[x]) row[x] = value;
    }
}

}  // namespace

int MeasureText(const BitmapFont& font, std::string_view text, int extraSpacing) {
    int width = 0;
    for (char c : text) {
        const Glyph* g = font.Find(uint8_t(c));
        width += (g ? g->advance : 0) + extraSpacing;
    }
    return width;
}

int DrawTextAt(Surface& surface, const BitmapFont& font, std::string_view text, Point origin,
               Colour colour, int extraSpacing, const Rect& clip) {
    const Rect box = Intersect(clip, surface.clip());
    int x = origin.x;
    const uint32_t value = colour & kPixelMask;
    const bool visible = colour != kNoColour && !box.empty() && origin.y < box.bottom &&
                         origin.y + font.pixelHeight() > box.top;
    for (char c : text) {
        const Glyph* g = font.Find(uint8_t(c));
        if (g && visible) DrawGlyph(surface, font, *g, x, origin.y, value, box);
        x += (g ? g->advance : 0) + extraSpacing;
    }
    return x - origin.x;
}

int DrawText(Surface& surface, const BitmapFont& font, std::string_view text, const Rect& rect,
             Colour colour, unsigned format, int extraSpacing) {
    if (text.empty()) return 0;
    const Rect clip = (format & kTextNoClip) ? surface.clip() : rect;
    const int lineHeight = font.pixelHeight();

    auto placeX = [&](std::string_view line) {
        const int width = MeasureText(font, line, extraSpacing);
        if (format & kTextCenter) return (rect.left + rect.right - width) / 2;
        if (format & kTextRight) return rect.right - width;
        return rect.left;
    };

    if (format & kTextSingleLine) {
        int y = rect.top;
        if (format & kTextVCenter)
            y = rect.top + rect.height() / 2 - lineHeight / 2;
        else if (format & kTextBottom)
            y = rect.bottom - lineHeight;
        DrawTextAt(surface, font, text, {placeX(text), y}, colour, extraSpacing, clip);
        return lineHeight;
    }

    int y = rect.top;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        DrawTextAt(surface, font, line, {placeX(line), y}, colour, extraSpacing, clip);
        y += lineHeight;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return y - rect.top;
}

}  // namespace harmovel::gfx
