/*
 * Keeps organ configurations in an SQLite file as a log of snapshots, and fills values an organ
 * leaves unknown from what older snapshots knew. Open settles the state the rest depends on: it
 * opens the file for writing or else for reading, moves a damaged file aside, and brings the
 * schema up to date. AddSnapshot finds or makes the organ's row, then stores the configuration's
 * bytes and, for each voice in use, which of its values were known. Recall searches those voice
 * rows to pick the snapshots worth reading. Failures pass through Failed and CannotWrite, which
 * share writable_ and the texts kept for the caller; once Open has returned, nothing here turns
 * writing on again.
 */
#include "library/library.h"

#include "model/time_text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "library/library_texts.h"
#include "model/format.h"

namespace harmovel::library {

namespace {

namespace fs = std::filesystem;

struct SourceEntry {
    SnapshotSource source;
    const char* key;
    const char* text;
};

// The keys are stored in the snapshot table's source column, so a key must not change once files
// hold it: rows with the old key would then be read as kManual. The texts are for display and can
// change freely. kManual stays last because EntryOf falls back to the last entry.
constexpr SourceEntry kSources[] = {
    {SnapshotSource::kLinked, "linked", "linked as found"},
    {SnapshotSource::kSaved, "saved", "saved"},
    {SnapshotSource::kBeforeOverwrite, "before-overwrite", "before an upload or restore"},
    {SnapshotSource::kAfterRestore, "after-restore", "after a restore"},
    {SnapshotSource::kImported, "imported", "imported file"},
    {SnapshotSource::kManual, "manual", "manual"},
};

const SourceEntry& EntryOf(SnapshotSource source) {
    for (const SourceEntry& e : kSources)
        if (e.source == source) return e;
    return kSources[std::size(kSources) - 1];
}

// The schema, one step per version: step k turns a file of version k into one of version k + 1.
// A step's statements take no values; the later part of a step that needs the stored
// configurations is done in Migrate.
constexpr const char* kSchemaSteps[] = {
    // 1: organs and their snapshots.
    "CREATE TABLE organ ("
    "  id INTEGER PRIMARY KEY,"
    "  layout_index INTEGER NOT NULL,"
    "  layout_id INTEGER NOT NULL,"
    "  machine_id INTEGER NOT NULL,"
    "  told_apart BLOB NOT NULL,"   // model and notepad for machine ID 0, else empty
    "  model BLOB NOT NULL,"
    "  name TEXT NOT NULL DEFAULT '',"
    "  last_seen INTEGER NOT NULL DEFAULT 0,"
    "  UNIQUE (layout_index, layout_id, machine_id, told_apart));"
    "CREATE TABLE snapshot ("
    "  id INTEGER PRIMARY KEY,"
    "  organ_id INTEGER NOT NULL REFERENCES organ(id),"
    "  taken INTEGER NOT NULL,"
    "  source TEXT NOT NULL,"
    "  label TEXT NOT NULL DEFAULT '',"
    "  bytes BLOB NOT NULL);"
    "CREATE INDEX snapshot_by_organ ON snapshot (organ_id, id);",
    // 2: which voices' curves and key ranges each snapshot knew.
    "CREATE TABLE snapshot_voice ("
    "  snapshot_id INTEGER NOT NULL REFERENCES snapshot(id) ON DELETE CASCADE,"
    "  stop INTEGER NOT NULL,"
    "  voice_id INTEGER NOT NULL,"
    "  level_known INTEGER NOT NULL,"
    "  pitch_known INTEGER NOT NULL,"
    "  key_range_known INTEGER NOT NULL);"
    "CREATE INDEX snapshot_voice_by_voice ON snapshot_voice (stop, voice_id);",
};
// A new schema step needs kSchemaVersion raised with it, and one more entry in Migrate's
// kSetVersion.
static_assert(std::size(kSchemaSteps) == kSchemaVersion);

// Ends at the first zero byte or at the field's full size, since a completely filled field has no
// terminator. The view points into the field and must not outlive it.
std::string_view InfoText(const char* field, size_t size) {
    size_t n = 0;
    while (n < size && field[n]) ++n;
    return {field, n};
}

// SQLite never counts a BLOB equal to a TEXT value, so told_apart has to be bound as bytes both
// where it is stored and where FindOrgan looks it up.
std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// What tells an organ apart besides its IDs: for machine ID 0, its model and notepad.
std::string ToldApart(const OrganInfo& info) {
    // With a machine ID the column stays empty and the three IDs alone make the organ unique.
    if (!NeedsOrganIds(info)) return {};
    // The line feed keeps the two parts apart: model "AB" with notepad "C" differs from model "A"
    // with notepad "BC". For machine ID 0 an edited notepad therefore makes a different organ.
    return std::string(InfoText(info.model, sizeof info.model)) + '\n' +
           std::string(InfoText(info.notepad, sizeof info.notepad));
}

// Failures of the file rather than of a statement: the library cannot keep anything more.
bool IsWriteFailure(int code) {
    // Extended SQLite codes carry the primary code in their low byte: 266, a failed read, gives
    // 266 & 0xFF = 10, SQLITE_IOERR.
    const int primary = code & 0xFF;
    // Busy and locked count too, so a lock that outlasts the busy timeout ends writing just as a
    // full disk does.
    return primary == 8 /*SQLITE_READONLY*/ || primary == 10 /*SQLITE_IOERR*/ || primary == 13 /*SQLITE_FULL*/ ||
           primary == 14 /*SQLITE_CANTOPEN*/ || primary == 5 /*SQLITE_BUSY*/ || primary == 6 /*SQLITE_LOCKED*/;
}

// True when the content is not a sound database. Open moves such a file aside instead of treating
// it as one it merely has no access to.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == 11 /*SQLITE_CORRUPT*/ || primary == 26 /*SQLITE_NOTADB*/;
}

// Which of a voice's three values a configuration really knew; it becomes one row of
// snapshot_voice.
struct VoiceKnowledge {
    int stop;
    unsigned voiceId;
    bool level, pitch, keyRange;
};

std::vector<VoiceKnowledge> KnowledgeOf(const files::ConfigurationFile& config) {
    std::vector<VoiceKnowledge> out;
    for (const Section& s : config.sections)
        for (const VoiceEntry& v : s.voices) {
            // Free entries hold no voice, so they get no row and can never be recalled.
            if (v.isFree()) continue;
            const VoiceUnknowns u = UnknownValuesOf(v);
            // The flags are turned round here: UnknownValuesOf tells what is missing, the table
            // stores what is known.
            out.push_back({v.stopNumber, v.voiceId(), !u.levelComp, !u.pitchComp, !u.keyRange});
        }
    return out;
}

// A transaction that is rolled back unless committed.
class Transaction {
  public:
    // IMMEDIATE takes the write lock at the start. A plain BEGIN would take it at the first write,
    // which could then fail after the reads had already been done.
    explicit Transaction(Database& db) : db_(db), open_(db.Exec("BEGIN IMMEDIATE")) {}
    ~Transaction() {
        // Each early return between the begin and Commit relies on this to undo the statements
        // already run.
        if (open_) db_.Exec("ROLLBACK");
    }
    bool open() const { return open_; }
    bool Commit() {
        if (!open_) return false;
        // Cleared first so that the destructor does not roll back a second time, whichever way the
        // commit ends.
        open_ = false;
        if (db_.Exec("COMMIT")) return true;
        // A COMMIT that fails, for instance because the file is busy, can leave the transaction
        // open, and the next BEGIN would then be refused.
        db_.Exec("ROLLBACK");
        return false;
    }

