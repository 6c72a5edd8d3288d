// PNG writing and reading.
#include "gfx/png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/png_samples.h"
#include "gfx/png_writer.h"

namespace harmovel::gfx {
namespace {

// Checks the PNG writer and reader against each other and the reader against files from elsewhere.
// Surfaces filled by Noise go through EncodePng and DecodePng and must come back equal. Stored
// samples and files built by PngMaker cover forms that need a known answer, and for many of them
// SamplePixel is that answer, computed again for each pixel of a 23 x 9 picture. Other tests
// damage a good file, go past the size bound or use files on disk, and expect a plain false.
Colour SamplePixel(int x, int y) {
    // Red and green reach 22 * 11 = 242 and 8 * 29 = 232 on a 23 x 9 picture, but blue wraps: 22 *
    // 8 * 3 = 528 is stored as 16. The casts make this the same in the expected values and in the
    // files built from them.
    return Rgb(uint8_t(x * 11), uint8_t(y * 29), uint8_t(x * y * 3));
}

Surface Noise(int w, int h, uint32_t seed) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned overflow wraps, so the same seed gives the same picture on every platform.
            // The seed moves on for flat pixels too. The shift by 8 drops the low bits, which
            // repeat after short periods in this kind of generator.
            seed = seed * 1664525u + 1013904223u;
            // Flat runs and noise, as screenshots have both.
            s.SetPixel(x, y, (x / 7 + y / 5) % 3 == 0 ? 0x406080 : (seed >> 8) & kPixelMask);
        }
    return s;
}

TEST(Png, RoundTripKeepsEveryPixel) {
    // The sizes cover a single pixel, an odd width, a wide and low picture, and one even colour.
    const Surface cases[] = {Noise(1, 1, 1), Noise(37, 23, 2), Noise(300, 7, 3),
                             Surface(64, 64, 0xFFFFFF)};
    for (const Surface& s : cases) {
        SCOPED_TRACE(::testing::Message() << s.width() << "x" << s.height());
        Surface back;
        ASSERT_TRUE(DecodePng(EncodePng(s), back));
        EXPECT_EQ(back, s);
    }
}

TEST(Png, FlatPicturesCompress) {
    const std::vector<uint8_t> file = EncodePng(Surface(800, 600, 0x2B3C4D));
    // Raw pixels would be some 70 times over this limit, so the test fails if the writer merely
    // stores them.
    EXPECT_LT(file.size(), 20000u);  // 1.44 MB of pixels
}

TEST(Png, ReadsOtherEncodersFiles) {
    struct Case {
        const char* name;
        const uint8_t* data;
        size_t size;
        // Chooses the expected pixels: the three-colour pattern below if true, SamplePixel
        // otherwise.
        bool palette;
    };
    const Case cases[] = {
        {"dynamic Huffman blocks", testing::kRgbDynamic, sizeof testing::kRgbDynamic, false},
        {"stored blocks", testing::kRgbStored, sizeof testing::kRgbStored, false},
        {"RGBA, Sub filter", testing::kRgbaSubFiltered, sizeof testing::kRgbaSubFiltered, false},
        {"palette", testing::kPalette, sizeof testing::kPalette, true},
    };
    // Pixel (x, y) uses entry (x + y) % 3, so (4, 1) gives 5 % 3 = 2, which is white.
    const Colour palette[] = {Rgb(10, 20, 30), Rgb(200, 100, 50), Rgb(255, 255, 255)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s;
        ASSERT_TRUE(DecodePng({c.data, c.size}, s));
        ASSERT_EQ(s.width(), 23);
        ASSERT_EQ(s.height(), 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 23; ++x)
                ASSERT_EQ(s.GetPixel(x, y), c.palette ? palette[(x + y) % 3] : SamplePixel(x, y))
                    << x << "," << y;
    }
}

