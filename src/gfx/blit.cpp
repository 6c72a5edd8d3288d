#include "gfx/blit.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace harmovel::gfx {
namespace {

// One copy after clipping: w x h pixels from (sx, sy) of the source to (dx, dy).
struct Span {
    int sx, sy, dx, dy, w, h;
};

// 64-bit arithmetic so that far-off rectangles cannot overflow into the surface.
bool ClipCopy(const Surface& dst, Point at, const Surface& src, const Rect& srcRect, Span& s) {
    const Rect held = src.bounds();
    const int64_t sl = std::max<int64_t>(srcRect.left, held.left);
    const int64_t st = std::max<int64_t>(srcRect.top, held.top);
    const int64_t sr = std::min<int64_t>(srcRect.right, held.right);
    const int64_t sb = std::min<int64_t>(srcRect.bottom, held.bottom);
    if (sr <= sl || sb <= st) return false;
    const int64_t dl0 = int64_t(at.x) + (sl - srcRect.left);
    const int64_t dt0 = int64_t(at.y) + (st - srcRect.top);
    const Rect& clip = dst.clip();
    const int64_t dl = std::max<int64_t>(dl0, clip.left);
    const int64_t dt = std::max<int64_t>(dt0, clip.top);
    const int64_t dr = std::min<int64_t>(dl0 + (sr - sl), clip.right);
    const int64_t db = std::min<int64_t>(dt0 + (sb - st), clip.bottom);
    if (dr <= dl || db <= dt) return false;
    s.sx = int(sl + (dl - dl0));
    s.sy = int(st + (dt - dt0));
    s.dx = int(dl);
    s.dy = int(dt);
    s.w = int(dr - dl);
    s.h = int(db - dt);
    return true;
}

// Runs `op(destRow, sourceRow, width)` over every row of a clipped copy. An overlapping copy
// within one surface goes through a snapshot of the source, which only that rare case pays,
// so the two rows handed to `op` never overlap.
// `op` as it is for a source of pixels; for an indexed sheet, the rows read through its palette
// first, or straight into the target when `op` is a plain copy (kReadInto).
template <bool kReadInto = false, class RowOp>
bool Copy(Surface& dst, Point at, const Surface& src, const Rect& srcRect, RowOp op) {
    Span s;
    if (!ClipCopy(dst, at, src, srcRect, s)) return false;
    const Surface* from = &src;
    Surface snapshot;
    if (&src == &dst &&
        Intersects(RectOfSize(s.sx, s.sy, s.w, s.h), RectOfSize(s.dx, s.dy, s.w, s.h))) {
        snapshot.Resize(s.w, s.h);
        for (int j = 0; j < s.h; ++j) src.ReadRow(s.sx, s.sy + j, s.w, snapshot.Row(j));
        from = &snapshot;
        s.sx = s.sy = 0;
    }
    // An indexed sheet's rows are read through its palette, one at a time, so that the sheet
    // never makes its pixels for a copy.
    std::vector<uint32_t> read(from->indexed() && !kReadInto ? size_t(s.w) : 0);
    for (int j = 0; j < s.h; ++j) {
        uint32_t* to = dst.Row(s.dy + j) + s.dx;
        if (kReadInto && from->indexed()) {
            from->ReadRow(s.sx, s.sy + j, s.w, to);
        } else if (from->indexed()) {
            from->ReadRow(s.sx, s.sy + j, s.w, read.data());
            op(to, read.data(), s.w);
        } else {
            op(to, from->Row(s.sy + j) + s.sx, s.w);
        }
    }
    return true;
}

}  // namespace

bool CopyOpaque(Surface& dst, Point at, const Surface& src, const Rect& srcRect) {
    return Copy<true>(dst, at, src, srcRect, [](uint32_t* d, const uint32_t* s, int w) {
        std::memcpy(d, s, size_t(w) * sizeof(uint32_t));
    });
}

bool CopyXor(Surface& dst, Point at, const Surface& src, const Rect& srcRect) {
    return Copy(dst, at, src, srcRect,
                [](uint32_t* __restrict d, const uint32_t* __restrict s, int w) {
                    for (int i = 0; i < w; ++i) d[i] ^= s[i];
                });
}

bool CopyAnd(Surface& dst, Point at, const Surface& src, const Rect& srcRect) {
    return Copy(dst, at, src, srcRect,
                [](uint32_t* __restrict d, const uint32_t* __restrict s, int w) {
                    for (int i = 0; i < w; ++i) d[i] &= s[i];
                });
}

bool CopyKeyed(Surface& dst, Point at, const Surface& src, const Rect& srcRect, Colour key) {
    // Branch-free select, four pixels a step, so the compiler can keep them in one register.
    return Copy(dst, at, src, srcRect,
                [key](uint32_t* __restrict d, const uint32_t* __restrict s, int w) {
                    int i = 0;
                    for (; i + 4 <= w; i += 4) {
                        uint32_t out[4];
                        for (int k = 0; k < 4; ++k) {
                            const uint32_t v = s[i + k];
                            const uint32_t keep = 0u - uint32_t(v == key);
                            out[k] = (d[i + k] & keep) | (v & ~keep);
                        }
                        std::memcpy(d + i, out, sizeof out);
                    }
                    for (; i < w; ++i) {
                        const uint32_t v = s[i];
                        const uint32_t keep = 0u - uint32_t(v == key);
                        d[i] = (d[i] & keep) | (v & ~keep);
                    }
                });
}

bool MakeMask(const Surface& src, const Rect& srcRect, Colour key, Surface& mask) {
    const Rect r = Intersect(srcRect, src.bounds());
    if (r.empty()) {
        mask.Resize(0, 0);
        return false;
    }
    mask.Resize(r.width(), r.height());
    std::vector<uint32_t> s(size_t(r.width()));
    for (int j = 0; j < r.height(); ++j) {
        src.ReadRow(r.left, r.top + j, r.width(), s.data());
        uint32_t* m = mask.Row(j);
        for (int i = 0; i < r.width(); ++i) m[i] = s[size_t(i)] == key ? kWhite : kBlack;
    }
    return true;
}

Colour KeyColour(const Surface& sheet) { return sheet.empty() ? kNoColour : sheet.GetPixel(0, 0); }

}  // namespace harmovel::gfx