  private:
    Database& db_;
    bool open_;
};

// Writes one row per voice in use through a single prepared statement. It opens no transaction of
// its own: AddSnapshot and Migrate both call it inside theirs, so a false here undoes the snapshot
// or the whole migration.
bool StoreKnowledge(Database& db, int64_t snapshotId, const files::ConfigurationFile& config) {
    Statement s = db.Prepare(
        "INSERT INTO snapshot_voice (snapshot_id, stop, voice_id, level_known, pitch_known, key_range_known) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (const VoiceKnowledge& k : KnowledgeOf(config)) {
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        s.Reset();
        s.Bind(1, snapshotId).Bind(2, k.stop).Bind(3, static_cast<int64_t>(k.voiceId));
        s.Bind(4, int64_t{k.level}).Bind(5, int64_t{k.pitch}).Bind(6, int64_t{k.keyRange});
        if (!s.Run()) return false;
    }
    // Without voices the loop runs nothing, so the statement's own state decides the answer.
    return s.ok();
}

}  // namespace

std::string_view SourceKey(SnapshotSource source) { return EntryOf(source).key; }
std::string_view SourceText(SnapshotSource source) { return EntryOf(source).text; }

std::optional<SnapshotSource> SourceFromKey(std::string_view key) {
    for (const SourceEntry& e : kSources)
        if (key == e.key) return e.source;
    // An unknown key is left to the caller; SnapshotRow takes it as kManual.
    return std::nullopt;
}

