// The compensation graph: the fourteen tools, the keys, quantising, the editable columns, the
// reports by tag and the drawn bars, set up as the L/P EDIT view sets up its level graph.
#include "toolkit/note_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/surface.h"
#include "model/rules.h"
#include "platform/host.h"
#include "toolkit/panel.h"

namespace harmovel {
namespace {

constexpr int kTag = 28;
constexpr gfx::Colour kBar = 0x3fa000;
constexpr gfx::Colour kCurve = 0xffffff;
// The level graph's place on the main page, and the main page's place in the window.
constexpr gfx::Rect kGraphRect{47, 143, 695, 264};
// The page is 760 by 500 and sits at (26, 17) in the window. That offset is added to the graph's
// own when a repaint is expected in window coordinates, so a graph that forgets either offset is
// noticed.
constexpr gfx::Rect kPageRect{26, 17, 26 + 760, 17 + 500};
constexpr unsigned kLeft = platform::kMouseLeft;

// Only the kind of a report is kept: its tag is checked on arrival, and a hover's position is
// dropped.
enum class Kind { kChanged, kCommit, kHover };

// Owner at the end of the chain from graph through page. It accepts pages without keeping them,
// has no host, and collects reports in order of arrival, so the tests can count what one action
// produced.
class RecordingWindow : public CPanelOwner {
  public:
    std::vector<Kind> reports;
    std::vector<gfx::Rect> repaints;
    CWidget* focus = nullptr;

    // The comparison adds 1 for a match and 0 otherwise.
    int Count(Kind k) const {
        int n = 0;
        for (Kind r : reports) n += r == k;
        return n;
    }

    void RepaintRect(const gfx::Rect& r) override { repaints.push_back(r); }
    bool AddPage(CPanel*) override { return true; }
    bool RemovePage(CPanel*) override { return true; }
    void ResortPage(CPanel*) override {}
    // The control that had the focus is told it lost it before the new one is stored. Asking again
    // for the same control must not take its focus away, and null simply clears the focus.
    void SetFocusControl(CWidget* control) override {
        if (focus && focus != control) focus->KillFocus();
        focus = control;
    }
    CWidget* GetFocusControl() const override { return focus; }
    platform::Host* GetHost() const override { return nullptr; }
    void OnChildChanged(int32_t tag) override { Record(Kind::kChanged, tag); }
    void OnChildClicked(int32_t) override {}
    void OnChildLButtonDown(int32_t, unsigned, int, int) override {}
    void OnChildDblClk(int32_t, unsigned, int, int) override {}
    void OnChildHover(int32_t tag, unsigned, int, int) override { Record(Kind::kHover, tag); }
    void OnChildRButton(int32_t, unsigned, int, int) override {}
    void OnChildCommit(int32_t tag) override { Record(Kind::kCommit, tag); }
    void OnNoteOn(int32_t, int) override {}
    void OnNoteOff(int32_t, int) override {}

  private:
    // A wrong tag fails the test without stopping it, and the report is still counted, so the
    // counts stay meaningful.
    void Record(Kind k, int32_t tag) {
        EXPECT_EQ(tag, kTag);
        reports.push_back(k);
    }
};

// With 72 columns of 9 pixels and 120 pixels for -60..60, one value unit is one pixel.
int X(int column) { return column * 9 + 4; }
// Heights outside the range give rows outside the graph: 60 is row 0, -60 is row 120, and 70 is
// row -10, which the tests use for a pointer above the top. A fraction is cut towards zero.
int Y(float v) { return int(60 - v); }

// The fixture drives the graph directly in its own coordinates, without going through the page.
// Reports still travel through the page to the window, where they are counted.
class NoteGraphTest : public ::testing::Test {
  protected:
    // The page must know its window before the graph reports anything through it. The tool is left
    // at none, so a test that edits with the pointer chooses its tool first.
    void SetUp() override {
        page.Create(&window, nullptr, kPageRect, 0);
        graph.Setup(&page, kGraphRect, 50, 72, 1, kBar, kCurve, kTag);
        graph.SetMax(60);
        graph.SetMin(-60);
        graph.SetStep(1);
        page.AddChild(&graph);
    }

    // The press names its column and height itself, with no hover before it, so a tool cannot lean
    // on an earlier mouse move.
    void Press(int column, float v) { graph.OnLButtonDown(kLeft, X(column), Y(v)); }
    void Move(int column, float v) { graph.OnMouseMove(kLeft, X(column), Y(v)); }
    void Release(int column, float v) { graph.OnLButtonUp(0, X(column), Y(v)); }
    // Exactly one move lies between press and release, and the release repeats the move's
    // position. A tool that applies at release therefore has its end point twice, and the counts
    // show it acts once.
    void Drag(uint8_t tool, int c0, float v0, int c1, float v1) {
        graph.SetTool(tool);
        Press(c0, v0);
        Move(c1, v1);
        Release(c1, v1);
    }
    // Writes straight into the stored values: no limit, no rounding, no report, and the selected
    // column stays. Columns past the end of a shorter list keep what they had; a list longer than
    // the graph would write past its end.
    void Fill(const std::vector<float>& values) {
        for (size_t i = 0; i < values.size(); ++i) graph.ColumnValues()[i] = values[i];
    }
    // Both ends are included, so Values(2, 7) gives six numbers.
    std::vector<float> Values(int first, int last) const {
        std::vector<float> v;
        for (int i = first; i <= last; ++i) v.push_back(graph.ColumnValue(i));
        return v;
    }
    // Called after preparing a case, so that the counts cover only the action under test. The
    // focus is kept.
    void Forget() {
        window.reports.clear();
        window.repaints.clear();
    }
    int Changed() const { return window.Count(Kind::kChanged); }
    int Commits() const { return window.Count(Kind::kCommit); }
    int Hovers() const { return window.Count(Kind::kHover); }

