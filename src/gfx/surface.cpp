#include "gfx/surface.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace harmovel::gfx {

namespace {

size_t Count(int width, int height) { return size_t(width) * size_t(height); }

}  // namespace

Surface::Surface(int width, int height, Colour fill) { Resize(width, height, fill); }

Surface Surface::View(int width, int height, const uint32_t* pixels) {
    Surface s;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || pixels == nullptr) return s;
    s.width_ = width;
    s.height_ = height;
    s.stride_ = width;
    s.pixels_ = pixels;
    s.clip_ = s.bounds();
    return s;
}

Surface Surface::Region(Surface& target, const Rect& area) {
    Surface s;
    const Rect cut = Intersect(area, target.bounds());
    if (cut.empty() || cut.left != area.left || cut.top != area.top) return s;
    s.region_ = target.Row(cut.top) + cut.left;
    s.pixels_ = s.region_;
    s.width_ = cut.width();
    s.height_ = cut.height();
    s.stride_ = target.stride_;
    s.clip_ = s.bounds();
    return s;
}

Surface::Surface(const Surface& other) { *this = other; }

Surface& Surface::operator=(const Surface& other) {
    if (this == &other) return *this;
    if (other.viewing() || other.pixels_ == nullptr) {
        // The same read-only pixels: nothing to copy.
        own_.reset();
        pixels_ = other.pixels_;
    } else {
        own_.reset(static_cast<uint32_t*>(std::malloc(Count(other.width_, other.height_) * sizeof(uint32_t))));
        if (!own_) throw std::bad_alloc();
        for (int y = 0; y < other.height_; ++y)
            std::memcpy(own_.get() + size_t(y) * size_t(other.width_), other.Row(y), size_t(other.width_) * sizeof(uint32_t));
        pixels_ = own_.get();
    }
    region_ = nullptr;
    width_ = other.width_;
    height_ = other.height_;
    stride_ = other.width_;
    clip_ = other.clip_;
    return *this;
}

Surface::Surface(Surface&& other) noexcept { *this = std::move(other); }

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other) return *this;
    own_ = std::move(other.own_);
    region_ = std::exchange(other.region_, nullptr);
    pixels_ = std::exchange(other.pixels_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    stride_ = std::exchange(other.stride_, 0);
    clip_ = std::exchange(other.clip_, Rect{});
    return *this;
}

void Surface::Clear() {
    width_ = height_ = stride_ = 0;
    own_.reset();
    region_ = nullptr;
    pixels_ = nullptr;
    clip_ = {};
}

bool Surface::Resize(int width, int height, Colour fill) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        Clear();
        return false;
    }
    const size_t n = Count(width, height);
    const Colour pixel = fill == kNoColour ? kBlack : fill & kPixelMask;
    own_.reset();
    region_ = nullptr;
    // Black is all zero bits: calloc hands out pages the system zeroes when first touched.
    if (n != 0) {
        own_.reset(static_cast<uint32_t*>(pixel == 0 ? std::calloc(n, sizeof(uint32_t))
                                                     : std::malloc(n * sizeof(uint32_t))));
        if (!own_) {
            Clear();
            return false;
        }
        if (pixel != 0) std::fill_n(own_.get(), n, pixel);
    }
    pixels_ = own_.get();
    width_ = width;
    height_ = height;
    stride_ = width;
    clip_ = bounds();
    return true;
}

void Surface::TakeCopy() {
    const size_t n = Count(width_, height_);
    own_.reset(static_cast<uint32_t*>(std::malloc(n * sizeof(uint32_t))));
    if (!own_) throw std::bad_alloc();
    std::memcpy(own_.get(), pixels_, n * sizeof(uint32_t));
    pixels_ = own_.get();
}

bool operator==(const Surface& a, const Surface& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_) return false;
    if (a.pixels_ == b.pixels_ && a.stride_ == b.stride_) return true;
    for (int y = 0; y < a.height_; ++y)
        if (!std::equal(a.Row(y), a.Row(y) + a.width_, b.Row(y))) return false;
    return true;
}

Colour Surface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColour;
    return Row(y)[x];
}

bool Surface::SetPixel(int x, int y, Colour colour) {
    if (colour == kNoColour || !clip_.Contains(x, y)) return false;
    Row(y)[x] = colour & kPixelMask;
    return true;
}

}  // namespace harmovel::gfx
