/*
 * Exercises atomic writing and whole-file reading on real files, each test in a temporary folder
 * of its own. Results are read back through ReadWholeFile, and the folder's entries are counted so
 * that a left-over temporary file shows up as an extra one. The half-way failure is provoked with
 * a process-wide file-size limit, which has to be lifted again before later code writes files.
 */
#include "files/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "files/file_texts.h"
#include "organ_fixture.h"

namespace harmovel::files {
namespace {

using filetest::TempFolder;
namespace fs = std::filesystem;

// A failed read is reported here but does not end the test; the caller then compares whatever the
// buffer holds.
Bytes Read(const std::string& path) {
    Bytes b;
    EXPECT_EQ(ReadWholeFile(path, &b), ReadStatus::kOk) << path;
    return b;
}

void WriteRaw(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Counts direct entries of any kind, hidden files and sub-folders included.
size_t EntriesIn(const std::string& folder) {
    size_t n = 0;
    for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++n;
    return n;
}

// The zero byte would expose a writer that treats the data as a C string.
const Bytes kNew = {1, 2, 3, 0, 0xFF};

TEST(AtomicWrite, CreatesANewFileWithTheBytes) {
    TempFolder dir;
    ASSERT_TRUE(WriteFileAtomically(dir / "a.bin", kNew));
    EXPECT_EQ(Read(dir / "a.bin"), kNew);
    EXPECT_EQ(EntriesIn(dir.path()), 1u) << "no temporary file is left";
}

TEST(AtomicWrite, ReplacesAnExistingFileAndKeepsItsPermissions) {
    TempFolder dir;
    const std::string path = dir / "a.bin";
    // Being longer than kNew, the old text would leave a visible tail if it were overwritten in
    // place without truncation.
    WriteRaw(path, "old content that is longer than the new one");
    // 0640 differs from the 0600 of mkstemp and from the 0644 of a common umask, so neither
    // default can pass for kept permissions.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, kNew));
    EXPECT_EQ(Read(path), kNew);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode and keeps the permission bits with setuid,
    // setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(AtomicWrite, FailureInAMissingFolderCreatesNothingAndSaysWhy) {
    TempFolder dir;
    SaveResult r = WriteFileAtomically(dir / "missing/a.bin", kNew);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.reason.empty());
    EXPECT_EQ(EntriesIn(dir.path()), 0u);
    EXPECT_EQ(SaveFailureText(r.reason),
              std::string("File could not be saved!\n") + r.reason + ". The file on disk was left as it was.");
}

TEST(AtomicWrite, AFolderInTheWayIsLeftAlone) {
    TempFolder dir;
    fs::create_directory(dir / "taken");
    EXPECT_FALSE(WriteFileAtomically(dir / "taken", kNew));
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    // The one entry is the folder "taken" itself.
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

// A write that fails half-way (the disk is full, a quota is hit) must leave the old file whole.
TEST(AtomicWrite, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    TempFolder dir;
    const std::string path = dir / "organ.kyl";
    const std::string old = "the configuration saved yesterday";
    WriteRaw(path, old);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    // The file-size limit makes the kernel refuse the write past 1 KiB, as a full disk would.
    Bytes big(64 * 1024, 0x42);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error the code under test can handle.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering the soft limit alone matters: an unprivileged process cannot raise a hard limit
    // again, so the restore below would fail.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveResult r = WriteFileAtomically(path, big);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(r);
    EXPECT_FALSE(r.reason.empty());
    Bytes now = Read(path);
    EXPECT_EQ(std::string(now.begin(), now.end()), old);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // A rename over the path would bring in another inode, even if the content were equal.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the old file itself is still in place";
    EXPECT_EQ(EntriesIn(dir.path()), 1u) << "the half-written temporary file is gone";
}

TEST(ReadWholeFile, MissingAndOversizedFilesAreRefusedUnchangedOutput) {
    TempFolder dir;
    // The 9 is a marker: a refused read that cleared or filled the buffer would change it.
    Bytes out = {9};
    EXPECT_EQ(ReadWholeFile(dir / "none", &out), ReadStatus::kCannotOpen);
    WriteRaw(dir / "ten", "0123456789");
    // The limit is inclusive: ten bytes are too many for 9 and accepted for 10.
    EXPECT_EQ(ReadWholeFile(dir / "ten", &out, 9), ReadStatus::kTooLarge);
    EXPECT_EQ(out, Bytes{9});
    EXPECT_EQ(ReadWholeFile(dir / "ten", &out, 10), ReadStatus::kOk);
    EXPECT_EQ(out.size(), 10u);
    WriteRaw(dir / "empty", "");
    // An empty file is a success, and the ten bytes left from the previous read must be gone.
    EXPECT_EQ(ReadWholeFile(dir / "empty", &out), ReadStatus::kOk);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace harmovel::files
