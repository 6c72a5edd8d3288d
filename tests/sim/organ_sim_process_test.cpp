// The organ-sim program: a pseudo-terminal that answers like the organ.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "organ_stream.h"
#include "support/child_process.h"


namespace harmovel::simtest {
namespace {

// HV_BIN_DIR must be defined by the build as a string literal, because it is joined to the program
// name at compile time.
const std::string kProgram = HV_BIN_DIR "/organ-sim";
constexpr int kWaitMs = 10000;  // a bound for failure, not a speed requirement

// Reads until `count` complete messages arrived, or the bound passes.
std::vector<Bytes> ReadMessages(int fd, size_t count) {
    Bytes stream;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (std::chrono::steady_clock::now() < end) {
        // The whole stream is split again after each read, so a message that arrives in pieces
        // counts once its F7 is there.
        if (SplitMessages(stream).size() >= count) break;
        pollfd p{fd, POLLIN, 0};
        // Polling in steps of 100 ms brings the loop back to its time limit even when the device
        // stays silent.
        if (poll(&p, 1, 100) <= 0) continue;
        uint8_t buf[512];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) stream.insert(stream.end(), buf, buf + n);
    }
    // This can be fewer messages than asked for when the bound passes, so callers check the size
    // before they index.
    return SplitMessages(stream);
}

int OpenDevice(const std::string& path) {
    // O_NOCTTY keeps the device from becoming the test's controlling terminal. O_NONBLOCK keeps a
    // read from hanging when there is nothing to take.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    termios t{};
    tcgetattr(fd, &t);
    // Without raw mode the terminal layer would hold input until a newline, echo it, and treat
    // bytes such as 0x03 as control characters, which would spoil binary MIDI data.
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    return fd;
}

void Write(int fd, const Bytes& bytes) {
    // The message has to go out in one write; a short write counts as a failure. A failed ASSERT
    // here leaves only this helper, and the calling test runs on.
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST(SimProgram, ServesTheOrganOnAPseudoTerminal) {
    test::ChildProcess c;
    ASSERT_TRUE(c.Start(kProgram, {"--model", "6B00", "--paced", "--seed", "3"})) << kProgram;
    std::string path;
    // The program prints the device path as its first line, so this read must come before the
    // device can be opened.
    ASSERT_TRUE(c.ReadLine(&path));
    EXPECT_EQ(path.rfind("/dev/", 0), 0u) << path;

    int fd = OpenDevice(path);
    ASSERT_GE(fd, 0) << path;
    Write(fd, {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7});
    std::vector<Bytes> reply = ReadMessages(fd, 1);
    ASSERT_EQ(reply.size(), 1u);
    // After the 06 02 of an identity reply come 7D, the default manufacturer ID, and further on 6B
    // 00, the model given on the command line.
    EXPECT_EQ(reply[0], (Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x7D, 0x01, 0x00, 0x6B, 0x00, 0x03,
                               0x02, 0x00, 0x01, 0xF7}));
    close(fd);

    // A second client after the first has gone: the device still answers.
    fd = OpenDevice(path);
    ASSERT_GE(fd, 0);
    Write(fd, {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7});
    // A simulator inside the test, with the same model and seed as the program, supplies the
    // expected bytes. The seed must follow the --seed argument above.
    sim::OrganSimulator local(ConfigFor(0x6B, 0x00, 3));
    std::vector<Bytes> expected = Ask(local, {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7});
    EXPECT_EQ(ReadMessages(fd, expected.size()), expected);
    close(fd);

    EXPECT_EQ(c.Stop(), 0);   // a clean end on SIGTERM
}

TEST(SimProgram, ConsoleChangesArriveOnceLinked) {
    test::ChildProcess c;
    ASSERT_TRUE(c.Start(kProgram, {"--model", "6200", "--console-change-ms", "20"}));
    std::string path;
    ASSERT_TRUE(c.ReadLine(&path));
    int fd = OpenDevice(path);
    ASSERT_GE(fd, 0);
    sim::OrganSimulator local(ConfigFor(0x62, 0x00));
    // The number of messages in the full description tells where it ends in the stream and where
    // the console changes begin.
    size_t described = Ask(local, {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7}).size();
    Write(fd, {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7});
    std::vector<Bytes> msgs = ReadMessages(fd, described + 2);
    ASSERT_EQ(msgs.size(), described + 2);
    // The description closes with the report of code 7F, so a change that slipped in before the
    // end would show up here.
    EXPECT_TRUE(IsReport(msgs[described - 1], 0x7D, 0x7F));
    for (size_t i = described; i < msgs.size(); ++i) {
        const Bytes& m = msgs[i];
        ASSERT_EQ(m.size(), 8u);
        // The high nibble 2 marks a voice setting and the low nibble is the channel. Bytes 4 and 5
        // are the voice ID and byte 6 is the new volume.
        EXPECT_EQ(m[2] & 0xF0, 0x20);
        EXPECT_EQ(m[3], 0x76);  // volume
        EXPECT_GE(m[6], 56);
        EXPECT_LE(m[6], 70);
        sim::SimVoice* v = local.findByAddress(m[2] & 0x0F, m[4], m[5]);
        ASSERT_NE(v, nullptr) << "a change for a voice the organ does not have";
    }
    close(fd);
    EXPECT_EQ(c.Stop(), 0);   // a clean end on SIGTERM
}

// Setup changes come as the same organ would make them one after the other at its console.
TEST(SimProgram, ConsoleSetupChangesArriveOnceLinked) {
    test::ChildProcess c;
    ASSERT_TRUE(c.Start(kProgram, {"--model", "6100", "--console-setup-ms", "20"}));
    std::string path;
    ASSERT_TRUE(c.ReadLine(&path));
    int fd = OpenDevice(path);
    ASSERT_GE(fd, 0);
    // Neither side names a seed: ConfigFor uses 1, and the comparisons below count on the
    // program's default giving the same organ.
    sim::OrganSimulator local(ConfigFor(0x61, 0x00));
    // Ask also empties the local output queue, so each takeAll in the loop below returns just the
    // message of the latest step.
    size_t described = Ask(local, {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7}).size();
    Write(fd, {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7});
    std::vector<Bytes> msgs = ReadMessages(fd, described + 3);
    ASSERT_EQ(msgs.size(), described + 3);
    EXPECT_TRUE(IsReport(msgs[described - 1], 0x7D, 0x7F));
    // The organ's settings in their order: the first three the program steps through.
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<SetupParameter> setting = local.stepSetupAtConsole();
        // This must hold before the setting is dereferenced for the failure text on the next
        // check.
        ASSERT_TRUE(setting);
        EXPECT_EQ(msgs[described + i], SplitMessages(local.takeAll()).at(0)) << SetupParameterName(*setting);
    }
    close(fd);
    EXPECT_EQ(c.Stop(), 0);
}

