// Picture 203, the About panel and start-up splash (457 x 261), and picture 242, the logo
// (196 x 48). The panel shows an organ front of tin pipes in three towers and two flats above
// the logo, in a walnut frame; along the bottom runs the dark band where the credits line
// scrolls and the release label sits.
#include <algorithm>
#include <cmath>

#include "gfx/text.h"
#include "resources/paint_backgrounds_util.h"

namespace harmovel::resources::backdrop {
namespace {

using gfx::Rect;
namespace c = colours;

constexpr int kWidth = 457;
constexpr int kHeight = 261;
constexpr int kLogoWidth = 196;
constexpr int kLogoHeight = 48;
constexpr Rect kCredits{12, 245, 357, 260};
constexpr Rect kRelease{367, 244, 455, 258};
constexpr Rgb kNight = art::Hex(0x0a0d14);

// Polished tin, lit from the upper left: bright streak a third of the way across.
Rgb Tin(float u, float v) {
    const float streak = std::exp(-std::pow((u - 0.30f) / 0.10f, 2.0f));
    const float body = 0.35f + 0.45f * std::sin(std::clamp(u, 0.0f, 1.0f) * 3.14159f);
    Rgb col = art::Mix(art::Hex(0x262a30), art::Hex(0x9aa2ac), body);
    col = art::Screen(col, Rgb{0.55f, 0.56f, 0.58f} * streak);
    return col * (0.92f + 0.10f * v);
}

// One display pipe: body from `top` to the mouth, conical foot below to `bottom`.
void Pipe(Canvas& k, float cx, float width, float top, float mouth, float bottom, float light) {
    const float half = width / 2;
    // Body.
    const Rect body{int(std::floor(cx - half)), int(top), int(std::ceil(cx + half)), int(mouth)};
    art::Fill(k, art::RoundedRectShape(cx - half, top, cx + half, mouth + 1, 1.0f),
              [&](float x, float y) {
                  return Tin((x - (cx - half)) / width, (y - top) / std::max(1.0f, mouth - top)) *
                         light;
              },
              1.0f, {body.left - 1, body.top - 1, body.right + 1, body.bottom + 2});
    // The open top: a dark ellipse with a bright rim.
    art::Fill(k,
              [&](float x, float y) {
                  const float u = (x - cx) / half, v = (y - top - 1.0f) / 1.6f;
                  return (std::sqrt(u * u + v * v) - 1.0f) * 1.6f;
              },
              art::Solid(art::Hex(0x0c0d10)), 0.9f,
              {body.left - 1, int(top) - 2, body.right + 1, int(top) + 4});
    // The foot: a cone down to the toe.
    const float toe = std::max(1.5f, width * 0.16f);
    art::Fill(k,
              art::PolygonShapeF(
                  {{cx - half, mouth}, {cx + half, mouth}, {cx + toe, bottom}, {cx - toe, bottom}}),
              [&](float x, float y) {
                  const float t = (y - mouth) / std::max(1.0f, bottom - mouth);
                  const float w = half + (toe - half) * t;
                  return Tin((x - (cx - w)) / (2 * w), 0.5f) * (0.85f * light);
              },
              1.0f, {body.left - 1, int(mouth) - 1, body.right + 1, int(bottom) + 2});
    // The mouth: the upper lip's arch and the dark opening under it.
    const float mw = width * 0.32f, mh = std::max(2.5f, width * 0.28f);
    art::Fill(k,
              [&](float x, float y) {
                  const float u = (x - cx) / mw, v = (y - (mouth - mh * 0.2f)) / mh;
                  return v > 0 ? std::max(std::abs(u) - 1.0f, v - 0.9f) * mw
                               : (std::sqrt(u * u + v * v) - 1.0f) * mw;
              },
              art::Solid(art::Hex(0x07080a)), 0.95f,
              {int(cx - mw) - 2, int(mouth - mh) - 2, int(cx + mw) + 2, int(mouth + mh) + 2});
    art::DrawLine(k, cx - mw, mouth + mh * 0.75f, cx + mw, mouth + mh * 0.75f, 0.9f,
                  art::Hex(0xc8ced6), 0.6f * light);
}

void OrganFront(Canvas& k) {
    // Soft light falling on the pipe front from above.
    art::FillRect(
        k, {8, 8, kWidth - 8, 236},
        art::RadialGradient(228, 40, 260,
                            {{0, art::Hex(0x2a2e3a)}, {0.6f, art::Hex(0x141821)}, {1, kNight}}));
    // Pipe heights from the middle outwards: the central tower, the flats falling away, the
    // side towers rising again. Mouths line up; towers stand on a higher impost.
    struct P {
        float width, top;
    };
    constexpr P kPipes[] = {{15, 14}, {15, 19}, {14, 25}, {9, 58},  {9, 62}, {9, 66},
                            {9, 70},  {9, 74},  {13, 30}, {13, 26}, {13, 23}};
    constexpr float kMouth = 112, kFoot = 138, kGap = 3.0f;
    // Lay out the right half, mirror it to the left.
    float xs[11];
    float x = 228.5f;
    for (int i = 0; i < 11; ++i) {
        if (i == 0) {
            xs[i] = x;
            x += kPipes[i].width / 2;
            continue;
        }
        x += kGap + kPipes[i].width / 2;
        if (i == 3 || i == 8) x += 5;  // between towers and flats
        xs[i] = x;
        x += kPipes[i].width / 2;
    }
    // Casework behind: a dark oak frame with moulded tower caps.
    CabinetWood(k, {20, int(kFoot), kWidth - 20, int(kFoot) + 10}, 2031, false, 0.6f);
    art::Bevel(k, {20, int(kFoot), kWidth - 20, int(kFoot) + 10}, 1, c::kHighlight, c::kShadow,
               true, 0.4f);
    for (int side : {-1, 1})
        for (int i = 10; i >= 0; --i) {
            if (i == 0 && side < 0) continue;
            const float cx = 228.5f + float(side) * (xs[i] - 228.5f);
            const bool tower = i < 3 || i > 7;
            const float light = tower ? 1.0f : 0.85f;
            Pipe(k, cx, kPipes[i].width, kPipes[i].top, tower ? kMouth - 12 : kMouth, kFoot, light);
        }
    // The impost the feet stand in, with a gilt bead.
    art::FillRect(k, {20, int(kFoot) - 2, kWidth - 20, int(kFoot)}, art::Solid(art::Hex(0x9c7a36)),
                  0.8f);
}

void Logo(Canvas& k, int x0, int y0) {
    const Rect r{x0, y0, x0 + kLogoWidth, y0 + kLogoHeight};
    art::FillRoundedRect(
        k, r, 6.0f,
        art::LinearGradient(
            0, float(r.top), 0, float(r.bottom),
            {{0, art::Hex(0x2c2114)}, {0.5f, art::Hex(0x1a130b)}, {1, art::Hex(0x0f0b06)}}));
    const auto outer = art::RoundedRectShape(float(r.left) + 0.5f, float(r.top) + 0.5f,
                                             float(r.right) - 0.5f, float(r.bottom) - 0.5f, 5.5f);
    art::Stroke(k, outer, c::kGold, 1.2f, 0.8f, 0.9f, r);
    const auto inner = art::RoundedRectShape(float(r.left) + 3.5f, float(r.top) + 3.5f,
                                             float(r.right) - 3.5f, float(r.bottom) - 3.5f, 3.5f);
    art::Stroke(k, inner, c::kGoldDark, 0.8f, 0.5f, 0.9f, r);
    // Five small pipes as the maker's mark.
    const float base = float(r.top) + 38;
    const float tops[] = {22, 15, 10, 15, 22};
    for (int i = 0; i < 5; ++i) {
        const float cx = float(r.left) + 13.0f + 5.0f * float(i);
        const float top = float(r.top) + tops[i] - 2;
        art::Fill(
            k, art::RoundedRectShape(cx - 1.8f, top, cx + 1.8f, base - 5, 0.8f),
            [&](float x, float) {
                return art::Mix(art::Hex(0xf4dc9a), art::Hex(0x8c6a2a),
                                std::abs(x - cx + 0.6f) / 2.0f);
            },
            1.0f, r);
        art::Fill(k,
                  art::PolygonShapeF({{cx - 1.8f, base - 5},
                                      {cx + 1.8f, base - 5},
                                      {cx + 0.6f, base},
                                      {cx - 0.6f, base}}),
                  art::Solid(art::Hex(0xa88435)), 1.0f, r);
    }
    const float scale = 2.4f;
    const float w = HeadingWidth(kFaceKyl13, "Harmovel", scale);
    const float left = float(r.left) + 44 + (float(kLogoWidth) - 52 - w) / 2;
    Heading(k, kFaceKyl13, "Harmovel", left, float(r.top) + 6.5f, scale, art::Hex(0xfbe7ac),
            art::Hex(0x9a6f28), 0.8f);
}

}  // namespace

gfx::Surface PaintLogo() {
    Canvas k(kLogoWidth, kLogoHeight, kNight);
    Logo(k, 0, 0);
    return FinishOpaque(k);
}

gfx::Surface PaintAbout() {
    Canvas k(kWidth, kHeight, kNight);
    // The walnut frame round the panel.
    CabinetWood(k, {0, 0, kWidth, kHeight}, 2030, false, 0.9f);
    art::Bevel(k, {0, 0, kWidth, kHeight}, 2, c::kHighlight, c::kShadow, true, 0.4f);
    art::FillRect(k, {8, 8, kWidth - 8, kHeight - 8}, art::Solid(kNight));
    art::Bevel(k, {8, 8, kWidth - 8, kHeight - 8}, 2, c::kShadow, c::kHighlight, true, 0.5f);
    OrganFront(k);

    Logo(k, (kWidth - kLogoWidth) / 2, 150);
    const float sub = 1.5f;
    const float w = HeadingWidth(kFaceSans, "Organ Editor", sub);
    Heading(k, kFaceSans, "Organ Editor", (float(kWidth) - w) / 2, 202.0f, sub, art::Hex(0xf0dca4),
            art::Hex(0xa07a36), 0.6f);
    InlayFrame(k, {12, 12, kWidth - 12, 234}, c::kGold, 0.35f);

    // The bottom band: credits scroll in white over it, the release label is filled black.
    const Rect band{8, 238, kWidth - 2, kHeight - 1};
    art::FillRect(
        k, {2, 238, kWidth - 2, kHeight - 2},
        art::VerticalGradient(238, float(kHeight), art::Hex(0x07080c), art::Hex(0x000000)));
    (void)band;
    art::FillRect(k, {2, 237, kWidth - 2, 238}, art::Solid(c::kGold), 0.6f);
    DisplayWindow(k, kCredits, 2, art::Hex(0x030409));
    art::FillRect(k, kRelease, art::Solid(c::kShadow));
    art::Bevel(k, {kRelease.left - 1, kRelease.top - 1, kRelease.right + 1, kRelease.bottom + 1}, 1,
               c::kShadow, c::kHighlight, true, 0.35f);
    return FinishOpaque(k);
}

}  // namespace harmovel::resources::backdrop
