/*
 * Reads files whole or piece by piece through C stdio, and passes saves on to
 * detail::ReplaceFileContents. Both readers take their stream and its size from OpenRegularFile,
 * so they refuse the same paths. ReadWholeFile closes the stream before it returns, while a
 * RegularFile owns its stream until it is destroyed.
 */
#include "files/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "files/file_texts.h"
#include "files/replace_file.h"

namespace harmovel::files {

namespace {

// The open file, or null when `path` is no regular file or cannot be opened. Opening does not
// wait for a writer (a FIFO) or a carrier (a device); the size is taken from the open file.
std::FILE* OpenRegularFile(const std::string& path, size_t* size) {
#ifdef _WIN32
    struct _stat64 st;
    if (_stat64(path.c_str(), &st) != 0 || !(st.st_mode & _S_IFREG)) return nullptr;
    *size = static_cast<size_t>(st.st_size);
    return std::fopen(path.c_str(), "rb");
#else
    // O_NONBLOCK is what lets a FIFO without a writer open at once, to be refused below by its
    // type.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st;
    // Asks about the open descriptor, not the path, so the file checked and measured is the one
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    *size = static_cast<size_t>(st.st_size);
    std::FILE* f = ::fdopen(fd, "rb");
    // fdopen takes over the descriptor only when it succeeds; otherwise it would leak.
    if (!f) ::close(fd);
    return f;
#endif
}

}  // namespace

ReadStatus ReadWholeFile(const std::string& path, Bytes* out, size_t maxBytes) {
    size_t size = 0;
    std::FILE* f = OpenRegularFile(path, &size);
    if (!f) return ReadStatus::kCannotOpen;
    if (size > maxBytes) {
        std::fclose(f);
        return ReadStatus::kTooLarge;
    }
    Bytes data;
    data.reserve(size);
    uint8_t chunk[65536];
    ReadStatus status = ReadStatus::kOk;
    for (;;) {
        size_t n = std::fread(chunk, 1, sizeof chunk, f);
        if (n == 0) {
            // fread gives 0 both at the end and on an error; ferror tells them apart.
            if (std::ferror(f)) status = ReadStatus::kCannotOpen;
            break;
        }
        // The file may grow while it is read.
        if (data.size() + n > maxBytes) {
            status = ReadStatus::kTooLarge;
            break;
        }
        data.insert(data.end(), chunk, chunk + n);
    }
    std::fclose(f);
    // The caller's buffer changes only when the whole file was read.
    if (status == ReadStatus::kOk) *out = std::move(data);
    return status;
}

std::unique_ptr<RegularFile> RegularFile::Open(const std::string& path) {
    size_t size = 0;
    std::FILE* f = OpenRegularFile(path, &size);
    if (!f) return nullptr;
    return std::unique_ptr<RegularFile>(new RegularFile(f, size));
}

RegularFile::~RegularFile() { std::fclose(f_); }

std::optional<size_t> RegularFile::currentSize() const {
#ifdef _WIN32
    struct _stat64 st;
    if (_fstat64(_fileno(f_), &st) != 0) return std::nullopt;
#else
    struct stat st;
    if (::fstat(::fileno(f_), &st) != 0) return std::nullopt;
#endif
    return static_cast<size_t>(st.st_size);
}

bool RegularFile::ReadAt(size_t offset, std::span<uint8_t> out, std::string* why) {
    // fseek takes a long, so where that has 32 bits an offset above 2147483647 is refused before
    // the cast could change it.
    if (offset > static_cast<size_t>(LONG_MAX) || std::fseek(f_, static_cast<long>(offset), SEEK_SET) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    // A short read at the end of the file need not set errno, so an older error must not linger
    // here.
    errno = 0;
    if (std::fread(out.data(), 1, out.size(), f_) == out.size()) return true;
    *why = std::ferror(f_) && errno != 0 ? std::strerror(errno) : kFileEndedEarly;
    // A successful seek clears only the end-of-file flag; the error flag would stay set for the
    // next ReadAt.
    std::clearerr(f_);
    return false;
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
