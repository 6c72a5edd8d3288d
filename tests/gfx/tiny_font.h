#pragma once
// A small hand-written BDF font for the text tests: 4 rows above the baseline, 1 below.
//   'A' advance 4, a 3 x 4 box on the baseline     'B' advance 3, a 2 x 5 bar into the descent
//   ' ' advance 2, no ink                          0x7F advance 3, the default glyph (2 x 2)
#include <gtest/gtest.h>

#include "gfx/bitmap_font.h"

namespace harmovel::gfx::testing {

inline constexpr const char* kTinyBdf = R"(STARTFONT 2.1
COMMENT test font
FONT -Test-Tiny-Medium-R-Normal--5-50-72-72-P-30-ISO8859-1
SIZE 5 72 72
FONTBOUNDINGBOX 3 5 0 -1
STARTPROPERTIES 4
FAMILY_NAME "Tiny"
FONT_ASCENT 4
FONT_DESCENT 1
DEFAULT_CHAR 127
ENDPROPERTIES
CHARS 4
STARTCHAR space
ENCODING 32
SWIDTH 400 0
DWIDTH 2 0
BBX 0 0 0 0
BITMAP
ENDCHAR
STARTCHAR A
ENCODING 65
SWIDTH 800 0
DWIDTH 4 0
BBX 3 4 0 0
BITMAP
E0
A0
E0
A0
ENDCHAR
STARTCHAR B
ENCODING 66
SWIDTH 600 0
DWIDTH 3 0
BBX 2 5 0 -1
BITMAP
C0
C0
C0
C0
C0
ENDCHAR
STARTCHAR box
ENCODING 127
SWIDTH 600 0
DWIDTH 3 0
BBX 2 2 0 0
BITMAP
C0
C0
ENDCHAR
ENDFONT
)";

inline BitmapFont TinyFont() {
    BitmapFont font;
    std::string error;
    EXPECT_TRUE(font.LoadBdf(kTinyBdf, &error)) << error;
    return font;
}

}  // namespace harmovel::gfx::testing
