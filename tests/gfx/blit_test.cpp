// Copies between surfaces, above all the colour-keyed transparent copy of the picture sheets,
// checked against the three platform copies it stands for.
#include "gfx/blit.h"
#include "gfx/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace harmovel::gfx {
namespace {

constexpr Colour kKey = 0xFF00FF;

// A 40 x 20 sheet of two 20 x 20 frames. The key colour sits at (0, 0) and is sprinkled through
// both frames, so some pixels inside a frame are transparent too.
Surface MakeSheet() {
    Surface s(40, 20);
    uint32_t seed = 12345;
    const Colour palette[] = {kKey, 0x102030, 0xFFFFFF, 0x000000, 0x7F8081, 0x00FF00, 0xFF00FE};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            seed = seed * 1103515245u + 12345u;
            s.SetPixel(x, y, palette[(seed >> 16) % 7]);
        }
    s.SetPixel(0, 0, kKey);
    return s;
}

Surface MakeTarget(int w, int h) {
    Surface t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, Rgb(uint8_t(x * 7), uint8_t(y * 11), 0x55));
    return t;
}

// What the masked bitmap's three platform copies do: XOR the sheet in, AND the monochrome
// mask, XOR the sheet again. The mask covers the source rectangle cut to the sheet, as the
// platform copies it into a mask of that size.
void ThreeStepReference(Surface& dst, Point at, const Surface& src, Rect srcRect, Colour key) {
    const Rect cut = Intersect(srcRect, src.bounds());
    if (cut.empty()) return;
    const Point cutAt{at.x + (cut.left - srcRect.left), at.y + (cut.top - srcRect.top)};
    Surface mask;
    ASSERT_TRUE(MakeMask(src, cut, key, mask));
    CopyXor(dst, cutAt, src, cut);
    CopyAnd(dst, cutAt, mask, mask.bounds());
    CopyXor(dst, cutAt, src, cut);
}

struct KeyedCase {
    const char* name;
    Point at;
    Rect srcRect;
    Rect clip;  // of the target; empty = whole target
};

// Frames, parts of frames and every edge of the target and of the sheet.
const KeyedCase kKeyedCases[] = {
    {"whole frame 1", {5, 5}, {0, 0, 20, 20}, {}},
    {"whole frame 2", {5, 5}, {20, 0, 40, 20}, {}},
    {"part inside frame 2", {3, 9}, {24, 3, 33, 17}, {}},
    {"single pixel", {0, 0}, {21, 1, 22, 2}, {}},
    {"cut at left edge", {-7, 4}, {0, 0, 20, 20}, {}},
    {"cut at top edge", {4, -9}, {0, 0, 20, 20}, {}},
    {"cut at right edge", {22, 4}, {20, 0, 40, 20}, {}},
    {"cut at bottom edge", {4, 16}, {0, 0, 20, 20}, {}},
    {"cut at all edges", {-3, -3}, {0, 0, 40, 20}, {}},
    {"source beyond sheet left and top", {6, 6}, {-4, -5, 10, 10}, {}},
    {"source beyond sheet right and bottom", {2, 2}, {30, 12, 48, 30}, {}},
    {"clip rectangle inside target", {0, 0}, {0, 0, 40, 20}, {7, 3, 19, 11}},
    {"clip at the copy's corner", {10, 10}, {0, 0, 20, 20}, {0, 0, 11, 11}},
    {"entirely outside", {30, 30}, {0, 0, 20, 20}, {}},
    {"empty source", {5, 5}, {8, 8, 8, 12}, {}},
};

TEST(KeyedCopy, EqualsThreeStepCopies) {
    const Surface sheet = MakeSheet();
    for (const KeyedCase& c : kKeyedCases) {
        SCOPED_TRACE(c.name);
        Surface direct = MakeTarget(26, 24);
        if (!c.clip.empty()) direct.SetClip(c.clip);
        Surface reference = direct;
        CopyKeyed(direct, c.at, sheet, c.srcRect, KeyColour(sheet));
        ThreeStepReference(reference, c.at, sheet, c.srcRect, KeyColour(sheet));
        EXPECT_EQ(direct, reference);
    }
}

