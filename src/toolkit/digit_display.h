#pragma once
// An LED-style number read-out: the value as a right-aligned integer, optionally over a row
// of dim eights.
#include <cstdint>
#include <string>

#include "gfx/geometry.h"
#include "toolkit/control.h"

namespace harmovel {

class CDigitDisplay : public CControl {
  public:
    std::string face;
    int32_t pointSize = 0;  // tenths of a point
    int32_t digits = 0;     // field width, also the number of ghost digits
    int32_t charExtra = 0;
    bool spacePad = false;  // blanks on the left, else zeros
    gfx::Colour background = gfx::kNoColour;
    gfx::Colour textColour = gfx::kWhite;
    gfx::Colour ghostColour = gfx::kNoColour;

    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;

    virtual void Setup(CPanel* ownerPage, const gfx::Rect& r, int32_t stackKey,
                       std::string fontFace, int32_t size, int32_t fieldDigits, int32_t extra,
                       bool padWithSpaces, gfx::Colour fill, gfx::Colour text, gfx::Colour ghost,
                       int32_t controlTag);

    // The text drawn for the value (truncated towards zero, padded to `digits`).
    std::string ValueText() const;
    // The ghost text: the first `digits` of "888888888".
    std::string GhostText() const;
};

}  // namespace harmovel
