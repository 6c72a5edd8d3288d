// How the real programs start: --version and --help without a display, a screenshot run that
// links on its own, and what a start beside a running editor does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gfx/png.h"
#include "resources/program_info.h"
#include "support/child_process.h"

namespace harmovel::test {
namespace {

namespace fs = std::filesystem;
// RunBuilt and the tests that keep a program running put a slash and the program's name behind
// this folder, so it is written without a trailing slash.
const std::string kBin = HV_BIN_DIR;

// A folder of the test's own for settings and the single-instance socket.
struct Scratch {
    // The process id keeps two test processes apart, but inside one process the path is the same
    // for every Scratch. What an earlier test left is therefore removed first, and two of them
    // must not live at the same time: the second would empty the first one's folder.
    Scratch() : dir(fs::temp_directory_path() / ("hv-start-" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        // An ofstream creates no folders, so the settings folder has to be there before a test
        // writes its own settings file.
        fs::create_directories(dir / "config" / "Harmovel");
    }
    ~Scratch() { fs::remove_all(dir); }
    // Built afresh at each call, so a caller may append to it. TMPDIR points at dir itself because
    // WaitForInstanceSocket looks for the sockets directly in that folder.
    std::vector<std::string> Env() const {
        return {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (dir / "config").string(),
                "TMPDIR=" + dir.string()};
    }
    fs::path Settings() const { return dir / "config" / "Harmovel" / "Harmovel Organ Editor.conf"; }
    // Gives an empty string when the file cannot be opened, so a search for a setting then fails
    // and does not pass by accident.
    std::string ReadSettings() const {
        std::ifstream f(Settings());
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    fs::path dir;
};

// Runs one program to its end and returns its exit code, or -2 when it could not be started, a
// value apart from the 0, 1 and 2 expected here. After a failed start out and err keep what an
// earlier call put there.
int RunBuilt(const std::string& program, const std::vector<std::string>& args,
        const std::vector<std::string>& env, std::string* out, std::string* err, int boundMs = 30000) {
    ChildProcess p;
    if (!p.Start(kBin + "/" + program, args, env)) return -2;
    const int code = p.Wait(boundMs);
    *out = p.out();
    *err = p.err();
    return code;
}

TEST(ProgramStart, VersionAndHelpNeedNoDisplay) {
    // A display that cannot be reached: a program that started Qt first would abort.
    const std::vector<std::string> noDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb"};
    // The same two options are asked of all three programs, and SCOPED_TRACE names the one that
    // failed.
    for (const char* program : {"harmovel-editor", "harmovel-cli", "organ-sim"}) {
        SCOPED_TRACE(program);
        std::string out, err;
        EXPECT_EQ(RunBuilt(program, {"--version"}, noDisplay, &out, &err), 0) << err;
        // The whole output is compared, so one extra line on standard output would fail this.
        EXPECT_EQ(out, resources::VersionLine(program) + "\n");
        EXPECT_EQ(RunBuilt(program, {"--help"}, noDisplay, &out, &err), 0) << err;
        EXPECT_NE(out.find("sage"), std::string::npos) << out;   // "Usage:" or "usage:"
        EXPECT_NE(out.find(program), std::string::npos) << out;
    }
    std::string out, err;
    // Still without a display: exit code 1 and the message show that the option is refused before
    // a window system is needed.
    EXPECT_EQ(RunBuilt("harmovel-editor", {"--no-such-option"}, noDisplay, &out, &err), 1);
    EXPECT_NE(err.find("unknown option \"--no-such-option\""), std::string::npos) << err;
}

TEST(ProgramStart, AScreenshotRunLinksWhateverTheAutoLinkSetting) {
    Scratch scratch;
    ChildProcess organ;
    std::string device;
    ASSERT_TRUE(organ.Start(kBin + "/organ-sim", {"--model", "6100"}) && organ.ReadLine(&device))
        << organ.err();
    // Both settings speak against the link the run has to make: linking at start is off, and the
    // stored port is not the one organ-sim opened. Only --port names the right device.
    const std::string settings = "[Settings]\nAutoConnect=0\nSerialPort=1\nSerialPortName=/dev/ttyS3\n";
    std::ofstream(scratch.Settings()) << settings;

    const fs::path shot = scratch.dir / "linked.png";
    std::string out, err;
    ASSERT_EQ(RunBuilt("harmovel-editor", {"--no-splash", "--port", device, "--screenshot", shot.string()}, scratch.Env(),
                  &out, &err),
              0)
        << err;
    // Standard output carries the picture's path and nothing else, so a script can read it as it
    // is.
    EXPECT_EQ(out, shot.string() + "\n");
    gfx::Surface picture;
    ASSERT_TRUE(gfx::ReadPng(shot.string(), picture));
    EXPECT_EQ(picture.width(), 800);
    EXPECT_EQ(picture.height(), 600);
    // The port given on the command line counts for this run only: the stored port and the
    // switched-off linking must still be in the file afterwards.
    const std::string after = scratch.ReadSettings();
    EXPECT_NE(after.find("AutoConnect=0"), std::string::npos) << after;
    EXPECT_NE(after.find("SerialPortName=/dev/ttyS3"), std::string::npos) << after;
    organ.Stop();
}

TEST(ProgramStart, AScreenshotRunWhosePortWillNotOpenSaysWhichAndWhyAndEnds) {
    Scratch scratch;
    std::string out, err;
    // RunBuilt would wait up to 30 s, so the time is taken here to fail a run that ends, but only
    // after a long wait.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunBuilt("harmovel-editor", {"--no-splash", "--port", "/dev/hv-no-such-tty", "--screenshot",
                                      (scratch.dir / "x.png").string()},
                  scratch.Env(), &out, &err),
              2);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15))
        << "no dialog waited for";
    // The message is checked in two parts, the port that was asked for and the reason it would not
    // open.
    EXPECT_NE(err.find("cannot open /dev/hv-no-such-tty"), std::string::npos) << err;
    EXPECT_NE(err.find("is not there"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(scratch.dir / "x.png"));
}

