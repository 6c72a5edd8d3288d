#pragma once
// The recovery journal: the edits of a configuration opened from a file, written down as they
// are made, so that a crash or a kill loses none of them. The next start reads it back and
// offers to apply them to the same file again.
//
// A journal is one file: a header that names the configuration file it belongs to (its path,
// and the size and a hash of its bytes as they were when it was opened or last saved) and when
// it was begun, then one record per edit. Each part is framed by its length and ends with a
// checksum of its bytes. A record cut short at the end is what a crash while writing it leaves:
// it is left out and the rest is good. Anything else that does not read back exactly is damage,
// and a damaged journal is never applied, not even in part.
//
// Each record is written through to the system before Append returns (so a killed program
// loses nothing); pushing it to the disk itself (against a power cut) is left to Sync, which the
// owner calls within kSyncIntervalMs of the first record pending, so at most once in that time
// and never in the middle of a step.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/edit.h"

namespace harmovel::files {

// The folder the journal lives in: $XDG_STATE_HOME/harmovel-organ-editor, or
// ~/.local/state/harmovel-organ-editor when that is not set; empty when neither can be known.
std::string RecoveryFolder();
// The journal's own name in that folder.
inline constexpr char kJournalFileName[] = "unsaved-edits.journal";
// The journal's path in RecoveryFolder(); empty when the folder cannot be known.
std::string RecoveryJournalPath();

// The bytes of one edit in a record, and back. DecodeEdit refuses (nothing) anything but
// exactly one well-formed edit.
std::vector<uint8_t> EncodeEdit(const Edit& edit);
std::optional<Edit> DecodeEdit(std::span<const uint8_t> bytes);

// The configuration file a journal belongs to, as it was on the disk.
struct JournalSubject {
    std::string path;
    uint64_t size = 0;
    uint64_t hash = 0;  // of its bytes (ContentHash)
    bool operator==(const JournalSubject&) const = default;
};
uint64_t ContentHash(std::span<const uint8_t> bytes);
// The file at `path` as it is now; nothing when it cannot be read.
std::optional<JournalSubject> SubjectOf(const std::string& path);

class EditJournal {
  public:
    // How long a record may wait to be pushed to the disk.
    static constexpr int64_t kSyncIntervalMs = 1000;

    EditJournal() = default;
    ~EditJournal();
    EditJournal(const EditJournal&) = delete;
    EditJournal& operator=(const EditJournal&) = delete;

    // Begins a journal at `path` for `subject` (replacing what is there), at `unixTime`; the
    // header is on the disk when this returns true.
    bool Start(const std::string& path, const JournalSubject& subject, int64_t unixTime);
    // Appends an edit made at `unixTime`, written through to the system. False (and the journal
    // closed) when it cannot be written: the edits from then on are not journalled.
    bool Append(const Edit& edit, int64_t unixTime);
    // Records written to the system but not yet pushed to the disk.
    bool syncPending() const { return pending_; }
    // Pushes them to the disk now.
    bool Sync();
    // Closes the file, which stays on the disk (for the next start to find).
    void Close();
    // Closes and deletes it: its edits are saved, or given up.
    void Remove();

    bool open() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    size_t edits() const { return edits_; }
    int syncs() const { return syncs_; }

  private:
    bool Write(std::span<const uint8_t> framed);
    bool PushToDisk();

    std::FILE* file_ = nullptr;
    std::string path_;
    size_t edits_ = 0;
    int syncs_ = 0;
    bool pending_ = false;
};

// A journal as read back.
struct JournalContents {
    enum class State : uint8_t {
        kNone,      // no journal there
        kReadable,  // header and edits read back exactly (a record cut short at the end left out)
        kDamaged,   // anything else: nothing of it may be applied
    };
    State state = State::kNone;
    JournalSubject subject;
    int64_t startedAt = 0;
    int64_t lastEditAt = 0;  // the time of the last edit; startedAt without edits
    std::vector<Edit> edits;
    bool tailCut = false;  // a last record cut short was left out
    std::string problem;   // what is wrong with a damaged journal
};
// The journal in these bytes (never kNone), and the journal at `path` (kNone when there is none).
JournalContents ParseJournal(std::span<const uint8_t> bytes);
JournalContents ReadJournal(const std::string& path);

// Moves a journal out of the way beside itself, named after `why` and `unixTime`, so that no
// later start offers it again and nothing of it is lost; the new path, or empty when it could
// not be moved (it stays where it is).
std::string SetJournalAside(const std::string& path, const std::string& why, int64_t unixTime);

}  // namespace harmovel::files
