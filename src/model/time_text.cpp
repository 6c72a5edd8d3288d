/*
 * Turns seconds since 1970 into text through the C library, local or UTC, with one shared helper
 * doing the formatting and the fallback.
 */
#include "model/time_text.h"

#include <array>
#include <ctime>

namespace harmovel {

namespace {

std::string Formatted(const std::tm* parts, int64_t seconds, const char* format) {
    std::array<char, 64> out{};
    // strftime returns 0 when the text and its NUL exceed 64 bytes, leaving the buffer
    // unspecified, so the number is returned instead.
    if (parts == nullptr || std::strftime(out.data(), out.size(), format, parts) == 0) return std::to_string(seconds);
    return out.data();
}

}  // namespace

std::string LocalTimeText(int64_t seconds, const char* format) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    return Formatted(std::localtime(&t), seconds, format);
}

std::string UtcTimeText(int64_t seconds, const char* format) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    return Formatted(std::gmtime(&t), seconds, format);
}

}  // namespace harmovel
