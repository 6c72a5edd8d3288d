#pragma once
// Group files (.grp): a list of erase steps and voice files, each voice with the stop that
// receives it, loaded into the organ in one go. The voice files lie in the group file's folder.
//
// Layout: 12 34, a record count N (16 bits, little-endian), N records of 41 bytes:
//   0 kind (0 voice; 3, 4, 5, 6 erase with argument 6 - kind; others skipped),
//   1..17 voice file name, NUL-terminated, 18..39 unused, 40 stop number.
//
// A file is refused as a whole, before anything is sent, when it is shorter than its records, or
// when a voice record's name has no end or could name a file outside the group's folder. A voice
// whose stop is not a voice stop of the organ's layout is left out (kNotVoiceStop); the others go.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/group_upload_step.h"

namespace harmovel::files {

inline constexpr size_t kGroupHeaderSize = 4;
inline constexpr size_t kGroupRecordSize = 41;
inline constexpr size_t kGroupNameSize = 17;
inline constexpr uint8_t kGroupId0 = 0x12;
inline constexpr uint8_t kGroupId1 = 0x34;

struct GroupStep {
    enum class Kind : uint8_t { kErase, kVoice, kNotVoiceStop };
    Kind kind = Kind::kVoice;
    int eraseArgument = 0;  // kErase: 3, 2, 1 or 0
    std::string fileName;   // kVoice, kNotVoiceStop: a plain file name in the group's folder
    int stopNumber = 0;     // kVoice, kNotVoiceStop
    int ordinal = 0;        // kVoice: this is voice `ordinal` of `total`, counted from 1
    int total = 0;
};

struct GroupFile {
    std::vector<GroupStep> steps;  // in file order; skipped records are left out
    int voiceCount = 0;
};

// Whether the file starts with the group identification bytes (the only test of its type).
bool HasGroupId(std::span<const uint8_t> bytes);
// The steps of a group for an organ of this layout; nullopt when the file is refused (why says
// what is wrong; the user is shown kWrongGroupFormat).
std::optional<GroupFile> ParseGroupFile(std::span<const uint8_t> bytes, int layoutIndex, std::string* why = nullptr);
// Whether a record's name is a plain file name: not empty, no folder separator, no drive, no "..".
bool IsPlainFileName(std::string_view name);

// What a voice of a group is called while it travels: "name (k/T)".
std::string GroupVoiceDisplayName(const GroupStep& voice);
// The steps that load a group file's records, in its order: the erase steps, each voice with the
// type it travels with and the name it is shown by, and each voice the organ cannot take with
// the note that says so.
std::vector<GroupUploadStep> PlanGroupUpload(const GroupFile& group);

// What is said of a voice left out: "stop 17: not a voice stop of this organ, skipped".
std::string GroupSkipNote(const GroupStep& voice);

}  // namespace harmovel::files
