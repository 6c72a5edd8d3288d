#pragma once
// The look of a text control (a label, a tab's caption), given once at set-up by name:
// which of the program's bitmap fonts, at which size and spacing, aligned how, in which colours.
#include <cstdint>
#include <string>

#include "gfx/geometry.h"

namespace harmovel {

struct TextStyle {
    std::string face;
    int32_t pointSize = 0;                    // tenths of a point
    int32_t charExtra = 0;                    // extra pixels between characters
    uint32_t format = 0;                      // the platform's text format flags (0x24, 0x25, ...)
    gfx::Colour background = gfx::kNoColour;  // kNoColour: no fill
    gfx::Colour textColour = gfx::kBlack;
};

// Puts a style into the fields of a text control that keeps them under these names.
template <class TextControl>
void TakeTextStyle(TextControl& control, const TextStyle& style) {
    control.face = style.face;
    control.pointSize = style.pointSize;
    control.charExtra = style.charExtra;
    control.format = style.format;
    control.background = style.background;
    control.textColour = style.textColour;
}

}  // namespace harmovel
