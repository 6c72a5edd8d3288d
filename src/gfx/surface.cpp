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
    s.pixels_ = pixels;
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
        std::memcpy(own_.get(), other.pixels_, Count(other.width_, other.height_) * sizeof(uint32_t));
        pixels_ = own_.get();
    }
    width_ = other.width_;
    height_ = other.height_;
    clip_ = other.clip_;
    return *this;
}

Surface::Surface(Surface&& other) noexcept { *this = std::move(other); }

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other) return *this;
    own_ = std::move(other.own_);
    pixels_ = std::exchange(other.pixels_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    clip_ = std::exchange(other.clip_, Rect{});
    return *this;
}

void Surface::Clear() {
    width_ = height_ = 0;
    own_.reset();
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
    const auto pa = a.pixels(), pb = b.pixels();
    return pa.data() == pb.data() || std::equal(pa.begin(), pa.end(), pb.begin());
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
