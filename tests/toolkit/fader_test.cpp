#include "toolkit/fader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_sheet_fixture.h"
#include "platform/host.h"

namespace harmovel {
namespace {

using Reports = std::vector<std::string>;
using test::FrameColour;

constexpr unsigned kLeft = platform::kMouseLeft;
// A Setup view output fader: knob picture 211 (22 x 29), control 22 x 93, range 1..32.
constexpr gfx::Rect kRect{40, 10, 62, 103};
constexpr int kTravel = 93 - 29;  // 64: 31 / 64 value units per pixel, exact in binary

class FaderTest : public ::testing::Test, protected test::PageFixture {
  protected:
    void SetUp() override {
        bitmap.Attach(&sheet, 22, 29);
        fader.Setup(&page, &bitmap, kRect, 50, 101);
        page.AddChild(&fader);
        fader.SetMin(1);
        fader.SetMax(32);
        window.Clear();
    }
    void Press(int y) { page.OnLButtonDown(kLeft, kRect.left + 5, kRect.top + y); }
    void Drag(int y) { page.OnMouseMove(kLeft, kRect.left + 5, kRect.top + y); }
    void Release(int y) { page.OnLButtonUp(0, kRect.left + 5, kRect.top + y); }
    // Top row of the knob as drawn.
    int DrawnKnobTop() {
        const gfx::Surface s = DrawAlone(fader);
        for (int y = kRect.top; y < kRect.bottom; ++y) {
            if (s.GetPixel(kRect.left + 5, y) == FrameColour(1)) return y - kRect.top;
        }
        return -1;
    }

