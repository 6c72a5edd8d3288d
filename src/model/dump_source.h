#pragma once
// What a File Dump upload sends: a length fixed at the start and the bytes, read piece by piece
// as the packets go out, so a file on the disk never has to be held whole in memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace harmovel {

class DumpSource {
  public:
    virtual ~DumpSource() = default;
    // The length the header announces; it does not change while the file is sent.
    virtual size_t size() const = 0;
    // Copies the `out.size()` bytes from `offset` into `out` (offset + out.size() <= size());
    // false when they cannot be had, and failure() then says why.
    virtual bool ReadAt(size_t offset, std::span<uint8_t> out) = 0;
    // Why the last read failed, in words for the user ("the file changed size while it was sent").
    virtual const std::string& failure() const = 0;
};

// Bytes already in memory (voice files, the voices of a group, tests): kept as a copy of their
// own, so the caller's buffer may go while they are sent.
class MemoryDumpSource final : public DumpSource {
  public:
    explicit MemoryDumpSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    size_t size() const override { return bytes_.size(); }
    bool ReadAt(size_t offset, std::span<uint8_t> out) override;
    const std::string& failure() const override { return failure_; }

  private:
    std::vector<uint8_t> bytes_;
    std::string failure_;
};

}  // namespace harmovel
