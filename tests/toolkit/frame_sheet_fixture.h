#pragma once
// Small picture sheets with one flat colour per frame, so a test can tell from one pixel which
// frame a widget drew, and a page inside a recording window with the test host behind it.
#include <cstdint>

#include "gfx/draw.h"
#include "gfx/geometry.h"
#include "gfx/surface.h"
#include "support/recording_owner.h"
#include "support/test_host.h"
#include "toolkit/masked_bitmap.h"
#include "toolkit/panel.h"

namespace harmovel::test {

// The transparent key: the top-left pixel of every sheet made here.
inline constexpr gfx::Colour kSheetKey = 0xFF00FF;
inline constexpr gfx::Colour kPageFill = 0x202020;

inline constexpr gfx::Colour FrameColour(int frame) {
    return gfx::Colour(0x010203u * unsigned(frame) + 0x004000u);
}

// columns x rows frames of frameW x frameH, frame n filled with FrameColour(n).
inline gfx::Surface MakeFrameSheet(int columns, int rows, int frameW, int frameH) {
    gfx::Surface sheet(columns * frameW, rows * frameH);
    for (int n = 1; n <= columns * rows; ++n) {
        const int c = (n - 1) % columns;
        const int r = (n - 1) / columns;
        gfx::FillRect(sheet, gfx::RectOfSize(c * frameW, r * frameH, frameW, frameH),
                      FrameColour(n));
    }
    sheet.SetPixel(0, 0, kSheetKey);
    return sheet;
}

// A 400 x 300 page at (10, 20) of a recording window, with the test host as its platform.
struct PageFixture {
    TestHost host;
    RecordingOwner window;
    CPanel page;

    PageFixture() {
        window.host = &host;
        page.Create(&window, nullptr, gfx::RectOfSize(10, 20, 400, 300), 0);
        window.AddPage(&page);
    }
    // Draws a control alone onto a cleared page-sized surface, as the page would.
    gfx::Surface DrawAlone(CWidget& w) {
        gfx::Surface s(page.GetWidth(), page.GetHeight(), kPageFill);
        s.SetClip(w.GetRect());
        w.Draw(s, w.GetRect());
        s.ResetClip();
        return s;
    }
};

}  // namespace harmovel::test
