// harmovel-cli describe against organ-sim over a real pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/served_organ.h"

namespace harmovel::test {
namespace {

// HV_BIN_DIR must be defined by the build as a string literal, since it is joined to the file name
// at compile time.
const std::string kCli = HV_BIN_DIR "/harmovel-cli";

// Runs the command with "describe" put in front of the arguments and returns its exit code.
// Standard output and standard error come back separately, so tests can check that a failure
// prints nothing on the first. boundMs limits the whole run in milliseconds, apart from the
// command's own --timeout.
int Describe(const std::vector<std::string>& args, std::string* out, std::string* err,
             int boundMs = ChildProcess::kBoundMs) {
    std::vector<std::string> all{"describe"};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(kCli, all, out, err, boundMs);
}

TEST(CliDescribe, PrintsTheLinkedOrganAsJson) {
    ServedOrgan organ({"--model", "6200", "--seed", "7"});
    ASSERT_TRUE(organ.started) << organ.sim.err();
    std::string out, err;
    ASSERT_EQ(Describe({"--port", organ.device, "--json"}, &out, &err), 0) << err;
    // Most entries are just keys, because their values may vary. The fixed ones are layout index 0
    // and an upper key range of 101. Searching for fragments leaves the order of the keys open.
    for (const char* key : {"\"model\":", "\"version\":", "\"releaseText\":", "\"notepad\":", "\"layoutIndex\":0",
                            "\"layoutId\":", "\"machineId\":", "\"code\":[", "\"sections\":[", "\"voiceCount\":",
                            "\"voices\":[", "\"voiceIdHigh\":", "\"stopNumber\":", "\"keyRangeUp\":101",
                            "\"voiceMenu\":[{\"title\":", "\"setup\":{\"reverbType\":"})
        EXPECT_NE(out.find(key), std::string::npos) << key;
    // Layout 0 names four sections.
    for (const char* name : {"\"name\":\"Pedal\"", "\"name\":\"Swell\"", "\"name\":\"Great\"", "\"name\":\"Choir\""})
        EXPECT_NE(out.find(name), std::string::npos) << name;
    EXPECT_EQ(out.back(), '\n');
}

TEST(CliDescribe, PrintsTextWithLatin1NamesAsUtf8) {
    // This model reports layout 3, where the 6200 used above reports layout 0.
    ServedOrgan organ({"--model", "6100", "--paced"});
    ASSERT_TRUE(organ.started) << organ.sim.err();
    std::string out, err;
    ASSERT_EQ(Describe({"--port", organ.device}, &out, &err), 0) << err;
    EXPECT_NE(out.find("Layout      3"), std::string::npos);
    EXPECT_NE(out.find("Section 1: Pedal"), std::string::npos);
    EXPECT_NE(out.find("Voice menu"), std::string::npos);
    EXPECT_NE(out.find("Reverberation Type:"), std::string::npos);
    // Names with characters above 7F come out as UTF-8 (two-byte sequences start with C2 or C3).
    EXPECT_TRUE(out.find('\xC3') != std::string::npos || out.find('\xC2') != std::string::npos);
}

TEST(CliDescribe, Failures) {
    std::string out, err;
    {
        ServedOrgan organ({"--model", "6C00"});
        ASSERT_TRUE(organ.started);
        // Exit code 3 sets an unsupported model apart from 2, where the organ could not be reached
        // or did not finish. The model code is part of the message, so the user can tell which
        // organ answered.
        EXPECT_EQ(Describe({"--port", organ.device, "--timeout", "5"}, &out, &err), 3);
        EXPECT_NE(err.find("This organ model is not supported."), std::string::npos) << err;
        EXPECT_NE(err.find("(the organ's model code is 6C00)"), std::string::npos) << err;
        // Exactly one newline means that the whole complaint stays on one line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(out.empty());
    }
    {
        ServedOrgan organ({"--model", "6200", "--fault", "silent"});
        ASSERT_TRUE(organ.started);
        // This organ never answers, while the one in the next block starts and then falls quiet.
        // Both exit with 2, and only the message tells the user which of the two happened.
        EXPECT_EQ(Describe({"--port", organ.device, "--timeout", "0.5"}, &out, &err), 2);
        EXPECT_NE(err.find("no answer from the organ on " + organ.device), std::string::npos) << err;
    }
    {
        ServedOrgan organ({"--model", "6200", "--fault", "cut=900"});
        ASSERT_TRUE(organ.started);
        EXPECT_EQ(Describe({"--port", organ.device, "--timeout", "0.5"}, &out, &err), 2);
        EXPECT_NE(err.find("stopped answering"), std::string::npos) << err;
    }
    {
        ServedOrgan organ({"--model", "6200", "--manufacturer", "33"});
        ASSERT_TRUE(organ.started);
        // The simulator and the command are given the same manufacturer number, and the
        // description then succeeds.
        EXPECT_EQ(Describe({"--port", organ.device, "--manufacturer", "33"}, &out, &err), 0) << err;
    }
    EXPECT_EQ(Describe({"--port", "/dev/no-such-organ"}, &out, &err), 2);
    EXPECT_NE(err.find("cannot open /dev/no-such-organ: No such file or directory"), std::string::npos) << err;
    // A file that is no serial device: the system's words once.
    EXPECT_EQ(Describe({"--port", "/dev/null"}, &out, &err), 2);
    // The whole of standard error is compared, since a search for a fragment would not notice the
    // reason printed twice.
    EXPECT_EQ(err, "harmovel-cli: cannot open /dev/null: Inappropriate ioctl for device\n");
    // A bad argument gives 1 and not 2, even though the demo port itself is valid.
    EXPECT_EQ(Describe({"--port", "demo", "--manufacturer", "80"}, &out, &err), 1);
    EXPECT_EQ(Describe({}, &out, &err), 1);
    EXPECT_NE(err.find("--port DEVICE is required"), std::string::npos);
}

// An organ that keeps the line busy without ever finishing its description is given up on:
// the silence timer alone would wait for ever. A bound of 15 s tells a hang from an answer.
TEST(CliDescribe, GivesUpOnAnOrganThatKeepsSendingWithoutFinishing) {
    struct Case {
        const char* fault;
        const char* timeout;
    };
    for (const Case& c : {Case{"babble", "0.5"}, Case{"trickle=4", "0.5"}}) {
        ServedOrgan organ({"--model", "6200", "--fault", c.fault});
        ASSERT_TRUE(organ.started) << organ.sim.err();
        std::string out, err;
        EXPECT_EQ(Describe({"--port", organ.device, "--timeout", c.timeout}, &out, &err, 15000), 2)
            << c.fault << ": " << err;
        // This limit covers the whole description and has its own wording, apart from the messages
        // for a silent organ.
        EXPECT_NE(err.find("did not complete its description within"), std::string::npos) << c.fault << ": " << err;
        // A partly received description must not be printed, or a script could take it for a
        // complete one.
        EXPECT_TRUE(out.empty()) << c.fault;
    }
}

// A hang-up is told at once, with a long --timeout still to run; the bound tells the two apart.
TEST(CliDescribe, APortThatHangsUpEndsTheCommandAtOnce) {
    for (const char* after : {"0", "10", "900"}) {
        // The std::string is needed because two character pointers cannot be joined with +.
        ServedOrgan organ({"--model", "6200", "--fault", std::string("hangup=") + after});
        ASSERT_TRUE(organ.started) << organ.sim.err();
        std::string out, err;
        // Waiting out the 60 s time-out would overrun the 15 s bound, so a result of 2 in time
        // shows that the hang-up itself ended the command.
        EXPECT_EQ(Describe({"--port", organ.device, "--timeout", "60"}, &out, &err, 15000), 2) << after << ": " << err;
        EXPECT_NE(err.find("harmovel-cli: the organ's port was disconnected (" + organ.device + ": "),
                  std::string::npos)
            << after << ": " << err;
        // The disconnection must not also be reported as a missing answer.
        EXPECT_EQ(err.find("no answer"), std::string::npos) << err;
        EXPECT_TRUE(out.empty());
    }
}

TEST(CliUsage, HelpDocumentsEveryExitCodeAndBadCallsExitOne) {
    std::string out, err;
    ASSERT_EQ(RunProgram(kCli, {"--help"}, &out, &err), 0);
    // The help has to explain each exit code from 0 to 6. The two leading spaces and the number
    // are part of the match, so a change to that layout fails here as well.
    for (const char* line : {"  0  done", "  1  bad arguments", "  2  no answer", "  3  the organ's model",
                             "  4  a file was refused", "  5  a transfer failed or was cancelled",
                             "  6  the restored or pushed organ differs", "describe --port DEVICE"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(RunProgram(kCli, {"wibble", "--port", "demo"}, &out, &err), 1);
    EXPECT_NE(err.find("unknown command \"wibble\""), std::string::npos) << err;
    // An argument error is the error and where the help is, not the whole help.
    EXPECT_EQ(err, "harmovel-cli: unknown command \"wibble\"\nsee harmovel-cli --help\n");
    EXPECT_EQ(RunProgram(kCli, {"describe", "--port", "demo", "--timeout", "4000"}, &out, &err), 1);
    EXPECT_EQ(err, "harmovel-cli: bad time-out \"4000\" (seconds, 0 < t \u2264 3600)\nsee harmovel-cli --help\n");
    EXPECT_EQ(RunProgram(kCli, {"describe", "--port", "demo", "extra"}, &out, &err), 1);
    // An option that describe has no use for is an error rather than being ignored, and the
    // message names it.
    EXPECT_EQ(RunProgram(kCli, {"describe", "--port", "demo", "--yes"}, &out, &err), 1);
    EXPECT_NE(err.find("does not take --yes"), std::string::npos) << err;
    // out still held the help text from the first run, so this also shows that RunProgram replaces
    // old contents.
    EXPECT_TRUE(out.empty());
}

TEST(CliDescribe, DemoOrgan) {
    std::string out, err;
    // The port name "demo" needs no simulator process, so no ServedOrgan is started here.
    ASSERT_EQ(Describe({"--port", "demo", "--json"}, &out, &err), 0) << err;
    EXPECT_NE(out.find("\"layoutIndex\":3"), std::string::npos);
}

}  // namespace
}  // namespace harmovel::test