TEST(SimProgram, HangsUpAfterThatManyBytesAndEnds) {
    test::ChildProcess c;
    ASSERT_TRUE(c.Start(kProgram, {"--model", "6200", "--fault", "hangup=100"}));
    std::string path;
    ASSERT_TRUE(c.ReadLine(&path));
    int fd = OpenDevice(path);
    ASSERT_GE(fd, 0);
    // Both requests go out before anything is read, so the limit of 100 bytes runs across the
    // identity reply and into the description.
    Write(fd, {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7});
    Write(fd, {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7});
    // Exactly the first 100 bytes of the answer arrive, then the device hangs up: poll says so
    // and a read gives no more.
    Bytes got;
    bool hungUp = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!hungUp && std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        uint8_t buf[512];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) got.insert(got.end(), buf, buf + n);
        // A hang-up can be reported while bytes are still waiting to be read. The loop therefore
        // ends only when the flag is set and a read gives nothing, whether that read returns 0 or
        // an error.
        hungUp = (p.revents & POLLHUP) != 0 && n <= 0;
    }
    EXPECT_TRUE(hungUp);
    sim::OrganSimulator local(ConfigFor(0x62, 0x00));
    Send(local, {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7});
    Send(local, {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7});
    Bytes expected = local.takeAll();
    // The local answer must be longer than 100 bytes for this to be a cut; a shorter one would be
    // padded with zeros.
    expected.resize(100);
    EXPECT_EQ(got, expected);
    close(fd);
    EXPECT_EQ(c.Wait(), 0);   // it ends by itself, cleanly
}

