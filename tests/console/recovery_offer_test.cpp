// The offer at start of the unsaved edits an earlier run left in its journal: asked, opened and
// applied in order; never applied when the journal is damaged or its file changed or gone.
#include "console/recovery_offer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/edit_journal.h"
#include "support/test_host.h"

namespace harmovel::test {
namespace {

namespace fs = std::filesystem;
using platform::MessageAnswer;
using Bytes = std::vector<uint8_t>;

constexpr VoiceAddress kVoice{1, 2, 0, 9};

struct OfferRig {
    OfferRig() {
        std::string pattern = (fs::temp_directory_path() / "hv-offer-XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : std::string();
        kyl = (dir / "St Mary.kyl").string();
        journalPath = (dir / "state" / files::kJournalFileName).string();
        Write(kyl, Bytes(300, 5));
    }
    ~OfferRig() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void Write(const std::string& path, const Bytes& b) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // A journal of `count` volume edits against the file as it is now, the last at 12:34 local
    // time on 5 January 2027.
    void Journal(int count) {
        std::tm parts{};
        parts.tm_year = 127;
        parts.tm_mon = 0;
        parts.tm_mday = 5;
        parts.tm_hour = 12;
        parts.tm_min = 34;
        parts.tm_isdst = -1;
        const int64_t last = static_cast<int64_t>(std::mktime(&parts));
        files::EditJournal j;
        ASSERT_TRUE(j.Start(journalPath, *files::SubjectOf(kyl), last - 100));
        for (int i = 0; i < count; ++i) ASSERT_TRUE(j.Append(Step(i), last - count + 1 + i));
    }
    static Edit Step(int i) { return Edit{{VoiceValueChange{kVoice, kVolume, uint8_t(i), uint8_t(i + 1)}}}; }
    // The files beside the journal, by name.
    std::vector<std::string> Aside() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "state")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    size_t Offer() {
        CRecoveryOffer offer(host, journalPath);
        return offer.Offer({[this](const std::string& p) {
                                opened.push_back(p);
                                return openSucceeds;
                            },
                            [this](const Edit& e) {
                                applied.push_back(e);
                                return refuseFrom < 0 || int(applied.size()) <= refuseFrom;
                            }});
    }

