// The real harmovel-editor under Xvfb, linked to organ-sim over a pseudo-terminal: its window
// must show exactly what the same console shows in-process for the same organ.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <memory>
#include <thread>

#include "files/config_file.h"
#include "gfx/png.h"
#include "support/child_process.h"
#include "support/console_rig.h"
#include "support/golden.h"
#include "support/needs.h"
#include "support/private_home.h"
#include "x_display.h"
#include "views/main_page.h"
#include "toolkit/knob.h"
#include "platform/host.h"
#include "views/param_edit_page.h"
#include "views/stops_map_page.h"

namespace harmovel::test {
namespace {

namespace fs = std::filesystem;
const std::string kEditor = HV_BIN_DIR "/harmovel-editor";
const std::string kSim = HV_BIN_DIR "/organ-sim";

uint32_t Be32(const std::string& d, size_t at) {
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(d[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Reads an X window dump (32 bits a pixel, true colour) into a surface of 0x00BBGGRR pixels.
bool ReadXwd(const std::string& path, gfx::Surface* image) {
    std::ifstream f(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(f)), {});
    if (d.size() < 100) return false;
    uint32_t headerSize = Be32(d, 0), width = Be32(d, 16), height = Be32(d, 20), byteOrder = Be32(d, 28);
    uint32_t bpp = Be32(d, 44), bytesPerLine = Be32(d, 48), ncolors = Be32(d, 76);
    uint32_t rmask = Be32(d, 56), gmask = Be32(d, 60), bmask = Be32(d, 64);
    if (bpp != 32 || rmask != 0xFF0000 || gmask != 0xFF00 || bmask != 0xFF) return false;
    size_t data = headerSize + ncolors * 12;
    if (d.size() < data + size_t(bytesPerLine) * height) return false;
    image->Resize(static_cast<int>(width), static_cast<int>(height));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            size_t at = data + size_t(y) * bytesPerLine + x * 4;
            auto c = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(d[at + i])); };
            uint32_t p = byteOrder == 0 ? (c(0) | c(1) << 8 | c(2) << 16 | c(3) << 24)
                                        : (c(3) | c(2) << 8 | c(1) << 16 | c(0) << 24);
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            image->Row(static_cast<int>(y))[x] = r | g << 8 | b << 16;
        }
    return true;
}

// Pixels of `area` (window client coordinates) that differ between the two pictures.
int Differences(const gfx::Surface& expected, const gfx::Surface& actual, int clientTop, const gfx::Rect& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (expected.GetPixel(x, y) != actual.GetPixel(x, y + clientTop)) ++n;
    return n;
}

// The editor on a display of its own, linked to organ-sim (model 61 00, seed 1) through the
// settings it reads at start, with what the organ receives recorded to a file.
class EditorOnDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        HV_NEEDS(Exists("/usr/bin/Xvfb") && Exists("/usr/bin/xwd") && Exists("/usr/bin/xwininfo"),
                 "Xvfb, xwd and xwininfo are installed by ./test");
        tmp = fs::temp_directory_path() / ("hv-e2e-" + std::to_string(getpid()));
        // The editor runs in a home of its own: its settings, caches and instance socket land there.
        std::vector<std::string> env = PrivateHomeEnvironment(tmp);
        fs::create_directories(tmp / ".config" / "Harmovel");
        received = (tmp / "received.bin").string();

        display = StartDisplay(xvfb);
        ASSERT_FALSE(display.empty()) << "no display could be started";

        std::string device;
        ASSERT_TRUE(organ.Start(kSim, {"--model", "6100", "--seed", "1", "--record", received}) &&
                    organ.ReadLine(&device))
            << organ.err();
        {
            std::ofstream conf(tmp / ".config" / "Harmovel" / "Harmovel Organ Editor.conf");
            conf << "[Settings]\nSerialPortName=" << device << "\nAutoConnect=1\nSerialPort=0\n";
        }
        env.push_back("DISPLAY=" + display);
        env.push_back("QT_QPA_PLATFORM=xcb");
        ASSERT_TRUE(editor.Start(kEditor, {"--no-splash"}, env));

