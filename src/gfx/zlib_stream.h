#pragma once
// The zlib stream format (deflate with an Adler-32 trailer) for the PNG reader and writer,
// kept small: the writer uses fixed Huffman codes with LZ77 matching, the reader takes any
// valid stream (stored, fixed and dynamic blocks).
#include <cstdint>
#include <span>
#include <vector>

namespace harmovel::gfx {

std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data);

// False for a damaged stream, a bad checksum, or output beyond `maxSize` bytes.
bool ZlibDecompress(std::span<const uint8_t> stream, std::vector<uint8_t>& out, size_t maxSize);

uint32_t Adler32(std::span<const uint8_t> data);
uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc = 0);

}  // namespace harmovel::gfx