    fs::path dir;
    std::string kyl;
    std::string journalPath;
    TestHost host;
    std::vector<std::string> opened;
    std::vector<Edit> applied;
    bool openSucceeds = true;
    int refuseFrom = -1;  // edits after this many are refused
};

TEST(RecoveryOffer, OneEditIsCountedInTheSingular) {
    OfferRig r;
    r.Journal(1);
    r.host.ScriptAnswer(MessageAnswer::kYes);
    EXPECT_EQ(r.Offer(), 1u);
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_EQ(r.host.messages[0].text, "Recover unsaved changes to St Mary.kyl (1 edit, 2027-01-05 12:34)?");
}

TEST(RecoveryOffer, AcceptedTheFileOpensAndEveryEditIsAppliedInOrder) {
    OfferRig r;
    r.Journal(3);
    r.host.ScriptAnswer(MessageAnswer::kYes);
    EXPECT_EQ(r.Offer(), 3u);
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_EQ(r.host.messages[0].kind, platform::MessageKind::kQuestion);
    EXPECT_EQ(r.host.messages[0].text, "Recover unsaved changes to St Mary.kyl (3 edits, 2027-01-05 12:34)?");
    EXPECT_EQ(r.opened, std::vector<std::string>{r.kyl});
    EXPECT_EQ(r.applied, (std::vector<Edit>{OfferRig::Step(0), OfferRig::Step(1), OfferRig::Step(2)}));
    // Replayed, the edits are the new session's to journal: nothing of the old one is left.
    EXPECT_TRUE(r.Aside().empty());
    // Nothing to offer a second time.
    EXPECT_EQ(r.Offer(), 0u);
    EXPECT_EQ(r.host.messages.size(), 1u);
}

TEST(RecoveryOffer, DeclinedNothingIsAppliedAndTheJournalIsKeptAside) {
    OfferRig r;
    r.Journal(2);
    r.host.ScriptAnswer(MessageAnswer::kNo);
    EXPECT_EQ(r.Offer(), 0u);
    EXPECT_TRUE(r.opened.empty());
    EXPECT_TRUE(r.applied.empty());
    ASSERT_EQ(r.Aside().size(), 1u);
    EXPECT_EQ(r.Aside()[0].rfind("unsaved-edits.declined-", 0), 0u) << r.Aside()[0];
    EXPECT_EQ(r.Offer(), 0u) << "not offered again";
    EXPECT_EQ(r.host.messages.size(), 1u);
}

// Not opened after all (the user kept the link, the file was refused): the journal stays to be
// offered at the next start.
TEST(RecoveryOffer, AFileThatDoesNotOpenKeepsTheJournalForTheNextStart) {
    OfferRig r;
    r.Journal(2);
    r.openSucceeds = false;
    r.host.ScriptAnswer(MessageAnswer::kYes);
    EXPECT_EQ(r.Offer(), 0u);
    EXPECT_TRUE(r.applied.empty());
    EXPECT_EQ(r.Aside(), std::vector<std::string>{files::kJournalFileName});
    EXPECT_EQ(files::ReadJournal(r.journalPath).edits.size(), 2u);
}

// Damaged, or written against a file that changed or went since: the user hears why, nothing
// is asked, opened or applied, and the journal is kept under a name of its own.
TEST(RecoveryOffer, AJournalThatCannotBeTrustedIsNeverAppliedAndIsKeptAside) {
    enum class Fault { kDamaged, kFileChanged, kFileGone };
    struct Case {
        Fault fault;
        const char* asidePrefix;
        const char* textStart;
    };
    const Case cases[] = {
        {Fault::kDamaged, "unsaved-edits.damaged-", "The unsaved changes of an earlier session could not be read back ("},
        {Fault::kFileChanged, "unsaved-edits.changed-file-", ""},
        {Fault::kFileGone, "unsaved-edits.missing-file-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asidePrefix);
        OfferRig r;
        r.Journal(3);
        switch (c.fault) {
            case Fault::kDamaged: {
                std::ifstream f(r.journalPath, std::ios::binary);
                Bytes b{std::istreambuf_iterator<char>(f), {}};
                b[b.size() - 10] ^= 1;
                OfferRig::Write(r.journalPath, b);
                break;
            }
            case Fault::kFileChanged: OfferRig::Write(r.kyl, Bytes(300, 6)); break;
            case Fault::kFileGone: fs::remove(r.kyl); break;
        }
        EXPECT_EQ(r.Offer(), 0u);
        EXPECT_TRUE(r.opened.empty());
        EXPECT_TRUE(r.applied.empty());
        ASSERT_EQ(r.host.messages.size(), 1u);
        EXPECT_EQ(r.host.messages[0].kind, platform::MessageKind::kWarning);
        const std::string& text = r.host.messages[0].text;
        EXPECT_EQ(text.rfind(c.textStart, 0), 0u) << text;
        if (c.fault != Fault::kDamaged) {
            EXPECT_NE(text.find(r.kyl), std::string::npos) << text;
        }
        ASSERT_EQ(r.Aside().size(), 1u);
        EXPECT_EQ(r.Aside()[0].rfind(c.asidePrefix, 0), 0u) << r.Aside()[0];
        EXPECT_NE(text.find(r.Aside()[0]), std::string::npos) << "says where it is kept: " << text;
    }
}

TEST(RecoveryOffer, EditsTheFileNoLongerTakesAreLeftOutAndSaidSo) {
    OfferRig r;
    r.Journal(4);
    r.refuseFrom = 3;
    r.host.ScriptAnswer(MessageAnswer::kYes);
    EXPECT_EQ(r.Offer(), 3u);
    EXPECT_EQ(r.applied.size(), 4u);
    ASSERT_EQ(r.host.messages.size(), 2u);
    EXPECT_EQ(r.host.messages[1].text, "1 of the 4 unsaved changes to St Mary.kyl no longer fit the file and were left out.");
}

}  // namespace
}  // namespace harmovel::test
