/*
 * Keeps the picture in step with the mouse: press and release set or clear `pressed` and ask for a
 * repaint, and Draw picks the frame from that flag alone. Both are ignored while the button is
 * disabled.
 */
#include "toolkit/push_button.h"

#include "toolkit/frame_part.h"

namespace harmovel {

void CPushButton::Setup(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y, int32_t stackKey,
                        int32_t controlTag) {
    SetupFromImage(ownerPage, picture, x, y, stackKey, controlTag);
}

void CPushButton::Draw(gfx::Surface& surface, const gfx::Rect& clip) {
    paint::DrawFrameUnderClip(image, surface, pressed ? 2 : 1, rect, clip);
}

void CPushButton::SetFocus() { FocusRequest(); }

// Needs no repaint, because neither frame shows the focus.
void CPushButton::KillFocus() { focused = false; }

void CPushButton::OnMouseMove(unsigned flags, int x, int y) { HoverReport(flags, x, y); }

void CPushButton::OnLButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) {
    if (!enabled) return;
    pressed = true;
    Invalidate();
}

void CPushButton::OnLButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {
    if (!enabled) return;
    pressed = false;
    Invalidate();
}

void CPushButton::OnClick() { ClickReport(); }

}  // namespace harmovel
