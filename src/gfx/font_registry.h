#pragma once
// Fonts by face name, picked for a requested size the way the platform picks among the sizes
// of a bitmap font.
#include <memory>
#include <string_view>
#include <vector>

#include "gfx/bitmap_font.h"

namespace harmovel::gfx {

// Pixel height of a point size given in tenths of a point (the unit of the widgets' point
// fonts), rounded, at `dpi` pixels per inch.
int PointSizeToPixels(int tenthsOfPoint, int dpi = 96);

class FontRegistry {
  public:
    // False when a font of that face (compared without regard to case) and pixel height is
    // already registered.
    bool Add(BitmapFont font);

    // The first size registered for the face, or nullptr.
    const BitmapFont* Find(std::string_view face) const;

    // The size of the face nearest `pixelHeight`; on a tie the smaller. A bitmap face has
    // only the sizes it was made in, so any request gets one of them.
    const BitmapFont* Match(std::string_view face, int pixelHeight) const;

    // Match for a point font as the widgets create them (tenths of a point).
    const BitmapFont* PointFont(std::string_view face, int tenthsOfPoint, int dpi = 96) const;

    size_t size() const { return fonts_.size(); }

  private:
    // Pointers handed out stay valid while the registry lives.
    std::vector<std::unique_ptr<BitmapFont>> fonts_;
};

}  // namespace harmovel::gfx
