#include "gfx/png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>

namespace harmovel::gfx {
namespace {

// libpng reports through these; a program that logs nothing keeps its warnings to itself and
// turns every error into a refusal (the longjmp back to the call that set up the codec).
[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

struct MemoryReader {
    const uint8_t* data;
    size_t left;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t n) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (n > reader->left) png_error(png, "file cut short");
    std::memcpy(out, reader->data, n);
    reader->data += n;
    reader->left -= n;
}

void WriteToVector(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void FlushNothing(png_structp) {}

// The libpng calls of one encoding. An error jumps out of it, so it holds no object that
// needs destroying: everything it fills is owned by the caller.
void EncodeWith(png_structp png, png_infop info, const Surface& surface, std::vector<uint8_t>& out,
                std::vector<uint8_t>& row) {
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(surface.width()), png_uint_32(surface.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height(); ++y) {
        const uint32_t* p = surface.Row(y);
        for (int x = 0; x < surface.width(); ++x) {
            row[size_t(x) * 3] = RedOf(p[x]);
            row[size_t(x) * 3 + 1] = GreenOf(p[x]);
            row[size_t(x) * 3 + 2] = BlueOf(p[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
}

// The libpng calls of one decoding, to 8-bit RGB rows in `pixels`; same rule as EncodeWith.
// False for a picture over the size bound, checked before `pixels` grows.
bool DecodeWith(png_structp png, png_infop info, MemoryReader& reader,
                std::vector<uint8_t>& pixels, std::vector<png_bytep>& rows, uint32_t& width,
                uint32_t& height) {
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_set_user_limits(png, png_uint_32(Surface::kMaxSide), png_uint_32(Surface::kMaxSide));
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || size_t(width) * size_t(height) > kMaxPngPixels) return false;

    const int colourType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (colourType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t stride = png_get_rowbytes(png, info);
    if (stride != size_t(width) * 3) return false;

    pixels.resize(stride * height);
    rows.resize(height);
    for (uint32_t y = 0; y < height; ++y) rows[y] = pixels.data() + size_t(y) * stride;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);  // the chunks after the pixels, up to IEND, must be sound too
    return true;
}

// The one frame libpng's errors jump back to; it keeps no state of its own that a jump could
// leave behind.
bool GuardedEncode(png_structp png, png_infop info, const Surface& surface,
                   std::vector<uint8_t>& out, std::vector<uint8_t>& row) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    EncodeWith(png, info, surface, out, row);
    return true;
}

bool GuardedDecode(png_structp png, png_infop info, MemoryReader& reader,
                   std::vector<uint8_t>& pixels, std::vector<png_bytep>& rows, uint32_t& width,
                   uint32_t& height) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    return DecodeWith(png, info, reader, pixels, rows, width, height);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Surface& surface) {
    std::vector<uint8_t> out;
    if (surface.empty()) return out;
    std::vector<uint8_t> row(size_t(surface.width()) * 3);
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    if (!info || !GuardedEncode(png, info, surface, out, row)) out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

bool DecodePng(std::span<const uint8_t> file, Surface& surface) {
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return false;
    MemoryReader reader{file.data(), file.size()};
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    uint32_t width = 0, height = 0;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    const bool ok = info && GuardedDecode(png, info, reader, pixels, rows, width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok || !surface.Resize(int(width), int(height))) return false;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* px = rows[y];
        uint32_t* out = surface.Row(int(y));
        for (uint32_t x = 0; x < width; ++x, px += 3) out[x] = Rgb(px[0], px[1], px[2]);
    }
    return true;
}

bool WritePng(const Surface& surface, const std::string& path) {
    const std::vector<uint8_t> bytes = EncodePng(surface);
    if (bytes.empty()) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    f.close();
    return bool(f);
}

bool ReadPng(const std::string& path, Surface& surface) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)),
                                     std::istreambuf_iterator<char>());
    return DecodePng(bytes, surface);
}

}  // namespace harmovel::gfx