std::string TimeText(int64_t seconds) { return LocalTimeText(seconds); }
std::string DateText(int64_t seconds) { return LocalTimeText(seconds, "%Y-%m-%d"); }

// Whole seconds since the epoch by the system clock, which can be set back. The log is therefore
// ordered by row ID and not by time.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool NeedsOrganIds(const OrganInfo& info) { return info.machineId == 0; }

// The pointer leads into `recalled` and is valid only until that vector changes. Stop and voice ID
// must both match, as a stop may since have been given another voice.
const RecalledVoice* FindRecalled(const std::vector<RecalledVoice>& recalled, const VoiceEntry& voice) {
    for (const RecalledVoice& r : recalled)
        if (r.stop == voice.stopNumber && r.voiceId == voice.voiceId()) return &r;
    return nullptr;
}

// Copies into `organ` each value that `sent` really knew, voice by voice; a value unknown in
// `sent` leaves the organ's own as it is.
void TakeKnownValues(const files::ConfigurationFile& sent, OrganModel& organ) {
    for (const Section& s : sent.sections)
        for (const VoiceEntry& from : s.voices) {
            if (from.isFree()) continue;
            VoiceEntry* v = organ.findByStop(from.stopNumber);
            // The stop may be gone, or hold a different voice whose curves these are not.
            if (!v || v->voiceId() != from.voiceId()) continue;
            const VoiceUnknowns unknown = UnknownValuesOf(from);
            if (!unknown.levelComp) std::copy(std::begin(from.levelComp), std::end(from.levelComp), v->levelComp);
            if (!unknown.pitchComp) std::copy(std::begin(from.pitchComp), std::end(from.pitchComp), v->pitchComp);
            if (!unknown.keyRange) {
                v->keyRangeLow = from.keyRangeLow;
                v->keyRangeUp = from.keyRangeUp;
            }
        }
}

