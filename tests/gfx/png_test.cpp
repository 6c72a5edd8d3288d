// PNG writing and reading, and the zlib streams beneath them.
#include "gfx/png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/png_samples.h"
#include "gfx/zlib_stream.h"

namespace harmovel::gfx {
namespace {

Colour SamplePixel(int x, int y) {
    return Rgb(uint8_t(x * 11), uint8_t(y * 29), uint8_t(x * y * 3));
}

Surface Noise(int w, int h, uint32_t seed) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Flat runs and noise, as screenshots have both.
            s.SetPixel(x, y, (x / 7 + y / 5) % 3 == 0 ? 0x406080 : (seed >> 8) & kPixelMask);
        }
    return s;
}

TEST(Png, RoundTripKeepsEveryPixel) {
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
    EXPECT_LT(file.size(), 20000u);  // 1.44 MB of pixels
}

TEST(Png, ReadsOtherEncodersFiles) {
    struct Case {
        const char* name;
        const uint8_t* data;
        size_t size;
        bool palette;
    };
    const Case cases[] = {
        {"dynamic Huffman blocks", testing::kRgbDynamic, sizeof testing::kRgbDynamic, false},
        {"stored blocks", testing::kRgbStored, sizeof testing::kRgbStored, false},
        {"RGBA, Sub filter", testing::kRgbaSubFiltered, sizeof testing::kRgbaSubFiltered, false},
        {"palette", testing::kPalette, sizeof testing::kPalette, true},
    };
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
    auto changed = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> v = good;
        v[at] = value;
        return v;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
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

TEST(Png, WritesAndReadsFiles) {
    const std::string path = ::testing::TempDir() + "/gfx_png_test.png";
    const Surface s = Noise(19, 11, 7);
    ASSERT_TRUE(WritePng(s, path));
    Surface back;
    ASSERT_TRUE(ReadPng(path, back));
    EXPECT_EQ(back, s);
    std::remove(path.c_str());
    EXPECT_FALSE(ReadPng(path, back));
    EXPECT_FALSE(WritePng(s, ::testing::TempDir() + "/no/such/folder/x.png"));
}

TEST(Zlib, RoundTripAndChecks) {
    std::vector<uint8_t> data;
    for (int i = 0; i < 100000; ++i) data.push_back(uint8_t(i % 251 < 100 ? 7 : (i * 31) >> 3));
    const std::vector<uint8_t> z = ZlibCompress(data);
    EXPECT_LT(z.size(), data.size() / 2);
    std::vector<uint8_t> out;
    ASSERT_TRUE(ZlibDecompress(z, out, data.size()));
    EXPECT_EQ(out, data);
    EXPECT_FALSE(ZlibDecompress(z, out, data.size() - 1));  // larger than allowed
    std::vector<uint8_t> bad = z;
    bad.back() ^= 1;  // Adler-32
    EXPECT_FALSE(ZlibDecompress(bad, out, data.size()));

    ASSERT_TRUE(ZlibDecompress(ZlibCompress({}), out, 10));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Adler32(std::vector<uint8_t>{'a', 'b', 'c'}), 0x024d0127u);
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc32(check), 0xCBF43926u);
}

}  // namespace
}  // namespace harmovel::gfx
