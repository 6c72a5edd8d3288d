#pragma once
// The corpus files of one fuzz target, tests/corpus/NAME/: inputs that once broke something or
// show a case worth keeping, each with the outcome it must have.
//   FILE.hex   hexadecimal bytes, M for the organ's manufacturer byte; '#' starts a comment to
//              the end of the line, and comment lines "# expect: ..." give the outcome, one
//              line each.
//   any other  its bytes as they are; the outcome is in FILE.expect beside it.
// README files and *.expect files are not inputs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace harmovel::test {

struct CorpusFile {
    std::filesystem::path path;
    std::vector<uint8_t> bytes;
    std::string expected;  // lines joined by '\n'; empty when none is written yet
    std::string error;     // what is wrong with the file itself (a bad hex token)
};

// Sorted by file name; empty for a missing folder.
std::vector<CorpusFile> ReadCorpus(const std::filesystem::path& dir);

// Writes `outcome` as the file's expectation: the "# expect:" lines of a hex file (in place of
// the old ones, else before its first byte), or FILE.expect.
bool WriteExpected(const CorpusFile& file, const std::string& outcome);

}  // namespace harmovel::test