// Always returns an object, even when nothing could be opened; what went wrong is kept in its
// notices and its reason for not writing. The order matters: access is settled first, then damage,
// then the schema version, and only a writable file of a known version is migrated.
std::unique_ptr<Library> Library::Open(const std::string& path, int schemaVersion) {
    std::unique_ptr<Library> lib(new Library());
    lib->path_ = path;
    // Keeps the target within the step tables: 0 becomes 1, and 9 becomes 2. A target of 1 builds
    // the older schema.
    schemaVersion = std::clamp(schemaVersion, 1, kSchemaVersion);
    std::error_code ec;
    const fs::path file(path);
    // An error here is not looked at, because opening the file then fails and reports it. A bare
    // file name has no folder to make.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    // A file that cannot be written opens for reading only, or not at all until it is read when
    // its folder cannot be written either (the write-ahead log's files cannot be made there).
    if (!lib->OpenFile(false) || (fs::exists(file, ec) && !lib->Readable() && !IsDamage(lib->db_.errorCode()))) {
        // A folder or file that cannot be written: read what there is, keep nothing.
        lib->writable_ = false;
        const std::string why = lib->db_.error();
        lib->CannotWrite(FormatText(text::kCannotWrite, path.c_str(), why.c_str()));
        // Opening for reading cannot create a file, so without one there is nothing to show.
        if (!fs::exists(file, ec) || !lib->OpenFile(true)) {
            lib->db_.Close();
            return lib;
        }
    }
    // This check can itself clear writable_ when the file cannot be accessed; it then answers
    // false and the library goes on for reading only.
    if (lib->IsDamaged()) {
        // Without write access the damaged file stays where it is and is not read from.
        if (!lib->writable_) {
            lib->notices_.push_back(FormatText(text::kDamagedKept, path.c_str(), lib->lastError_.c_str()));
            lib->db_.Close();
            return lib;
        }
        lib->MoveAside();
        // The path is free now, so this makes an empty file, which has version 0 and gets every
        // step up to the target.
        if (!lib->OpenFile(false)) {
            lib->CannotWrite(FormatText(text::kCannotWrite, path.c_str(), lib->db_.error().c_str()));
            lib->db_.Close();
            return lib;
        }
    }
    // SQLite gives a new file user_version 0, which here means that no tables exist yet.
    const int version = static_cast<int>(lib->db_.QueryInt("PRAGMA user_version").value_or(0));
    if (version > kSchemaVersion) {
        lib->notices_.push_back(FormatText(text::kNewerSchema, path.c_str(), version, kSchemaVersion));
        lib->CannotWrite(text::kNewerSchemaReason);
        // Opened again for reading, so that no statement can change a file whose layout this
        // program does not know.
        lib->OpenFile(true);
        return lib;
    }
    // A file open for reading only keeps the schema it has.
    if (!lib->writable_) return lib;
    // The journal mode cannot change inside a transaction, so it is set before Migrate begins one.
    if (!lib->db_.Exec("PRAGMA journal_mode=WAL") || !lib->Migrate(version, schemaVersion)) {
        lib->CannotWrite(FormatText(text::kCannotWrite, path.c_str(), lib->db_.error().c_str()));
        // A file of version 1 or later stays open: the migration was rolled back and its old
        // tables can still be read.
        if (version == 0) lib->db_.Close();   // nothing in it to read
    }
    return lib;
}

// Makes a new connection and sets it up. For reading, each mode must also pass Readable, since
// SQLite opens a file without reading it and trouble shows only at the first query.
bool Library::OpenFile(bool readOnly) {
    if (readOnly) {
        // A write-ahead log needs its shared-memory file beside the library; in a folder that
        // cannot be written that file cannot be made, so the library is read as a file nobody
        // changes.
        if (!(db_.Open(path_, Database::Mode::kReadOnly) && Readable()) &&
            !(db_.Open(path_, Database::Mode::kReadOnlyUnchanging) && Readable()))
            return false;
    } else if (!db_.Open(path_, Database::Mode::kReadWrite)) {
        return false;
    }
    db_.SetBusyTimeout(kBusyTimeoutMs);
    // SQLite leaves foreign keys off on each new connection. Without this, Forget would leave the
    // snapshot's snapshot_voice rows behind.
    db_.Exec("PRAGMA foreign_keys=ON");
    if (!readOnly) writable_ = true;
    return true;
}

// Counting the schema table makes SQLite really read the file, and works on an empty database too.
bool Library::Readable() { return db_.QueryInt("SELECT count(*) FROM sqlite_master").has_value(); }

bool Library::IsDamaged() {
    const std::optional<std::string> check = db_.QueryText("PRAGMA integrity_check");
    // The check answers the single text "ok" or a description of a problem; no answer at all means
    // the query itself failed, and the error code decides.
    if (check) {
        if (*check == "ok") return false;
        lastError_ = *check;
        return true;
    }
    lastError_ = db_.error();
    if (IsDamage(db_.errorCode())) return true;
    // Not damage but the file's access (a folder that cannot be written, a lock held too long).
    CannotWrite(FormatText(text::kCannotWrite, path_.c_str(), db_.error().c_str()));
    return false;
}

