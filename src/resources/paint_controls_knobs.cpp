// Rotary knobs, the fader cap, spin buttons, toggle switches and the Store button.
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/text.h"
#include "resources/paint_controls.h"

namespace harmovel::resources::controls {
namespace {

using art::Canvas;
using art::Hex;
using art::Rgb;

constexpr float kPi = std::numbers::pi_v<float>;

struct KnobLook {
    float radius;     // skirt
    float capRadius;  // turned metal cap
    int ridges;       // knurls round the skirt
    float pointerWidth;
    uint32_t seed;
};

// One knob position. (cx, cy) is the rotation centre the knob's drag uses: the middle of the
// pixel at (frame width / 2, frame width / 2).
Canvas KnobFrame(int w, int h, const KnobLook& k, float angle) {
    Canvas c(w, h);
    const float cx = float(w / 2) + 0.5f, cy = float(w / 2) + 0.5f;
    const float R = k.radius;
    // Screen direction of the pointer (y grows downwards).
    const float px = std::cos(angle), py = -std::sin(angle);
    // The knob's own rotation, so that knurls and machining marks turn with it.
    const float spin = -angle;

    art::DropShadow(c, art::DiscShape(cx, cy, R), 0.9f, 1.4f, 1.6f, 0.75f, Hex(0x000000));

    // Skirt: black anodised with knurled edge, lit from the upper left.
    const art::Shader skirt = [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float r = std::hypot(dx, dy);
        const float a = std::atan2(dy, dx);
        const float light = -(dx * 0.70f + dy * 0.72f) / std::max(r, 0.001f);  // +1 upper left
        Rgb base = Hex(0x26262a) * (0.85f + 0.35f * light * art::SmoothStep(0.5f * R, R, r));
        // Knurl ridges on the outer band.
        const float ridge = 0.5f + 0.5f * std::cos(float(k.ridges) * (a - spin));
        const float band = art::SmoothStep(k.capRadius + 1.0f, k.capRadius + 2.5f, r);
        base = base * (1 + band * (0.45f * ridge - 0.2f));
        // A sheen across the top of the skirt.
        const float sheen = std::pow(std::max(0.0f, light), 6.0f) * band;
        return art::Screen(base, Rgb{1, 1, 1} * (0.28f * sheen));
    };
    art::Fill(c, art::DiscShape(cx, cy, R), skirt);
    // Rim: a bright edge on the lit side, dark on the far side.
    art::BevelShape(c, art::DiscShape(cx, cy, R), 1.8f, 0.9f, true);
    art::Stroke(c, art::DiscShape(cx, cy, R), Hex(0x050505), 1.0f, 0.4f, 0.8f);

    // Cap: a shallow cone of turned aluminium sitting in a dark groove.
    art::Fill(c, art::DiscShape(cx, cy, k.capRadius + 1.0f), art::Solid(Hex(0x0c0c0e)), 0.85f);
    const art::Shader cap = art::TurnedMetal(Hex(0xb4b6bc), cx, cy, k.seed, -2.35f, 0.42f);
    const art::Shader capLit = [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float r = std::hypot(dx, dy) / k.capRadius;
        Rgb col = cap(x, y);
        // The chamfer round the cap's edge faces the light on the upper left.
        const float facing = -(dx * 0.7f + dy * 0.7f) / std::max(0.001f, std::hypot(dx, dy));
        const float chamfer = art::SmoothStep(0.78f, 0.95f, r);
        col = col * (1 + chamfer * 0.35f * facing);
        return col * (0.96f + 0.08f * (1 - r));
    };
    art::Fill(c, art::DiscShape(cx, cy, k.capRadius), capLit);
    // A soft reflection of the room light on the upper left of the cap.
    const float hx = cx - k.capRadius * 0.38f, hy = cy - k.capRadius * 0.42f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(float(x) + 0.5f - hx, float(y) + 0.5f - hy);
            const float inCap = art::Coverage(
                std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - k.capRadius + 0.8f);
            const float g = std::exp(-(d * d) / (k.capRadius * k.capRadius * 0.12f));
            if (inCap > 0 && g > 0.01f)
                c.Set(x, y, art::Screen(c.colour(x, y), Rgb{1, 1, 1} * (0.45f * g * inCap)),
                      c.alpha(x, y));
        }

