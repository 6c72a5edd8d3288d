#include "toolkit/selector_strip.h"

#include "toolkit/frame_part.h"
#include "toolkit/masked_bitmap.h"

namespace harmovel {
namespace {

constexpr int kPlainFrame = 1;
constexpr int kLitFrame = 3;

}  // namespace

void CSelectorStrip::Setup(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y,
                           int32_t stackKey, int segments, int32_t controlTag) {
    const int w = picture ? picture->GetFrameWidth() : 0;
    const int h = picture ? picture->GetFrameHeight() : 0;
    max = float(segments);
    min = 0.0f;
    Create(ownerPage, picture, gfx::RectOfSize(x, y, w, h), stackKey, controlTag);
}

int CSelectorStrip::SegmentWidth() const {
    // A strip without segments has nothing to select (and must not divide by zero).
    if (image == nullptr || !(max >= 1.0f)) return 0;
    return int(float(image->GetFrameWidth()) / max);
}

void CSelectorStrip::Draw(gfx::Surface& surface, const gfx::Rect& clip) {
    paint::DrawFrameUnderClip(image, surface, kPlainFrame, rect, clip);
    if (value == 0.0f || image == nullptr) return;
    const int s = SegmentWidth();
    const int index = int(value - 1.0f);
    const gfx::Rect lit{s * index, 0, s * (index + 1), image->GetFrameHeight()};
    image->DrawFramePartMasked(surface, kLitFrame, lit, rect.left + lit.left, rect.top);
}

void CSelectorStrip::OnMouseMove(unsigned flags, int x, int y) { HoverReport(flags, x, y); }

void CSelectorStrip::OnLButtonDown(unsigned /*flags*/, int x, int /*y*/) {
    if (!enabled) return;
    pressed = true;
    const int s = SegmentWidth();
    if (s <= 0) return;
    // SetValue clamps a press in the remainder right of the last whole segment to N, and
    // reports only a real change.
    SetValue(float(x / s + 1));
}

void CSelectorStrip::OnLButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {
    if (!enabled) return;
    pressed = false;
}

}  // namespace harmovel
