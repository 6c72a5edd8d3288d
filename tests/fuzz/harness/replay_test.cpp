// Every corpus file of every fuzz target goes through the target, which stops on any broken
// invariant, and must have the outcome written beside it. HV_UPDATE_CORPUS=1 writes the
// outcomes instead (look at what changed before committing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "support/corpus_file.h"
#include "fuzz/harness/fuzz_target.h"

namespace harmovel::fuzz {
namespace {

using test::CorpusFile;
using test::ReadCorpus;
using test::WriteExpected;

// Just the exact value 1 switches to writing; unset, 0 or any other text leaves the comparison on.
bool Updating() {
    const char* v = std::getenv("HV_UPDATE_CORPUS");
    return v && std::string(v) == "1";
}

}  // namespace

// Stands outside the unnamed namespace because gtest looks it up through Target's own namespace;
// not found there, failures would show the struct's raw bytes instead of the name.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }

namespace {

class Corpus : public ::testing::TestWithParam<Target> {};

TEST_P(Corpus, EveryFileHasItsExpectedOutcome) {
    const Target& target = GetParam();
    const auto files = ReadCorpus(std::filesystem::path(HV_CORPUS_DIR) / target.name);
    ASSERT_FALSE(files.empty()) << "no corpus for " << target.name;
    for (const CorpusFile& file : files) {
        SCOPED_TRACE(file.path.string());
        ASSERT_EQ(file.error, "");
        target.run(file.bytes);
        const std::string outcome = target.outcome(file.bytes);
        // An outcome may not be empty, since an empty expectation is taken below to mean that none
        // has been written.
        ASSERT_FALSE(outcome.empty());
        // When updating, a file is written only if its outcome changed, and the comparisons below
        // are skipped.
        if (Updating()) {
            if (outcome != file.expected) {
                EXPECT_TRUE(WriteExpected(file, outcome));
            }
            continue;
        }
        EXPECT_FALSE(file.expected.empty()) << "no expected outcome; it would be:\n" << outcome;
        EXPECT_EQ(outcome, file.expected);
    }
}

// gtest evaluates Targets() when it is initialised in main, after the static registrations have
// run. The target's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Fuzz, Corpus, ::testing::ValuesIn(Targets()),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

TEST(FuzzCorpus, EveryFolderBelongsToATarget) {
    std::set<std::string> names;
    for (const Target& t : Targets()) EXPECT_TRUE(names.insert(t.name).second) << "two targets named " << t.name;
    // A folder with no target of that name would never be replayed by the test above, so it fails
    // here.
    for (const auto& entry : std::filesystem::directory_iterator(HV_CORPUS_DIR)) {
        if (entry.is_directory()) EXPECT_TRUE(names.count(entry.path().filename().string())) << entry.path();
        else EXPECT_EQ(entry.path().filename().string().rfind("README", 0), 0u) << entry.path() << " belongs in a target's folder";
    }
}

}  // namespace
}  // namespace harmovel::fuzz
