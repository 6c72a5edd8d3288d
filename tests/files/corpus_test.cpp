// Every kept configuration and group file, with the outcome its name promises.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/config_file.h"
#include "files/file_texts.h"
#include "files/group_file.h"

namespace harmovel::files {
namespace {

namespace fs = std::filesystem;

// Files directly in the folder whose extension matches exactly, point and case included, so
// "a.KYL" is left out. A folder that does not exist makes directory_iterator throw, which fails
// the test.
std::vector<fs::path> Corpus(const char* folder, const char* extension) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(HV_CORPUS_DIR) / folder))
        if (e.path().extension() == extension) files.push_back(e.path());
    // Directory iteration has no defined order; sorting makes runs visit the files in the same
    // sequence.
    std::sort(files.begin(), files.end());
    return files;
}

// With position 0, rfind can match at the very start only, so "invalid-x.kyl" does not count as
// valid although it contains "valid-".
bool Valid(const fs::path& p) { return p.filename().string().rfind("valid-", 0) == 0; }

TEST(Corpus, ConfigurationFilesAreReadOrRefusedAsTheirNamesSay) {
    const auto files = Corpus("kyl", ".kyl");
    // Without this lower bound an empty folder would skip the loop and pass.
    EXPECT_GE(files.size(), 20u);
    for (const auto& p : files) {
        SCOPED_TRACE(p.filename().string());
        Bytes bytes;
        ASSERT_EQ(ReadWholeFile(p.string(), &bytes), ReadStatus::kOk);
        ConfigOpenResult r = OpenConfigurationFile(p.string());
        if (Valid(p)) {
            ASSERT_TRUE(r.config);
            // An accepted file must serialize back to the same bytes, so nothing in it may be
            // dropped or normalized.
            EXPECT_EQ(SerializeConfiguration(*r.config), bytes);
        } else {
            EXPECT_FALSE(r.config);
            EXPECT_EQ(r.message, kWrongConfigFormat);
        }
    }
}

TEST(Corpus, GroupFilesAreReadOrRefusedAsTheirNamesSay) {
    const auto files = Corpus("grp", ".grp");
    EXPECT_GE(files.size(), 12u);
    for (const auto& p : files) {
        SCOPED_TRACE(p.filename().string());
        Bytes bytes;
        ASSERT_EQ(ReadWholeFile(p.string(), &bytes), ReadStatus::kOk);
        auto g = ParseGroupFile(bytes, 3);
        EXPECT_EQ(g.has_value(), Valid(p));
        // A refused file has no steps to look at.
        if (!g) continue;
        for (const auto& s : g->steps) {
            if (s.kind == GroupStep::Kind::kVoice) {
                EXPECT_TRUE(IsPlainFileName(s.fileName));
            }
        }
    }
}

}  // namespace
}  // namespace harmovel::files
