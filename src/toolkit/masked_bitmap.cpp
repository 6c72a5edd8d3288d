/*
 * Cuts a picture sheet into a grid of equal frames and copies parts of it to a target surface.
 * Attach and Load set up the grid, with either the sheet itself or just the number of a picture
 * still to be made. FrameOrigin turns a frame number into a place on the sheet, and the drawing
 * methods get the pixels through Sheet().
 */
#include "toolkit/masked_bitmap.h"

#include "gfx/blit.h"
#include "resources/pictures.h"

namespace harmovel {

namespace {
void CutIntoFrames(CMaskedBitmap& b, int width, int height, int frameW, int frameH) {
    b.sheetWidth = width;
    b.sheetHeight = height;
    b.frameWidth = frameW != 0 ? frameW : width;
    b.frameHeight = frameH != 0 ? frameH : height;
    // Whole frames only: a sheet 100 wide with frames of 30 gives 3 columns, and the last 10
    // pixels belong to no frame. An empty sheet gives 0 frames instead of a division by zero.
    b.columns = b.frameWidth > 0 ? width / b.frameWidth : 0;
    b.rows = b.frameHeight > 0 ? height / b.frameHeight : 0;
    b.frameCount = b.columns * b.rows;
}
}  // namespace

bool CMaskedBitmap::Attach(const gfx::Surface* sheet, int frameW, int frameH) {
    // Cleared even on failure, or Sheet() would still find the picture of an earlier Load.
    pendingPicture = 0;
    if (sheet == nullptr || frameW < 0 || frameH < 0) {
        handle = nullptr;
        frameCount = columns = rows = frameWidth = frameHeight = sheetWidth = sheetHeight = 0;
        return false;
    }
    handle = sheet;
    CutIntoFrames(*this, sheet->width(), sheet->height(), frameW, frameH);
    return true;
}

bool CMaskedBitmap::Load(int resourceNumber, int frameW, int frameH) {
    if (const gfx::Surface* painted = resources::PaintedPicture(resourceNumber))
        return Attach(painted, frameW, frameH);
    // A picture made on first use: its size is known, its pixels come when first drawn.
    auto size = resources::PendingPictureSize(resourceNumber);
    if (!size || frameW < 0 || frameH < 0) return Attach(resources::FindPicture(resourceNumber), frameW, frameH);
    // An old sheet left here would keep Sheet() from looking up the new number.
    handle = nullptr;
    pendingPicture = resourceNumber;
    CutIntoFrames(*this, size->first, size->second, frameW, frameH);
    return true;
}

bool CMaskedBitmap::Load(resources::Picture picture) {
    const resources::PictureEntry& sheet = resources::EntryOf(picture);
    return Load(sheet.number(), sheet.frameWidth, sheet.frameHeight);
}

const gfx::Surface* CMaskedBitmap::Sheet() const {
    // A failed lookup leaves the handle null, so the next call tries again.
    if (handle == nullptr && pendingPicture != 0) handle = resources::FindPicture(pendingPicture);
    return handle;
}

bool CMaskedBitmap::FrameOrigin(int frame, gfx::Point* origin) const {
    // The range test also protects the divisions below, since 0 columns means 0 frames. With 4
    // columns of 20 x 10 frames, frame 6 starts at (20, 10).
    if ((handle == nullptr && pendingPicture == 0) || frame < 1 || frame > frameCount) return false;
    *origin = {((frame - 1) % columns) * frameWidth, ((frame - 1) / columns) * frameHeight};
    return true;
}

bool CMaskedBitmap::DrawPart(gfx::Surface& target, const gfx::Rect& src, int x, int y) const {
    const gfx::Surface* sheet = Sheet();
    if (sheet == nullptr) return false;
    return gfx::CopyOpaque(target, {x, y}, *sheet, src);
}

bool CMaskedBitmap::DrawFramePartMasked(gfx::Surface& target, int frame, const gfx::Rect& src,
                                        int x, int y) const {
    gfx::Point o;
    if (!FrameOrigin(frame, &o)) return false;
    const gfx::Rect inSheet = src.Offset(o.x, o.y);
    const gfx::Rect cut =
        gfx::Intersect(inSheet, gfx::RectOfSize(o.x, o.y, frameWidth, frameHeight));
    if (cut.empty()) return false;
    // A part cut on its left or top lands as far right or down as it was cut.
    const gfx::Point at{x + cut.left - inSheet.left, y + cut.top - inSheet.top};
    // Fetched only now, so a part cut away entirely does not cause a pending picture to be made.
    const gfx::Surface* sheet = Sheet();
    if (sheet == nullptr) return false;
    return gfx::CopyKeyed(target, at, *sheet, cut, gfx::KeyColour(*sheet));
}

bool CMaskedBitmap::DrawFrameMasked(gfx::Surface& target, int frame, int x, int y) const {
    return DrawFramePartMasked(target, frame, gfx::Rect{0, 0, frameWidth, frameHeight}, x, y);
}

int CMaskedBitmap::GetFrameWidth() const { return frameWidth; }
int CMaskedBitmap::GetFrameHeight() const { return frameHeight; }
int CMaskedBitmap::GetFrameCount() const { return frameCount; }

}  // namespace harmovel