// Needs lastError_ as IsDamaged set it, for the notice. The connection is closed first, so that
// SQLite no longer holds the files being renamed.
void Library::MoveAside() {
    db_.Close();
    std::error_code ec;
    std::string aside = path_ + FormatText(text::kAsideSuffix, UtcTimeText(Now(), "%Y%m%d-%H%M%S").c_str());
    // When the name with the time stamp is taken, by a database or by a journal left alone, the
    // stamp gets "-2", then "-3", so nothing set aside earlier is overwritten.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = path_ + FormatText(text::kAsideSuffix, (UtcTimeText(Now(), "%Y%m%d-%H%M%S") + "-" + std::to_string(n)).c_str());
    fs::rename(path_, aside, ec);
    // The journal belongs to the damaged file; a new file must not take it up.
    for (const char* part : {"-wal", "-shm"}) {
        std::error_code ignored;
        // The parts keep the new name as their stem, because SQLite looks for a database's journal
        // under the database's own name.
        if (fs::exists(path_ + part, ignored)) fs::rename(path_ + part, aside + part, ignored);
    }
    notices_.push_back(FormatText(text::kMovedAside, path_.c_str(), lastError_.c_str(), aside.c_str()));
}

// Runs steps from..to-1 and sets the version in one transaction, so the file is either wholly at
// `to` or unchanged. From 0 to 2 runs kSchemaSteps[0] and [1]; a file already at or past the
// target is left alone.
bool Library::Migrate(int from, int to) {
    if (from >= to) return true;
    Transaction t(db_);
    if (!t.open()) return false;
    for (int v = from; v < to; ++v) {
        if (!db_.Exec(kSchemaSteps[v])) return false;
        // v + 1 is the version just reached, so this runs right after snapshot_voice has been
        // made.
        if (v + 1 == 2) {
            // The snapshots kept before knew their voices as their bytes tell.
            std::vector<std::pair<int64_t, files::Bytes>> rows;
            // All rows are fetched before any is written, so the reading is over when the inserts
            // begin. Bytes that do not parse get no voice rows and do not stop the migration.
            Statement all = db_.Prepare("SELECT id, bytes FROM snapshot");
            while (all.Step()) rows.emplace_back(all.Int(0), all.Blob(1));
            if (all.failed()) return false;
            for (const auto& [id, bytes] : rows)
                if (auto config = files::ParseConfiguration(bytes); config && !StoreKnowledge(db_, id, *config))
                    return false;
        }
    }
    // The version is a number of this program's, never a value from outside.
    static constexpr const char* kSetVersion[] = {"PRAGMA user_version=0", "PRAGMA user_version=1",
                                                  "PRAGMA user_version=2"};
    static_assert(std::size(kSetVersion) == kSchemaVersion + 1);
    if (!db_.Exec(kSetVersion[to])) return false;
    return t.Commit();
}

// The first reason stays, as later failures are often only its consequences.
void Library::CannotWrite(const std::string& reason) {
    writable_ = false;
    if (unwritableReason_.empty()) unwritableReason_ = reason;
}

// Must be called straight after the failing statement, while the connection still holds its error.
// An error of the statement alone, such as a broken constraint, is noted but leaves writing on.
void Library::Failed() {
    lastError_ = db_.error();
    if (IsWriteFailure(db_.errorCode()))
        CannotWrite(FormatText(text::kCannotWrite, path_.c_str(), db_.error().c_str()));
}

// Matches the same four columns the organ table declares UNIQUE, so there is at most one row. A
// query that fails also answers nullopt; the constraint then keeps AddSnapshot from making a
// second row.
std::optional<int64_t> Library::FindOrgan(const OrganInfo& info) {
    Statement s = db_.Prepare(
        "SELECT id FROM organ WHERE layout_index = ?1 AND layout_id = ?2 AND machine_id = ?3 AND told_apart = ?4");
    const std::string apart = ToldApart(info);
    s.Bind(1, info.layoutIndex).Bind(2, info.layoutId).Bind(3, info.machineId).Bind(4, AsBytes(apart));
    if (s.Step()) return s.Int(0);
    return std::nullopt;
}

