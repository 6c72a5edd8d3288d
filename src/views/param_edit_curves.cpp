#include "views/param_edit_curves.h"

#include <algorithm>

namespace harmovel {

namespace {

constexpr float kOneTwentyFourth = 1.0f / 24.0f;
constexpr int kColumnsPerOutput = 8;
constexpr int kPeakReach = 56;  // mode 0 falls off over this many columns each side

}  // namespace

// Single precision with the step added or taken away column by column, as the organ's own
// panel draws it.
std::array<float, kScalingColumns> ScalingCurve(int low, int high) {
    std::array<float, kScalingColumns> c{};
    const float down = float(low) * kOneTwentyFourth;
    const float up = float(high) * kOneTwentyFourth;
    c[0] = 8.0f + float(low);
    for (int i = 1; i <= 23; ++i) c[i] = c[i - 1] - down;
    for (int i = 24; i <= 35; ++i) c[i] = 8.0f;
    for (int i = 36; i < kScalingColumns; ++i) c[i] = c[i - 1] + up;
    for (float& v : c) v = std::clamp(v, 0.0f, kScalingTop);
    return c;
}

std::array<float, kWindchestColumns> WindchestCurve(int mode, int width, int centre) {
    std::array<float, kWindchestColumns> c{};
    // A spike at an output next to the display's edge keeps the columns that exist.
    auto put = [&c](int column, float v) {
        if (column >= 0 && column < kWindchestColumns)
            c[column] = std::clamp(v, 0.0f, kWindchestTop);
    };
    auto spike = [&put](int output, float v) {
        const int k = kColumnsPerOutput * (output - 1);
        put(k - 1, v);
        put(k, v);
        put(k + 1, v);
    };
    const int d = kColumnsPerOutput * (centre - 1);
    const int f = 8 * width - 7;
    const int n = 4 * width - 3;
    // A band needs a width of at least one output; anything less draws nothing.
    if (mode >= 0 && mode <= 3 && f <= 0) return c;
    switch (mode) {
        case 0: {
            const float s = 160.0f / float(f);
            float v = kWindchestTop;
            put(d, v);
            for (int j = 1; j <= kPeakReach; ++j) {
                v -= s;
                put(d + j, v);
                put(d - j, v);
            }
            break;
        }
        case 1: {
            const float s = 160.0f / float(f);
            float v = 0.0f;
            put(d, v);
            for (int j = 1; j <= n - 1; ++j) {
                v += s;
                put(d + j, v);
                put(d - j, v);
            }
            break;
        }
        case 2:
        case 3: {
            const float s = (mode == 2 ? -80.0f : 80.0f) / float(f);
            float r = 39.0f;
            put(d, r);
            for (int j = 1; j <= n - 1; ++j) {
                r += s;
                put(d + j, r);
                put(d - j, kWindchestTop - r);
            }
            break;
        }
        case 4:
            spike(width, kWindchestTop);
            break;
        case 5:
            spike(width, kWindchestTop);
            spike(centre, 70.0f);
            break;
        default:
            break;
    }
    return c;
}

}  // namespace harmovel
