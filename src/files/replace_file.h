#pragma once
// The operating system's part of a safe save, kept to one function so that another platform
// needs only its own version of it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace harmovel::files::detail {

// Writes the bytes to a new file beside `path`, flushes it to the disk and renames it over
// `path`. On failure nothing at `path` has changed, no temporary file is left behind, and
// `reason` says what went wrong.
bool ReplaceFileContents(const std::string& path, const uint8_t* data, size_t n, std::string* reason);

}  // namespace harmovel::files::detail
