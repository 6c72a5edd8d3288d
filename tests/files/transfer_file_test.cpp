// Dump and firmware files opened for a File Dump upload: refused unread when they cannot be
// sent, then read where the packets ask, from the file that was opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "files/dump_file.h"
#include "files/file_texts.h"
#include "organ_fixture.h"

namespace harmovel::files {
namespace {

using filetest::TempFolder;
namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadAt(DumpSource& source, size_t offset, size_t n) {
    std::string out(n, '?');
    EXPECT_TRUE(source.ReadAt(offset, std::span(reinterpret_cast<uint8_t*>(out.data()), n))) << source.failure();
    return out;
}

TEST(TransferFileSource, IsReadWhereAskedFromTheFileThatWasOpened) {
    TempFolder dir;
    const std::string path = dir / "organ.all";
    Write(path, "0123456789");
    ReadStatus status = ReadStatus::kCannotOpen;
    auto file = OpenTransferFile(path, &status);
    ASSERT_TRUE(file);
    EXPECT_EQ(status, ReadStatus::kOk);
    EXPECT_EQ(file->name, "organ.all");
    EXPECT_EQ(file->type, "ALL ");
    ASSERT_EQ(file->source->size(), 10u);
    EXPECT_EQ(ReadAt(*file->source, 7, 3), "789");
    EXPECT_EQ(ReadAt(*file->source, 0, 4), "0123");
    // Another file put in its place (as a save does) changes nothing for the one being sent.
    Write(dir / "other", "abcdefghij");
    fs::rename(dir / "other", path);
    EXPECT_EQ(ReadAt(*file->source, 2, 5), "23456");
}

TEST(TransferFileSource, AFileThatCannotBeSentIsRefusedUnread) {
    TempFolder dir;
    const std::string huge = dir / "huge.all";
    { std::ofstream(huge, std::ios::binary); }
    fs::resize_file(huge, kMaxTransferFileSize + 1);
    const std::string fifo = dir / "fifo.all";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        ReadStatus status;
    } cases[] = {{huge, ReadStatus::kTooLarge}, {fifo, ReadStatus::kCannotOpen}, {dir / "none.all", ReadStatus::kCannotOpen},
                 {dir.path(), ReadStatus::kCannotOpen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ReadStatus status = ReadStatus::kOk;
        EXPECT_FALSE(OpenTransferFile(c.path, &status));
        EXPECT_EQ(status, c.status);
    }
}

// What was announced is what goes out: a file that grows or shrinks while it is sent is not the
// file any more, and the next read says so.
TEST(TransferFileSource, AFileThatChangesSizeWhileSentFailsTheNextRead) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> change;
    } cases[] = {
        {"grows", [](const std::string& p) { std::ofstream(p, std::ios::binary | std::ios::app) << "more"; }},
        {"shrinks", [](const std::string& p) { fs::resize_file(p, 4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir / "update.sys";
        Write(path, "0123456789");
        auto file = OpenTransferFile(path);
        ASSERT_TRUE(file);
        EXPECT_EQ(ReadAt(*file->source, 0, 2), "01");
        c.change(path);
        uint8_t out[2] = {};
        EXPECT_FALSE(file->source->ReadAt(2, out));
        EXPECT_EQ(file->source->failure(), kFileChangedSize);
        EXPECT_EQ(file->source->size(), 10u) << "the announced length stays";
    }
}

}  // namespace
}  // namespace harmovel::files
