// Drawing-layer timings: a full 800 x 600 window composed from a background, ~60 stop tabs
// drawn with the colour-keyed copy and ~20 texts; one knob frame over its background patch;
// the keyed copy against the three platform copies it replaces (the ratio is the gain).
//
//   bench_gfx_bench [--write_png=FILE] [benchmark flags]
// --write_png writes the composed window, for looking at what was timed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/blit.h"
#include "gfx/draw.h"
#include "gfx/png.h"
#include "gfx/surface.h"
#include "gfx/text.h"
#include "resources/fonts.h"

namespace {

using namespace harmovel::gfx;

// Generates its own artwork (wood, tab sheet, knob sheet), composes a window from it and times
// that composition as well as its single drawing steps. The artwork, the fonts and the target
// window live in one shared scene, so each benchmark draws over what the last one left there. The
// sheets are filled with the key colour where they should be transparent, and the keyed copies
// skip those pixels. The fonts must be registered before the scene is first asked for, which main
// sees to.
constexpr int kWidth = 800, kHeight = 600;
constexpr int kTabW = 78, kTabH = 19;
constexpr int kKnob = 64;
constexpr Colour kKey = 0xFF00FF;

// A wooden-looking background with grain.
Surface MakeBackground() {
    Surface s(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The inner sine bends the stripes, and the outer one is scaled to 0..1. Red therefore
            // runs from 110 to 150, green from 62 to 87 and blue from 30 to 42, all within a byte.
            const double grain = std::sin(x * 0.02 + std::sin(y * 0.05) * 3.0) * 0.5 + 0.5;
            const int r = 110 + int(40 * grain), g = 62 + int(25 * grain), b = 30 + int(12 * grain);
            s.SetPixel(x, y, Rgb(uint8_t(r), uint8_t(g), uint8_t(b)));
        }
    return s;
}

// Four tab frames side by side (unlit, lit, pressed, disabled) with rounded corners in the key
// colour, so every copy has transparent pixels.
Surface MakeTabSheet() {
    Surface s(4 * kTabW, kTabH, kKey);
    const Colour faces[] = {0xC8D8E0, 0x60E0FF, 0x40B0D0, 0x909090};
    for (int f = 0; f < 4; ++f) {
        const Rect r = RectOfSize(f * kTabW, 0, kTabW, kTabH);
        Rectangle(s, r, {0x202020, 1}, faces[f]);
        FillRect(s, {r.left + 1, r.top + 1, r.right - 1, r.top + 3}, 0xFFFFFF);
        // Each corner gives up two pixels of its outer row, and the top corners one more below: 10
        // transparent pixels in a frame of 78 x 19.
        for (int corner = 0; corner < 2; ++corner) {
            s.SetPixel(r.left + corner, r.top, kKey);
            s.SetPixel(r.right - 1 - corner, r.top, kKey);
            s.SetPixel(r.left + corner, r.bottom - 1, kKey);
            s.SetPixel(r.right - 1 - corner, r.bottom - 1, kKey);
        }
        s.SetPixel(r.left, r.top + 1, kKey);
        s.SetPixel(r.right - 1, r.top + 1, kKey);
    }
    return s;
}

// 64 knob frames of 64 x 64 in an 8 x 8 sheet: a round metal knob with a turning pointer.
Surface MakeKnobSheet() {
    Surface s(8 * kKnob, 8 * kKnob, kKey);
    for (int f = 0; f < 64; ++f) {
        // Frames run row by row: frame 29 is column 5, row 3, so its corner is at 320, 192.
        const int ox = (f % 8) * kKnob, oy = (f / 8) * kKnob;
        // Radians from straight up, positive to the right. Dividing by 63 rather than 64 makes the
        // last frame land exactly on +2.4, the mirror of frame 0.
        const double angle = -2.4 + 4.8 * f / 63.0;
        for (int y = 0; y < kKnob; ++y)
            for (int x = 0; x < kKnob; ++x) {
                const double dx = x - 31.5, dy = y - 31.5, d = std::sqrt(dx * dx + dy * dy);
                // Pixels farther than 28 from the centre keep the key colour, which leaves the
                // round knob a transparent surround.
                if (d > 28) continue;
                // Lit from the top left. Inside the disc -dx - dy stays within 28 * sqrt(2) =
                // 39.6, so the shade runs from 91 to 209 and still fits a byte after the 10 added
                // to blue.
                const int shade = 150 + int(60 * (-dx - dy) / 40.0);
                s.SetPixel(ox + x, oy + y,
                           Rgb(uint8_t(shade), uint8_t(shade), uint8_t(shade + 10)));
            }
        const Point c{ox + 32, oy + 32};
        Line(s, c, {c.x + int(22 * std::sin(angle)), c.y - int(22 * std::cos(angle))},
             {0x1010F0, 3});
    }
    return s;
}

const char* const kStopNames[] = {"Principal 8'", "Bourdon 16'", "Flûte 4'",    "Octave 2'",
                                  "Mixtur IV",    "Trompete 8'", "Gedackt 8'",  "Quinte 2 2/3'",
                                  "Voix céleste", "Gambe 8'",    "Hautbois 8'", "Cornet V"};

// Joins a two-byte UTF-8 sequence into one character: the û of "Flûte" is C3 BB, and (3 << 6) |
// 0x3B gives 0xFB. Names must stay within U+00FF, as higher characters do not fit the single byte.
// The test of p[1] keeps a lead byte at the very end from carrying the loop past the terminator.
std::string Latin1(const char* utf8) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p)
        if ((*p & 0xE0) == 0xC0 && p[1]) {
            out += char(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
            ++p;
        } else {
            out += char(*p);
        }
    return out;
}

