#pragma once
// Exact comparison of a drawn surface with a golden picture in tests/golden/NAME.png.
// HV_UPDATE_GOLDEN=1 rewrites the golden picture instead; a failed comparison writes the
// actual picture into the build folder, golden-actual/NAME.actual.png, so the source tree only
// ever changes on purpose.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gfx/blit.h"
#include "gfx/geometry.h"
#include "gfx/png.h"
#include "gfx/surface.h"

namespace harmovel::test {

inline ::testing::AssertionResult MatchesGolden(const gfx::Surface& actual,
                                                const std::string& name) {
    const std::string path = std::string(HV_GOLDEN_DIR) + "/" + name + ".png";
    const std::string actualPath = std::string(HV_GOLDEN_ACTUAL_DIR) + "/" + name + ".actual.png";
    std::error_code ignored;
    std::filesystem::create_directories(HV_GOLDEN_ACTUAL_DIR, ignored);
    const char* update = std::getenv("HV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        if (!gfx::WritePng(actual, path))
            return ::testing::AssertionFailure() << "cannot write " << path;
        std::remove(actualPath.c_str());
        return ::testing::AssertionSuccess();
    }
    gfx::Surface golden;
    if (!gfx::ReadPng(path, golden)) {
        gfx::WritePng(actual, actualPath);
        return ::testing::AssertionFailure()
               << "no golden picture " << path << "; the actual one is in " << actualPath
               << " (HV_UPDATE_GOLDEN=1 makes it the golden one)";
    }
    if (golden == actual) {
        std::remove(actualPath.c_str());
        return ::testing::AssertionSuccess();
    }
    gfx::WritePng(actual, actualPath);
    auto failure = ::testing::AssertionFailure();
    failure << name << " differs from its golden picture; actual written to " << actualPath;
    if (golden.width() != actual.width() || golden.height() != actual.height()) {
        failure << " (size " << actual.width() << "x" << actual.height() << ", golden "
                << golden.width() << "x" << golden.height() << ")";
        return failure;
    }
    int count = 0, fx = -1, fy = -1;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.GetPixel(x, y) != golden.GetPixel(x, y)) {
                if (count++ == 0) {
                    fx = x;
                    fy = y;
                }
            }
    char first[64];
    std::snprintf(first, sizeof first, " first at (%d, %d): %06X, golden %06X", fx, fy,
                  actual.GetPixel(fx, fy), golden.GetPixel(fx, fy));
    failure << " (" << count << " pixels differ;" << first << ")";
    return failure;
}

// The same for the part `area` of a larger surface (a page or a view of the window).
inline ::testing::AssertionResult MatchesGolden(const gfx::Surface& screen, const gfx::Rect& area,
                                                const std::string& name) {
    // The copy starts at (0, 0), so a reported point counts from the corner of `area`: with a
    // corner at (100, 50), a difference at (110, 55) on the screen is given as (10, 5).
    gfx::Surface part(area.width(), area.height());
    gfx::CopyOpaque(part, {0, 0}, screen, area);
    return MatchesGolden(part, name);
}

}  // namespace harmovel::test
