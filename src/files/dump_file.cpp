#include "files/dump_file.h"

#include "files/file_names.h"
#include "files/file_texts.h"

namespace harmovel::files {

namespace {

// InfoOf indexes this table with the enum value, so the rows must stay in DumpArea order.
constexpr DumpAreaInfo kAreas[] = {
    {DumpArea::kAll, "all", "ALL ", "ALL", 1},
    {DumpArea::kSetup, "set", "SET ", "SETUP", 2},
    {DumpArea::kMemory, "mem", "MEM ", "MEMORY", 3},
};

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;

}  // namespace

const DumpAreaInfo& InfoOf(DumpArea area) { return kAreas[static_cast<size_t>(area)]; }

std::optional<DumpArea> DumpAreaOfPath(std::string_view path) {
    const std::string ext = ExtensionOf(path);
    // ExtensionOf neither cuts nor pads: "x.all" becomes "ALL " and matches, "x.allx" does not.
    for (const auto& a : kAreas)
        if (ext + " " == a.type) return a.area;
    return std::nullopt;
}

bool IsRawFirmwareType(std::string_view type4) { return type4 == kRawFirmwareType; }

bool IsSysExSequence(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return false;
    bool inside = false;
    // Counts F0 and the data bytes, so F0 41 F7 closes at 2 and passes. A second F0 before F7 is
    // refused as a non-data byte.
    size_t length = 0;
    for (uint8_t b : bytes) {
        if (!inside) {
            if (b != kSysExStart) return false;
            inside = true;
            length = 1;
        } else if (b == kSysExEnd) {
            if (length < 2) return false;  // F0 F7 carries nothing
            inside = false;
        } else if (b >= 0x80) {
            return false;
        } else {
            ++length;
        }
    }
    return !inside;
}

std::optional<TransferFile> LoadTransferFile(const std::string& path, ReadStatus* status) {
    TransferFile f;
    const ReadStatus read = ReadWholeFile(path, &f.data, kMaxTransferFileSize);
    if (status) *status = read;
    if (read != ReadStatus::kOk) return std::nullopt;
    f.name = FileNameOf(path);
    f.type = FileTypeOf(path);
    return f;
}

bool DumpFileSource::ReadAt(size_t offset, std::span<uint8_t> out) {
    if (file_->currentSize() != file_->openedSize()) {
        failure_ = kFileChangedSize;
        return false;
    }
    return file_->ReadAt(offset, out, &failure_);
}

std::optional<TransferFileSource> OpenTransferFile(const std::string& path, ReadStatus* status) {
    auto file = RegularFile::Open(path);
    ReadStatus open = ReadStatus::kOk;
    if (!file)
        open = ReadStatus::kCannotOpen;
    else if (file->openedSize() > kMaxTransferFileSize)
        open = ReadStatus::kTooLarge;
    if (status) *status = open;
    if (open != ReadStatus::kOk) return std::nullopt;
    return TransferFileSource{FileNameOf(path), FileTypeOf(path), std::make_unique<DumpFileSource>(std::move(file))};
}

SaveResult SaveDumpFile(const std::string& path, std::span<const uint8_t> data) {
    return WriteFileAtomically(path, data);
}

}  // namespace harmovel::files
