#pragma once
// Dump files (.all, .set, .mem: exactly the bytes of one File Dump from the organ) and firmware
// files (.sys, .ldr, .drv, .kbd, .pan, .bin, .syx: sent as they are). The editor does not look
// inside them, except that a SYX file, which goes out on the line byte for byte, must consist of
// whole SysEx messages. A file sent with the File Dump is read as its packets go out.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/dump_source.h"
#include "files/file_io.h"

namespace harmovel::files {

enum class DumpArea : uint8_t { kAll = 0, kSetup = 1, kMemory = 2 };

struct DumpAreaInfo {
    DumpArea area;
    const char* extension;  // default extension of the dialogs: "all", "set", "mem"
    const char* type;       // File Dump type: "ALL ", "SET ", "MEM "
    const char* word;       // in the upload question: "ALL", "SETUP", "MEMORY"
    int filterIndex;        // preselected filter of kDumpFilter, from 1
};
const DumpAreaInfo& InfoOf(DumpArea area);
// The area a path names by its extension (ALL, SET or MEM, any case); nothing for another.
std::optional<DumpArea> DumpAreaOfPath(std::string_view path);

// The firmware type sent without File Dump framing.
inline constexpr char kRawFirmwareType[] = "SYX ";
bool IsRawFirmwareType(std::string_view type4);
// A whole number of well-formed SysEx messages, F0 .. F7 with data bytes only between, and
// nothing outside them (real-time bytes included). An empty file is none.
bool IsSysExSequence(std::span<const uint8_t> bytes);

// A file read whole for sending (a SYX firmware file, checked whole before it goes; a voice file):
// its name without the folder, its four-character type, its bytes.
struct TransferFile {
    std::string name;
    std::string type;
    Bytes data;
};
// The largest file a File Dump can announce: its length travels in four 7-bit groups.
inline constexpr size_t kMaxTransferFileSize = (size_t{1} << 28) - 1;
// Nothing when the file cannot be read or is too long to be sent (`status` says which); the
// length is checked before anything is read.
std::optional<TransferFile> LoadTransferFile(const std::string& path, ReadStatus* status = nullptr);

// A file on the disk as the source of a File Dump upload: open from the check of its size until
// the source goes, read a packet at a time. A file that is no longer as long as it was when it
// was opened, or that cannot be read, fails the transfer with the reason.
class DumpFileSource final : public DumpSource {
  public:
    explicit DumpFileSource(std::unique_ptr<RegularFile> file) : file_(std::move(file)) {}
    size_t size() const override { return file_->openedSize(); }
    bool ReadAt(size_t offset, std::span<uint8_t> out) override;
    const std::string& failure() const override { return failure_; }

  private:
    std::unique_ptr<RegularFile> file_;
    std::string failure_;
};

// A file opened for sending with the File Dump: its name without the folder, its type, its source.
struct TransferFileSource {
    std::string name;
    std::string type;
    std::unique_ptr<DumpFileSource> source;
};
// Nothing when the file cannot be opened or is too long to be sent (`status` says which);
// nothing of it is read yet.
std::optional<TransferFileSource> OpenTransferFile(const std::string& path, ReadStatus* status = nullptr);

// A downloaded dump, written only once it is all safely on the disk.
SaveResult SaveDumpFile(const std::string& path, std::span<const uint8_t> data);

}  // namespace harmovel::files
