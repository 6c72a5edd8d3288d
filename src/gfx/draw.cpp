/*
 * Shapes are broken down into clipped writes: FillRect fills row by row, and SetPixel takes the
 * single dots of a one-pixel line. Rectangle is built from FillRect calls, while Polyline runs
 * Line for each segment and Line stamps Plot at each step. The results are or-ed together on the
 * way up, so true means that some pixel landed inside the clip.
 */
#include "gfx/draw.h"

#include <algorithm>
#include <cstdlib>

namespace harmovel::gfx {

bool FillRect(Surface& surface, const Rect& rect, Colour colour) {
    if (colour == kNoColour) return false;
    const Rect r = Intersect(rect, surface.clip());
    if (r.empty()) return false;
    const uint32_t value = colour & kPixelMask;
    for (int y = r.top; y < r.bottom; ++y) std::fill_n(surface.Row(y) + r.left, r.width(), value);
    return true;
}

bool Rectangle(Surface& surface, const Rect& rect, const Pen& pen, Colour fill) {
    const Rect r = rect.Normalized();
    if (r.empty()) return false;
    bool drawn = FillRect(surface, r, fill);
    if (pen.colour == kNoColour) return drawn;
    const int w = std::max(pen.width, 1);
    // When opposite edges meet or overlap, the pen covers the whole rectangle: width 3 on a
    // rectangle 6 wide leaves no interior, since 2 * 3 >= 6.
    if (2 * w >= r.width() || 2 * w >= r.height()) return FillRect(surface, r, pen.colour) || drawn;
    drawn |= FillRect(surface, {r.left, r.top, r.right, r.top + w}, pen.colour);
    drawn |= FillRect(surface, {r.left, r.bottom - w, r.right, r.bottom}, pen.colour);
    // The side bars leave out the corners, which the top and bottom bars already cover.
    drawn |= FillRect(surface, {r.left, r.top + w, r.left + w, r.bottom - w}, pen.colour);
    drawn |= FillRect(surface, {r.right - w, r.top + w, r.right, r.bottom - w}, pen.colour);
    return drawn;
}

namespace {

bool Plot(Surface& surface, int x, int y, Colour colour, int width) {
    if (width <= 1) return surface.SetPixel(x, y, colour);
    // An even width leans left and up: width 2 at x = 10 covers 9 and 10, width 3 covers 9 to 11.
    const int x0 = x - width / 2;
    const int y0 = y - width / 2;
    return FillRect(surface, {x0, y0, x0 + width, y0 + width}, colour);
}

}  // namespace

bool Line(Surface& surface, Point from, Point to, const Pen& pen) {
    if (pen.colour == kNoColour) return false;
    const int width = std::max(pen.width, 1);
    // Lines far outside the surface are not walked pixel by pixel.
    const Rect& clip = surface.clip();
    const int reach = width;
    if (std::max(from.x, to.x) < clip.left - reach ||
        std::min(from.x, to.x) >= clip.right + reach || std::max(from.y, to.y) < clip.top - reach ||
        std::min(from.y, to.y) >= clip.bottom + reach)
        return false;
    long long x = from.x, y = from.y;
    const long long dx = std::llabs(static_cast<long long>(to.x) - from.x);
    const long long dy = -std::llabs(static_cast<long long>(to.y) - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    // dy is held negative, so err weighs both axes in one sum. For (0,0)-(4,2) it starts at 4 - 2
    // = 2: e2 = 4 steps x alone, as 4 < 4 fails, and the next e2 = 0 steps both.
    long long err = dx + dy;
    bool drawn = false;
    // Strict comparisons break ties towards the major axis, as the midpoint form does:
    // (0,0)-(4,2) takes (0,0) (1,0) (2,1) (3,1).
    while (x != to.x || y != to.y) {
        drawn |= Plot(surface, int(x), int(y), pen.colour, width);
        const long long e2 = 2 * err;
        if (e2 > dy) {
            err += dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    return drawn;
}

bool Polyline(Surface& surface, std::span<const Point> points, const Pen& pen) {
    bool drawn = false;
    for (size_t i = 1; i < points.size(); ++i)
        drawn |= Line(surface, points[i - 1], points[i], pen);
    return drawn;
}

}  // namespace harmovel::gfx
