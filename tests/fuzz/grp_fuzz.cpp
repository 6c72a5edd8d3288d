// grp: the group file reader, and the voices a group upload would send.
//
// Input: the bytes of a group file (.grp), read for an organ with layout 3.
// Checked: a group that is read has the identification bytes, no more steps than records, erase
// arguments 0..3, and voices counted 1..T in file order; each voice names a plain file that,
// joined to the group's folder, stays in that folder, and goes to a voice stop of the layout
// with a four-character type whose last character is that stop. A refused file gives its reason.
// Outcome: the steps in order, or "rejected: " and why.
#include <cstdio>
#include <string>

#include "fuzz/harness/printable.h"
#include "files/file_names.h"
#include "files/group_file.h"
#include "files/voice_file.h"
#include "fuzz/harness/fuzz_target.h"
#include "model/layouts.h"

namespace harmovel::fuzz {
namespace {

constexpr int kLayout = 3;
constexpr uint8_t kVoiceStopKind = 1;
constexpr char kGroupFolder[] = "/organ/voices/";

using harmovel::fuzz::Printable;

void CheckVoice(const files::GroupStep& s, int ordinal, int total) {
    HV_FUZZ_CHECK(s.ordinal == ordinal && s.total == total);
    HV_FUZZ_CHECK(files::IsPlainFileName(s.fileName));
    HV_FUZZ_CHECK(s.fileName.size() < files::kGroupNameSize);
    const std::string path = files::JoinFolder(kGroupFolder, s.fileName);
    HV_FUZZ_CHECK(files::FolderOf(path) == kGroupFolder);
    HV_FUZZ_CHECK(files::FileNameOf(path) == s.fileName);
    const StopSlot* slot = FindStopSlot(kLayout, s.stopNumber);
    HV_FUZZ_CHECK(slot != nullptr && slot->kind == kVoiceStopKind);
    const auto type = files::VoiceTransferType(files::FileTypeOf(s.fileName), s.stopNumber);
    HV_FUZZ_CHECK(type && type->size() == 4 && static_cast<uint8_t>((*type)[3]) == s.stopNumber);
    const std::string shown = files::GroupVoiceDisplayName(s);
    HV_FUZZ_CHECK(shown.rfind(s.fileName + " (", 0) == 0);
}

void Run(Input in) {
    std::string why;
    const auto g = files::ParseGroupFile(in, kLayout, &why);
    if (!g) {
        HV_FUZZ_CHECK(!why.empty());
        return;
    }
    HV_FUZZ_CHECK(files::HasGroupId(in));
    const size_t records = in[2] | size_t{in[3]} << 8;
    HV_FUZZ_CHECK(in.size() >= files::kGroupHeaderSize + records * files::kGroupRecordSize);
    HV_FUZZ_CHECK(g->steps.size() <= records);
    int ordinal = 0;
    for (const files::GroupStep& s : g->steps) {
        if (s.kind == files::GroupStep::Kind::kErase) {
            HV_FUZZ_CHECK(s.eraseArgument >= 0 && s.eraseArgument <= 3);
        } else if (s.kind == files::GroupStep::Kind::kNotVoiceStop) {
            // Left out, never sent: its stop is none of the layout's voice stops.
            HV_FUZZ_CHECK(files::IsPlainFileName(s.fileName));
            const StopSlot* slot = FindStopSlot(kLayout, s.stopNumber);
            HV_FUZZ_CHECK(slot == nullptr || slot->kind != kVoiceStopKind);
            HV_FUZZ_CHECK(!files::GroupSkipNote(s).empty());
        } else {
            CheckVoice(s, ++ordinal, g->voiceCount);
        }
    }
    HV_FUZZ_CHECK(ordinal == g->voiceCount);
}

std::string Outcome(Input in) {
    std::string why;
    const auto g = files::ParseGroupFile(in, kLayout, &why);
    if (!g) return "rejected: " + why;
    std::string out = std::to_string(g->steps.size()) + " steps, " + std::to_string(g->voiceCount) + " voices";
    for (const files::GroupStep& s : g->steps) {
        if (s.kind == files::GroupStep::Kind::kErase)
            out += "\nerase " + std::to_string(s.eraseArgument);
        else if (s.kind == files::GroupStep::Kind::kNotVoiceStop)
            out += "\nleave out \"" + Printable(s.fileName) + "\": " + files::GroupSkipNote(s);
        else
            out += "\nvoice \"" + Printable(files::GroupVoiceDisplayName(s)) + "\" to stop " + std::to_string(s.stopNumber);
    }
    return out;
}

}  // namespace
}  // namespace harmovel::fuzz

HV_FUZZ_TARGET("grp", harmovel::fuzz::Run, harmovel::fuzz::Outcome);
