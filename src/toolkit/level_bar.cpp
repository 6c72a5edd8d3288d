/*
 * Keeps a column and a value in step in both directions: a drag fixes the column and derives the
 * value from it, while a value set by code is clamped, stored and turned into a column. Both paths
 * share unitsPerPixel, so the range setters recompute it before they touch the value. Painting
 * needs just the two columns and the colours.
 */
#include "toolkit/level_bar.h"

#include <algorithm>

#include "platform/host.h"
#include "toolkit/paint.h"

namespace harmovel {

float CLevelBar::UnitsPerPixelFor(float lo, float hi) const {
    // A bar one column wide (or none) has a single position; keep the division defined.
    const int columns = std::max(GetWidth() - 1, 1);
    // The first and last columns stand for lo and hi themselves, hence width less one: 0 to 100
    // over 101 columns is 1 per column.
    return (hi - lo) / static_cast<float>(columns);
}

int CLevelBar::ColumnFor(float v) const {
    if (unitsPerPixel == 0.0f) return 0;
    return static_cast<int>((v - min) / unitsPerPixel + 0.5f);
}

// The span takes in the zero column: position 7 with origin 3 lights 3 to 7, position 1 lights 2
// and 3, and equal columns light one.
int CLevelBar::LitFrom() const { return position >= origin ? origin : position + 1; }
int CLevelBar::LitTo() const { return (position >= origin ? position : origin) + 1; }

void CLevelBar::Draw(gfx::Surface& surface, const gfx::Rect& /*clip*/) {
    paint::FillIfColour(surface, rect, backColour);
    paint::FillIfColour(
        surface, {rect.left + LitFrom(), rect.top, rect.left + LitTo(), rect.bottom}, barColour);
}

void CLevelBar::SetFocus() { FocusRequest(); }

void CLevelBar::OnMouseMove(unsigned flags, int x, int y) {
    if (pressed) {
        position = std::clamp(x, 0, std::max(GetWidth() - 1, 0));
        // The base SetValue: the bar stays on the pointer's column rather than snapping to
        // the column the new value would round to.
        if (CControl::SetValue(min + static_cast<float>(position) * unitsPerPixel)) NotifyCommit();
    }
    NotifyHover(flags, x, y);
}

void CLevelBar::OnLButtonDown(unsigned flags, int x, int y) {
    pressed = true;
    OnMouseMove(flags, x, y);
}

void CLevelBar::OnLButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {
    pressed = false;
    if (platform::Host* host = GetHost()) host->ReleaseCapture();
}

bool CLevelBar::SetValue(float v) {
    v = Clamp(v);
    if (v == value) return false;
    value = v;
    position = ColumnFor(v);
    Invalidate();
    NotifyChanged();
    return true;
}

void CLevelBar::SetMax(float v) {
    max = v;
    unitsPerPixel = UnitsPerPixelFor(min, v);
    if (value > v) SetValue(v);
}

void CLevelBar::SetMin(float v) {
    min = v;
    unitsPerPixel = UnitsPerPixelFor(v, max);
    if (value < v) SetValue(v);
}

void CLevelBar::Setup(CPanel* ownerPage, const gfx::Rect& r, int32_t stackKey, gfx::Colour back,
                      gfx::Colour bar, int32_t controlTag) {
    Create(ownerPage, nullptr, r, stackKey, controlTag);
    backColour = back;
    barColour = bar;
    unitsPerPixel = UnitsPerPixelFor(min, max);
}

void CLevelBar::SetOrigin(float v) {
    // The inner max keeps the bounds in order, which std::clamp requires, when min lies above max.
    v = std::clamp(v, min, std::max(min, max));
    origin = ColumnFor(v);
}

}  // namespace harmovel