    // Pointer: a white line engraved into the cap and across the skirt.
    const float r0 = k.capRadius * 0.28f, r1 = R - 1.2f;
    art::DrawLine(c, cx + px * r0, cy + py * r0, cx + px * r1, cy + py * r1, k.pointerWidth + 1.4f,
                  Hex(0x000000), 0.7f);
    art::DrawLine(c, cx + px * r0, cy + py * r0, cx + px * r1, cy + py * r1, k.pointerWidth,
                  Hex(0xfbf7ee), 1.0f);
    return c;
}

gfx::Surface PaintKnobSheet(Picture picture, const KnobLook& look) {
    gfx::Surface sheet = NewSheet(picture);
    const PictureEntry& sheetEntry = EntryOf(picture);
    for (int f = 1; f <= sheetEntry.frameCount; ++f)
        PutFrame(sheet, picture, f,
                 KnobFrame(sheetEntry.frameWidth, sheetEntry.frameHeight, look, KnobAngle(f)));
    return sheet;
}

// A small mounting plate of dark brushed steel with a bevelled edge, filling the frame but for
// its rounded corners.
void Plate(Canvas& c, float radius, uint32_t seed) {
    const float w = float(c.width()), h = float(c.height());
    const art::Distance shape = art::RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, radius);
    art::Fill(c, shape, art::BrushedMetal(Hex(0x34363a), seed, 0.10f));
    art::Fill(c, shape, art::VerticalGradient(0, h, Hex(0xffffff), Hex(0x000000)), 0.10f);
    art::BevelShape(c, shape, 1.8f, 0.5f, true);
    art::Stroke(c, shape, Hex(0x0a0a0a), 1.0f, 0.5f, 0.9f);
    // Four screws would be too many at this size: two, at the left and right.
}

void EngravedLabel(Canvas& c, std::string_view text, gfx::Rect r) {
    if (const gfx::BitmapFont* font = art::ArtFont("Sans"))
        art::EngravedText(c, *font, text, r,
                          gfx::kTextCenter | gfx::kTextVCenter | gfx::kTextSingleLine,
                          Hex(0xd8d2c2), Hex(0x000000));
}

// A lamp lens: dark glass when off, a glowing core with a halo when lit.
void Lamp(Canvas& c, float cx, float cy, float r, Rgb lit, bool on) {
    if (on) art::Glow(c, art::DiscShape(cx, cy, r), r * 1.6f, lit, 0.55f);
    art::FillDisc(c, cx, cy, r + 0.8f, art::Solid(Hex(0x0a0a0a)), 0.9f);
    const Rgb dark = art::Darken(lit, 0.78f);
    art::FillDisc(
        c, cx, cy, r,
        on ? art::RadialGradient(
                 cx - r * 0.25f, cy - r * 0.25f, r * 1.3f,
                 {{0, art::Lighten(lit, 0.75f)}, {0.45f, lit}, {1, art::Darken(lit, 0.25f)}})
           : art::RadialGradient(cx - r * 0.3f, cy - r * 0.3f, r * 1.3f,
                                 {{0, art::Lighten(dark, 0.25f)}, {1, dark}}));
    // Glass reflection.
    art::FillDisc(c, cx - r * 0.35f, cy - r * 0.4f, r * 0.3f, art::Solid(Hex(0xffffff)),
                  on ? 0.6f : 0.35f);
}

// A chrome bat-handle toggle on its nut; `lever` is -1 down, 0 centred (held), +1 up.
void BatToggle(Canvas& c, float cx, float cy, float scale, int lever) {
    // Hex nut.
    std::vector<std::pair<float, float>> hex;
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * kPi / 3 + kPi / 6;
        hex.emplace_back(cx + std::cos(a) * 6.5f * scale, cy + std::sin(a) * 6.5f * scale);
    }
    const art::Distance nut = art::PolygonShapeF(hex);
    art::DropShadow(c, nut, 1.0f, 1.2f, 1.2f, 0.6f);
    art::Fill(c, nut,
              art::LinearGradient(cx - 6, cy - 6, cx + 6, cy + 6,
                                  {{0, Hex(0xe8e8ea)}, {0.5f, Hex(0x8a8c90)}, {1, Hex(0x505256)}}));
    art::Stroke(c, nut, Hex(0x202020), 0.8f, 0.4f, 0.8f);
    art::FillDisc(c, cx, cy, 3.6f * scale, art::TurnedMetal(Hex(0xa8aab0), cx, cy, 5, -2.3f, 0.5f));
    art::Stroke(c, art::DiscShape(cx, cy, 3.6f * scale), Hex(0x1a1a1a), 0.8f, 0.3f, 0.8f);
    // The lever, seen from the front: it leans towards the top or bottom of the plate.
    const float len = (lever == 0 ? 1.5f : 11.0f) * scale;
    const float tipX = cx, tipY = cy - float(lever) * len;
    const float tipR = (lever == 0 ? 3.4f : 3.0f) * scale;
    if (lever != 0) {
        const art::Distance stem = art::CapsuleShape(cx, cy, tipX, tipY, 1.6f * scale);
        art::DropShadow(c, stem, 1.5f, 2.0f, 1.4f, 0.5f);
        art::Fill(
            c, stem,
            art::HorizontalGradient(cx - 2 * scale, cx + 2 * scale, Hex(0xf4f4f6), Hex(0x5a5c60)));
    }
    const art::Distance ball = art::DiscShape(tipX, tipY, tipR);
    art::DropShadow(c, ball, 1.2f, 1.6f, 1.4f, 0.55f);
    art::Fill(
        c, ball,
        art::RadialGradient(tipX - tipR * 0.4f, tipY - tipR * 0.45f, tipR * 1.6f,
                            {{0, Hex(0xffffff)}, {0.35f, Hex(0xc8cace)}, {1, Hex(0x44464a)}}));
    art::Stroke(c, ball, Hex(0x1a1a1a), 0.7f, 0.3f, 0.6f);
}

}  // namespace