// Does everything in one transaction: the organ's row, its last_seen, the snapshot and its voice
// rows are kept together or not at all. The returns on failure call Failed before the
// transaction's destructor rolls back, so the error read is that of the failed step.
AddResult Library::AddSnapshot(const files::ConfigurationFile& config, SnapshotSource source, std::string_view label,
                               int64_t taken) {
    AddResult result;
    if (!writable_) return result;
    const files::Bytes bytes = files::SerializeConfiguration(config);
    Transaction t(db_);
    if (!t.open()) {
        Failed();
        return result;
    }
    std::optional<int64_t> organ = FindOrgan(config.info);
    const std::string_view model = InfoText(config.info.model, sizeof config.info.model);
    if (!organ) {
        Statement add = db_.Prepare(
            "INSERT INTO organ (layout_index, layout_id, machine_id, told_apart, model) VALUES (?1, ?2, ?3, ?4, ?5)");
        const std::string apart = ToldApart(config.info);
        add.Bind(1, config.info.layoutIndex).Bind(2, config.info.layoutId).Bind(3, config.info.machineId);
        add.Bind(4, AsBytes(apart)).Bind(5, AsBytes(model));
        if (!add.Run()) {
            Failed();
            return result;
        }
        organ = db_.lastInsertId();
    }
    result.organId = *organ;
    // An older configuration must not move last_seen back: with 200 stored and `taken` 100 it
    // stays 200. The model is refreshed each time.
    Statement seen = db_.Prepare("UPDATE organ SET last_seen = max(last_seen, ?2), model = ?3 WHERE id = ?1");
    seen.Bind(1, *organ).Bind(2, taken).Bind(3, AsBytes(model));
    if (!seen.Run()) {
        Failed();
        return result;
    }
    // Only the snapshot added last is compared, so the states A, B, A make three snapshots, while
    // A, A makes one.
    Statement newest = db_.Prepare("SELECT id, bytes FROM snapshot WHERE organ_id = ?1 ORDER BY id DESC LIMIT 1");
    newest.Bind(1, *organ);
    if (newest.Step() && newest.Blob(1) == bytes) {
        result.snapshotId = newest.Int(0);
        // The commit is needed even though no snapshot is added, to keep the new last_seen and
        // model.
        result.outcome = t.Commit() ? AddOutcome::kSameAsLast : AddOutcome::kNotKept;
        if (result.outcome == AddOutcome::kNotKept) Failed();
        return result;
    }
    Statement add = db_.Prepare(
        "INSERT INTO snapshot (organ_id, taken, source, label, bytes) VALUES (?1, ?2, ?3, ?4, ?5)");
    add.Bind(1, *organ).Bind(2, taken).Bind(3, SourceKey(source)).Bind(4, label).Bind(5, bytes);
    if (!add.Run()) {
        Failed();
        return result;
    }
    result.snapshotId = db_.lastInsertId();
    if (!StoreKnowledge(db_, result.snapshotId, config) || !t.Commit()) {
        Failed();
        // The row with this ID is rolled back, so the ID must not reach the caller.
        result.snapshotId = 0;
        return result;
    }
    result.outcome = AddOutcome::kAdded;
    return result;
}

namespace {

// OrganRow reads these columns by position, so both must change together. Counting in a subquery
// keeps organs without snapshots in the list, with a count of 0.
constexpr char kOrganColumns[] =
    "SELECT o.id, o.name, o.model, o.layout_index, o.layout_id, o.machine_id,"
    " (SELECT count(*) FROM snapshot s WHERE s.organ_id = o.id), o.last_seen FROM organ o ";

OrganSummary OrganRow(const Statement& s) {
    OrganSummary o;
    o.id = s.Int(0);
    o.name = s.Text(1);
    o.model = s.Text(2);
    o.layoutIndex = static_cast<int>(s.Int(3));
    o.layoutId = static_cast<int>(s.Int(4));
    o.machineId = static_cast<int>(s.Int(5));
    o.snapshots = s.Int(6);
    o.lastSeen = s.Int(7);
    return o;
}

// Leaves out the bytes, so that listing a long log does not load every configuration. SnapshotRow
// depends on this column order.
constexpr char kSnapshotColumns[] = "SELECT id, organ_id, taken, source, label FROM snapshot ";

SnapshotInfo SnapshotRow(const Statement& s) {
    SnapshotInfo i;
    i.id = s.Int(0);
    i.organId = s.Int(1);
    i.taken = s.Int(2);
    i.source = SourceFromKey(s.Text(3)).value_or(SnapshotSource::kManual);
    i.label = s.Text(4);
    return i;
}

}  // namespace

