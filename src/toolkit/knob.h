#pragma once
// A rotary knob drawn from a sheet of rotation frames. The user drags around its centre
// through 270 degrees: down-left is the minimum, straight up the middle, down-right the
// maximum. Values are quantised to the step; a drag commits, a value set by program does not.
#include <cstdint>

#include "gfx/geometry.h"
#include "toolkit/control.h"

namespace harmovel {

class CKnob : public CControl {
  public:
    int32_t lastFrame = -1;     // frame drawn last; -1 before the first drawing
    gfx::Point centreOffset{};  // moves the point the pointer angle is measured around
    int32_t radius = 0;         // of the circular hit area

    bool HitTest(int x, int y) const override;
    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void SetFocus() override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    // Reported to the page: a right click may open a menu for the value.
    void OnRButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void SetValueForce(float v) override;
    bool SetValue(float v) override;

    virtual void Setup(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y, int32_t stackKey,
                       int32_t hitRadius, gfx::Point offset, int32_t controlTag);

    // min + step * trunc((v - min) / step); a step of 0 or less leaves v as it is.
    float Quantise(float v) const;
    // The frame the current value shows: 1 at min (and for an empty range), the last at max.
    int FrameForValue() const;
    // The value a pointer at (x, y), local to the knob, points to (unclamped).
    float ValueAtPoint(int x, int y) const;
};

}  // namespace harmovel
