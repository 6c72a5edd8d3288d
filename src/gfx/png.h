#pragma once
// PNG files for screenshots and golden pictures, through libpng: 8-bit RGB out; in, any
// greyscale, RGB, palette or alpha picture of any bit depth, interlaced or not, as its stored
// values (alpha and gamma are ignored, 16-bit samples keep their high byte).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/surface.h"

namespace harmovel::gfx {

// A picture with more pixels is refused before anything is allocated for it: no window or
// picture sheet comes near it, and a small file must not make the reader ask for gigabytes.
inline constexpr size_t kMaxPngPixels = size_t(4096) * 4096;

// Empty for an empty surface.
std::vector<uint8_t> EncodePng(const Surface& surface);
// False for a damaged file, one this reader does not take, or one over kMaxPngPixels; the
// surface is left as it was then.
bool DecodePng(std::span<const uint8_t> file, Surface& surface);

// False when the file cannot be written or read, or is not a PNG this reader takes.
bool WritePng(const Surface& surface, const std::string& path);
bool ReadPng(const std::string& path, Surface& surface);

}  // namespace harmovel::gfx
