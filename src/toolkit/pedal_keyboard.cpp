/*
 * Converts between pointer positions, note numbers and picture columns for a board of twelve
 * full-height keys per octave. The low note fixes `originX`, the keyboard coordinate of the
 * control's left edge; hit testing adds it to x and drawing subtracts it, so both depend on the
 * same value. A key change is drawn into the key surface, then a repaint is requested.
 */
#include "toolkit/pedal_keyboard.h"

#include <array>

#include "gfx/draw.h"
#include "toolkit/masked_bitmap.h"

namespace harmovel {
namespace {

// Where each pedal key C .. B starts within its octave; the thirteenth entry closes B.
constexpr std::array<int, 13> kBoundary = {0, 8, 18, 26, 36, 44, 52, 63, 71, 81, 89, 99, 108};

// Floor division, so a pointer dragged left of keyboard coordinate 0 never lands on a key of
// octave 0.
constexpr int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

void CPedalKeyboard::SetLowNote(uint8_t note) {
    lowNote = note;
    originX = kBoundary[note % 12] + (note / 12) * kOctaveWidth;
}

uint8_t CPedalKeyboard::PedalNoteAt(int x) const {
    // With low note 36, `originX` is 324: x = 20 gives u = 344, octave 3, r = 20 and key 2, so
    // note 38. At u = -1 the octave is -1 and r is 107, which keeps the remainder inside the
    // table.
    const int u = x + originX;
    const int octave = FloorDiv(u, kOctaveWidth);
    const int r = u - octave * kOctaveWidth;
    int key = 0;
    while (key + 1 < 12 && kBoundary[key + 1] <= r) ++key;
    return uint8_t(octave * 12 + key);
}

void CPedalKeyboard::Setup(CPanel* ownerPage, CMaskedBitmap* picture, uint8_t low, uint8_t high,
                           int x, int y, int32_t stackKey, int32_t controlTag) {
    SetLowNote(low);
    SetHighNote(high);
    Create(ownerPage, picture, gfx::RectOfSize(x, y, kPedalWidth, kPedalHeight), stackKey,
           controlTag);
    keySurface = gfx::Surface();
}

void CPedalKeyboard::DrawReleasedKeys(gfx::Surface& target, const gfx::Rect& part, gfx::Point at) const {
    // Without a picture the part stays black.
    gfx::FillRect(target, gfx::RectOfSize(at.x, at.y, part.width(), part.height()), gfx::kBlack);
    if (image) image->DrawPart(target, part, at.x, at.y);
}

void CPedalKeyboard::DrawPedalKey(uint8_t note, bool down) {
    const int o = (note / 12) * kOctaveWidth - originX;
    const int k = note % 12;
    const int left = o + kBoundary[k];
    const int top = down ? kPedalHeight : 0;
    if (image)
        image->DrawPart(KeySurface(), {left, top, o + kBoundary[k + 1], top + kPedalHeight}, left, 0);
    Invalidate();
}

void CPedalKeyboard::DrawKeyDown(uint8_t note) {
    if (IsPlayable(note)) DrawPedalKey(note, true);
}

void CPedalKeyboard::DrawKeyUp(uint8_t note) { DrawPedalKey(note, false); }



}  // namespace harmovel
