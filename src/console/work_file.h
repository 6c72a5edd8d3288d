#pragma once
// The configuration file the editor works on: which file the model was opened from or last
// saved to, whether the model holds edits the file lacks, and the recovery journal those edits
// are written to as they are made (files/edit_journal.h). The window's title names the file.
//
// The journal exists exactly while there are unsaved edits: it begins with the first edit
// after an open or a save, and goes when they are saved or discarded. When the program ends
// with edits neither saved nor discarded (a crash, a kill, a signal) it stays for the next
// start to offer.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "comm/edit_session.h"
#include "files/edit_journal.h"
#include "model/edit.h"
#include "platform/timers.h"

namespace harmovel {

class COrganLink;

// It hears every edit the session applies (the user's, an undo, a redo): while the model is a
// file's and not an organ's, each is an unsaved edit and goes into the journal.
class CWorkFile : public EditObserver {
  public:
    // The title format: the title the window has without a file (the application's, with the
    // organ's name while linked), then the file's name and the modified mark.
    static constexpr char kTitleFormat[] = "%s - %s%s";
    static constexpr char kModifiedMark[] = "*";

    // `changed` is told whenever the title would change; the journal goes to `journalPath`
    // (none when empty), its pushes to the disk are spaced by `timers`.
    CWorkFile(platform::Timers& timers, const COrganLink& link, std::function<void()> changed, std::string journalPath);
    ~CWorkFile() override;

    // The model is this file's as it is on the disk: opened from it, or just written to it.
    void Opened(const std::string& path);
    void Saved(const std::string& path) { Opened(path); }
    // The model is no file's any more (a link replaced it, or the window closes). A journal of
    // unsaved edits stays on the disk.
    void Forget();
    // ---- EditObserver: an edit of the model of the file is unsaved, and journalled.
    void EditApplied(const Edit& edit, EditOrigin origin) override;
    // The unsaved edits are given up: the model is about to be replaced or closed.
    void DiscardChanges();

    bool known() const { return !path_.empty(); }
    bool modified() const { return modified_; }
    const std::string& path() const { return path_; }
    // The file's name without its folder, as the questions and the title show it.
    std::string name() const;
    // The window's title for `plainTitle`, the title without a file.
    std::string Title(std::string_view plainTitle) const;
    const files::EditJournal& journal() const { return journal_; }
    const std::string& journalPath() const { return journalPath_; }

  private:
    void SyncLater();

    platform::Timers& timers_;
    const COrganLink& link_;
    std::function<void()> changed_;
    std::string journalPath_;
    std::string path_;
    std::optional<files::JournalSubject> subject_;  // the file as opened or saved
    bool modified_ = false;
    files::EditJournal journal_;
    platform::TimerId syncTimer_ = 0;
};

}  // namespace harmovel