gfx::Surface PaintFaderKnob() {
    gfx::Surface sheet = NewSheet(Picture::kFaderKnob);
    Canvas c(22, 29);
    const art::Distance body = art::RoundedRectShape(1.5f, 0.5f, 20.5f, 27.5f, 3.0f);
    art::DropShadow(c, body, 0.8f, 1.2f, 1.0f, 0.7f);
    art::Fill(c, body,
              art::LinearGradient(0, 0, 0, 28,
                                  {{0, Hex(0x5a5c62)},
                                   {0.45f, Hex(0x2a2b2f)},
                                   {0.55f, Hex(0x202124)},
                                   {1, Hex(0x3c3e42)}}));
    // Grip ridges above and below the index line, each with a lit upper edge.
    for (int y = 3; y < 26; y += 3) {
        if (y >= 11 && y <= 16) continue;
        for (int x = 3; x < 19; ++x) {
            c.Blend(x, y, Hex(0x0c0c0e), 0.7f);
            c.Blend(x, y + 1, Hex(0x8a8c92), 0.35f);
        }
    }
    art::BevelShape(c, body, 1.5f, 0.5f, true);
    // Index line: the value is read at the cap's middle row.
    art::FillRect(c, {2, 13, 20, 16}, art::Solid(Hex(0x0a0a0a)), 0.7f);
    art::FillRect(c, {2, 14, 20, 15}, art::Solid(Hex(0xf4f0e4)));
    art::Stroke(c, body, Hex(0x050505), 1.0f, 0.5f, 0.9f);
    PutFrame(sheet, Picture::kFaderKnob, 1, c);
    return sheet;
}

gfx::Surface PaintSpinButton() {
    gfx::Surface sheet = NewSheet(Picture::kSpinButton);
    // 1 normal, 2 lower pressed, 3 upper pressed, 4 lower pressed at the minimum, 5 upper
    // pressed at the maximum (the arrow turns red: no further step).
    for (int f = 1; f <= 5; ++f) {
        Canvas c(21, 36);
        const int pressedHalf = (f == 2 || f == 4) ? -1 : (f == 3 || f == 5) ? 1 : 0;
        const bool limit = f >= 4;
        const art::Distance body = art::RoundedRectShape(1.0f, 0.5f, 19.5f, 34.5f, 6.0f);
        art::DropShadow(c, body, 0.8f, 1.2f, 1.0f, 0.7f);
        art::Fill(c, body, art::HorizontalGradient(1, 20, Hex(0x4a4c52), Hex(0x1e1f22)));
        auto half = [&](int which) {  // +1 upper, -1 lower
            const float top = which > 0 ? 1.5f : 17.8f, bottom = which > 0 ? 17.2f : 33.5f;
            const art::Distance shape = art::RoundedRectShape(2.0f, top, 18.5f, bottom, 5.0f);
            const bool down = pressedHalf == which;
            art::Fill(c, shape,
                      art::VerticalGradient(top, bottom, down ? Hex(0x2a2b2e) : Hex(0x6e7076),
                                            down ? Hex(0x3a3c40) : Hex(0x2c2d31)));
            art::BevelShape(c, shape, 1.4f, 0.55f, !down);
            const float cy = (top + bottom) / 2 + (down ? 0.7f : 0.0f);
            const float cx = 10.25f + (down ? 0.5f : 0.0f);
            const float d = which > 0 ? -1.0f : 1.0f;  // arrow points up for the upper half
            const art::Distance arrow = art::PolygonShapeF(
                {{cx - 4.2f, cy - d * 2.2f}, {cx + 4.2f, cy - d * 2.2f}, {cx, cy + d * 2.6f}});
            const Rgb ink = down ? (limit ? Hex(0xe03a20) : Hex(0xffc860)) : Hex(0xe6e2d6);
            if (down) art::Glow(c, arrow, 3.0f, ink, 0.35f);
            art::Fill(c, arrow, art::Solid(ink));
        };
        half(1);
        half(-1);
        art::Stroke(c, body, Hex(0x050505), 1.0f, 0.5f, 0.9f);
        PutFrame(sheet, Picture::kSpinButton, f, c);
    }
    return sheet;
}

