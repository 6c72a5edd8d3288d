/*
 * Resize keeps size, pixels and clip in step, and the single-pixel calls check their coordinates
 * before they use Row, which checks nothing.
 */
#include "gfx/surface.h"

namespace harmovel::gfx {

Surface::Surface(int width, int height, Colour fill) { Resize(width, height, fill); }

bool Surface::Resize(int width, int height, Colour fill) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        width_ = height_ = 0;
        pixels_.clear();
        clip_ = {};
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(size_t(width) * size_t(height), fill == kNoColour ? kBlack : fill & kPixelMask);
    clip_ = bounds();
    return true;
}

Colour Surface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColour;
    return Row(y)[x];
}

bool Surface::SetPixel(int x, int y, Colour colour) {
    // The clip lies inside the bounds, so this one test also keeps the index within the pixels.
    if (colour == kNoColour || !clip_.Contains(x, y)) return false;
    Row(y)[x] = colour & kPixelMask;
    return true;
}

}  // namespace harmovel::gfx
