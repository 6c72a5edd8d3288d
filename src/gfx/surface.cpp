/*
 * Holds a picture as owned pixels, as pixels borrowed from elsewhere, or as palette indices, and
 * gives all of them the same row and pixel reads. The factories check their input and return an
 * empty surface when they refuse it. Rows are numbered from top_, and stride_ steps from one
 * stored row to the next, so a cut-out of a larger surface keeps its own coordinates. ReadRow is
 * the common path that turns any storage into pixels; copying indices out, decoding and comparing
 * go through it.
 */
#include "gfx/surface.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace harmovel::gfx {

namespace {

size_t Count(int width, int height) { return size_t(width) * size_t(height); }

}  // namespace

// Resize's result is dropped here, so a refused size shows only as an empty surface.
Surface::Surface(int width, int height, Colour fill) { Resize(width, height, fill); }

// Nothing is copied: the caller's packed rows must outlive this surface and any copy that still
// shares them.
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

namespace {

// An indexed sheet of a size a surface may have, with its indices and a palette to name.
bool IndexedShape(int width, int height, const void* indices, std::span<const Colour> palette) {
    // Index values are not checked against the palette's length; the caller must supply a palette
    // that covers them.
    return width > 0 && height > 0 && width <= Surface::kMaxSide && height <= Surface::kMaxSide &&
           indices != nullptr && !palette.empty();
}

}  // namespace

template <typename Index>
Surface Surface::MakeIndexed(int width, int height, const Index* indices, std::span<const Colour> palette) {
    Surface s;
    if (!IndexedShape(width, height, indices, palette)) return s;
    s.width_ = width;
    s.height_ = height;
    s.stride_ = width;
    // Just one of the two index pointers is set, and the readers pick the element size by testing
    // which one it is.
    if constexpr (std::is_same_v<Index, uint8_t>)
        s.indices8_ = indices;
    else
        s.indices16_ = indices;
    s.palette_ = palette;
    s.clip_ = s.bounds();
    return s;
}

Surface Surface::Indexed(int width, int height, const uint8_t* indices, std::span<const Colour> palette) {
    return MakeIndexed(width, height, indices, palette);
}

Surface Surface::Indexed(int width, int height, const uint16_t* indices, std::span<const Colour> palette) {
    return MakeIndexed(width, height, indices, palette);
}

// Borrows target's memory, so target must keep its pixels for as long as the region is used. Rows
// cut off above are remembered in top_: for a 100 x 50 target and area {10, -3, 40, 20}, the cut
// starts at row 0, top_ is 3, and row 3 of the region is row 0 of the target. There is no such
// offset for columns, so an area cut on its left is refused.
Surface Surface::Region(Surface& target, const Rect& area) {
    Surface s;
    const Rect cut = Intersect(area, target.bounds());
    if (cut.empty() || cut.left != area.left) return s;
    s.region_ = target.Row(cut.top) + cut.left;
    s.pixels_ = s.region_;
    s.width_ = cut.width();
    s.height_ = cut.height();
    s.top_ = cut.top - area.top;
    s.stride_ = target.stride_;
    s.clip_ = s.bounds();
    return s;
}

// Like View, but writable through region_; the caller keeps ownership of width x height packed
// pixels.
Surface Surface::Rows(uint32_t* pixels, int width, int height) {
    Surface s;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || pixels == nullptr) return s;
    s.region_ = pixels;
    s.pixels_ = pixels;
    s.width_ = width;
    s.height_ = height;
    s.stride_ = width;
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
        indices8_ = other.indices8_;
        indices16_ = other.indices16_;
        palette_ = other.palette_;
        decoded_ = other.decoded_;
    } else {
        // Owned or region pixels are copied row by row into a packed block, because a region's
        // stride can exceed its width. The copy is therefore independent of the region's target
        // but keeps its top_ and clip_.
        own_.reset(static_cast<uint32_t*>(std::malloc(Count(other.width_, other.height_) * sizeof(uint32_t))));
        if (!own_) throw std::bad_alloc();
        for (int y = 0; y < other.height_; ++y)
            std::memcpy(own_.get() + size_t(y) * size_t(other.width_), other.Row(other.top_ + y),
                        size_t(other.width_) * sizeof(uint32_t));
        pixels_ = own_.get();
        ForgetIndices();
    }
    region_ = nullptr;
    width_ = other.width_;
    height_ = other.height_;
    stride_ = other.width_;
    top_ = other.top_;
    clip_ = other.clip_;
    return *this;
}

Surface::Surface(Surface&& other) noexcept { *this = std::move(other); }

// The pixel block itself does not move, so pixels_ stays valid in its new owner; the source is
// left as an empty 0 x 0 surface.
Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other) return *this;
    own_ = std::move(other.own_);
    region_ = std::exchange(other.region_, nullptr);
    pixels_ = std::exchange(other.pixels_, nullptr);
    indices8_ = std::exchange(other.indices8_, nullptr);
    indices16_ = std::exchange(other.indices16_, nullptr);
    palette_ = std::exchange(other.palette_, {});
    decoded_ = std::move(other.decoded_);
    other.decoded_.reset();
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    stride_ = std::exchange(other.stride_, 0);
    top_ = std::exchange(other.top_, 0);
    clip_ = std::exchange(other.clip_, Rect{});
    return *this;
}

