// Unsaved work survives a kill: the real harmovel-editor under Xvfb opens a configuration
// file, the volume knob is turned, and the editor is killed with SIGKILL. The next start
// offers the unsaved changes; accepted, they are back on screen, Ctrl+S writes them to the file
// (exactly what the same edit in-process makes of it) and Ctrl+Q ends the editor cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "files/config_file.h"
#include "files/edit_journal.h"
#include "qt/serial_provider.h"
#include "support/child_process.h"
#include "support/console_rig.h"
#include "support/needs.h"
#include "support/private_home.h"
#include "toolkit/knob.h"
#include "views/param_edit_page.h"
#include "x_display.h"

namespace harmovel::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
const std::string kEditor = HV_BIN_DIR "/harmovel-editor";

Bytes ReadBytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

class EditorRecovery : public ::testing::Test {
  protected:
    void SetUp() override {
        HV_NEEDS(Exists("/usr/bin/Xvfb") && Exists("/usr/bin/xwininfo") && Exists("/usr/bin/xdotool"),
                 "Xvfb, xwininfo and xdotool are installed by ./test");
        tmp = fs::temp_directory_path() / ("hv-e2e-recovery-" + std::to_string(getpid()));
        fs::create_directories(tmp);
        env = PrivateHomeEnvironment(tmp);
        // The port at start is the in-process demo organ, never linked: a start that walked the
        // machine's serial devices would ask for a port whenever another program held them.
        fs::create_directories(tmp / ".config" / "Harmovel");
        std::ofstream(tmp / ".config" / "Harmovel" / "Harmovel Organ Editor.conf")
            << "[Settings]\nSerialPortName=" << platform::QtSerialProvider::kDemoName << "\nAutoConnect=0\n";
        display = StartDisplay(xvfb);
        ASSERT_FALSE(display.empty()) << "no display could be started";
        env.push_back("DISPLAY=" + display);
        env.push_back("QT_QPA_PLATFORM=xcb");
        journal = tmp / ".local" / "state" / "harmovel-organ-editor" / files::kJournalFileName;
        kyl = (tmp / "St Mary.kyl").string();
        // The file: the organ as a link reads it, saved in-process.
        Rig saver(Model(0x61, 0x00));
        saver.Link();
        ASSERT_TRUE(saver.console->link().linked());
        ASSERT_TRUE(files::SaveConfigurationFile(kyl, files::ConfigurationOf(*saver.console->link().organ(),
                                                                           saver.console->SetupOptions(),
                                                                           saver.console->SetupValues())));
    }
    void TearDown() override {
        editor.Stop();
        xvfb.Stop();
        if (!tmp.empty() && !HasFailure()) fs::remove_all(tmp);
    }

    // The window whose title is `title` (and, when given, whose width is `width`), waited for.
    XWindow WaitForWindow(const std::string& title, int width = 0, std::chrono::seconds bound = std::chrono::seconds(30)) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < until) {
            for (const XWindow& w : ListWindows(display))
                if (w.title == title && (width == 0 || w.width == width)) return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }
    bool Xdotool(const std::vector<std::string>& args) {
        ChildProcess x;
        if (!x.Start("/usr/bin/xdotool", args, {"DISPLAY=" + display})) return false;
        const int status = x.Wait();
        if (status != 0) ADD_FAILURE() << "xdotool: " << x.err();
        return status == 0;
    }
    bool Keys(const XWindow& w, const std::string& keys) {
        return Xdotool({"windowfocus", "--sync", w.id}) && Xdotool({"key", "--clearmodifiers", keys});
    }

    fs::path tmp;
    std::vector<std::string> env;
    std::string display;
    fs::path journal;
    std::string kyl;
    ChildProcess xvfb, editor;
};

