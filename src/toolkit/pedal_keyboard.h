#pragma once
// The on-screen pedal board: the manual keyboard's behaviour (held notes, slides from key to
// key, note reports, drawing from its own key surface) over a pedal geometry of twelve
// full-height keys per 108-pixel octave, without a row of black keys. The picture is 398 x 180:
// all keys up in the upper 90 rows, all keys down in the lower 90.
#include <cstdint>

#include "toolkit/keyboard.h"

namespace harmovel {

class CPedalKeyboard : public CKeyboard {
  public:
    static constexpr int kPedalWidth = 398;
    static constexpr int kPedalHeight = 90;

    void Setup(CPanel* ownerPage, CMaskedBitmap* picture, uint8_t low, uint8_t high, int x, int y,
               int32_t stackKey, int32_t controlTag) override;
    void SetLowNote(uint8_t note) override;
    void DrawKeyDown(uint8_t note) override;
    void DrawKeyUp(uint8_t note) override;

    // The note under control-local x, wrapped to a byte; the height plays no part.
    uint8_t PedalNoteAt(int x) const;
    // Pedals are full height: only x counts.
    uint8_t NoteAt(int x, int /*y*/) const override { return PedalNoteAt(x); }

  protected:
    // The released pedals: the upper half of the picture.
    void DrawReleasedKeys(gfx::Surface& target, const gfx::Rect& part, gfx::Point at) const override;

  private:
    void DrawPedalKey(uint8_t note, bool down);
};

}  // namespace harmovel
