#pragma once
// Solid fills, pens, rectangles, lines and polylines, all clipped to the surface's clip.
#include <span>

#include "gfx/geometry.h"
#include "gfx/surface.h"

namespace harmovel::gfx {

// A solid pen. Width 0 or less draws as 1, like the platform's cosmetic pen; kNoColour is
// the null pen.
struct Pen {
    Colour colour = kBlack;
    int width = 1;
};

// Fills the rectangle (right and bottom exclusive); an empty or inverted rectangle and
// kNoColour fill nothing. True when a pixel was written.
bool FillRect(Surface& surface, const Rect& rect, Colour colour);

// Outline with `pen` and interior with `fill`, either of which may be kNoColour. The edges may
// come in either order (a bar that hangs below its zero line is drawn the same way). The
// outline lies inside the rectangle, `pen.width` pixels thick, so a pen never reaches beyond
// right - 1 and bottom - 1.
bool Rectangle(Surface& surface, const Rect& rect, const Pen& pen, Colour fill);

// Bresenham line from `from` towards `to`; the last point is not drawn, so joined lines
// touch each pixel once. A wider pen stamps a square centred on each point.
bool Line(Surface& surface, Point from, Point to, const Pen& pen);

// Lines through the points in order; only the very last point is left out.
bool Polyline(Surface& surface, std::span<const Point> points, const Pen& pen);

}  // namespace harmovel::gfx
