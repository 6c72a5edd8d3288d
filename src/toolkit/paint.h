#pragma once
// Drawing helpers several widgets share, so that a bevel or a lit segment looks the same in
// every widget.
#include <string_view>

#include "gfx/bitmap_font.h"
#include "gfx/geometry.h"
#include "gfx/surface.h"

namespace harmovel::paint {

// The point font a widget draws with (face name, tenths of a point); falls back to "Sans"
// when the face is unknown, and is nullptr only when no font is there at all.
const gfx::BitmapFont* WidgetFont(std::string_view face, int tenthsOfPoint);

// Fills `r` unless `colour` is kNoColour (the widgets' "no fill").
bool FillIfColour(gfx::Surface& surface, const gfx::Rect& r, gfx::Colour colour);

// Text in the widgets' point font, with the platform's format flags and extra spacing.
// Draws nothing for kNoColour or a missing font; returns the text's height.
int DrawWidgetText(gfx::Surface& surface, std::string_view face, int tenthsOfPoint,
                   std::string_view text, const gfx::Rect& r, gfx::Colour colour, unsigned format,
                   int charExtra = 0);

// The same text for a caption on a picture with a rim: while the line, as the format places
// it, ends at least `endInset` pixels inside `r`, exactly DrawWidgetText. A longer line is cut
// there and its last few pixels fade into what lies below, so a caption too long for its
// frame never ends in half a letter over the frame's edge.
int DrawWidgetTextCut(gfx::Surface& surface, std::string_view face, int tenthsOfPoint,
                      std::string_view text, const gfx::Rect& r, gfx::Colour colour, unsigned format,
                      int charExtra, int endInset);

// A one-pixel bevel: `light` on the top and left edges, `dark` on the bottom and right.
// Raised with a light top-left, sunk with the colours swapped.
void DrawBevel(gfx::Surface& surface, const gfx::Rect& r, gfx::Colour light, gfx::Colour dark);

// Engraved text: the text once in `shadow` one pixel down and right, then in `colour`.
int DrawEngravedText(gfx::Surface& surface, std::string_view face, int tenthsOfPoint,
                     std::string_view text, const gfx::Rect& r, gfx::Colour colour,
                     gfx::Colour shadow, unsigned format, int charExtra = 0);

// A lit segment: a filled bar with a one-pixel brighter core line along its middle row, as
// the LED-like bars show.
void DrawLitSegment(gfx::Surface& surface, const gfx::Rect& r, gfx::Colour colour,
                    gfx::Colour core);

}  // namespace harmovel::paint
