#pragma once
// PNG files for screenshots and golden pictures: 8-bit RGB out; in, any non-interlaced 8-bit
// greyscale, RGB, palette or alpha picture (alpha is dropped).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/surface.h"

namespace harmovel::gfx {

std::vector<uint8_t> EncodePng(const Surface& surface);
bool DecodePng(std::span<const uint8_t> file, Surface& surface);

// False when the file cannot be written or read, or is not a PNG this reader takes.
bool WritePng(const Surface& surface, const std::string& path);
bool ReadPng(const std::string& path, Surface& surface);

}  // namespace harmovel::gfx
