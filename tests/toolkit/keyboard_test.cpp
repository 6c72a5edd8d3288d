#include "toolkit/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/blit.h"
#include "gfx/surface.h"
#include "platform/host.h"
#include "support/recording_owner.h"
#include "toolkit/masked_bitmap.h"
#include "toolkit/panel.h"

namespace harmovel {
namespace {

using Reports = std::vector<std::string>;

constexpr unsigned kLeft = platform::kMouseLeft;
// The main page's manual keyboard.
constexpr int kX = 28;
constexpr int kY = 441;
constexpr uint8_t kLow = 30;
constexpr uint8_t kHigh = 101;
constexpr int kTag = 4;

// Each pixel of the test sheet names its own column and half: released rows carry 0x10 in the
// blue byte, pressed rows 0x20, so a shown pixel tells where in the sheet it came from.
constexpr gfx::Colour Released(int x) { return 0x100000u | unsigned(x); }
constexpr gfx::Colour Pressed(int x) { return 0x200000u | unsigned(x); }

gfx::Surface MakeKeySheet() {
    gfx::Surface sheet(CKeyboard::kWidth, 2 * CKeyboard::kHeight);
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            sheet.SetPixel(x, y, y < CKeyboard::kHeight ? Released(x) : Pressed(x));
        }
    }
    return sheet;
}

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page.Create(&owner, nullptr, {0, 0, 760, 560}, 0);
        bitmap.Attach(&sheet, CKeyboard::kWidth, 2 * CKeyboard::kHeight);
        keyboard.Setup(&page, &bitmap, kLow, kHigh, kX, kY, 50, kTag);
        page.AddChild(&keyboard);
        owner.Clear();
    }
    // Page-level input at a keyboard-local point, as the window delivers it.
    void Press(int x, int y) { page.OnLButtonDown(kLeft, kX + x, kY + y); }
    void Move(int x, int y, unsigned flags = kLeft) { page.OnMouseMove(flags, kX + x, kY + y); }
    void Release(int x, int y) { page.OnLButtonUp(0, kX + x, kY + y); }
    bool LitAt(int x, int y) const { return keyboard.ShownKeys().GetPixel(x, y) == Pressed(x); }
    bool UnlitAt(int x, int y) const { return keyboard.ShownKeys().GetPixel(x, y) == Released(x); }

    gfx::Surface sheet = MakeKeySheet();
    CMaskedBitmap bitmap;
    test::RecordingOwner owner;
    CPanel page;
    CKeyboard keyboard;
};

TEST_F(KeyboardTest, SetupPlacesTheLowestKeyNineteenPixelsIn) {
    EXPECT_EQ(keyboard.GetRect(), gfx::RectOfSize(kX, kY, 698, 86));
    // F#2 starts at 55 in its octave: 2 * 108 + 55 - 19.
    EXPECT_EQ(keyboard.originX, 252);
    EXPECT_EQ(keyboard.heldNote, CKeyboard::kNoNote);
    // The released half is shown everywhere (the key-coloured corner stays as it was).
    EXPECT_TRUE(UnlitAt(1, 0));
    EXPECT_TRUE(UnlitAt(697, 85));
    keyboard.SetLowNote(36);  // a C: its span starts at 0
    EXPECT_EQ(keyboard.originX, 3 * 108 - 19);
}

TEST_F(KeyboardTest, NoteUnderAPointFollowsTheTwoZones) {
    struct Case {
        int x, y;
        int note;
    } cases[] = {
        {19, 10, 30},                    // left edge of F#2 (black)
        {18, 10, 29},                    // just left of it: F2, below the range
        {29, 10, 30},                    // last column of F#2
        {30, 10, 31},                    // G2 between the black keys
        {19, 50, 30},                    // last row of the upper zone
        {19, 51, 29},                    // lower zone under F#2 is the bottom of F2
        {24, 60, 29},                    // F2 bottom ends at 61 - 55 + 19 = 25
        {25, 60, 31},                    // G2 bottom
        {5, 10, 28},                     // left of the lowest key: E2
        {658, 10, 101},                  // top key F7 (8 * 108 + 46 - 252)
        {666, 10, 101}, {667, 10, 102},  // the missing F#7
        {672, 70, 101},                  // F7 bottom runs to 8 * 108 + 61 - 252 - 1
        {673, 70, 103},                  // G7 bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(keyboard.NoteAt(c.x, c.y), c.note);
    }
}

TEST_F(KeyboardTest, PointsLeftOfKeyboardCoordinateZeroAreNoKey) {
    keyboard.SetLowNote(0);  // originX -19: the first 19 columns lie before octave 0
    keyboard.SetHighNote(127);
    EXPECT_EQ(keyboard.NoteAt(19, 10), 0);
    EXPECT_EQ(keyboard.NoteAt(0, 10), 254);  // A# of octave -1, wrapped: not playable
    EXPECT_FALSE(keyboard.IsPlayable(keyboard.NoteAt(0, 10)));
}

