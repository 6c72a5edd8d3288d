// The recovery journal: what is written reads back exactly; a crash's cut-short last record is
// left out; damage anywhere else is refused whole; the file it belongs to is known by its bytes.
#include "files/edit_journal.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace harmovel::files {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "hv-journal-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_FALSE(path_.empty());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (fs::path(path_) / name).string(); }

  private:
    std::string path_;
};

Bytes Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
void Write(const std::string& path, const Bytes& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

constexpr VoiceAddress kVoice{2, 3, 0x01, 0x7F};

// One edit of each kind of change, and one of several changes.
std::vector<Edit> SampleEdits() {
    SetupParameter band{SetupMessage::ExtOutEqBand, 12, 4, 0};
    SetupParameter depth{SetupMessage::TremulantDepth, 0, 0, 3};
    return {
        Edit{{VoiceValueChange{kVoice, kVolume, 64, 99}}},
        Edit{{KeyRangeChange{kVoice, {30, 101}, {36, 96}}}},
        Edit{{CurveChange{kVoice, CompCurve::kPitch, 70, {1, 2, 3}, {4, 5, 6}}}},
        Edit{{StopSwitchChange{kVoice, false, true}}},
        Edit{{SetupValueChange{band, -12, 12}}},
        Edit{{NotepadChange{"", "St Mary's, west gallery \xE9"}}},
        Edit{{IdsChange{255, 255, 4, 17}}},
        Edit{{VoiceValueChange{kVoice, kWindchest, 0, 1}, VoiceValueChange{kVoice, kRouterWidth, 5, 0},
              SetupValueChange{depth, 3, 4}}},
    };
}

TEST(EditJournal, EveryKindOfEditReadsBackAsItWasWritten) {
    for (const Edit& e : SampleEdits()) {
        const std::optional<Edit> back = DecodeEdit(EncodeEdit(e));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, e);
    }
    TempFolder dir;
    const std::string path = dir / "state/deeper/j.journal";
    const JournalSubject subject{"/home/organist/St Mary.kyl", 12345, 0x0123456789ABCDEFull};
    EditJournal journal;
    ASSERT_TRUE(journal.Start(path, subject, 1'700'000'000));
    int64_t t = 1'700'000'010;
    for (const Edit& e : SampleEdits()) ASSERT_TRUE(journal.Append(e, t++));
    EXPECT_EQ(journal.edits(), SampleEdits().size());
    journal.Close();
    const JournalContents read = ReadJournal(path);
    ASSERT_EQ(read.state, JournalContents::State::kReadable) << read.problem;
    EXPECT_EQ(read.subject, subject);
    EXPECT_EQ(read.startedAt, 1'700'000'000);
    EXPECT_EQ(read.lastEditAt, t - 1);
    EXPECT_EQ(read.edits, SampleEdits());
    EXPECT_FALSE(read.tailCut);
}

// Written through at each step: what a killed program leaves is readable without a Close.
TEST(EditJournal, EachEditIsInTheFileAsSoonAsItIsAppended) {
    TempFolder dir;
    const std::string path = dir / "j.journal";
    EditJournal journal;
    ASSERT_TRUE(journal.Start(path, {"a.kyl", 1, 2}, 10));
    EXPECT_EQ(ReadJournal(path).state, JournalContents::State::kReadable);
    for (size_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(journal.Append(SampleEdits()[n], 11));
        EXPECT_EQ(ReadJournal(path).edits.size(), n);
    }
}

// A crash in the middle of writing the last record leaves it cut short, anywhere in it: the
// edits before it are good. A header cut short is no journal to offer.
TEST(EditJournal, ALastRecordCutShortIsLeftOutAndTheRestIsGood) {
    TempFolder dir;
    const std::string path = dir / "j.journal";
    EditJournal journal;
    ASSERT_TRUE(journal.Start(path, {"a.kyl", 1, 2}, 10));
    const size_t headerEnd = Read(path).size();
    const std::vector<Edit> edits = SampleEdits();
    for (const Edit& e : edits) ASSERT_TRUE(journal.Append(e, 20));
    journal.Close();
    const Bytes whole = Read(path);
    const size_t lastLength = 4 + 8 + EncodeEdit(edits.back()).size() + 4;
    const size_t lastStart = whole.size() - lastLength;
    for (size_t cut = lastStart + 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut - lastStart);
        Write(path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        const JournalContents read = ReadJournal(path);
        ASSERT_EQ(read.state, JournalContents::State::kReadable) << read.problem;
        EXPECT_TRUE(read.tailCut);
        EXPECT_EQ(read.edits, std::vector<Edit>(edits.begin(), edits.end() - 1));
    }
    for (size_t cut : {size_t{0}, size_t{5}, size_t{8}, size_t{12}, headerEnd - 1}) {
        SCOPED_TRACE(cut);
        Write(path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_EQ(ReadJournal(path).state, JournalContents::State::kDamaged);
    }
}

// A byte changed anywhere (the header, a record in the middle, the last one whole) is damage:
// nothing of the journal is given back, not even the edits before it.
TEST(EditJournal, DamageAnywhereRefusesTheWholeJournal) {
    TempFolder dir;
    const std::string path = dir / "j.journal";
    EditJournal journal;
    ASSERT_TRUE(journal.Start(path, {"a.kyl", 1, 2}, 10));
    for (const Edit& e : SampleEdits()) ASSERT_TRUE(journal.Append(e, 20));
    journal.Close();
    const Bytes whole = Read(path);
    for (size_t at = 0; at < whole.size(); ++at) {
        Bytes damaged = whole;
        damaged[at] ^= 0x20;
        Write(path, damaged);
        const JournalContents read = ReadJournal(path);
        // A length made longer may read as the last record cut short; then every edit before
        // it is whole and checked, and the damaged one is not among them.
        if (read.state == JournalContents::State::kReadable) {
            ASSERT_TRUE(read.tailCut) << "byte " << at;
            for (size_t k = 0; k < read.edits.size(); ++k) EXPECT_EQ(read.edits[k], SampleEdits()[k]) << at;
            EXPECT_LT(read.edits.size(), SampleEdits().size());
            continue;
        }
        EXPECT_EQ(read.state, JournalContents::State::kDamaged) << "byte " << at;
        EXPECT_TRUE(read.edits.empty()) << "byte " << at;
        EXPECT_FALSE(read.problem.empty());
    }
    // Bytes after a whole record that are no record at all.
    Bytes trailing = whole;
    trailing.insert(trailing.end(), {0xFF, 0xFF, 0xFF, 0xFF, 1, 2});
    Write(path, trailing);
    EXPECT_EQ(ReadJournal(path).state, JournalContents::State::kDamaged);
    // No journal at all.
    EXPECT_EQ(ReadJournal(dir / "none.journal").state, JournalContents::State::kNone);
}

TEST(EditJournal, AnEditThatIsNotExactlyOneWellFormedEditIsRefused) {
    const Bytes good = EncodeEdit(SampleEdits()[2]);
    ASSERT_TRUE(DecodeEdit(good));
    Bytes longer = good;
    longer.push_back(0);
    Bytes shorter(good.begin(), good.end() - 1);
    Bytes unknownKind = good;
    unknownKind[2] = 99;
    Bytes flag = EncodeEdit(SampleEdits()[3]);
    flag.back() = 2;  // a stop is on or off
    Bytes field = EncodeEdit(SampleEdits()[0]);
    field[7] = 200;  // no such voice field
    Bytes setup = EncodeEdit(SampleEdits()[4]);
    setup[3] = 0;  // no message
    // The curve's two sides over different numbers of columns.
    Bytes uneven = EncodeEdit(Edit{{CurveChange{kVoice, CompCurve::kLevel, 0, {1, 2}, {3}}}});
    for (const Bytes& b : {longer, shorter, unknownKind, flag, field, setup, uneven, Bytes{}})
        EXPECT_FALSE(DecodeEdit(b));
}

// A file changed on the disk since is no longer the one the journal was written against.
TEST(EditJournal, TheFileItBelongsToIsKnownByItsBytes) {
    TempFolder dir;
    const std::string kyl = dir / "organ.kyl";
    Write(kyl, Bytes(500, 7));
    const std::optional<JournalSubject> before = SubjectOf(kyl);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->path, kyl);
    EXPECT_EQ(before->size, 500u);
    EXPECT_EQ(SubjectOf(kyl), before);
    Bytes changed(500, 7);
    changed[250] = 8;
    Write(kyl, changed);
    ASSERT_TRUE(SubjectOf(kyl));
    EXPECT_NE(SubjectOf(kyl)->hash, before->hash);
    fs::remove(kyl);
    EXPECT_FALSE(SubjectOf(kyl));
}

// Pushed to the disk at the start; after that only when asked, once for all that is pending
// (the owner asks within a second of the first, never in the middle of a step).
TEST(EditJournal, RecordsWaitForOnePushToTheDisk) {
    TempFolder dir;
    EditJournal journal;
    ASSERT_TRUE(journal.Start(dir / "j.journal", {"a.kyl", 1, 2}, 10));
    EXPECT_EQ(journal.syncs(), 1);
    EXPECT_FALSE(journal.syncPending());
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(journal.Append(SampleEdits()[0], 11));
    EXPECT_EQ(journal.syncs(), 1);
    EXPECT_TRUE(journal.syncPending());
    EXPECT_TRUE(journal.Sync());
    EXPECT_EQ(journal.syncs(), 2);
    EXPECT_FALSE(journal.syncPending());
    EXPECT_TRUE(journal.Sync()) << "nothing pending: nothing to do, and no failure";
    EXPECT_EQ(journal.syncs(), 2);
}

TEST(EditJournal, TheStateFolderFollowsTheEnvironment) {
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string savedState = state ? state : "";
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("XDG_STATE_HOME", "/var/tmp/st", 1);
    EXPECT_EQ(RecoveryFolder(), "/var/tmp/st/harmovel-organ-editor");
    EXPECT_EQ(RecoveryJournalPath(), "/var/tmp/st/harmovel-organ-editor/unsaved-edits.journal");
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", "/home/organist", 1);
    EXPECT_EQ(RecoveryFolder(), "/home/organist/.local/state/harmovel-organ-editor");
    // A relative state home is no state home.
    setenv("XDG_STATE_HOME", "relative", 1);
    EXPECT_EQ(RecoveryFolder(), "/home/organist/.local/state/harmovel-organ-editor");
    if (state) setenv("XDG_STATE_HOME", savedState.c_str(), 1); else unsetenv("XDG_STATE_HOME");
    if (home) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

TEST(EditJournal, AJournalSetAsideIsKeptUnderAnotherName) {
    TempFolder dir;
    const std::string path = dir / "unsaved-edits.journal";
    EditJournal journal;
    ASSERT_TRUE(journal.Start(path, {"a.kyl", 1, 2}, 10));
    journal.Close();
    const Bytes bytes = Read(path);
    const std::string aside = SetJournalAside(path, "damaged", 1234);
    EXPECT_EQ(aside, dir / "unsaved-edits.damaged-1234.journal");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Read(aside), bytes);
    journal.Remove();
    EXPECT_TRUE(fs::exists(aside));
}

}  // namespace
}  // namespace harmovel::files
