// The manual keyboard and the pedal board. Both sheets hold the whole keyboard twice, keys up
// above and keys down below, with every key exactly where the keyboard widgets look for it.
#include <cmath>

#include "resources/paint_controls.h"

namespace harmovel::resources::controls {
namespace {

using art::Canvas;
using art::Hex;
using art::Rgb;

// Manual geometry in keyboard coordinates (108 pixels an octave); see the keyboard widget.
constexpr int kUpperFrom[12] = {0, 9, 20, 28, 39, 46, 55, 66, 72, 83, 89, 100};
constexpr int kUpperTo[12] = {9, 20, 28, 39, 46, 55, 66, 72, 83, 89, 100, 108};
constexpr int kWhiteIndex[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
constexpr bool kIsWhite[12] = {true,  false, true,  false, true,  true,
                               false, true,  false, true,  false, true};
constexpr int kLowerFrom[7] = {0, 15, 31, 46, 61, 77, 93};
constexpr int kLowerTo[7] = {15, 31, 46, 61, 77, 93, 108};

constexpr int kManualWidth = 698;
constexpr int kManualHalf = 86;
constexpr int kManualLow = 30, kManualHigh = 101;
// Keyboard coordinate of the picture's left edge: the lowest key's upper part begins 19
// pixels in.
constexpr int kManualOrigin = kUpperFrom[kManualLow % 12] + (kManualLow / 12) * 108 - 19;
constexpr int kBlackBottom = 52;  // black keys cover rows 0..51
constexpr int kLeftCheek = 10;    // up to the lowest natural's left edge
constexpr int kRightCheek = 673;  // from the highest natural's right edge

// The end blocks of the keyboard, in polished walnut.
void Cheek(Canvas& c, gfx::Rect r, int top, int bottom, uint32_t seed) {
    const gfx::Rect box{r.left, top, r.right, bottom};
    art::FillRect(c, box, art::Wood(art::DarkWalnut(), seed));
    art::Varnish(c, box, 0.8f);
    art::Bevel(c, box, 2, Hex(0xb08050), Hex(0x100804), true, 0.6f);
}

void ManualHalf(Canvas& c, int top, bool pressed) {
    const int bottom = top + kManualHalf;
    // Key bed between the keys.
    art::FillRect(c, {0, top, kManualWidth, bottom}, art::Solid(Hex(0x120c08)));
    // Naturals first, each over its lower span and the whole height; the sharps cover their
    // part of the upper zone afterwards.
    for (int n = kManualLow - 2; n <= kManualHigh + 2; ++n) {
        const int s = n % 12;
        if (!kIsWhite[s]) continue;
        const int base = (n / 12) * 108 - kManualOrigin;
        const int w = kWhiteIndex[s];
        const int l = std::max(base + kLowerFrom[w], kLeftCheek);
        const int r = std::min(base + kLowerTo[w], kRightCheek);
        if (r - l < 3) continue;
        art::IvoryKey(c, {l, top, r - 1, bottom - 1}, pressed, uint32_t(n));
    }
    // Shadows of the sharps on the naturals.
    for (int n = kManualLow; n <= kManualHigh; ++n) {
        const int s = n % 12;
        if (kIsWhite[s]) continue;
        const int base = (n / 12) * 108 - kManualOrigin;
        const float l = float(base + kUpperFrom[s]), r = float(base + kUpperTo[s]);
        art::DropShadow(c, art::RoundedRectShape(l, float(top), r, float(top + kBlackBottom), 2.0f),
                        1.2f, 1.8f, 1.6f, 0.45f);
    }
    for (int n = kManualLow; n <= kManualHigh; ++n) {
        const int s = n % 12;
        if (kIsWhite[s]) continue;
        const int base = (n / 12) * 108 - kManualOrigin;
        const int l = base + kUpperFrom[s], r = base + kUpperTo[s];
        art::EbonyKey(c, {l, top, r, top + kBlackBottom}, pressed, uint32_t(n) * 7u);
    }
    // Felt strip behind the keys and the shadow of the key slip at the front.
    art::FillRect(c, {kLeftCheek, top, kRightCheek, top + 2}, art::Solid(Hex(0x5a0e12)));
    art::FillRect(c, {kLeftCheek, top + 2, kRightCheek, top + 3}, art::Solid(Hex(0x000000)), 0.4f);
    art::FillRect(c, {0, bottom - 1, kManualWidth, bottom}, art::Solid(Hex(0x060403)));
    Cheek(c, {0, top, kLeftCheek, bottom}, top, bottom, 130);
    Cheek(c, {kRightCheek, top, kManualWidth, bottom}, top, bottom, 131);
}

// Pedal board: twelve full-height columns an octave.
constexpr int kPedalBound[13] = {0, 8, 18, 26, 36, 44, 52, 63, 71, 81, 89, 99, 108};
constexpr int kPedalWidth = 398;
constexpr int kPedalHalf = 90;
constexpr int kPedalLow = 30, kPedalHigh = 72;
constexpr int kPedalOrigin = kPedalBound[kPedalLow % 12] + (kPedalLow / 12) * 108;
constexpr int kSharpLength = 52;

void PedalHalf(Canvas& c, int top, bool pressed) {
    const int bottom = top + kPedalHalf;
    // The frame the pedals lie in.
    art::FillRect(c, {0, top, kPedalWidth, bottom}, [](float x, float y) {
        return Hex(0x1a120c) * (0.8f + 0.4f * art::ValueNoise(x * 0.3f, y * 0.05f, 212));
    });
    int right = 0;
    for (int n = kPedalLow; n <= kPedalHigh; ++n) {
        const int k = n % 12;
        const int o = (n / 12) * 108 - kPedalOrigin;
        const int l = o + kPedalBound[k], r = o + kPedalBound[k + 1];
        right = std::max(right, r);
        if (kIsWhite[k]) {
            // A natural: a long strip of light oak, rounded at the player's end.
            const art::Distance shape = art::RoundedRectShape(
                float(l) + 0.5f, float(top) - 3.0f, float(r) - 0.5f, float(bottom) - 1.5f, 2.5f);
            art::WoodStyle oak = art::Oak();
            oak.ringScale = 4.0f;
            const art::Shader wood = art::Wood(oak, uint32_t(n) * 13u);
            const art::Shader shade = [=](float x, float y) {
                const float u = (x - float(l)) / float(r - l);
                Rgb col = wood(x, y) * (1.05f - 0.35f * std::pow(std::abs(u - 0.45f) * 2, 3.0f));
                // The far ends lie under the bench, in shade.
                col = col * (0.78f + 0.22f * art::SmoothStep(float(top), float(top + 30), y));
                if (pressed) col = art::Screen(art::Mix(col, Hex(0xffb040), 0.45f), Hex(0x302010));
                return col;
            };
            art::Fill(c, shape, shade, 1.0f, {l, top, r, bottom});
            art::FillRect(c, {l + 1, bottom - 4, r - 1, bottom - 2}, art::Solid(Hex(0x000000)),
                          0.25f);
        } else {
            // A sharp: a raised block of ebony at the far end, its front catching the light.
            const art::Distance shape =
                art::RoundedRectShape(float(l) + 0.5f, float(top) - 3.0f, float(r) - 0.5f,
                                      float(top + kSharpLength), 2.0f);
            art::DropShadow(c, shape, 0.0f, 2.5f, 2.0f, 0.7f);
            const art::Shader ebony = [=](float x, float y) {
                return art::EbonyShade((x - float(l)) / float(r - l),
                                       (y - float(top)) / kSharpLength, pressed, uint32_t(n));
            };
            art::Fill(c, shape, ebony, 1.0f, {l, top, r, bottom});
            art::FillRect(c, {l + 1, top + kSharpLength - 5, r - 1, top + kSharpLength - 1},
                          art::Solid(Hex(0x6a5a4a)), 0.5f);
            if (pressed)
                art::FillRect(c, {l + 1, top + kSharpLength - 5, r - 1, top + kSharpLength - 1},
                              art::Solid(Hex(0xffa030)), 0.35f);
        }
    }
    // Beyond the top key: the side of the pedal frame.
    Cheek(c, {right, top, kPedalWidth, bottom}, top, bottom, 212);
    art::FillRect(c, {0, bottom - 1, kPedalWidth, bottom}, art::Solid(Hex(0x060403)));
}

}  // namespace

gfx::Surface PaintManualKeyboard() {
    gfx::Surface sheet = NewSheet(Picture::kManualKeyboard);
    Canvas c(kManualWidth, 2 * kManualHalf);
    ManualHalf(c, 0, false);
    ManualHalf(c, kManualHalf, true);
    // The keyboard is drawn opaque, but its top-left pixel still names the sheet's key.
    c.Set(0, 0, {}, 0);
    PutFrame(sheet, Picture::kManualKeyboard, 1, c);
    return sheet;
}

gfx::Surface PaintPedalKeyboard() {
    gfx::Surface sheet = NewSheet(Picture::kPedalKeyboard);
    Canvas c(kPedalWidth, 2 * kPedalHalf);
    PedalHalf(c, 0, false);
    PedalHalf(c, kPedalHalf, true);
    c.Set(0, 0, {}, 0);
    PutFrame(sheet, Picture::kPedalKeyboard, 1, c);
    return sheet;
}

}  // namespace harmovel::resources::controls