gfx::Surface PaintDelaySwitch() {
    gfx::Surface sheet = NewSheet(Picture::kDelaySwitch);
    // A small slide switch: off with the slider at the left, on at the right with the green
    // lamp in the slot lit, pressed with the slider half-way.
    for (int f = 1; f <= 3; ++f) {
        Canvas c(22, 16);
        const art::Distance body = art::RoundedRectShape(0.5f, 1.5f, 21.5f, 14.5f, 3.0f);
        art::Fill(c, body, art::BrushedMetal(Hex(0x3a3c40), 217, 0.1f));
        art::BevelShape(c, body, 1.2f, 0.5f, true);
        art::Stroke(c, body, Hex(0x080808), 1.0f, 0.5f, 0.9f);
        const art::Distance slot = art::RoundedRectShape(3.0f, 5.0f, 19.0f, 11.0f, 2.0f);
        art::Fill(c, slot, art::Solid(Hex(0x0a0a0b)));
        if (f == 2) {
            art::Fill(c, art::RoundedRectShape(4.0f, 6.0f, 10.0f, 10.0f, 1.5f),
                      art::Solid(Hex(0x40ff60)), 0.9f);
            art::Glow(c, art::RoundedRectShape(4.0f, 6.0f, 10.0f, 10.0f, 1.5f), 3.0f, Hex(0x40ff60),
                      0.4f);
        }
        const float sx = f == 1 ? 3.0f : f == 2 ? 11.0f : 7.0f;
        const art::Distance slider = art::RoundedRectShape(sx, 3.5f, sx + 8.0f, 12.5f, 1.5f);
        art::DropShadow(c, slider, 0.8f, 1.0f, 0.8f, 0.7f);
        art::Fill(c, slider, art::HorizontalGradient(sx, sx + 8, Hex(0xf0f0f2), Hex(0x7a7c80)));
        for (int k = 0; k < 3; ++k)
            art::DrawLine(c, sx + 2.5f + float(k) * 1.5f, 5.0f, sx + 2.5f + float(k) * 1.5f, 11.0f,
                          0.6f, Hex(0x404246), 0.7f);
        art::Stroke(c, slider, Hex(0x1a1a1a), 0.7f, 0.35f, 0.8f);
        PutFrame(sheet, Picture::kDelaySwitch, f, c);
    }
    return sheet;
}

gfx::Surface PaintLinkSwitch() {
    gfx::Surface sheet = NewSheet(Picture::kLinkSwitch);
    for (int f = 1; f <= 3; ++f) {
        Canvas c(54, 44);
        Plate(c, 4.0f, 154);
        Lamp(c, 46.5f, 7.5f, 3.0f, Hex(0x48ff6a), f == 2);
        EngravedLabel(c, "LINK", {2, 30, 52, 43});
        BatToggle(c, 27.0f, 16.0f, 1.0f, f == 1 ? -1 : f == 2 ? 1 : 0);
        PutFrame(sheet, Picture::kLinkSwitch, f, c);
    }
    return sheet;
}

