/*
 * Reads a file into memory chunk by chunk and hands saves to detail::ReplaceFileContents, which
 * also supplies the failure reason.
 */
#include "files/file_io.h"

#include <cstdio>

#include "files/replace_file.h"

namespace harmovel::files {

ReadStatus ReadWholeFile(const std::string& path, Bytes* out, size_t maxBytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return ReadStatus::kCannotOpen;
    Bytes data;
    uint8_t chunk[65536];
    ReadStatus status = ReadStatus::kOk;
    for (;;) {
        size_t n = std::fread(chunk, 1, sizeof chunk, f);
        // A short chunk does not end the loop, only an empty one does; ferror then tells a failed
        // read from the end of the file.
        if (n == 0) {
            if (std::ferror(f)) status = ReadStatus::kCannotOpen;
            break;
        }
        // Counted while reading; a file of exactly maxBytes still passes.
        if (data.size() + n > maxBytes) {
            status = ReadStatus::kTooLarge;
            break;
        }
        data.insert(data.end(), chunk, chunk + n);
    }
    std::fclose(f);
    // On failure the caller's buffer keeps its old content.
    if (status == ReadStatus::kOk) *out = std::move(data);
    return status;
}

SaveResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> data) {
    SaveResult r;
    r.ok = detail::ReplaceFileContents(path, data.data(), data.size(), &r.reason);
    return r;
}

SaveResult WriteFileAtomically(const std::string& path, std::string_view text) {
    return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace harmovel::files
