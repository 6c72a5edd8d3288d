/*
 * Serves bounded copies out of a buffer in memory, leaving a message behind when a request runs
 * beyond its end.
 */
#include "model/dump_source.h"

#include <algorithm>

namespace harmovel {

namespace {
constexpr char kPastTheEnd[] = "a read past the end of the data";
}  // namespace

bool MemoryDumpSource::ReadAt(size_t offset, std::span<uint8_t> out) {
    // Subtracting only after the first test keeps the sum offset + out.size() from wrapping.
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset) {
        failure_ = kPastTheEnd;
        return false;
    }
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return true;
}

}  // namespace harmovel