std::vector<OrganSummary> Library::Organs() {
    std::vector<OrganSummary> out;
    // The organ seen last comes first; the ID settles equal times, so the order is stable.
    Statement s = db_.Prepare(std::string(kOrganColumns) + "ORDER BY o.last_seen DESC, o.id");
    while (s.Step()) out.push_back(OrganRow(s));
    return out;
}

std::optional<OrganSummary> Library::Organ(int64_t organId) {
    Statement s = db_.Prepare(std::string(kOrganColumns) + "WHERE o.id = ?1");
    s.Bind(1, organId);
    if (s.Step()) return OrganRow(s);
    return std::nullopt;
}

std::vector<SnapshotInfo> Library::Log(int64_t organId) {
    std::vector<SnapshotInfo> out;
    // Newest added first: an old file imported today stands at the top whatever its `taken` says.
    Statement s = db_.Prepare(std::string(kSnapshotColumns) + "WHERE organ_id = ?1 ORDER BY id DESC");
    s.Bind(1, organId);
    while (s.Step()) out.push_back(SnapshotRow(s));
    return out;
}

std::optional<SnapshotInfo> Library::Info(int64_t snapshotId) {
    Statement s = db_.Prepare(std::string(kSnapshotColumns) + "WHERE id = ?1");
    s.Bind(1, snapshotId);
    if (s.Step()) return SnapshotRow(s);
    return std::nullopt;
}

std::optional<files::Bytes> Library::SnapshotBytes(int64_t snapshotId) {
    Statement s = db_.Prepare("SELECT bytes FROM snapshot WHERE id = ?1");
    s.Bind(1, snapshotId);
    if (s.Step()) return s.Blob(0);
    return std::nullopt;
}

// Empty both for an ID that does not exist and for bytes that do not parse.
std::optional<files::ConfigurationFile> Library::SnapshotConfiguration(int64_t snapshotId) {
    const std::optional<files::Bytes> bytes = SnapshotBytes(snapshotId);
    if (!bytes) return std::nullopt;
    return files::ParseConfiguration(*bytes);
}

bool Library::SetLabel(int64_t snapshotId, std::string_view label) {
    Statement s = db_.Prepare("UPDATE snapshot SET label = ?2 WHERE id = ?1");
    s.Bind(1, snapshotId).Bind(2, label);
    if (!s.Run()) {
        Failed();
        return false;
    }
    // False without an error when no row has this ID. SQLite counts a matched row as changed even
    // if it already held the same label.
    return db_.changes() > 0;
}

bool Library::SetName(int64_t organId, std::string_view name) {
    Statement s = db_.Prepare("UPDATE organ SET name = ?2 WHERE id = ?1");
    s.Bind(1, organId).Bind(2, name);
    if (!s.Run()) {
        Failed();
        return false;
    }
    return db_.changes() > 0;
}

// The snapshot's voice rows go with it by the cascade, so Recall falls back on an older snapshot.
// The organ's row and name stay even when its last snapshot goes.
bool Library::Forget(int64_t snapshotId) {
    Statement s = db_.Prepare("DELETE FROM snapshot WHERE id = ?1");
    s.Bind(1, snapshotId);
    if (!s.Run()) {
        Failed();
        return false;
    }
    return db_.changes() > 0;
}

