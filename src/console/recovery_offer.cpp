/*
 * Reads the recovery journal, ends early when there is none or it is damaged, empty, out of step
 * with its file or declined, and otherwise replays its edits through the two callbacks. Each early
 * end returns 0. The order matters: the journal is read into memory and checked against the disk
 * first, then moved aside, and only then does actions.open run, because the replayed edits write a
 * journal of their own.
 */
#include "console/recovery_offer.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "files/edit_journal.h"
#include "files/file_names.h"
#include "model/format.h"
#include "model/time_text.h"

namespace harmovel {

namespace {

using Box = platform::MessageKind;


}  // namespace

// Gives the text that fills the last %s of the warnings: the new name, or, when SetJournalAside
// returns an empty string, the old path followed by "(it could not be moved)".
std::string CRecoveryOffer::SetAside(const char* why) {
    const std::string aside = files::SetJournalAside(journalPath_, why, static_cast<int64_t>(std::time(nullptr)));
    return aside.empty() ? FormatText(kNotKeptFormat, journalPath_.c_str()) : aside;
}

size_t CRecoveryOffer::Offer(const Actions& actions) {
    const files::JournalContents journal = files::ReadJournal(journalPath_);
    using State = files::JournalContents::State;
    if (journal.state == State::kNone) return 0;
    if (journal.state == State::kDamaged) {
        const std::string problem = journal.problem;
        host_.ShowMessage(Box::kWarning, FormatText(kDamagedFormat, problem.c_str(), SetAside(kAsideDamaged).c_str()));
        return 0;
    }
    const std::string& path = journal.subject.path;
    const std::string name = files::FileNameOf(path);
    // Begun and nothing in it: there is nothing to offer.
    if (journal.edits.empty()) {
        std::error_code ec;
        std::filesystem::remove(journalPath_, ec);
        return 0;
    }
    // The subject is taken afresh from the disk and compared as a whole with the journalled one,
    // because edits recorded against other contents could land on the wrong values.
    const std::optional<files::JournalSubject> now = files::SubjectOf(path);
    if (!now) {
        host_.ShowMessage(Box::kWarning, FormatText(kMissingFormat, path.c_str(), SetAside(kAsideMissing).c_str()));
        return 0;
    }
    if (*now != journal.subject) {
        host_.ShowMessage(Box::kWarning, FormatText(kChangedFormat, path.c_str(), SetAside(kAsideChanged).c_str()));
        return 0;
    }
    const std::string question =
        FormatText(kAskRecoverFormat, name.c_str(), journal.edits.size(), journal.edits.size() == 1 ? "" : "s",
                   LocalTimeText(journal.lastEditAt, kTimeFormat).c_str());
    if (host_.ShowMessage(Box::kQuestion, question) != platform::MessageAnswer::kYes) {
        // Moved away so that the next start does not ask about it again; the name it got is not
        // shown.
        SetAside(kAsideDeclined);
        return 0;
    }
    // Out of the way while the edits go in again (they make a journal of their own), and kept
    // until they all have.
    const std::string replaying = files::SetJournalAside(journalPath_, kAsideReplaying, static_cast<int64_t>(std::time(nullptr)));
    if (!actions.open(path)) {
        // Not opened (the user kept the link, or the file was refused): offered again next time.
        if (!replaying.empty()) {
            std::error_code ec;
            std::filesystem::rename(replaying, journalPath_, ec);
        }
        return 0;
    }
    size_t applied = 0;
    // The edits go in in journal order, and a refused one does not stop those after it. With 5
    // edits and 2 refused, applied is 3 and the message says "2 of the 5".
    for (const Edit& edit : journal.edits) applied += actions.apply(edit) ? 1 : 0;
    if (applied < journal.edits.size())
        host_.ShowMessage(Box::kWarning,
                          FormatText(kLeftOutFormat, journal.edits.size() - applied, journal.edits.size(), name.c_str()));
    // Deleted only after the loop, so a run that ends halfway through still leaves this copy on
    // the disk.
    if (!replaying.empty()) {
        std::error_code ec;
        std::filesystem::remove(replaying, ec);
    }
    return applied;
}

}  // namespace harmovel