    // Declaration order matters: members are destroyed in reverse, so the graph goes before its
    // page and the page before the window that both refer to.
    RecordingWindow window;
    CPanel page;
    CNoteGraph graph;
};

// The graph is 648 pixels wide, 648 / 72 = 9 for each column, and 121 high. One row is held back,
// leaving 120 for a range of 120 units, hence one pixel for each unit.
TEST_F(NoteGraphTest, SetUpAsTheCompensationView) {
    EXPECT_EQ(graph.ColumnCount(), 72);
    EXPECT_EQ(graph.columnWidth, 9);
    EXPECT_EQ(graph.plotHeight, 120);
    EXPECT_FLOAT_EQ(graph.pixelsPerUnit, 1.0f);
    EXPECT_EQ(graph.firstColumn, 0);
    EXPECT_EQ(graph.lastColumn, 71);
    EXPECT_EQ(graph.Tool(), CNoteGraph::kToolNone);
    ASSERT_EQ(graph.ColumnValues().size(), 72u);
    for (float v : graph.ColumnValues()) EXPECT_EQ(v, 0.0f);
    Forget();
    graph.NotifyChanged();  // through its page to the window
    EXPECT_EQ(Changed(), 1);
    EXPECT_EQ(graph.GetTag(), kTag);
    EXPECT_EQ(graph.GetRect(), kGraphRect);

    // A new limit must recompute the scale at once: -60 to 120 is 180 units on the same 120
    // pixels.
    graph.SetMax(120);
    EXPECT_FLOAT_EQ(graph.pixelsPerUnit, 120.0f / 180.0f);
}

// Column 7 starts at 7 * 9 = 63 and ends at 71, leaving the ninth pixel as a gap. For 10 the top
// is 60 - 10 = 50; for -10 it is 60 + 10 + 1 = 71 with the bottom at 60. The rectangle of a
// negative value is thus upside down, and code that needs top above bottom has to swap them.
TEST_F(NoteGraphTest, ColumnRectHangsBarsFromTheZeroLine) {
    struct Case {
        float value;
        int top;
        int bottom;
    };
    // Zero line at 61 for values >= 0 and at 60 below; a negative bar's top lies below it.
    const Case cases[] = {{0, 60, 61},    {10, 50, 61}, {60, 0, 61}, {-10, 71, 60},
                          {-60, 121, 60}, {1, 59, 61},  {-1, 62, 60}};
    for (const Case& c : cases) {
        graph.ColumnValues()[7] = c.value;
        EXPECT_EQ(graph.ColumnRect(7), (gfx::Rect{63, c.top, 71, c.bottom})) << c.value;
    }
    // The gap pixel counts for the column on its left: 62 / 9 is 6, and 63 is the first pixel of
    // column 7.
    EXPECT_EQ(graph.ColumnAt(62), 6);
    EXPECT_EQ(graph.ColumnAt(63), 7);
}

// Positions outside the graph are limited, not refused. With 31 as the last editable column, a
// pointer over column 50 names 31 and x = -3 names 0; row 200 would be -140 and gives -60.
TEST_F(NoteGraphTest, PointerValueAndHoverColumn) {
    graph.SetLastColumn(31);
    struct Case {
        int x;
        int y;
        float value;
        int column;
    };
    const Case cases[] = {
        {X(5), 0, 60, 5},     {X(5), 120, -60, 5},   {X(5), 60, 0, 5}, {X(20), 50, 10, 20},
        {X(31), -10, 60, 31}, {X(50), 200, -60, 31}, {-3, 30, 30, 0},
    };
    for (const Case& c : cases) {
        Forget();
        graph.OnMouseMove(0, c.x, c.y);
        EXPECT_FLOAT_EQ(graph.GetValue(), c.value) << c.x << "," << c.y;
        EXPECT_EQ(graph.CurrentColumn(), c.column) << c.x;
        EXPECT_EQ(Hovers(), 1);
        EXPECT_EQ(Changed(), 0);  // the pointer value is quiet
        EXPECT_TRUE(window.repaints.empty());
    }
}

// The result says whether the held value changed after limiting: 99 becomes 60, which differs from
// 12, so it is true. Unlike a column's value, the pointer's value causes neither report nor
// repaint.
TEST_F(NoteGraphTest, SetValueOfThePointerIsQuiet) {
    EXPECT_TRUE(graph.SetValue(12));
    EXPECT_FALSE(graph.SetValue(12));
    EXPECT_TRUE(graph.SetValue(99));
    EXPECT_FLOAT_EQ(graph.GetValue(), 60);
    EXPECT_TRUE(window.reports.empty());
    EXPECT_TRUE(window.repaints.empty());
}

TEST_F(NoteGraphTest, SetColumnValueClampsQuantisesAndReportsOnlyChanges) {
    struct Case {
        float step;
        float stored;
        float v;
        bool changed;
        float result;
    };
    const Case cases[] = {
        {1, 0, 10.4f, true, 10}, {1, 0, 10.5f, true, 11},     {1, 0, -10.5f, true, -11},
        {1, 0, 75, true, 60},    {1, 0, -75, true, -60},      {1, 60, 80, false, 60},
        {1, 10, 10, false, 10},  {1, 10, 10.3f, false, 10},  // rounds to what is stored
        {2, 0, 3, true, 4},      {0.5f, 0, 1.3f, true, 1.5f},
    };
    for (const Case& c : cases) {
        graph.SetStep(c.step);
        graph.ColumnValues()[12] = c.stored;
        // Moved away from 12 so that the check below proves the call selects its column, even in
        // the cases where the value does not change.
        graph.selectedColumn = 0;
        Forget();
        EXPECT_EQ(graph.SetColumnValue(12, c.v), c.changed) << c.v;
        EXPECT_FLOAT_EQ(graph.ColumnValue(12), c.result) << c.v;
        EXPECT_EQ(graph.selectedColumn, 12);
        EXPECT_EQ(Changed(), c.changed ? 1 : 0);
        EXPECT_EQ(Commits(), 0);  // program-set values never commit
    }
    // A column outside 0 to 71 is refused, not moved to the nearest one as a pointer position is.
    EXPECT_FALSE(graph.SetColumnValue(72, 5));
    EXPECT_FALSE(graph.SetColumnValue(-1, 5));
}

// Column 3 starts 27 pixels into the graph: 26 + 47 + 27 = 100 in the window. The strip is the
// full height of the graph and includes the gap, so it covers the old bar as well as the new one,
// whichever is longer.
TEST_F(NoteGraphTest, AChangedColumnIsRepaintedInWindowCoordinates) {
    graph.SetColumnValue(3, 5);
    const int left = kPageRect.left + kGraphRect.left + 27;
    const gfx::Rect strip{left, kPageRect.top + kGraphRect.top, left + 9,
                          kPageRect.top + kGraphRect.bottom};
    // Must stop the test here: back() on an empty list is undefined.
    ASSERT_FALSE(window.repaints.empty());
    EXPECT_EQ(window.repaints.back(), strip);
}

// With no tool the press is not even taken, so the later release has nothing to end and nothing to
// apply.
TEST_F(NoteGraphTest, WithoutAToolThePointerDoesNotEdit) {
    Press(10, 20);
    EXPECT_FALSE(graph.IsPressed());
    Release(10, 20);
    EXPECT_EQ(graph.ColumnValue(10), 0);
    EXPECT_EQ(Changed() + Commits(), 0);
}

TEST_F(NoteGraphTest, PointToolKeepsThePressedColumnAndFollowsTheHeight) {
    graph.SetTool(CNoteGraph::kToolPoint);
    Press(10, 5);
    EXPECT_TRUE(graph.IsPressed());
    EXPECT_EQ(graph.ColumnValue(10), 5);
    EXPECT_EQ(Commits(), 1);
    // Each move changes column and height together: over column 11 the height is 11, and so on to
    // 20. Only the height may count, and it goes to column 10, where the press was.
    for (int c = 11; c <= 20; ++c) Move(c, float(c));
    Move(20, 20);  // same height again: nothing new
    Release(20, 20);
    EXPECT_EQ(graph.ColumnValue(10), 20);
    for (int c = 11; c <= 20; ++c) EXPECT_EQ(graph.ColumnValue(c), 0) << c;
    EXPECT_EQ(Commits(), 11);  // the press and each of the ten new heights
    EXPECT_EQ(Changed(), 11);
    EXPECT_EQ(graph.CurrentColumn(), 20);  // the release names the column under the pointer
    EXPECT_EQ(graph.AnchorColumn(), 10);
    EXPECT_EQ(graph.selectedColumn, 10);
}

// The press has to set the current column before it writes. If it relied on the last hover, the 5
// would land in column 40.
TEST_F(NoteGraphTest, PointToolPressNamesItsColumnWithoutAnEarlierHover) {
    graph.SetTool(CNoteGraph::kToolPoint);
    graph.OnMouseMove(0, X(40), Y(0));  // the pointer was last seen elsewhere
    Press(10, 5);
    EXPECT_EQ(graph.CurrentColumn(), 10);
    EXPECT_EQ(graph.selectedColumn, 10);
    EXPECT_EQ(graph.ColumnValue(40), 0);
}

// The press and the moves to columns 4, 5 and 6 commit once each, which makes four. Repeating the
// same position adds nothing, and neither does the release.
TEST_F(NoteGraphTest, DrawToolSetsEveryColumnCrossed) {
    graph.SetTool(CNoteGraph::kToolDraw);
    Press(3, 10);
    Move(4, 12);
    Move(5, -7);
    Move(5, -7);
    Move(6, 30);
    Release(6, 30);
    EXPECT_EQ(Values(2, 7), (std::vector<float>{0, 10, 12, -7, 30, 0}));
    EXPECT_EQ(Commits(), 4);
    EXPECT_EQ(graph.CurrentColumn(), 6);
    EXPECT_EQ(graph.selectedColumn, 6);
}

// A fast drag: the pointer jumps over columns between two moves; every column between the two
// positions follows the straight line between their heights, reported and committed once.
TEST_F(NoteGraphTest, DrawToolFillsTheColumnsBetweenTwoPointerPositions) {
    // The expected values run from left to right whatever the direction of the drag. From column 3
    // at 0 to column 9 at 12 the rise is 12 / 6 = 2 for each column; from 20 at -10 to 23 at 5 it
    // is 15 / 3 = 5.
    struct Jump {
        int c0;
        float v0;
        int c1;
        float v1;
        std::vector<float> expected;  // columns min(c0, c1) .. max(c0, c1)
    } cases[] = {
        {3, 0, 9, 12, {0, 2, 4, 6, 8, 10, 12}},
        {9, 12, 3, 0, {0, 2, 4, 6, 8, 10, 12}},   // leftwards
        {20, -10, 23, 5, {-10, -5, 0, 5}},
        {40, 7, 41, -7, {7, -7}},
        {50, 60, 55, 70, {60, 60, 60, 60, 60, 60}},   // above the top: limited to max
    };
    graph.SetTool(CNoteGraph::kToolDraw);
    for (const Jump& c : cases) {
        // 30 differs from the expected values, so a neighbour written by mistake shows up in the
        // checks on both sides of the stroke.
        Fill(std::vector<float>(72, 30));
        Press(c.c0, c.v0);
        // The press has already set and committed its own column. Dropping that leaves the single
        // report of the move, however many columns it filled.
        Forget();
        Move(c.c1, c.v1);
        const int lo = std::min(c.c0, c.c1), hi = std::max(c.c0, c.c1);
        EXPECT_EQ(Values(lo, hi), c.expected) << c.c0 << "->" << c.c1;
        EXPECT_EQ(graph.ColumnValue(lo - 1), 30) << c.c0 << "->" << c.c1;
        EXPECT_EQ(graph.ColumnValue(hi + 1), 30) << c.c0 << "->" << c.c1;
        EXPECT_EQ(Changed(), 1) << c.c0 << "->" << c.c1;
        EXPECT_EQ(Commits(), 1) << c.c0 << "->" << c.c1;
        // The owner sends the stroke's columns.
        EXPECT_EQ(CompCommitRange(graph.Tool(), graph.CurrentColumn(), graph.AnchorColumn()),
                  (CompRange{lo, hi - lo + 1}))
            << c.c0 << "->" << c.c1;
        Release(c.c1, c.v1);
    }

    // The next stroke starts where the last one ended.
    Fill(std::vector<float>(72, 0));
    // The first move rises 4 over two columns and the second 8 over four, so the slope stays 2.
    // The anchor follows each move: after the second, the owner is told columns 12 to 16, five in
    // all, and not the part from 10 that the earlier move committed.
    Press(10, 0);
    Move(12, 4);
    Move(16, 12);
    EXPECT_EQ(Values(9, 17), (std::vector<float>{0, 0, 2, 4, 6, 8, 10, 12, 0}));
    EXPECT_EQ(CompCommitRange(graph.Tool(), graph.CurrentColumn(), graph.AnchorColumn()), (CompRange{12, 5}));
}

// One drag with the columns it should leave behind, used for the line and both curves. The
// expected values go from left to right even when the drag goes the other way.
struct TwoEnds {
    uint8_t tool;
    int c0;
    float v0;
    int c1;
    float v1;
    std::vector<float> expected;  // columns min(c0, c1) .. max(c0, c1)
};

// Each column takes its point on the line, rounded to the step. From 0 to 1 over three columns the
// points are 0, 0.33, 0.67 and 1, which give 0, 0, 1, 1; over two the middle is 0.5 and gives 1. A
// drag within one column has no slope to divide by and keeps the height of the press.
TEST_F(NoteGraphTest, LineToolRoundsEachColumnOfTheRange) {
    const TwoEnds cases[] = {
        {3, 5, 10, 15, -10, {10, 8, 6, 4, 2, 0, -2, -4, -6, -8, -10}},
        {3, 15, -10, 5, 10, {10, 8, 6, 4, 2, 0, -2, -4, -6, -8, -10}},
        {3, 7, 20, 7, 20, {20}},   // a click without moving
        {3, 7, 20, 7, -20, {20}},  // one column: the value where the press began
        {3, 0, 0, 3, 1, {0, 0, 1, 1}},
        {3, 0, 0, 2, 1, {0, 1, 1}},  // halves away from zero
        {3, 0, 0, 2, -1, {0, -1, -1}},
    };
    for (const TwoEnds& c : cases) {
        Fill(std::vector<float>(72, 0));
        Forget();
        Drag(c.tool, c.c0, c.v0, c.c1, c.v1);
        const int lo = std::min(c.c0, c.c1);
        const int hi = std::max(c.c0, c.c1);
        EXPECT_EQ(Values(lo, hi), c.expected) << c.c0 << "->" << c.c1;
        // Column 0 has no left neighbour to check.
        if (lo > 0) {
            EXPECT_EQ(graph.ColumnValue(lo - 1), 0);
        }
        EXPECT_EQ(graph.ColumnValue(hi + 1), 0);
        EXPECT_EQ(Commits(), 1);  // only when the line is applied
        EXPECT_EQ(Changed(), 1);
        // Both points go back to (-1, -1) once the line is applied, so no finished drag is left to
        // preview or apply again.
        EXPECT_EQ(graph.dragStart, (gfx::Point{-1, -1}));
        EXPECT_EQ(graph.dragEnd, (gfx::Point{-1, -1}));
    }
}

// From 30 at column 40 to 0 at column 10 the slope is 1 for each column, so column 25 gets 15. The
// stop over column 30 leaves no trace, because only the press and the release define the line. The
// owner's range is 10 to 40, which is 31 columns, though the anchor is the right-hand end.
TEST_F(NoteGraphTest, LineBackwardsNamesTheWholeRangeForTheOwner) {
    graph.SetTool(CNoteGraph::kToolLine);
    Press(40, 30);
    Move(30, 0);
    Move(10, 0);
    EXPECT_EQ(Commits(), 0);
    EXPECT_EQ(graph.ColumnValue(25), 0);  // nothing applied before the release
    Release(10, 0);
    EXPECT_EQ(graph.ColumnValue(10), 0);
    EXPECT_EQ(graph.ColumnValue(25), 15);
    EXPECT_EQ(graph.ColumnValue(40), 30);
    EXPECT_EQ(graph.ColumnValue(41), 0);
    EXPECT_EQ(graph.AnchorColumn(), 40);
    EXPECT_EQ(graph.CurrentColumn(), 10);
    EXPECT_EQ(CompCommitRange(graph.Tool(), graph.CurrentColumn(), graph.AnchorColumn()),
              (CompRange{10, 31}));
}

// The vertex is chosen by height, not by side or drag direction. Over four columns rising 16, tool
// 4 gives 16 * (i / 4) squared: 1, 4, 9. Tool 5 measures down from the higher end: 16 - 16 * (3 /
// 4) squared = 7, then 12 and 15. Equal ends give a flat row, and a single column keeps its value.
TEST_F(NoteGraphTest, CurvesAreFlatAtTheirVertexEnd) {
    const TwoEnds cases[] = {
        {4, 0, 0, 4, 16, {0, 1, 4, 9, 16}},  // vertex at the lower end
        {4, 4, 16, 0, 0, {0, 1, 4, 9, 16}},  // drawn backwards
        {4, 0, 16, 4, 0, {16, 9, 4, 1, 0}},
        {5, 0, 0, 4, 16, {0, 7, 12, 15, 16}},  // vertex at the higher end
        {5, 4, 16, 0, 0, {0, 7, 12, 15, 16}},
        {5, 0, 16, 4, 0, {16, 15, 12, 7, 0}},
        {4, 2, 8, 6, 8, {8, 8, 8, 8, 8}},  // equal ends
        {5, 2, -8, 6, -8, {-8, -8, -8, -8, -8}},
        {4, 9, 33, 9, 33, {33}},
    };
    for (const TwoEnds& c : cases) {
        Fill(std::vector<float>(72, 0));
        Forget();
        Drag(c.tool, c.c0, c.v0, c.c1, c.v1);
        const int lo = std::min(c.c0, c.c1);
        const std::vector<float> got = Values(lo, std::max(c.c0, c.c1));
        // Has to stop on a mismatch, since the loop indexes both lists by the length of one.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_FLOAT_EQ(got[i], c.expected[i]) << int(c.tool) << " column " << lo + int(i);
        EXPECT_EQ(Commits(), 1);
        EXPECT_EQ(Changed(), 1);
    }
}

// Unlike the line, a curve keeps its fractions even though the step is 1. Column 1 of 3 gets 10 *
// (1 / 3) squared, or 1.11, and column 2 gets 4.44, where rounding would give 1 and 4.
TEST_F(NoteGraphTest, CurveValuesAreNotRounded) {
    Drag(CNoteGraph::kToolCurveLow, 0, 0, 3, 10);
    EXPECT_FLOAT_EQ(graph.ColumnValue(1), 10.0f / 9.0f);
    EXPECT_FLOAT_EQ(graph.ColumnValue(2), 40.0f / 9.0f);
    EXPECT_FLOAT_EQ(graph.ColumnValue(3), 10.0f);
}

// Two columns carry values and the rest are 0. The same shape serves for shifting and scaling;
// reported means exactly one change and one commit.
struct AllColumnsCase {
    float col0;
    float col1;
    int rise;  // pixels the pointer moves up (negative: down)
    float want0;
    float want1;
    bool reported;
};

// All columns move by the same amount, so the first one to reach a limit stops them all and the
// shape is kept. With 55 and -20 a rise of 10 is cut to 5, giving 60 and -15. When nothing can
// move, there is no report either.
TEST_F(NoteGraphTest, ShiftMovesAllColumnsWithinTheRange) {
    const AllColumnsCase cases[] = {
        {10, -20, 10, 20, -10, true},   {10, -20, -10, 0, -30, true},
        {55, -20, 10, 60, -15, true},   // stopped by the top
        {10, -55, -10, 5, -60, true},   // stopped by the bottom
        {60, -20, 10, 60, -20, false},  // already at the top: nothing at all
        {10, -60, -10, 10, -60, false}, {10, -20, 0, 10, -20, false},  // no vertical movement
    };
    for (const AllColumnsCase& c : cases) {
        Fill(std::vector<float>(72, 0));
        graph.ColumnValues()[0] = c.col0;
        graph.ColumnValues()[1] = c.col1;
        graph.SetTool(CNoteGraph::kToolShift);
        Press(5, 0);
        Forget();
        // Calls the graph directly because the rise is in pixels; one pixel is one unit here.
        graph.OnMouseMove(kLeft, X(5), Y(0) - c.rise);
        EXPECT_FLOAT_EQ(graph.ColumnValue(0), c.want0) << c.col0 << " " << c.rise;
        EXPECT_FLOAT_EQ(graph.ColumnValue(1), c.want1) << c.col0 << " " << c.rise;
        EXPECT_FLOAT_EQ(graph.ColumnValue(71), c.want0 - c.col0);  // zero columns move too
        EXPECT_EQ(Changed(), c.reported ? 1 : 0);
        EXPECT_EQ(Commits(), c.reported ? 1 : 0);
        Release(5, 0);
    }
}

// Each move counts from the previous pointer position, not from the press: +5, then 0, then -3
// leaves 2. The move without a change commits nothing, hence two commits. Columns 32 to 71 keep
// their values.
TEST_F(NoteGraphTest, ShiftFollowsThePointerStepByStepAndSparesNonEditableColumns) {
    graph.SetLastColumn(31);
    graph.ColumnValues()[40] = 7;
    graph.SetTool(CNoteGraph::kToolShift);
    Press(5, 0);
    Move(5, 5);
    Move(5, 5);
    Move(5, 2);
    Release(5, 2);
    EXPECT_FLOAT_EQ(graph.ColumnValue(0), 2);
    EXPECT_FLOAT_EQ(graph.ColumnValue(31), 2);
    EXPECT_FLOAT_EQ(graph.ColumnValue(32), 0);
    EXPECT_FLOAT_EQ(graph.ColumnValue(40), 7);
    EXPECT_EQ(Commits(), 2);
}

// The factor is 1 + rise / 100, held between 0.5 and 1.5, so 80 pixels up give 1.5 and not 1.8. It
// is then reduced until no column leaves the range: for 50 and -55 the top allows 60 / 50 = 1.2,
// but -55 allows only 60 / 55, so the columns become 54.55 and -60. A factor reduced to 1 reports
// nothing.
TEST_F(NoteGraphTest, ScaleStretchesAllColumnsWithinItsLimits) {
    const AllColumnsCase cases[] = {
        {10, -20, 10, 11, -22, true},               // 1.1
        {10, -20, -10, 9, -18, true},               // 0.9
        {10, -20, 80, 15, -30, true},               // at most 1.5
        {10, -20, -80, 5, -10, true},               // at least 0.5
        {50, 0, 50, 60, 0, true},                   // the top stops it at 60 / 50
        {50, -55, 50, 60.0f * 50 / 55, -60, true},  // and then the bottom too
        {60, 0, 10, 60, 0, false},                  // already at the top: nothing at all
        {0, -60, 10, 0, -60, false},
        {10, -20, 0, 10, -20, false},
    };
    for (const AllColumnsCase& c : cases) {
        Fill(std::vector<float>(72, 0));
        graph.ColumnValues()[0] = c.col0;
        graph.ColumnValues()[1] = c.col1;
        graph.SetTool(CNoteGraph::kToolScale);
        Press(5, 0);
        Forget();
        graph.OnMouseMove(kLeft, X(5), Y(0) - c.rise);
        EXPECT_NEAR(graph.ColumnValue(0), c.want0, 1e-4) << c.col0 << " " << c.rise;
        EXPECT_NEAR(graph.ColumnValue(1), c.want1, 1e-4) << c.col1 << " " << c.rise;
        // The range is checked exactly, although the values above have a tolerance: a product that
        // rounds to slightly more than 60 would already break the limit.
        for (float v : graph.ColumnValues()) {
            EXPECT_LE(v, 60.0f);
            EXPECT_GE(v, -60.0f);
        }
        EXPECT_EQ(Changed(), c.reported ? 1 : 0);
        EXPECT_EQ(Commits(), c.reported ? 1 : 0);
        Release(5, 0);
    }
}

// These tools ignore where the pointer is and act on columns 0 to 31 at release. Mirror reverses
// that part alone: column 0 takes the old value of column 31, which is 31 - 35 = -4. Paste has to
// follow copy in the list, because it puts back what copy took from the same values.
TEST_F(NoteGraphTest, WholeGraphToolsActOnTheEditableColumnsAtRelease) {
    struct Case {
        uint8_t tool;
        float (*expected)(int column, float old);
    };
    const Case cases[] = {
        {CNoteGraph::kToolMirror, [](int i, float) { return float(31 - i) - 35; }},
        {CNoteGraph::kToolNegate, [](int, float old) { return -old; }},
        {CNoteGraph::kToolClear, [](int, float) { return 0.0f; }},
        {CNoteGraph::kToolCopy, [](int, float old) { return old; }},
        {CNoteGraph::kToolPaste, [](int, float old) { return old; }},
    };
    graph.SetLastColumn(31);
    for (const Case& c : cases) {
        std::vector<float> before(72);
        for (int i = 0; i < 72; ++i) before[size_t(i)] = float(i) - 35;
        Fill(before);
        Forget();
        graph.SetTool(c.tool);
        Press(20, 0);
        Move(25, 10);
        // While the button is held, not even a hover is reported.
        EXPECT_EQ(Changed() + Commits() + Hovers(), 0) << int(c.tool);
        Release(25, 10);
        for (int i = 0; i < 72; ++i) {
            const float want = i <= 31 ? c.expected(i, before[size_t(i)]) : before[size_t(i)];
            EXPECT_EQ(graph.ColumnValue(i), want) << int(c.tool) << " column " << i;
        }
        // The release reports once without comparing values: copy changes no column and still
        // commits.
        EXPECT_EQ(Changed(), 1) << int(c.tool);
        EXPECT_EQ(Commits(), 1) << int(c.tool);
    }
}

// The press is still taken and held, so these two differ from having no tool, yet the whole drag
// stays silent, hovers included.
TEST_F(NoteGraphTest, ToolsSixAndTwelveDoNothing) {
    for (uint8_t tool : {uint8_t(6), uint8_t(12)}) {
        Fill(std::vector<float>(72, 3));
        Forget();
        graph.SetTool(tool);
        Press(20, 10);
        EXPECT_TRUE(graph.IsPressed());
        Move(22, 30);
        Release(22, 30);
        EXPECT_EQ(Values(0, 71), std::vector<float>(72, 3)) << int(tool);
        EXPECT_TRUE(window.reports.empty()) << int(tool);
    }
}

// Shift turns a step of 1 column into 12 and a step of 1 unit into 10. Moving the selection
// reports a change even when it is already at the end, but does not commit, since no value
// changed. An edit does both, unless the limit leaves the value as it was. A selection beyond the
// last editable column is brought back first: 50 becomes 31, and left then gives 30.
TEST_F(NoteGraphTest, KeysMoveTheSelectionAndEditTheSelectedColumn) {
    struct Case {
        int lastColumn;
        int selected;
        float stored;
        unsigned key;
        bool shift;
        int wantSelected;
        float wantValue;
        int changed;
        int commits;
    };
    using namespace platform;
    const Case cases[] = {
        {71, 5, 0, kKeyLeft, false, 4, 0, 1, 0},
        {71, 5, 0, kKeyLeft, true, 0, 0, 1, 0},  // 12 back stops at the first column
        {71, 30, 0, kKeyLeft, true, 18, 0, 1, 0},
        {71, 0, 0, kKeyLeft, false, 0, 0, 1, 0},
        {71, 30, 0, kKeyRight, true, 42, 0, 1, 0},
        {71, 65, 0, kKeyRight, true, 71, 0, 1, 0},
        {31, 25, 0, kKeyRight, true, 31, 0, 1, 0},  // stops at the last editable column
        {31, 50, 0, kKeyLeft, false, 30, 0, 1, 0},  // from beyond a shorter compass
        {71, 5, 5, kKeyUp, false, 5, 6, 1, 1},
        {71, 5, 5, kKeyUp, true, 5, 15, 1, 1},
        {71, 5, 55, kKeyUp, true, 5, 60, 1, 1},
        {71, 5, 60, kKeyUp, false, 5, 60, 0, 0},  // at the top: nothing to send
        {71, 5, -5, kKeyDown, false, 5, -6, 1, 1},
        {71, 5, -55, kKeyDown, true, 5, -60, 1, 1},
        {71, 5, 7, kKeyDelete, false, 5, 0, 1, 1},
        {71, 5, 7, kKeyBackspace, false, 5, 0, 1, 1},
        {71, 5, 0, kKeyDelete, false, 5, 0, 0, 0},
        {71, 5, 7, kKeyReturn, false, 5, 7, 0, 0},  // other keys are ignored
        {71, 5, 7, 'A', false, 5, 7, 0, 0},
    };
    for (const Case& c : cases) {
        graph.SetLastColumn(c.lastColumn);
        Fill(std::vector<float>(72, 0));
        graph.selectedColumn = c.selected;
        graph.ColumnValues()[size_t(c.selected)] = c.stored;
        Forget();
        graph.OnKeyDown(c.key, 1, c.shift ? kKeyFlagShift : 0);
        EXPECT_EQ(graph.selectedColumn, c.wantSelected) << c.key << " from " << c.selected;
        EXPECT_EQ(graph.ColumnValue(c.wantSelected), c.wantValue) << c.key;
        EXPECT_EQ(Changed(), c.changed) << c.key << " from " << c.selected;
        EXPECT_EQ(Commits(), c.commits) << c.key << " from " << c.selected;
        // Moving the selection must also move the current column, which is what the owner reads.
        if (c.key == kKeyLeft || c.key == kKeyRight) {
            EXPECT_EQ(graph.CurrentColumn(), c.wantSelected);
        }
        graph.SetLastColumn(71);
    }
}

// The hover has made 30 the current column. The key edit must set both the current and the anchor
// column to 10, or the owner would work out a range from a column that was not edited.
TEST_F(NoteGraphTest, AKeyEditNamesTheEditedColumnForTheOwner) {
    graph.SetTool(CNoteGraph::kToolDraw);
    Press(10, 4);
    Release(10, 4);
    graph.OnMouseMove(0, X(30), Y(0));  // the pointer rests over another column
    Forget();
    graph.OnKeyDown(platform::kKeyUp, 1, 0);
    EXPECT_EQ(graph.ColumnValue(10), 5);
    EXPECT_EQ(graph.ColumnValue(30), 0);
    EXPECT_EQ(graph.CurrentColumn(), 10);
    EXPECT_EQ(graph.AnchorColumn(), 10);
    EXPECT_EQ(Commits(), 1);
}

// The press goes through the page here, so the graph's corner is added to the position. The page
// has to take it off again for column 3 to receive 8, and the focus request has to reach the
// window.
TEST_F(NoteGraphTest, APressTakesTheKeyboardFocus) {
    graph.SetTool(CNoteGraph::kToolPoint);
    page.OnLButtonDown(kLeft, kGraphRect.left + X(3), kGraphRect.top + Y(8));
    EXPECT_EQ(window.focus, &graph);
    EXPECT_TRUE(graph.IsFocused());
    EXPECT_EQ(graph.ColumnValue(3), 8);  // local coordinates reached the graph
    page.OnLButtonUp(0, kGraphRect.left + X(3), kGraphRect.top + Y(8));
    EXPECT_FALSE(graph.IsPressed());
    graph.KillFocus();
    EXPECT_FALSE(graph.IsFocused());
}

// Up would raise column 0 and right would select column 1 if the keys were not refused, so
// unchanged values and selection prove both.
TEST_F(NoteGraphTest, DisabledGraphIgnoresPressesAndKeys) {
    graph.SetTool(CNoteGraph::kToolDraw);
    graph.Disable();
    Press(4, 20);
    EXPECT_FALSE(graph.IsPressed());
    graph.OnKeyDown(platform::kKeyUp, 1, 0);
    graph.OnKeyDown(platform::kKeyRight, 1, 0);
    EXPECT_EQ(Values(0, 71), std::vector<float>(72, 0));
    EXPECT_EQ(graph.selectedColumn, 0);
    EXPECT_EQ(Changed() + Commits(), 0);
}

// A press must start inside the editable columns, but a drag that has begun may leave them and is
// held at the last one. A limit past the last real column is cut to 71.
TEST_F(NoteGraphTest, LastEditableColumnLimitsThePointer) {
    graph.SetLastColumn(100);
    EXPECT_EQ(graph.lastColumn, 71);
    graph.SetLastColumn(31);  // a voice of compass 32
    EXPECT_EQ(graph.lastColumn, 31);

    graph.SetTool(CNoteGraph::kToolDraw);
    Press(40, 10);  // outside the editable columns: ignored
    EXPECT_FALSE(graph.IsPressed());
    EXPECT_TRUE(window.reports.empty());

    Press(30, 10);
    Move(31, 11);
    Move(40, 12);  // beyond the compass the last column follows the pointer
    Move(50, 13);
    Release(50, 13);
    // Columns 40 and 50 both count as 31, so that column takes 12 and then 13, while 32 and 33
    // stay at 0.
    EXPECT_EQ(Values(29, 33), (std::vector<float>{0, 10, 13, 0, 0}));
    EXPECT_EQ(graph.CurrentColumn(), 31);

    Fill(std::vector<float>(72, 0));
    // The end point moves to column 31 with its height kept, so the slope is 20 / 10 = 2. Cutting
    // the line to column 60 at 31 instead would leave only about 5 there.
    Drag(CNoteGraph::kToolLine, 21, 0, 60, 20);  // the line ends at column 31
    EXPECT_EQ(graph.ColumnValue(21), 0);
    EXPECT_EQ(graph.ColumnValue(31), 20);
    EXPECT_EQ(graph.ColumnValue(32), 0);
    EXPECT_EQ(CompCommitRange(graph.Tool(), graph.CurrentColumn(), graph.AnchorColumn()),
              (CompRange{21, 11}));

    graph.SetLastColumn(-1);  // an editable range never turns inside out
    EXPECT_EQ(graph.lastColumn, 0);
    graph.SetFirstColumn(-4);
    EXPECT_EQ(graph.firstColumn, 0);
}

// --- drawing: the bars are combined with what lies under them by exclusive-or

class NoteGraphDrawTest : public NoteGraphTest {
  protected:
    // Must not be black: exclusive-or with 0 gives the bar's own colour, and a plain copy would
    // then pass as well.
    static constexpr gfx::Colour kUnder = 0x203040;

