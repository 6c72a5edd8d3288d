// The editor's command line: options for this run, one configuration file, and the version
// its --version shares with the About panel.
#include "app/start_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resources/program_info.h"
#include "views/about_panel.h"

namespace harmovel {
namespace {

namespace fs = std::filesystem;

// The list is taken by value so the program's name can go in front: ParseStartOptions gets the
// shape main gets, with its own name at index 0 and the count including it.
bool Parse(std::vector<const char*> args, StartOptions& o, std::string& error) {
    args.insert(args.begin(), "harmovel-editor");
    return ParseStartOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(StartOptions, RunOptionsAndAConfigurationFile) {
    // One StartOptions serves every parse in this test, so the later checks also show that a
    // successful parse starts afresh: demo, set here, must be false again once a file alone is
    // parsed.
    StartOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--demo", "--port", "/dev/ttyUSB0", "--screenshot", "shot.png"}, o, error))
        << error;
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.port, "/dev/ttyUSB0");
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_TRUE(o.OneShot());
    EXPECT_EQ(o.configuration, "");

    // A file manager hands over the file alone; it is kept as an absolute path.
    ASSERT_TRUE(Parse({"organs/St Mary.kyl"}, o, error)) << error;
    // The relative name is joined to the working directory, and its blank is kept because the
    // whole name is one argument.
    EXPECT_EQ(o.configuration, (fs::current_path() / "organs" / "St Mary.kyl").string());
    EXPECT_FALSE(o.demo);
    EXPECT_FALSE(o.OneShot()) << "opening a file is an ordinary start";

    // The ".." takes "a" away, so /tmp/a/../b.kyl is kept as /tmp/b.kyl. The option after the file
    // still counts.
    ASSERT_TRUE(Parse({"/tmp/a/../b.kyl", "--demo"}, o, error)) << error;
    EXPECT_EQ(o.configuration, "/tmp/b.kyl");
    // After "--" a name that looks like an option is a file.
    ASSERT_TRUE(Parse({"--no-splash", "--demo"}, o, error)) << error;
    EXPECT_TRUE(o.noSplash);
    ASSERT_TRUE(Parse({"--demo"}, o, error)) << error;
    EXPECT_FALSE(o.noSplash) << "the splash shows unless the run asks otherwise";

    // The "--" itself is dropped and the word after it becomes the file, so demo stays false. Only
    // the last path component is compared, since the stored path is absolute and starts with the
    // working directory.
    ASSERT_TRUE(Parse({"--", "--demo"}, o, error)) << error;
    EXPECT_FALSE(o.demo);
    EXPECT_EQ(fs::path(o.configuration).filename(), "--demo");
}

TEST(StartOptions, WrongArgumentsAreRefusedWithAReason) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    // The reasons are compared whole, so rewording one in the parser means changing it here. An
    // empty device counts as a missing one, while an empty operand has a reason of its own.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"--demo=1"}, "unknown option \"--demo=1\""},
        {{"--view"}, "--view needs a view (param, lp, stops or setup)"},
        {{"--port"}, "--port needs a device"},
        {{"--port", ""}, "--port needs a device"},
        {{"--screenshot"}, "--screenshot needs a file name"},
        {{"a.kyl", "b.kyl"}, "only one configuration file can be opened"},
        {{""}, "an empty file name"},
    };
    for (const Case& c : cases) {
        StartOptions o;
        // A marker set before the parse: a parser that wrote into its result as it went would
        // leave "" here for the empty --port.
        o.port = "untouched";
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(o.port, "untouched") << "nothing taken from a refused line";
    }
}

TEST(StartOptions, HelpNamesEveryOption) {
    for (const char* option : {"--demo", "--port", "--screenshot", "--no-splash", "--version", "--help", "FILE.kyl"})
        EXPECT_NE(std::string(kEditorUsage).find(option), std::string::npos) << option;
}

// The About panel and every program's --version show the same version texts.
TEST(EditorVersion, IsTheOneTheAboutPanelShows) {
    // The version is whatever follows the last blank, in this text and in the --version line.
    const std::string release = CAboutPanel::ReleaseText();
    const std::string line = resources::VersionLine("harmovel-editor");
    const std::string version = release.substr(release.rfind(' ') + 1);
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(line.substr(line.rfind(' ') + 1), version);
    // The description is what stands between the first "(" and the first ")", so one with
    // parentheses of its own would be cut short here.
    const size_t open = line.find('('), close = line.find(')');
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos);
    const std::string description = line.substr(open + 1, close - open - 1);
    // With position 0, rfind tests only the start: the credits must open with the description, two
    // blanks, "v" and the version.
    EXPECT_EQ(CAboutPanel::CreditsText().rfind(description + "  v" + version, 0), 0u);
}

}  // namespace
}  // namespace harmovel