gfx::Surface PaintActiveSwitch() {
    gfx::Surface sheet = NewSheet(Picture::kActiveSwitch);
    // An illuminated push switch: a lens in a chrome bezel, dark when the stop is off, amber
    // when it is on; held down the bezel sinks and the lens shows half light.
    for (int f = 1; f <= 3; ++f) {
        Canvas c(36, 19);
        const bool down = f == 3;
        const art::Distance bezel = art::RoundedRectShape(0.5f, 0.5f, 35.5f, 18.5f, 4.0f);
        art::Fill(
            c, bezel,
            art::LinearGradient(0, 0, 0, 19,
                                {{0, Hex(0xe8e9ec)}, {0.5f, Hex(0x8c8e94)}, {1, Hex(0x45474c)}}));
        art::Stroke(c, bezel, Hex(0x0a0a0a), 1.0f, 0.5f, 0.9f);
        const float inset = down ? 3.4f : 3.0f;
        const art::Distance lens = art::RoundedRectShape(inset, inset, 36.0f - inset,
                                                         19.0f - inset + (down ? 0.6f : 0), 2.5f);
        const Rgb lit = Hex(0xffb030);
        if (f == 2) {
            art::Fill(c, lens,
                      art::RadialGradient(18, 9, 16,
                                          {{0, Hex(0xfff2b0)}, {0.5f, lit}, {1, Hex(0xc86a10)}}));
        } else {
            const Rgb dim = down ? Hex(0x8a5a20) : Hex(0x3a2810);
            art::Fill(
                c, lens,
                art::VerticalGradient(3, 16, art::Lighten(dim, 0.15f), art::Darken(dim, 0.3f)));
        }
        art::BevelShape(c, lens, 1.5f, 0.6f, false);
        // The lens's glass catches a line of light along its top.
        art::FillRect(c, {6, int(inset) + 1, 30, int(inset) + 2}, art::Solid(Hex(0xffffff)),
                      f == 2 ? 0.5f : 0.25f);
        PutFrame(sheet, Picture::kActiveSwitch, f, c);
    }
    return sheet;
}

gfx::Surface PaintStoreButton() {
    gfx::Surface sheet = NewSheet(Picture::kStoreButton);
    // 1 released, 2 pressed, 3 lit (while the organ stores).
    for (int f = 1; f <= 3; ++f) {
        Canvas c(54, 44);
        Plate(c, 4.0f, 207);
        EngravedLabel(c, "STORE", {2, 30, 52, 43});
        const float cx = 27.0f, cy = 16.5f;
        const bool down = f == 2;
        // Chrome bezel ring.
        art::DropShadow(c, art::DiscShape(cx, cy, 12.0f), 0.8f, 1.2f, 1.2f, 0.6f);
        art::FillDisc(c, cx, cy, 12.0f, art::TurnedMetal(Hex(0xb0b2b8), cx, cy, 207, -2.3f, 0.5f));
        art::Stroke(c, art::DiscShape(cx, cy, 12.0f), Hex(0x101010), 0.9f, 0.45f, 0.9f);
        art::FillDisc(c, cx, cy, 9.2f, art::Solid(Hex(0x080808)));
        // The cap: deep red, domed; it sinks and darkens when held, glows when lit.
        const float r = down ? 7.6f : 8.2f, oy = down ? 0.8f : 0.0f;
        const Rgb red = f == 3 ? Hex(0xff5a30) : Hex(0xb81e18);
        if (f == 3) art::Glow(c, art::DiscShape(cx, cy, 9.0f), 5.0f, Hex(0xff6030), 0.5f);
        art::FillDisc(c, cx, cy + oy, r,
                      art::RadialGradient(cx - r * 0.35f, cy + oy - r * 0.4f, r * 1.7f,
                                          {{0, art::Lighten(red, f == 3 ? 0.7f : 0.45f)},
                                           {0.4f, red},
                                           {1, art::Darken(red, down ? 0.75f : 0.6f)}}));
        art::FillDisc(c, cx - r * 0.35f, cy + oy - r * 0.45f, r * 0.32f, art::Solid(Hex(0xffffff)),
                      down ? 0.25f : 0.55f);
        PutFrame(sheet, Picture::kStoreButton, f, c);
    }
    return sheet;
}

float KnobAngle(int frame) {
    // Frame n shows the values from n/64 of the travel up, so its pointer stands at n/64; the
    // first frame also shows the minimum itself.
    const float f = frame <= 1 ? 0.0f : float(frame) / 64.0f;
    return 1.25f * kPi - f * 1.5f * kPi;
}

gfx::Surface PaintLargeKnob() {
    return PaintKnobSheet(Picture::kLargeKnob, {16.3f, 10.0f, 28, 1.7f, 193});
}
gfx::Surface PaintSmallKnob() {
    return PaintKnobSheet(Picture::kSmallKnob, {11.6f, 7.0f, 20, 1.4f, 213});
}

}  // namespace harmovel::resources::controls
