// Window timings on the in-process console linked to the simulated organ (model 61 00, seed 1),
// through the test host, which has every presented rectangle composed into its screen:
//   - the whole 800 x 600 client presented and composed (PaintRect), in each of the four views
//     (goal: under 3 ms);
//   - one knob-drag step: a pointer move on a knob of the Setup page that changes its value,
//     with the repaint it triggers through page and window (goal: under 0.2 ms);
//   - the same on the Param EDIT view's own knobs: volume (the knob alone), high rescale (with
//     the scaling display), windchest (with the router limits and the windchest display) and
//     key-range low (with the key-range rule), each step sending its value to the organ.
// goal_ratio is the measured time over the goal: below 1 meets it.
//
//   bench_window_bench [--write_png=FILE] [benchmark flags]
// --write_png writes the window after the knob drags, for looking at what was timed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "gfx/png.h"
#include "platform/host.h"
#include "support/console_rig.h"
#include "toolkit/knob.h"
#include "toolkit/masked_bitmap.h"
#include "views/main_page.h"
#include "views/param_edit_page.h"

namespace {

using namespace harmovel;

constexpr double kComposeGoalSeconds = 3e-3;
constexpr double kKnobStepGoalSeconds = 0.2e-3;

// One linked console for the whole run: linking takes a while and changes nothing timed here.
test::Rig& TheRig() {
    static std::unique_ptr<test::Rig> rig = [] {
        auto r = std::make_unique<test::Rig>(test::Model(0x61, 0x00));
        r->Link();
        return r;
    }();
    return *rig;
}

void ShowView(test::Rig& rig, int view) { rig.main().ViewSelector().SetValue(float(view)); }

void GoalRatio(benchmark::State& state, double goalSeconds) {
    state.counters["goal_ratio"] = benchmark::Counter(
        goalSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ComposeWholeWindow(benchmark::State& state) {
    test::Rig& rig = TheRig();
    if (!rig.console->link().linked()) {
        state.SkipWithError("the console did not link to the simulated organ");
        return;
    }
    const int view = int(state.range(0));
    ShowView(rig, view);
    const gfx::Rect whole{0, 0, platform::kClientWidth, platform::kClientHeight};
    const size_t presentsBefore = rig.host.presented.size();
    for (auto _ : state) {
        rig.console->PaintRect(whole);
        benchmark::ClobberMemory();
    }
    state.counters["presents_per_compose"] =
        double(rig.host.presented.size() - presentsBefore) / double(state.iterations());
    state.counters["pages"] = double(rig.console->pages().size());
    GoalRatio(state, kComposeGoalSeconds);
    state.SetLabel("view " + std::to_string(view));
}
BENCHMARK(BM_ComposeWholeWindow)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// A small knob where the Setup page seats its first tremulant knob, held down by the pointer.
struct KnobOnSetupPage {
    static constexpr int kKnobAt = 37;  // page coordinates, both axes
    test::Rig& rig;
    CMaskedBitmap picture;
    CKnob knob;
    CPanel& page;

    explicit KnobOnSetupPage(test::Rig& r) : rig(r), page(r.console->setupPage()) {
        picture.Load(resources::Picture::kSmallKnob);
        knob.Setup(&page, &picture, kKnobAt, kKnobAt, 10, 13, {0, 0}, 1000);
        knob.SetMax(127);
        knob.SetMin(0);
        knob.SetStep(1);
        page.AddChild(&knob);
        ShowView(rig, 4);
        const gfx::Point p = WindowPoint(90);
        rig.console->OnLButtonDown(platform::kMouseLeft, p.x, p.y);
    }
    ~KnobOnSetupPage() {
        const gfx::Point p = WindowPoint(90);
        rig.console->OnLButtonUp(0, p.x, p.y);
        // The press made the knob the window's focus: it must not outlive the knob.
        if (rig.console->GetFocusControl() == &knob) rig.console->SetFocusControl(nullptr);
        page.RemoveChild(&knob);
    }
    // The window point at `degrees` round the knob's centre, 10 pixels out.
    gfx::Point WindowPoint(double degrees) const {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        const int half = picture.GetFrameWidth() / 2;
        return {page.GetLeft() + knob.GetLeft() + half + int(std::lround(10 * std::cos(a))),
                page.GetTop() + knob.GetTop() + half - int(std::lround(10 * std::sin(a)))};
    }
};

void BM_KnobDragStep(benchmark::State& state) {
    test::Rig& rig = TheRig();
    if (!rig.console->link().linked()) {
        state.SkipWithError("the console did not link to the simulated organ");
        return;
    }
    KnobOnSetupPage k(rig);
    if (!k.knob.IsPressed() || rig.console->view() != 4) {
        state.SkipWithError("the press did not reach the knob on the Setup page");
        return;
    }
    // Two pointer positions with different values: every move changes the knob.
    const gfx::Point points[2] = {k.WindowPoint(60), k.WindowPoint(120)};
    const size_t presentsBefore = rig.host.presented.size();
    int changes = 0;
    int i = 0;
    for (auto _ : state) {
        const float before = k.knob.GetValue();
        rig.console->OnMouseMove(platform::kMouseLeft, points[i].x, points[i].y);
        changes += k.knob.GetValue() != before;
        i ^= 1;
    }
    const double iterations = double(state.iterations());
    state.counters["changes_per_move"] = changes / iterations;
    state.counters["presents_per_move"] =
        double(rig.host.presented.size() - presentsBefore) / iterations;
    state.counters["repaint_px"] = double(k.knob.GetWidth() * k.knob.GetHeight());
    GoalRatio(state, kKnobStepGoalSeconds);
}
BENCHMARK(BM_KnobDragStep)->Unit(benchmark::kMicrosecond);

// One of the Param EDIT view's knobs, held down by the pointer.
void BM_ParamEditKnobDragStep(benchmark::State& state) {
    test::Rig& rig = TheRig();
    if (!rig.console->link().linked()) {
        state.SkipWithError("the console did not link to the simulated organ");
        return;
    }
    ShowView(rig, CMainPage::kViewParamEdit);
    CParamEditPage& page = rig.console->paramEditPage();
    const int32_t tag = int32_t(state.range(0));
    page.SetVoiceType(1);  // every benchmarked knob is on the page
    CKnob& knob = *page.Knob(tag);
    const int half = knob.GetImage()->GetFrameWidth() / 2;
    auto at = [&](double degrees) {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        return gfx::Point{page.GetLeft() + knob.GetLeft() + half + int(std::lround(10 * std::cos(a))),
                          page.GetTop() + knob.GetTop() + half - int(std::lround(10 * std::sin(a)))};
    };
    // Two angles a third of the dial apart: every move changes the value.
    const gfx::Point points[2] = {at(30), at(150)};
    rig.console->OnLButtonDown(platform::kMouseLeft, points[0].x, points[0].y);
    if (!knob.IsPressed()) {
        state.SkipWithError("the press did not reach the knob");
        return;
    }
    const size_t presentsBefore = rig.host.presented.size();
    int changes = 0;
    int i = 1;
    for (auto _ : state) {
        const float before = knob.GetValue();
        rig.console->OnMouseMove(platform::kMouseLeft, points[i].x, points[i].y);
        changes += knob.GetValue() != before;
        i ^= 1;
    }
    rig.console->OnLButtonUp(0, points[i].x, points[i].y);
    rig.console->SetFocusControl(nullptr);
    rig.Sent();
    const double iterations = double(state.iterations());
    state.counters["changes_per_move"] = changes / iterations;
    state.counters["presents_per_move"] =
        double(rig.host.presented.size() - presentsBefore) / iterations;
    GoalRatio(state, kKnobStepGoalSeconds);
    state.SetLabel("tag " + std::to_string(tag));
}
BENCHMARK(BM_ParamEditKnobDragStep)
    ->Arg(CParamEditPage::kTagVolume)
    ->Arg(CParamEditPage::kTagHighRescale)
    ->Arg(CParamEditPage::kTagWindchest)
    ->Arg(CParamEditPage::kTagKeyRangeLow)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    std::string png;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write_png=", 12) == 0)
            png = argv[i] + 12;
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!png.empty()) {
        test::Rig& rig = TheRig();
        KnobOnSetupPage k(rig);
        const gfx::Point p = k.WindowPoint(60);
        rig.console->OnMouseMove(platform::kMouseLeft, p.x, p.y);
        if (!gfx::WritePng(rig.console->Picture(), png)) return 1;
    }
    return 0;
}
