// export-resources writes one PNG per picture, cursor and font, readable and of the right size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "gfx/png.h"
#include "resources/picture_table.h"
#include "support/child_process.h"

namespace harmovel::resources {
namespace {

namespace fs = std::filesystem;

// Runs the export program as a child process and judges it by its exit code, its output and the
// PNG files it leaves. The fixture names a scratch directory for each test and clears it before
// and after; the tests pass paths inside it to the program, then read the files back and compare
// their sizes with the picture and cursor tables.
const std::string kProgram = HV_BIN_DIR "/export-resources";

class ExportResources : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files. The
        // directory is only named here, not created, so the first test also needs the program to
        // make both it and the "out" below it.
        dir_ = fs::temp_directory_path() / ("hv-export-" + std::to_string(getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// The pattern must take exactly one int and its result fit in 31 characters, or snprintf cuts it
// short; "%03d.png" with 7 gives "007.png".
std::string Name(const char* pattern, int number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, pattern, number);
    return buf;
}

TEST_F(ExportResources, WritesEveryPictureCursorAndFont) {
    std::string out, err;
    ASSERT_EQ(test::RunProgram(kProgram, {(dir_ / "out").string()}, &out, &err, 120000), 0) << err;
    const fs::path o = dir_ / "out";
    for (const PictureEntry& sheetEntry : PictureTable()) {
        const std::string file = Name("%03d.png", sheetEntry.number());
        SCOPED_TRACE(file);
        gfx::Surface s;
        ASSERT_TRUE(gfx::ReadPng((o / file).string(), s));
        EXPECT_EQ(s.width(), sheetEntry.width);
        EXPECT_EQ(s.height(), sheetEntry.height);
        EXPECT_NE(out.find(file), std::string::npos);  // a line per file
    }
    for (const CursorEntry& sheetEntry : CursorTable()) {
        gfx::Surface s;
        ASSERT_TRUE(gfx::ReadPng((o / Name("cursor-%03d.png", sheetEntry.number())).string(), s));
        EXPECT_EQ(s.width(), sheetEntry.width);
        EXPECT_EQ(s.height(), sheetEntry.height);
    }
    for (const char* face : {"KYL13", "Sans", "EFX812"}) {
        gfx::Surface s;
        EXPECT_TRUE(gfx::ReadPng((o / (std::string("font-") + face + ".png")).string(), s)) << face;
        EXPECT_GT(s.width(), 100);
    }
}

TEST_F(ExportResources, FailsWithoutADirectoryOrWhenItCannotWrite) {
    std::string out, err;
    EXPECT_NE(test::RunProgram(kProgram, {}, &out, &err), 0);
    // A plain file where the directory should be.
    fs::create_directories(dir_);
    const fs::path file = dir_ / "file";
    std::FILE* f = std::fopen(file.string().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // The path exists but is a file, so no picture can be written beneath it.
    EXPECT_NE(test::RunProgram(kProgram, {file.string()}, &out, &err, 120000), 0);
    EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace harmovel::resources
