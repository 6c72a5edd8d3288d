// The manual pages render without a warning, and the command-line tool's page covers every
// command, the exit codes and the examples a technician looks for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace harmovel::test {
namespace {

namespace fs = std::filesystem;
const fs::path kPages = fs::path(HV_SOURCE_DIR) / "doc" / "man";

// The page as man shows it on an 80-column terminal, with groff's warnings on standard error.
int Render(const fs::path& page, std::string* text, std::string* warnings) {
    return RunProgram("/usr/bin/env",
                      {"LC_ALL=C.UTF-8", "MANWIDTH=80", "MAN_KEEP_FORMATTING=", "man", "-l",
                       "--warnings=w", page.string()},
                      text, warnings);
}

TEST(ManPages, EachProgramHasAPageThatRendersWithoutWarnings) {
    if (!fs::exists("/usr/bin/man")) GTEST_FAIL() << "man (man-db) is installed by ./test";
    {
        // The warnings do reach us: a page with an unknown request has one.
        const fs::path bad = fs::temp_directory_path() / ("hv-bad-page-" + std::to_string(::getpid()) + ".1");
        { std::ofstream(bad) << ".TH BAD 1\n.SH NAME\nbad \\- a page\n.NOSUCHMACRO\n"; }
        std::string text, warnings;
        Render(bad, &text, &warnings);
        fs::remove(bad);
        EXPECT_NE(warnings.find("NOSUCHMACRO"), std::string::npos) << warnings;
    }
    for (const char* program : {"harmovel-editor", "harmovel-cli", "organ-sim"}) {
        SCOPED_TRACE(program);
        const fs::path page = kPages / (std::string(program) + ".1");
        ASSERT_TRUE(fs::exists(page));
        std::string text, warnings;
        EXPECT_EQ(Render(page, &text, &warnings), 0) << warnings;
        EXPECT_EQ(warnings, "");
        for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                                    "EXAMPLES", "SEE ALSO"})
            EXPECT_NE(text.find("\n" + std::string(section) + "\n"), std::string::npos) << section;
        EXPECT_NE(text.find(std::string(program) + " -"), std::string::npos) << "the NAME line";
        EXPECT_NE(text.find("--version"), std::string::npos);
        EXPECT_NE(text.find("--help"), std::string::npos);
    }
}

TEST(ManPages, TheCommandLineToolsPageCoversItsCommandsExitCodesAndExamples) {
    std::string text, warnings;
    ASSERT_EQ(Render(kPages / "harmovel-cli.1", &text, &warnings), 0) << warnings;
    // Each command with its synopsis.
    const std::vector<std::string> synopses = {
        "harmovel-cli describe --port dev",
        "harmovel-cli save --port dev file.kyl",
        "harmovel-cli show file.kyl [--json]",
        "harmovel-cli export (file.kyl | --port dev) out.txt",
        "harmovel-cli restore --port dev file.kyl --yes",
        "harmovel-cli download --port dev file.all|.set|.mem",
        "harmovel-cli upload --port dev file.all|.set|.mem --yes",
        "harmovel-cli firmware --port dev file --yes",
        "harmovel-cli import-voice --port dev --stop n file.key|.ped --yes",
        "harmovel-cli group --port dev file.grp --yes",
    };
    for (const std::string& s : synopses) EXPECT_NE(text.find(s), std::string::npos) << s;
    for (const char* option : {"--manufacturer hex", "--timeout seconds", "--json", "--yes", "demo"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
    // Exit codes 0 to 6, each with its meaning on the lines after it.
    const size_t exits = text.find("\nEXIT STATUS\n");
    ASSERT_NE(exits, std::string::npos);
    const std::string status = text.substr(exits, text.find("\nSERIAL ACCESS\n") - exits);
    for (const char* code : {"0", "1", "2", "3", "4", "5", "6"})
        EXPECT_TRUE(std::regex_search(status, std::regex(std::string("\n +") + code + " +[A-Z]")))
            << code;
    // Back up, restore, compare.
    const std::string examples = text.substr(text.find("\nEXAMPLES\n"));
    for (const char* line : {"harmovel-cli save --port", "harmovel-cli restore --port",
                             "harmovel-cli export --port", "diff "})
        EXPECT_NE(examples.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace harmovel::test
