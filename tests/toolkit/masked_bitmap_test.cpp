#include "toolkit/masked_bitmap.h"

#include <gtest/gtest.h>

#include "gfx/blit.h"
#include "gfx/draw.h"
#include "resources/pictures.h"

namespace harmovel {
namespace {

// Picture numbers far from the program's own.
constexpr int kTestSheet = 90001;
constexpr int kMissing = 90999;

constexpr gfx::Colour kKey = 0xFF00FF;

// A sheet with a key-coloured border pixel at (0,0) and each pixel unique elsewhere.
gfx::Surface Sheet(int w, int h) {
    gfx::Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.SetPixel(x, y, gfx::Colour((x * 7 + y * 131) & 0xFFFFFF));
    s.SetPixel(0, 0, kKey);
    return s;
}

TEST(MaskedBitmapTest, FrameGrid) {
    struct Case {
        int sheetW, sheetH, frameW, frameH;
        int width, height, columns, rows, count;
    } cases[] = {
        {312, 19, 78, 19, 78, 19, 4, 1, 4},    // four frames in a row
        {312, 19, 0, 0, 312, 19, 1, 1, 1},     // 0, 0: the whole sheet is one frame
        {100, 50, 30, 20, 30, 20, 3, 2, 6},    // the remainder is in no frame
        {296, 296, 37, 37, 37, 37, 8, 8, 64},  // a knob strip
        {20, 20, 30, 0, 30, 20, 0, 1, 0},      // a frame wider than the sheet
    };
    for (const Case& c : cases) {
        gfx::Surface sheet = Sheet(c.sheetW, c.sheetH);
        CMaskedBitmap bm;
        ASSERT_TRUE(bm.Attach(&sheet, c.frameW, c.frameH));
        SCOPED_TRACE(std::to_string(c.sheetW) + "x" + std::to_string(c.sheetH));
        EXPECT_EQ(bm.GetFrameWidth(), c.width);
        EXPECT_EQ(bm.GetFrameHeight(), c.height);
        EXPECT_EQ(bm.columns, c.columns);
        EXPECT_EQ(bm.rows, c.rows);
        EXPECT_EQ(bm.GetFrameCount(), c.count);
    }
}

TEST(MaskedBitmapTest, FramesAreNumberedFromOneRowByRow) {
    gfx::Surface sheet = Sheet(100, 50);
    CMaskedBitmap bm;
    bm.Attach(&sheet, 30, 20);
    struct Case {
        int frame;
        bool known;
        gfx::Point origin;
    } cases[] = {{1, true, {0, 0}}, {3, true, {60, 0}}, {4, true, {0, 20}}, {6, true, {60, 20}},
                 {0, false, {}},    {7, false, {}},     {-1, false, {}}};
    for (const Case& c : cases) {
        gfx::Point o{-99, -99};
        EXPECT_EQ(bm.FrameOrigin(c.frame, &o), c.known) << c.frame;
        if (c.known) {
            EXPECT_EQ(o, c.origin) << c.frame;
        }
    }
    gfx::Surface target(30, 20, gfx::kBlack);
    EXPECT_FALSE(bm.DrawFrameMasked(target, 7, 0, 0));
    EXPECT_TRUE(target == gfx::Surface(30, 20, gfx::kBlack));
}

TEST(MaskedBitmapTest, LoadByNumberAndMissingNumbers) {
    resources::RegisterPictureForTest(kTestSheet, Sheet(312, 19));
    CMaskedBitmap bm;
    ASSERT_TRUE(bm.Load(kTestSheet, 78, 19));
    EXPECT_EQ(bm.Sheet(), resources::FindPicture(kTestSheet));
    EXPECT_EQ(bm.GetFrameCount(), 4);

    // A missing number leaves no picture and all sizes 0, even over a loaded one.
    EXPECT_FALSE(resources::HasPicture(kMissing));
    EXPECT_FALSE(bm.Load(kMissing, 78, 19));
    EXPECT_EQ(bm.Sheet(), nullptr);
    EXPECT_EQ(bm.GetFrameWidth(), 0);
    EXPECT_EQ(bm.GetFrameHeight(), 0);
    EXPECT_EQ(bm.GetFrameCount(), 0);
    gfx::Surface target(10, 10);
    EXPECT_FALSE(bm.DrawFrameMasked(target, 1, 0, 0));
    EXPECT_FALSE(bm.DrawPart(target, {0, 0, 5, 5}, 0, 0));
}

TEST(MaskedBitmapTest, ReinstallingAPictureKeepsLoadedBitmapsValid) {
    resources::InstallPicture(kTestSheet, Sheet(10, 10));
    CMaskedBitmap bm;
    ASSERT_TRUE(bm.Load(kTestSheet, 0, 0));
    const gfx::Surface* before = bm.Sheet();
    resources::InstallPicture(kTestSheet, gfx::Surface(4, 4, 0x123456));
    EXPECT_EQ(resources::FindPicture(kTestSheet), before);
    EXPECT_EQ(before->GetPixel(0, 0), 0x123456u);
}

// The transparent copy must give what XOR source, AND mask, XOR source gives.
gfx::Surface ThreeStep(gfx::Surface target, const gfx::Surface& sheet, const gfx::Rect& src,
                       gfx::Point at) {
    gfx::Surface mask;
    gfx::MakeMask(sheet, src, gfx::KeyColour(sheet), mask);
    gfx::CopyXor(target, at, sheet, src);
    gfx::CopyAnd(target, at, mask, mask.bounds());
    gfx::CopyXor(target, at, sheet, src);
    return target;
}

TEST(MaskedBitmapTest, TransparentCopyEqualsTheThreeStepCopy) {
    gfx::Surface sheet = Sheet(40, 20);  // two frames of 20 x 20
    // The key colour also inside frame 2: those pixels are transparent as well.
    gfx::FillRect(sheet, {25, 5, 30, 10}, kKey);
    CMaskedBitmap bm;
    bm.Attach(&sheet, 20, 20);

    struct Case {
        const char* name;
        gfx::Surface target;
    } cases[] = {
        {"plain", gfx::Surface(30, 30, 0x0A0B0C)},
        {"target equal to the sheet", sheet},  // the XORs cancel to 0 there
        {"target of the key colour", gfx::Surface(30, 30, kKey)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::Surface expect = ThreeStep(c.target, sheet, {20, 0, 40, 20}, {3, 4});
        gfx::Surface got = c.target;
        ASSERT_TRUE(bm.DrawFrameMasked(got, 2, 3, 4));
        EXPECT_TRUE(got == expect);
        // Transparent where the sheet has the key, the sheet's pixel elsewhere.
        EXPECT_EQ(got.GetPixel(3 + 6, 4 + 6), c.target.GetPixel(9, 10));
        EXPECT_EQ(got.GetPixel(3 + 1, 4 + 1), sheet.GetPixel(21, 1));
    }
    // Frame 1 carries the key at its own (0, 0).
    gfx::Surface got(30, 30, 0x0A0B0C);
    bm.DrawFrameMasked(got, 1, 0, 0);
    EXPECT_EQ(got.GetPixel(0, 0), 0x0A0B0Cu);
    EXPECT_EQ(got.GetPixel(1, 0), sheet.GetPixel(1, 0));
}

TEST(MaskedBitmapTest, PartOfAFrameStaysInsideThatFrame) {
    gfx::Surface sheet = Sheet(40, 20);
    CMaskedBitmap bm;
    bm.Attach(&sheet, 20, 20);
    gfx::Surface got(60, 30, gfx::kBlack);
    // Part (15,5)-(30,10) of frame 1: columns 20..29 belong to frame 2 and are cut off.
    ASSERT_TRUE(bm.DrawFramePartMasked(got, 1, {15, 5, 30, 10}, 10, 10));
    EXPECT_EQ(got.GetPixel(10, 10), sheet.GetPixel(15, 5));
    EXPECT_EQ(got.GetPixel(14, 14), sheet.GetPixel(19, 9));
    EXPECT_EQ(got.GetPixel(15, 10), gfx::kBlack);
    // A part cut on the left lands where it would have been drawn.
    gfx::Surface left(60, 30, gfx::kBlack);
    ASSERT_TRUE(bm.DrawFramePartMasked(left, 2, {-5, 2, 5, 4}, 10, 10));
    EXPECT_EQ(left.GetPixel(14, 10), gfx::kBlack);
    EXPECT_EQ(left.GetPixel(15, 10), sheet.GetPixel(20, 2));
}

TEST(MaskedBitmapTest, DrawPartIsOpaque) {
    gfx::Surface sheet = Sheet(40, 20);
    CMaskedBitmap bm;
    bm.Attach(&sheet, 20, 20);
    gfx::Surface got(10, 10, 0x333333);
    ASSERT_TRUE(bm.DrawPart(got, {0, 0, 4, 4}, 2, 2));
    EXPECT_EQ(got.GetPixel(2, 2), kKey);  // even the key colour is copied
    EXPECT_EQ(got.GetPixel(5, 5), sheet.GetPixel(3, 3));
    EXPECT_EQ(got.GetPixel(6, 6), 0x333333u);
}

}  // namespace
}  // namespace harmovel
