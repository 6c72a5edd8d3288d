#pragma once
// A drawing surface: 32-bit pixels in rows, top row first, with one clip rectangle.
#include <cstdint>
#include <vector>

#include "gfx/geometry.h"

namespace harmovel::gfx {

class Surface {
  public:
    Surface() = default;
    Surface(int width, int height, Colour fill = kBlack);

    // Reallocates the pixels (all set to fill) and resets the clip; false for a size that is
    // negative or too large, which leaves an empty surface.
    bool Resize(int width, int height, Colour fill = kBlack);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    Rect bounds() const { return {0, 0, width_, height_}; }

    // Every drawing operation stays inside the clip, which always lies inside the bounds.
    void SetClip(const Rect& clip) { clip_ = Intersect(clip, bounds()); }
    void ResetClip() { clip_ = bounds(); }
    const Rect& clip() const { return clip_; }

    // Reads ignore the clip; outside the surface they answer kInvalidColour.
    Colour GetPixel(int x, int y) const;
    // Writes honour the clip; kNoColour writes nothing. True when the pixel was written.
    bool SetPixel(int x, int y, Colour colour);

    uint32_t* Row(int y) { return pixels_.data() + size_t(y) * size_t(width_); }
    const uint32_t* Row(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }
    const std::vector<uint32_t>& pixels() const { return pixels_; }

    friend bool operator==(const Surface& a, const Surface& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
    }

    // Large enough for any window or picture sheet this program makes.
    static constexpr int kMaxSide = 16384;

  private:
    int width_ = 0;
    int height_ = 0;
    Rect clip_{};
    std::vector<uint32_t> pixels_;
};

}  // namespace harmovel::gfx
