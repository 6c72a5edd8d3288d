#pragma once
// A small PNG maker for the reader tests, on zlib alone: pictures in the forms the editor never
// writes (other bit depths and colour types, Adam7 interlacing), and very large flat ones that
// are made row by row without holding the picture.
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace harmovel::gfx::testing {

class PngMaker {
  public:
    // Bytes of row y of the picture (or of an interlace pass's sub-picture), unfiltered.
    using RowFn = std::function<std::vector<uint8_t>(uint32_t y)>;

    static std::vector<uint8_t> Make(uint32_t width, uint32_t height, uint8_t bitDepth,
                                     uint8_t colourType, const RowFn& row,
                                     const std::vector<uint8_t>& palette = {}) {
        PngMaker m;
        m.Start(width, height, bitDepth, colourType, 0, palette);
        for (uint32_t y = 0; y < height; ++y) m.Row(row(y));
        return m.Finish();
    }

    // 8-bit RGB, Adam7: pixel(x, y) gives the three bytes of each pixel.
    static std::vector<uint8_t> MakeInterlacedRgb(
        uint32_t width, uint32_t height, const std::function<std::vector<uint8_t>(uint32_t, uint32_t)>& pixel) {
        static constexpr uint32_t kStartX[7] = {0, 4, 0, 2, 0, 1, 0}, kStartY[7] = {0, 0, 4, 0, 2, 0, 1};
        static constexpr uint32_t kStepX[7] = {8, 8, 4, 4, 2, 2, 1}, kStepY[7] = {8, 8, 8, 4, 4, 2, 2};
        PngMaker m;
        m.Start(width, height, 8, 2, 1, {});
        for (int pass = 0; pass < 7; ++pass) {
            if (kStartX[pass] >= width) continue;  // an empty pass has no rows at all
            for (uint32_t y = kStartY[pass]; y < height; y += kStepY[pass]) {
                std::vector<uint8_t> row;
                for (uint32_t x = kStartX[pass]; x < width; x += kStepX[pass]) {
                    const std::vector<uint8_t> p = pixel(x, y);
                    row.insert(row.end(), p.begin(), p.end());
                }
                m.Row(row);
            }
        }
        return m.Finish();
    }

  private:
    void Start(uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlace,
               const std::vector<uint8_t>& palette) {
        out_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<uint8_t> ihdr;
        Put32(ihdr, w);
        Put32(ihdr, h);
        ihdr.insert(ihdr.end(), {depth, type, 0, 0, interlace});
        Chunk("IHDR", ihdr);
        if (!palette.empty()) Chunk("PLTE", palette);
        z_ = {};
        // Runs only: the largest test pictures are tens of megabytes of one colour, which this
        // packs as tightly as the full match search, in a fraction of its time.
        deflateInit2(&z_, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE);
    }

    void Row(const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> in(1, 0);  // filter type 0
        in.insert(in.end(), bytes.begin(), bytes.end());
        Deflate(in, Z_NO_FLUSH);
    }

    std::vector<uint8_t> Finish() {
        Deflate({}, Z_FINISH);
        deflateEnd(&z_);
        Chunk("IDAT", idat_);
        Chunk("IEND", {});
        return out_;
    }

    void Deflate(std::vector<uint8_t> in, int flush) {
        z_.next_in = in.data();
        z_.avail_in = uInt(in.size());
        uint8_t buf[16384];
        int rc;
        do {
            z_.next_out = buf;
            z_.avail_out = sizeof buf;
            rc = deflate(&z_, flush);
            idat_.insert(idat_.end(), buf, buf + (sizeof buf - z_.avail_out));
        } while (z_.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    }

    static void Put32(std::vector<uint8_t>& v, uint32_t x) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
    }

    void Chunk(const char* type, const std::vector<uint8_t>& data) {
        Put32(out_, uint32_t(data.size()));
        const size_t start = out_.size();
        out_.insert(out_.end(), type, type + 4);
        out_.insert(out_.end(), data.begin(), data.end());
        Put32(out_, uint32_t(crc32(0, out_.data() + start, uInt(out_.size() - start))));
    }

    std::vector<uint8_t> out_;
    std::vector<uint8_t> idat_;
    z_stream z_{};
};

}  // namespace harmovel::gfx::testing
