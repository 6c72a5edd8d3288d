#pragma once
// An on/off switch drawn from three frames: 1 off, 2 on, 3 while pressed. A click flips the
// value (a value-changed report) and then reports the click; it never commits.
#include <cstdint>

#include "toolkit/control.h"

namespace harmovel {

class CToggleButton : public CControl {
  public:
    CToggleButton();

    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void SetFocus() override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnClick() override;

    virtual void Setup(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y, int32_t stackKey,
                       int32_t controlTag);

    // 3 while pressed, else 1 off / 2 on.
    int FrameToDraw() const;
};

}  // namespace harmovel
