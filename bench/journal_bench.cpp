// The recovery journal's cost per edit, against its goal of 0.2 ms a step ("ratio" is the time
// over the goal: below 1.0 meets it). Each step appends one record and writes it through to the
// system. The push to the disk is no part of a step: a timer does it at most once a second, for
// all the steps pending; the "Synced" runs push after every step, which is what one push costs
// (the most the timer's turn of the event loop takes). Two kinds of step: a knob's value, and a
// stroke over twelve columns of a curve (the largest common record).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "files/edit_journal.h"
#include "files/organ_fixture.h"  // tests/files

using namespace harmovel;

namespace {

constexpr double kGoalMs = 0.2;
constexpr VoiceAddress kVoice{1, 2, 0, 17};

Edit KnobStep(int i) { return Edit{{VoiceValueChange{kVoice, kVolume, uint8_t(i & 127), uint8_t((i + 1) & 127)}}}; }

Edit CurveStroke(int i) {
    CurveChange c{kVoice, CompCurve::kLevel, 20, std::vector<uint8_t>(12, uint8_t(i & 127)),
                  std::vector<uint8_t>(12, uint8_t((i + 3) & 127))};
    return Edit{{c}};
}

// `synced`: every step is also pushed to the disk, as when the steps come a second or more apart.
template <Edit (*Step)(int), bool synced>
void BM_JournalStep(benchmark::State& state) {
    filetest::TempFolder dir;
    files::EditJournal journal;
    if (!journal.Start(dir / "unsaved-edits.journal", {"/organs/St Mary.kyl", 40000, 1}, std::time(nullptr))) {
        state.SkipWithError("cannot start the journal");
        return;
    }
    int i = 0;
    double total = 0;
    for (auto _ : state) {
        const Edit e = Step(i++);
        auto t0 = std::chrono::steady_clock::now();
        bool ok = journal.Append(e, std::time(nullptr));
        if constexpr (synced) ok = ok && journal.Sync();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!ok) state.SkipWithError("append failed");
        state.SetIterationTime(s);
        total += s;
    }
    const double ms = total * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    state.counters["ratio"] = ms / kGoalMs;
    state.counters["syncs"] = journal.syncs();
}
BENCHMARK(BM_JournalStep<KnobStep, false>)->Name("BM_JournalKnobStep")->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JournalStep<CurveStroke, false>)->Name("BM_JournalCurveStroke")->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JournalStep<KnobStep, true>)->Name("BM_JournalKnobStepSynced")->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JournalStep<CurveStroke, true>)->Name("BM_JournalCurveStrokeSynced")->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
