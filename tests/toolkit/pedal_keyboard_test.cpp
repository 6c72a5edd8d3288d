#include "toolkit/pedal_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_sheet_fixture.h"

namespace harmovel {
namespace {

constexpr int kLeft = 0;
constexpr int kTop = 100;
constexpr int kTag = 5;

// Each column of the board's picture names itself, up in the top half and down below.
constexpr gfx::Colour Up(int x) { return 0x100000u + unsigned(x); }
constexpr gfx::Colour Down(int x) { return 0x200000u + unsigned(x); }

gfx::Surface BoardSheet() {
    gfx::Surface s(398, 180);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 398; ++x) s.SetPixel(x, y, y < 90 ? Up(x) : Down(x));
    return s;
}

// The main page's pedal board: notes 30..72.
class PedalKeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bitmap.Attach(&sheet, 0, 0);
        pedals.Setup(&fx.page, &bitmap, 30, 72, kLeft, kTop, 50, kTag);
        fx.page.AddChild(&pedals);
        fx.window.Clear();
    }
    // Which columns show pressed, as drawn, at one height.
    std::string Lit(int from, int to, int y = 45) {
        const gfx::Surface s = fx.DrawAlone(pedals);
        std::string out;
        for (int x = from; x < to; ++x) {
            const gfx::Colour c = s.GetPixel(kLeft + x, kTop + y);
            out += c == Down(x) ? '#' : c == Up(x) ? '.' : '?';
        }
        return out;
    }
    void Press(int x, int y = 40) {
        fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + x, kTop + y);
    }
    void Drag(int x, int y = 40) { fx.page.OnMouseMove(platform::kMouseLeft, kLeft + x, kTop + y); }
    void Release(int x, int y = 40) { fx.page.OnLButtonUp(0, kLeft + x, kTop + y); }
    std::vector<std::string> Notes() const {
        std::vector<std::string> out;
        for (const std::string& r : fx.window.reports)
            if (r.rfind("note", 0) == 0) out.push_back(r);
        return out;
    }

    test::PageFixture fx;
    gfx::Surface sheet = BoardSheet();
    CMaskedBitmap bitmap;
    CPedalKeyboard pedals;
};

TEST_F(PedalKeyboardTest, SetupTakesTheBoardSizeAndShowsAllKeysUp) {
    EXPECT_EQ(pedals.GetRect(), gfx::RectOfSize(kLeft, kTop, 398, 90));
    EXPECT_EQ(pedals.originX, 52 + 2 * 108);  // F sharp of octave 2 at the left edge
    EXPECT_EQ(Lit(0, 398, 0), std::string(398, '.'));
    EXPECT_EQ(Lit(0, 398, 89), std::string(398, '.'));
}

TEST_F(PedalKeyboardTest, KeyUnderThePointerByColumnOnly) {
    struct Case {
        int x;
        int note;
    };
    const Case cases[] = {
        {0, 30},   {10, 30},    {11, 31},  {18, 31},  {19, 32},  // F#, G, G# from the left edge
        {55, 35},  {56, 36},                                     // B | C of the next octave
        {380, 72}, {387, 72},   {388, 73}, {397, 73},            // the top key and beyond it
        {-1, 29},  {-300, 252},  // dragged off to the left: octave -1, wrapped to a byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pedals.PedalNoteAt(c.x), c.note) << "x " << c.x;
    }
    // The height plays no part: the same key near the top and the bottom.
    Press(11, 2);
    Release(11, 2);
    Press(11, 88);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"noteon 5 31", "noteoff 5 31", "noteon 5 31"}));
}

TEST_F(PedalKeyboardTest, LowNoteSetsTheOrigin) {
    pedals.SetLowNote(36);
    EXPECT_EQ(pedals.originX, 3 * 108);
    EXPECT_EQ(pedals.PedalNoteAt(0), 36);
    EXPECT_EQ(pedals.PedalNoteAt(8), 37);
}

TEST_F(PedalKeyboardTest, PressedKeyLightsItsOwnColumnsOverTheFullHeight) {
    Press(12);  // note 31, G: columns 11..18
    EXPECT_EQ(Lit(8, 22), "...########...");
    EXPECT_EQ(Lit(8, 22, 0), "...########...");
    EXPECT_EQ(Lit(8, 22, 89), "...########...");
    Release(12);
    EXPECT_EQ(Lit(8, 22), "..............");

    Press(384);  // the top key, 72: columns 380..387
    EXPECT_EQ(Lit(376, 392), "....########....");
}

TEST_F(PedalKeyboardTest, SlidingPlaysOneKeyAfterTheOther) {
    Press(0);
    Drag(5);   // still F sharp: nothing new
    Drag(11);  // G
    Drag(19);  // G sharp
    Release(19);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"noteon 5 30", "noteoff 5 30", "noteon 5 31",
                                                 "noteoff 5 31", "noteon 5 32", "noteoff 5 32"}));
    EXPECT_EQ(fx.window.Count("hover"), 3);
    EXPECT_EQ(Lit(0, 30), std::string(30, '.'));
}

TEST_F(PedalKeyboardTest, KeysAboveTheTopAreIgnoredEvenForHover) {
    fx.page.OnMouseMove(0, kLeft + 11, kTop + 40);
    EXPECT_EQ(pedals.GetHoverIndex(), 1);
    fx.window.Clear();
    fx.page.OnMouseMove(0, kLeft + 390, kTop + 40);
    EXPECT_TRUE(fx.window.reports.empty());
    EXPECT_EQ(pedals.currentNote, 31);

    // Dragging from the top key onto the place beyond it keeps the top key.
    Press(384);
    Drag(390);
    Release(390);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"noteon 5 72", "noteoff 5 72"}));
}

TEST_F(PedalKeyboardTest, ReleaseOffTheBoardKeepsTheNoteUntilTheNextPress) {
    Press(12);
    Release(12, 95);  // below the board
    EXPECT_EQ(Notes(), std::vector<std::string>{"noteon 5 31"});
    EXPECT_EQ(Lit(11, 19), "########");

    // A press beyond the top key ends the held note, and only once.
    fx.window.Clear();
    Press(392);
    EXPECT_EQ(Notes(), std::vector<std::string>{"noteoff 5 31"});
    EXPECT_EQ(Lit(11, 19), "........");
    Release(392);
    EXPECT_EQ(Notes(), std::vector<std::string>{"noteoff 5 31"});
    EXPECT_EQ(pedals.heldNote, CKeyboard::kNoNote);
}

TEST_F(PedalKeyboardTest, DrawKeyDownOnlyInRangeDrawKeyUpAlways) {
    pedals.DrawKeyDown(73);
    EXPECT_TRUE(fx.window.repaints.empty());
    pedals.DrawKeyDown(30);
    EXPECT_EQ(fx.window.repaints.size(), 1u);
    EXPECT_EQ(Lit(0, 12), "###########.");  // F sharp, columns 0..10
    pedals.DrawKeyUp(30);
    pedals.DrawKeyUp(90);  // outside: draws (nothing visible) and repaints
    EXPECT_EQ(fx.window.repaints.size(), 3u);
    EXPECT_EQ(Lit(0, 12), "............");
    EXPECT_TRUE(Notes().empty());
}

TEST_F(PedalKeyboardTest, DisabledBoardPlaysNothing) {
    pedals.Disable();
    Press(12);
    Drag(20);
    Release(20);
    EXPECT_TRUE(fx.window.reports.empty());
    EXPECT_EQ(Lit(0, 30), std::string(30, '.'));
}

}  // namespace
}  // namespace harmovel