TEST(ProgramStart, AScreenshotRunWhoseOrganStaysSilentEndsWhenTheLinkTimesOut) {
    Scratch scratch;
    ChildProcess organ;
    std::string device;
    // ReadLine waits for the device name organ-sim prints. Only then is there a port to give to
    // the editor.
    ASSERT_TRUE(organ.Start(kBin + "/organ-sim", {"--model", "6100", "--fault", "silent"}) &&
                organ.ReadLine(&device))
        << organ.err();
    std::string out, err;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunBuilt("harmovel-editor", {"--no-splash", "--port", device, "--screenshot", (scratch.dir / "x.png").string()},
                       scratch.Env(), &out, &err),
              2);
    // The link's own time-out (8 s) ends it, not the screenshot's longer wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_NE(err.find("no answer from the organ on " + device), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(scratch.dir / "x.png"));
    organ.Stop();
}

// The organ's line hangs up while the editor reads the description: nobody is there to click
// the notice away, so the run says it on standard error and ends.
TEST(ProgramStart, AScreenshotRunWhoseOrganHangsUpSaysSoAndEnds) {
    Scratch scratch;
    ChildProcess organ;
    std::string device;
    ASSERT_TRUE(organ.Start(kBin + "/organ-sim", {"--model", "6100", "--fault", "hangup=3000"}) &&
                organ.ReadLine(&device))
        << organ.err();
    std::string out, err;
    const auto started = std::chrono::steady_clock::now();
    // Exit code 2 is shared with the port that will not open and the silent organ, so the checks
    // on time and message below are what tell this ending from those.
    EXPECT_EQ(RunBuilt("harmovel-editor", {"--no-splash", "--port", device, "--screenshot", (scratch.dir / "x.png").string()},
                       scratch.Env(), &out, &err, 20000),
              2);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8)) << "not the link's time-out";
    // The text is matched up to the colon after the device. The reason that follows is left open.
    EXPECT_NE(err.find("harmovel-editor: The organ's port was disconnected (" + device + ": "), std::string::npos)
        << err;
    EXPECT_EQ(err.find("no answer"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(scratch.dir / "x.png"));
    organ.Stop();
}

