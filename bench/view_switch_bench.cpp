// Start-up and view switching as a user meets them. The pictures are made once per process, so
// every timed start-up and every first switch runs in a fresh child process of its own:
//   - BM_StartupToFirstFrame: the window created up to its first frame on the screen (the
//     pictures made ready, the pages built, the first compose and present);
//   - BM_FirstViewSwitch/view/model: the console linked to the simulated organ (model 61 00,
//     layout 3, or 6B 00, the one-manual layout 23) once the splash has closed; then the first
//     switch to the view (1 Param EDIT, 2 L/P EDIT, 3 Stops MAP, 4 Setup), with the repaint and
//     present it makes. Param EDIT is the view at start, so its first switch is the first one
//     back to it from L/P EDIT;
//   - BM_LaterViewSwitch/view/model: the same switch again and again in one process, coming
//     from the view before it.
// Goal for a switch: one frame at 60 Hz (16 ms); goal_ratio is the mean time over the goal,
// below 1 meets it; slowest_ms is the slowest first switch of the runs.
//
//   bench_view_switch_bench [benchmark flags]
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "resources/pictures_install.h"
#include "support/console_rig.h"
#include "support/test_host.h"
#include "views/main_page.h"

namespace {

using namespace harmovel;
using Clock = std::chrono::steady_clock;

constexpr double kSwitchGoalSeconds = 1.0 / 60.0;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Runs `measure` in a child process, which starts with nothing made yet, and returns what it
// measured (seconds), or nothing when the child failed.
std::optional<double> InFreshProcess(const std::function<double()>& measure) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        close(fds[0]);
        const double s = measure();
        const bool ok = write(fds[1], &s, sizeof s) == ssize_t(sizeof s);
        _exit(ok && s >= 0 ? 0 : 1);
    }
    close(fds[1]);
    double s = -1;
    const bool got = read(fds[0], &s, sizeof s) == ssize_t(sizeof s);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return s;
}

sim::SimConfig ModelOf(int64_t which) { return which == 0 ? test::Model(0x61, 0x00) : test::Model(0x6B, 0x00); }
std::string ModelName(int64_t which) { return which == 0 ? "model 61 00" : "model 6B 00"; }

// The view the switch to `view` comes from: L/P EDIT for Param EDIT (the view at start),
// Param EDIT for the others.
int FromView(int view) { return view == CMainPage::kViewParamEdit ? CMainPage::kViewLpEdit : CMainPage::kViewParamEdit; }

// Seconds one switch to `view` takes, through the view selector, as a click on it ends.
double TimeSwitch(test::Rig& rig, int view) {
    const auto t0 = Clock::now();
    rig.main().ViewSelector().SetValue(float(view));
    const auto t1 = Clock::now();
    return rig.console->view() == view ? Seconds(t0, t1) : -1;
}

// The test host, noting when the first frame reaches its screen.
struct FrameHost : test::TestHost {
    Clock::time_point firstFrame{};
    void Present(platform::WindowPainter& painter, const platform::Rect& a) override {
        test::TestHost::Present(painter, a);
        if (firstFrame == Clock::time_point{}) firstFrame = Clock::now();
    }
};

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto s = InFreshProcess([] {
            const auto t0 = Clock::now();
            FrameHost host;
            host.stringSettings["SerialPortName"] = "sim";
            test::SimPorts ports(test::Model(0x61, 0x00));
            CConsole console(host, ports);
            host.SetWindowEvents(&console);
            console.Create();
            return host.firstFrame == Clock::time_point{} ? -1.0 : Seconds(t0, host.firstFrame);
        });
        if (!s) return state.SkipWithError("the window showed no frame");
        state.SetIterationTime(*s);
    }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void GoalRatio(benchmark::State& state) {
    state.counters["goal_ratio"] = benchmark::Counter(
        kSwitchGoalSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FirstViewSwitch(benchmark::State& state) {
    const int view = int(state.range(0));
    const int64_t model = state.range(1);
    double slowest = 0;
    for (auto _ : state) {
        auto s = InFreshProcess([&] {
            test::Rig rig(ModelOf(model));
            rig.Link();
            if (!rig.console->link().linked()) return -1.0;
            if (view == CMainPage::kViewParamEdit) rig.main().ViewSelector().SetValue(float(FromView(view)));
            return TimeSwitch(rig, view);
        });
        if (!s) return state.SkipWithError("the console did not link or did not switch");
        state.SetIterationTime(*s);
        slowest = std::max(slowest, *s);
    }
    GoalRatio(state);
    state.counters["slowest_ms"] = slowest * 1e3;
    state.SetLabel("view " + std::to_string(view) + ", " + ModelName(model));
}
BENCHMARK(BM_FirstViewSwitch)
    ->ArgsProduct({{1, 2, 3, 4}, {0, 1}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_LaterViewSwitch(benchmark::State& state) {
    const int view = int(state.range(0));
    const int64_t model = state.range(1);
    test::Rig rig(ModelOf(model));
    rig.Link();
    if (!rig.console->link().linked()) return state.SkipWithError("the console did not link");
    TimeSwitch(rig, view);  // the first switch is timed above
    for (auto _ : state) {
        rig.main().ViewSelector().SetValue(float(FromView(view)));
        const double s = TimeSwitch(rig, view);
        if (s < 0) return state.SkipWithError("the view did not switch");
        state.SetIterationTime(s);
    }
    GoalRatio(state);
    state.SetLabel("view " + std::to_string(view) + ", " + ModelName(model));
}
BENCHMARK(BM_LaterViewSwitch)->ArgsProduct({{1, 2, 3, 4}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