    // The surface is filled afresh each time, because drawing the same bars twice by exclusive-or
    // would cancel them. It has the page's size, and the clip is in page coordinates.
    void Paint(const gfx::Rect& clip) {
        target.Resize(kPageRect.width(), kPageRect.height(), kUnder);
        graph.Draw(target, clip);
    }
    // A pixel of the graph, in the graph's own coordinates.
    gfx::Colour At(int x, int y) const {
        return target.GetPixel(kGraphRect.left + x, kGraphRect.top + y);
    }
    // Looks at a short run of rows, both ends included, so that a line may be rounded to a
    // neighbouring pixel.
    bool ColumnHas(int x, int y0, int y1, gfx::Colour c) const {
        for (int y = y0; y <= y1; ++y)
            if (At(x, y) == c) return true;
        return false;
    }
    int CountOf(gfx::Colour c) const {
        int n = 0;
        for (int y = 0; y < kGraphRect.height(); ++y)
            for (int x = 0; x < kGraphRect.width(); ++x) n += At(x, y) == c;
        return n;
    }

    gfx::Surface target;
};

// Column 2 covers x 18 to 25 and, at 10, rows 50 to 60; column 3 at -10 covers rows 60 to 70. An
// edge pixel of the selected bar is combined with the highlight alone, not with the bar's colour
// first, so lit has no kBar in it.
TEST_F(NoteGraphDrawTest, BarsOutlineAndHighlight) {
    graph.ColumnValues()[2] = 10;
    graph.ColumnValues()[3] = -10;
    graph.SetTool(CNoteGraph::kToolPoint);
    graph.selectedColumn = 2;
    Paint(kGraphRect);
    const gfx::Colour bar = kUnder ^ kBar;
    const gfx::Colour lit = kUnder ^ CNoteGraph::kHighlightColour;
    struct Probe {
        int x;
        int y;
        gfx::Colour want;
    };
    const Probe probes[] = {
        {21, 55, bar},     // inside the selected bar
        {21, 50, lit},     // its top edge
        {18, 55, lit},     // its left edge
        {25, 55, lit},     // its right edge, the bar's last pixel
        {26, 55, kUnder},  // the gap
        {21, 49, kUnder},  // above it
        {30, 65, bar},     // the negative bar hangs below the zero line
        {30, 60, bar},    {30, 70, bar},   {30, 71, kUnder},
        {30, 59, kUnder}, {4, 60, bar},                        // a zero column is a line at row 60
        {4, 59, kUnder},  {4, 61, kUnder}, {647, 60, kUnder},  // the last column's gap
    };
    for (const Probe& p : probes) EXPECT_EQ(At(p.x, p.y), p.want) << p.x << "," << p.y;

    graph.SetTool(CNoteGraph::kToolNone);  // no tool: no highlight
    Paint(kGraphRect);
    EXPECT_EQ(At(21, 50), bar);
    EXPECT_EQ(At(18, 55), bar);
}

// Column 3 has a bar of its own, so finding it unpainted shows that the clip held it back. The
// clip ends at x = 27, where that column starts.
TEST_F(NoteGraphDrawTest, DrawsOnlyInsideTheClip) {
    graph.ColumnValues()[2] = 10;
    graph.ColumnValues()[3] = 10;
    const gfx::Rect col2{kGraphRect.left + 18, kGraphRect.top, kGraphRect.left + 27,
                         kGraphRect.bottom};
    Paint(col2);
    EXPECT_EQ(At(21, 55), kUnder ^ kBar);
    EXPECT_EQ(At(30, 55), kUnder);
    EXPECT_EQ(target.GetPixel(kGraphRect.left - 1, kGraphRect.top + 60), kUnder);
}

TEST_F(NoteGraphDrawTest, LinePreviewOnlyWhilePressed) {
    const gfx::Colour white = kUnder ^ kCurve;
    graph.SetTool(CNoteGraph::kToolLine);
    Press(0, 0);
    Move(10, 40);  // from (4, 60) to (94, 20)
    Paint(kGraphRect);
    // The zero bar of column 0 also covers this pixel. The preview takes its place instead of
    // being combined with it, or the colour would contain kBar too.
    EXPECT_EQ(At(4, 60), white);
    // x = 49 is halfway between 4 and 94, so the line should pass row 40.
    EXPECT_TRUE(ColumnHas(49, 38, 42, white));
    EXPECT_FALSE(ColumnHas(49, 0, 30, white));
    Release(10, 40);
    Paint(kGraphRect);
    EXPECT_EQ(CountOf(white), 0);

    // A press of another tool leaves its points behind; they must not show as a line.
    graph.SetTool(CNoteGraph::kToolPoint);
    // A full drag with the point tool, followed by a change to the line tool with no button held:
    // the state in which old points could show.
    Press(20, 10);
    Move(30, 30);
    Release(30, 30);
    graph.SetTool(CNoteGraph::kToolLine);
    Paint(kGraphRect);
    EXPECT_EQ(CountOf(white), 0);
}

TEST_F(NoteGraphDrawTest, CurvePreviewIsShapedAsTheToolApplies) {
    struct Case {
        uint8_t tool;
        int midY;  // at the middle pixel column, t = 0.5
    };
    // From (4, 60) to (94, 20): the low curve is flat at the start (60 + (20 - 60) / 4), the
    // high curve flat at the end (20 + 40 / 4).
    const Case cases[] = {{CNoteGraph::kToolCurveLow, 50}, {CNoteGraph::kToolCurveHigh, 30}};
    const gfx::Colour white = kUnder ^ kCurve;
    for (const Case& c : cases) {
        graph.SetTool(c.tool);
        Press(0, 0);
        Move(10, 40);
        Paint(kGraphRect);
        EXPECT_EQ(At(49, c.midY), white) << int(c.tool);
        EXPECT_NE(At(49, 40), white) << int(c.tool);  // not the straight line
        EXPECT_EQ(At(4, 60), white);
        // Ends the drag so that the next tool starts from a fresh press; the curve just drawn
        // stays in the columns.
        Release(10, 40);
    }
}

// The graph is composed a band of rows at a time: where the bands fall changes nothing, so the
// graph drawn whole is the graph drawn a row at a time, bars, highlight, overlay and a preview
// line crossing every band included.
TEST_F(NoteGraphDrawTest, DrawnWholeIsDrawnRowByRow) {
    // The values jump between -20 and 19, so there are bars on both sides of the zero line and
    // neighbours of different heights. Columns from 30 on stay at 0.
    for (int k = 0; k < 30; ++k) graph.ColumnValues()[size_t(k)] = float((k * 7) % 40 - 20);
    graph.SetOverlay(std::vector<float>(size_t(graph.ColumnCount()), 12.0f), 0x00FF00);
    graph.SetTool(CNoteGraph::kToolLine);
    graph.selectedColumn = 5;
    Press(0, 0);
    // Height 110 puts the pointer at row -50, above the graph, so the preview heads out through
    // the top edge.
    Move(40, 110);
    Paint(kGraphRect);
    const gfx::Surface whole = target;
    // Guards the comparison below, which would also hold if neither drawing contained the preview.
    EXPECT_GT(CountOf(kUnder ^ kCurve), 20) << "the preview line shows";
    // Starts again from the plain background. Adding the rows to the finished picture would
    // combine each bar with itself and remove it.
    target.Resize(kPageRect.width(), kPageRect.height(), kUnder);
    for (int y = kGraphRect.top; y < kGraphRect.bottom; ++y)
        graph.Draw(target, {kGraphRect.left, y, kGraphRect.right, y + 1});
    // Compares the whole page, so a row drawn outside its one-row clip is caught as well.
    EXPECT_TRUE(target == whole);
    Release(40, 110);
}

}  // namespace
}  // namespace harmovel
