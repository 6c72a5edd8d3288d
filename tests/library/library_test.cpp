// The organ library: what it keeps, what it tells apart, and how it survives a file it cannot use.
#include "library/library.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "files/config_file.h"
#include "files/organ_fixture.h"  // tests/files
#include "library/sqlite.h"

namespace harmovel::library {
namespace {

namespace fs = std::filesystem;

// Joins the fixture's three parts into one configuration, the form that AddSnapshot and
// SerializeConfiguration take in these tests.
files::ConfigurationFile ConfigOf(const filetest::OrganFixture& f) {
    return files::ConfigurationOf(f.model, f.options, f.setup);
}

// Builds a new configuration from the same fixture arguments on each call, so a test can change
// its own copy and still call this again for the unchanged state.
files::ConfigurationFile Sample() { return ConfigOf(filetest::FixtureFor(0x6B, 0x00)); }

// Returns a reference into `c`, so a write through it changes the configuration itself. It must
// not outlive `c`. Free entries are passed over, and a configuration with no voice throws instead
// of handing back a dummy.
VoiceEntry& FirstVoice(files::ConfigurationFile& c) {
    for (Section& s : c.sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree()) return v;
    throw std::logic_error("no voice");
}

// Reads the file whole and in binary, so that two results can be compared byte for byte. A file
// that cannot be opened gives an empty result, as the iterator of a failed stream equals the end
// iterator at once.
files::Bytes FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Adds a state, the same state again, a changed one and then the first one once more. Only a
// snapshot equal to the one just before it is dropped, so four calls leave three entries.
TEST(Library, ASnapshotIsKeptOnceAndAChangeAddsAnother) {
    filetest::TempFolder dir;
    auto lib = Library::Open(dir / "lib.sqlite");
    ASSERT_TRUE(lib->writable()) << lib->unwritableReason();
    files::ConfigurationFile c = Sample();

    // The times 1000 to 1030 are passed in rather than taken from the clock, so that lastSeen
    // below can be checked exactly.
    const AddResult first = lib->AddSnapshot(c, SnapshotSource::kLinked, {}, 1000);
    ASSERT_EQ(first.outcome, AddOutcome::kAdded) << lib->lastError();
    // Source and time differ here but the content does not: neither makes a snapshot new. The ID
    // returned is that of the snapshot already kept.
    const AddResult again = lib->AddSnapshot(c, SnapshotSource::kSaved, {}, 1010);
    EXPECT_EQ(again.outcome, AddOutcome::kSameAsLast);
    EXPECT_EQ(again.snapshotId, first.snapshotId);

    // Flipping the lowest bit changes the volume whatever it was, and flipping it again below
    // restores it exactly.
    FirstVoice(c).volume ^= 1;
    EXPECT_EQ(lib->AddSnapshot(c, SnapshotSource::kAfterRestore, "after", 1020).outcome, AddOutcome::kAdded);
    FirstVoice(c).volume ^= 1;
    // The first state again, but not right after itself: kept.
    EXPECT_EQ(lib->AddSnapshot(c, SnapshotSource::kManual, {}, 1030).outcome, AddOutcome::kAdded);

    // The log runs from newest to oldest: entry 0 is the one taken at 1030, entry 2 the one taken
    // at 1000.
    const std::vector<SnapshotInfo> log = lib->Log(first.organId);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].source, SnapshotSource::kManual);
    EXPECT_EQ(log[1].source, SnapshotSource::kAfterRestore);
    EXPECT_EQ(log[1].label, "after");
    EXPECT_EQ(log[2].source, SnapshotSource::kLinked);
    const auto organ = lib->Organ(first.organId);
    ASSERT_TRUE(organ);
    EXPECT_EQ(organ->snapshots, 3);
    EXPECT_EQ(organ->lastSeen, 1030);
    // The bytes are the file's, so the snapshot opens as the file does.
    EXPECT_EQ(lib->SnapshotBytes(first.snapshotId), files::SerializeConfiguration(Sample()));
}

