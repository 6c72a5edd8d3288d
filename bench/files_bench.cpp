// Opening and saving the configuration of a 66-stop organ, each against its goal of 5 ms
// ("ratio" is the time taken over the goal: below 1.0 meets it). Saving writes a new file and
// renames it over the old one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "files/config_file.h"
#include "files/organ_fixture.h"  // tests/files

using namespace harmovel;

namespace {

// Times the library's save and open calls on one configuration built from the test fixture.
// Config66 prepares it outside the timed loops, and each loop measures only the call itself and
// passes its own seconds to the benchmark library. Report then turns the summed seconds into a
// mean and its ratio to the goal. The open benchmark has to save a file first, since its temporary
// folder starts without one.
constexpr double kGoalMs = 5.0;

files::ConfigurationFile Config66() {
    filetest::OrganFixture f = filetest::SixtySixStops();
    return files::ConfigurationOf(f.model, f.options, f.setup);
}

// Expects the sum over all iterations: 0.8 s over 200 of them is 4 ms each, a ratio of 0.8.
void Report(benchmark::State& state, double totalSeconds) {
    const double ms = totalSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    state.counters["ratio"] = ms / kGoalMs;
}

void BM_SaveConfiguration66Stops(benchmark::State& state) {
    filetest::TempFolder dir;
    const files::ConfigurationFile c = Config66();
    const std::string path = dir / "organ.kyl";
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The path stays the same, so from the second iteration on each save replaces the file of
        // the one before.
        bool ok = files::SaveConfigurationFile(path, c).ok;
        // The clock stops before the result is tested, which keeps error handling out of the time.
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!ok) state.SkipWithError("save failed");
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    Report(state, total);
}
BENCHMARK(BM_SaveConfiguration66Stops)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_OpenConfiguration66Stops(benchmark::State& state) {
    filetest::TempFolder dir;
    const std::string path = dir / "organ.kyl";
    if (!files::SaveConfigurationFile(path, Config66())) {
        state.SkipWithError("save failed");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        files::ConfigOpenResult r = files::OpenConfigurationFile(path);
        // The result is still alive here, so freeing the opened configuration is not timed.
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!r.config) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(r);
        state.SetIterationTime(s);
        total += s;
    }
    Report(state, total);
}
BENCHMARK(BM_OpenConfiguration66Stops)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
