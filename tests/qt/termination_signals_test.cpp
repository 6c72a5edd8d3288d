/*
 * Raises real termination signals in the test process and checks that the listener's callback gets
 * them, in order, once the Qt event loop runs. A second listener made while the first lives stays
 * inactive. Destroying the first restores the earlier SIGTERM handler and lets another become
 * active.
 */
#include "qt/termination_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QThread>
#include <vector>

#include "qt/qt_test_app.h"

namespace harmovel {
namespace {

void* HandlerOf(int signal) {
    struct sigaction sa {};
    // With a null new action, sigaction only reads the current one.
    sigaction(signal, nullptr, &sa);
    return reinterpret_cast<void*>(sa.sa_handler);
}

TEST(TerminationSignals, ArriveFromTheEventLoopOnTheUserInterfaceThreadAndAreGivenBack) {
    test::EnsureQtApp();
    void* before = HandlerOf(SIGTERM);
    std::vector<int> got;
    bool onUiThread = true;
    {
        platform::TerminationSignals signals_([&](int signal) {
            got.push_back(signal);
            onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        });
        // Fatal, because without a listener the raise calls below would end the test program.
        ASSERT_TRUE(signals_.active());
        // Only one listener at a time.
        platform::TerminationSignals second([](int) {});
        EXPECT_FALSE(second.active());

        ASSERT_EQ(raise(SIGTERM), 0);
        ASSERT_EQ(raise(SIGINT), 0);
        ASSERT_EQ(raise(SIGHUP), 0);
        EXPECT_TRUE(got.empty()) << "never from inside the signal handler";
        ASSERT_TRUE(test::RunEventsUntil([&] { return got.size() == 3; }));
        EXPECT_EQ(got, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
        EXPECT_TRUE(onUiThread);
    }
    EXPECT_EQ(HandlerOf(SIGTERM), before);
    // Free again for the next one.
    platform::TerminationSignals again([](int) {});
    EXPECT_TRUE(again.active());
}

}  // namespace
}  // namespace harmovel