TEST_F(KeyboardTest, PressPlaysAndReleaseOnTheKeyboardStops) {
    Press(20, 10);
    EXPECT_EQ(owner.reports, Reports{"noteon 4 30"});
    EXPECT_EQ(keyboard.heldNote, 30);
    EXPECT_TRUE(LitAt(20, 10));
    Release(20, 10);
    EXPECT_EQ(owner.reports, (Reports{"noteon 4 30", "noteoff 4 30"}));
    EXPECT_EQ(keyboard.heldNote, CKeyboard::kNoNote);
    EXPECT_TRUE(UnlitAt(20, 10));
}

// A disable ends the press: the sounding key is released, and moving with no button held
// afterwards plays nothing.
TEST_F(KeyboardTest, DisablingThePageReleasesTheHeldKey) {
    Press(20, 10);
    ASSERT_EQ(owner.Count("noteon"), 1);
    page.Disable();
    EXPECT_EQ(owner.reports, (Reports{"noteon 4 30", "noteoff 4 30"}));
    EXPECT_EQ(keyboard.heldNote, CKeyboard::kNoNote);
    EXPECT_TRUE(UnlitAt(20, 10));
    EXPECT_FALSE(keyboard.IsPressed());
    Release(20, 10);
    page.Enable();
    owner.Clear();
    Move(300, 80, 0);
    EXPECT_EQ(owner.Count("noteon"), 0);
}

TEST_F(KeyboardTest, SlidingReleasesEachKeyBeforePlayingTheNext) {
    Press(20, 10);
    Move(25, 10);  // still F#2: nothing new but the hover
    Move(35, 10);  // G2
    Move(43, 10);  // G#2
    EXPECT_EQ(owner.reports,
              (Reports{"noteon 4 30", "hover 4 1 25,10", "noteoff 4 30", "noteon 4 31",
                       "hover 4 1 35,10", "noteoff 4 31", "noteon 4 32", "hover 4 1 43,10"}));
    EXPECT_TRUE(UnlitAt(20, 10));
    EXPECT_TRUE(UnlitAt(35, 10));
    EXPECT_TRUE(LitAt(43, 10));
}

TEST_F(KeyboardTest, MovesOffThePlayableRangeAreIgnored) {
    Press(20, 10);
    owner.Clear();
    Move(5, 10);  // E2: below the range, the held key stays and no hover is raised
    EXPECT_EQ(owner.reports, Reports{});
    EXPECT_EQ(keyboard.heldNote, 30);
    EXPECT_EQ(keyboard.currentNote, 30);
    Release(5, 10);
    EXPECT_EQ(owner.reports, Reports{"noteoff 4 30"});
}

TEST_F(KeyboardTest, PressLeftOfTheLowestKeyLightsAndSendsNothing) {
    Press(5, 10);
    Release(5, 10);
    EXPECT_EQ(owner.reports, Reports{});
    EXPECT_TRUE(UnlitAt(5, 10));
    EXPECT_EQ(keyboard.heldNote, CKeyboard::kNoNote);
}