// Each case changes one reported field of a copy and adds both copies to one library; equal organ
// IDs mean that the library took them for the same organ.
TEST(Library, OrgansAreToldApartByWhatTheyReport) {
    const files::ConfigurationFile base = Sample();
    struct Case {
        const char* what;
        void (*change)(OrganInfo&);
        bool sameOrgan;
    } cases[] = {
        {"another machine ID", [](OrganInfo& i) { i.machineId = static_cast<uint8_t>(i.machineId + 1); }, false},
        {"another layout ID", [](OrganInfo& i) { i.layoutId = static_cast<uint8_t>(i.layoutId + 1); }, false},
        {"another layout", [](OrganInfo& i) { i.layoutIndex = static_cast<uint8_t>((i.layoutIndex + 1) % 24); }, false},
        {"another notepad, IDs set", [](OrganInfo& i) { SetTextField(i.notepad, "moved to the crypt"); }, true},
    };
    // Every case gets its own library, so an organ kept by an earlier case cannot match one of
    // this case.
    for (const Case& c : cases) {
        filetest::TempFolder dir;
        auto lib = Library::Open(dir / "lib.sqlite");
        files::ConfigurationFile a = base;
        // A machine ID other than 0 is set before the copy is made, so that in the notepad case
        // both sides have one and the differing notepad does not count.
        a.info.machineId = 5;
        files::ConfigurationFile b = a;
        c.change(b.info);
        const int64_t organA = lib->AddSnapshot(a, SnapshotSource::kLinked).organId;
        const int64_t organB = lib->AddSnapshot(b, SnapshotSource::kLinked).organId;
        EXPECT_EQ(organA == organB, c.sameOrgan) << c.what;
    }
    // Machine ID 0: the notepad tells them apart, and each needs its IDs set.
    filetest::TempFolder dir;
    auto lib = Library::Open(dir / "lib.sqlite");
    files::ConfigurationFile a = base, b = base;
    a.info.machineId = b.info.machineId = 0;
    SetTextField(a.info.notepad, "north aisle");
    SetTextField(b.info.notepad, "south aisle");
    EXPECT_TRUE(NeedsOrganIds(a.info));
    // The two calls may run in either order, which does not matter: only the difference between
    // the IDs is checked.
    EXPECT_NE(lib->AddSnapshot(a, SnapshotSource::kLinked).organId, lib->AddSnapshot(b, SnapshotSource::kLinked).organId);
    EXPECT_EQ(lib->Organs().size(), 2u);
}

TEST(Library, LabelsNamesAndForgetting) {
    filetest::TempFolder dir;
    auto lib = Library::Open(dir / "lib.sqlite");
    const AddResult r = lib->AddSnapshot(Sample(), SnapshotSource::kImported);
    EXPECT_TRUE(lib->SetLabel(r.snapshotId, "before the tuning"));
    EXPECT_TRUE(lib->SetName(r.organId, "St. Anne's, north aisle"));
    // The library holds a single snapshot, so this ID matches none, and the call reports that with
    // false.
    EXPECT_FALSE(lib->SetLabel(r.snapshotId + 100, "nowhere"));
    EXPECT_EQ(lib->Info(r.snapshotId)->label, "before the tuning");
    EXPECT_EQ(lib->Organ(r.organId)->name, "St. Anne's, north aisle");
    // A quote in a text is kept as it is: the texts are values, never part of a statement.
    EXPECT_TRUE(lib->SetLabel(r.snapshotId, "it's '); DROP TABLE snapshot; --"));
    EXPECT_EQ(lib->Info(r.snapshotId)->label, "it's '); DROP TABLE snapshot; --");
    EXPECT_TRUE(lib->Forget(r.snapshotId));
    EXPECT_FALSE(lib->Info(r.snapshotId));
    EXPECT_FALSE(lib->Forget(r.snapshotId));
    // Forgetting the last snapshot leaves its organ in place with a count of 0, and the name given
    // to it is not lost with the snapshot.
    EXPECT_EQ(lib->Organ(r.organId)->snapshots, 0);
}