TEST_F(EditorRecovery, EditsOfAKilledEditorAreOfferedAndRecoveredAtTheNextStart) {
    const std::string plain = "Harmovel Organ Editor - St Mary.kyl";
    ASSERT_TRUE(editor.Start(kEditor, {"--no-splash", kyl}, env));
    XWindow window = WaitForWindow(plain);
    ASSERT_FALSE(window.id.empty()) << "no window for the file; " << WhatItIsDoing(editor, display);
    const int clientTop = window.height - platform::kClientHeight;

    // The same drag of the volume knob for the window and for the file opened in-process.
    Rig rig(Model(0x61, 0x00));
    ASSERT_TRUE(rig.console->OpenHandedOverFile(kyl));
    CConsole& console = *rig.console;
    CParamEditPage& page = console.paramEditPage();
    const CKnob& knob = *page.Knob(CParamEditPage::kTagVolume);
    const gfx::Point centre{page.GetLeft() + knob.GetLeft() + 18, page.GetTop() + knob.GetTop() + 18};
    const gfx::Point top{centre.x, centre.y - 12}, right{centre.x + 10, centre.y + 9};
    const float before = knob.GetValue();
    auto move = [&](gfx::Point p) {
        return std::vector<std::string>{"mousemove", "--sync", "--window", window.id, std::to_string(p.x),
                                        std::to_string(p.y + clientTop)};
    };
    ASSERT_TRUE(Xdotool(move(top)) && Xdotool({"mousedown", "1"}));
    ASSERT_TRUE(Xdotool(move(right)) && Xdotool({"mouseup", "1"}));
    console.OnLButtonDown(platform::kMouseLeft, top.x, top.y);
    console.OnMouseMove(platform::kMouseLeft, right.x, right.y);
    console.OnLButtonUp(0, right.x, right.y);
    ASSERT_NE(knob.GetValue(), before) << "the drag changes the volume";

    // Unsaved, and in the journal at once: then killed, with no chance to write anything more.
    ASSERT_FALSE(WaitForWindow(plain + "*").id.empty()) << "the title shows no unsaved edit";
    files::JournalContents written = files::ReadJournal(journal.string());
    ASSERT_EQ(written.state, files::JournalContents::State::kReadable) << written.problem;
    ASSERT_FALSE(written.edits.empty());
    ASSERT_EQ(kill(editor.pid(), SIGKILL), 0);
    editor.Wait();
    EXPECT_EQ(files::ReadJournal(journal.string()).edits, written.edits) << "the journal is as the editor left it";

    // The next start asks first: a box of its own over the window, Yes its default.
    ChildProcess next;
    ASSERT_TRUE(next.Start(kEditor, {"--no-splash"}, env));
    XWindow box;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (box.id.empty() && std::chrono::steady_clock::now() < until) {
        for (const XWindow& w : ListWindows(display))
            if (w.title == "Harmovel Organ Editor" && w.width != platform::kClientWidth && w.width > 1) box = w;
        if (box.id.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(box.id.empty()) << "no question; " << WhatItIsDoing(next, display);
    ASSERT_TRUE(Keys(box, "Return"));

    // The edits are back, still unsaved; Ctrl+S writes them to the file worked on.
    window = WaitForWindow(plain + "*", platform::kClientWidth);
    ASSERT_FALSE(window.id.empty()) << "the edits were not recovered; " << WhatItIsDoing(next, display);
    ASSERT_TRUE(Keys(window, "ctrl+s"));
    window = WaitForWindow(plain, platform::kClientWidth);
    ASSERT_FALSE(window.id.empty()) << "not saved; " << WhatItIsDoing(next, display);
    EXPECT_EQ(ReadBytes(kyl), files::SerializeConfiguration(files::ConfigurationOf(
                                  *console.link().organ(), console.SetupOptions(), console.SetupValues())))
        << "the file holds exactly the edit made in-process";
    EXPECT_FALSE(fs::exists(journal)) << "saved edits need no journal";

    // Nothing unsaved: Ctrl+Q ends the editor at once, and nothing is left for a next start.
    ASSERT_TRUE(Keys(window, "ctrl+q"));
    EXPECT_EQ(next.Wait(), 0) << next.err();
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(journal.parent_path())) left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
}

}  // namespace
}  // namespace harmovel::test