void Surface::Clear() {
    width_ = height_ = stride_ = top_ = 0;
    own_.reset();
    region_ = nullptr;
    pixels_ = nullptr;
    ForgetIndices();
    clip_ = {};
}

void Surface::ForgetIndices() {
    indices8_ = nullptr;
    indices16_ = nullptr;
    palette_ = {};
    decoded_.reset();
}

// Old contents are discarded, not carried over, and the clip returns to the full bounds. A zero
// side succeeds without allocating; a refused size or failed allocation leaves the surface
// cleared.
bool Surface::Resize(int width, int height, Colour fill) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        Clear();
        return false;
    }
    const size_t n = Count(width, height);
    const Colour pixel = fill == kNoColour ? kBlack : fill & kPixelMask;
    own_.reset();
    region_ = nullptr;
    ForgetIndices();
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
    top_ = 0;
    clip_ = bounds();
    return true;
}

// The rows are read before own_ and the indices are replaced, since ReadRow still needs the old
// source. stride_ is not updated, so this fits only sources whose stride equals their width.
void Surface::TakeCopy() {
    const size_t n = Count(width_, height_);
    std::unique_ptr<uint32_t[], Free> copy(static_cast<uint32_t*>(std::malloc(n * sizeof(uint32_t))));
    if (!copy) throw std::bad_alloc();
    for (int y = 0; y < height_; ++y) ReadRow(0, top_ + y, width_, copy.get() + size_t(y) * size_t(width_));
    own_ = std::move(copy);
    pixels_ = own_.get();
    ForgetIndices();
}

// Unlike TakeCopy, this keeps the indices and palette and only adds the pixels beside them;
// decoded_ is set once every row is filled.
void Surface::Decode() const {
    const size_t n = Count(width_, height_);
    std::shared_ptr<uint32_t[]> pixels(new uint32_t[n]);
    for (int y = 0; y < height_; ++y) ReadRow(0, top_ + y, width_, pixels.get() + size_t(y) * size_t(width_));
    decoded_ = std::move(pixels);
}

namespace {

// Four pixels a step, so that the loads of one step do not wait for the stores of the last.
template <class Index>
void ThroughPalette(const Index* __restrict from, const Colour* __restrict palette, int count,
                    uint32_t* __restrict out) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const Colour a = palette[from[i]], b = palette[from[i + 1]];
        const Colour c = palette[from[i + 2]], d = palette[from[i + 3]];
        out[i] = a;
        out[i + 1] = b;
        out[i + 2] = c;
        out[i + 3] = d;
    }
    // The remainder after the steps of four: for a count of 10, pixels 8 and 9.
    for (; i < count; ++i) out[i] = palette[from[i]];
}

}  // namespace

// No bounds are checked: y counts from top_, and x and count must stay within the row.
void Surface::ReadRow(int x, int y, int count, uint32_t* out) const {
    const size_t at = size_t(y - top_) * size_t(stride_) + size_t(x);
    if (indices8_ != nullptr) {
        ThroughPalette(indices8_ + at, palette_.data(), count, out);
    } else if (indices16_ != nullptr) {
        ThroughPalette(indices16_ + at, palette_.data(), count, out);
    } else {
        std::memcpy(out, pixels_ + at, size_t(count) * sizeof(uint32_t));
    }
}

bool operator==(const Surface& a, const Surface& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_ || a.top_ != b.top_) return false;
    if (a.indexed() || b.indexed()) {
        // The same arrays mean equal pictures without reading a row. The clip takes no part in the
        // comparison.
        if (a.indices8_ == b.indices8_ && a.indices16_ == b.indices16_ && a.palette_.data() == b.palette_.data())
            return true;
        // Row by row through the palettes, so neither makes its pixels for a comparison.
        std::vector<uint32_t> rowA(size_t(a.width_)), rowB(size_t(a.width_));
        for (int y = a.top_; y < a.top_ + a.height_; ++y) {
            a.ReadRow(0, y, a.width_, rowA.data());
            b.ReadRow(0, y, b.width_, rowB.data());
            if (rowA != rowB) return false;
        }
        return true;
    }
    if (a.pixels_ == b.pixels_ && a.stride_ == b.stride_) return true;
    for (int y = a.top_; y < a.top_ + a.height_; ++y)
        if (!std::equal(a.Row(y), a.Row(y) + a.width_, b.Row(y))) return false;
    return true;
}

Colour Surface::GetPixel(int x, int y) const {
    // Reads are limited by the bounds, not by the clip as in SetPixel.
    if (x < 0 || y < top_ || x >= width_ || y >= top_ + height_) return kInvalidColour;
    const size_t at = size_t(y - top_) * size_t(stride_) + size_t(x);
    if (indices8_ != nullptr) return palette_[indices8_[at]];
    if (indices16_ != nullptr) return palette_[indices16_[at]];
    return pixels_[at];
}

bool Surface::SetPixel(int x, int y, Colour colour) {
    // kNoColour must be caught before masking: 0x1000000 & kPixelMask is 0, which would draw
    // black.
    if (colour == kNoColour || !clip_.Contains(x, y)) return false;
    Row(y)[x] = colour & kPixelMask;
    return true;
}

}  // namespace harmovel::gfx
