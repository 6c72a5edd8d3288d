#pragma once
// The organ library: one SQLite file that keeps every configuration an organ has held, as the
// bytes of its .kyl, so any snapshot opens anywhere. Organs are told apart by what they report
// (model, layout ID, machine ID; an organ whose machine ID is 0 by its model text and notepad
// too); each snapshot has its time, what took it, an optional label and, per voice, whether its
// curves and key range were known.
//
// Opening never fails the program: a damaged file is moved aside under a dated name and a new
// one started, a file of a newer schema is opened read-only, and a file that cannot be written
// keeps the library readable (or empty) with the reason in unwritableReason(). Each such event
// is one line of notices() for the program to tell.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/config_file.h"
#include "library/sqlite.h"
#include "model/records.h"

namespace harmovel::library {

// The schema this program writes; older files are migrated forward when opened.
inline constexpr int kSchemaVersion = 2;
// How long a write waits for another program's transaction (the editor and the tool at once).
inline constexpr int kBusyTimeoutMs = 5000;

enum class SnapshotSource : uint8_t { kLinked, kSaved, kBeforeOverwrite, kAfterRestore, kImported, kManual };
// The source as the file and the JSON keep it ("before-overwrite"), and as people read it
// ("before an upload or restore").
std::string_view SourceKey(SnapshotSource source);
std::string_view SourceText(SnapshotSource source);
std::optional<SnapshotSource> SourceFromKey(std::string_view key);

// A time of the library (seconds since 1970) as people read it: "2026-11-03 14:05", local time;
// DateText is the day alone.
std::string TimeText(int64_t seconds);
std::string DateText(int64_t seconds);
// Now, in the library's seconds.
int64_t Now();

struct OrganSummary {
    int64_t id = 0;
    std::string name;     // the technician's; empty until given
    std::string model;    // the model text the organ reported (Latin-1)
    int layoutIndex = 0;
    int layoutId = 0;
    int machineId = 0;
    int64_t snapshots = 0;
    int64_t lastSeen = 0;   // the newest time a snapshot of it was taken or found unchanged
};

struct SnapshotInfo {
    int64_t id = 0;
    int64_t organId = 0;
    int64_t taken = 0;
    SnapshotSource source = SnapshotSource::kManual;
    std::string label;
};

// An organ reporting machine ID 0 is told apart by its model and notepad only: its IDs are
// worth setting in Organ Info.
bool NeedsOrganIds(const OrganInfo& info);

enum class AddOutcome { kAdded, kSameAsLast, kNotKept };
struct AddResult {
    AddOutcome outcome = AddOutcome::kNotKept;
    int64_t snapshotId = 0;   // the new row, or the newest one it equals
    int64_t organId = 0;
};

// A voice's values taken from the library on a link: the time of the snapshot each came from,
// 0 for a value that was not.
struct RecalledVoice {
    int stop = 0;
    unsigned voiceId = 0;
    int64_t levelComp = 0;
    int64_t pitchComp = 0;
    int64_t keyRange = 0;
    int64_t newest() const { return std::max({levelComp, pitchComp, keyRange}); }
};
// The recalled entry of a voice; nullptr when none of its values came from the library.
const RecalledVoice* FindRecalled(const std::vector<RecalledVoice>& recalled, const VoiceEntry& voice);

// After `sent` was uploaded to a linked organ: each voice of the organ (the same voice ID in the
// same stop) takes the curves and key range the configuration knew, which the organ now holds.
void TakeKnownValues(const files::ConfigurationFile& sent, OrganModel& organ);

class Library {
  public:
    // Opens or creates the library at `path` (its folder is made when missing). Never fails:
    // see notices() and writable(). `schemaVersion` is the version to migrate to, which is
    // this program's; an older one only makes files as an older program did.
    static std::unique_ptr<Library> Open(const std::string& path, int schemaVersion = kSchemaVersion);

    const std::string& path() const { return path_; }
    bool readable() const { return db_.isOpen(); }
    bool writable() const { return writable_; }
    // Why snapshots are not being kept ("the folder cannot be written"); empty while writable.
    const std::string& unwritableReason() const { return unwritableReason_; }
    // What happened on opening that the user must be told, one line each.
    const std::vector<std::string>& notices() const { return notices_; }

    // Keeps `config` as a snapshot of its organ, which is added when new. An identical copy of
    // the organ's newest snapshot adds no row (kSameAsLast). kNotKept when the file cannot be
    // written: unwritableReason() says why from then on.
    AddResult AddSnapshot(const files::ConfigurationFile& config, SnapshotSource source, std::string_view label = {},
                          int64_t taken = Now());

    std::optional<int64_t> FindOrgan(const OrganInfo& info);
    std::vector<OrganSummary> Organs();
    std::optional<OrganSummary> Organ(int64_t organId);
    // The organ's snapshots, newest first.
    std::vector<SnapshotInfo> Log(int64_t organId);
    std::optional<SnapshotInfo> Info(int64_t snapshotId);
    std::optional<files::Bytes> SnapshotBytes(int64_t snapshotId);
    // The snapshot's configuration; nothing when there is no such snapshot or its bytes do not
    // read as a configuration.
    std::optional<files::ConfigurationFile> SnapshotConfiguration(int64_t snapshotId);

    // False when there is no such row or the file cannot be written (lastError() says which).
    bool SetLabel(int64_t snapshotId, std::string_view label);
    bool SetName(int64_t organId, std::string_view name);
    bool Forget(int64_t snapshotId);

    // For each voice of a linked organ the library knows whose curves or key range are not
    // known: the values from the newest snapshot of that organ where they were known for the
    // same voice ID in the same stop. What the model knows already is kept.
    std::vector<RecalledVoice> Recall(OrganModel& organ);

    const std::string& lastError() const { return lastError_; }

  private:
    Library() = default;
    bool OpenFile(bool readOnly);
    bool Readable();  // whether the open file's schema can be read
    bool IsDamaged();
    void MoveAside();
    bool Migrate(int from, int to);
    void CannotWrite(const std::string& reason);
    void Failed();

    std::string path_;
    Database db_;
    bool writable_ = false;
    std::string unwritableReason_;
    std::vector<std::string> notices_;
    std::string lastError_;
};

// Where the library is: `explicitPath` when given (--library), else $HARMOVEL_LIBRARY, else
// $XDG_DATA_HOME/harmovel-organ-editor/library.sqlite, with ~/.local/share for XDG_DATA_HOME
// when it is unset or empty. Empty when none of them can be found (no HOME).
std::string LibraryPath(const std::string& explicitPath = {});

}  // namespace harmovel::library