// Fills in place the values `organ` does not know and returns the voices that got one, with the
// time of the snapshot behind each value. Each value is looked up by itself, so a voice may take
// its level curve from snapshot 9 and its pitch curve from snapshot 5.
std::vector<RecalledVoice> Library::Recall(OrganModel& organ) {
    std::vector<RecalledVoice> out;
    if (!readable()) return out;
    const std::optional<int64_t> organId = FindOrgan(organ.info);
    if (!organId) return out;
    std::map<int64_t, std::optional<files::ConfigurationFile>> configs;   // the snapshots read so far
    auto configOf = [&](int64_t id) -> const files::ConfigurationFile* {
        // Many voices usually share a few snapshots, so each is parsed once; one that does not
        // parse is remembered as empty and not tried again. Map entries stay in place, so pointers
        // given out earlier survive later additions.
        auto [it, added] = configs.try_emplace(id);
        if (added) it->second = SnapshotConfiguration(id);
        return it->second ? &*it->second : nullptr;
    };
    auto findVoice = [](const files::ConfigurationFile& c, const VoiceEntry& want) -> const VoiceEntry* {
        for (const Section& s : c.sections)
            for (const VoiceEntry& v : s.voices)
                if (!v.isFree() && v.stopNumber == want.stopNumber && v.voiceId() == want.voiceId()) return &v;
        return nullptr;
    };
    // The newest snapshot of this organ where the voice's value of that column was known.
    static constexpr const char* kNewestKnown[] = {
        "SELECT s.id, s.taken FROM snapshot_voice v JOIN snapshot s ON s.id = v.snapshot_id WHERE s.organ_id = ?1"
        " AND v.stop = ?2 AND v.voice_id = ?3 AND v.level_known = 1 ORDER BY s.id DESC LIMIT 1",
        "SELECT s.id, s.taken FROM snapshot_voice v JOIN snapshot s ON s.id = v.snapshot_id WHERE s.organ_id = ?1"
        " AND v.stop = ?2 AND v.voice_id = ?3 AND v.pitch_known = 1 ORDER BY s.id DESC LIMIT 1",
        "SELECT s.id, s.taken FROM snapshot_voice v JOIN snapshot s ON s.id = v.snapshot_id WHERE s.organ_id = ?1"
        " AND v.stop = ?2 AND v.voice_id = ?3 AND v.key_range_known = 1 ORDER BY s.id DESC LIMIT 1",
    };
    for (Section& section : organ.sections)
        for (VoiceEntry& v : section.voices) {
            if (v.isFree()) continue;
            const VoiceUnknowns unknown = UnknownValuesOf(v);
            if (!unknown.any()) continue;
            RecalledVoice r{v.stopNumber, v.voiceId()};
            // Same order as kNewestKnown and the branches on k below: level, pitch, key range.
            const bool wanted[] = {unknown.levelComp, unknown.pitchComp, unknown.keyRange};
            for (size_t k = 0; k < std::size(kNewestKnown); ++k) {
                if (!wanted[k]) continue;
                Statement s = db_.Prepare(kNewestKnown[k]);
                s.Bind(1, *organId).Bind(2, v.stopNumber).Bind(3, static_cast<int64_t>(v.voiceId()));
                // No snapshot knew this value, so the voice keeps it as unknown.
                if (!s.Step()) continue;
                const files::ConfigurationFile* c = configOf(s.Int(0));
                const VoiceEntry* known = c ? findVoice(*c, v) : nullptr;
                if (!known) continue;
                if (k == 0) {
                    std::copy(std::begin(known->levelComp), std::end(known->levelComp), v.levelComp);
                    // Column 1 is the snapshot's `taken`, so the caller can tell how old the value
                    // is.
                    r.levelComp = s.Int(1);
                } else if (k == 1) {
                    std::copy(std::begin(known->pitchComp), std::end(known->pitchComp), v.pitchComp);
                    r.pitchComp = s.Int(1);
                } else {
                    v.keyRangeLow = known->keyRangeLow;
                    v.keyRangeUp = known->keyRangeUp;
                    r.keyRange = s.Int(1);
                }
            }
            if (r.newest() != 0) out.push_back(r);
        }
    return out;
}

// The first of these that is set and not empty decides: the explicit path, HARMOVEL_LIBRARY,
// XDG_DATA_HOME, HOME. With just HOME=/home/me the result is
// /home/me/.local/share/harmovel-organ-editor/library.sqlite. The folder is made later, by Open.
std::string LibraryPath(const std::string& explicitPath) {
    if (!explicitPath.empty()) return explicitPath;
    if (const char* env = std::getenv("HARMOVEL_LIBRARY"); env && *env) return env;
    fs::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        data = fs::path(home) / ".local" / "share";
    } else {
        // No place is known; the caller gets an empty path and has to test for it.
        return {};
    }
    return (data / "harmovel-organ-editor" / "library.sqlite").string();
}

}  // namespace harmovel::library
