// The control pictures: one painter per resource number, and their installation.
#include "resources/paint_controls.h"

#include <utility>

#include "resources/pictures.h"
#include "resources/pictures_install.h"

namespace harmovel::resources {
namespace controls {

gfx::Surface NewSheet(int number) {
    const PictureSpec* sheetSpec = FindPictureSpec(number);
    // A number without a table entry gives a default-constructed surface, not an error.
    return sheetSpec ? gfx::Surface(sheetSpec->width, sheetSpec->height, kKey) : gfx::Surface();
}

gfx::Point FrameOrigin(int number, int frame) {
    const PictureSpec* sheetSpec = FindPictureSpec(number);
    // An unknown picture or a frame below 1 gives (0, 0), the same corner as frame 1; there is no
    // upper check on the frame.
    if (!sheetSpec || frame < 1) return {};
    const int columns = sheetSpec->columns();
    // Frames run left to right, then down: with four columns, frame 6 has index 5 and lands in
    // column 1, row 1, both counted from 0.
    return {((frame - 1) % columns) * sheetSpec->frameWidth,
            ((frame - 1) / columns) * sheetSpec->frameHeight};
}

void PutFrame(gfx::Surface& sheet, int number, int frame, const art::Canvas& canvas,
              art::Rgb matte) {
    const gfx::Point at = FrameOrigin(number, frame);
    canvas.PasteKeyed(sheet, at.x, at.y, kKey, matte);
}

namespace {

struct Painter {
    int number;
    gfx::Surface (*paint)();
};

// Lookup, listing and installation all walk this table. Lookup stops at the first match, so a
// repeated number would hide the later painter there, while installation would run both.
constexpr Painter kPainters[] = {
    {193, PaintLargeKnob},    {213, PaintSmallKnob},       {211, PaintFaderKnob},
    {219, PaintSpinButton},   {217, PaintDelaySwitch},     {154, PaintLinkSwitch},
    {153, PaintActiveSwitch}, {207, PaintStoreButton},     {197, PaintStopTab},
    {200, PaintSectionTab},   {151, PaintSectionSelector}, {196, PaintViewSelector},
    {150, PaintToolStrip},    {130, PaintManualKeyboard},  {212, PaintPedalKeyboard},
};

}  // namespace
}  // namespace controls

gfx::Surface PaintControlPicture(int number) {
    for (const auto& p : controls::kPainters)
        if (p.number == number) return p.paint();
    return {};
}

std::vector<int> ControlPictureNumbers() {
    std::vector<int> out;
    for (const auto& p : controls::kPainters) out.push_back(p.number);
    return out;
}

void InstallControlPictures() {
    // Each sheet is painted afresh on every call, in table order.
    for (const auto& p : controls::kPainters) InstallPicture(p.number, p.paint());
}

}  // namespace harmovel::resources