// Each case damages a file in its own way. Opening it must then give one notice, keep the old
// bytes under another name and start an empty library that takes snapshots.
TEST(Library, ADamagedFileIsMovedAsideAndANewOneStarted) {
    struct Case {
        const char* what;
        bool (*damage)(const fs::path&);
    } cases[] = {
        {"not a database", [](const fs::path& p) {
             // The unnamed stream is closed at the end of this statement, so all 8192 bytes are in
             // the file before the function returns.
             std::ofstream(p, std::ios::binary) << std::string(8192, 'x');
             return true;
         }},
        {"pages overwritten", [](const fs::path& p) {
             {
                 // The inner block closes the library before the file is overwritten, so nothing
                 // it does on closing can write over the damage.
                 auto lib = Library::Open(p.string());
                 files::ConfigurationFile c = Sample();
                 // Successive volumes 0 to 19 differ, so none of these is dropped as equal to the
                 // one before it, and the file grows well beyond its first page.
                 for (int k = 0; k < 20; ++k) {
                     FirstVoice(c).volume = static_cast<uint8_t>(k);
                     lib->AddSnapshot(c, SnapshotSource::kManual);
                 }
             }
             // The pages after the first, overwritten.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // The first 4096 bytes, with the SQLite header, stay as they were, so the file still
             // looks like a database from its start. The junk covers offsets 4096 to 16383.
             f.seekp(4096);
             const std::string junk(3 * 4096, '\x5a');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
             return f.good();
         }},
    };
    for (const Case& c : cases) {
        filetest::TempFolder dir;
        const fs::path p = dir / "lib.sqlite";
        ASSERT_TRUE(c.damage(p)) << c.what;
        // Read before Open, which moves the file away from this path.
        const files::Bytes damaged = FileBytes(p);
        auto lib = Library::Open(p.string());
        ASSERT_EQ(lib->notices().size(), 1u) << c.what;
        EXPECT_NE(lib->notices()[0].find("moved aside"), std::string::npos) << lib->notices()[0];
        EXPECT_TRUE(lib->writable()) << c.what << ": " << lib->unwritableReason();
        EXPECT_TRUE(lib->Organs().empty()) << c.what;
        // The damaged bytes are kept, whole, under the name the notice gives.
        int aside = 0;
        // The file is found by the start of its name. The -wal and -shm files that SQLite may keep
        // beside a database are left out, as they are not the damaged file itself.
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (const std::string name = e.path().filename().string(); name.rfind("lib.sqlite.damaged-", 0) == 0 &&
                                                                       name.find("-wal") == std::string::npos &&
                                                                       name.find("-shm") == std::string::npos) {
                ++aside;
                EXPECT_EQ(FileBytes(e.path()), damaged) << c.what;
                EXPECT_NE(lib->notices()[0].find(name), std::string::npos) << lib->notices()[0];
            }
        // The checks in the loop run only for files that are found, so without this count a
        // library that simply deleted the damaged file would pass.
        EXPECT_EQ(aside, 1) << c.what;
        EXPECT_EQ(lib->AddSnapshot(Sample(), SnapshotSource::kLinked).outcome, AddOutcome::kAdded) << c.what;
    }
}

TEST(Library, ANewerSchemaIsOpenedReadOnly) {
    filetest::TempFolder dir;
    const fs::path p = dir / "lib.sqlite";
    int64_t organ = 0;
    {
        auto lib = Library::Open(p.string());
        organ = lib->AddSnapshot(Sample(), SnapshotSource::kLinked).organId;
    }
    {
        // Goes past the library to the file itself and raises user_version, the number in the
        // SQLite header that holds the schema version here. The library was closed above, and this
        // handle closes at the end of the block.
        Database db;
        ASSERT_TRUE(db.Open(p.string(), Database::Mode::kReadWrite));
        ASSERT_TRUE(db.Exec("PRAGMA user_version=99"));
    }
    // Taken after the version was changed, so the comparison at the end covers only what the
    // second Open and the refused writes do.
    const files::Bytes before = FileBytes(p);
    auto lib = Library::Open(p.string());
    EXPECT_FALSE(lib->writable());
    EXPECT_FALSE(lib->unwritableReason().empty());
    ASSERT_EQ(lib->notices().size(), 1u);
    EXPECT_NE(lib->notices()[0].find("read-only"), std::string::npos) << lib->notices()[0];
    EXPECT_EQ(lib->Log(organ).size(), 1u) << "what it holds can still be read";
    files::ConfigurationFile c = Sample();
    // The content must differ from what is kept, or the answer could be kSameAsLast and would not
    // show that writing is refused.
    FirstVoice(c).volume ^= 1;
    EXPECT_EQ(lib->AddSnapshot(c, SnapshotSource::kLinked).outcome, AddOutcome::kNotKept);
    EXPECT_FALSE(lib->SetLabel(lib->Log(organ)[0].id, "x"));
    // Closes the library before the file is compared, so that a write made on closing would be
    // noticed too.
    lib.reset();
    EXPECT_EQ(FileBytes(p), before);
}

