// Each program's manual page and --help name exactly the options its parser knows.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/start_options.h"
#include "cli/options.h"
#include "sim/sim_options.h"

namespace harmovel {
namespace {

// The options a page's OPTIONS section describes: the first word after each .TP that is an
// option ("\-\-port" in ".BI \-\-port " dev""), with the page's escaped dashes made plain.
std::set<std::string> OptionsOfManPage(const std::string& page) {
    std::ifstream in(std::string(HV_MAN_DIR) + "/" + page);
    EXPECT_TRUE(in) << page;
    std::set<std::string> names;
    std::string line;
    bool inOptions = false, afterTp = false;
    while (std::getline(in, line)) {
        if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
        if (!inOptions) continue;
        if (afterTp) {
            std::istringstream words(line);
            std::string macro, word;
            words >> macro >> word;
            std::string plain;
            for (size_t i = 0; i < word.size(); ++i)
                if (!(word[i] == '\\' && i + 1 < word.size() && word[i + 1] == '-')) plain += word[i];
            if (plain.rfind("--", 0) == 0) names.insert(plain);
        }
        afterTp = line == ".TP";
    }
    return names;
}

// What the parser knows, with --version and --help, which every program answers before it
// parses the rest.
std::set<std::string> WithInfoOptions(const std::vector<std::string>& known) {
    std::set<std::string> names(known.begin(), known.end());
    names.insert("--version");
    names.insert("--help");
    return names;
}

TEST(ManPageOptions, EachPageNamesTheOptionsItsProgramsParserKnows) {
    EXPECT_EQ(OptionsOfManPage("harmovel-cli.1"), WithInfoOptions(cli::KnownOptions()));
    EXPECT_EQ(OptionsOfManPage("organ-sim.1"), WithInfoOptions(sim::OrganSimKnownOptions()));
    EXPECT_EQ(OptionsOfManPage("harmovel-editor.1"), WithInfoOptions(EditorKnownOptions()));
}

TEST(ManPageOptions, EachHelpNamesTheOptionsItsProgramsParserKnows) {
    const std::string cliHelp = cli::OptionsHelp(~0u & ~static_cast<unsigned>(cli::kOffline));
    // An option with a short name is listed after it: "  -o, --output FILE".
    for (const std::string& option : cli::KnownOptions())
        EXPECT_TRUE(cliHelp.find("  " + option) != std::string::npos || cliHelp.find(", " + option) != std::string::npos)
            << option;
    for (const std::string& option : sim::OrganSimKnownOptions())
        EXPECT_NE(std::string(sim::OrganSimUsage()).find(option), std::string::npos) << option;
    for (const std::string& option : EditorKnownOptions())
        EXPECT_NE(std::string(kEditorUsage).find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace harmovel
