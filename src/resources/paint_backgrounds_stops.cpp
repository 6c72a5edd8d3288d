// Picture 195 (699 x 306): the stop jamb the Stops MAP tabs stand on. All 24 console layouts
// share it, and their tabs reach from the top edge to the bottom and from side to side, so the
// jamb is a plain figured panel in a slim moulded frame, with nothing a tab could cut through.
#include <algorithm>
#include <cmath>

#include "resources/paint_backgrounds_util.h"

namespace harmovel::resources::backdrop {
namespace {

using gfx::Rect;
namespace c = colours;

constexpr int kWidth = 699;
constexpr int kHeight = 306;

}  // namespace

gfx::Surface PaintStopsMap() {
    Canvas k(kWidth, kHeight, art::Hex(0x000000));
    // The frame: walnut rails and stiles round a darker sunk panel of figured veneer.
    const gfx::Rect all{0, 0, kWidth, kHeight};
    CabinetWoodParts(k, all,
                     {{0, 0, kWidth, 4},
                      {0, kHeight - 4, kWidth, kHeight},
                      {0, 0, 5, kHeight},
                      {kWidth - 5, 0, kWidth, kHeight}},
                     1951, false, 0.6f);
    art::Bevel(k, {0, 0, kWidth, kHeight}, 2, c::kHighlight, c::kShadow, true, 0.35f);
    const Rect panel{4, 3, kWidth - 4, kHeight - 3};
    Grain veneer;
    veneer.light = art::Hex(0x6a3b1c);
    veneer.dark = art::Hex(0x1e0e05);
    veneer.spacing = 8.0f;
    veneer.drift = 34.0f;
    art::FillRect(k, panel, WalnutBoard(1952, false, veneer));
    // Darken the veneer towards the edges, as the varnish pools in a sunk panel.
    const float cx = float(panel.left + panel.right) / 2, cy = float(panel.top + panel.bottom) / 2;
    const float hx = float(panel.width()) / 2, hy = float(panel.height()) / 2;
    for (int y = panel.top; y < panel.bottom; ++y)
        for (int x = panel.left; x < panel.right; ++x) {
            const float u = (float(x) + 0.5f - cx) / hx, v = (float(y) + 0.5f - cy) / hy;
            const float edge = std::max(std::abs(u), std::abs(v));
            k.Shade(x, y, 1.0f - 0.30f * art::SmoothStep(0.7f, 1.0f, edge));
        }
    art::Varnish(k, panel, 1.0f);
    // The moulding: sunk edge, then a thin gilt bead just inside it.
    art::Bevel(k, panel, 2, c::kShadow, c::kHighlight, true, 0.55f);
    InlayFrame(k, {panel.left + 3, panel.top + 3, panel.right - 3, panel.bottom - 3}, c::kGold,
               0.45f);
    return FinishOpaque(k);
}

}  // namespace harmovel::resources::backdrop
