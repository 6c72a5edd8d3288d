// The Param EDIT pictures: the view is one graphite panel, 699 x 306, cut into a left picture
// (288 wide: the voice knobs, one picture per voice-type group, each naming the knobs that
// group shows) and a right picture (411 wide: keyboard scaling and the outputs router, with a
// dial of eight windchest modes when the organ has antiphonal outputs, else six).
// Both halves are painted on the same whole-view canvas, so any left picture meets any right
// one without a seam.
#include <algorithm>
#include <string>
#include <string_view>

#include "gfx/text.h"
#include "resources/paint_backgrounds_util.h"

namespace harmovel::resources::backdrop {
namespace {

using gfx::Rect;
namespace c = colours;

constexpr int kViewWidth = 699;
constexpr int kHeight = 306;
constexpr int kSplit = 288;  // the left picture's width

constexpr unsigned kCentred = gfx::kTextCenter | gfx::kTextVCenter | gfx::kTextSingleLine;
constexpr unsigned kLeft = gfx::kTextLeft | gfx::kTextVCenter | gfx::kTextSingleLine;

// A knob place of the view: top-left of the knob picture, its frame size, and what the group
// shows there (name and number of positions on its dial; empty name: no knob).
struct KnobPlace {
    int x, y;
    bool large;
};
struct KnobUse {
    std::string_view name;
    int positions;
};

constexpr KnobPlace kVolume{58, 31, true};
constexpr KnobPlace kKeyLow{168, 36, false};
constexpr KnobPlace kKeyUp{218, 36, false};
constexpr KnobPlace kAttack{58, 103, true};
constexpr KnobPlace kRight2{188, 103, true};  // release
constexpr KnobPlace kGain{58, 175, true};
constexpr KnobPlace kRight3{188, 175, true};  // colour cut-off or noise
constexpr KnobPlace kLeft4{58, 247, true};    // panning, detune, harmonic base or skew
constexpr KnobPlace kRight4{188, 247, true};  // ranks

constexpr KnobPlace kLowRescale{347, 31, true};
constexpr KnobPlace kHighRescale{607, 31, true};
constexpr KnobPlace kWindchest{347, 247, true};
constexpr KnobPlace kWidth{477, 247, true};
constexpr KnobPlace kCentre{607, 247, true};

constexpr Rect kScalingGraph{405, 30, 585, 64};      // 60 columns of 3 pixels, 0..16
constexpr Rect kSplitLine{320, 118, 664, 130};       // 43 characters of 8 pixels
constexpr Rect kWindchestGraph{324, 133, 663, 213};  // 113 columns of 3 pixels, 0..79

// What each left picture shows besides volume, attack and colour gain.
struct Group {
    bool keyRange;
    KnobUse right2, right3, left4, right4;
    int gainPositions;
};

Group GroupOf(int voiceType) {
    constexpr KnobUse none{};
    constexpr KnobUse release{"Release", 9};
    constexpr KnobUse noise{"Noise", 9};
    switch (voiceType) {
        case 0:
            return {false, release, {"Color Freq", 41}, {"Panning", 9}, none, 17};
        case 5:
            return {true, none, noise, {"Frequence Skew", 9}, none, 9};
        case 6:
            return {true, release, none, {"Harmonic Base", 4}, {"Ranks", 4}, 9};
        case 7:
            return {true, release, none, none, {"Ranks", 4}, 9};
        case 8:
            return {true, release, noise, {"Detune", 17}, none, 9};
        default:
            return {true, release, noise, none, none, 9};  // types 1..4
    }
}

void Knob(Canvas& k, KnobPlace p, std::string_view name, int positions) {
    if (name.empty()) return;
    const int size = p.large ? 37 : 27;
    const float cx = float(p.x) + float(size) / 2, cy = float(p.y) + float(p.large ? 37 : 28) / 2;
    // A turned brass collar under the knob skirt and the printed dial round it.
    const float collar = p.large ? 19.5f : 14.5f;
    art::FillDisc(k, cx + 0.8f, cy + 1.2f, collar + 0.8f, art::Solid(c::kShadow), 0.45f);
    art::FillDisc(k, cx, cy, collar,
                  art::RadialGradient(cx - 4, cy - 5, collar * 1.8f,
                                      {{0, art::Hex(0x3a3b40)}, {1, art::Hex(0x0c0c0e)}}));
    if (p.large)
        KnobDial(k, cx, cy, 21.5f, 25.0f, positions);
    else
        KnobDial(k, cx, cy, 16.0f, 18.5f, positions);
    // Under the dial's open end: the bottom row's names keep clear of the group outline below.
    const int below = int(cy) + (p.large ? 23 : 19);
    if (p.large || name.size() > 3)
        Legend(k, kFaceSans, name, {int(cx) - 60, below, int(cx) + 60, below + 12}, kCentred);
    else
        Legend(k, kFaceSans, name, {int(cx) - 30, below, int(cx) + 30, below + 12}, kCentred);
}

// An engraved group outline with its title set into the top line.
void GroupBox(Canvas& k, Rect r, std::string_view title, bool gold) {
    const gfx::BitmapFont* font = art::ArtFont(kFaceKyl13);
    const int tw = font ? art::TextWidth(*font, title) : 0;
    const int gapLeft = r.left + 10, gapRight = r.left + 18 + tw;
    const Rgb line = art::Mix(c::kGold, c::kPanel, 0.35f);
    auto h = [&](int y, int x0, int x1) {
        art::FillRect(k, {x0, y, x1, y + 1}, art::Solid(c::kShadow), 0.6f);
        art::FillRect(k, {x0, y + 1, x1, y + 2}, art::Solid(line), 0.55f);
    };
    auto v = [&](int x, int y0, int y1) {
        art::FillRect(k, {x, y0, x + 1, y1}, art::Solid(c::kShadow), 0.6f);
        art::FillRect(k, {x + 1, y0, x + 2, y1}, art::Solid(line), 0.55f);
    };
    h(r.top, r.left, gapLeft);
    h(r.top, gapRight, r.right);
    h(r.bottom - 2, r.left, r.right);
    v(r.left, r.top, r.bottom);
    v(r.right - 2, r.top, r.bottom);
    if (!title.empty() && font)
        art::EmbossedText(k, *font, title, {gapLeft + 4, r.top - 6, gapRight, r.top + 8}, kLeft,
                          gold ? c::kGold : c::kLegend, art::Hex(0x000000), c::kShadow);
}

// The parts every variant shares: panel, group outlines, titles, the common knobs and the
// display windows of the right half.
Canvas CommonView() {
    Canvas k(kViewWidth, kHeight, c::kPanel);
    art::FillRect(k, {0, 0, kViewWidth, kHeight}, [](float x, float y) {
        const float n = art::BrushedMetal(c::kPanel, 2251, 0.09f)(x, y).r / c::kPanel.r;
        const float v = y / float(kHeight);
        return c::kPanel * (n * (1.08f - 0.16f * v));
    });
    art::Bevel(k, {0, 0, kViewWidth, kHeight}, 2, c::kHighlight, c::kShadow, true, 0.3f);
    for (float x : {6.0f, float(kViewWidth) - 6.0f})
        for (float y : {6.0f, float(kHeight) - 6.0f}) Screw(k, x, y, 2.3f, uint32_t(x * 3 + y));

    GroupBox(k, {14, 10, 280, 302}, "Param EDIT", true);
    GroupBox(k, {296, 10, 686, 90}, "Keyb.Scaling", false);
    GroupBox(k, {296, 100, 686, 302}, "Ext.Outs Router", false);

    Knob(k, kVolume, "Volume", 15);
    Knob(k, kAttack, "Attack", 9);
    Knob(k, kLowRescale, "Low", 17);
    Knob(k, kHighRescale, "High", 17);
    Knob(k, kWidth, "Width", 11);
    Knob(k, kCentre, "Center", 11);

    // Keyboard-scaling curve: flat in the middle (columns 24..35), sloping at the ends.
    DisplayWindow(k, kScalingGraph, 2, c::kScreen);
    GraphScreen(k, kScalingGraph, 3, 33, {9, 17, 25}, {24, 36});

    // One window for the split-zone line and the windchest display under it. The display
    // spreads 15 outputs over 113 columns, output n at column 8 (n - 1).
    const Rect router{kSplitLine.left, kSplitLine.top, kSplitLine.right, kWindchestGraph.bottom};
    DisplayWindow(k, router, 2, c::kScreen);
    art::FillRect(k, {router.left, kSplitLine.bottom + 1, router.right, kSplitLine.bottom + 2},
                  art::Solid(art::Hex(0x1a2636)));
    GraphScreen(k, kWindchestGraph, 3, 79, {19, 39, 59},
                {8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104});
    const gfx::BitmapFont* sans = art::ArtFont(kFaceSans);
    for (int n = 1; n <= 15; ++n) {
        const int x = kWindchestGraph.left + 24 * (n - 1) + 1;
        const std::string label = std::to_string(n);
        const int w = sans ? art::TextWidth(*sans, label) : 6;
        const int left =
            std::clamp(x - w / 2, kWindchestGraph.left - 2, kWindchestGraph.right - w + 2);
        Legend(k, kFaceSans, label, {left, 217, left + w + 2, 229}, kLeft,
               art::Mix(c::kLegend, c::kPanel, 0.25f));
    }
    return k;
}

gfx::Surface Cut(const Canvas& k, int left, int width) {
    Canvas part(width, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x) part.Set(x, y, k.colour(left + x, y), k.alpha(left + x, y));
    return FinishOpaque(part);
}

}  // namespace

gfx::Surface PaintParamLeft(int voiceType) {
    Canvas k = CommonView();
    const Group g = GroupOf(voiceType);
    if (g.keyRange) {
        Legend(k, kFaceSans, "Key Range", {kKeyLow.x, 17, kKeyUp.x + 27, 30}, kCentred);
        Knob(k, kKeyLow, "Low", 11);
        Knob(k, kKeyUp, "Up", 11);
    }
    Knob(k, kGain, "Color Gain", g.gainPositions);
    Knob(k, kRight2, g.right2.name, g.right2.positions);
    Knob(k, kRight3, g.right3.name, g.right3.positions);
    Knob(k, kLeft4, g.left4.name, g.left4.positions);
    Knob(k, kRight4, g.right4.name, g.right4.positions);
    return Cut(k, 0, kSplit);
}

gfx::Surface PaintParamRight(bool antiphonal) {
    Canvas k = CommonView();
    Knob(k, kWindchest, "Windchest", antiphonal ? 8 : 6);
    return Cut(k, kSplit, kViewWidth - kSplit);
}

}  // namespace harmovel::resources::backdrop