TEST_F(KeyboardTest, ReleaseAboveOrBelowLeavesTheKeySoundingUntilTheNextPress) {
    struct Case {
        int y;
        bool stops;
    } cases[] = {{-1, false}, {0, true}, {85, true}, {86, false}, {200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Press(35, 10);  // G2; releases whatever the previous case left held
        owner.Clear();
        Release(35, c.y);
        EXPECT_EQ(owner.reports, c.stops ? Reports{"noteoff 4 31"} : Reports{});
        EXPECT_EQ(LitAt(35, 10), !c.stops);
        EXPECT_FALSE(keyboard.IsPressed());
    }
    // The last case left G2 sounding: the next press ends it first, then plays.
    owner.Clear();
    Press(43, 10);
    EXPECT_EQ(owner.reports, (Reports{"noteoff 4 31", "noteon 4 32"}));
    EXPECT_TRUE(UnlitAt(35, 10));
}

TEST_F(KeyboardTest, HeldKeyEndedByAPressOffTheRangeIsReleasedOnce) {
    Press(35, 10);
    Release(35, 200);  // left sounding
    owner.Clear();
    Press(5, 10);  // below the range: ends G2, plays nothing
    Release(5, 10);
    Press(5, 10);
    EXPECT_EQ(owner.reports, Reports{"noteoff 4 31"});
}

TEST_F(KeyboardTest, HoverWithoutButtonNamesTheNoteAndPlaysNothing) {
    Move(35, 10, 0);
    EXPECT_EQ(owner.reports, Reports{"hover 4 0 35,10"});
    EXPECT_EQ(keyboard.GetHoverIndex(), 1);
    EXPECT_EQ(keyboard.heldNote, CKeyboard::kNoNote);
}

TEST_F(KeyboardTest, DisabledKeyboardIgnoresTheMouse) {
    keyboard.Disable();
    Press(20, 10);
    Move(35, 10);
    Release(35, 10);
    EXPECT_EQ(owner.reports, Reports{});
    EXPECT_FALSE(keyboard.IsPressed());
    EXPECT_TRUE(UnlitAt(20, 10));
}

TEST_F(KeyboardTest, KeysLightOverTheirOwnColumnsOnly) {
    // Black F#2: upper part only, columns 19..29.
    keyboard.DrawKeyDown(30);
    EXPECT_TRUE(UnlitAt(18, 10));
    EXPECT_TRUE(LitAt(19, 0));
    EXPECT_TRUE(LitAt(29, 51));
    EXPECT_TRUE(UnlitAt(30, 10));
    EXPECT_TRUE(UnlitAt(20, 52));
    keyboard.DrawKeyUp(30);
    EXPECT_TRUE(UnlitAt(19, 0));

    // White G2: upper 30..35 between the black keys, bottom 25..40 in rows 52..84.
    keyboard.DrawKeyDown(31);
    EXPECT_TRUE(UnlitAt(29, 10));
    EXPECT_TRUE(LitAt(30, 10));
    EXPECT_TRUE(LitAt(35, 51));
    EXPECT_TRUE(UnlitAt(36, 10));
    EXPECT_TRUE(UnlitAt(24, 60));
    EXPECT_TRUE(LitAt(25, 52));
    EXPECT_TRUE(LitAt(40, 84));
    EXPECT_TRUE(UnlitAt(41, 60));
    EXPECT_TRUE(UnlitAt(30, 85));         // the last row is never redrawn
    EXPECT_EQ(owner.reports, Reports{});  // drawing alone reports nothing
    EXPECT_FALSE(owner.repaints.empty());
}

TEST_F(KeyboardTest, TopKeyAlsoCoversThePlaceOfTheMissingBlackKey) {
    keyboard.DrawKeyDown(101);
    EXPECT_TRUE(UnlitAt(657, 10));
    EXPECT_TRUE(LitAt(658, 10));
    EXPECT_TRUE(LitAt(677, 10));  // 8 * 108 + 66 - 252 - 1
    EXPECT_TRUE(UnlitAt(678, 10));
    EXPECT_TRUE(LitAt(672, 60));
    EXPECT_TRUE(UnlitAt(673, 60));
    // An F that is not the top key keeps its own span.
    keyboard.DrawKeyDown(89);
    EXPECT_TRUE(LitAt(558, 10));  // 7 * 108 + 55 - 252 - 1
    EXPECT_TRUE(UnlitAt(559, 10));
}

// Until a key is lit the keyboard keeps no surface of its own and draws the released keys from
// the picture; after a key has been lit and put out again it draws the same from its surface.
TEST_F(KeyboardTest, DrawsTheReleasedKeysFromThePictureUntilAKeyIsLit) {
    auto drawn = [this] {
        gfx::Surface window(760, 560, 0x123456);
        keyboard.Draw(window, keyboard.GetRect());
        gfx::Surface keys(CKeyboard::kWidth, CKeyboard::kHeight);
        gfx::CopyOpaque(keys, {0, 0}, window, keyboard.GetRect());
        return keys;
    };
    EXPECT_TRUE(keyboard.keySurface.empty());
    const gfx::Surface released = drawn();
    EXPECT_TRUE(released == keyboard.ShownKeys());
    EXPECT_EQ(released.GetPixel(673, 60), Released(673)) << "the released half, over black at the key colour";
    EXPECT_TRUE(keyboard.keySurface.empty()) << "drawing made none";
    keyboard.DrawKeyDown(89);
    EXPECT_FALSE(keyboard.keySurface.empty());
    EXPECT_FALSE(drawn() == released);
    keyboard.DrawKeyUp(89);
    EXPECT_TRUE(drawn() == released);
}

TEST_F(KeyboardTest, IncomingNotesOutsideTheRangeLightNothing) {
    const gfx::Surface before = keyboard.ShownKeys();
    keyboard.DrawKeyDown(29);
    keyboard.DrawKeyDown(102);
    EXPECT_TRUE(keyboard.ShownKeys() == before);
    EXPECT_TRUE(owner.repaints.empty());
}

TEST_F(KeyboardTest, DrawCopiesTheShownKeysUnderTheClip) {
    keyboard.DrawKeyDown(31);
    gfx::Surface target(760, 560, 0x777777);
    const gfx::Rect clip = gfx::RectOfSize(kX + 20, kY + 5, 30, 60);
    keyboard.Draw(target, clip);
    EXPECT_EQ(target.GetPixel(kX + 30, kY + 10), Pressed(30));
    EXPECT_EQ(target.GetPixel(kX + 20, kY + 10), Released(20));
    EXPECT_EQ(target.GetPixel(kX + 19, kY + 10), 0x777777u);  // outside the clip
    EXPECT_EQ(target.GetPixel(kX + 30, kY + 65), 0x777777u);
}

}  // namespace
}  // namespace harmovel