TEST(KeyedCopy, KeyPixelsKeepTargetOthersTakeSheet) {
    const Surface sheet = MakeSheet();
    const Surface before = MakeTarget(30, 30);
    Surface t = before;
    ASSERT_TRUE(CopyKeyed(t, {5, 5}, sheet, {20, 0, 40, 20}, KeyColour(sheet)));
    int keyInside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const Colour s = sheet.GetPixel(20 + x, y);
            if (s == kKey) {
                ++keyInside;
                EXPECT_EQ(t.GetPixel(5 + x, 5 + y), before.GetPixel(5 + x, 5 + y));
            } else {
                EXPECT_EQ(t.GetPixel(5 + x, 5 + y), s);
            }
        }
    EXPECT_GT(keyInside, 10);  // the frame really holds transparent pixels
    EXPECT_EQ(t.GetPixel(4, 4), before.GetPixel(4, 4));
    EXPECT_EQ(t.GetPixel(25, 25), before.GetPixel(25, 25));
}

// A target whose pixels already equal the sheet's: the two XOR steps cancel, and the result is
// the sheet wherever the mask is 0 (and the target, i.e. also the sheet, elsewhere).
TEST(KeyedCopy, TargetEqualToSheet) {
    const Surface sheet = MakeSheet();
    Surface direct = sheet;
    Surface reference = sheet;
    CopyKeyed(direct, {0, 0}, sheet, sheet.bounds(), kKey);
    ThreeStepReference(reference, {0, 0}, sheet, sheet.bounds(), kKey);
    EXPECT_EQ(direct, sheet);
    EXPECT_EQ(reference, sheet);
}

TEST(KeyedCopy, KeyThatNeverOccursCopiesOpaque) {
    const Surface sheet = MakeSheet();
    Surface keyed = MakeTarget(40, 20);
    Surface opaque = keyed;
    CopyKeyed(keyed, {0, 0}, sheet, sheet.bounds(), 0x123456);
    CopyOpaque(opaque, {0, 0}, sheet, sheet.bounds());
    EXPECT_EQ(keyed, opaque);
    EXPECT_EQ(opaque, sheet);
}

TEST(Mask, WhiteWhereKeyBlackElsewhere) {
    const Surface sheet = MakeSheet();
    Surface mask;
    ASSERT_TRUE(MakeMask(sheet, {18, 2, 25, 9}, kKey, mask));
    ASSERT_EQ(mask.width(), 7);
    ASSERT_EQ(mask.height(), 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(mask.GetPixel(x, y), sheet.GetPixel(18 + x, 2 + y) == kKey ? kWhite : kBlack);
    EXPECT_FALSE(MakeMask(sheet, {50, 0, 60, 5}, kKey, mask));
    EXPECT_TRUE(mask.empty());
}

TEST(Copy, OpaqueXorAndPerPixel) {
    Surface src(3, 1);
    src.SetPixel(0, 0, 0x0F0F0F);
    src.SetPixel(1, 0, 0xFFFFFF);
    src.SetPixel(2, 0, 0x000000);
    struct Op {
        const char* name;
        bool (*copy)(Surface&, Point, const Surface&, const Rect&);
        Colour expected[3];
    };
    const Op ops[] = {
        {"opaque", CopyOpaque, {0x0F0F0F, 0xFFFFFF, 0x000000}},
        {"xor", CopyXor, {0x3C3C3C ^ 0x0F0F0F, 0x3C3C3C ^ 0xFFFFFF, 0x3C3C3C}},
        {"and", CopyAnd, {0x3C3C3C & 0x0F0F0F, 0x3C3C3C, 0x000000}},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        Surface dst(5, 1, 0x3C3C3C);
        EXPECT_TRUE(op.copy(dst, {1, 0}, src, src.bounds()));
        EXPECT_EQ(dst.GetPixel(0, 0), 0x3C3C3Cu);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(dst.GetPixel(1 + i, 0), op.expected[i]);
        EXPECT_EQ(dst.GetPixel(4, 0), 0x3C3C3Cu);
        EXPECT_FALSE(op.copy(dst, {5, 0}, src, src.bounds()));
    }
}

TEST(Copy, OpaqueRowsCutToClip) {
    const Surface sheet = MakeSheet();
    Surface t = MakeTarget(10, 10);
    const Surface before = t;
    t.SetClip({2, 3, 8, 6});
    ASSERT_TRUE(CopyOpaque(t, {-5, -5}, sheet, sheet.bounds()));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 8 && y >= 3 && y < 6;
            EXPECT_EQ(t.GetPixel(x, y),
                      inside ? sheet.GetPixel(x + 5, y + 5) : before.GetPixel(x, y))
                << x << "," << y;
        }
}

