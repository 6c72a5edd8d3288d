#pragma once
// A strip of equal segments, one of them highlighted: `value` is the selected segment (1..N,
// 0 for none) and `max` the number of segments N. Frame 1 of the picture is the strip with
// nothing lit, frame 3 the strip with every segment lit; a press selects the segment under
// the pointer.
#include <cstdint>

#include "toolkit/control.h"

namespace harmovel {

class CSelectorStrip : public CControl {
  public:
    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;

    virtual void Setup(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y, int32_t stackKey,
                       int segments, int32_t controlTag);

    // Width of one segment in pixels; 0 without a picture or segments.
    int SegmentWidth() const;
};

}  // namespace harmovel
