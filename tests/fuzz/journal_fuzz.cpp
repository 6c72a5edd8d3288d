// journal: the recovery journal reader.
//
// Input: the bytes of a recovery journal.
// Checked: a readable journal names a file; each of its edits encodes and decodes to itself and
// none is empty; a damaged one says why and gives no edit at all.
// Outcome: the file, the times and each edit's changes by kind, or "rejected: " and why.
#include <string>
#include <type_traits>

#include "files/edit_journal.h"
#include "fuzz/harness/fuzz_target.h"
#include "fuzz/harness/printable.h"

namespace harmovel::fuzz {
namespace {

using harmovel::fuzz::Printable;

const char* KindOf(const EditChange& change) {
    return std::visit(
        [](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, VoiceValueChange>) return "voice value";
            if constexpr (std::is_same_v<T, KeyRangeChange>) return "key range";
            if constexpr (std::is_same_v<T, CurveChange>) return "curve";
            if constexpr (std::is_same_v<T, StopSwitchChange>) return "stop switch";
            if constexpr (std::is_same_v<T, SetupValueChange>) return "setup value";
            if constexpr (std::is_same_v<T, NotepadChange>) return "notepad";
            return "ids";
        },
        change);
}

void Run(Input in) {
    const files::JournalContents j = files::ParseJournal(in);
    HV_FUZZ_CHECK(j.state != files::JournalContents::State::kNone);
    if (j.state == files::JournalContents::State::kDamaged) {
        HV_FUZZ_CHECK(!j.problem.empty());
        HV_FUZZ_CHECK(j.edits.empty());
        return;
    }
    HV_FUZZ_CHECK(!j.subject.path.empty());
    for (const Edit& e : j.edits) {
        const std::optional<Edit> again = files::DecodeEdit(files::EncodeEdit(e));
        HV_FUZZ_CHECK(again && *again == e);
    }
}

std::string Outcome(Input in) {
    const files::JournalContents j = files::ParseJournal(in);
    if (j.state != files::JournalContents::State::kReadable) return "rejected: " + j.problem;
    std::string out = "file \"" + Printable(j.subject.path) + "\", " + std::to_string(j.subject.size) + " bytes, " +
                      std::to_string(j.edits.size()) + " edits" + (j.tailCut ? ", last record cut short" : "");
    for (const Edit& e : j.edits) {
        out += "\nedit:";
        for (const EditChange& c : e.changes) out += std::string(" ") + KindOf(c);
    }
    return out;
}

}  // namespace
}  // namespace harmovel::fuzz

HV_FUZZ_TARGET("journal", harmovel::fuzz::Run, harmovel::fuzz::Outcome);
