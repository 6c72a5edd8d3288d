/*
 * Shows one frame of a picture with a caption and passes presses, double clicks and right clicks
 * on as notifications while enabled. The frame index doubles as state: SetSelected and SetOn each
 * change one bit and go through SetFrame, which limits the index to the picture, repaints and
 * reports the change. SelectTab uses this to move the selection within a group whose current tab
 * the caller holds.
 */
#include "toolkit/tab_button.h"

#include <utility>

#include "toolkit/masked_bitmap.h"
#include "toolkit/paint.h"

namespace harmovel {

void CTabButton::Setup(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y, int32_t stackKey,
                       const TextStyle& style, int32_t controlTag) {
    TakeTextStyle(*this, style);
    SetupFromImage(ownerPage, picture, x, y, stackKey, controlTag);
}

void CTabButton::SetText(std::string newText) {
    text = std::move(newText);
    Invalidate();
}

std::string CTabButton::GetText() const { return text; }

void CTabButton::SetFrame(uint8_t n) {
    const int count = image ? image->GetFrameCount() : 0;
    if (count <= 0) {
        n = 0;  // nothing to show but the caption
    } else if (n > count - 1) {
        // The index counts from 0, so with four frames a request for 7 becomes 3.
        n = uint8_t(count - 1);
    }
    frame = n;
    Invalidate();
    NotifyChanged();
}

uint8_t CTabButton::GetFrame() const { return frame; }

void CTabButton::SetSelected(bool selected) {
    // From frame 2, selecting gives 3 and deselecting gives 2 again, so the on bit survives. This
    // relies on a picture of four frames, since SetFrame cuts the index to what the picture holds.
    SetFrame(selected ? uint8_t(frame | kSelectedBit) : uint8_t(frame & ~kSelectedBit));
}

void CTabButton::SetOn(bool on) {
    SetFrame(on ? uint8_t(frame | kOnBit) : uint8_t(frame & ~kOnBit));
}

void CTabButton::Draw(gfx::Surface& surface, const gfx::Rect& /*clip*/) {
    if (image) image->DrawFrameMasked(surface, frame + 1, rect.left, rect.top);
    // A background colour, when set, covers the picture just drawn; the caption and the mark go on
    // top.
    paint::FillIfColour(surface, rect, background);
    paint::DrawWidgetTextCut(surface, face, pointSize, text, rect, textColour, format, charExtra,
                             kCaptionEndInset);
    DrawMark(surface);
}

void CTabButton::OnMouseMove(unsigned flags, int x, int y) { HoverReport(flags, x, y); }

// The press itself is the action: no pressed state, so no release or click follows.
void CTabButton::OnLButtonDown(unsigned flags, int x, int y) {
    if (enabled) NotifyLButtonDown(flags, x, y);
}

void CTabButton::OnLButtonDblClk(unsigned flags, int x, int y) {
    if (enabled) NotifyDblClk(flags, x, y);
}

void CTabButton::OnRButtonDown(unsigned flags, int x, int y) {
    if (enabled) NotifyRButtonDown(flags, x, y);
}

void CTabButton::OnClick() { ClickReport(); }

bool SelectTab(CTabButton*& selected, CTabButton& tab) {
    if (!tab.IsEnabled() || selected == &tab) return false;
    if (selected) selected->SetSelected(false);
    tab.SetSelected(true);
    selected = &tab;
    return true;
}

}  // namespace harmovel
