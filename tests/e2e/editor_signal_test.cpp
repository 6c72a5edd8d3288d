// The editor, harmovel-cli and organ-sim asked to end by a signal: they end cleanly, and neither
// program leaves its port lock behind (nor anything in the user's home: they run in one of their own).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/private_home.h"

namespace harmovel::test {
namespace {

namespace fs = std::filesystem;
const std::string kEditor = HV_BIN_DIR "/harmovel-editor";
const std::string kSim = HV_BIN_DIR "/organ-sim";
const std::string kCli = HV_BIN_DIR "/harmovel-cli";

// Where a serial port's lock file may be: the lock folders Qt tries, then the temporary folder.
std::vector<fs::path> LockCandidates(const std::string& device, const fs::path& tmp) {
    std::string name = device.substr(std::string("/dev/").size());
    for (char& c : name)
        if (c == '/') c = '_';
    name = "LCK.." + name;
    std::vector<fs::path> out;
    for (const char* dir : {"/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp"})
        out.push_back(fs::path(dir) / name);
    out.push_back(tmp / "tmp" / name);
    return out;
}

// A lock file names its holder's process on its first line. One left by a process that died
// may be there already; only the editor's own counts.
bool HeldBy(const std::vector<fs::path>& paths, pid_t pid) {
    for (const auto& p : paths) {
        std::ifstream f(p);
        long holder = 0;
        if (f >> holder && holder == pid) return true;
    }
    return false;
}

TEST(EditorSignals, EndsCleanlyOnATerminationSignalAndRemovesItsPortLock) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const fs::path tmp = fs::temp_directory_path() / ("hv-signal-" + std::to_string(getpid()));
        fs::remove_all(tmp);

        ChildProcess organ;
        std::string device;
        ASSERT_TRUE(organ.Start(kSim, {"--model", "6100"}) && organ.ReadLine(&device)) << organ.err();
        const std::vector<fs::path> locks = LockCandidates(device, tmp);

        std::vector<std::string> env = PrivateHomeEnvironment(tmp);
        env.push_back("QT_QPA_PLATFORM=offscreen");
        ChildProcess editor;
        ASSERT_TRUE(editor.Start(kEditor, {"--no-splash", "--port", device}, env));
        // The editor holds the port once its lock is there.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!HeldBy(locks, editor.pid()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(HeldBy(locks, editor.pid())) << "the editor never opened " << device << ": " << editor.err();
        const pid_t pid = editor.pid();

        ASSERT_EQ(kill(editor.pid(), sig), 0);
        EXPECT_EQ(editor.Wait(), 0) << "a clean end, not death by the signal";
        EXPECT_FALSE(HeldBy(locks, pid)) << "the port's lock is left behind";

        // organ-sim ends as cleanly on the same signal. The test holds the terminal's other end
        // meanwhile, so that its number cannot go to a terminal another program opens after.
        const int held = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(held, 0) << device;
        ASSERT_EQ(kill(organ.pid(), sig), 0);
        EXPECT_EQ(organ.Wait(), 0);
        EXPECT_FALSE(fs::exists(device)) << "the pseudo-terminal went with it";
        ::close(held);
        fs::remove_all(tmp);
    }
}

// The tool lets go of the port, then ends as the signal asks, so a shell sees the usual status.
TEST(CliSignals, AnInterruptedCommandClosesItsPortFirst) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const fs::path tmp = fs::temp_directory_path() / ("hv-cli-signal-" + std::to_string(getpid()));
        fs::remove_all(tmp);
        ChildProcess organ;
        std::string device;
        ASSERT_TRUE(organ.Start(kSim, {"--model", "6200", "--fault", "silent"}) && organ.ReadLine(&device));
        const std::vector<fs::path> locks = LockCandidates(device, tmp);
        ChildProcess cli;
        ASSERT_TRUE(cli.Start(kCli, {"describe", "--port", device, "--timeout", "60"}, PrivateHomeEnvironment(tmp)));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!HeldBy(locks, cli.pid()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(HeldBy(locks, cli.pid())) << cli.err();
        const pid_t pid = cli.pid();
        ASSERT_EQ(kill(pid, sig), 0);
        EXPECT_EQ(cli.Wait(), 128 + sig);
        EXPECT_FALSE(HeldBy(locks, pid)) << "the port's lock is left behind";
        EXPECT_NE(cli.err().find("harmovel-cli: interrupted."), std::string::npos) << cli.err();
        EXPECT_EQ(organ.Stop(), 0);
        fs::remove_all(tmp);
    }
}

}  // namespace
}  // namespace harmovel::test
