// View > MIDI Monitor: the window shows the record of every message the console and the
// organ exchange, and closing it stops the listening.
#include <gtest/gtest.h>

#include <functional>

#include "comm/monitor_log.h"
#include "model/format.h"
#include "platform/monitor_window.h"
#include "resources/strings.h"
#include "support/console_rig.h"

namespace harmovel::test {
namespace {

namespace cmd = resources::cmd;

// The desktop's window, as far as the console can tell: shown or not, for which record.
struct WindowHost : platform::MonitorWindowHost {
    CMonitorLog* log = nullptr;
    std::function<void()> closed;
    int shows = 0;
    void ShowMonitorWindow(CMonitorLog& l, std::function<void()> c) override {
        log = &l;
        closed = std::move(c);
        ++shows;
    }
    bool IsMonitorWindowShown() const override { return log != nullptr; }
    void CloseMonitorWindow() override { log = nullptr; }
    void UserCloses() {
        log = nullptr;
        if (auto c = std::move(closed)) c();
    }
};

std::vector<std::string> Texts(const CMonitorLog& log, LineDirection d) {
    std::vector<std::string> out;
    for (size_t i = 0; i < log.rowCount(); ++i)
        if (log.row(i).direction == d) out.push_back(log.row(i).text);
    return out;
}

TEST(MidiMonitor, RecordsTheLinkBothWaysWhileItsWindowIsOpen) {
    WindowHost windows;  // the desktop outlives the window, as in the editor
    Rig rig;
    rig.console->midiMonitor().SetWindowHost(&windows);
    EXPECT_FALSE(rig.console->IsCommandChecked(cmd::kViewMidiMonitor));
    rig.console->OnCommand(cmd::kViewMidiMonitor);
    ASSERT_NE(windows.log, nullptr);
    EXPECT_TRUE(rig.console->IsCommandChecked(cmd::kViewMidiMonitor));
    rig.Link();
    const std::vector<std::string> sent = Texts(*windows.log, LineDirection::kToOrgan);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "identity request");
    EXPECT_EQ(sent[1], "request: describe the organ");
    const std::vector<std::string> heard = Texts(*windows.log, LineDirection::kFromOrgan);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "identity reply: model 61 00");
    EXPECT_EQ(heard.back(), "description complete");
    // A knob turned: the message goes out in the organ's terms, with the voice's name.
    const VoiceEntry* v = rig.console->link().selectedVoice();
    ASSERT_NE(v, nullptr);
    rig.console->link().SendVoiceParameter(0x76, 70);
    const MonitorEntry& last = windows.log->row(windows.log->rowCount() - 1);
    EXPECT_EQ(last.text, FieldText(v->name) + " (channel " + std::to_string(v->channel) + ", ID " +
                             FormatText("%02X %02X", v->voiceIdHigh, v->voiceIdLow) + "): volume 70");
    EXPECT_EQ(last.topic, MessageTopic::kVoice);

    // Closed, it listens no more; opened again, the same record goes on.
    const size_t kept = windows.log->recorded();
    CMonitorLog* log = windows.log;
    windows.UserCloses();
    EXPECT_FALSE(rig.console->IsCommandChecked(cmd::kViewMidiMonitor));
    rig.console->link().SendVoiceParameter(0x76, 71);
    EXPECT_EQ(log->recorded(), kept);
    rig.console->OnCommand(cmd::kViewMidiMonitor);
    EXPECT_EQ(windows.log, log);
    rig.console->link().SendVoiceParameter(0x76, 72);
    EXPECT_EQ(log->recorded(), kept + 1);
    EXPECT_EQ(windows.shows, 2);
}

TEST(MidiMonitor, WithoutADesktopWindowTheCommandShowsNothing) {
    Rig rig;
    rig.console->OnCommand(cmd::kViewMidiMonitor);
    EXPECT_FALSE(rig.console->midiMonitor().listening());
    EXPECT_EQ(rig.console->link().tap(), nullptr);
}

}  // namespace
}  // namespace harmovel::test
