// Comparing two configurations of a 66-stop organ against the goal of 1 ms ("ratio" is the time
// taken over the goal: below 1.0 meets it): one that differs in one value, and one where every
// voice differs in every field and every curve column and two voices changed stops.
#include <benchmark/benchmark.h>

#include <chrono>

#include "files/config_file.h"
#include "files/organ_fixture.h"  // tests/files
#include "model/config_diff.h"

using namespace harmovel;

namespace {

// Measures how long DiffConfigurations takes on two configurations held in memory. Each benchmark
// builds one configuration, copies it, alters the copy and hands both to Run, which times the
// diffs one by one and publishes the counters. The building and altering happen before the timed
// loop, so they cost nothing in the figures.
constexpr double kGoalMs = 1.0;

files::ConfigurationFile Config66() {
    filetest::OrganFixture f = filetest::SixtySixStops();
    return files::ConfigurationOf(f.model, f.options, f.setup);
}

void Run(benchmark::State& state, const files::ConfigurationFile& a, const files::ConfigurationFile& b) {
    const ConfigurationSide sideA{a.info, a.sections, a.setup}, sideB{b.info, b.sections, b.setup};
    double total = 0;
    size_t voices = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ConfigDiff d = DiffConfigurations(sideA, sideB);
        // The clock is read before d goes out of scope, so freeing the result is not counted.
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        voices = d.voices.size();
        // Keeps the compiler from discarding a diff whose result is otherwise hardly used.
        benchmark::DoNotOptimize(d);
        state.SetIterationTime(s);
        total += s;
    }
    // total is in seconds: 2000 iterations adding up to 1 s give 0.5 ms each, and a ratio of 0.5.
    const double ms = total * 1000.0 / static_cast<double>(state.iterations());
    state.counters["voices"] = static_cast<double>(voices);
    state.counters["ms"] = ms;
    state.counters["ratio"] = ms / kGoalMs;
}

void BM_DiffOneValue66Stops(benchmark::State& state) {
    const files::ConfigurationFile a = Config66();
    files::ConfigurationFile b = a;
    for (VoiceEntry& v : b.sections.back().voices)
        if (!v.isFree()) {
            // Flipping the lowest bit always changes the value and moves it by just one: 64
            // becomes 65, 65 becomes 64.
            v.volume ^= 1;
            break;
        }
    Run(state, a, b);
}
BENCHMARK(BM_DiffOneValue66Stops)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

void BM_DiffEverything66Stops(benchmark::State& state) {
    const files::ConfigurationFile a = Config66();
    files::ConfigurationFile b = a;
    std::vector<VoiceEntry*> named;
    for (Section& s : b.sections)
        for (VoiceEntry& v : s.voices) {
            if (v.isFree()) continue;
            named.push_back(&v);
            for (uint8_t& c : v.levelComp) c = static_cast<uint8_t>(c ^ 3);
            for (uint8_t& c : v.pitchComp) c = static_cast<uint8_t>(c ^ 5);
            v.volume ^= 1;
            v.attack ^= 1;
            v.release ^= 1;
            v.windchest ^= 1;
            v.keyRangeLow = 40;
        }
    // The pointers reach into b.sections, so no voice may be added or removed between collecting
    // them and this swap.
    if (named.size() >= 2) std::swap(named[0]->stopNumber, named[1]->stopNumber);
    for (auto& [p, value] : b.setup) value ^= 1;
    SetTextField(b.info.notepad, "Elsewhere");
    Run(state, a, b);
}
BENCHMARK(BM_DiffEverything66Stops)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