    gfx::Surface sheet = test::MakeFrameSheet(1, 1, 22, 29);
    CMaskedBitmap bitmap;
    CFader fader;
};

TEST_F(FaderTest, SetupStartsAtTheBottomWithTheScaleOfTheRange) {
    CFader fresh;
    fresh.Setup(&page, &bitmap, kRect, 50, 7);
    EXPECT_EQ(fresh.knobHeight, 29);
    EXPECT_EQ(fresh.Travel(), kTravel);
    EXPECT_EQ(fresh.knobPos, kTravel);
    EXPECT_EQ(fresh.dragAnchor, -1);
    EXPECT_FLOAT_EQ(fresh.scale, 100.0f / kTravel);
    EXPECT_FLOAT_EQ(fader.scale, 31.0f / kTravel);
    EXPECT_EQ(fader.GetValue(), 1);
}

TEST_F(FaderTest, ProgramValuesPlaceTheKnobAndNeverCommit) {
    struct Case {
        float v;
        float stored;
        int knobPos;
    } cases[] = {{32, 32, 0}, {16.5f, 16.5f, 32}, {1, 1, kTravel}, {50, 32, 0}, {-3, 1, kTravel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        window.Clear();
        EXPECT_TRUE(fader.SetValue(c.v));
        EXPECT_EQ(fader.GetValue(), c.stored);
        EXPECT_EQ(fader.knobPos, c.knobPos);
        EXPECT_EQ(DrawnKnobTop(), c.knobPos);
        EXPECT_EQ(window.reports, Reports{"changed 101"});
    }
    window.Clear();
    EXPECT_FALSE(fader.SetValue(1));  // already at min: nothing
    EXPECT_EQ(window.reports, Reports{});
}

TEST_F(FaderTest, KnobIsHitStrictlyInsideItsRows) {
    ASSERT_EQ(fader.knobPos, kTravel);
    EXPECT_FALSE(fader.HitKnob(0, kTravel));
    EXPECT_TRUE(fader.HitKnob(0, kTravel + 1));
    EXPECT_TRUE(fader.HitKnob(500, kTravel + 28));  // x is not tested
    EXPECT_FALSE(fader.HitKnob(0, kTravel + 29));
}

TEST_F(FaderTest, DragOnTheKnobMovesItByThePointerAndCommitsEachStep) {
    fader.SetValue(16.5f);  // knob at 32
    window.Clear();
    Press(40);
    EXPECT_EQ(window.reports, Reports{});  // a press on the knob moves nothing
    Drag(36);                              // up by 4 pixels
    EXPECT_EQ(fader.knobPos, 28);
    EXPECT_FLOAT_EQ(fader.GetValue(), 32 - 28 * 31.0f / 64);
    EXPECT_EQ(window.reports, (Reports{"changed 101", "commit 101", "hover 101 1 5,36"}));
    EXPECT_EQ(DrawnKnobTop(), 28);
    Release(36);
    EXPECT_FALSE(fader.IsPressed());
    EXPECT_EQ(host.captureReleases, 1);
}

TEST_F(FaderTest, PressBesideTheKnobCentresItOnThePointer) {
    Press(20);  // knob at the bottom, rows 64..92
    EXPECT_EQ(fader.knobPos, 20 - 29 / 2);
    EXPECT_FLOAT_EQ(fader.GetValue(), 32 - 6 * 31.0f / 64);
    EXPECT_EQ(window.reports, (Reports{"changed 101", "commit 101", "hover 101 1 5,20"}));
}

TEST_F(FaderTest, DragBeyondTheEndsStopsTheKnobAtTheEndsOfTheTravel) {
    Press(70);
    Drag(-500);
    EXPECT_EQ(fader.knobPos, 0);
    EXPECT_EQ(fader.GetValue(), 32);
    window.Clear();
    Drag(-600);  // further up: knob and value stay, no commit
    EXPECT_EQ(fader.knobPos, 0);
    EXPECT_EQ(window.reports, Reports{"hover 101 1 5,-600"});
    Drag(5000);
    EXPECT_EQ(fader.knobPos, kTravel);
    EXPECT_EQ(fader.GetValue(), 1);
    // Coming back, the knob waits until the pointer is at its grip point again.
    window.Clear();
    Drag(4999);
    EXPECT_EQ(fader.knobPos, kTravel);
    Drag(69);  // one pixel above where the knob was gripped
    EXPECT_EQ(fader.knobPos, kTravel - 1);
    EXPECT_EQ(window.Count("commit"), 1);
}

TEST_F(FaderTest, MovesWithoutAPressOnlyHover) {
    page.OnMouseMove(0, kRect.left + 5, kRect.top + 20);
    EXPECT_EQ(fader.knobPos, kTravel);
    EXPECT_EQ(window.reports, Reports{"hover 101 0 5,20"});
}

TEST_F(FaderTest, DisabledFaderCannotBeDragged) {
    fader.Disable();
    Press(20);
    Drag(0);
    EXPECT_FALSE(fader.IsPressed());
    EXPECT_EQ(fader.knobPos, kTravel);
    EXPECT_EQ(window.reports, Reports{});
}

TEST_F(FaderTest, RangeChangesKeepTheKnobOnTheValue) {
    fader.SetValue(16.5f);  // knob at 32 of 64
    window.Clear();
    fader.SetMax(63);  // 62 units over 64 pixels: 16.5 now lies at (63 - 16.5) / (62 / 64)
    EXPECT_EQ(fader.GetValue(), 16.5f);
    EXPECT_EQ(fader.knobPos, 48);
    EXPECT_EQ(window.reports, Reports{});  // only a repaint, no change of value
    EXPECT_EQ(window.repaints.size(), 1u);
    fader.SetMax(10);  // below the value: lowered through the fader's own SetValue
    EXPECT_EQ(fader.GetValue(), 10);
    EXPECT_EQ(fader.knobPos, 0);
    EXPECT_EQ(window.reports, Reports{"changed 101"});
}

TEST_F(FaderTest, FaderWithoutTravelKeepsItsKnobAtTheTop) {
    CFader flat;
    flat.Setup(&page, &bitmap, gfx::RectOfSize(100, 10, 22, 29), 50, 9);
    EXPECT_EQ(flat.Travel(), 0);
    EXPECT_EQ(flat.scale, 0.0f);
    flat.SetValue(40);
    EXPECT_EQ(flat.knobPos, 0);
}

}  // namespace
}  // namespace harmovel
