#include "gfx/png.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "gfx/zlib_stream.h"

namespace harmovel::gfx {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

uint32_t Get32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], std::span<const uint8_t> data) {
    Put32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(std::span(out).subspan(start)));
}

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// What filter `type` predicts from the left (a), upper (b) and upper-left (c) neighbours.
int Predictor(int type, int a, int b, int c) {
    switch (type) {
        case 1: return a;
        case 2: return b;
        case 3: return (a + b) / 2;
        case 4: return Paeth(a, b, c);
        default: return 0;
    }
}

// Filters one row with filter `type`; bpp bytes per pixel, `prior` the unfiltered row above
// (zeros for the first row).
void FilterRow(int type, const uint8_t* row, const uint8_t* prior, size_t n, int bpp,
               uint8_t* out) {
    for (size_t i = 0; i < n; ++i) {
        const int a = i >= size_t(bpp) ? row[i - bpp] : 0;
        const int b = prior[i];
        const int c = i >= size_t(bpp) ? prior[i - bpp] : 0;
        const int pred = Predictor(type, a, b, c);
        out[i] = uint8_t(row[i] - pred);
    }
}

bool UnfilterRow(int type, uint8_t* row, const uint8_t* prior, size_t n, int bpp) {
    if (type < 0 || type > 4) return false;
    for (size_t i = 0; i < n; ++i) {
        const int a = i >= size_t(bpp) ? row[i - bpp] : 0;
        const int b = prior[i];
        const int c = i >= size_t(bpp) ? prior[i - bpp] : 0;
        const int pred = Predictor(type, a, b, c);
        row[i] = uint8_t(row[i] + pred);
    }
    return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Surface& surface) {
    const int w = surface.width(), h = surface.height();
    const size_t stride = size_t(w) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * size_t(h));
    std::vector<uint8_t> row(stride), prior(stride, 0), trial(stride), best(stride);
    for (int y = 0; y < h; ++y) {
        const uint32_t* p = surface.Row(y);
        for (int x = 0; x < w; ++x) {
            row[size_t(x) * 3] = RedOf(p[x]);
            row[size_t(x) * 3 + 1] = GreenOf(p[x]);
            row[size_t(x) * 3 + 2] = BlueOf(p[x]);
        }
        // The usual heuristic: the filter whose output bytes, taken as signed, sum smallest.
        long bestScore = -1;
        int bestType = 0;
        for (int type = 0; type <= 4; ++type) {
            FilterRow(type, row.data(), prior.data(), stride, 3, trial.data());
            long score = 0;
            for (uint8_t v : trial) score += v < 128 ? v : 256 - v;
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestType = type;
                best.swap(trial);
            }
        }
        raw.push_back(uint8_t(bestType));
        raw.insert(raw.end(), best.begin(), best.end());
        prior.swap(row);
    }

    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<uint8_t> ihdr;
    Put32(ihdr, uint32_t(w));
    Put32(ihdr, uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no interlace
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", ZlibCompress(raw));
    PutChunk(out, "IEND", {});
    return out;
}

bool DecodePng(std::span<const uint8_t> file, Surface& surface) {
    if (file.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), file.begin()))
        return false;
    size_t pos = kSignature.size();
    uint32_t width = 0, height = 0;
    int colourType = -1;
    bool seenHeader = false, seenEnd = false;
    std::vector<uint8_t> idat;
    std::vector<uint8_t> palette;
    while (pos + 12 <= file.size()) {
        const uint32_t len = Get32(&file[pos]);
        if (len > file.size() - pos - 12) return false;
        const uint8_t* type = &file[pos + 4];
        const uint8_t* data = &file[pos + 8];
        if (Get32(data + len) != Crc32(file.subspan(pos + 4, len + 4))) return false;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (len != 13) return false;
            width = Get32(data);
            height = Get32(data + 4);
            colourType = data[9];
            if (data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0) return false;
            seenHeader = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            palette.assign(data, data + len);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            idat.insert(idat.end(), data, data + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            seenEnd = true;
            break;
        } else if (!(type[0] & 0x20)) {
            return false;  // an unknown critical chunk
        }
        pos += 12 + len;
    }
    if (!seenHeader || !seenEnd) return false;
    int bpp = 0;
    switch (colourType) {
        case 0:
            bpp = 1;
            break;
        case 2:
            bpp = 3;
            break;
        case 3:
            bpp = 1;
            break;
        case 4:
            bpp = 2;
            break;
        case 6:
            bpp = 4;
            break;
        default:
            return false;
    }
    if (width == 0 || height == 0 || width > uint32_t(Surface::kMaxSide) ||
        height > uint32_t(Surface::kMaxSide))
        return false;
    if (colourType == 3 && (palette.empty() || palette.size() % 3 != 0)) return false;
    const size_t stride = size_t(width) * size_t(bpp);
    std::vector<uint8_t> raw;
    if (!ZlibDecompress(idat, raw, (stride + 1) * height)) return false;
    if (raw.size() != (stride + 1) * height) return false;
    if (!surface.Resize(int(width), int(height))) return false;
    std::vector<uint8_t> zero(stride, 0);
    const uint8_t* prior = zero.data();
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = &raw[y * (stride + 1)];
        if (!UnfilterRow(row[0], row + 1, prior, stride, bpp)) return false;
        const uint8_t* px = row + 1;
        uint32_t* out = surface.Row(int(y));
        for (uint32_t x = 0; x < width; ++x, px += bpp) {
            switch (colourType) {
                case 0:
                case 4:
                    out[x] = Rgb(px[0], px[0], px[0]);
                    break;
                case 2:
                case 6:
                    out[x] = Rgb(px[0], px[1], px[2]);
                    break;
                case 3: {
                    const size_t i = size_t(px[0]) * 3;
                    if (i + 2 >= palette.size()) return false;
                    out[x] = Rgb(palette[i], palette[i + 1], palette[i + 2]);
                    break;
                }
                default:
                    break;
            }
        }
        prior = row + 1;
    }
    return true;
}

bool WritePng(const Surface& surface, const std::string& path) {
    const std::vector<uint8_t> bytes = EncodePng(surface);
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
