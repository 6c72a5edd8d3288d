// --version and --help are answered alike by every program, from the one version block.
#include "resources/program_info.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resources/version_texts.h"

namespace harmovel::resources {
namespace {

TEST(ProgramInfo, TheVersionLineNamesTheProgramTheDescriptionAndTheVersion) {
    const std::string line = VersionLine("organ-sim");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The space in the pattern shows that the name ends there.
    EXPECT_EQ(line.rfind("organ-sim ", 0), 0u) << line;
    EXPECT_NE(line.find(std::string(version::kFileDescription)), std::string::npos);
    const std::string tail = " " + std::string(version::kFileVersion);
    // This must stop the test when the line is too short, because the unsigned subtraction below
    // would wrap to a huge position.
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << "ends with the version";
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(ProgramInfo, VersionAndHelpAreAnsweredWhereverTheyStand) {
    struct Case {
        std::vector<const char*> args;  // after the program name
        // No value means the options are left to the program: nothing is printed and no exit code
        // comes back.
        std::optional<std::string> printed;
    };
    const std::string version = VersionLine("prog") + "\n";
    const Case cases[] = {
        {{"--version"}, version},
        {{"describe", "--port", "demo", "--version"}, version},
        {{"--help"}, "USAGE\n"},
        {{"-h"}, "USAGE\n"},
        {{"--help", "--version"}, version},  // the version wins
        {{"describe", "--port", "demo"}, std::nullopt},
        {{}, std::nullopt},
        {{"--", "--version"}, std::nullopt},  // a file of that name, after the options
        {{"--versions"}, std::nullopt},       // not the option: the program refuses it itself
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"prog"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Laid out as main() receives it, with a closing null that argc leaves out: "prog" and two
        // arguments make argc 3.
        argv.push_back(nullptr);
        // Capture covers only the call, and its text is collected before the checks run, so each
        // case sees its own output alone.
        testing::internal::CaptureStdout();
        const std::optional<int> code =
            AnswerInfoOptions(static_cast<int>(argv.size() - 1), argv.data(), "prog", "USAGE\n");
        const std::string out = testing::internal::GetCapturedStdout();
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
        EXPECT_EQ(code.has_value(), c.printed.has_value());
        if (code) {
            EXPECT_EQ(*code, 0);
        }
        EXPECT_EQ(out, c.printed.value_or(""));
    }
}

}  // namespace
}  // namespace harmovel::resources