TEST(Library, AFolderThatCannotBeWrittenKeepsNothingAndSaysWhy) {
    filetest::TempFolder dir;
    // A folder that cannot be made (its parent is a file), whoever runs the test.
    std::ofstream(dir / "plain-file") << "x";
    auto lib = Library::Open((fs::path(dir / "plain-file") / "lib.sqlite").string());
    EXPECT_FALSE(lib->writable());
    EXPECT_NE(lib->unwritableReason().find("cannot be written"), std::string::npos) << lib->unwritableReason();
    EXPECT_EQ(lib->AddSnapshot(Sample(), SnapshotSource::kLinked).outcome, AddOutcome::kNotKept);
    // A library without a usable file can still be asked: it answers with an empty list.
    EXPECT_TRUE(lib->Organs().empty());
}

// Makes a folder one its user cannot write in. The superuser writes into any folder whatever its
// permissions, so for it the folder (and the file in it) is made immutable, which holds for it too.
class UnwritableFolder {
  public:
    // The constructor takes the right to write away and the destructor gives it back, so it is
    // restored even when a failed ASSERT leaves the test early.
    explicit UnwritableFolder(std::vector<fs::path> paths) : paths_(std::move(paths)) { Set(true); }
    ~UnwritableFolder() { Set(false); }
    // False if a flag could not be read or set on one of the paths. The test must check it, since
    // the constructor itself reports nothing.
    bool held() const { return held_; }

  private:
    void Set(bool on) {
        held_ = true;
        for (auto it = paths_.rbegin(); it != paths_.rend(); ++it) {
            if (getuid() != 0) {
                // For an ordinary user only folders are changed. Read and enter remain, so the
                // library file can still be opened, but no file can be created beside it. The
                // given permissions replace the old ones entirely.
                if (fs::is_directory(*it))
                    fs::permissions(*it, on ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
                continue;
            }
            // Read-only is enough for these ioctls and works for folders as well as files. It is
            // also needed for undoing: an immutable file cannot be opened for writing.
            const int fd = open(it->c_str(), O_RDONLY | O_NONBLOCK);
            int flags = 0;
            if (fd < 0 || ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
                held_ = false;
            } else {
                // Starts from the flags just read and changes a single bit, so the file's other
                // attributes are kept.
                flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
                // This can fail even for the superuser, for example in a container without the
                // capability for immutable files or on a file system that lacks the flag.
                if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) held_ = false;
            }
            if (fd >= 0) close(fd);
        }
    }
    std::vector<fs::path> paths_;
    bool held_ = false;
};

TEST(Library, AReadOnlyFolderKeepsWhatItHasReadable) {
    filetest::TempFolder dir;
    const fs::path folder = fs::path(dir / "ro");
    {
        auto lib = Library::Open((folder / "lib.sqlite").string());
        ASSERT_EQ(lib->AddSnapshot(Sample(), SnapshotSource::kLinked).outcome, AddOutcome::kAdded);
        ASSERT_EQ(lib->Organs().size(), 1u);
    }
    // Declared after `dir` and before the second `lib`: the library closes first, then the folder
    // becomes writable again, and only then does the temporary folder's destructor run.
    UnwritableFolder unwritable({folder, folder / "lib.sqlite"});
    ASSERT_TRUE(unwritable.held()) << "the folder could not be made unwritable here";
    auto lib = Library::Open((folder / "lib.sqlite").string());
    EXPECT_FALSE(lib->writable());
    EXPECT_FALSE(lib->unwritableReason().empty());
    EXPECT_EQ(lib->Organs().size(), 1u) << "what the library holds is still read; " << lib->unwritableReason();
    files::ConfigurationFile c = Sample();
    FirstVoice(c).volume ^= 1;
    EXPECT_EQ(lib->AddSnapshot(c, SnapshotSource::kLinked).outcome, AddOutcome::kNotKept);
}

TEST(Library, TwoProgramsWriteAtOnce) {
    filetest::TempFolder dir;
    const std::string p = dir / "lib.sqlite";
    // Two separate Library objects on one path stand for two programs, each with its own view of
    // the file.
    auto a = Library::Open(p);
    auto b = Library::Open(p);
    ASSERT_TRUE(a->writable() && b->writable());
    // The other program holds the write lock for a while; a snapshot waits for it, then goes in.
    Database other;
    ASSERT_TRUE(other.Open(p, Database::Mode::kReadWrite));
    // IMMEDIATE takes the write lock at once, while a plain BEGIN would wait for the first write.
    // The lock is held before the thread starts, so the snapshot below cannot slip in ahead of it.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Exec("COMMIT");
    });
    const AddResult fromA = a->AddSnapshot(Sample(), SnapshotSource::kLinked);
    // Joined before the next ASSERT, which may return from the test: destroying a thread that was
    // not joined ends the whole program. The thread also uses `other` by reference.
    release.join();
    ASSERT_EQ(fromA.outcome, AddOutcome::kAdded) << a->unwritableReason();
    files::ConfigurationFile c = Sample();
    FirstVoice(c).volume ^= 1;
    ASSERT_EQ(b->AddSnapshot(c, SnapshotSource::kManual).outcome, AddOutcome::kAdded);
    EXPECT_EQ(a->Log(fromA.organId).size(), 2u) << "each sees the other's snapshots";
}

