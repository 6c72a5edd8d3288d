#pragma once
// What the two displays of the Param EDIT view show: the keyboard-scaling curve drawn from the
// bass and treble rescaling, and the windchest picture drawn from the router mode, width and
// centre. Pure functions of the values, so the page only copies them into its displays.
#include <array>

namespace harmovel {

constexpr int kScalingColumns = 60;
constexpr float kScalingTop = 16.0f;  // display range 0..16, 8 = no rescaling
constexpr int kWindchestColumns = 113;
constexpr float kWindchestTop = 79.0f;  // display range 0..79

// low and high are the rescaling values minus 64 (-8..8): the left end stands at 8 + low and
// falls linearly to about 8 at column 23, the middle is flat, the right end rises to 8 + high.
// Values are kept inside 0..16.
std::array<float, kScalingColumns> ScalingCurve(int low, int high);

// The 15 outputs spread over 113 columns, output n at column 8 (n - 1). Modes 0..3 draw a peak,
// a valley or a slope round the centre output; 4 one spike at the width's output; 5 a spike at
// each of the C-side (width) and C#-side (centre) outputs; 6, 7 and unknown modes nothing.
// Nothing is written outside the display, and values are kept inside 0..79.
std::array<float, kWindchestColumns> WindchestCurve(int mode, int width, int centre);

}  // namespace harmovel
