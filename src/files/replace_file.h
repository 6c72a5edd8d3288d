#pragma once
// The safe save's file-system part: a new file beside the old one, renamed over it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace harmovel::files::detail {

// Writes the bytes to a new file beside `path` and renames it over `path`; a symbolic link is
// followed, so its target is what gets replaced. A read-only file is refused. On failure
// nothing at `path` has changed, no temporary file is left behind, and `reason` says what went
// wrong. Temporary files a killed save of the same name left behind are removed first.
bool ReplaceFileContents(const std::string& path, const uint8_t* data, size_t n, std::string* reason);

}  // namespace harmovel::files::detail
