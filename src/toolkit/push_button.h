#pragma once
// A two-state picture button: frame 1 released, frame 2 while pressed. Reports clicks only;
// its value is not used.
#include <cstdint>

#include "toolkit/control.h"

namespace harmovel {

class CPushButton : public CControl {
  public:
    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void SetFocus() override;
    void KillFocus() override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnClick() override;

    virtual void Setup(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y, int32_t stackKey,
                       int32_t controlTag);
};

}  // namespace harmovel
