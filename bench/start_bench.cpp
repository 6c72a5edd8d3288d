// The editor's start beside the least a Qt Widgets program does to show one window
// (minimal-window, bench/minimal_window, built with the same Qt beside this benchmark). Each
// iteration starts both programs once, in turn, as fresh processes with the same environment:
// private settings and runtime folders, the Qt platform of this run (scripts/bench.sh sets
// offscreen unless QT_QPA_PLATFORM says otherwise; under Xvfb set it to xcb with DISPLAY), and
// HV_FIRST_FRAME_MARK, which makes each print the steady-clock moment its first frame is
// presented and end (qt/first_frame.h).
//   - first frame: from just before the program is started to the moment it printed;
//   - peak RSS: the child's maximum resident set (wait4's rusage), read when it has ended.
// Two starts of the editor:
//   - /0 the first start, with no settings: the editor lists the serial ports to pick one
//     (once its first frame is on the screen);
//   - /1 a start with its port given (the built-in demo organ, as --port names it), as after
//     the port has been chosen once: no list of ports.
// Counters: the medians of both programs (editor_ms, minimal_ms, editor_rss_mb,
// minimal_rss_mb) and their ratios, frame_ratio (goal: at most 2) and rss_ratio (goal: at most
// 1.5); on a busy machine the ratio of the fastest starts, best_frame_ratio, varies less. The
// time reported is the editor's.
//
//   scripts/bench.sh start [benchmark flags]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "qt/first_frame.h"
#include "qt/serial_provider.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStarts = 20;  // of each program

struct Start {
    double seconds = 0;  // to the first frame
    double rssMb = 0;    // peak resident set
};

// The environment of every start: this one, with the mark asked for and the settings, the
// single-instance socket and the runtime files in a folder of this run.
class StartEnvironment {
  public:
    StartEnvironment() {
        char pattern[] = "/tmp/hv-start-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        folder_ = pattern;
        const std::vector<std::string> own = {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME",
                                              "TMPDIR"};
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (std::find(own.begin(), own.end(), name) == own.end() &&
                name != harmovel::platform::kFirstFrameMarkVariable)
                strings_.push_back(entry);
        }
        for (const std::string& name : own) strings_.push_back(name + "=" + folder_);
        strings_.push_back(std::string(harmovel::platform::kFirstFrameMarkVariable) + "=1");
        for (std::string& s : strings_) pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
    }
    ~StartEnvironment() {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    bool ready() const { return !folder_.empty(); }
    char** get() { return pointers_.data(); }

  private:
    std::string folder_;
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// Starts `program` and waits for it to end; nothing when it did not mark a first frame or did
// not end well.
std::optional<Start> StartOnce(const std::string& program, const std::vector<std::string>& arguments,
                               StartEnvironment& environment) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // What the platform says about itself at every start would drown the results.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string path = program;
    std::vector<std::string> strings = arguments;
    std::vector<char*> argv = {path.data()};
    for (std::string& a : strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const Clock::time_point started = Clock::now();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environment.get());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) break;
        text.append(buffer, size_t(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const size_t at = text.find(harmovel::platform::kFirstFrameMarkPrefix);
    if (at == std::string::npos) return std::nullopt;
    const long long ns = std::atoll(text.c_str() + at + sizeof harmovel::platform::kFirstFrameMarkPrefix - 1);
    const auto frame = Clock::time_point(std::chrono::nanoseconds(ns));
    return Start{std::chrono::duration<double>(frame - started).count(), double(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartBesideMinimalWindow(benchmark::State& state) {
    const std::string editor = HV_BIN_DIR "/harmovel-editor";
    const std::string minimal = HV_BIN_DIR "/minimal-window";
    std::vector<std::string> editorArguments;
    if (state.range(0) == 1) editorArguments = {"--port", harmovel::platform::QtSerialProvider::kDemoName};
    StartEnvironment environment;
    if (!environment.ready()) return state.SkipWithError("no folder for the starts");
    // One start of each first, so both find the libraries in the page cache.
    if (!StartOnce(minimal, {}, environment) || !StartOnce(editor, editorArguments, environment))
        return state.SkipWithError("a program showed no first frame");
    std::vector<double> editorMs, minimalMs, editorRss, minimalRss;
    bool editorFirst = false;
    for (auto _ : state) {
        // In turn, so neither always comes first.
        editorFirst = !editorFirst;
        std::optional<Start> e, m;
        if (editorFirst) e = StartOnce(editor, editorArguments, environment);
        m = StartOnce(minimal, {}, environment);
        if (!editorFirst) e = StartOnce(editor, editorArguments, environment);
        if (!e || !m) return state.SkipWithError("a program showed no first frame");
        state.SetIterationTime(e->seconds);
        editorMs.push_back(e->seconds * 1000);
        minimalMs.push_back(m->seconds * 1000);
        editorRss.push_back(e->rssMb);
        minimalRss.push_back(m->rssMb);
    }
    state.counters["editor_ms"] = Median(editorMs);
    state.counters["minimal_ms"] = Median(minimalMs);
    state.counters["frame_ratio"] = Median(editorMs) / Median(minimalMs);
    state.counters["best_frame_ratio"] = *std::min_element(editorMs.begin(), editorMs.end()) /
                                         *std::min_element(minimalMs.begin(), minimalMs.end());
    state.counters["editor_rss_mb"] = Median(editorRss);
    state.counters["minimal_rss_mb"] = Median(minimalRss);
    state.counters["rss_ratio"] = Median(editorRss) / Median(minimalRss);
}
BENCHMARK(BM_StartBesideMinimalWindow)->Arg(0)->Arg(1)->UseManualTime()->Iterations(kStarts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
