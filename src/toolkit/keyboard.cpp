#include "toolkit/keyboard.h"

#include <array>

#include "gfx/blit.h"
#include "gfx/draw.h"
#include "toolkit/masked_bitmap.h"
#include "toolkit/panel.h"

namespace harmovel {
namespace {

struct Span {
    int from;
    int to;  // exclusive
};

// Within one octave (108 pixels), by semitone C .. B: whether the key is white, where it lies
// on the black keys' level, and which white key it is (for a black key: the one to its left).
constexpr std::array<bool, 12> kIsWhite = {true,  false, true,  false, true,  true,
                                           false, true,  false, true,  false, true};
constexpr std::array<Span, 12> kUpperSpan = {{{0, 9},
                                              {9, 20},
                                              {20, 28},
                                              {28, 39},
                                              {39, 46},
                                              {46, 55},
                                              {55, 66},
                                              {66, 72},
                                              {72, 83},
                                              {83, 89},
                                              {89, 100},
                                              {100, 108}}};
constexpr std::array<int, 12> kWhiteIndex = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
// The bottoms of the white keys C D E F G A B.
constexpr std::array<Span, 7> kLowerSpan = {
    {{0, 15}, {15, 31}, {31, 46}, {46, 61}, {61, 77}, {77, 93}, {93, 108}}};

// Rows of the picture: released keys on top, pressed keys below, the same x positions.
constexpr int kPressedRowOffset = 86;
constexpr int kUpperRows = 52;  // rows 0..51, shown at y 0
constexpr int kLowerTop = 52;   // rows 52..84, shown at y 52
constexpr int kLowerRows = 33;


}  // namespace

void CKeyboard::Setup(CPanel* ownerPage, CMaskedBitmap* picture, uint8_t low, uint8_t high, int x,
                      int y, int32_t stackKey, int32_t controlTag) {
    SetLowNote(low);
    SetHighNote(high);
    Create(ownerPage, picture, gfx::RectOfSize(x, y, kWidth, kHeight), stackKey, controlTag);
    keySurface = gfx::Surface();
}

// The released keys over black, where the picture has its transparent key.
void CKeyboard::DrawReleasedKeys(gfx::Surface& target, const gfx::Rect& part, gfx::Point at) const {
    gfx::FillRect(target, gfx::RectOfSize(at.x, at.y, part.width(), part.height()), gfx::kBlack);
    if (image) image->DrawFramePartMasked(target, 1, part, at.x, at.y);
}

gfx::Surface& CKeyboard::KeySurface() {
    if (keySurface.empty()) {
        keySurface.Resize(rect.width(), rect.height());
        DrawReleasedKeys(keySurface, keySurface.bounds(), {0, 0});
    }
    return keySurface;
}

gfx::Surface CKeyboard::ShownKeys() const {
    if (!keySurface.empty()) return keySurface;
    gfx::Surface shown(rect.width(), rect.height());
    DrawReleasedKeys(shown, shown.bounds(), {0, 0});
    return shown;
}

void CKeyboard::SetLowNote(uint8_t note) {
    lowNote = note;
    originX = kUpperSpan[note % 12].from + (note / 12) * kOctaveWidth - kLeftMargin;
}

void CKeyboard::SetHighNote(uint8_t note) { highNote = note; }

void CKeyboard::SetHeldNote(uint8_t note) { heldNote = note; }

uint8_t CKeyboard::GetHoverIndex() const { return uint8_t(currentNote - lowNote); }

uint8_t CKeyboard::NoteAt(int x, int y) const {
    const int u = x + originX;
    // A point left of keyboard coordinate 0 lands in octave -1, never on a key of octave 0.
    const int octave = gfx::FloorDiv(u, kOctaveWidth);
    const int p = u - octave * kOctaveWidth;
    int semitone = 11;
    if (y < kUpperZoneEnd) {
        for (int k = 0; k < 12; ++k) {
            if (kUpperSpan[k].to > p) {
                semitone = k;
                break;
            }
        }
    } else {
        static constexpr std::array<int, 7> kWhiteSemitone = {0, 2, 4, 5, 7, 9, 11};
        for (int w = 0; w < 7; ++w) {
            if (kLowerSpan[w].to > p) {
                semitone = kWhiteSemitone[w];
                break;
            }
        }
    }
    return uint8_t(octave * 12 + semitone);
}

void CKeyboard::DrawKey(uint8_t note, bool down) {
    const int k = note % 12;
    const int base = (note / 12) * kOctaveWidth - originX;
    const int rowOffset = down ? kPressedRowOffset : 0;
    if (image) {
        int to = kUpperSpan[k].to;
        // The top key also covers the place of the black key that is missing to its right;
        // a B has none inside its octave, so it keeps its own span.
        if (note == highNote && kIsWhite[k] && k + 1 < 12) to = kUpperSpan[k + 1].to;
        const int left = base + kUpperSpan[k].from;
        image->DrawPart(KeySurface(), {left, rowOffset, base + to, rowOffset + kUpperRows}, left, 0);
        if (kIsWhite[k]) {
            const Span w = kLowerSpan[kWhiteIndex[k]];
            const int top = rowOffset + kLowerTop;
            image->DrawPart(KeySurface(), {base + w.from, top, base + w.to, top + kLowerRows},
                            base + w.from, kLowerTop);
        }
    }
    Invalidate();
}

void CKeyboard::DrawKeyDown(uint8_t note) {
    if (IsPlayable(note)) DrawKey(note, true);
}

void CKeyboard::DrawKeyUp(uint8_t note) { DrawKey(note, false); }

void CKeyboard::NotePressed(uint8_t note) {
    if (owner) owner->OnNoteOn(tag, note);
}

void CKeyboard::NoteReleased(uint8_t note) {
    if (owner) owner->OnNoteOff(tag, note);
}

void CKeyboard::Draw(gfx::Surface& surface, const gfx::Rect& clip) {
    const gfx::Rect part = gfx::Intersect(clip, rect).Offset(-rect.left, -rect.top);
    if (part.empty()) return;
    if (keySurface.empty())
        DrawReleasedKeys(surface, part, {rect.left + part.left, rect.top + part.top});
    else
        gfx::CopyOpaque(surface, {rect.left + part.left, rect.top + part.top}, keySurface, part);
}

void CKeyboard::OnLButtonDown(unsigned /*flags*/, int x, int y) {
    if (!enabled) return;
    pressed = true;
    const uint8_t n = NoteAt(x, y);
    currentNote = n;
    // A key left sounding by a release off the keyboard ends with the next press.
    if (heldNote != kNoNote) {
        DrawKeyUp(heldNote);
        NoteReleased(heldNote);
        heldNote = kNoNote;
    }
    if (IsPlayable(n)) {
        DrawKeyDown(n);
        NotePressed(n);
        heldNote = n;
    }
}

void CKeyboard::OnMouseMove(unsigned flags, int x, int y) {
    if (!enabled) return;
    const uint8_t n = NoteAt(x, y);
    if (!IsPlayable(n)) return;
    currentNote = n;
    if (pressed && n != heldNote) {
        if (heldNote != kNoNote) {
            DrawKeyUp(heldNote);
            NoteReleased(heldNote);
        }
        DrawKeyDown(n);
        NotePressed(n);
        heldNote = n;
    }
    NotifyHover(flags, x, y);
}

void CKeyboard::OnLButtonUp(unsigned /*flags*/, int /*x*/, int y) {
    if (!enabled) return;
    pressed = false;
    // A release above or below the keyboard leaves the key sounding.
    if (y >= 0 && y < GetHeight() && heldNote != kNoNote) {
        DrawKeyUp(heldNote);
        NoteReleased(heldNote);
        heldNote = kNoNote;
    }
}

void CKeyboard::CancelPress() {
    pressed = false;
    if (heldNote != kNoNote) {
        DrawKeyUp(heldNote);
        NoteReleased(heldNote);
        heldNote = kNoNote;
    }
}

}  // namespace harmovel
