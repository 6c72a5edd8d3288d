// harmovel-cli monitor and send against organ-sim over a real pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/private_home.h"
#include "support/served_organ.h"

namespace harmovel::test {
namespace {

// The tests run the built command-line program at this path as a child process and judge it by its
// exit status, standard output and standard error. The monitor tests start it in the background
// and let it end by its duration, by a signal or by the loss of the device. The send tests run it
// to completion, then compare its output with the bytes the simulated organ recorded, or check
// that bad arguments are refused.
const std::string kCli = HV_BIN_DIR "/harmovel-cli";

// A final newline adds no empty element, but a last line still without its newline counts as a
// line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The organ changes a voice and a setting on its own while the monitor listens; another
// program (describe) has linked it first, and the monitor itself sends nothing.
TEST(CliMonitor, PrintsTheOrgansMessagesAsJsonLines) {
    ServedOrgan organ({"--model", "6100", "--console-change-ms", "60", "--console-setup-ms", "90"});
    ASSERT_TRUE(organ.started) << organ.sim.err();
    std::string out, err;
    ASSERT_EQ(RunProgram(kCli, {"describe", "--port", organ.device}, &out, &err), 0) << err;
    ChildProcess monitor;
    ASSERT_TRUE(monitor.Start(kCli, {"monitor", "--port", organ.device, "--json", "--duration", "1.5"}));
    ASSERT_EQ(monitor.Wait(), 0) << monitor.err();
    EXPECT_NE(monitor.err().find("listening to the organ on " + organ.device + " for 1.5 s"), std::string::npos)
        << monitor.err();
    const std::vector<std::string> lines = Lines(monitor.out());
    // In 1.5 s, changes every 60 ms and 90 ms could give about 25 and 16 messages, so these
    // minimums leave ample room for a slow machine.
    ASSERT_GE(lines.size(), 6u) << monitor.out();
    // Groups 1 to 4 are time, kind, text and hex. Bytes between F0 and F7 must be 00 to 7F. The
    // raw string needs its own delimiter because the pattern itself contains a parenthesis
    // followed by a quote.
    const std::regex object(
        R"re(\{"time":(\d+),"direction":"from the organ","kind":"(\w+)","text":"([^"]*)","hex":"(F0( [0-7][0-9A-F])+ F7)"\})re");
    const std::regex volume(R"re(voice \(channel (\d+), ID ([0-9A-F]{2}) ([0-9A-F]{2})\): volume (\d+))re");
    long last = -1;
    int volumes = 0, settings = 0;
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, object)) << line;
        const long time = std::stol(m[1]);
        // Equal times pass, since two messages can fall in the same millisecond.
        EXPECT_GE(time, last) << line;
        last = time;
        EXPECT_LE(time, 2000) << line;
        // The text says what the bytes say: F0 7D 2c 76 hh ll vv F7.
        std::smatch v;
        // These are named copies because the match results in v point into the string searched, so
        // it must outlive them.
        const std::string text = m[3], hex = m[4];
        if (std::regex_match(text, v, volume)) {
            ++volumes;
            EXPECT_EQ(m[2], "voice");
            char expected[64];
            // Channel and volume are decimal in the text, the ID bytes already hex: "voice
            // (channel 3, ID 01 0A): volume 100" must come with F0 7D 23 76 01 0A 64 F7.
            std::snprintf(expected, sizeof expected, "F0 7D %02X 76 %s %s %02X F7", 0x20 + std::stoi(v[1]),
                          v[2].str().c_str(), v[3].str().c_str(), std::stoi(v[4]));
            EXPECT_EQ(hex, expected) << line;
        } else if (m[2] == "setup") {
            ++settings;
        }
    }
    // The organ talks every 60 ms: the monitor listened for the whole duration.
    EXPECT_GE(last, 1000) << monitor.out();
    EXPECT_GE(volumes, 2) << monitor.out();
    EXPECT_GE(settings, 2) << monitor.out();
}

// Ctrl-C is the monitor's normal end; the text form has time, direction, text and bytes.
TEST(CliMonitor, EndsOnInterruptWithStatusZero) {
    ServedOrgan organ({"--model", "6100", "--console-change-ms", "50"});
    ASSERT_TRUE(organ.started) << organ.sim.err();
    std::string out, err;
    ASSERT_EQ(RunProgram(kCli, {"describe", "--port", organ.device}, &out, &err), 0) << err;
    ChildProcess monitor;
    ASSERT_TRUE(monitor.Start(kCli, {"monitor", "--port", organ.device}));
    // Waiting for three lines puts the signal in the middle of listening, and gives the row check
    // below something to match.
    ASSERT_TRUE(monitor.WaitUntil([&] { return Lines(monitor.out()).size() >= 3; })) << monitor.err();
    ASSERT_EQ(::kill(monitor.pid(), SIGINT), 0);
    EXPECT_EQ(monitor.Wait(), 0) << monitor.err();
    EXPECT_NE(monitor.err().find("Ctrl-C ends"), std::string::npos) << monitor.err();
    // The whole line must match, so a row cut short by the interrupt would fail.
    const std::regex row(R"re(\d+ ms\tfrom the organ\tvoice \(channel \d+, ID [0-9A-F ]{5}\): volume \d+\tF0 7D [0-9A-F ]+ F7)re");
    for (const std::string& line : Lines(monitor.out())) EXPECT_TRUE(std::regex_match(line, row)) << line;
}