// A voice as a link announces it: neutral curves and the whole compass.
void Forget(VoiceEntry& v) {
    // Neutral curves and the full compass are what the library takes as not known, so after this
    // all three values of the voice are open to recall.
    std::fill(std::begin(v.levelComp), std::end(v.levelComp), kNeutralComp);
    std::fill(std::begin(v.pitchComp), std::end(v.pitchComp), kNeutralComp);
    v.keyRangeLow = kLowestKey;
    v.keyRangeUp = kHighestKey;
}

// Level curve, pitch curve and key range are each looked up on their own: each comes from the
// newest snapshot that knew it, and the result carries that snapshot's time.
TEST(Library, ALinkedOrganTakesTheCurvesTheLibraryKnew) {
    filetest::TempFolder dir;
    auto lib = Library::Open(dir / "lib.sqlite");
    files::ConfigurationFile voiced = Sample();
    VoiceEntry& v = FirstVoice(voiced);
    Forget(v);
    // One entry off neutral is enough for the whole curve to count as known.
    v.levelComp[10] = 70;
    v.pitchComp[3] = 50;
    v.keyRangeLow = 40;
    ASSERT_FALSE(UnknownValuesOf(v).any());
    lib->AddSnapshot(voiced, SnapshotSource::kSaved, {}, 5000);
    // A later snapshot that knew the level curve only, differently.
    files::ConfigurationFile later = voiced;
    // Clears all three values in the copy, so after the next line the snapshot of 6000 knows the
    // level curve alone; pitch curve and key range must come from 5000.
    Forget(FirstVoice(later));
    FirstVoice(later).levelComp[11] = 80;
    lib->AddSnapshot(later, SnapshotSource::kSaved, {}, 6000);

    OrganModel linked = files::ModelOf(voiced);
    Forget(*linked.findByStop(v.stopNumber));
    // Recall writes the values into `linked` itself; the list it returns tells which voices were
    // filled and from when.
    const std::vector<RecalledVoice> recalled = lib->Recall(linked);
    const VoiceEntry& got = *linked.findByStop(v.stopNumber);
    const RecalledVoice* r = FindRecalled(recalled, got);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->levelComp, 6000);
    EXPECT_EQ(r->pitchComp, 5000);
    EXPECT_EQ(r->keyRange, 5000);
    EXPECT_EQ(got.levelComp[11], 80);
    // The snapshot of 5000 had 70 here. Curves are not mixed entry by entry, so the neutral value
    // from 6000 stands.
    EXPECT_EQ(got.levelComp[10], kNeutralComp) << "the newest known curve, whole";
    EXPECT_EQ(got.pitchComp[3], 50);
    EXPECT_EQ(got.keyRangeLow, 40);

    // Another voice in that stop, or a curve the organ's model knows already, takes nothing.
    OrganModel other = files::ModelOf(voiced);
    VoiceEntry& replaced = *other.findByStop(v.stopNumber);
    Forget(replaced);
    // Same stop but another voice ID, so the curves kept for this stop belong to a different
    // voice.
    replaced.voiceIdLow = static_cast<uint8_t>(replaced.voiceIdLow ^ 1);
    OrganModel known = files::ModelOf(voiced);
    // The level curve stays known through entry 20 although entry 10 is put back to neutral.
    // Recall must leave it whole, so entry 11 does not become the 80 kept at 6000.
    known.findByStop(v.stopNumber)->levelComp[20] = 90;
    known.findByStop(v.stopNumber)->levelComp[10] = kNeutralComp;
    EXPECT_EQ(FindRecalled(lib->Recall(other), replaced), nullptr);
    lib->Recall(known);
    EXPECT_EQ(known.findByStop(v.stopNumber)->levelComp[20], 90);
    EXPECT_EQ(known.findByStop(v.stopNumber)->levelComp[11], kNeutralComp);
}

