/*
 * Tracks the file being worked on, whether edits have changed it, and a journal of those edits.
 * Opened names the file, EditApplied journals edits made while the model comes from a file, and
 * Forget and DiscardChanges end the modified state. The changed callback lets the owner refresh
 * what it shows, such as the title.
 */
#include "console/work_file.h"

#include <ctime>

#include "comm/organ_link.h"
#include "files/file_names.h"
#include "model/format.h"

namespace harmovel {

CWorkFile::CWorkFile(platform::Timers& timers, const COrganLink& link, std::function<void()> changed,
                     std::string journalPath)
    : timers_(timers), link_(link), changed_(std::move(changed)), journalPath_(std::move(journalPath)) {}

CWorkFile::~CWorkFile() {
    if (syncTimer_) timers_.StopTimer(syncTimer_);
}

void CWorkFile::Opened(const std::string& path) {
    journal_.Remove();
    path_ = path;
    subject_ = files::SubjectOf(path);
    modified_ = false;
    if (changed_) changed_();
}

void CWorkFile::Forget() {
    journal_.Close();
    // With no file named and nothing modified there is no change to report.
    if (path_.empty() && !modified_) return;
    path_.clear();
    subject_.reset();
    modified_ = false;
    if (changed_) changed_();
}

void CWorkFile::EditApplied(const Edit& edit, EditOrigin) {
    // While linked the organ has the edit already; the file worked on is only named then.
    if (path_.empty() || !link_.modelFromFile()) return;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // A journal that cannot be written costs the edits their safety net, never the edit itself.
    if (!journal_.open() && subject_ && !journalPath_.empty()) journal_.Start(journalPath_, *subject_, now);
    if (journal_.open() && journal_.Append(edit, now) && journal_.syncPending()) SyncLater();
    // Later edits still reach the journal above, but only the first one alters the modified state
    // and is reported.
    if (modified_) return;
    modified_ = true;
    if (changed_) changed_();
}

void CWorkFile::SyncLater() {
    // A running timer is not restarted, so steady editing cannot keep putting the sync off.
    if (syncTimer_) return;
    syncTimer_ = timers_.StartTimer(static_cast<int>(files::EditJournal::kSyncIntervalMs), platform::TimerKind::kOneShot,
                                  [this] {
                                      syncTimer_ = 0;
                                      journal_.Sync();
                                  });
}

void CWorkFile::DiscardChanges() {
    // The journal is removed even when nothing counts as modified.
    journal_.Remove();
    if (!modified_) return;
    modified_ = false;
    if (changed_) changed_();
}

std::string CWorkFile::name() const { return files::FileNameOf(path_); }

std::string CWorkFile::Title(std::string_view plainTitle) const {
    if (path_.empty()) return std::string(plainTitle);
    return FormatText(kTitleFormat, std::string(plainTitle).c_str(), name().c_str(), modified_ ? kModifiedMark : "");
}

}  // namespace harmovel
