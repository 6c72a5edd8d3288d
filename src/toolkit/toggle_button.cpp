/*
 * Shows a two-state switch and turns mouse input into state changes and reports. Press and release
 * touch only the pressed flag; the value flips in OnClick, which follows a release inside the
 * widget. While disabled, these three handlers do nothing.
 */
#include "toolkit/toggle_button.h"

#include "toolkit/frame_part.h"

namespace harmovel {

CToggleButton::CToggleButton() { max = 1.0f; }

int CToggleButton::FrameToDraw() const {
    if (pressed) return 3;
    return static_cast<int>(value) + 1;
}

void CToggleButton::Draw(gfx::Surface& surface, const gfx::Rect& clip) {
    paint::DrawFrameUnderClip(image, surface, FrameToDraw(), rect, clip);
}

void CToggleButton::SetFocus() { FocusRequest(); }

void CToggleButton::OnMouseMove(unsigned flags, int x, int y) { HoverReport(flags, x, y); }

void CToggleButton::OnLButtonDown(unsigned flags, int x, int y) {
    if (!enabled) return;
    pressed = true;
    Invalidate();
    NotifyLButtonDown(flags, x, y);
}

void CToggleButton::OnLButtonUp(unsigned flags, int x, int y) {
    if (!enabled) return;
    pressed = false;
    Invalidate();
    NotifyLButtonUp(flags, x, y);
}

void CToggleButton::OnClick() {
    if (!enabled) return;
    // Any value other than 0 flips to 0. The flip precedes NotifyClicked, so a click handler reads
    // the new state.
    SetValue(value == 0.0f ? 1.0f : 0.0f);
    NotifyClicked();
}

void CToggleButton::Setup(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y, int32_t stackKey,
                          int32_t controlTag) {
    SetupFromImage(ownerPage, picture, x, y, stackKey, controlTag);
}

}  // namespace harmovel