TEST(Library, AFileOfTheFirstSchemaIsMigratedForward) {
    filetest::TempFolder dir;
    const std::string p = dir / "lib.sqlite";
    files::ConfigurationFile voiced = Sample();
    Forget(FirstVoice(voiced));
    FirstVoice(voiced).pitchComp[5] = 60;
    {
        // The second argument holds the new file at schema 1, which the user_version check below
        // confirms.
        auto old = Library::Open(p, 1);
        ASSERT_TRUE(old->writable());
        // What the first schema's program kept: the organ and the snapshot's bytes only.
        Database db;
        ASSERT_TRUE(db.Open(p, Database::Mode::kReadWrite));
        ASSERT_EQ(db.QueryInt("PRAGMA user_version"), 1);
        Statement organ = db.Prepare(
            "INSERT INTO organ (layout_index, layout_id, machine_id, told_apart, model) VALUES (?1, ?2, ?3, ?4, ?5)");
        organ.Bind(1, voiced.info.layoutIndex).Bind(2, voiced.info.layoutId).Bind(3, voiced.info.machineId);
        organ.Bind(4, std::span<const uint8_t>()).Bind(5, std::string_view("old"));
        ASSERT_TRUE(organ.Run()) << db.error();
        Statement snap = db.Prepare(
            "INSERT INTO snapshot (organ_id, taken, source, label, bytes) VALUES (?1, 7000, 'saved', '', ?2)");
        // lastInsertId is read before the snapshot row goes in, so it is still the ID of the organ
        // row just added.
        snap.Bind(1, db.lastInsertId()).Bind(2, files::SerializeConfiguration(voiced));
        ASSERT_TRUE(snap.Run()) << db.error();
    }
    // Opened without a version, the file is brought up to the current schema. Only the snapshot's
    // bytes were stored, so the pitch curve recalled below has to come out of them.
    auto lib = Library::Open(p);
    ASSERT_TRUE(lib->writable()) << lib->unwritableReason();
    OrganModel linked = files::ModelOf(voiced);
    Forget(*linked.findByStop(FirstVoice(voiced).stopNumber));
    const auto recalled = lib->Recall(linked);
    // Only the first voice had a value that was forgotten and is known to the library, so no other
    // voice may appear in the list.
    ASSERT_EQ(recalled.size(), 1u);
    EXPECT_EQ(recalled[0].pitchComp, 7000);
    EXPECT_EQ(linked.findByStop(FirstVoice(voiced).stopNumber)->pitchComp[5], 60);
}

// Each row leaves out the source that won before it. An empty option or an empty variable counts
// as not given, so the fourth row ends at the home folder just as the fifth does.
TEST(LibraryPath, TheOptionThenTheEnvironmentThenTheDataFolder) {
    struct Case {
        const char* option;
        const char* library;   // HARMOVEL_LIBRARY; null: unset
        const char* xdg;       // XDG_DATA_HOME; null: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/o/lib.sqlite", "/env/lib.sqlite", "/xdg", "/home/u", "/o/lib.sqlite"},
        {"", "/env/lib.sqlite", "/xdg", "/home/u", "/env/lib.sqlite"},
        {"", nullptr, "/xdg", "/home/u", "/xdg/harmovel-organ-editor/library.sqlite"},
        {"", "", "", "/home/u", "/home/u/.local/share/harmovel-organ-editor/library.sqlite"},
        {"", nullptr, nullptr, "/home/u", "/home/u/.local/share/harmovel-organ-editor/library.sqlite"},
    };
    // Copied into strings, since the pointers from getenv may no longer hold once setenv changes
    // the environment.
    const std::string saved[] = {getenv("HARMOVEL_LIBRARY") ? getenv("HARMOVEL_LIBRARY") : "",
                                 getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "",
                                 getenv("HOME") ? getenv("HOME") : ""};
    auto put = [](const char* name, const char* value) {
        // The last argument makes setenv replace a value that is already there; with 0 the
        // previous case's value would stay.
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    };
    for (const Case& c : cases) {
        put("HARMOVEL_LIBRARY", c.library);
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        // EXPECT rather than ASSERT, so that a failed case does not leave the test before the
        // variables are put back below.
        EXPECT_EQ(LibraryPath(c.option), c.expected) << c.option << " " << (c.library ? c.library : "(unset)");
    }
    put("HARMOVEL_LIBRARY", saved[0].c_str());
    put("XDG_DATA_HOME", saved[1].c_str());
    put("HOME", saved[2].c_str());
}

}  // namespace
}  // namespace harmovel::library
