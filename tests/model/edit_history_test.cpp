/*
 * Records edits as named steps and checks what Undo and Redo hand back. Undo returns the step
 * reversed, before and after exchanged, and moves it to the redo side; Redo returns it as it was
 * made. Between BeginGesture and EndGesture the records are merged into one step, by the same
 * rules that the MergeEdit test checks directly.
 */
#include "model/edit_history.h"

#include <gtest/gtest.h>

namespace harmovel::test {
namespace {

// The two addresses differ in their last number alone, which is enough to keep their changes
// apart.
const VoiceAddress kVoice{2, 1, 0, 5};
const VoiceAddress kOther{2, 1, 0, 6};

Edit Volume(const VoiceAddress& a, int before, int after) {
    return {{VoiceValueChange{a, kVolume, static_cast<uint8_t>(before), static_cast<uint8_t>(after)}}};
}
// Both vectors hold one value per column, starting at column first, so they must be equally long.
Edit Columns(int first, std::vector<uint8_t> before, std::vector<uint8_t> after) {
    return {{CurveChange{kVoice, CompCurve::kLevel, first, std::move(before), std::move(after)}}};
}

TEST(EditHistory, AGestureIsOneStepWithTheFirstBeforeAndTheLastAfter) {
    CEditHistory h;
    h.BeginGesture();
    h.Record(Volume(kVoice, 60, 61), "Volume of A");
    h.Record(Volume(kVoice, 61, 62), "Volume of A");
    h.Record(Volume(kVoice, 62, 64), "Volume of A");
    h.EndGesture();
    ASSERT_EQ(h.undoCount(), 1u);
    EXPECT_EQ(h.undoName(), "Volume of A");
    // The middle values 61 and 62 are gone: 60 to 61 to 62 to 64 is kept as 60 to 64, and undone
    // as 64 to 60.
    EXPECT_EQ(h.Undo(), Volume(kVoice, 64, 60));
    EXPECT_EQ(h.redoName(), "Volume of A");
    EXPECT_EQ(h.Redo(), Volume(kVoice, 60, 64));
}

TEST(EditHistory, OutsideAGestureEachEditIsAStep) {
    CEditHistory h;
    h.Record(Volume(kVoice, 60, 61), "a");
    h.Record(Volume(kVoice, 61, 62), "b");
    EXPECT_EQ(h.undoCount(), 2u);
    EXPECT_EQ(h.undoName(), "b");
}

// A drag that ends where it began changed nothing: no step is left of it.
TEST(EditHistory, AGestureThatChangedNothingLeavesNoStep) {
    CEditHistory h;
    h.BeginGesture();
    h.Record(Volume(kVoice, 60, 61), "x");
    h.Record(Volume(kVoice, 61, 60), "x");
    h.EndGesture();
    EXPECT_FALSE(h.canUndo());
    // The rule holds outside a gesture as well: equal before and after is not recorded.
    h.Record(Volume(kVoice, 60, 60), "spin that stayed");
    EXPECT_FALSE(h.canUndo());
}

TEST(EditHistory, DifferentValuesInOneGestureStayApartInTheirOrder) {
    CEditHistory h;
    h.BeginGesture();
    h.Record(Volume(kVoice, 60, 61), "x");
    h.Record(Volume(kOther, 50, 51), "x");
    // Joins the first change although another voice's change lies between them, giving 60 to 63 in
    // the first place.
    h.Record(Volume(kVoice, 61, 63), "x");
    h.EndGesture();
    const Edit expected{{VoiceValueChange{kVoice, kVolume, 60, 63}, VoiceValueChange{kOther, kVolume, 50, 51}}};
    // Nothing has been undone yet, so there is nothing to redo, and the step must still be there
    // for Undo.
    EXPECT_EQ(h.Redo(), std::nullopt);
    EXPECT_EQ(h.Undo(), Reversed(expected));
}

struct CurveCase {
    const char* what;
    Edit first, second;
    Edit merged;
};

TEST(EditHistory, CurveColumnsJoinWhereTheyOverlapOrTouchAndStayApartOtherwise) {
    // Where both edits cover a column, before comes from the first and after from the second. In
    // the overlapping case columns 2 to 4 meet columns 3 to 5: before is 10, 11, 12 and then 13
    // from the second, after is 20 from the first and then 31, 32, 33. In the last case no edit
    // gives values for columns 3 to 5, so the runs cannot be joined.
    const CurveCase cases[] = {
        {"overlapping", Columns(2, {10, 11, 12}, {20, 21, 22}), Columns(3, {21, 22, 13}, {31, 32, 33}),
         Columns(2, {10, 11, 12, 13}, {20, 31, 32, 33})},
        {"touching", Columns(2, {10, 11}, {20, 21}), Columns(4, {12}, {32}), Columns(2, {10, 11, 12}, {20, 21, 32})},
        {"inside", Columns(2, {10, 11, 12}, {20, 21, 22}), Columns(3, {21}, {41}), Columns(2, {10, 11, 12}, {20, 41, 22})},
        {"apart", Columns(2, {10}, {20}), Columns(6, {16}, {26}),
         Edit{{CurveChange{kVoice, CompCurve::kLevel, 2, {10}, {20}}, CurveChange{kVoice, CompCurve::kLevel, 6, {16}, {26}}}}},
    };
    for (const CurveCase& c : cases) {
        // MergeEdit changes its first argument in place, so it works on a copy of the case's edit.
        Edit step = c.first;
        MergeEdit(step, c.second);
        EXPECT_EQ(step, c.merged) << c.what;
    }
    // The other curve of the same voice is a change of its own.
    Edit step = Columns(2, {10}, {20});
    MergeEdit(step, Edit{{CurveChange{kVoice, CompCurve::kPitch, 2, {1}, {2}}}});
    EXPECT_EQ(step.changes.size(), 2u);
}

TEST(EditHistory, ClearForgetsBothSides) {
    CEditHistory h;
    h.Record(Volume(kVoice, 60, 61), "a");
    h.Record(Volume(kVoice, 61, 62), "b");
    // Undoing one of the two steps leaves one on each side, so that Clear has both to empty.
    h.Undo();
    ASSERT_TRUE(h.canUndo());
    ASSERT_TRUE(h.canRedo());
    h.Clear();
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.undoName(), "");
    EXPECT_EQ(h.Undo(), std::nullopt);
}

// An undo in the middle of a gesture ends it: the next edit is a step of its own.
TEST(EditHistory, AnUndoEndsAnOpenGesture) {
    CEditHistory h;
    h.BeginGesture();
    h.Record(Volume(kVoice, 60, 61), "a");
    EXPECT_EQ(h.Undo(), Volume(kVoice, 61, 60));
    EXPECT_FALSE(h.inGesture());
    // Recording after an undo drops what could be redone, so this is the single step left.
    h.Record(Volume(kVoice, 60, 62), "b");
    EXPECT_EQ(h.undoCount(), 1u);
    EXPECT_FALSE(h.canRedo());
}

}  // namespace
}  // namespace harmovel::test