TEST(SimProgram, TricklesTheDescription) {
    test::ChildProcess c;
    ASSERT_TRUE(c.Start(kProgram, {"--model", "6200", "--fault", "trickle=20"}));
    std::string path;
    ASSERT_TRUE(c.ReadLine(&path));
    int fd = OpenDevice(path);
    ASSERT_GE(fd, 0);
    // The identity reply comes at the usual rate ...
    Write(fd, {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7});
    // Taking the reply off the line first means that what is collected below starts with the
    // description.
    ASSERT_EQ(ReadMessages(fd, 1).size(), 1u);
    // ... the description a few bytes at a time: after half a second only its very beginning
    // is there (it is thousands of bytes long).
    Write(fd, {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7});
    Bytes got;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    // The loop runs for the full half second whatever arrives, because the amount received in that
    // time is what is measured.
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        uint8_t buf[512];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) got.insert(got.end(), buf, buf + n);
    }
    sim::OrganSimulator local(ConfigFor(0x62, 0x00));
    Send(local, {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7});
    Bytes description = local.takeAll();
    ASSERT_GT(description.size(), 1000u);
    EXPECT_GT(got.size(), 0u);
    // At 20 bytes a second, half a second brings about 10 bytes, while the full line rate would
    // carry up to 5760. The limit of 200 separates the two with room for a slow machine.
    EXPECT_LT(got.size(), 200u);
    // This reads as many bytes of the description as were received, so the description has to be
    // the longer of the two.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), description.begin()));
    close(fd);
    EXPECT_EQ(c.Stop(), 0);
}

TEST(SimProgram, RecordsWhatTheEditorSent) {
    // mkdtemp writes the real name over the Xs, so this must be a writable array and not a pointer
    // to a literal.
    char dir[] = "/tmp/hv-sim-record-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/received.bin";
    test::ChildProcess c;
    ASSERT_TRUE(c.Start(kProgram, {"--model", "6B00", "--record", file}));
    std::string path;
    ASSERT_TRUE(c.ReadLine(&path));
    int fd = OpenDevice(path);
    ASSERT_GE(fd, 0);
    const Bytes identity{0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
    const Bytes volume{0xF0, 0x7D, 0x23, 0x76, 0x01, 0x2A, 0x46, 0xF7};
    Write(fd, identity);
    ASSERT_EQ(ReadMessages(fd, 1).size(), 1u);   // the reply: the identity has been read
    Write(fd, volume);
    Bytes expected = identity;
    expected.insert(expected.end(), volume.begin(), volume.end());
    Bytes recorded;
    // A volume setting gets no answer that could be waited for, so the file is read again every 20
    // ms, for about two seconds at most.
    for (int i = 0; i < 100 && recorded != expected; ++i) {
        usleep(20000);
        recorded.clear();
        if (FILE* f = std::fopen(file.c_str(), "rb")) {
            // The int keeps EOF apart from a data byte of 0xFF.
            for (int b; (b = std::fgetc(f)) != EOF;) recorded.push_back(uint8_t(b));
            std::fclose(f);
        }
    }
    EXPECT_EQ(recorded, expected);
    close(fd);
    EXPECT_EQ(c.Stop(), 0);
    // The file has to go first, since rmdir removes only an empty directory.
    std::remove(file.c_str());
    rmdir(dir);
}

TEST(SimProgram, BadArgumentsExitNonZero) {
    // No arguments, a model that is not hex, and an unknown fault: the parser's refusals must also
    // reach the exit status.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"--model", "ZZ00"}, {"--model", "6B00", "--fault", "sometimes"}}) {
        test::ChildProcess c;
        ASSERT_TRUE(c.Start(kProgram, args));
        int status = c.Wait();
        EXPECT_GT(status, 0);     // an error exit ...
        EXPECT_LT(status, 128);   // ... not a crash or the bound
    }
}

}  // namespace
}  // namespace harmovel::simtest
