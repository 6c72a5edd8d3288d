#pragma once
// A thin horizontal bar, drawn as two filled rectangles: the whole bar, and the lit span
// between the zero point (`origin`) and the value's column (`position`). The user drags along
// it; the value follows the pointer's column unquantised.
#include <cstdint>

#include "gfx/geometry.h"
#include "toolkit/control.h"

namespace harmovel {

class CLevelBar : public CControl {
  public:
    gfx::Colour backColour = gfx::kNoColour;
    gfx::Colour barColour = gfx::kNoColour;
    int32_t position = 0;        // column (0 = left edge) that shows the value
    int32_t origin = 0;          // column of the zero point
    float unitsPerPixel = 0.0f;  // (max - min) / (width - 1)

    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void SetFocus() override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    bool SetValue(float v) override;
    void SetMax(float v) override;
    void SetMin(float v) override;

    virtual void Setup(CPanel* ownerPage, const gfx::Rect& r, int32_t stackKey, gfx::Colour back,
                       gfx::Colour bar, int32_t controlTag);
    virtual void SetOrigin(float v);

    // The lit columns, local to the bar, right edge exclusive.
    int LitFrom() const;
    int LitTo() const;

  private:
    float UnitsPerPixelFor(float lo, float hi) const;
    int ColumnFor(float v) const;
};

}  // namespace harmovel
