#pragma once
// A control that only shows its bitmap: the whole sheet (not a frame), its top-left corner at
// the widget's, cut to the widget. Swapping the bitmap takes SetImage and a repaint.
#include <cstdint>

#include "toolkit/control.h"

namespace harmovel {

class CPicture : public CControl {
  public:
    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void Create(CPanel* ownerPage, CMaskedBitmap* picture, const gfx::Rect& r, int32_t stackKey,
                int32_t controlTag) override;
};

}  // namespace harmovel
