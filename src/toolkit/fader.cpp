#include "toolkit/fader.h"

#include "platform/host.h"
#include "toolkit/masked_bitmap.h"

namespace harmovel {

void CFader::Setup(CPanel* ownerPage, CMaskedBitmap* knobPicture, const gfx::Rect& r,
                   int32_t stackKey, int32_t controlTag) {
    knobHeight = knobPicture ? knobPicture->GetFrameHeight() : 0;
    Create(ownerPage, knobPicture, r, stackKey, controlTag);
    knobPos = Travel();
    UpdateScale();
}

void CFader::UpdateScale() {
    const int travel = Travel();
    scale = travel > 0 ? (max - min) / float(travel) : 0.0f;
}

int CFader::KnobPosFor(float v) const {
    // A fader with no travel (or an empty range) keeps its knob at the top.
    if (scale == 0.0f) return 0;
    return int((max - v) / scale);
}

void CFader::Draw(gfx::Surface& surface, const gfx::Rect& /*clip*/) {
    if (image) image->DrawFrameMasked(surface, 1, rect.left, rect.top + knobPos);
}

bool CFader::SetValue(float v) {
    v = Clamp(v);
    if (v == value) return false;
    knobPos = KnobPosFor(v);
    StoreValue(v);
    return true;
}

// A new range changes the scale; the knob is put back where the value now lies, so that what
// is shown and what the next drag step starts from agree.
void CFader::SetMin(float v) {
    min = v;
    UpdateScale();
    if (value < v) {
        SetValue(v);
    } else if (const int pos = KnobPosFor(value); pos != knobPos) {
        knobPos = pos;
        Invalidate();
    }
}

void CFader::SetMax(float v) {
    max = v;
    UpdateScale();
    if (value > v) {
        SetValue(v);
    } else if (const int pos = KnobPosFor(value); pos != knobPos) {
        knobPos = pos;
        Invalidate();
    }
}

void CFader::SetFocus() { FocusRequest(); }

void CFader::KillFocus() { focused = false; }

bool CFader::HitKnob(int /*x*/, int y) const { return knobPos < y && y < knobPos + knobHeight; }

void CFader::OnLButtonDown(unsigned flags, int x, int y) {
    if (!enabled) return;
    pressed = true;
    if (HitKnob(x, y)) {
        dragAnchor = y;
    } else {
        // A press beside the knob makes the knob's centre jump to the pointer.
        dragAnchor = knobPos + knobHeight / 2;
        OnMouseMove(flags, x, y);
    }
}

void CFader::OnMouseMove(unsigned flags, int x, int y) {
    if (pressed) {
        int d = y - dragAnchor;
        const int travel = Travel();
        if (knobPos + d < 0) {
            d = -knobPos;
        } else if (knobPos + d > travel) {
            d = travel - knobPos;
        }
        knobPos += d;
        dragAnchor += d;
        // The base SetValue, so the knob stays exactly where the pointer put it.
        if (CControl::SetValue(max - float(knobPos) * scale)) {
            NotifyCommit();
        } else if (d != 0) {
            Invalidate();  // the knob moved although the value could not
        }
    }
    HoverReport(flags, x, y);
}

void CFader::OnLButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {
    pressed = false;
    if (platform::Host* host = GetHost()) host->ReleaseCapture();
}

}  // namespace harmovel
