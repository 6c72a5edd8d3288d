#include "toolkit/knob.h"

#include <cmath>
#include <numbers>

#include "toolkit/frame_part.h"
#include "toolkit/masked_bitmap.h"

namespace harmovel {

namespace {
// Just under 2 / (3 pi): the 270 degrees of travel mapped onto the range. The arithmetic below
// stays in single precision on purpose: with these floats the landmarks come out exact
// (straight up is the middle, the two ends are min and max), which double precision would
// miss by one step.
constexpr float kTurnScale = 0.2122065848840076f;
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

bool CKnob::HitTest(int x, int y) const {
    const int cx = rect.left + GetWidth() / 2;
    const int cy = rect.top + GetHeight() / 2;
    const int dx = x - cx;
    const int dy = y - cy;
    return dx * dx + dy * dy < radius * radius;
}

int CKnob::FrameForValue() const {
    const int frames = image ? image->GetFrameCount() : 0;
    // An empty range has no position to show; the first frame stands for it.
    if (!(max > min)) return 1;
    const int n = static_cast<int>(static_cast<float>(frames) * (value - min) / (max - min));
    return n <= 0 ? 1 : n;
}

void CKnob::Draw(gfx::Surface& surface, const gfx::Rect& clip) {
    lastFrame = FrameForValue();
    paint::DrawFrameUnderClip(image, surface, lastFrame, rect, clip);
    DrawMark(surface);
}

void CKnob::SetFocus() { FocusRequest(); }

void CKnob::OnRButtonDown(unsigned flags, int x, int y) {
    if (enabled) NotifyRButtonDown(flags, x, y);
}

float CKnob::ValueAtPoint(int x, int y) const {
    const int w = image ? image->GetFrameWidth() : GetWidth();
    int dx = x + centreOffset.x - w / 2;
    const int dy = w / 2 + centreOffset.y - y;  // grows upwards
    if (dx == 0 && dy == 0) dx = 1;
    float a = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    if (a < -kPi / 2) a += 2 * kPi;  // a in [-pi/2, 3pi/2): the gap sits at the bottom
    if (!(step > 0)) return max;
    const int n = static_cast<int>((max - min) * (a + kPi / 4) * kTurnScale / step);
    return max - static_cast<float>(n) * step;
}

void CKnob::OnMouseMove(unsigned flags, int x, int y) {
    if (!enabled) return;
    if (pressed) {
        if (SetValue(ValueAtPoint(x, y))) NotifyCommit();
    }
    NotifyHover(flags, x, y);
}

void CKnob::OnLButtonDown(unsigned flags, int x, int y) {
    if (!enabled) return;
    pressed = true;
    OnMouseMove(flags, x, y);  // the knob jumps to the angle clicked
}

void CKnob::OnLButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {
    if (enabled) pressed = false;
}

float CKnob::Quantise(float v) const {
    if (!(step > 0)) return v;
    return min + step * std::trunc((v - min) / step);
}

void CKnob::SetValueForce(float v) { StoreValue(Quantise(Clamp(v))); }

bool CKnob::SetValue(float v) {
    v = Clamp(v);
    // Compared before quantising: 4.7 on a knob holding 4 reports, although 4 stays.
    if (v == value) return false;
    StoreValue(Quantise(v));
    return true;
}

void CKnob::Setup(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y, int32_t stackKey,
                  int32_t hitRadius, gfx::Point offset, int32_t controlTag) {
    radius = hitRadius;
    centreOffset = offset;
    SetupFromImage(ownerPage, picture, x, y, stackKey, controlTag);
}

}  // namespace harmovel
