// The Setup pictures (699 x 306): the organ's global settings panel. Picture 210 carries every
// place a model may use (four tremulant and ranks-distance columns, the internal amplifier's
// equaliser, reverberation and antiphonal selectors, twelve external outputs and their master
// column); picture 229 is the one-manual model's, with one tremulant column, reverberation and
// six outputs without delay. Each control stands on a seat, slot or window painted exactly
// under its rectangle.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "gfx/text.h"
#include "resources/paint_backgrounds_util.h"

namespace harmovel::resources::backdrop {
namespace {

using gfx::Rect;
namespace c = colours;

constexpr int kWidth = 699;
constexpr int kHeight = 306;
constexpr unsigned kCentred = gfx::kTextCenter | gfx::kTextVCenter | gfx::kTextSingleLine;
constexpr unsigned kLeft = gfx::kTextLeft | gfx::kTextVCenter | gfx::kTextSingleLine;
constexpr unsigned kRight = gfx::kTextRight | gfx::kTextVCenter | gfx::kTextSingleLine;

struct Places {
    int tremulantColumns;  // depth and speed knobs, with a section plate each
    bool ranks;
    bool intEqualizer;
    bool antiphonal;
    int outputs;
    bool delays;
    bool master;
};

Rect Grow(Rect r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// The seat of a small knob (27 x 28 picture at x, y): a dark ring in the panel.
void KnobSeat(Canvas& k, int x, int y) {
    const float cx = float(x) + 13.5f, cy = float(y) + 14.0f;
    art::FillDisc(k, cx + 0.7f, cy + 1.0f, 15.2f, art::Solid(c::kShadow), 0.45f);
    art::FillDisc(k, cx, cy, 14.5f,
                  art::RadialGradient(cx - 3, cy - 4, 26.0f,
                                      {{0, art::Hex(0x3a3b40)}, {1, art::Hex(0x0c0c0e)}}));
    // Minimum and maximum dots at the ends of the knob's travel.
    for (int i : {0, 1}) {
        const float a = DialAngle(i, 2);
        art::FillDisc(k, cx + std::cos(a) * 16.5f, cy + std::sin(a) * 16.5f, 0.9f,
                      art::Solid(c::kLegend), 0.7f);
    }
    // A blanking cap closes the hole where the model has no knob; a knob covers it whole.
    const float cap = 8.5f;
    art::FillDisc(k, cx + 0.5f, cy + 0.8f, cap + 0.6f, art::Solid(c::kShadow), 0.5f);
    art::FillDisc(k, cx, cy, cap,
                  art::RadialGradient(cx - 3, cy - 3, cap * 1.8f,
                                      {{0, art::Hex(0x4a4b52)}, {1, art::Hex(0x1a1b1f)}}));
    art::BevelShape(k, art::DiscShape(cx, cy, cap), 1.0f, 0.35f, true,
                    Grow({int(cx), int(cy), int(cx) + 1, int(cy) + 1}, int(cap) + 2));
    Screw(k, cx, cy, 2.2f, uint32_t(x * 31 + y));
}

// The window of an equaliser level bar (the bar fills its own rectangle).
void BarWindow(Canvas& k, Rect bar) {
    art::FillRect(k, Grow(bar, 2), art::Solid(art::Hex(0x08090b)));
    art::Bevel(k, Grow(bar, 2), 1, c::kShadow, c::kHighlight, true, 0.35f);
    art::FillRect(k, bar, art::Solid(art::ToRgb(0x463d21)));
    // The centre (zero) mark above and below the bar.
    const int mid = bar.left + 12;
    art::FillRect(k, {mid, bar.top - 4, mid + 1, bar.top - 2}, art::Solid(c::kLegend), 0.6f);
    art::FillRect(k, {mid, bar.bottom + 2, mid + 1, bar.bottom + 4}, art::Solid(c::kLegend), 0.6f);
}

// The track of a fader (rectangle of the control; the 22 x 29 knob rides in it).
void FaderTrack(Canvas& k, Rect f) {
    const int cx = (f.left + f.right) / 2;
    // Scale marks on the left of the slot, every eighth of the knob's travel; the knob's cap
    // hides the part of the slot it stands over.
    for (int i = 0; i <= 8; ++i) {
        const float y = float(f.top) + 14.5f + float(f.height() - 29) * float(i) / 8.0f;
        const float len = (i % 4 == 0) ? 5.0f : 3.0f;
        art::DrawLine(k, float(f.left) + 1 - len, y, float(f.left) + 1, y, 1.0f, c::kLegend, 0.55f);
    }
    const Rect slot{cx - 2, f.top + 8, cx + 2, f.bottom - 8};
    Recess(k, slot, 1, 2.0f, art::Hex(0x050506));
}

void SpinSeat(Canvas& k, int x, int y) {
    // The spin button is 21 x 36 with an elliptical hit area; a dark oval seat behind it.
    const float cx = float(x) + 10.5f, cy = float(y) + 18.0f;
    const art::Distance oval = [cx, cy](float px, float py) {
        const float u = (px - cx) / 12.5f, v = (py - cy) / 20.0f;
        return (std::sqrt(u * u + v * v) - 1.0f) * 12.5f;
    };
    art::Fill(k, oval, art::Solid(art::Hex(0x0c0c0e)), 1.0f, Grow({x, y, x + 21, y + 36}, 4));
    art::BevelShape(k, oval, 2.0f, 0.5f, false, Grow({x, y, x + 21, y + 36}, 5));
    // A blanking plate where the model has no button; the button's body covers it whole.
    const float l = float(x) + 3.0f, t = float(y) + 3.0f, r = float(x) + 18.0f, b = float(y) + 33.0f;
    const art::Distance plate = art::RoundedRectShape(l, t, r, b, 5.0f);
    art::Fill(k, plate, art::VerticalGradient(t, b, art::Hex(0x3a3b41), art::Hex(0x18191d)));
    art::BevelShape(k, plate, 1.0f, 0.35f, true, {x, y, x + 21, y + 36});
    Screw(k, cx, cy, 2.0f, uint32_t(x * 17 + y));
}

void Plate(Canvas& k, Rect label, int margin) {
    // An ivory name plate for the section names (dark text).
    const Rect p = Grow(label, margin);
    ContactShadow(k, p, 2.0f, 0.5f);
    art::FillRoundedRect(k, p, 2.0f,
                         art::VerticalGradient(float(p.top), float(p.bottom), art::Hex(0xf3ead2),
                                               art::Hex(0xcfc3a0)));
    art::Bevel(k, p, 1, c::kHighlight, art::Hex(0x6a5c3a), true, 0.6f);
}

gfx::Surface PaintSetupPanel(const Places& s, uint32_t seed) {
    Canvas k(kWidth, kHeight, c::kPanel);
    art::FillRect(k, {0, 0, kWidth, kHeight}, [seed](float x, float y) {
        const Rgb m = art::BrushedMetal(c::kPanel, seed, 0.09f)(x, y);
        return m * (1.08f - 0.16f * y / float(kHeight));
    });
    art::Bevel(k, {0, 0, kWidth, kHeight}, 2, c::kHighlight, c::kShadow, true, 0.3f);
    for (float x : {6.0f, float(kWidth) - 6.0f})
        for (float y : {6.0f, float(kHeight) - 6.0f}) Screw(k, x, y, 2.3f, uint32_t(x + y + seed));

    // Tremulants and ranks distance, one column per section (knobs at 37 + 36j).
    if (s.tremulantColumns > 0) {
        const int right = 37 + 36 * (s.tremulantColumns - 1) + 27 + 4;
        const int wide = std::max(right, 34 + 100);
        Legend(k, kFaceSans, "Tremulant Depth", {34, 22, wide, 34}, kLeft);
        Legend(k, kFaceSans, "Tremulant Speed", {34, 64, wide, 76}, kLeft);
        if (s.ranks) Legend(k, kFaceSans, "Ranks Distance", {34, 111, wide, 123}, kLeft);
        for (int j = 0; j < s.tremulantColumns; ++j) {
            KnobSeat(k, 37 + 36 * j, 37);
            KnobSeat(k, 37 + 36 * j, 77);
            if (s.ranks) KnobSeat(k, 37 + 36 * j, 125);
            // Side by side the plates leave a gap between them; a plate alone takes more room,
            // so that a long name keeps clear of its edges.
            Plate(k, {34 + 36 * j, 172, 64 + 36 * j, 184}, s.tremulantColumns > 1 ? 2 : 4);
        }
    }

    // The equaliser rows: five bands at y - 7 .. y, y = 49 + 15k; their names stand between
    // the internal amplifier's bars and the outputs'.
    constexpr std::string_view kBands[] = {"60 Hz", "190 Hz", "600 Hz", "1.9 KHz", "6 KHz"};
    if (s.intEqualizer) {
        Legend(k, kFaceSans, "Int.Ampl.Equalizer", {160, 9, 290, 21}, kCentred, c::kGold);
        for (int b = 0; b < 5; ++b) BarWindow(k, {179, 42 + 15 * b, 204, 49 + 15 * b});
    }
    if (s.intEqualizer || s.outputs > 0) {
        // Between the two equalisers the names stand in the middle of the gap; beside the
        // outputs alone they stand right against them.
        const int left = s.intEqualizer ? 208 : 232, right = s.intEqualizer ? 273 : 272;
        for (int b = 0; b < 5; ++b)
            Legend(k, kFaceSans, kBands[b], {left, 39 + 15 * b, right, 52 + 15 * b},
                   s.intEqualizer ? kCentred : kRight);
    }

    // Reverberation and antiphonal selectors: a name window and the spin button beside it.
    Legend(k, kFaceSans, "Reverberation Type", {36, 188, 200, 201}, kLeft, c::kGold);
    DisplayWindow(k, {46, 205, 165, 217}, 3, c::kScreen, 0.04f);
    SpinSeat(k, 175, 195);
    if (s.antiphonal) {
        Legend(k, kFaceSans, "Antiphonal Outs Setting", {36, 246, 172, 259}, kLeft, c::kGold);
        DisplayWindow(k, {46, 263, 165, 275}, 3, c::kScreen, 0.04f);
        SpinSeat(k, 175, 253);
    }

    // External outputs: columns at 277 + 33i (equaliser, delay knob, volume fader).
    if (s.outputs > 0) {
        const int left = 277, right = 277 + 33 * (s.outputs - 1) + 27;
        Legend(k, kFaceSans, "External Outputs", {left, 9, right, 21}, kCentred, c::kGold);
        for (int i = 0; i < s.outputs; ++i) {
            const int x = 277 + 33 * i;
            Legend(k, kFaceSans, std::to_string(i + 1), {x, 25, x + 27, 37}, kCentred);
            for (int b = 0; b < 5; ++b) BarWindow(k, {x, 42 + 15 * b, x + 25, 49 + 15 * b});
            if (s.delays) KnobSeat(k, x, 125);
            FaderTrack(k, {x + 2, 195, x + 24, 288});
        }
        if (!s.master) Legend(k, kFaceSans, "Volume", {204, 236, 262, 248}, kRight);
    }
    if (s.master) {
        // The master column: the delay switch on a small plate, the master fader, its title.
        Recess(k, Grow({246, 130, 268, 146}, 2), 1, 3.0f, art::Hex(0x0c0c0e));
        FaderTrack(k, {246, 195, 268, 288});
        Legend(k, kFaceSans, "Ext.Out ALL", {222, 291, 292, 303}, kCentred, c::kGold);
        // The rows of the outputs are named in the master column.
        Legend(k, kFaceSans, "Delay", {232, 114, 282, 126}, kCentred);
        Legend(k, kFaceSans, "Volume", {232, 180, 282, 192}, kCentred);
    }
    if (s.outputs <= 6) {
        // The outputs leave the right of the panel free: the view's name plate stands there.
        const Rect plate{508, 118, 680, 178};
        Recess(k, plate, 3, 5.0f, art::Hex(0x131418));
        InlayFrame(k, Grow(plate, -5), c::kGold, 0.6f);
        const float scale = 2.6f;
        const float w = HeadingWidth(kFaceKyl13, "Setup", scale);
        Heading(k, kFaceKyl13, "Setup", float(plate.left + plate.right) / 2 - w / 2,
                float(plate.top) + 12.0f, scale, art::Hex(0xf6e0a0), art::Hex(0x9c7430), 0.7f);
    }
    return FinishOpaque(k);
}

}  // namespace

gfx::Surface PaintSetup(bool alternative) {
    if (alternative) return PaintSetupPanel({1, false, false, false, 6, false, false}, 2291);
    return PaintSetupPanel({4, true, true, true, 12, true, true}, 2101);
}

}  // namespace harmovel::resources::backdrop