// Copies within one surface read the source as it was, whichever way they overlap.
TEST(Copy, OverlappingWithinOneSurface) {
    const Point shifts[] = {{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {2, 2}, {-1, -1}};
    for (Point d : shifts) {
        SCOPED_TRACE(::testing::Message() << d.x << "," << d.y);
        const Surface original = MakeSheet();
        const Rect part{10, 4, 30, 16};
        Surface viaCopy = original;
        CopyOpaque(viaCopy, {part.left + d.x, part.top + d.y}, original, part);
        Surface self = original;
        CopyOpaque(self, {part.left + d.x, part.top + d.y}, self, part);
        EXPECT_EQ(self, viaCopy);
        Surface keyedVia = original;
        CopyKeyed(keyedVia, {part.left + d.x, part.top + d.y}, original, part, kKey);
        Surface keyedSelf = original;
        CopyKeyed(keyedSelf, {part.left + d.x, part.top + d.y}, keyedSelf, part, kKey);
        EXPECT_EQ(keyedSelf, keyedVia);
    }
}

TEST(Copy, FarOffCoordinatesDoNotWrap) {
    const Surface sheet = MakeSheet();
    Surface t = MakeTarget(8, 8);
    const Surface before = t;
    EXPECT_FALSE(CopyOpaque(t, {INT32_MAX - 5, 0}, sheet, sheet.bounds()));
    EXPECT_FALSE(CopyKeyed(t, {INT32_MIN + 5, INT32_MIN + 5}, sheet, sheet.bounds(), kKey));
    EXPECT_FALSE(CopyOpaque(t, {0, 0}, sheet, {INT32_MIN, INT32_MIN, INT32_MIN + 10, 3}));
    EXPECT_EQ(t, before);
}

TEST(Surface, PixelsClipAndSize) {
    Surface s(4, 3, 0x112233);
    EXPECT_EQ(s.GetPixel(3, 2), 0x112233u);
    EXPECT_EQ(s.GetPixel(4, 0), kInvalidColour);
    EXPECT_EQ(s.GetPixel(-1, 0), kInvalidColour);
    EXPECT_FALSE(s.SetPixel(0, 0, kNoColour));
    EXPECT_EQ(s.GetPixel(0, 0), 0x112233u);
    s.SetClip({1, 1, 10, 10});
    EXPECT_EQ(s.clip(), (Rect{1, 1, 4, 3}));
    EXPECT_FALSE(s.SetPixel(0, 0, 0));
    EXPECT_TRUE(s.SetPixel(1, 1, 0xAB123456));  // only the colour bits are kept
    EXPECT_EQ(s.GetPixel(1, 1), 0x123456u);
    EXPECT_FALSE(s.Resize(-1, 5));
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(s.Resize(2, 2, kWhite));
    EXPECT_EQ(s.clip(), s.bounds());
    EXPECT_EQ(KeyColour(s), kWhite);
    EXPECT_EQ(KeyColour(Surface()), kNoColour);
}

// A view shows read-only pixels where they are, for reading and as the source of a copy; the
// first write makes a copy of its own, so the pixels viewed never change.
TEST(Surface, AViewReadsInPlaceAndCopiesOnTheFirstWrite) {
    static const uint32_t kPixels[] = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
    Surface view = Surface::View(3, 2, kPixels);
    ASSERT_EQ(view.width(), 3);
    ASSERT_EQ(view.height(), 2);
    EXPECT_TRUE(view.viewing());
    EXPECT_EQ(view.pixels().data(), kPixels);
    EXPECT_EQ(view.GetPixel(2, 1), 0x101112u);
    Surface target(3, 2);
    EXPECT_TRUE(CopyOpaque(target, {0, 0}, view, view.bounds()));
    EXPECT_EQ(target, view);
    // Copies share the pixels viewed; a moved-from surface is empty.
    Surface copy = view;
    EXPECT_EQ(copy.pixels().data(), kPixels);
    Surface moved = std::move(copy);
    EXPECT_EQ(moved.pixels().data(), kPixels);
    EXPECT_TRUE(copy.empty());
    // Written to: a copy of its own, the rest of the pixels kept.
    EXPECT_TRUE(view.SetPixel(0, 0, 0xFFFFFF));
    EXPECT_FALSE(view.viewing());
    EXPECT_NE(view.pixels().data(), kPixels);
    EXPECT_EQ(view.GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(view.GetPixel(1, 0), 0x040506u);
    EXPECT_EQ(kPixels[0], 0x010203u);
    EXPECT_EQ(moved.GetPixel(0, 0), 0x010203u);
    EXPECT_TRUE(Surface::View(-1, 2, kPixels).empty());
    EXPECT_TRUE(Surface::View(3, 2, nullptr).empty());
}

// A surface owns a copy of another's pixels; resized, it starts in its fill colour, black
// unless told otherwise, whatever it held before.
TEST(Surface, CopiesOwnTheirPixelsAndResizingFillsAfresh) {
    Surface a(5, 4, 0x123456);
    Surface b = a;
    EXPECT_NE(b.pixels().data(), a.pixels().data());
    EXPECT_TRUE(b.SetPixel(1, 1, 0x000001));
    EXPECT_EQ(a.GetPixel(1, 1), 0x123456u);
    EXPECT_FALSE(a == b);
    a = b;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b.Resize(300, 300));  // large enough for pages of its own
    for (Colour p : b.pixels()) ASSERT_EQ(p, kBlack);
    EXPECT_TRUE(b.Resize(2, 1, 0x00FF00));
    EXPECT_EQ(b.GetPixel(1, 0), 0x00FF00u);
    EXPECT_TRUE(b.Resize(0, 7));
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(b.pixels().empty());
}

// The sheet of MakeSheet kept as indices into a palette of its colours, one byte or two a pixel,
// with the indices and palette it reads where they lie.
struct IndexedTwin {
    std::vector<Colour> palette;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> pairs;
    Surface Bytes() const { return Surface::Indexed(40, 20, bytes.data(), palette); }
    Surface Pairs() const { return Surface::Indexed(40, 20, pairs.data(), palette); }
};

IndexedTwin IndexSheet(const Surface& sheet) {
    IndexedTwin twin;
    for (Colour p : sheet.pixels()) {
        auto at = std::find(twin.palette.begin(), twin.palette.end(), p);
        if (at == twin.palette.end()) at = twin.palette.insert(at, p);
        twin.bytes.push_back(uint8_t(at - twin.palette.begin()));
        twin.pairs.push_back(uint16_t(at - twin.palette.begin()));
    }
    return twin;
}

// Every copy from an indexed sheet, at every edge of sheet, target and clip, lands what the
// same copy from the sheet's pixels lands, and reads the sheet in place: it still reads its
// indices afterwards.
TEST(IndexedSheet, CopiesLandWhatThePixelsWouldAndLeaveItIndexed) {
    const Surface sheet = MakeSheet();
    const IndexedTwin twin = IndexSheet(sheet);
    for (const Surface& indexed : {twin.Bytes(), twin.Pairs()}) {
        ASSERT_TRUE(indexed.indexed());
        EXPECT_TRUE(indexed.viewing());
        EXPECT_EQ(KeyColour(indexed), kKey);
        EXPECT_EQ(indexed.GetPixel(39, 19), sheet.GetPixel(39, 19));
        EXPECT_EQ(indexed.GetPixel(40, 0), kInvalidColour);
        for (const KeyedCase& c : kKeyedCases) {
            SCOPED_TRACE(c.name);
            Surface fromPixels = MakeTarget(26, 24);
            if (!c.clip.empty()) fromPixels.SetClip(c.clip);
            for (auto copy : {CopyOpaque, CopyXor, CopyAnd}) {
                Surface a = fromPixels, b = fromPixels;
                EXPECT_EQ(copy(a, c.at, indexed, c.srcRect), copy(b, c.at, sheet, c.srcRect));
                EXPECT_EQ(a, b);
            }
            Surface a = fromPixels, b = fromPixels;
            EXPECT_EQ(CopyKeyed(a, c.at, indexed, c.srcRect, kKey), CopyKeyed(b, c.at, sheet, c.srcRect, kKey));
            EXPECT_EQ(a, b);
            Surface maskA, maskB;
            EXPECT_EQ(MakeMask(indexed, c.srcRect, kKey, maskA), MakeMask(sheet, c.srcRect, kKey, maskB));
            EXPECT_EQ(maskA, maskB);
        }
        EXPECT_TRUE(indexed == sheet);
        EXPECT_TRUE(sheet == indexed);
        EXPECT_TRUE(indexed.indexed()) << "copies and comparisons read the indices in place";
    }
    EXPECT_TRUE(twin.Bytes() == twin.Pairs());
}

// Read as rows of pixels, an indexed sheet makes them once and keeps reading its indices; a
// copy of it shares them; its first write makes the pixels its own and leaves the indices as
// they were.
TEST(IndexedSheet, RowsAreMadeOnceAndAWriteTakesThePixels) {
    const Surface sheet = MakeSheet();
    const IndexedTwin twin = IndexSheet(sheet);
    Surface indexed = twin.Pairs();
    const Surface& reading = indexed;
    const uint32_t* row = reading.Row(3);
    EXPECT_TRUE(std::equal(row, row + 40, sheet.Row(3)));
    EXPECT_EQ(reading.Row(3), row) << "made once";
    EXPECT_TRUE(indexed.indexed());
    const Surface copy = indexed;
    EXPECT_TRUE(copy.indexed());
    EXPECT_EQ(copy.Row(3), row);
    EXPECT_TRUE(indexed.SetPixel(1, 1, 0x010101));
    EXPECT_FALSE(indexed.indexed());
    EXPECT_FALSE(indexed.viewing());
    EXPECT_EQ(indexed.GetPixel(1, 1), 0x010101u);
    EXPECT_EQ(indexed.GetPixel(2, 1), sheet.GetPixel(2, 1));
    EXPECT_TRUE(copy == sheet) << "the copy still reads the indices";
    Surface self = twin.Bytes();
    CopyOpaque(self, {3, 0}, self, {0, 0, 30, 20});
    Surface viaPixels = sheet;
    CopyOpaque(viaPixels, {3, 0}, sheet, {0, 0, 30, 20});
    EXPECT_EQ(self, viaPixels) << "a copy within an indexed sheet";
    EXPECT_TRUE(Surface::Indexed(-1, 20, twin.bytes.data(), twin.palette).empty());
    EXPECT_TRUE(Surface::Indexed(40, 20, static_cast<const uint8_t*>(nullptr), twin.palette).empty());
    EXPECT_TRUE(Surface::Indexed(40, 20, twin.pairs.data(), {}).empty());
}

// A region draws into its target where it lies, in its own coordinates, cut to the target;
// copies and reads go row by row over the target's rows.
TEST(Surface, ARegionDrawsIntoItsTargetInItsOwnCoordinates) {
    Surface target(6, 5, 0x111111);
    Surface region = Surface::Region(target, {2, 1, 9, 4});  // reaches past the right edge
    ASSERT_EQ(region.width(), 4);
    ASSERT_EQ(region.height(), 3);
    EXPECT_TRUE(region.region());
    EXPECT_FALSE(region.viewing());
    EXPECT_TRUE(region.SetPixel(0, 0, 0x0000FF));
    EXPECT_TRUE(region.SetPixel(3, 2, 0x00FF00));
    EXPECT_FALSE(region.SetPixel(4, 0, 0xFF0000)) << "cut to the target";
    EXPECT_EQ(target.GetPixel(2, 1), 0x0000FFu);
    EXPECT_EQ(target.GetPixel(5, 3), 0x00FF00u);
    EXPECT_EQ(target.GetPixel(1, 1), 0x111111u);
    EXPECT_EQ(target.GetPixel(2, 4), 0x111111u);
    // Drawing in the region stays inside it, and copies from a picture land in the target.
    static const uint32_t kTwo[] = {0x0A0B0C, 0x0D0E0F};
    const Surface picture = Surface::View(2, 1, kTwo);
    region.SetClip({1, 1, 3, 2});
    EXPECT_TRUE(CopyOpaque(region, {0, 1}, picture, picture.bounds()));
    EXPECT_EQ(target.GetPixel(2, 2), 0x111111u) << "outside the clip";
    EXPECT_EQ(target.GetPixel(3, 2), 0x0D0E0Fu);
    EXPECT_TRUE(FillRect(region, {-5, -5, 50, 50}, 0x222222));
    EXPECT_EQ(target.GetPixel(4, 2), 0x222222u);
    EXPECT_EQ(target.GetPixel(5, 2), 0x111111u);
    EXPECT_EQ(target.GetPixel(4, 1), 0x111111u);
    // A copy owns the region's pixels as they are; comparisons read row by row.
    region.ResetClip();
    Surface copy = region;
    EXPECT_FALSE(copy.region());
    EXPECT_TRUE(copy == region);
    EXPECT_EQ(copy.GetPixel(3, 2), 0x00FF00u);
    EXPECT_TRUE(copy.SetPixel(3, 2, 0xABCDEF));
    EXPECT_EQ(target.GetPixel(5, 3), 0x00FF00u);
    EXPECT_FALSE(copy == region);
    // A left edge off the target, or nothing of it on the target: no region.
    EXPECT_TRUE(Surface::Region(target, {-1, 0, 3, 3}).empty());
    EXPECT_TRUE(Surface::Region(target, {6, 0, 9, 3}).empty());
    EXPECT_TRUE(Surface::Region(target, {2, 2, 2, 4}).empty());
}

// A band of rows of a larger picture, drawn in the picture's coordinates: a region whose area
// begins above its target holds the target's rows only, from the row that lies on the target's
// top, and draws, copies and reads nothing above or below them; regions of it nest so.
TEST(Surface, ARegionCutAtItsTopHoldsTheRowsOnItsTarget) {
    uint32_t rows[4 * 6];
    std::fill(std::begin(rows), std::end(rows), 0x111111u);
    Surface band = Surface::Rows(rows, 6, 4);
    ASSERT_EQ(band.bounds(), (Rect{0, 0, 6, 4}));
    EXPECT_TRUE(band.region());
    // The picture is 6 x 20; the band holds its rows 8 to 11.
    Surface picture = Surface::Region(band, {0, -8, 6, 12});
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.bounds(), (Rect{0, 8, 6, 12}));
    EXPECT_EQ(picture.clip(), picture.bounds());
    EXPECT_TRUE(FillRect(picture, {0, 0, 6, 20}, 0x222222));
    for (uint32_t p : rows) EXPECT_EQ(p, 0x222222u);
    EXPECT_FALSE(picture.SetPixel(0, 7, 0x333333)) << "above the rows held";
    EXPECT_FALSE(picture.SetPixel(0, 12, 0x333333)) << "below them";
    EXPECT_TRUE(picture.SetPixel(5, 11, 0x333333));
    EXPECT_EQ(rows[3 * 6 + 5], 0x333333u);
    EXPECT_EQ(picture.GetPixel(5, 11), 0x333333u);
    EXPECT_EQ(picture.GetPixel(0, 7), kInvalidColour);
    // A page of the picture at (1, 5): its rows 3 to 6 lie in the band.
    Surface page = Surface::Region(picture, {1, 5, 5, 15});
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.bounds(), (Rect{0, 3, 4, 7}));
    const Surface sheet(4, 10, 0x444444);
    EXPECT_TRUE(CopyOpaque(page, {0, 0}, sheet, sheet.bounds()));
    EXPECT_EQ(rows[0], 0x222222u);
    EXPECT_EQ(rows[1], 0x444444u);
    EXPECT_EQ(rows[3 * 6 + 4], 0x444444u);
    EXPECT_EQ(rows[3 * 6 + 5], 0x333333u);
    // Copies from it read the rows held; a copy of it keeps them where they are.
    Surface target(6, 20, 0x555555);
    EXPECT_TRUE(CopyOpaque(target, {0, 0}, picture, {0, 0, 6, 20}));
    EXPECT_EQ(target.GetPixel(0, 7), 0x555555u);
    EXPECT_EQ(target.GetPixel(1, 8), 0x444444u);
    EXPECT_EQ(target.GetPixel(0, 12), 0x555555u);
    const Surface copy = picture;
    EXPECT_FALSE(copy.region());
    EXPECT_EQ(copy.bounds(), picture.bounds());
    EXPECT_TRUE(copy == picture);
    // A left edge off the target, or an area below it: nothing.
    EXPECT_TRUE(Surface::Region(band, {-1, -8, 6, 12}).empty());
    EXPECT_TRUE(Surface::Region(band, {0, 4, 6, 12}).empty());
    EXPECT_TRUE(Surface::Rows(nullptr, 6, 4).empty());
    EXPECT_TRUE(Surface::Rows(rows, 0, 4).empty());
}