TEST(Png, RefusesDamagedFiles) {
    const std::vector<uint8_t> good(testing::kRgbDynamic,
                                    testing::kRgbDynamic + sizeof testing::kRgbDynamic);
    // Works on a fresh copy each time, so the damage in one case never reaches another.
    auto changed = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> v = good;
        v[at] = value;
        return v;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // After 8 signature bytes and 8 of chunk length and type, the header data starts at byte 16:
    // width, height from byte 20, depth at 24. Edits there leave the stored checksum as it was, so
    // it no longer matches. An IEND chunk is 12 bytes, being length, type and checksum with no
    // data.
    const Case cases[] = {
        {"empty", {}},
        {"signature", changed(1, 'X')},
        {"header checksum", changed(20, good[20] ^ 1)},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
        {"without IEND", std::vector<uint8_t>(good.begin(), good.end() - 12)},
        {"16-bit depth", changed(24, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s;
        EXPECT_FALSE(DecodePng(c.bytes, s));
    }
}

TEST(Png, ReadsEveryDepthAndColourTypeAsItsStoredValues) {
    using testing::PngMaker;
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        Colour (*expected)(int x, int y);
    };
    const Case cases[] = {
        {"16-bit RGB keeps the high bytes",
         PngMaker::Make(23, 9, 16, 2,
                        [](uint32_t y) {
                            std::vector<uint8_t> r;
                            for (uint32_t x = 0; x < 23; ++x) {
                                const Colour c = SamplePixel(int(x), int(y));
                                // PNG stores 16-bit samples high byte first. The low byte is 0xFF
                                // - v, which never equals v, so a reader taking the wrong byte
                                // fails on each sample.
                                for (uint8_t v : {RedOf(c), GreenOf(c), BlueOf(c)})
                                    r.insert(r.end(), {v, uint8_t(0xFF - v)});
                            }
                            return r;
                        }),
         [](int x, int y) { return SamplePixel(x, y); }},
        {"2-bit grey spreads over 0..255",
         PngMaker::Make(23, 9, 2, 0,
                        [](uint32_t y) {
                            // 23 pixels of 2 bits are 46 bits, so a row takes 6 bytes. The
                            // leftmost pixel sits in the top bits: x = 5, y = 0 has value 1 and
                            // sets 0x10 in byte 1.
                            std::vector<uint8_t> r(6, 0);
                            for (uint32_t x = 0; x < 23; ++x)
                                r[x / 4] |= uint8_t(((x + y) % 4) << (6 - 2 * (x % 4)));
                            return r;
                        }),
         [](int x, int y) {
             // 0x55 is 255 / 3, so the values 0 to 3 become 0, 85, 170 and 255.
             const uint8_t v = uint8_t(((x + y) % 4) * 0x55);
             return Rgb(v, v, v);
         }},
        {"16-bit grey with alpha drops the alpha",
         PngMaker::Make(23, 9, 16, 4,
                        [](uint32_t y) {
                            // Each pixel is two bytes of grey and two of alpha. The alpha changes
                            // with y while the expected colour does not, so any blending would
                            // show.
                            std::vector<uint8_t> r;
                            for (uint32_t x = 0; x < 23; ++x)
                                r.insert(r.end(), {uint8_t(x * 10), 0x33, uint8_t(y), 0x44});
                            return r;
                        }),
         [](int x, int) { return Rgb(uint8_t(x * 10), uint8_t(x * 10), uint8_t(x * 10)); }},
        {"Adam7 interlaced",
         PngMaker::MakeInterlacedRgb(23, 9,
                                     [](uint32_t x, uint32_t y) {
                                         // PngMaker passes coordinates of the full picture in each
                                         // interlace pass, so the same formula serves here.
                                         const Colour c = SamplePixel(int(x), int(y));
                                         return std::vector<uint8_t>{RedOf(c), GreenOf(c), BlueOf(c)};
                                     }),
         [](int x, int y) { return SamplePixel(x, y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s;
        ASSERT_TRUE(DecodePng(c.file, s));
        ASSERT_EQ(s.width(), 23);
        ASSERT_EQ(s.height(), 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 23; ++x) ASSERT_EQ(s.GetPixel(x, y), c.expected(x, y)) << x << "," << y;
    }
}

TEST(Png, RefusesPicturesOverTheSizeBoundWithoutTouchingTheSurface) {
    using testing::PngMaker;
    const auto black = [](uint32_t width) {
        // The width is captured by value because the returned function outlives this call.
        return [width](uint32_t) { return std::vector<uint8_t>(size_t(width) * 3, 0); };
    };
    // A few kilobytes of file for 48 MB of pixels: taken at the bound, refused one row past it.
    const uint32_t wide = 16384, rows = uint32_t(kMaxPngPixels / wide);
    const std::vector<uint8_t> atBound = PngMaker::Make(wide, rows, 8, 2, black(wide));
    // One more row goes past the bound even if the division above had a remainder.
    const std::vector<uint8_t> pastBound = PngMaker::Make(wide, rows + 1, 8, 2, black(wide));
    ASSERT_LT(pastBound.size(), 100000u);
    // The odd size and colour make any change by the refused read visible.
    Surface s(3, 2, 0x123456);
    EXPECT_FALSE(DecodePng(pastBound, s));
    EXPECT_EQ(s, Surface(3, 2, 0x123456));
    ASSERT_TRUE(DecodePng(atBound, s));
    EXPECT_EQ(s.width(), int(wide));
    EXPECT_EQ(s.height(), int(rows));

    // A header that announces the largest sides over a stream that holds almost nothing.
    std::vector<uint8_t> liar = PngMaker::Make(16384, 16384, 8, 2, [](uint32_t y) {
        // Only row 0 has its 49152 bytes of pixels; the other rows add just the filter byte that
        // PngMaker puts first.
        return std::vector<uint8_t>(y == 0 ? 16384 * 3 : 0, 0);
    });
    EXPECT_FALSE(DecodePng(liar, s));
    EXPECT_EQ(s.width(), int(wide));
}

TEST(Png, EmptySurfaceIsNotWritten) {
    // Empty output is how EncodePng reports failure, and WritePng returns false for the same
    // surface.
    EXPECT_TRUE(EncodePng(Surface()).empty());
    EXPECT_FALSE(WritePng(Surface(), ::testing::TempDir() + "/gfx_png_empty.png"));
}

TEST(Png, WritesAndReadsFiles) {
    const std::string path = ::testing::TempDir() + "/gfx_png_test.png";
    const Surface s = Noise(19, 11, 7);
    ASSERT_TRUE(WritePng(s, path));
    Surface back;
    ASSERT_TRUE(ReadPng(path, back));
    EXPECT_EQ(back, s);
    // Removing the file cleans up and also sets up the next check, that reading a missing file
    // fails.
    std::remove(path.c_str());
    EXPECT_FALSE(ReadPng(path, back));
    // WritePng does not create missing folders.
    EXPECT_FALSE(WritePng(s, ::testing::TempDir() + "/no/such/folder/x.png"));
}

}  // namespace
}  // namespace harmovel::gfx