TEST(CliMonitor, EndsWhenTheDeviceGoesAway) {
    ServedOrgan organ({"--model", "6100"});
    ASSERT_TRUE(organ.started) << organ.sim.err();
    ChildProcess monitor;
    ASSERT_TRUE(monitor.Start(kCli, {"monitor", "--port", organ.device}));
    // The organ may stop only once the monitor is listening; otherwise the run could end on a
    // failed open instead of a lost device.
    ASSERT_TRUE(monitor.WaitForError("listening"));
    organ.sim.Stop();  // the pseudo-terminal goes with the organ
    EXPECT_EQ(monitor.Wait(5000), 2) << monitor.err();
    EXPECT_NE(monitor.err().find("disconnected"), std::string::npos) << monitor.err();
}

// send writes exactly the messages given and prints the organ's answers.
TEST(CliSend, SendsTheMessagesAndPrintsTheAnswers) {
    const std::string record = (UsePrivateHome() / "received.bin").string();
    ServedOrgan organ({"--model", "6100", "--record", record});
    ASSERT_TRUE(organ.started) << organ.sim.err();
    std::string out, err;
    // The operands are an identity request and a note-on, one spaced and one with commas; --listen
    // leaves a second for answers.
    ASSERT_EQ(RunProgram(kCli, {"send", "--port", organ.device, "F0 7E 00 06 01 F7", "93,3C,7F", "--yes", "--listen",
                                "1", "--json"},
                         &out, &err),
              0)
        << err;
    EXPECT_NE(err.find("2 messages sent to the organ on " + organ.device), std::string::npos) << err;
    const std::vector<std::string> lines = Lines(out);
    // Only the identity request is answered; the note-on brings no line.
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_NE(lines[0].find("\"direction\":\"from the organ\",\"kind\":\"link\",\"text\":\"identity reply: model 61 00\""),
              std::string::npos)
        << out;
    std::ifstream in(record, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The explicit length 9 is needed because the third byte is 00, where a plain literal would
    // end. Equality also shows that nothing else was sent.
    EXPECT_EQ(got, std::string("\xF0\x7E\x00\x06\x01\xF7\x93\x3C\x7F", 9));
}

// What is not a whole message is refused before the port is opened; so is everything without --yes.
TEST(CliSend, RefusesWhatIsNoWholeMessage) {
    struct Refusal {
        std::vector<std::string> hex;
        const char* says;
    };
    // Bytes are counted across operands: after the six of the first, F0 F7 are 7 and 8, so the
    // stray F7 is byte 9. Messages count from 1.
    const Refusal refusals[] = {
        {{"F0 7D 2F 68 05"}, "message 1 is not framed"},
        {{"F0 7D 81 05 F7"}, "message 1 is not framed"},
        {{"F0 7E 00 06 01 F7", "F0 F7 F7"}, "byte 9 (F7) starts no message"},
        {{"93 3C"}, "message 1 (93) is no channel message: 80 to EF, then 2 data bytes"},
        {{"C0 80"}, "message 1 (C0) is no channel message: 80 to EF, then 1 data bytes"},
        {{"7F"}, "byte 1 (7F) starts no message"},
        {{"F8"}, "byte 1 (F8) starts no message"},
        {{"F0 7E 00 06 01 F7 FE"}, "byte 7 (FE) starts no message"},
        {{"zz"}, "bad hex \"zz\""},
        {{"F0 7"}, "bad hex \"F0 7\""},
        {{""}, "bad hex \"\""},
    };
    for (const Refusal& r : refusals) {
        // Nothing can be opened below /dev/null, so an attempt to open the port would show as an
        // error of its own.
        std::vector<std::string> args{"send", "--port", "/dev/null/none"};
        args.insert(args.end(), r.hex.begin(), r.hex.end());
        // With --yes given, the refusal can only come from the message itself.
        args.push_back("--yes");
        std::string out, err;
        EXPECT_EQ(RunProgram(kCli, args, &out, &err), 1) << r.says;
        EXPECT_NE(err.find(r.says), std::string::npos) << err;
        EXPECT_EQ(err.find("cannot open"), std::string::npos) << err;
        EXPECT_TRUE(out.empty());
    }
    std::string out, err;
    EXPECT_EQ(RunProgram(kCli, {"send", "--port", "/dev/null/none", "F0 7E 00 06 01 F7"}, &out, &err), 1);
    EXPECT_NE(err.find("Nothing was sent: add --yes to go ahead."), std::string::npos) << err;
    EXPECT_EQ(RunProgram(kCli, {"send", "--port", "/dev/null/none", "--yes"}, &out, &err), 1);
    EXPECT_NE(err.find("send takes"), std::string::npos) << err;
    EXPECT_EQ(RunProgram(kCli, {"monitor", "--port", "/dev/null/none", "--duration", "0"}, &out, &err), 1);
    EXPECT_NE(err.find("bad duration \"0\""), std::string::npos) << err;
    // F8 is refused as a message above, so this error also shows that the listening time is
    // checked first.
    EXPECT_EQ(RunProgram(kCli, {"send", "--port", "/dev/null/none", "F8", "--listen", "-1", "--yes"}, &out, &err), 1);
    EXPECT_NE(err.find("bad listening time \"-1\""), std::string::npos) << err;
}

}  // namespace
}  // namespace harmovel::test
