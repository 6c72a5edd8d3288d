/*
 * Checks which files count as voices, area dumps or raw firmware, and that their bytes pass
 * through disk unchanged. Most decisions rest on the name through FileTypeOf or DumpAreaOfPath;
 * IsSysExSequence looks at the content instead. The load and save tests use real files in a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "files/dump_file.h"
#include "files/file_names.h"
#include "files/voice_file.h"
#include "organ_fixture.h"

namespace harmovel::files {
namespace {

// The transfer type is the three upper-cased letters followed by the stop number as a raw
// character, so stop 66 gives "PEDB". 127 still fits; 128 and -1 give no value.
TEST(VoiceFile, ManualAndPedalTypesInAnyCaseTravelWithTheirStop) {
    EXPECT_TRUE(IsVoiceFileType(FileTypeOf("Flute.key")));
    EXPECT_TRUE(IsVoiceFileType(FileTypeOf("BOMBARDE.PED")));
    // Its type is "KEYS": the fourth character has to be the padding space.
    EXPECT_FALSE(IsVoiceFileType(FileTypeOf("x.keys")));
    EXPECT_FALSE(IsVoiceFileType(FileTypeOf("x.txt")));
    EXPECT_EQ(VoiceTransferType("KEY ", 5), std::string("KEY\x05"));
    EXPECT_EQ(VoiceTransferType("ped ", 66), std::string("PEDB"));
    EXPECT_EQ(VoiceTransferType("KEY ", 127), std::string("KEY\x7F"));
    EXPECT_FALSE(VoiceTransferType("KEY ", 128));
    EXPECT_FALSE(VoiceTransferType("KEY ", -1));
}

// Case is ignored and the last point of the name decides, so "dir.all/x.Mem" is a memory dump. The
// bare name "all" has no extension and so no area, although a type taken from it would read "ALL
// ".
TEST(DumpFile, TheAreaFollowsTheExtension) {
    struct Case {
        const char* path;
        std::optional<DumpArea> area;
    } cases[] = {{"x.all", DumpArea::kAll},    {"x.SET", DumpArea::kSetup}, {"dir.all/x.Mem", DumpArea::kMemory},
                 {"organ.txt", std::nullopt}, {"x.alll", std::nullopt},    {"all", std::nullopt},
                 {"x.set.bak", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(DumpAreaOfPath(c.path), c.area) << c.path;
    EXPECT_STREQ(InfoOf(DumpArea::kMemory).word, "MEMORY");
    EXPECT_STREQ(InfoOf(DumpArea::kSetup).type, "SET ");
    EXPECT_STREQ(InfoOf(DumpArea::kSetup).word, "SETUP");
    EXPECT_STREQ(InfoOf(DumpArea::kAll).extension, "all");
    EXPECT_EQ(InfoOf(DumpArea::kMemory).filterIndex, 3);
}

// Accepted are one or more messages back to back: F0, at least one data byte below 80 hex, F7.
// Real-time bytes such as F8 are refused too, although MIDI allows them inside a message on the
// wire.
TEST(DumpFile, OnlyWholeSysExMessagesMakeARawFirmwareFile) {
    using B = std::vector<uint8_t>;
    struct Case {
        const char* what;
        B bytes;
        bool ok;
    } cases[] = {
        {"one message", {0xF0, 0x01, 0x02, 0xF7}, true},
        {"two messages", {0xF0, 0x7D, 0x00, 0xF7, 0xF0, 0x7E, 0x7F, 0xF7}, true},
        {"empty file", {}, false},
        {"empty message", {0xF0, 0xF7}, false},
        {"data before the first", {0x00, 0xF0, 0x01, 0xF7}, false},
        {"cut before its end", {0xF0, 0x01, 0x02}, false},
        {"status byte inside", {0xF0, 0x01, 0x90, 0x02, 0xF7}, false},
        {"real-time byte inside", {0xF0, 0x01, 0xF8, 0xF7}, false},
        {"new message inside", {0xF0, 0x01, 0xF0, 0x02, 0xF7}, false},
        {"stray end", {0xF0, 0x01, 0xF7, 0xF7}, false},
        {"a note between", {0xF0, 0x01, 0xF7, 0x90, 0x3C, 0x40, 0xF0, 0x01, 0xF7}, false},
        {"text file", {'h', 'e', 'l', 'l', 'o', '\n'}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSysExSequence(c.bytes), c.ok) << c.what;
    EXPECT_TRUE(IsRawFirmwareType(FileTypeOf("update.SYX")));
    EXPECT_FALSE(IsRawFirmwareType(FileTypeOf("update.sys")));
}

TEST(DumpFile, ATransferFileKnowsItsNameTypeAndBytes) {
    filetest::TempFolder dir;
    // The explicit length is needed because the first byte is zero, which would otherwise end the
    // string at once. The stream is a temporary, so the file is closed before it is loaded.
    std::ofstream(dir / "update.Sys", std::ios::binary) << std::string("\x00\x01\xFF", 3);
    auto f = LoadTransferFile(dir / "update.Sys");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->name, "update.Sys");
    // The type is upper-cased while the name keeps its spelling.
    EXPECT_EQ(f->type, "SYS ");
    EXPECT_EQ(f->data, (Bytes{0x00, 0x01, 0xFF}));
    EXPECT_FALSE(LoadTransferFile(dir / "missing.sys"));
}

TEST(DumpFile, ADownloadedDumpIsWrittenExactly) {
    filetest::TempFolder dir;
    Bytes dump(5000);
    // Since 7 is odd, the pattern runs through all 256 byte values before it repeats, zero and
    // line-end bytes included.
    for (size_t i = 0; i < dump.size(); ++i) dump[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(SaveDumpFile(dir / "x.mem", dump));
    Bytes back;
    ASSERT_EQ(ReadWholeFile(dir / "x.mem", &back), ReadStatus::kOk);
    EXPECT_EQ(back, dump);
    // Missing folders are not created; the save fails.
    EXPECT_FALSE(SaveDumpFile(dir / "no/such/folder/x.mem", dump));
}

}  // namespace
}  // namespace harmovel::files
