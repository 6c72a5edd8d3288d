// Undo and redo:
//   - the history's memory for 1,000 steps of mixed edits (knob drags, curve strokes and whole
//     curve tools, key ranges, stop switches, setup values, Organ Info), counted as the bytes
//     the program holds on the heap for them (every allocation counted, frees taken off);
//     goal: at most 1 MB per 1,000 steps (goal_ratio below 1 meets it);
//   - the work of one undo while linked: Edit, Undo in the window (the console on the test
//     host, linked to the simulated organ in-process) until its bytes are written, the screen
//     updated; alternately undo and redo of a volume drag; goal: at most 1 ms.
//
//   bench_undo_bench [benchmark flags]
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "console/console.h"
#include "model/edit_history.h"
#include "resources/strings.h"
#include "support/console_rig.h"
#include "views/param_edit_page.h"

// Live heap bytes, for the memory figure.
namespace {
std::atomic<long long> gLiveBytes{0};
}

void* operator new(size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (!p) throw std::bad_alloc();
    gLiveBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    gLiveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

using namespace harmovel;

constexpr double kMemoryGoalBytes = 1 << 20;
constexpr double kUndoGoalSeconds = 1e-3;

// One step of each kind in turn, as gestures make them.
void AddMixedStep(CEditHistory& h, int i) {
    const VoiceAddress v{static_cast<uint8_t>(i % 4), static_cast<uint8_t>(i % 15), 0, static_cast<uint8_t>(i % 100)};
    const auto b = static_cast<uint8_t>(i % 100);
    h.BeginGesture();
    switch (i % 8) {
        case 0:  // a knob drag through eight values
            for (int k = 0; k < 8; ++k)
                h.Record({{VoiceValueChange{v, kVolume, static_cast<uint8_t>(56 + k), static_cast<uint8_t>(57 + k)}}},
                         "Volume of Dulciana 8'");
            break;
        case 1:  // a freehand stroke over twelve columns, a column at a time
            for (int c = 10; c < 22; ++c)
                h.Record({{CurveChange{v, CompCurve::kLevel, c, {64}, {b}}}}, "Level curve of Mixtur IV");
            break;
        case 2:  // a whole-curve tool
            h.Record({{CurveChange{v, CompCurve::kPitch, 0, std::vector<uint8_t>(kCompColumns, 64),
                                   std::vector<uint8_t>(kCompColumns, b)}}},
                     "Pitch curve of Mixtur IV");
            break;
        case 3:  // the windchest with its router set
            h.Record({{VoiceValueChange{v, kWindchest, 0, 4}, VoiceValueChange{v, kRouterWidth, 3, 1},
                       VoiceValueChange{v, kRouterCenter, 8, 1}}},
                     "Windchest of Principal 8'");
            break;
        case 4: h.Record({{KeyRangeChange{v, {30, 101}, {36, 96}}}}, "Key Range of Oboe 8'"); break;
        case 5: h.Record({{StopSwitchChange{v, false, true}}}, "Stop switch of Flute 4'"); break;
        case 6:
            h.Record({{SetupValueChange{{SetupMessage::ReverbType, 0, 0, 0}, 1, 2}}}, "Reverb Type");
            break;
        case 7:
            h.Record({{IdsChange{255, 255, 3, 4}, NotepadChange{"St. Mary's, north aisle", "St. Mary's, nave"}}},
                     "Organ Info");
            break;
    }
    h.EndGesture();
}

void BM_UndoMemoryPer1000MixedSteps(benchmark::State& state) {
    double bytes = 0;
    for (auto _ : state) {
        const long long before = gLiveBytes.load();
        auto h = std::make_unique<CEditHistory>();
        for (int i = 0; i < 1000; ++i) AddMixedStep(*h, i);
        bytes = static_cast<double>(gLiveBytes.load() - before);
        benchmark::DoNotOptimize(h->undoCount());
        state.counters["counted_by_history"] = static_cast<double>(h->MemoryBytes());
    }
    state.counters["bytes_per_1000_steps"] = bytes;
    state.counters["goal_ratio"] = bytes / kMemoryGoalBytes;
}
BENCHMARK(BM_UndoMemoryPer1000MixedSteps)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_UndoOneStepWhileLinked(benchmark::State& state) {
    test::Rig rig(test::Model(0x61, 0x00));
    rig.Link();
    if (!rig.console->link().linked()) {
        state.SkipWithError("the console did not link");
        return;
    }
    // A drag of the volume knob: one step.
    CParamEditPage& page = rig.console->paramEditPage();
    const CKnob& knob = *page.Knob(CParamEditPage::kTagVolume);
    const int x = page.GetLeft() + knob.GetLeft() + 18, y = page.GetTop() + knob.GetTop() + 18;
    rig.console->OnLButtonDown(platform::kMouseLeft, x, y - 12);
    rig.console->OnMouseMove(platform::kMouseLeft, x + 10, y + 9);
    rig.console->OnLButtonUp(0, x + 10, y + 9);
    if (!rig.console->editCommands().history().canUndo()) {
        state.SkipWithError("the drag made no step");
        return;
    }
    rig.Pump();
    rig.Sent();
    bool undo = true;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rig.console->OnCommand(undo ? resources::cmd::kUndo : resources::cmd::kRedo);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        bytes = rig.Sent().size();
        if (bytes == 0) {
            state.SkipWithError("nothing went out");
            return;
        }
        rig.Pump();
        undo = !undo;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["goal_ratio"] = benchmark::Counter(
        kUndoGoalSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoOneStepWhileLinked)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