struct Scene {
    Surface background = MakeBackground();
    Surface tabs = MakeTabSheet();
    Surface knobs = MakeKnobSheet();
    std::vector<std::string> names;
    const BitmapFont* sans = harmovel::resources::FindFont("Sans");
    const BitmapFont* kyl = harmovel::resources::FindFont("KYL13");
    Surface window{kWidth, kHeight};
    Scene() {
        // Converted once here, so the text benchmarks do not time the conversion.
        for (const char* n : kStopNames) names.push_back(Latin1(n));
    }
};

// Built on the first call and not at program start, because the font lookups in Scene must come
// after RegisterFonts. The benchmarks call it ahead of their loops, which keeps the building out
// of their times.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The Stops MAP kind of page: 6 rows of 10 tabs, the first 20 of them labelled.
void Compose(Scene& s) {
    // Covers the whole window, so the result does not depend on which benchmark drew there before.
    CopyOpaque(s.window, {0, 0}, s.background, s.background.bounds());
    const Colour key = KeyColour(s.tabs);
    int n = 0;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 10; ++col, ++n) {
            // Tabs 78 wide at a step of 79 leave one pixel of wood between them; the last column
            // runs from 717 to 795, inside the 800.
            const int x = 6 + col * 79, y = 140 + row * 40;
            // Successive tabs take frames 0, 3, 2, 1 and so on, so all four looks are mixed in
            // each row.
            const int frame = (n * 7) % 4;
            CopyKeyed(s.window, {x, y}, s.tabs, RectOfSize(frame * kTabW, 0, kTabW, kTabH), key);
            if (n < 20)
                DrawText(s.window, *s.sans, s.names[size_t(n) % s.names.size()],
                         RectOfSize(x + 4, y, kTabW - 6, kTabH), 0x000000, 0x24, 0);
        }
    DrawText(s.window, *s.kyl, "Principal 8'", {211, 88, 411, 101}, 0xFFFFFF, 0x25, 0);
}

// The window holds 48 squares of 100 x 100, and the inverted rate divides the time by that: a 480
// µs composition shows as 10 µs.
void BM_ComposeWindow(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        Compose(s);
        benchmark::DoNotOptimize(s.window.Row(0));
    }
    // Time per 100 x 100 pixels of window (the goal: well under 1 ms).
    state.counters["per_100x100"] = benchmark::Counter(
        kWidth * kHeight / 10000.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComposeWindow)->Unit(benchmark::kMicrosecond);

