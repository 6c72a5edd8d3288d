#pragma once
// A drawing surface: 32-bit pixels in rows, top row first, with one clip rectangle.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "gfx/geometry.h"

namespace harmovel::gfx {

class Surface {
  public:
    Surface() = default;
    Surface(int width, int height, Colour fill = kBlack);
    // A surface that shows `pixels` (width x height, rows top first) where they are: read-only
    // pixels that outlive it, such as the pictures built into the program. Nothing is copied,
    // so the pages stay shared, until the surface is first written to: then it takes a copy of
    // its own.
    static Surface View(int width, int height, const uint32_t* pixels);
    // A surface that shows a read-only sheet kept as indices into `palette` (width x height,
    // rows top first, one byte or two a pixel), where they are: every index names a colour of
    // the palette, and both outlive the surface. A copy from it reads its pixels through the
    // palette row by row (ReadRow), so only the pages of the rows copied are read and the sheet
    // takes a quarter or a half of its pixels' memory. Reading its rows as pixels (Row) makes
    // their pixels once, to be kept; its first write makes them its own, as a view's does.
    static Surface Indexed(int width, int height, const uint8_t* indices, std::span<const Colour> palette);
    static Surface Indexed(int width, int height, const uint16_t* indices, std::span<const Colour> palette);
    // A surface that draws straight into `area` of `target` (cut to the target), in the
    // area's own coordinates: (0, 0) is the area's top-left corner. Its rows are those of the
    // target, so it must not outlive the target's pixels; a copy of it owns its pixels. An
    // area that begins above the target holds only the rows on it: its bounds begin at the
    // first of them (a band of rows of a larger picture, drawn in the picture's coordinates).
    // Empty when the area's left edge lies outside the target, or nothing of it on the target.
    static Surface Region(Surface& target, const Rect& area);
    // A surface that draws straight into `height` rows of `width` pixels the caller holds, one
    // row after the other, which must outlive it; a copy of it owns its pixels. Empty for a
    // size that is not positive or too large, or no pixels.
    static Surface Rows(uint32_t* pixels, int width, int height);

    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    ~Surface() = default;

    // Reallocates the pixels (all set to fill) and resets the clip; false for a size that is
    // negative or too large, which leaves an empty surface. Black pixels are zero pages the
    // system hands out, so a surface that is painted over costs no filling and a part never
    // drawn takes no memory.
    bool Resize(int width, int height, Colour fill = kBlack);

    // The size of the pixels held; they lie at bounds(), which begins at row 0 but for a
    // region of rows cut at its top.
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    Rect bounds() const { return {0, top_, width_, top_ + height_}; }

    // Every drawing operation stays inside the clip, which always lies inside the bounds.
    void SetClip(const Rect& clip) { clip_ = Intersect(clip, bounds()); }
    void ResetClip() { clip_ = bounds(); }
    const Rect& clip() const { return clip_; }

    // Reads ignore the clip; outside the surface they answer kInvalidColour.
    Colour GetPixel(int x, int y) const;
    // Writes honour the clip; kNoColour writes nothing. True when the pixel was written.
    bool SetPixel(int x, int y, Colour colour);

    // Rows inside bounds() only.
    uint32_t* Row(int y) { return Writable() + size_t(y - top_) * size_t(stride_); }
    const uint32_t* Row(int y) const { return Readable() + size_t(y - top_) * size_t(stride_); }
    // `count` pixels of row `y` from column `x` on (all inside the surface) into `out`: through
    // the palette for an indexed surface, which this leaves as it is.
    void ReadRow(int x, int y, int count, uint32_t* out) const;
    // All rows, one after the other: not for a region, whose rows are the target's.
    std::span<const uint32_t> pixels() const { return {Readable(), size_t(width_) * size_t(height_)}; }
    // True while the surface shows pixels it does not own (View or Indexed, not written to
    // since).
    bool viewing() const { return indexed() || (pixels_ != nullptr && pixels_ != own_.get() && pixels_ != region_); }
    // True while the surface reads its pixels through a palette (Indexed, not written to since).
    bool indexed() const { return indices8_ != nullptr || indices16_ != nullptr; }
    // True for a Region of another surface, or Rows.
    bool region() const { return region_ != nullptr; }

    friend bool operator==(const Surface& a, const Surface& b);

    // Large enough for any window or picture sheet this program makes.
    static constexpr int kMaxSide = 16384;

  private:
    struct Free {
        void operator()(uint32_t* p) const { std::free(p); }
    };
    // The pixels, to be written: a view takes its copy first.
    uint32_t* Writable() {
        if (region_ != nullptr) return region_;
        if (viewing()) TakeCopy();
        return own_.get();
    }
    // The pixels, to be read: an indexed surface makes them the first time.
    const uint32_t* Readable() const {
        if (indexed() && decoded_ == nullptr) Decode();
        return indexed() ? decoded_.get() : pixels_;
    }
    void Decode() const;
    // Both Indexed: the sheet's shape and its indices of either width.
    template <typename Index>
    static Surface MakeIndexed(int width, int height, const Index* indices, std::span<const Colour> palette);
    void TakeCopy();
    void ForgetIndices();
    void Clear();

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;  // pixels from one row to the next: the width, or the target's for a region
    int top_ = 0;     // the first row held: 0 but for a region cut at its top, and its copies
    Rect clip_{};
    std::unique_ptr<uint32_t[], Free> own_;  // null for an empty surface, a view or a region
    uint32_t* region_ = nullptr;             // the target's pixels a region draws into
    const uint32_t* pixels_ = nullptr;       // own_, the pixels viewed, or region_; null while indexed
    // An indexed surface's indices (one of the two) and palette, and the pixels its rows were
    // read as, if they have been.
    const uint8_t* indices8_ = nullptr;
    const uint16_t* indices16_ = nullptr;
    std::span<const Colour> palette_;
    mutable std::shared_ptr<const uint32_t[]> decoded_;
};

}  // namespace harmovel::gfx
