#pragma once
// A picture sheet cut into equal frames, numbered from 1 left to right, then top to bottom.
// Drawn opaque (any rectangle of the sheet) or transparent, where the colour of the sheet's
// top-left pixel leaves the target untouched.
#include <cstdint>

#include "gfx/geometry.h"
#include "gfx/surface.h"
#include "resources/picture_table.h"

namespace harmovel {

class CMaskedBitmap {
  public:
    // The sheet, owned by the picture table (it lives for the whole run); null when not loaded,
    // and until first drawn for a picture that is made on first use (see Sheet()).
    mutable const gfx::Surface* handle = nullptr;
    int32_t pendingPicture = 0;  // the picture to look up on first use, 0 when none
    int32_t sheetWidth = 0;
    int32_t sheetHeight = 0;
    int32_t frameCount = 0;  // columns x rows
    int32_t columns = 0;     // sheet width / frameWidth
    int32_t rows = 0;        // sheet height / frameHeight
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;

    CMaskedBitmap() = default;
    CMaskedBitmap(const CMaskedBitmap&) = delete;
    CMaskedBitmap& operator=(const CMaskedBitmap&) = delete;

    virtual ~CMaskedBitmap() = default;
    // Picture `resourceNumber` with frames of the given size; 0 takes the sheet's width or
    // height. False, with no picture and all sizes 0, when there is no such picture.
    virtual bool Load(int resourceNumber, int frameW, int frameH);
    // A picture of the program, cut into the frames its table entry gives.
    bool Load(resources::Picture picture);
    // Opaque copy of `src` (sheet coordinates) to (x, y) of the target.
    virtual bool DrawPart(gfx::Surface& target, const gfx::Rect& src, int x, int y) const;
    // Transparent copy of `src` (coordinates inside frame `frame`) to (x, y). The part is cut
    // to the frame, so a neighbouring frame never shows; an unknown frame draws nothing.
    virtual bool DrawFramePartMasked(gfx::Surface& target, int frame, const gfx::Rect& src, int x,
                                     int y) const;
    virtual bool DrawFrameMasked(gfx::Surface& target, int frame, int x, int y) const;
    virtual int GetFrameWidth() const;
    virtual int GetFrameHeight() const;
    virtual int GetFrameCount() const;

    // The same cut of a sheet that is not a numbered picture (built by a view, or by a test).
    // `sheet` must outlive the bitmap.
    bool Attach(const gfx::Surface* sheet, int frameW, int frameH);
    // Top-left corner of frame n in the sheet (n from 1); false for an unknown frame.
    bool FrameOrigin(int frame, gfx::Point* origin) const;
    int GetSheetWidth() const { return sheetWidth; }
    int GetSheetHeight() const { return sheetHeight; }
    // The sheet; a picture made on first use is made now.
    const gfx::Surface* Sheet() const;
};

}  // namespace harmovel
