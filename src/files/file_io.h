#pragma once
// Whole-file reads and safe replacement of a file. A save never truncates the file it replaces:
// the new content goes to a temporary file in the same folder, and only once it is wholly written
// does it take the old file's name; on any failure the old file stays exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace harmovel::files {

using Bytes = std::vector<uint8_t>;

enum class ReadStatus : uint8_t { kOk, kCannotOpen, kTooLarge };

// Reads the whole file into `out`. Only a regular file is read, and opening it never waits (a
// FIFO or a device is refused as kCannotOpen); one longer than maxBytes is refused unread, by
// its size on the disk.
ReadStatus ReadWholeFile(const std::string& path, Bytes* out, size_t maxBytes = size_t{1} << 30);

// A regular file open for reading at any place (a dump sent a packet at a time). It is opened as
// ReadWholeFile opens: only a regular file, never waiting; it stays open until it goes.
class RegularFile {
  public:
    // Nothing when `path` is no regular file or cannot be opened.
    static std::unique_ptr<RegularFile> Open(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Its size on the disk when it was opened.
    size_t openedSize() const { return openedSize_; }
    // Its size on the disk now; nothing when the system cannot tell.
    std::optional<size_t> currentSize() const;
    // Reads the `out.size()` bytes from `offset`; false when they cannot be read, with the
    // system's reason (or kFileEndedEarly) in `why`.
    bool ReadAt(size_t offset, std::span<uint8_t> out, std::string* why);

  private:
    RegularFile(std::FILE* f, size_t size) : f_(f), openedSize_(size) {}
    std::FILE* f_;
    size_t openedSize_;
};

struct SaveResult {
    bool ok = false;
    std::string reason;  // why it failed, in the system's words ("No space left on device")
    explicit operator bool() const { return ok; }
};

// Writes `data` as the new content of `path`, replacing an existing file only once the whole
// new content has been written. An existing file keeps its permissions; one that may not be
// written (read-only) is refused and left alone. A symbolic link stays a link: the file it
// points to receives the content.
SaveResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> data);
SaveResult WriteFileAtomically(const std::string& path, std::string_view text);

}  // namespace harmovel::files
