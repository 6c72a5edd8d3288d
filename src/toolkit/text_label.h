#pragma once
// A static text in a rectangle, in one of the program's bitmap fonts. It raises hover reports
// only.
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/control.h"
#include "toolkit/text_style.h"

namespace harmovel {

class CTextLabel : public CControl {
  public:
    std::string face;
    int32_t pointSize = 0;  // tenths of a point
    int32_t charExtra = 0;
    uint32_t format = 0;  // the platform's text format flags (0x24, 0x25, ...)
    gfx::Colour background = gfx::kNoColour;
    gfx::Colour textColour = gfx::kBlack;

    // Repaints the whole rectangle, whatever the clip.
    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void OnMouseMove(unsigned flags, int x, int y) override;

    virtual void Setup(CPanel* ownerPage, const gfx::Rect& r, int32_t stackKey,
                       const TextStyle& style, int32_t controlTag);
    // Repaints even when the text is the one shown; callers that want to spare the repaint
    // compare first.
    virtual void SetText(std::string newText);
    virtual std::string GetText() const;
    // The text at no extra spacing, or at `tighterSpacing` when it would not fit the label
    // less `margin` pixels on either side, so that a long text stays whole. Repaints only
    // when the text or its spacing changes.
    void SetFittedText(std::string_view newText, int32_t tighterSpacing, int margin);

  protected:
    std::string text;
};

}  // namespace harmovel
