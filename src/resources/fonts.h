#pragma once
// The program's three bitmap fonts, carried in the program and addressed by face name:
// "KYL13" (proportional, 13 pixels high), "Sans" (proportional, 12 pixels high) and "EFX812"
// (fixed cells of 8 x 12 pixels), each with the codes 30..255.
//
// KYL13 is also the editor's symbol font: its codes 0xBA..0xC6 draw the windchest symbols
// (pipes on a windchest), not the Latin-1 characters º » ¼ ½ ¾ ¿ À Á Â Ã Ä Å Æ. EFX812, the
// status line's face, draws them too, so the status line names a voice's windchest with the
// symbols, and a voice name holding such a code shows it as the header does. Text that must
// keep those letters is drawn in "Sans".
#include <string_view>

#include "gfx/bitmap_font.h"
#include "gfx/font_registry.h"

namespace harmovel::resources {

inline constexpr std::string_view kFaceKyl13 = "KYL13";
inline constexpr std::string_view kFaceSans = "Sans";
inline constexpr std::string_view kFaceEfx812 = "EFX812";

// Parses the embedded fonts on first use; true when all three faces are there. The window
// checks this at start-up where the platform would register its font file.
bool RegisterFonts();

// The registry of the embedded fonts (empty if they could not be read).
const gfx::FontRegistry& Fonts();

// The face by name (without regard to case), or nullptr.
const gfx::BitmapFont* FindFont(std::string_view face);

// The font a widget gets for (face, size in tenths of a point): every face has one pixel
// size, which any requested size picks, as the platform does with a bitmap font.
const gfx::BitmapFont* PointFont(std::string_view face, int tenthsOfPoint);

}  // namespace harmovel::resources
