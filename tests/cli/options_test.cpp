// The options every harmovel-cli subcommand shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"

namespace harmovel::cli {
namespace {

// One command line with the set of options its command takes, as bits joined with "|". For a
// refused line, errorPart need only occur somewhere in the message.
struct Case {
    std::vector<std::string> args;
    unsigned takes;
    bool ok;
    const char* errorPart;   // for the refused ones
};

// A refusal has two forms: an option no command has is "unknown", while one that exists but has no
// bit in the set is "not taken". The rows keep the two apart, so that a user learns whether the
// word or the command is wrong.
TEST(CliOptions, RefusesWhatNoCommandCouldUse) {
    // The port, time-out and manufacturer need no bit: they are open to a command unless kOffline
    // shuts them out, and the port must be given unless kOffline or kPortOptional is set. Numbers
    // must be good to their last character, so "2s" and "7G" fail. A time-out of 0 fails as 3601
    // does, and "nan" is no number of seconds. The manufacturer is read as hexadecimal, where 80
    // is just past the highest seven-bit value, 7F. Stops are decimal, so 0 passes, and 128 and
    // "0x10" do not.
    const Case cases[] = {
        {{}, 0, false, "--port DEVICE is required"},
        {{"--port"}, 0, false, "--port needs a device"},
        {{"--port", "demo", "--timeout", "0"}, 0, false, "bad time-out \"0\""},
        {{"--port", "demo", "--timeout", "-1"}, 0, false, "bad time-out"},
        {{"--port", "demo", "--timeout", "3601"}, 0, false, "bad time-out"},
        {{"--port", "demo", "--timeout", "2s"}, 0, false, "bad time-out \"2s\""},
        {{"--port", "demo", "--timeout", ""}, 0, false, "bad time-out"},
        {{"--port", "demo", "--timeout", "nan"}, 0, false, "bad time-out"},
        {{"--port", "demo", "--manufacturer", "80"}, 0, false, "bad manufacturer ID \"80\""},
        {{"--port", "demo", "--manufacturer", "7G"}, 0, false, "bad manufacturer ID"},
        {{"--port", "demo", "--manufacturer", ""}, 0, false, "bad manufacturer ID"},
        {{"--port", "demo", "--json"}, kTakesYes, false, "does not take --json"},
        {{"--port", "demo", "--yes"}, kTakesJson, false, "does not take --yes"},
        {{"--port", "demo", "--force"}, kTakesJson | kTakesYes, false, "does not take --force"},
        {{"--port", "demo", "--wibble"}, kTakesJson | kTakesYes, false, "unknown option \"--wibble\""},
        // A switch takes no value: "--yes=false" must not stand for --yes.
        {{"--port", "demo", "--yes=false"}, kTakesYes, false, "unknown option \"--yes=false\""},
        {{"--port", "demo", "--yes=true"}, kTakesYes, false, "unknown option \"--yes=true\""},
        {{"--port", "demo", "--force"}, kTakesForce, true, ""},
        {{"--port", "demo", "--encoding", "utf-8"}, kTakesForce, false, "does not take --encoding"},
        {{"--port", "demo", "--encoding"}, kTakesEncoding, false, "--encoding needs an encoding"},
        {{"--port", "demo", "--encoding", "UTF-8"}, kTakesEncoding, false, "bad encoding \"UTF-8\" (latin-1 or utf-8)"},
        {{"--port", "demo", "--timeout", "3601"}, 0, false, "(seconds, 0 < t \u2264 3600)"},
        {{"--port", "demo"}, 0, true, ""},
        {{"--json", "--port", "demo", "--yes"}, kTakesJson | kTakesYes, true, ""},
        // import-voice: a required stop number.
        {{"--port", "demo", "v.key"}, kTakesStop, false, "--stop N is required"},
        {{"--port", "demo", "--stop"}, kTakesStop, false, "--stop needs a stop number"},
        {{"--port", "demo", "--stop", "128"}, kTakesStop, false, "bad stop number \"128\" (0 to 127)"},
        {{"--port", "demo", "--stop", "-1"}, kTakesStop, false, "bad stop number"},
        {{"--port", "demo", "--stop", "0x10"}, kTakesStop, false, "bad stop number"},
        {{"--port", "demo", "--stop", "12"}, 0, false, "does not take --stop"},
        {{"--port", "demo", "--stop", "0"}, kTakesStop, true, ""},
        // restore's choices belong to restore.
        {{"--port", "demo", "--reset-curves"}, kTakesYes, false, "does not take --reset-curves"},
        {{"--port", "demo", "--other-organ"}, kTakesJson, false, "does not take --other-organ"},
        {{"--port", "demo", "--yes", "--reset-curves", "--other-organ"}, kTakesYes | kTakesRestoreChoices, true, ""},
        // show reads a file only; export may read a file instead of the organ.
        {{"organ.kyl", "--port", "demo"}, kOffline, false, "does not take --port"},
        {{"organ.kyl", "--timeout", "3"}, kOffline, false, "does not take --timeout"},
        {{"organ.kyl", "--manufacturer", "7D"}, kOffline, false, "does not take --manufacturer"},
        {{"organ.kyl"}, kOffline | kTakesJson, true, ""},
        {{"organ.kyl", "out.txt"}, kPortOptional, true, ""},
        {{"--port", "demo", "out.txt"}, kPortOptional, true, ""},
        // report: the page it writes is required, by its short name or its long one.
        {{"organ.kyl"}, kPortOptional | kTakesOutput, false, "-o FILE is required"},
        {{"organ.kyl", "-o"}, kPortOptional | kTakesOutput, false, "--output needs a file name"},
        {{"organ.kyl", "-o", "r.html"}, kPortOptional, false, "does not take --output"},
        {{"organ.kyl", "--output", "r.html"}, kTakesJson, false, "does not take --output"},
        {{"organ.kyl", "-o", "r.html"}, kPortOptional | kTakesOutput, true, ""},
        {{"organ.kyl", "--output=r.html"}, kPortOptional | kTakesOutput, true, ""},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so no value or message is carried over from the row before.
        CommonOptions o;
        std::string error;
        const bool ok = ParseCommonOptions(c.args, c.takes, o, error);
        // The line is joined up again only to show which row failed.
        std::string args;
        for (const auto& a : c.args) args += a + " ";
        EXPECT_EQ(ok, c.ok) << args << ": " << error;
        // Accepted rows have no reason to compare, so their error text is left unchecked.
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << args << ": " << error;
        }
    }
}

TEST(CliOptions, KeepsValuesAndOperandsInOrder) {
    CommonOptions o;
    std::string error;
    // Operands and options are mixed on purpose: file names may stand before, between and after
    // options, and a lone "-" is an operand although it begins with a dash.
    ASSERT_TRUE(ParseCommonOptions({"one.kyl", "--port", "/dev/ttyUSB0", "--timeout", "2.5", "--manufacturer",
                                    "3a", "--json", "two", "-"},
                                   kTakesJson, o, error))
        << error;
    EXPECT_EQ(o.port, "/dev/ttyUSB0");
    EXPECT_DOUBLE_EQ(o.timeout, 2.5);
    // A value may follow an equals sign as well.
    CommonOptions joined;
    // Parsed into a second result, because the checks further down still read the first one. A set
    // of 0 is enough here, as --port and --timeout need no bit.
    ASSERT_TRUE(ParseCommonOptions({"--port=demo", "--timeout=3"}, 0, joined, error)) << error;
    EXPECT_EQ(joined.port, "demo");
    EXPECT_DOUBLE_EQ(joined.timeout, 3.0);
    // Two hexadecimal digits in either case: "3a" gives 0x3A, which is 58, not a decimal number.
    EXPECT_EQ(o.manufacturer, 0x3A);
    EXPECT_TRUE(o.json);
    // The command does not take --yes and the line does not give it, so it keeps its default.
    EXPECT_FALSE(o.yes);
    // "-" stands for standard input or output in file operands.
    EXPECT_EQ(o.operands, (std::vector<std::string>{"one.kyl", "two", "-"}));
}

// Both names fill the same field, so a later -o replaces an earlier --output. The error messages
// use the long name whichever was typed.
TEST(CliOptions, TheOutputIsTheLastOneGivenByEitherName) {
    CommonOptions o;
    std::string error;
    // No port is given, which kPortOptional allows. The file name after -o is its value, so
    // organ.kyl is left as the one operand.
    ASSERT_TRUE(ParseCommonOptions({"-o", "a.html", "organ.kyl"}, kPortOptional | kTakesOutput, o, error)) << error;
    EXPECT_EQ(o.output, "a.html");
    EXPECT_EQ(o.operands, (std::vector<std::string>{"organ.kyl"}));
    ASSERT_TRUE(ParseCommonOptions({"--output", "a.html", "-o", "b.html", "--port", "demo"},
                                   kPortOptional | kTakesOutput, o, error))
        << error;
    // Of a.html and b.html the later one stays, though they came under different names.
    EXPECT_EQ(o.output, "b.html");
    // The same result object held organ.kyl after the first parse, so an empty list shows that
    // operands are replaced by a new parse, not added to.
    EXPECT_TRUE(o.operands.empty());
    // Required where it is taken: part of the command's synopsis, and its help names both names.
    EXPECT_EQ(OptionsSynopsis(kTakesOutput | kTakesForce), "[--force]");
    // Unlike the synopsis, the help does list the required output. The short name comes first,
    // after two blanks, which is the layout the manual page test searches as well.
    EXPECT_NE(OptionsHelp(kTakesOutput).find("  -o, --output FILE"), std::string::npos);
}

// kTakesRestoreChoices admits both options together, but each sets a flag of its own: giving one
// must never switch the other on.
TEST(CliOptions, RestoreChoicesAreOffUnlessGiven) {
    CommonOptions o;
    std::string error;
    // The command takes the choices here but the line names neither, so being allowed is not
    // enough to set them.
    ASSERT_TRUE(ParseCommonOptions({"--port", "demo", "f.kyl"}, kTakesYes | kTakesRestoreChoices, o, error));
    EXPECT_FALSE(o.resetCurves);
    EXPECT_FALSE(o.otherOrgan);
    // --reset-curves alone: otherOrgan must stay false.
    ASSERT_TRUE(ParseCommonOptions({"--port", "demo", "--reset-curves"}, kTakesRestoreChoices, o, error));
    EXPECT_TRUE(o.resetCurves);
    EXPECT_FALSE(o.otherOrgan);
    ASSERT_TRUE(ParseCommonOptions({"--other-organ", "--port", "demo"}, kTakesRestoreChoices, o, error));
    EXPECT_TRUE(o.otherOrgan);
    // The synopsis puts each optional switch in brackets, in a fixed order with one blank between
    // them.
    EXPECT_EQ(OptionsSynopsis(kTakesYes | kTakesRestoreChoices), "[--yes] [--reset-curves] [--other-organ]");
}

TEST(CliOptions, DefaultsAndHelp) {
    CommonOptions o;
    std::string error;
    ASSERT_TRUE(ParseCommonOptions({"--port", "demo"}, 0, o, error));
    // Without --timeout the time-out is the shared constant, so changing the default does not
    // break this check.
    EXPECT_DOUBLE_EQ(o.timeout, kDefaultTimeoutSeconds);
    // The default manufacturer, by contrast, is written out: a change to it has to be made here
    // too.
    EXPECT_EQ(o.manufacturer, 0x7D);
    // The help lists only the optional options the command takes.
    EXPECT_EQ(OptionsHelp(0).find("--json"), std::string::npos);
    EXPECT_NE(OptionsHelp(kTakesJson).find("--json"), std::string::npos);
    // The organ options are in the help even for a set of 0. They come first, so cutting the
    // length of OptionsHelp(0) off a longer help leaves just the command's own options, which is
    // all that kOffline may list.
    EXPECT_NE(OptionsHelp(0).find("--timeout SECONDS"), std::string::npos);
    EXPECT_EQ(OptionsSynopsis(kTakesJson | kTakesYes), "[--json] [--yes]");
    // With nothing optional to show, the synopsis is empty, without stray brackets or blanks.
    EXPECT_EQ(OptionsSynopsis(0), "");
    // --stop is required where it is taken: part of the command's own synopsis, not optional.
    EXPECT_EQ(OptionsSynopsis(kTakesStop | kTakesYes), "[--yes]");
    // The stop number is left out of the synopsis above, but the help must still explain it.
    EXPECT_NE(OptionsHelp(kTakesStop).find("--stop N"), std::string::npos);
    // A command that only reads a file lists no organ options.
    EXPECT_EQ(OptionsHelp(kOffline | kTakesJson), OptionsHelp(kTakesJson).substr(OptionsHelp(0).size()));
}

}  // namespace
}  // namespace harmovel::cli
