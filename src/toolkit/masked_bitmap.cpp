#include "toolkit/masked_bitmap.h"

#include "gfx/blit.h"
#include "resources/pictures.h"

namespace harmovel {

bool CMaskedBitmap::Attach(const gfx::Surface* sheet, int frameW, int frameH) {
    if (sheet == nullptr || frameW < 0 || frameH < 0) {
        handle = nullptr;
        frameCount = columns = rows = frameWidth = frameHeight = 0;
        return false;
    }
    handle = sheet;
    frameWidth = frameW != 0 ? frameW : sheet->width();
    frameHeight = frameH != 0 ? frameH : sheet->height();
    columns = frameWidth > 0 ? sheet->width() / frameWidth : 0;
    rows = frameHeight > 0 ? sheet->height() / frameHeight : 0;
    frameCount = columns * rows;
    return true;
}

bool CMaskedBitmap::Load(int resourceNumber, int frameW, int frameH) {
    return Attach(resources::FindPicture(resourceNumber), frameW, frameH);
}

bool CMaskedBitmap::FrameOrigin(int frame, gfx::Point* origin) const {
    if (handle == nullptr || frame < 1 || frame > frameCount) return false;
    *origin = {((frame - 1) % columns) * frameWidth, ((frame - 1) / columns) * frameHeight};
    return true;
}

bool CMaskedBitmap::DrawPart(gfx::Surface& target, const gfx::Rect& src, int x, int y) const {
    if (handle == nullptr) return false;
    return gfx::CopyOpaque(target, {x, y}, *handle, src);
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
    return gfx::CopyKeyed(target, at, *handle, cut, gfx::KeyColour(*handle));
}

bool CMaskedBitmap::DrawFrameMasked(gfx::Surface& target, int frame, int x, int y) const {
    return DrawFramePartMasked(target, frame, gfx::Rect{0, 0, frameWidth, frameHeight}, x, y);
}

int CMaskedBitmap::GetFrameWidth() const { return frameWidth; }
int CMaskedBitmap::GetFrameHeight() const { return frameHeight; }
int CMaskedBitmap::GetFrameCount() const { return frameCount; }

}  // namespace harmovel