// The socket a running editor answers later starts on, once it is there.
bool WaitForInstanceSocket(const Scratch& scratch, size_t count = 1) {
    // Only the start of the name is fixed, with the user's id in it. What follows differs between
    // displays, so names are matched by prefix and counted.
    const std::string prefix = "harmovel-organ-editor-" + std::to_string(getuid()) + "-";
    // 200 rounds with a pause of 50 ms make about 10 s before it gives up.
    for (int i = 0; i < 200; ++i) {
        size_t found = 0;
        for (const auto& entry : fs::directory_iterator(scratch.dir))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) ++found;
        // With count 2 a single socket is not enough, which is how a caller waits for a second
        // editor while the first one's socket is already there.
        if (found >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(ProgramStart, BesideARunningEditorAScreenshotRunsOnItsOwnAndAPlainStartSaysSo) {
    // Declared before the child processes, so it is destroyed after them and the folder outlasts
    // them even when an ASSERT leaves the test early.
    Scratch scratch;
    ChildProcess first;
    ASSERT_TRUE(first.Start(kBin + "/harmovel-editor", {"--no-splash", "--demo"}, scratch.Env()));
    // Running once it answers later starts on its socket.
    ASSERT_TRUE(WaitForInstanceSocket(scratch)) << first.err();

    const fs::path shot = scratch.dir / "beside.png";
    std::string out, err;
    EXPECT_EQ(RunBuilt("harmovel-editor", {"--no-splash", "--demo", "--screenshot", shot.string()}, scratch.Env(), &out,
                  &err),
              0)
        << err;
    EXPECT_TRUE(fs::exists(shot));

    const fs::path file = scratch.dir / "organ.kyl";
    std::ofstream(file) << "x";
    // Three kinds of start: with nothing, with a file and with an option. Keep --demo last,
    // because the check after the loop reads what the last run left in err.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {file.string()}, {"--demo"}}) {
        EXPECT_EQ(RunBuilt("harmovel-editor", args, scratch.Env(), &out, &err, 15000), 0) << err;
        EXPECT_NE(err.find("the editor is already running"), std::string::npos) << err;
    }
    EXPECT_NE(err.find("--demo and --port take effect at a new start"), std::string::npos) << err;
    first.Stop();
}

// One editor per display: a start on another display gets a window of its own, a start on
// the same display hands over.
TEST(ProgramStart, EachDisplayHasAnEditorOfItsOwn) {
    Scratch scratch;
    // Nothing here starts an X server on these displays. The offscreen platform draws without one,
    // and DISPLAY only serves to tell the editors apart.
    auto on = [&](const char* display) {
        std::vector<std::string> env = scratch.Env();
        env.push_back(std::string("DISPLAY=") + display);
        return env;
    };
    ChildProcess first;
    ASSERT_TRUE(first.Start(kBin + "/harmovel-editor", {"--no-splash", "--demo"}, on(":71")));
    // The first socket must be there before the second editor starts. Otherwise the wait for two
    // could not tell which editor was slow.
    ASSERT_TRUE(WaitForInstanceSocket(scratch)) << first.err();
    ChildProcess second;
    ASSERT_TRUE(second.Start(kBin + "/harmovel-editor", {"--no-splash", "--demo"}, on(":72")));
    ASSERT_TRUE(WaitForInstanceSocket(scratch, 2)) << second.err();

    std::string out, err;
    // ":72.0" names screen 0 of display :72, so it has to reach the second editor just as ":72"
    // would.
    for (const char* display : {":71", ":72.0"}) {
        EXPECT_EQ(RunBuilt("harmovel-editor", {"--no-splash"}, on(display), &out, &err, 15000), 0) << err;
        EXPECT_NE(err.find("the editor is already running"), std::string::npos) << display << ": " << err;
    }
    first.Stop();
    second.Stop();
}

}  // namespace
}  // namespace harmovel::test
