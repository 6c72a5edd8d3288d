/*
 * Holds what the widgets of a page share: the owner page, a picture, a value with its range, and
 * the tag. Repaints and reports go through the owner and are dropped when there is none, so a
 * control needs Create before it can show or report anything. Apart from Preset, which writes the
 * value silently, value changes end in StoreValue, which stores first and then repaints and
 * reports. An owner that reads the control during a report therefore sees the new value.
 */
#include "toolkit/control.h"

#include "gfx/draw.h"

#include "toolkit/masked_bitmap.h"
#include "toolkit/panel.h"

namespace harmovel {

void CControl::Invalidate() {
    if (owner) owner->InvalidateRect(rect);
}

// The new key is stored before the owner is told, so the owner can order its children by it.
void CControl::SetZ(int32_t stackKey) {
    if (stackKey == z) return;
    z = stackKey;
    NotifyZChanged();
    if (owner) owner->InvalidateRect(rect);
}

// Leaves value, range and step as they are, and does not put the control on the page; Show or
// Attach does that.
void CControl::Create(CPanel* ownerPage, CMaskedBitmap* picture, const gfx::Rect& r,
                      int32_t stackKey, int32_t controlTag) {
    CWidget::Create(r, stackKey);
    owner = ownerPage;
    image = picture;
    tag = controlTag;
}

void CControl::InvalidateRect(const gfx::Rect& r) {
    if (owner) owner->InvalidateRect(r);
}

float CControl::Clamp(float v) const {
    if (v > max) v = max;
    if (v < min) v = min;
    return v;
}

void CControl::Preset(float v) { value = Clamp(v); }

// The range goes in first because the value is clamped against it: with the default 0 to 100 still
// in place, Preset(150, 0, 200) would end at 100.
void CControl::Preset(float v, float minimum, float maximum) {
    min = minimum;
    max = maximum;
    Preset(v);
}

// Does not clamp; callers pass a value already within the range.
void CControl::StoreValue(float v) {
    value = v;
    Invalidate();
    NotifyChanged();
}

void CControl::SetValueForce(float v) { StoreValue(Clamp(v)); }

void CControl::SetImage(CMaskedBitmap* picture) { image = picture; }

// Clamps before comparing, so at a maximum of 100 and a value of 100, SetValue(150) returns false
// and reports nothing.
bool CControl::SetValue(float v) {
    v = Clamp(v);
    if (v == value) return false;
    StoreValue(v);
    return true;
}

// The bound is stored first so that SetValue clamps against it: a value of 80 with SetMax(50)
// becomes 50 and is reported. A value still within the bound is neither changed nor reported.
void CControl::SetMax(float v) {
    max = v;
    if (value > v) SetValue(v);
}

void CControl::SetMin(float v) {
    min = v;
    if (value < v) SetValue(v);
}

void CControl::SetStep(float v) { step = v; }
void CControl::SetTag(int32_t t) { tag = t; }
float CControl::GetValue() const { return value; }
float CControl::GetMax() const { return max; }
float CControl::GetMin() const { return min; }
float CControl::GetStep() const { return step; }
int32_t CControl::GetTag() const { return tag; }

void CControl::Show() {
    if (owner && owner->AddChild(this)) owner->InvalidateRect(rect);
    shown = true;
}

void CControl::Attach() {
    if (owner) owner->AddChild(this);
    shown = true;
}

// The repaint is asked for after the removal, when the control is already off the owner's list.
void CControl::Hide() {
    if (owner && owner->RemoveChild(this)) owner->InvalidateRect(rect);
    shown = false;
}

void CControl::NotifyZChanged() {
    if (owner) owner->OnChildZChanged(this);
}
void CControl::RequestFocus() {
    if (owner) owner->OnChildFocus(this);
}
// From here on the reports carry the tag instead of the pointer, so controls on one page need
// different tags if the page is to tell them apart.
void CControl::NotifyClicked() {
    if (owner) owner->OnChildClicked(tag);
}
void CControl::NotifyChanged() {
    if (owner) owner->OnChildChanged(tag);
}
void CControl::NotifyHover(unsigned flags, int x, int y) {
    if (owner) owner->OnChildHover(tag, flags, x, y);
}
void CControl::NotifyLButtonDown(unsigned flags, int x, int y) {
    if (owner) owner->OnChildLButtonDown(tag, flags, x, y);
}
void CControl::NotifyLButtonUp(unsigned flags, int x, int y) {
    if (owner) owner->OnChildLButtonUp(tag, flags, x, y);
}
void CControl::NotifyDblClk(unsigned flags, int x, int y) {
    if (owner) owner->OnChildDblClk(tag, flags, x, y);
}
// Both right-button reports go to the same owner operation: the context menus open on either.
void CControl::NotifyRButtonDown(unsigned flags, int x, int y) {
    if (owner) owner->OnChildRButton(tag, flags, x, y);
}
void CControl::NotifyRButtonUp(unsigned flags, int x, int y) {
    if (owner) owner->OnChildRButton(tag, flags, x, y);
}

platform::Host* CControl::GetHost() const { return owner ? owner->GetHost() : nullptr; }

// Adds the control's offset in the page and the page's own offset: local x 5 in a control at 10 on
// a page at 200 gives 215. Without an owner the result stays relative to the page.
gfx::Point CControl::ClientPoint(int x, int y) const {
    int dx = rect.left + x;
    int dy = rect.top + y;
    if (owner) {
        dx += owner->GetLeft();
        dy += owner->GetTop();
    }
    return {dx, dy};
}

void CControl::HoverReport(unsigned flags, int x, int y) {
    if (enabled) NotifyHover(flags, x, y);
}

void CControl::PressMark() { pressed = true; }

void CControl::ClickReport() {
    if (enabled) NotifyClicked();
}

void CControl::FocusRequest() {
    focused = true;
    RequestFocus();
}

void CControl::NotifyCommit() {
    if (enabled && owner) owner->OnChildCommit(tag);
}

// Without a picture the control gets an empty rectangle at (x, y).
void CControl::SetupFromImage(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y,
                              int32_t stackKey, int32_t controlTag) {
    const int w = picture ? picture->GetFrameWidth() : 0;
    const int h = picture ? picture->GetFrameHeight() : 0;
    Create(ownerPage, picture, gfx::RectOfSize(x, y, w, h), stackKey, controlTag);
}

void CControl::SetMark(gfx::Colour colour) {
    if (mark == colour) return;
    mark = colour;
    Invalidate();
}

// The four strips lie inside the control's rectangle, so invalidating that rectangle also repaints
// the frame. With left 10 and right 50 the side strips cover 10 to 12 and 48 to 50. Anything drawn
// after them would cover the frame.
void CControl::DrawMark(gfx::Surface& surface) const {
    if (mark == gfx::kNoColour) return;
    const gfx::Rect& r = rect;
    for (const gfx::Rect& edge : {gfx::Rect{r.left, r.top, r.right, r.top + kMarkWidth},
                                  gfx::Rect{r.left, r.bottom - kMarkWidth, r.right, r.bottom},
                                  gfx::Rect{r.left, r.top, r.left + kMarkWidth, r.bottom},
                                  gfx::Rect{r.right - kMarkWidth, r.top, r.right, r.bottom}})
        gfx::FillRect(surface, edge, mark);
}

}  // namespace harmovel
