#pragma once
// The part of one picture frame that lies under a clip rectangle, drawn transparent where the
// widget stands: what every frame-switching widget paints in Draw.
#include "gfx/geometry.h"
#include "gfx/surface.h"
#include "toolkit/masked_bitmap.h"

namespace harmovel::paint {

// `widgetRect` and `clip` are in the surface's coordinates; nothing is drawn without a picture.
inline bool DrawFrameUnderClip(const CMaskedBitmap* image, gfx::Surface& surface, int frame,
                               const gfx::Rect& widgetRect, const gfx::Rect& clip) {
    if (image == nullptr) return false;
    return image->DrawFramePartMasked(
        surface, frame, clip.Offset(-widgetRect.left, -widgetRect.top), clip.left, clip.top);
}

}  // namespace harmovel::paint
