// Setup page timings over the painted pictures, in a window that composes the way the console
// does (the tests' recording window):
//   - the whole page composed with every control of the fullest model shown (layout 2:
//     111 controls; goal: under 3 ms), and with the one-manual model (layout 23) for comparison;
//   - building the page for a model, which hides the last model's controls, puts every value
//     back and shows the new ones with one repaint of the page (goal: under 3 ms as well).
// goal_ratio is the measured time over the goal: below 1 meets it.
//
//   bench_setup_page_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <memory>

#include "console/parameter_tags.h"
#include "resources/pictures_install.h"
#include "support/recording_owner.h"
#include "toolkit/masked_bitmap.h"
#include "views/setup_page.h"

namespace {

using namespace harmovel;

constexpr double kGoalSeconds = 3e-3;

struct SetupRig {
    test::RecordingOwner window;
    CMaskedBitmap picture;
    CSetupPage page{SetupControls()};

    SetupRig() {
        resources::InstallAllPictures();
        picture.Load(CSetupPage::kPicture);
        page.Create(&window, &picture, CSetupPage::kRect, CSetupPage::kZ);
        window.AddPage(&page);
    }
};

SetupRig& TheRig() {
    static std::unique_ptr<SetupRig> rig = std::make_unique<SetupRig>();
    return *rig;
}

void GoalRatio(benchmark::State& state) {
    state.counters["goal_ratio"] = benchmark::Counter(
        kGoalSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Values away from the initial ones, so the bars and knobs draw their lit spans and turns.
void FillValues(CSetupPage& page) {
    for (int tag = CSetupPage::kFirstTag; tag <= CSetupPage::kTagLast; ++tag) {
        CControl* c = page.GetControl(tag);
        if (c != nullptr && page.IsShown(tag)) c->SetValue(c->GetMin() + (c->GetMax() - c->GetMin()) * float(tag % 7) / 6.0f);
    }
    page.SetSectionName(0, "Pedal");
    page.SetSectionName(1, "Swell");
    page.SetSectionName(2, "Great");
    page.SetSectionName(3, "Choir");
}

void BM_ComposeSetupPage(benchmark::State& state) {
    SetupRig& rig = TheRig();
    const int layout = int(state.range(0));
    if (!rig.page.BuildFromLayout(layout)) {
        state.SkipWithError("the page did not build");
        return;
    }
    FillValues(rig.page);
    rig.window.Clear();
    for (auto _ : state) {
        rig.window.RepaintRect(CSetupPage::kRect);
        benchmark::ClobberMemory();
    }
    state.counters["controls"] = double(rig.page.children.size());
    GoalRatio(state);
    state.SetLabel("layout " + std::to_string(layout));
}
BENCHMARK(BM_ComposeSetupPage)->Arg(2)->Arg(23)->Unit(benchmark::kMillisecond);

void BM_BuildSetupPage(benchmark::State& state) {
    SetupRig& rig = TheRig();
    const int layouts[2] = {2, 23};
    int i = 0;
    rig.window.Clear();
    for (auto _ : state) {
        rig.page.BuildFromLayout(layouts[i]);
        i ^= 1;
        benchmark::ClobberMemory();
    }
    state.counters["repaints_per_build"] =
        double(rig.window.repaints.size()) / double(state.iterations());
    GoalRatio(state);
}
BENCHMARK(BM_BuildSetupPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
