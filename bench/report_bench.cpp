// The voicing report of the 57-voice organ (the four-manual 66-stop console), alone and beside a
// second configuration, against its goals of 100 ms and 400 KB: "ratio" is the time over the
// goal and "size_ratio" the page's size over its goal (below 1.0 meets them). The page is made in
// memory and written as the tool writes it, with a safe save.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "files/config_file.h"
#include "files/organ_fixture.h"  // tests/files
#include "report/voicing_report.h"

using namespace harmovel;

namespace {

constexpr double kGoalMs = 100.0;
constexpr double kGoalBytes = 400.0 * 1024;

files::ConfigurationFile Config57(uint32_t seed) {
    filetest::OrganFixture f = filetest::FixtureFor(0x61, 0x00, seed);
    return files::ConfigurationOf(f.model, f.options, f.setup);
}

// state.range(0): 1 beside a second configuration of the same console (another seed: every
// voice's values and curves differ).
void BM_VoicingReport57Voices(benchmark::State& state) {
    filetest::TempFolder dir;
    const std::string path = dir / "organ.html";
    const files::ConfigurationFile a = Config57(1);
    const files::ConfigurationFile b = Config57(2);
    report::ReportInput in;
    in.organ = {&a, report::FileOrigin("organ.kyl")};
    if (state.range(0)) in.compare = report::ReportedConfiguration{&b, report::FileOrigin("before.kyl")};
    in.date = report::ReportDate(0);
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const bool ok = report::SaveVoicingReport(path, in).ok;
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!ok) state.SkipWithError("save failed");
        state.SetIterationTime(s);
        total += s;
    }
    const double ms = total * 1000.0 / static_cast<double>(state.iterations());
    const auto bytes = static_cast<double>(std::filesystem::file_size(path));
    state.counters["ms"] = ms;
    state.counters["ratio"] = ms / kGoalMs;
    state.counters["bytes"] = bytes;
    state.counters["size_ratio"] = bytes / kGoalBytes;
}
BENCHMARK(BM_VoicingReport57Voices)->Arg(0)->Arg(1)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