        // Linked when the title names the organ.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline && window.id.empty()) {
            for (const auto& w : ListWindows(display))
                if (w.title.rfind("Harmovel Organ Editor:", 0) == 0) window = w;
            if (window.id.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_FALSE(window.id.empty()) << "the editor did not link; " << WhatItIsDoing(editor, display);
        // The same organ, linked in-process: what the window must show.
        rig = std::make_unique<Rig>(Model(0x61, 0x00));
        rig->Link();
        ASSERT_TRUE(rig->console->link().linked());
    }

    void TearDown() override {
        editor.Stop();
        organ.Stop();
        xvfb.Stop();
        if (!tmp.empty() && !HasFailure()) fs::remove_all(tmp);
    }

    // Dumps the window until its client area shows what the in-process console shows, or the
    // bound passes (a busy machine may take a while); the pixels that differ, counted.
    int DumpUntilItShowsTheRig(std::chrono::seconds bound = std::chrono::seconds(20)) {
        const gfx::Surface& expected = rig->console->Picture();
        std::string dump = (tmp / "window.xwd").string(), err;
        auto until = std::chrono::steady_clock::now() + bound;
        for (;;) {
            if (RunProgram("/usr/bin/xwd", {"-display", display, "-id", window.id, "-silent", "-out", dump},
                           nullptr, &err) != 0 ||
                !ReadXwd(dump, &actual) || actual.height() < platform::kClientHeight) {
                ADD_FAILURE() << "no window dump: " << err;
                return -1;
            }
            clientTop = actual.height() - platform::kClientHeight;   // the menu bar is above the client area
            int n = Differences(expected, actual, clientTop, expected.bounds());
            if (n == 0 || std::chrono::steady_clock::now() > until) return n;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
    int Differ(const gfx::Rect& area) const {
        return Differences(rig->console->Picture(), actual, clientTop, area);
    }
    // Keeps both pictures beside each other for a person to look at.
    void WritePictures() {
        gfx::Surface client(platform::kClientWidth, platform::kClientHeight);
        for (int y = 0; y < platform::kClientHeight; ++y)
            for (int x = 0; x < platform::kClientWidth; ++x) client.Row(y)[x] = actual.GetPixel(x, y + clientTop);
        gfx::WritePng(client, (tmp / "actual.png").string());
        gfx::WritePng(rig->console->Picture(), (tmp / "expected.png").string());
    }
    // Pointer actions on the window's display; points are in client coordinates.
    bool Xdotool(const std::vector<std::string>& args) {
        ChildProcess x;
        if (!x.Start("/usr/bin/xdotool", args, {"DISPLAY=" + display})) return false;
        const int status = x.Wait();
        if (status != 0) ADD_FAILURE() << "xdotool: " << x.err();
        return status == 0;
    }
    std::vector<std::string> MoveTo(gfx::Point p) const {
        return {"mousemove", "--sync", "--window", window.id, std::to_string(p.x), std::to_string(p.y + clientTop)};
    }
    std::vector<uint8_t> Received() const {
        std::ifstream f(received, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }

    fs::path tmp;
    std::string received;
    std::string display;
    ChildProcess xvfb, organ, editor;
    XWindow window;
    std::unique_ptr<Rig> rig;
    gfx::Surface actual;
    int clientTop = 0;
};

TEST_F(EditorOnDisplay, LinksToTheOrganOnAPseudoTerminalAndShowsIt) {
    EXPECT_EQ(window.title, rig->console->title());
    int all = DumpUntilItShowsTheRig();

    CMainPage& page = rig->main();
    auto onWindow = [&](const CWidget& w) {
        return w.GetRect().Offset(page.GetLeft(), page.GetTop());
    };
    for (int i = 0; i < page.SectionSelectorCount(); ++i)
        EXPECT_EQ(Differ(onWindow(*page.SectionSelector(i))), 0)
            << "section selector " << i << " (" << page.SectionSelector(i)->GetText() << ")";
    EXPECT_EQ(page.StatusValue().GetText(), "Successful!!!");
    EXPECT_EQ(Differ(onWindow(page.StatusCaption())), 0) << "status caption";
    EXPECT_EQ(Differ(onWindow(page.StatusValue())), 0) << "status value";
    EXPECT_EQ(Differ(onWindow(page.VoiceName())), 0) << "voice name";
    if (all != 0) WritePictures();
    EXPECT_EQ(all, 0) << "pictures in " << tmp;
}

// The organ's line hangs up after the editor has linked (organ-sim closes its end, as a pulled
// adapter would): the window unlinks, its title says so, and a notice comes up over it.
TEST(EditorEndToEnd, AnOrganThatHangsUpUnlinksTheWindowAndTellsTheUser) {
    HV_NEEDS(Exists("/usr/bin/Xvfb") && Exists("/usr/bin/xwininfo"), "Xvfb and xwininfo are installed by ./test");
    fs::path tmp = fs::temp_directory_path() / ("hv-e2e-hangup-" + std::to_string(getpid()));
    std::vector<std::string> env = PrivateHomeEnvironment(tmp);
    fs::create_directories(tmp / ".config" / "Harmovel");
    ChildProcess xvfb;
    std::string display = StartDisplay(xvfb);
    ASSERT_FALSE(display.empty()) << "no display could be started";

    // Changes at the organ's console keep bytes coming after the description, until the line
    // hangs up a little past it.
    ChildProcess organ;
    std::string device;
    ASSERT_TRUE(organ.Start(kSim, {"--model", "6100", "--seed", "1", "--console-change-ms", "100", "--fault",
                                   "hangup=7600"}) &&
                organ.ReadLine(&device))
        << organ.err();
    {
        std::ofstream conf(tmp / ".config" / "Harmovel" / "Harmovel Organ Editor.conf");
        conf << "[Settings]\nSerialPortName=" << device << "\nAutoConnect=1\nSerialPort=0\n";
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(kEditor, {"--no-splash"}, env));
    auto titled = [&](const std::string& prefix) {
        int n = 0;
        for (const auto& w : ListWindows(display)) n += w.title.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    };
    bool linked = false, told = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && !told) {
        linked = linked || titled("Harmovel Organ Editor:") > 0;
        // Unlinked: no window names the organ, and the notice stands beside the console, both
        // under the program's title.
        told = linked && titled("Harmovel Organ Editor:") == 0 && titled("Harmovel Organ Editor") == 2;
        if (!told) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(linked) << "the editor did not link; " << (linked ? "" : WhatItIsDoing(editor, display));
    EXPECT_TRUE(told) << "no notice after the hang-up; " << (told ? "" : WhatItIsDoing(editor, display));
    EXPECT_EQ(kill(editor.pid(), 0), 0) << "the editor ended: " << editor.err();
    editor.Stop();
    organ.Stop();
    xvfb.Stop();
    if (!HasFailure()) fs::remove_all(tmp);
}

// An organ that says the same thing again and again, unasked: the editor lives on, and no
// message box opens inside another (each would, while the one before waits for the user).
TEST(EditorEndToEnd, AnOrganRepeatingItselfOpensNoBoxInsideAnother) {
    if (!Exists("/usr/bin/Xvfb") || !Exists("/usr/bin/xwininfo"))
        GTEST_SKIP() << "Xvfb and xwininfo are installed by ./test";
    struct Case {
        const char* name;
        std::vector<std::string> organArgs;
        const char* until;   // a window title that shows the editor has got so far
        int boxes;           // message boxes on the display after that, at most
    } cases[] = {
        // Linked, with a transfer error reported every 5 ms: nobody's, no box.
        {"transfer error", {"--model", "6100", "--fault", "repeat-status-error=12", "--fault", "repeat-ms=5"},
         "Harmovel Organ Editor:", 0},
        // An unsupported model answering 20 times a second: the attempt at start is refused once.
        {"identity", {"--model", "6C00", "--fault", "repeat-identity", "--fault", "repeat-ms=50"},
         "Harmovel Organ Editor", 1},
    };
    fs::path tmp = fs::temp_directory_path() / ("hv-e2e-hostile-" + std::to_string(getpid()));
    std::vector<std::string> env = PrivateHomeEnvironment(tmp);
    fs::create_directories(tmp / ".config" / "Harmovel");
    ChildProcess xvfb;
    std::string display = StartDisplay(xvfb);
    ASSERT_FALSE(display.empty()) << "no display could be started";
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    auto titled = [&](const std::string& title, bool exact) {
        int n = 0;
        for (const auto& w : ListWindows(display)) n += exact ? w.title == title : w.title.rfind(title, 0) == 0;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess organ, editor;
        std::string device;
        ASSERT_TRUE(organ.Start(kSim, c.organArgs) && organ.ReadLine(&device)) << organ.err();
        {
            std::ofstream conf(tmp / ".config" / "Harmovel" / "Harmovel Organ Editor.conf");
            conf << "[Settings]\nSerialPortName=" << device << "\nAutoConnect=1\nSerialPort=0\n";
        }
        ASSERT_TRUE(editor.Start(kEditor, {"--no-splash"}, env));
        bool reached = false;
        for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             !reached && std::chrono::steady_clock::now() < deadline;) {
            reached = titled(c.until, false) > 0;
            if (!reached) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!reached) ADD_FAILURE() << "no window titled " << c.until << "; " << WhatItIsDoing(editor, display);
        // The organ goes on for a while: a box inside a box would show within it.
        int most = 0;
        for (int look = 0; look < 20; ++look) {
            const int all = titled("Harmovel Organ Editor", false);
            const int main = titled("Harmovel Organ Editor:", false) > 0 ? 1 : titled("Harmovel Organ Editor", true) > 0;
            most = std::max(most, all - main);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        EXPECT_LE(most, c.boxes);
        EXPECT_EQ(kill(editor.pid(), 0), 0) << "the editor ended: " << editor.err();
        editor.Stop();
        organ.Stop();
    }
    xvfb.Stop();
    if (!HasFailure()) fs::remove_all(tmp);
}

// The user switches to Stops MAP and back to Param EDIT with the view selector and turns the
// volume knob from the top of its dial to the far right: the organ receives the volume of the
// selected voice at each step, and the window shows what the same input shows in-process.
TEST_F(EditorOnDisplay, TurningTheVolumeKnobSendsTheVolumeToTheOrgan) {
    ASSERT_EQ(DumpUntilItShowsTheRig(), 0) << "the linked console is not shown";
    ASSERT_TRUE(Exists("/usr/bin/xdotool")) << "xdotool is installed by ./test";
    CConsole& console = *rig->console;
    const VoiceEntry* voice = console.link().selectedVoice();
    ASSERT_NE(voice, nullptr);
    const size_t before = Received().size();

    // The same input for the window and for the console in-process.
    auto click = [&](gfx::Point p) {
        ASSERT_TRUE(Xdotool(MoveTo(p)) && Xdotool({"click", "1"}));
        console.OnMouseMove(0, p.x, p.y);
        console.OnLButtonDown(platform::kMouseLeft, p.x, p.y);
        console.OnLButtonUp(0, p.x, p.y);
    };
    CMainPage& main = rig->main();
    const gfx::Rect selector = main.ViewSelector().GetRect().Offset(main.GetLeft(), main.GetTop());
    auto segment = [&](int view) {
        return gfx::Point{selector.left + 40 * (view - 1) + 20, selector.top + selector.height() / 2};
    };
    click(segment(CMainPage::kViewStopsMap));
    ASSERT_EQ(console.view(), CMainPage::kViewStopsMap);
    click(segment(CMainPage::kViewParamEdit));
    ASSERT_EQ(console.view(), CMainPage::kViewParamEdit);

    CParamEditPage& page = console.paramEditPage();
    const CKnob& knob = *page.Knob(CParamEditPage::kTagVolume);
    const gfx::Point centre{page.GetLeft() + knob.GetLeft() + 18,
                            page.GetTop() + knob.GetTop() + 18};
    const gfx::Point top{centre.x, centre.y - 12}, right{centre.x + 10, centre.y + 9};
    ASSERT_TRUE(Xdotool(MoveTo(top)) && Xdotool({"mousedown", "1"}));
    console.OnLButtonDown(platform::kMouseLeft, top.x, top.y);
    ASSERT_TRUE(Xdotool(MoveTo(right)) && Xdotool({"mouseup", "1"}));
    console.OnMouseMove(platform::kMouseLeft, right.x, right.y);
    console.OnLButtonUp(0, right.x, right.y);
    ASSERT_EQ(knob.GetValue(), 70.0f);

    // The window: the knob where the console has it, and the status line naming the volume.
    int all = DumpUntilItShowsTheRig();
    if (all != 0) WritePictures();
    EXPECT_EQ(Differ(knob.GetRect().Offset(page.GetLeft(), page.GetTop())), 0) << "the volume knob";
    EXPECT_EQ(main.StatusValue().GetText(), "Volume:  6");
    EXPECT_EQ(all, 0) << "pictures in " << tmp;

    // The organ: one volume message per value the knob passed, the last one for 70.
    const uint8_t m = console.link().ManufacturerId();
    const uint8_t address = uint8_t(0x20 + voice->channel);
    auto volume = [&](uint8_t v) {
        return std::vector<uint8_t>{0xF0, m, address, 0x76, voice->voiceIdHigh, voice->voiceIdLow, v, 0xF7};
    };
    std::vector<uint8_t> expected;
    for (uint8_t v : {uint8_t(63), uint8_t(70)}) {
        auto msg = volume(v);
        expected.insert(expected.end(), msg.begin(), msg.end());
    }
    std::vector<uint8_t> got;
    for (int i = 0; i < 100; ++i) {
        auto all = Received();
        got.assign(all.begin() + long(std::min(before, all.size())), all.end());
        if (got.size() >= expected.size()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(got, expected);
}

// File, Compare With, A File... in the real window, through its menu and its file dialog, against a file
// with known differences: the Stops MAP marks those stops, as the golden picture has them.
TEST_F(EditorOnDisplay, CompareWithAFileMarksTheStopsThatDiffer) {
    ASSERT_EQ(DumpUntilItShowsTheRig(), 0) << "the linked console is not shown";
    ASSERT_TRUE(Exists("/usr/bin/xdotool")) << "xdotool is installed by ./test";
    CConsole& console = *rig->console;
    files::ConfigurationFile config =
        files::ConfigurationOf(*console.link().organ(), console.SetupOptions(), console.SetupValues());
    std::vector<VoiceEntry*> named;
    for (Section& s : config.sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree()) named.push_back(&v);
    ASSERT_GE(named.size(), 8u);
    named[2]->volume ^= 1;
    named[7]->active ^= 1;
    const std::string file = (tmp / "St Mary 2026-11-03.kyl").string();
    ASSERT_TRUE(files::SaveConfigurationFile(file, config));

    // The menu: File (the first item of the bar, above the client area), its sixth item (the
    // Compare With submenu) and the submenu's first command, A File...; again if a busy machine
    // let the click go by before the menu could take it.
    const size_t windowsBefore = ListWindows(display).size();
    auto waitForWindows = [&](auto done, std::chrono::seconds bound) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (!done(ListWindows(display).size()) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return done(ListWindows(display).size());
    };
    bool dialogShown = false;
    for (int attempt = 0; attempt < 3 && !dialogShown; ++attempt) {
        ASSERT_TRUE(Xdotool({"mousemove", "--sync", "--window", window.id, "20", std::to_string(clientTop / 2)}) &&
                    Xdotool({"click", "1"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(Xdotool({"key", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "Return"}));
        dialogShown = waitForWindows([&](size_t n) { return n > windowsBefore; }, std::chrono::seconds(5));
        if (!dialogShown) {
            ASSERT_TRUE(Xdotool({"key", "Escape"}));
        }
    }
    ASSERT_TRUE(dialogShown) << "no file dialog; " << WhatItIsDoing(editor, display);
    // Its name field has the focus.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(Xdotool({"type", "--delay", "5", file}));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    ASSERT_TRUE(waitForWindows([&](size_t n) { return n <= windowsBefore; }, std::chrono::seconds(10)))
        << "the file dialog stays; " << WhatItIsDoing(editor, display);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the window has its focus back
    ASSERT_TRUE(console.comparison().Start(file));

    // The Stops MAP, in the window and in the console.
    CMainPage& main = rig->main();
    const gfx::Rect selector = main.ViewSelector().GetRect().Offset(main.GetLeft(), main.GetTop());
    const gfx::Point stops{selector.left + 40 * (CMainPage::kViewStopsMap - 1) + 20, selector.top + selector.height() / 2};
    ASSERT_TRUE(Xdotool(MoveTo(stops)) && Xdotool({"click", "1"}));
    console.OnMouseMove(0, stops.x, stops.y);
    console.OnLButtonDown(platform::kMouseLeft, stops.x, stops.y);
    console.OnLButtonUp(0, stops.x, stops.y);
    ASSERT_EQ(console.view(), CMainPage::kViewStopsMap);

    const int all = DumpUntilItShowsTheRig();
    if (all != 0) WritePictures();
    EXPECT_EQ(all, 0) << "pictures in " << tmp;
    gfx::Surface client(platform::kClientWidth, platform::kClientHeight);
    for (int y = 0; y < platform::kClientHeight; ++y)
        for (int x = 0; x < platform::kClientWidth; ++x) client.Row(y)[x] = actual.GetPixel(x, y + clientTop);
    EXPECT_TRUE(MatchesGolden(client, "editor_compare_stops"));
    CStopsMapPage& map = console.stopsMapPage();
    for (const VoiceEntry* v : {named[2], named[7]})
        EXPECT_TRUE(map.IsStopTabMarked(map.IndexOfStopTab(map.FindStopTab(v->stopNumber)))) << v->stopNumber;
}

// The user drags the volume knob and takes the drag back with Ctrl+Z: the organ receives the
// volume from before the drag, one message; Ctrl+Shift+Z makes the step again, and the organ
// receives the volume the drag ended on.
TEST_F(EditorOnDisplay, CtrlZUndoesAKnobDragOnTheOrganAndCtrlShiftZRedoesIt) {
    ASSERT_EQ(DumpUntilItShowsTheRig(), 0) << "the linked console is not shown";
    ASSERT_TRUE(Exists("/usr/bin/xdotool")) << "xdotool is installed by ./test";
    CConsole& console = *rig->console;
    const VoiceEntry* voice = console.link().selectedVoice();
    ASSERT_NE(voice, nullptr);
    const uint8_t old = voice->volume;
    const uint8_t m = console.link().ManufacturerId();
    const uint8_t address = uint8_t(0x20 + voice->channel);
    auto volume = [&](uint8_t v) {
        return std::vector<uint8_t>{0xF0, m, address, 0x76, voice->voiceIdHigh, voice->voiceIdLow, v, 0xF7};
    };
    // What the organ receives after `from` bytes, once it has `n` bytes more (or the wait ends).
    auto receivedAfter = [&](size_t from, size_t n) {
        std::vector<uint8_t> got;
        for (int i = 0; i < 100; ++i) {
            auto all = Received();
            got.assign(all.begin() + long(std::min(from, all.size())), all.end());
            if (got.size() >= n) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return got;
    };

    CParamEditPage& page = console.paramEditPage();
    const CKnob& knob = *page.Knob(CParamEditPage::kTagVolume);
    const gfx::Point centre{page.GetLeft() + knob.GetLeft() + 18, page.GetTop() + knob.GetTop() + 18};
    const size_t beforeDrag = Received().size();
    ASSERT_TRUE(Xdotool(MoveTo({centre.x, centre.y - 12})) && Xdotool({"mousedown", "1"}));
    ASSERT_TRUE(Xdotool(MoveTo({centre.x + 10, centre.y + 9})) && Xdotool({"mouseup", "1"}));
    const auto drag = receivedAfter(beforeDrag, 2 * volume(70).size());
    ASSERT_GE(drag.size(), volume(70).size());
    ASSERT_EQ(std::vector<uint8_t>(drag.end() - long(volume(70).size()), drag.end()), volume(70));
    ASSERT_NE(old, 70);

    // Keys reach the window once it has the focus (there is no window manager to give it).
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", window.id}));
    const size_t beforeUndo = Received().size();
    ASSERT_TRUE(Xdotool({"key", "ctrl+z"}));
    EXPECT_EQ(receivedAfter(beforeUndo, volume(old).size()), volume(old));

    const size_t beforeRedo = Received().size();
    ASSERT_TRUE(Xdotool({"key", "ctrl+shift+z"}));
    EXPECT_EQ(receivedAfter(beforeRedo, volume(70).size()), volume(70));
}

// A configuration file given on the command line opens without the organ, whatever the
// Auto-Link setting says, and the window shows what the console shows for that file.
TEST(EditorEndToEnd, AConfigurationFileGivenAtStartOpensWithoutLinking) {
    HV_NEEDS(Exists("/usr/bin/Xvfb") && Exists("/usr/bin/xwd") && Exists("/usr/bin/xwininfo"),
             "Xvfb, xwd and xwininfo are installed by ./test");
    fs::path tmp = fs::temp_directory_path() / ("hv-e2e-kyl-" + std::to_string(getpid()));
    std::vector<std::string> env = PrivateHomeEnvironment(tmp);
    fs::create_directories(tmp / ".config" / "Harmovel");
    ChildProcess xvfb;
    const std::string display = StartDisplay(xvfb);
    ASSERT_FALSE(display.empty()) << "no display could be started";
    ChildProcess organ;
    std::string device;
    const std::string received = (tmp / "received.bin").string();
    ASSERT_TRUE(organ.Start(kSim, {"--model", "6100", "--seed", "1", "--record", received}) &&
                organ.ReadLine(&device))
        << organ.err();
    {
        std::ofstream conf(tmp / ".config" / "Harmovel" / "Harmovel Organ Editor.conf");
        conf << "[Settings]\nSerialPortName=" << device << "\nAutoConnect=1\nSerialPort=0\n";
    }
    // The file: the same organ as a link reads it, saved in-process.
    const std::string file = (tmp / "St Mary.kyl").string();
    {
        Rig saver(Model(0x61, 0x00));
        saver.Link();
        ASSERT_TRUE(saver.console->link().linked());
        ASSERT_TRUE(files::SaveConfigurationFile(
            file, files::ConfigurationOf(*saver.console->link().organ(), saver.console->SetupOptions(),
                                         saver.console->SetupValues())));
    }
    // What the window must show: the file opened by a console that is not linked.
    Rig rig(Model(0x61, 0x00));
    ASSERT_TRUE(rig.console->OpenHandedOverFile(file));
    ASSERT_FALSE(rig.console->link().linked());
    const gfx::Surface& expected = rig.console->Picture();

    ChildProcess editor;
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    ASSERT_TRUE(editor.Start(kEditor, {"--no-splash", file}, env));
    XWindow window;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && window.id.empty()) {
        for (const auto& w : ListWindows(display))
            if (w.title.rfind("Harmovel Organ Editor", 0) == 0) window = w;
        if (window.id.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window.id.empty()) << "no window; " << WhatItIsDoing(editor, display);
    std::string dump = (tmp / "window.xwd").string(), err;
    gfx::Surface actual;
    int clientTop = 0, all = -1;
    auto shown = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        ASSERT_EQ(RunProgram("/usr/bin/xwd", {"-display", display, "-id", window.id, "-silent", "-out", dump},
                             nullptr, &err), 0)
            << err;
        ASSERT_TRUE(ReadXwd(dump, &actual));
        ASSERT_GE(actual.height(), platform::kClientHeight);
        clientTop = actual.height() - platform::kClientHeight;
        all = Differences(expected, actual, clientTop, expected.bounds());
        if (all == 0 || std::chrono::steady_clock::now() > shown) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_EQ(all, 0) << "the window does not show the file";
    // Well past the time a link takes, the editor is still not linked: the title names the file
    // and no organ.
    std::string title;
    for (const auto& w : ListWindows(display))
        if (w.id == window.id) title = w.title;
    EXPECT_EQ(title, "Harmovel Organ Editor - St Mary.kyl");
    EXPECT_EQ(fs::file_size(received), 0u) << "the organ was asked nothing";
    editor.Stop();
    organ.Stop();
    xvfb.Stop();
    if (!HasFailure()) fs::remove_all(tmp);
}

// --screenshot with --view: the picture shows the view asked for, exactly as the console shows it.
TEST(EditorEndToEnd, ScreenshotOfAChosenView) {
    fs::path tmp = fs::temp_directory_path() / ("hv-e2e-view-" + std::to_string(getpid()));
    fs::create_directories(tmp / "config" / "Harmovel");
    ChildProcess organ;
    std::string device;
    ASSERT_TRUE(organ.Start(kSim, {"--model", "6100", "--seed", "1"}) && organ.ReadLine(&device)) << organ.err();
    {
        std::ofstream conf(tmp / "config" / "Harmovel" / "Harmovel Organ Editor.conf");
        conf << "[Settings]\nAutoConnect=1\nSerialPort=0\n";
    }

    struct Case {
        const char* name;
        int view;
    } cases[] = {{"stops", CMainPage::kViewStopsMap}, {"setup", CMainPage::kViewSetup}};
    for (const Case& c : cases) {
        std::string png = (tmp / (std::string(c.name) + ".png")).string();
        std::string out, err;
        ChildProcess editor;
        ASSERT_TRUE(editor.Start(kEditor, {"--no-splash", "--port", device, "--screenshot", png, "--view", c.name},
                                 {"XDG_CONFIG_HOME=" + (tmp / "config").string(), "TMPDIR=" + tmp.string(),
                                  "QT_QPA_PLATFORM=offscreen"}));
        ASSERT_EQ(editor.Wait(), 0) << editor.err();
        gfx::Surface actual;
        ASSERT_TRUE(gfx::ReadPng(png, actual)) << c.name;

        Rig rig(Model(0x61, 0x00));
        rig.Link();
        ASSERT_TRUE(rig.console->link().linked());
        rig.main().ViewSelector().SetValue(static_cast<float>(c.view));
        EXPECT_EQ(Differences(rig.console->Picture(), actual, 0, rig.console->Picture().bounds()), 0) << c.name;
    }
    // An unknown view is refused with the usage.
    ChildProcess refused;
    ASSERT_TRUE(refused.Start(kEditor, {"--no-splash", "--screenshot", (tmp / "x.png").string(), "--view", "keys"},
                              {"XDG_CONFIG_HOME=" + (tmp / "config").string(), "QT_QPA_PLATFORM=offscreen"}));
    EXPECT_EQ(refused.Wait(), 1);
    EXPECT_NE(refused.err().find("--view VIEW"), std::string::npos);
    organ.Stop();
    if (!HasFailure()) fs::remove_all(tmp);
}

// --screenshot with a file: the picture shows the file's configuration offline, not the organ
// the run would link to; a file that will not open ends the run with exit 2.
TEST(EditorEndToEnd, AScreenshotWithAFileShowsTheFileOffline) {
    fs::path tmp = fs::temp_directory_path() / ("hv-e2e-shot-kyl-" + std::to_string(getpid()));
    fs::create_directories(tmp / "config" / "Harmovel");
    const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + (tmp / "config").string(),
                                          "TMPDIR=" + tmp.string(), "QT_QPA_PLATFORM=offscreen"};
    // Another model than the demo organ's, saved in-process.
    const std::string file = (tmp / "other.kyl").string();
    {
        Rig saver(Model(0x6B, 0x00));
        saver.Link();
        ASSERT_TRUE(saver.console->link().linked());
        ASSERT_TRUE(files::SaveConfigurationFile(
            file, files::ConfigurationOf(*saver.console->link().organ(), saver.console->SetupOptions(),
                                         saver.console->SetupValues())));
    }
    const std::string png = (tmp / "file.png").string();
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(kEditor, {"--no-splash", "--demo", "--screenshot", png, "--view", "stops", file}, env));
    ASSERT_EQ(editor.Wait(), 0) << editor.err();
    gfx::Surface actual;
    ASSERT_TRUE(gfx::ReadPng(png, actual));

    Rig rig(Model(0x61, 0x00));
    ASSERT_TRUE(rig.console->OpenHandedOverFile(file));
    ASSERT_FALSE(rig.console->link().linked());
    rig.main().ViewSelector().SetValue(static_cast<float>(CMainPage::kViewStopsMap));
    EXPECT_EQ(Differences(rig.console->Picture(), actual, 0, rig.console->Picture().bounds()), 0);

    const std::string broken = (tmp / "broken.kyl").string();
    std::ofstream(broken) << "not a configuration";
    ChildProcess refused;
    ASSERT_TRUE(refused.Start(kEditor, {"--no-splash", "--demo", "--screenshot", (tmp / "x.png").string(), broken}, env));
    EXPECT_EQ(refused.Wait(), 2) << refused.err();
    EXPECT_FALSE(refused.err().empty());
    EXPECT_FALSE(fs::exists(tmp / "x.png"));
    if (!HasFailure()) fs::remove_all(tmp);
}

}  // namespace
}  // namespace harmovel::test
