#pragma once
// Text drawing with the bitmap fonts, with the platform's format flags and the character
// extra spacing the widgets set.
#include <string_view>

#include "gfx/bitmap_font.h"
#include "gfx/geometry.h"
#include "gfx/surface.h"

namespace harmovel::gfx {

// Format flags, with the platform's values (0x24 and 0x25 are the widgets' usual two).
inline constexpr unsigned kTextLeft = 0x00;
inline constexpr unsigned kTextCenter = 0x01;
inline constexpr unsigned kTextRight = 0x02;
inline constexpr unsigned kTextTop = 0x00;
inline constexpr unsigned kTextVCenter = 0x04;
inline constexpr unsigned kTextBottom = 0x08;
inline constexpr unsigned kTextSingleLine = 0x20;
inline constexpr unsigned kTextNoClip = 0x100;

// Widths and heights of text are held within +-kMaxTextExtent, however long the text: a
// width past it is reported as the bound.
inline constexpr int kMaxTextExtent = 1 << 30;

// Width in pixels of one line: each character's advance plus `extraSpacing`, the last one
// included, as the platform measures with character extra spacing set. A code the font lacks
// counts as its default glyph.
int MeasureText(const BitmapFont& font, std::string_view text, int extraSpacing = 0);

// Draws Latin-1 text in `rect`. Horizontal placement by kTextCenter / kTextRight (left
// otherwise); with kTextSingleLine the line is placed vertically by kTextVCenter /
// kTextBottom, without it the text breaks at line feeds and runs down from the top.
// Clipped to `rect` unless kTextNoClip, always to the surface's clip; kNoColour draws
// nothing. '&' is drawn as it is: the organ's texts ("Left&Right") carry no mnemonics.
// Returns the height of the text in pixels.
int DrawText(Surface& surface, const BitmapFont& font, std::string_view text, const Rect& rect,
             Colour colour, unsigned format, int extraSpacing = 0);

// One line whose character cells start at `origin` (top-left), clipped to `clip` and the
// surface's clip. Returns the pen advance, MeasureText of the line.
int DrawTextAt(Surface& surface, const BitmapFont& font, std::string_view text, Point origin,
               Colour colour, int extraSpacing, const Rect& clip);

}  // namespace harmovel::gfx
