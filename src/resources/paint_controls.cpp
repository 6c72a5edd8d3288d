// The control pictures: one painter per resource number, and their installation.
#include "resources/paint_controls.h"

#include <utility>

#include "resources/pictures.h"
#include "resources/pictures_install.h"

namespace harmovel::resources {
namespace controls {

gfx::Surface NewSheet(Picture picture) {
    const PictureEntry& sheetEntry = EntryOf(picture);
    return gfx::Surface(sheetEntry.width, sheetEntry.height, kKey);
}

// Frames run left to right, then down, counted from 1: with 4 columns, frame 6 has index 5, so it
// lies one frame width across (5 % 4) and one frame height down (5 / 4).
gfx::Point FrameOrigin(Picture picture, int frame) {
    const PictureEntry& sheetEntry = EntryOf(picture);
    // Frame 0 would otherwise give index -1 and, with several columns, a negative x.
    if (frame < 1) return {};
    const int columns = sheetEntry.columns();
    return {((frame - 1) % columns) * sheetEntry.frameWidth,
            ((frame - 1) / columns) * sheetEntry.frameHeight};
}

void PutFrame(gfx::Surface& sheet, Picture picture, int frame, const art::Canvas& canvas,
              art::Rgb matte) {
    const gfx::Point at = FrameOrigin(picture, frame);
    // The key passed here has to be the one NewSheet fills with, so that bare sheet and keyed
    // pixels match.
    canvas.PasteKeyed(sheet, at.x, at.y, kKey, matte);
}

namespace {

struct Painter {
    Picture picture;
    gfx::Surface (*paint)();
};

using P = Picture;
// A picture needs a row here to be found, listed and installed by the three functions below; row
// order is also their order.
constexpr Painter kPainters[] = {
    {P::kLargeKnob, PaintLargeKnob},
    {P::kSmallKnob, PaintSmallKnob},
    {P::kFaderKnob, PaintFaderKnob},
    {P::kSpinButton, PaintSpinButton},
    {P::kDelaySwitch, PaintDelaySwitch},
    {P::kLinkSwitch, PaintLinkSwitch},
    {P::kActiveSwitch, PaintActiveSwitch},
    {P::kStoreButton, PaintStoreButton},
    {P::kStopTab, PaintStopTab},
    {P::kSectionTab, PaintSectionTab},
    {P::kSectionSelector, PaintSectionSelector},
    {P::kViewSelector, PaintViewSelector},
    {P::kToolStrip, PaintToolStrip},
    {P::kManualKeyboard, PaintManualKeyboard},
    {P::kPedalKeyboard, PaintPedalKeyboard},
};

}  // namespace
}  // namespace controls

// Paints afresh on every call, since no sheet is kept here.
gfx::Surface PaintControlPicture(int number) {
    for (const auto& p : controls::kPainters)
        if (Number(p.picture) == number) return p.paint();
    // An unlisted number yields a default-constructed surface, not an error.
    return {};
}

std::vector<int> ControlPictureNumbers() {
    std::vector<int> out;
    for (const auto& p : controls::kPainters) out.push_back(Number(p.picture));
    return out;
}

// Runs every painter in turn, so the whole cost of painting falls in this call.
void InstallControlPictures() {
    for (const auto& p : controls::kPainters) InstallPicture(Number(p.picture), p.paint());
}

}  // namespace harmovel::resources
