// The resource table's invariants: one entry for every Picture, whole frames, and the cursors of
// the graph tools.
#include "resources/picture_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace harmovel::resources {
namespace {

using P = Picture;

// Whether `number` is one of the Picture enumerators. The switch names each of them and has no
// default, so an enumerator added without a case here does not build (-Wswitch).
bool IsPicture(int number) {
    switch (static_cast<Picture>(number)) {
        case P::kManualKeyboard:
        case P::kMainConsole:
        case P::kToolStrip:
        case P::kSectionSelector:
        case P::kActiveSwitch:
        case P::kLinkSwitch:
        case P::kLargeKnob:
        case P::kStopsMap:
        case P::kViewSelector:
        case P::kStopTab:
        case P::kSectionTab:
        case P::kAbout:
        case P::kStoreButton:
        case P::kSetup:
        case P::kFaderKnob:
        case P::kPedalKeyboard:
        case P::kSmallKnob:
        case P::kDelaySwitch:
        case P::kSpinButton:
        case P::kParamLeftType8:
        case P::kParamLeftType5:
        case P::kParamLeftType6:
        case P::kParamLeftType7:
        case P::kSetupAlternative:
        case P::kParamLeftType0:
        case P::kParamRightPlain:
        case P::kParamRightAntiphonal:
        case P::kParamLeftTypes1To4:
        case P::kLogo:
            return true;
    }
    return false;
}

TEST(PictureTable, EveryPictureHasExactlyOneEntryAndNothingElseHasOne) {
    for (int number = 0; number < 1024; ++number) {
        SCOPED_TRACE(number);
        const auto entries =
            std::count_if(PictureTable().begin(), PictureTable().end(),
                          [number](const PictureEntry& e) { return e.number() == number; });
        EXPECT_EQ(entries, IsPicture(number) ? 1 : 0);
        if (IsPicture(number)) {
            EXPECT_EQ(EntryOf(static_cast<Picture>(number)).number(), number);
        }
    }
    EXPECT_EQ(FindPictureEntry(Number(Cursor::kCrossHair)), nullptr);  // a cursor, not a picture
    EXPECT_EQ(FindPictureEntry(0), nullptr);
}

TEST(PictureTable, EveryEntryIsCutIntoWholeFrames) {
    for (const PictureEntry& sheetEntry : PictureTable()) {
        SCOPED_TRACE(sheetEntry.number());
        ASSERT_GT(sheetEntry.frameWidth, 0);
        ASSERT_GT(sheetEntry.frameHeight, 0);
        // A frame layout that leaves no remainder, so the frame count is what the loader finds.
        EXPECT_EQ(sheetEntry.width % sheetEntry.frameWidth, 0);
        EXPECT_EQ(sheetEntry.height % sheetEntry.frameHeight, 0);
        EXPECT_EQ(sheetEntry.columns() * sheetEntry.rows(), sheetEntry.frameCount);
        // A backdrop is drawn as one frame.
        if (sheetEntry.kind == PictureKind::kBackground) {
            EXPECT_EQ(sheetEntry.frameCount, 1);
        }
        EXPECT_FALSE(sheetEntry.role.empty());
    }
}

// Whether `number` is one of the Cursor enumerators (built only with a case for each, as above).
bool IsCursor(int number) {
    switch (static_cast<Cursor>(number)) {
        case Cursor::kCrossHair:
        case Cursor::kPencil:
        case Cursor::kColumnArrow:
        case Cursor::kScale:
        case Cursor::kShift:
        case Cursor::kMirror:
        case Cursor::kNegate:
        case Cursor::kEraser:
        case Cursor::kCopy:
        case Cursor::kPaste:
            return true;
    }
    return false;
}

TEST(PictureTable, EveryCursorHasExactlyOneEntryWithItsHotSpotInside) {
    for (int number = 0; number < 1024; ++number) {
        SCOPED_TRACE(number);
        const auto entries =
            std::count_if(CursorTable().begin(), CursorTable().end(),
                          [number](const CursorEntry& e) { return e.number() == number; });
        EXPECT_EQ(entries, IsCursor(number) ? 1 : 0);
    }
    for (const CursorEntry& sheetEntry : CursorTable()) {
        SCOPED_TRACE(sheetEntry.number());
        EXPECT_GT(sheetEntry.width, 0);
        EXPECT_GE(sheetEntry.hotX, 0);
        EXPECT_LT(sheetEntry.hotX, sheetEntry.width);
        EXPECT_GE(sheetEntry.hotY, 0);
        EXPECT_LT(sheetEntry.hotY, sheetEntry.height);
    }
    ASSERT_NE(FindIconEntry(Number(Icon::kProgram)), nullptr);
    EXPECT_EQ(IconTable().size(), 1u);
    EXPECT_EQ(FindCursorEntry(0), nullptr);
}

}  // namespace
}  // namespace harmovel::resources
