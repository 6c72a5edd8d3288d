#pragma once
// Colours, points and rectangles as the drawing layer and the widgets use them.
#include <algorithm>
#include <cstdint>

namespace harmovel::gfx {

// 0x00BBGGRR, the way the organ editor's tables write colours.
using Colour = uint32_t;

// "No colour": a fill or pen of this colour draws nothing.
inline constexpr Colour kNoColour = 0x1000000;
// What a pixel read outside the surface answers.
inline constexpr Colour kInvalidColour = 0xFFFFFFFF;
// Pixels only ever hold the low 24 bits; the top byte stays 0.
inline constexpr Colour kPixelMask = 0x00FFFFFF;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;

constexpr Colour Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return Colour(r) | (Colour(g) << 8) | (Colour(b) << 16);
}
constexpr uint8_t RedOf(Colour c) { return uint8_t(c & 0xFF); }
constexpr uint8_t GreenOf(Colour c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t BlueOf(Colour c) { return uint8_t((c >> 16) & 0xFF); }

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// Right and bottom are exclusive, as in the platform's rectangles.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr Rect Offset(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    // Swaps the edges of a rectangle given the wrong way round.
    constexpr Rect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

constexpr Rect RectOfSize(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
}

// Empty results are returned as the all-zero rectangle so they compare equal.
constexpr Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r.empty() ? Rect{} : r;
}

constexpr bool Intersects(const Rect& a, const Rect& b) { return !Intersect(a, b).empty(); }

// The smallest rectangle holding both.
constexpr Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// What is left of `from` outside `hole`: at most four rectangles (the bands above and below,
// then the parts left and right between them), none of them empty.
struct RectPieces {
    Rect pieces[4];
    int count = 0;
    constexpr const Rect* begin() const { return pieces; }
    constexpr const Rect* end() const { return pieces + count; }
};
constexpr RectPieces Subtract(const Rect& from, const Rect& hole) {
    RectPieces out;
    const Rect h = Intersect(from, hole);
    auto add = [&out](const Rect& r) {
        if (!r.empty()) out.pieces[out.count++] = r;
    };
    if (h.empty()) {
        add(from);
        return out;
    }
    add({from.left, from.top, from.right, h.top});
    add({from.left, h.bottom, from.right, from.bottom});
    add({from.left, h.top, h.left, h.bottom});
    add({h.right, h.top, from.right, h.bottom});
    return out;
}

// Integer division rounding towards minus infinity (b > 0): positions left of an origin.
constexpr int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace harmovel::gfx
