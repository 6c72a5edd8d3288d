#pragma once
// The on-screen manual keyboard: keys light while pressed and report note-on and note-off to
// the page. Sliding with the button held plays the keys one after the other; keys lit by
// incoming notes use the same DrawKeyDown / DrawKeyUp.
#include <cstdint>

#include "gfx/surface.h"
#include "toolkit/control.h"

namespace harmovel {

class CKeyboard : public CControl {
  public:
    static constexpr int kWidth = 698;
    static constexpr int kHeight = 86;
    // Keyboard coordinates: one octave is this wide, octave k starting at k times it.
    static constexpr int kOctaveWidth = 108;
    // Above this local y a point is on the black keys' level.
    static constexpr int kUpperZoneEnd = 51;
    // The lowest key's upper part starts this far from the left edge.
    static constexpr int kLeftMargin = 19;
    static constexpr uint8_t kNoNote = 255;

    uint8_t lowNote = 0;
    uint8_t highNote = 0;
    int32_t originX = 0;  // keyboard coordinate of the control's left edge
    uint8_t currentNote = 0;
    uint8_t heldNote = kNoNote;
    // The keys as shown, which Draw copies: made when a key is first drawn down (or up), so
    // that until then Draw takes the released keys from the picture itself.
    gfx::Surface keySurface;

    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    // The held key stops sounding: no release will come for it.
    void CancelPress() override;

    virtual void Setup(CPanel* ownerPage, CMaskedBitmap* picture, uint8_t low, uint8_t high, int x,
                       int y, int32_t stackKey, int32_t controlTag);
    virtual void SetLowNote(uint8_t note);
    virtual void SetHighNote(uint8_t note);
    virtual void SetHeldNote(uint8_t note);
    virtual uint8_t GetHoverIndex() const;
    virtual void DrawKeyDown(uint8_t note);
    virtual void DrawKeyUp(uint8_t note);
    virtual void NotePressed(uint8_t note);
    virtual void NoteReleased(uint8_t note);

    // The note under a control-local point, wrapped to a byte.
    // The key under a point; the pedal board has keys of its own shape.
    virtual uint8_t NoteAt(int x, int y) const;
    bool IsPlayable(uint8_t note) const { return note >= lowNote && note <= highNote; }
    // The keys as the control shows them (the key surface, or the released keys while there is
    // none), the size of the control.
    gfx::Surface ShownKeys() const;

  protected:
    // The released keys' `part` (control coordinates) at `at` of `target`, as a new key surface
    // shows them.
    virtual void DrawReleasedKeys(gfx::Surface& target, const gfx::Rect& part, gfx::Point at) const;
    // The key surface, made with the released keys when first needed.
    gfx::Surface& KeySurface();

  private:
    void DrawKey(uint8_t note, bool down);
};

}  // namespace harmovel
