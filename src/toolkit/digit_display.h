#pragma once
// An LED-style number read-out: the value as a right-aligned integer, optionally over a row
// of dim eights.
#include <cstdint>
#include <string>

#include "gfx/geometry.h"
#include "toolkit/control.h"

namespace harmovel {

// The look of a digit display, given once at set-up by name.
struct DigitStyle {
    std::string face;
    int32_t pointSize = 0;  // tenths of a point
    int32_t digits = 0;     // field width, also the number of ghost digits
    int32_t charExtra = 0;
    bool spacePad = false;                    // blanks on the left, else zeros
    gfx::Colour background = gfx::kNoColour;  // kNoColour: no fill
    gfx::Colour textColour = gfx::kWhite;
    gfx::Colour ghostColour = gfx::kNoColour;  // kNoColour: no ghost digits
};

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
                       const DigitStyle& style, int32_t controlTag);

    // The text drawn for the value (truncated towards zero, padded to `digits`).
    std::string ValueText() const;
    // The ghost text: the first `digits` of "888888888".
    std::string GhostText() const;
};

}  // namespace harmovel
