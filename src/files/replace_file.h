#pragma once
// The safe save's file-system part: a new file beside the old one, renamed over it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace harmovel::files::detail {

// Writes the bytes to a new file beside `path` and renames it over `path`. On failure nothing
// at `path` has changed, no temporary file is left behind, and `reason` says what went wrong.
bool ReplaceFileContents(const std::string& path, const uint8_t* data, size_t n, std::string* reason);

}  // namespace harmovel::files::detail