TEST(Geometry, SubtractLeavesWhatLiesOutsideTheHole) {
    struct Case {
        Rect from, hole;
        int count;
        int area;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {2, 3, 6, 8}, 4, 100 - 20},  // a hole inside: four pieces
        {{0, 0, 10, 10}, {0, 0, 7, 10}, 1, 30},       // a band on the right
        {{0, 0, 10, 10}, {0, 0, 10, 10}, 0, 0},       // covered
        {{0, 0, 10, 10}, {20, 20, 30, 30}, 1, 100},   // apart: all of it
        {{0, 0, 10, 10}, {}, 1, 100},
        {{5, 5, 15, 15}, {0, 0, 10, 10}, 2, 75},      // overlapping a corner
    };
    for (const Case& c : cases) {
        const RectPieces pieces = Subtract(c.from, c.hole);
        EXPECT_EQ(pieces.count, c.count);
        int area = 0;
        for (const Rect& p : pieces) {
            EXPECT_FALSE(p.empty());
            EXPECT_EQ(Intersect(p, c.hole), Rect{});
            EXPECT_EQ(Intersect(p, c.from), p);
            for (const Rect& q : pieces)
                if (&q != &p) {
                    EXPECT_FALSE(Intersects(p, q));
                }
            area += p.width() * p.height();
        }
        EXPECT_EQ(area, c.area);
    }
}

}  // namespace
}  // namespace harmovel::gfx
