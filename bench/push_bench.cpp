// Sending only the differences to a 57-voice organ (organ-sim --paced: 115200 baud both ways),
// against the goal of three times one link ("ratio" is the push's time over one link's: at most
// 3.0 meets it), and a push of every voice against a restore of the same file ("ratio" at most
// 1.0: never slower). Each is harmovel-cli as a technician runs it, start and end included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "files/organ_fixture.h"  // tests/files: TempFolder
#include "support/child_process.h"

using namespace harmovel;

namespace {

const std::string kCli = HV_BIN_DIR "/harmovel-cli";
constexpr int kBoundMs = 200000;  // a restore of 57 voices takes over a minute

struct PacedOrgan {
    test::ChildProcess sim;
    std::string device;
    bool started = false;
    PacedOrgan() {
        started = sim.Start(HV_BIN_DIR "/organ-sim", {"--model", "6100", "--paced"}) && sim.ReadLine(&device);
    }
    ~PacedOrgan() { sim.Stop(); }
};

// Seconds one run of the tool takes; negative when it failed.
double Timed(const std::vector<std::string>& args) {
    std::string out, err;
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = test::RunProgram(kCli, args, &out, &err, kBoundMs);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (rc != 0) std::fprintf(stderr, "harmovel-cli %s: %d\n%s%s", args[0].c_str(), rc, out.c_str(), err.c_str());
    return rc == 0 ? s : -1;
}

// The organ's configuration saved, then changed as `change` does, into `path`.
bool EditedCopy(PacedOrgan& organ, const std::string& saved, const std::string& path,
                void (*change)(files::ConfigurationFile&)) {
    if (Timed({"save", "--port", organ.device, saved, "--force"}) < 0) return false;
    files::ConfigOpenResult r = files::OpenConfigurationFile(saved);
    if (!r.config) return false;
    change(*r.config);
    return files::SaveConfigurationFile(path, *r.config).ok;
}

void OneVolume(files::ConfigurationFile& c) {
    for (Section& s : c.sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree()) {
                v.volume ^= 1;
                return;
            }
}

void EveryVoice(files::ConfigurationFile& c) {
    for (Section& s : c.sections)
        for (VoiceEntry& v : s.voices) {
            if (v.isFree()) continue;
            v.volume ^= 1;
            v.attack ^= 1;
            v.release ^= 1;
            v.active ^= 1;
        }
    for (auto& [p, value] : c.setup)
        if (p.message == SetupMessage::ReverbType) value ^= 1;
    SetTextField(c.info.notepad, "Pushed whole");
}

void BM_PushOneValue57Voices(benchmark::State& state) {
    PacedOrgan organ;
    filetest::TempFolder dir;
    if (!organ.started) return state.SkipWithError("organ-sim did not start");
    double pushSum = 0, linkSum = 0;
    for (auto _ : state) {
        if (!EditedCopy(organ, dir / "saved.kyl", dir / "one.kyl", OneVolume))
            return state.SkipWithError("no edited copy");
        const double link = Timed({"describe", "--port", organ.device});
        const double push = Timed({"push", "--port", organ.device, dir / "one.kyl", "--yes"});
        if (link < 0 || push < 0) return state.SkipWithError("the tool failed");
        state.SetIterationTime(push);
        pushSum += push;
        linkSum += link;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["push_ms"] = pushSum / n * 1000.0;
    state.counters["link_ms"] = linkSum / n * 1000.0;
    state.counters["ratio"] = pushSum / linkSum;
}
BENCHMARK(BM_PushOneValue57Voices)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PushEverythingAgainstRestore57Voices(benchmark::State& state) {
    PacedOrgan organ;
    filetest::TempFolder dir;
    if (!organ.started) return state.SkipWithError("organ-sim did not start");
    double pushSum = 0, restoreSum = 0;
    for (auto _ : state) {
        if (!EditedCopy(organ, dir / "saved.kyl", dir / "all.kyl", EveryVoice))
            return state.SkipWithError("no edited copy");
        const double push = Timed({"push", "--port", organ.device, dir / "all.kyl", "--yes"});
        // The restore puts the saved configuration back: the same differences the other way.
        const double restore = Timed({"restore", "--port", organ.device, dir / "saved.kyl", "--yes"});
        if (push < 0 || restore < 0) return state.SkipWithError("the tool failed");
        state.SetIterationTime(push);
        pushSum += push;
        restoreSum += restore;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["push_ms"] = pushSum / n * 1000.0;
    state.counters["restore_ms"] = restoreSum / n * 1000.0;
    state.counters["ratio"] = pushSum / restoreSum;
}
BENCHMARK(BM_PushEverythingAgainstRestore57Voices)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
