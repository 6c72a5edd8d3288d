#pragma once
// A vertical slider: the knob picture is dragged along the control, top = max, bottom = min.
// The track is part of the page background. A drag raises value-changed then commit for every
// pixel step; a value set by program code raises value-changed only.
#include <cstdint>

#include "toolkit/control.h"

namespace harmovel {

class CFader : public CControl {
  public:
    int32_t knobPos = 0;      // control top to knob top: 0 at max, Travel() at min
    int32_t knobHeight = 0;   // one frame of the knob picture
    int32_t dragAnchor = -1;  // pointer y where the current drag step started
    float scale = 0.0f;       // value units per pixel

    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    bool SetValue(float v) override;
    void SetMax(float v) override;
    void SetMin(float v) override;
    void SetFocus() override;
    void KillFocus() override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;

    virtual void Setup(CPanel* ownerPage, CMaskedBitmap* knobPicture, const gfx::Rect& r,
                       int32_t stackKey, int32_t controlTag);
    // On the knob: strictly between its top and bottom rows; x is not tested.
    virtual bool HitKnob(int x, int y) const;
    using CControl::NotifyCommit;

    // Pixels the knob can move: the control's height less the knob's.
    int Travel() const { return GetHeight() - knobHeight; }

  private:
    void UpdateScale();
    int KnobPosFor(float v) const;
};

}  // namespace harmovel
