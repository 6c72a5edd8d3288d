/*
 * Pins down the fake platform host that supplies timers, modal runs, message boxes, popup menus
 * and file dialogs to tests. Its virtual clock moves when a test calls AdvanceTime or starts a
 * modal run, so the times checked are exact milliseconds. Answers are queued beforehand with the
 * Script calls and used up by later questions; a question with no answer left raises a test
 * failure instead of waiting for a user.
 */
#include "support/test_host.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace harmovel {
namespace {

using platform::TimerKind;

TEST(TestHostTest, TimersFireInOrderAtTheirExactTimes) {
    test::TestHost host;
    std::vector<std::string> fired;
    auto note = [&](const char* name) {
        return [&, name] { fired.push_back(std::string(name) + "@" + std::to_string(host.Now())); };
    };
    host.StartTimer(30, TimerKind::kPeriodic, note("spin"));
    const platform::TimerId once = host.StartTimer(70, TimerKind::kOneShot, note("once"));
    host.StartTimer(60, TimerKind::kOneShot, note("tie"));  // ties with spin's second tick
    host.AdvanceTime(29);
    EXPECT_TRUE(fired.empty());
    // 29 + 71 brings the clock to 100, so spin ticks at 30, 60 and 90. At 60 the one-shot is
    // expected ahead of spin's tick, although spin was started first.
    host.AdvanceTime(71);
    EXPECT_EQ(fired,
              (std::vector<std::string>{"spin@30", "tie@60", "spin@60", "once@70", "spin@90"}));
    EXPECT_EQ(host.Now(), 100);
    EXPECT_FALSE(host.IsTimerRunning(once));
    EXPECT_FALSE(host.StopTimer(once));
    EXPECT_EQ(host.RunningTimers(), 1u);
}

TEST(TestHostTest, CallbacksStartAndStopTimersIncludingTheirOwn) {
    test::TestHost host;
    std::vector<std::string> fired;
    platform::TimerId self = 0, victim = 0;
    int ticks = 0;
    self = host.StartTimer(10, TimerKind::kPeriodic, [&] {
        fired.push_back("self@" + std::to_string(host.Now()));
        if (++ticks == 1) {
            // A timer started here fires within the same advance.
            host.StartTimer(5, TimerKind::kOneShot,
                            [&] { fired.push_back("child@" + std::to_string(host.Now())); });
            host.StopTimer(victim);  // due at this very instant, so it must not fire
        }
        // Stopping itself in the third tick, at 30, leaves nothing to run in the remaining 70 ms.
        if (ticks == 3) host.StopTimer(self);
    });
    victim = host.StartTimer(10, TimerKind::kPeriodic, [&] { fired.push_back("victim"); });
    host.AdvanceTime(100);
    EXPECT_EQ(fired, (std::vector<std::string>{"self@10", "child@15", "self@20", "self@30"}));
    EXPECT_EQ(host.RunningTimers(), 0u);
}

TEST(TestHostTest, ModalRunEndsOrFailsAtItsBound) {
    test::TestHost host;
    bool done = false;
    int pumps = 0;
    host.modalPump = [&] { ++pumps; };
    host.StartTimer(250, TimerKind::kOneShot, [&] { done = true; });
    // The modal run moves the clock itself, and must stop at the very millisecond the condition
    // turns true.
    EXPECT_TRUE(host.RunModal([&] { return done; }));
    EXPECT_EQ(host.Now(), 250);
    EXPECT_GT(pumps, 0);

    host.modalBoundMs = 50;
    // Starts as true, so the false checked below must come from the run that gave up.
    bool result = true;
    EXPECT_NONFATAL_FAILURE(result = host.RunModal([] { return false; }), "modal run");
    EXPECT_FALSE(result);
}

TEST(TestHostTest, ScriptedAnswersAndUnscriptedQuestions) {
    test::TestHost host;
    host.ScriptAnswer(platform::MessageAnswer::kYes);
    host.ScriptPopupChoice(3);
    host.ScriptFile(std::nullopt);
    // A notice is answered with kOk and leaves the queued kYes for the question after it.
    EXPECT_EQ(host.ShowMessage(platform::MessageKind::kNotice, "Font not found!!", "Error"),
              platform::MessageAnswer::kOk);
    EXPECT_EQ(host.ShowMessage(platform::MessageKind::kQuestion, "Continue?"),
              platform::MessageAnswer::kYes);
    platform::Menu menu;
    menu.items.push_back(platform::MenuItem::Command(1, "one"));
    EXPECT_EQ(host.TrackPopupMenu(menu, 5, 6), 3);
    // A scripted nullopt is an answer like any other, unlike the empty queue tested at the end.
    EXPECT_EQ(host.OpenFileDialog({}), std::nullopt);
    host.ExpectScriptsUsed();
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].caption, "Error");
    EXPECT_EQ(host.popups.at(0).x, 5);

    EXPECT_NONFATAL_FAILURE(host.ShowMessage(platform::MessageKind::kQuestion, "Again?"),
                            "unscripted question");
    EXPECT_NONFATAL_FAILURE(host.TrackPopupMenu(menu, 0, 0), "unscripted popup");
    EXPECT_NONFATAL_FAILURE(host.SaveFileDialog({}), "unscripted save");
}

}  // namespace
}  // namespace harmovel