void BM_KnobFrameOverBackground(benchmark::State& state) {
    Scene& s = TheScene();
    const Colour key = KeyColour(s.knobs);
    int frame = 0;
    for (auto _ : state) {
        const Point at{347, 247};
        // The patch is read from the same coordinates it is drawn to, so the grain lines up with
        // the rest of the background.
        CopyOpaque(s.window, at, s.background, RectOfSize(at.x, at.y, kKnob, kKnob));
        CopyKeyed(s.window, at, s.knobs,
                  RectOfSize((frame % 8) * kKnob, (frame / 8) * kKnob, kKnob, kKnob), key);
        frame = (frame + 1) % 64;
        benchmark::DoNotOptimize(s.window.Row(at.y));
    }
}
BENCHMARK(BM_KnobFrameOverBackground);

// Uses the same frame and target as BM_TabThreeStepCopy; the two times can be compared directly.
void BM_TabKeyedCopy(benchmark::State& state) {
    Scene& s = TheScene();
    const Colour key = KeyColour(s.tabs);
    for (auto _ : state) {
        CopyKeyed(s.window, {100, 100}, s.tabs, RectOfSize(kTabW, 0, kTabW, kTabH), key);
        benchmark::DoNotOptimize(s.window.Row(100));
    }
}
BENCHMARK(BM_TabKeyedCopy);

// What the picture sheets' transparent copy stands for: a fresh mask, XOR, AND, XOR.
void BM_TabThreeStepCopy(benchmark::State& state) {
    Scene& s = TheScene();
    const Colour key = KeyColour(s.tabs);
    const Rect src = RectOfSize(kTabW, 0, kTabW, kTabH);
    for (auto _ : state) {
        Surface mask;
        MakeMask(s.tabs, src, key, mask);
        // Where the mask is black, the AND leaves 0 and the second XOR puts the source there;
        // where it is white, the two XORs cancel out. With target 0x12 and source 0x34 the first
        // step gives 0x26, and the end is 0x34 or 0x12 again.
        CopyXor(s.window, {100, 100}, s.tabs, src);
        CopyAnd(s.window, {100, 100}, mask, mask.bounds());
        CopyXor(s.window, {100, 100}, s.tabs, src);
        benchmark::DoNotOptimize(s.window.Row(100));
    }
}
BENCHMARK(BM_TabThreeStepCopy);

void BM_BackgroundOpaqueCopy(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        CopyOpaque(s.window, {0, 0}, s.background, s.background.bounds());
        benchmark::DoNotOptimize(s.window.Row(0));
    }
}
BENCHMARK(BM_BackgroundOpaqueCopy)->Unit(benchmark::kMicrosecond);

// Draws the same labels at the same places as Compose, but without renewing the background, so
// only text is timed.
void BM_TwentyTexts(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        for (int n = 0; n < 20; ++n)
            DrawText(s.window, *s.sans, s.names[size_t(n) % s.names.size()],
                     RectOfSize(10 + (n % 10) * 79, 140 + (n / 10) * 40, kTabW - 6, kTabH),
                     0x000000, 0x24, 0);
        benchmark::DoNotOptimize(s.window.Row(140));
    }
}
BENCHMARK(BM_TwentyTexts)->Unit(benchmark::kMicrosecond);

void BM_WindowPng(benchmark::State& state) {
    Scene& s = TheScene();
    Compose(s);
    for (auto _ : state) benchmark::DoNotOptimize(EncodePng(s.window).size());
}
BENCHMARK(BM_WindowPng)->Unit(benchmark::kMillisecond);

}  // namespace

// Takes --write_png out of the arguments, since the benchmark library would report it as
// unrecognized and end the run. The picture is written before the benchmarks start, and they still
// run afterwards.
int main(int argc, char** argv) {
    std::vector<char*> args;
    std::string png;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write_png=", 12) == 0)
            png = argv[i] + 12;
        else
            args.push_back(argv[i]);
    }
    if (!harmovel::resources::RegisterFonts()) return 1;
    if (!png.empty()) {
        Scene& s = TheScene();
        Compose(s);
        CopyKeyed(s.window, {347, 247}, s.knobs, RectOfSize(5 * kKnob, 3 * kKnob, kKnob, kKnob),
                  KeyColour(s.knobs));
        if (!WritePng(s.window, png)) return 1;
    }
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
