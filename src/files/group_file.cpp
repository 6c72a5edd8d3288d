/*
 * Turns the bytes of a group file into checked steps, and those into the steps of an upload.
 * ParseGroupFile checks the identification, the length and the voice names, and sorts the voices
 * by whether the layout has a voice stop for them. PlanGroupUpload then makes one upload step from
 * each group step, in the same order, and checks nothing again.
 */
#include "files/group_file.h"

#include <cstring>

#include "files/file_names.h"
#include "files/voice_file.h"
#include "model/format.h"
#include "model/layouts.h"

namespace harmovel::files {

namespace {

constexpr uint8_t kKindVoice = 0;
constexpr uint8_t kKindFirstErase = 3;
constexpr uint8_t kKindLastErase = 6;
constexpr size_t kStopOffset = 40;
constexpr uint8_t kStopKindVoice = 1;
constexpr char kDisplayNameFormat[] = "%s (%d/%d)";
constexpr char kNotVoiceStopFormat[] = "stop %d: not a voice stop of this organ, skipped";

bool IsVoiceStop(int layoutIndex, int stop) {
    // With an invalid layout index no stop matches, so the file still parses but its voices are
    // all marked kNotVoiceStop.
    if (!IsValidLayoutIndex(layoutIndex)) return false;
    const ModelLayout& layout = GetModelLayout(layoutIndex);
    for (int i = 0; i < layout.stopCount; ++i)
        if (layout.stops[i].number == stop && layout.stops[i].kind == kStopKindVoice) return true;
    return false;
}

bool Refuse(std::string* why, const char* what) {
    if (why) *why = what;
    return false;
}

}  // namespace

bool HasGroupId(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == kGroupId0 && bytes[1] == kGroupId1;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    // Both separators and the colon are refused on every platform, whichever of them the system
    // itself uses.
    if (name.find_first_of("/\\:") != std::string_view::npos) return false;
    // Two dots are refused anywhere in the name, so "a..key" fails as well as "..".
    return name.find("..") == std::string_view::npos;
}

std::optional<GroupFile> ParseGroupFile(std::span<const uint8_t> bytes, int layoutIndex, std::string* why) {
    GroupFile g;
    auto refuse = [&](const char* what) {
        Refuse(why, what);
        return std::nullopt;
    };
    if (!HasGroupId(bytes)) return refuse("no group identification");
    if (bytes.size() < kGroupHeaderSize) return refuse("shorter than its header");
    // The low byte comes first: bytes 02 01 give 2 + 256 = 258 records.
    const size_t count = bytes[2] | size_t{bytes[3]} << 8;
    // The header check above keeps the subtraction from wrapping. Two records need 4 + 82 = 86
    // bytes; bytes beyond the last record are ignored.
    if (bytes.size() - kGroupHeaderSize < count * kGroupRecordSize) return refuse("shorter than its records");

    for (size_t r = 0; r < count; ++r) {
        const uint8_t* rec = bytes.data() + kGroupHeaderSize + r * kGroupRecordSize;
        const uint8_t kind = rec[0];
        // A new step is a kVoice by default, so the voice branch sets the kind only when the stop
        // does not fit.
        GroupStep step;
        if (kind >= kKindFirstErase && kind <= kKindLastErase) {
            step.kind = GroupStep::Kind::kErase;
            step.eraseArgument = kKindLastErase - kind;
        } else if (kind == kKindVoice) {
            const char* name = reinterpret_cast<const char*>(rec + 1);
            // The search stays within the 17 name bytes, so a name has at most 16 characters and
            // cannot run on into the unused bytes.
            const void* end = std::memchr(name, 0, kGroupNameSize);
            if (!end) return refuse("voice name without its end");
            step.fileName.assign(name, static_cast<const char*>(end));
            // Tested before the stop number, so a bad name refuses the group even when its voice
            // would have been left out.
            if (!IsPlainFileName(step.fileName)) return refuse("voice name outside the group's folder");
            step.stopNumber = rec[kStopOffset];
            // A voice for a stop this organ does not have (or that carries no voice) cannot go;
            // the rest of the group still can.
            if (step.stopNumber >= 0x80 || !IsVoiceStop(layoutIndex, step.stopNumber))
                step.kind = GroupStep::Kind::kNotVoiceStop;
            else
                step.ordinal = ++g.voiceCount;
        } else {
            continue;
        }
        g.steps.push_back(std::move(step));
    }
    // The total is known only after the last record, hence a second pass. A voice, an erase and a
    // voice become 1 of 2, the erase, and 2 of 2; voices left out are not counted.
    for (GroupStep& s : g.steps)
        if (s.kind == GroupStep::Kind::kVoice) s.total = g.voiceCount;
    return g;
}

std::string GroupVoiceDisplayName(const GroupStep& voice) {
    return FormatText(kDisplayNameFormat, voice.fileName.c_str(), voice.ordinal, voice.total);
}

std::string GroupSkipNote(const GroupStep& voice) { return FormatText(kNotVoiceStopFormat, voice.stopNumber); }

std::vector<GroupUploadStep> PlanGroupUpload(const GroupFile& group) {
    std::vector<GroupUploadStep> steps;
    steps.reserve(group.steps.size());
    for (const GroupStep& s : group.steps) {
        GroupUploadStep step;
        switch (s.kind) {
            case GroupStep::Kind::kErase:
                step.kind = GroupUploadStep::Kind::kErase;
                step.eraseArgument = s.eraseArgument;
                break;
            case GroupStep::Kind::kNotVoiceStop:
                step.kind = GroupUploadStep::Kind::kLeaveOut;
                step.fileName = s.fileName;
                step.note = GroupSkipNote(s);
                break;
            case GroupStep::Kind::kVoice:
                step.kind = GroupUploadStep::Kind::kVoice;
                step.fileName = s.fileName;
                // When VoiceTransferType gives no type for this name and stop, the voice stays in
                // the plan with an empty type.
                step.type = VoiceTransferType(FileTypeOf(s.fileName), s.stopNumber).value_or(std::string());
                step.displayName = GroupVoiceDisplayName(s);
                break;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace harmovel::files
