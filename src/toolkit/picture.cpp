/*
 * Paints the part of the bitmap that lies under the clip, and nothing without a bitmap.
 */
#include "toolkit/picture.h"

#include "toolkit/masked_bitmap.h"

namespace harmovel {

void CPicture::Draw(gfx::Surface& surface, const gfx::Rect& clip) {
    if (image == nullptr) return;
    // For a widget at left 100, a clip starting at 120 reads from picture column 20.
    image->DrawPart(surface, clip.Offset(-rect.left, -rect.top), clip.left, clip.top);
}

void CPicture::Create(CPanel* ownerPage, CMaskedBitmap* picture, const gfx::Rect& r,
                      int32_t stackKey, int32_t controlTag) {
    CControl::Create(ownerPage, picture, r, stackKey, controlTag);
}

}  // namespace harmovel
