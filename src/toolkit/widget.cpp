#include "toolkit/widget.h"

namespace harmovel {

void CWidget::Create(const gfx::Rect& r, int32_t stackKey) {
    rect = r;
    z = stackKey;
}

bool CWidget::HitTest(int x, int y) const { return rect.Contains(x, y); }

void CWidget::Draw(gfx::Surface& /*surface*/, const gfx::Rect& /*clip*/) {}

// A bare widget has nobody to repaint it.
void CWidget::Invalidate() {}

void CWidget::Enable() { enabled = true; }
void CWidget::Disable() {
    CancelPress();
    enabled = false;
}

void CWidget::CancelPress() {
    if (!pressed) return;
    pressed = false;
    Invalidate();
}

void CWidget::MoveTo(int x, int y) { rect = gfx::RectOfSize(x, y, rect.width(), rect.height()); }

void CWidget::SetZ(int32_t stackKey) { z = stackKey; }

int CWidget::GetLeft() const { return rect.left; }
int CWidget::GetTop() const { return rect.top; }
int CWidget::GetZ() const { return z; }
int CWidget::GetWidth() const { return rect.width(); }
int CWidget::GetHeight() const { return rect.height(); }
gfx::Rect CWidget::GetRect() const { return rect; }

void CWidget::SetFocus() { focused = true; }
void CWidget::KillFocus() { focused = false; }

void CWidget::OnMouseMove(unsigned /*flags*/, int /*x*/, int /*y*/) {}
void CWidget::OnLButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) { pressed = true; }
void CWidget::OnLButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) { pressed = false; }
void CWidget::OnLButtonDblClk(unsigned /*flags*/, int /*x*/, int /*y*/) {}
void CWidget::OnRButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) {}
void CWidget::OnRButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {}
void CWidget::OnClick() {}
void CWidget::OnKeyDown(unsigned /*key*/, unsigned /*repeat*/, unsigned /*flags*/) {}
void CWidget::OnChar(unsigned /*character*/, unsigned /*repeat*/, unsigned /*flags*/) {}

}  // namespace harmovel
