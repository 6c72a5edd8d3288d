/*
 * Checks the data returned by GetModelLayout() against a hand-written table whose row position is
 * the layout index. Table() builds that table once, and the looping tests walk it and the real
 * layouts side by side, covering headers, sections, labels, positions and numbering in turn.
 * Overlap, lookup by number and option bytes are checked without the table. The constant table is
 * the only state the tests share, so they can run in any order. Adding a layout means adding a row
 * here and extending the layout numbers written out in HasSplitPedal() and the options test.
 */
#include "model/layouts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace harmovel {
namespace {

// Selects the rule that StopOrderFollowsTheArrangement applies to a layout. kJambs is checked by
// relations between stops, because the table holds no exact place for them. kRows and kZigZag are
// checked by computing the exact x and y from a stop's place in its section.
enum class Arrangement { kJambs, kRows, kZigZag };

// A stop that differs from the default. Stops without an entry are expected to have kind 1, a
// label holding just the digits, and to be selectable, so the lists stay short and an omission is
// itself a claim about the layout.
struct Named {
    // Compared with StopSlot::number, not with the slot's place in the array. The two differ for
    // the last stop of layouts 15 and 16.
    int number;
    const char* name;
    int kind;
};

// One row of the table. headers and headerAt run in parallel and must have equal length.
// stopsPerSection may be one shorter, because a split pedal has two headers but is one section:
// layout 8 has four headers and the counts 17, 16, 17.
struct Expected {
    std::vector<std::string> headers;
    std::vector<std::pair<int, int>> headerAt;
    std::vector<int> stopsPerSection;
    // Must be ascending for kRows and kZigZag, where a stop's place in its section is used as an
    // index into this list. For kJambs it is just a set of permitted x values.
    std::vector<int> columns;
    std::vector<int> rows;
    Arrangement arrangement;
    std::vector<Named> named;
};

// The end is included when the steps land on it: Range(30, 260, 23) gives the eleven values 30,
// 53, up to 260. The step must be positive, or the loop would not advance towards the end.
std::vector<int> Range(int from, int to, int step) {
    std::vector<int> v;
    for (int i = from; i <= to; i += step) v.push_back(i);
    return v;
}

// Jamb headers share one row at y 5, so their table entries give only x, in section order.
std::vector<std::pair<int, int>> AtTop(std::vector<int> xs) {
    std::vector<std::pair<int, int>> v;
    for (int x : xs) v.emplace_back(x, 5);
    return v;
}

// The console table of the organ models, written independently of the implementation.
const std::vector<Expected>& Table() {
    // Built by the lambda on the first call and kept until the program ends, so the references
    // that tests take from Table()[l] stay valid across calls.
    static const std::vector<Expected> table = [] {
        const std::vector<std::string> pmsg = {"Pedal", "Swell", "Great", "Choir"};
        const std::vector<std::string> roman = {"Pedal", "Man.II", "Man.III", "Man.I"};
        const std::vector<std::string> psg = {"Pedal", "Swell", "Great"};
        const std::vector<std::string> pgs = {"Pedal", "Great", "Swell"};
        const std::vector<std::string> p12 = {"Pedal", "Man.I", "Man.II"};
        const std::vector<std::string> psgp = {"Pedal", "Swell", "Great", "Pedal"};

        const auto jambs24 = AtTop({60, 218, 402, 560});
        const std::vector<int> cols24 = {20, 60, 100, 178, 218, 258, 362, 402, 442, 520, 560, 600};
        // Listed in section order, not from top to bottom. The pedal band, section 0, lies second
        // at y 81, and the section at y 5 comes second in the list. Sorting this by y would attach
        // the positions to the wrong headers.
        const std::vector<std::pair<int, int>> bands57 = {
            {310, 81}, {310, 5}, {310, 157}, {310, 233}};
        // Two rows for each band, 25 and 48 below its header. The header at y 5 gives 30 and 53,
        // the one at 81 gives 106 and 129, and so on. Moving a header in bands57 means moving its
        // pair here too.
        const std::vector<int> rows57 = {30, 53, 106, 129, 182, 205, 258, 281};
        // Four positions for three sections: x 50 and x 570 both belong to the pedal, which stands
        // on the outer sides of the two manuals.
        const auto jambs810 = AtTop({50, 210, 450, 570});
        const std::vector<int> cols810 = {50, 90, 170, 210, 250, 410, 450, 490, 570};
        const std::vector<std::pair<int, int>> bands1113 = {{311, 5}, {311, 81}, {311, 157}};
        const std::vector<int> rows1113 = {30, 53, 106, 129, 182, 205};
        const auto jambs1416 = AtTop({100, 225, 395, 520});
        const std::vector<int> cols1416 = {100, 185, 225, 395, 435, 520};
        const std::vector<std::pair<int, int>> zz = {{332, 25}, {332, 108}, {332, 191}};
        // The same 25 and 48 offsets as in the bands: headers at 25, 108 and 191 give 50 and 73,
        // 133 and 156, 216 and 239.
        const std::vector<int> zzRows = {50, 73, 133, 156, 216, 239};
        // Twelve columns, one for each stop of a section. Layout 23 writes its columns out because
        // their spacing alternates between 52 and 53, which a fixed step cannot produce.
        const auto zzCols = Range(20, 592, 52);
        const auto J = Arrangement::kJambs;
        const auto R = Arrangement::kRows;
        const auto Z = Arrangement::kZigZag;

        const std::vector<Named> n8 = {{11, "Great to Pd", 4},
                                       {12, "Swell to Pd", 3},
                                       {33, "Tremolo", 2},
                                       {49, "Tremolo", 2},
                                       {50, "Swell to Gr", 6}};
        const std::vector<Named> n10 = {{11, "Great to Pd", 4},
                                        {12, "Swell to Pd", 3},
                                        {33, "Tremulant", 2},
                                        {49, "Tremulant", 2},
                                        {50, "Swell to Gr", 6}};
        // The last entry is 36 although these layouts have 12 + 11 + 11 = 34 stops. It names the
        // number stored in the slot, while the label on the button still reads 34.
        const std::vector<Named> n15 = {
            {11, "Great to Pd", 4}, {12, "Swell to Pd", 3}, {36, "Swell to Gr", 6}};
        const std::vector<Named> n17 = {{11, "Coupler I/P", 4},
                                        {12, "Coupler II/P", 3},
                                        {23, "Tremulant", 2},
                                        {24, "Coupler II/I", 6},
                                        {36, "Tremulant", 2}};
        const std::vector<Named> n19 = {{11, "Great to Pd", 4},
                                        {12, "Swell to Pd", 3},
                                        {23, "Tremulant", 2},
                                        {24, "Swell to Gr", 6},
                                        {36, "Tremulant", 2}};

        // The position in this list is the layout index, so rows must not be reordered or merged,
        // even where two neighbours are identical, as 15 and 16 are.
        return std::vector<Expected>{
            {pmsg,
             AtTop({60, 218, 400, 558}),
             {15, 18, 16, 15},
             {20, 60, 100, 138, 178, 218, 258, 360, 400, 440, 518, 558, 598},
             Range(30, 260, 23),
             J,
             {{1, "Midi", 9},
              {20, "Midi", 9},
              {31, "Tremolo", 2},
              {35, "Midi", 9},
              {48, "Tremolo", 2},
              {50, "Midi", 2},
              {64, "Tremolo", 2}}},
            {psg,
             AtTop({60, 218, 440}),
             {15, 18, 17},
             {20, 60, 100, 138, 178, 218, 258, 400, 440, 480},
             Range(30, 260, 23),
             J,
             {{1, "Midi", 9},
              {20, "Midi", 9},
              {31, "Tremolo", 2},
              {34, "Midi", 9},
              {49, "Tremolo", 2}}},
            {roman,
             jambs24,
             {17, 17, 17, 15},
             cols24,
             Range(30, 283, 23),
             J,
             {{15, "Coupler III/P", 3},
              {16, "Coupler I/P", 5},
              {17, "Coupler II/P", 4},
              {32, "Coupler III/II", 6},
              {33, "Coupler I/II", 7},
              {34, "Tremulant", 2},
              {50, "Tremulant", 2},
              {64, "Coupler III/I", 8},
              {66, "Tremulant", 2}}},
            {pmsg,
             jambs24,
             {17, 17, 17, 15},
             cols24,
             Range(30, 283, 23),
             J,
             {{15, "Swell to Pd", 3},
              {16, "Choir to Pd", 5},
              {17, "Great to Pd", 4},
              {34, "Tremolo", 2},
              {49, "Swell to Gr", 6},
              {50, "Tremolo", 2},
              {51, "Choir To Gr", 7},
              {64, "Swell to Ch", 8},
              {66, "Tremolo    ", 2}}},
            {pmsg,
             jambs24,
             {17, 17, 17, 15},
             cols24,
             Range(30, 283, 23),
             J,
             {{1, "Choir to Pd", 5},
              {2, "Great to Pd", 4},
              {3, "Swell to Pd", 3},
              {34, "Tremulant", 2},
              {35, "Swell to Gr", 6},
              {36, "Choir To Gr", 7},
              {50, "Tremulant", 2},
              {52, "Swell to Ch", 8},
              {66, "Tremulant", 2}}},
            {roman,
             bands57,
             {17, 17, 17, 15},
             Range(6, 614, 76),
             rows57,
             R,
             {{15, "Coupler II/P", 4},
              {16, "Coupler III/P", 3},
              {17, "Coupler I/P", 5},
              {32, "Tremulant", 2},
              {33, "Coupler III/II", 6},
              {34, "Coupler I/II", 7},
              {51, "Tremulant", 2},
              {65, "Tremulant", 2},
              {66, "Coupler III/I", 8}}},
            {pmsg,
             bands57,
             {17, 17, 17, 15},
             Range(6, 614, 76),
             rows57,
             R,
             {{15, "Great to Pd", 4},
              {16, "Swell to Pd", 3},
              {17, "Choir to Pd", 5},
              {34, "Tremolo", 2},
              {49, "Tremolo", 2},
              {50, "Swell to Gr", 6},
              {51, "Choir To Gr", 7},
              {65, "Tremolo", 2},
              {66, "Swell to Ch", 8}}},
            {pmsg,
             bands57,
             {17, 17, 17, 15},
             Range(6, 614, 76),
             rows57,
             R,
             {{15, "Great to Pd", 4},
              {16, "Swell to Pd", 3},
              {17, "Choir to Pd", 5},
              {34, "Tremulant", 2},
              {49, "Tremulant", 2},
              {50, "Swell to Gr", 6},
              {51, "Choir To Gr", 7},
              {65, "Tremulant", 2},
              {66, "Swell to Ch", 8}}},
            {{"Pedal", "Man.I", "Man.II", "Pedal"},
             jambs810,
             {17, 16, 17},
             cols810,
             Range(30, 283, 23),
             J,
             {{11, "Coupler I/P", 4},
              {12, "Coupler II/P", 3},
              {32, "Coupler II/I", 6},
              {33, "Tremulant", 2},
              {49, "Tremulant", 2}}},
            {psgp, jambs810, {16, 17, 17}, cols810, Range(30, 283, 23), J, n8},
            {psgp, jambs810, {16, 17, 17}, cols810, Range(30, 283, 23), J, n10},
            {psg,
             bands1113,
             {16, 17, 17},
             Range(7, 615, 76),
             rows1113,
             R,
             {{15, "Coupler I/P", 4},
              {16, "Coupler II/P", 3},
              {32, "Tremulant", 2},
              {33, "Coupler II/I", 6},
              {50, "Tremulant", 2}}},
            {psg,
             bands1113,
             {16, 17, 17},
             Range(7, 615, 76),
             rows1113,
             R,
             {{15, "Great to Pd", 4},
              {16, "Swell to Pd", 3},
              {33, "Tremolo", 2},
              {49, "Tremolo", 2},
              {50, "Swell to Gr", 6}}},
            {pgs,
             bands1113,
             {16, 17, 17},
             Range(7, 615, 76),
             rows1113,
             R,
             {{15, "Great to Pd", 4},
              {16, "Swell to Pd", 3},
              {32, "Tremulant", 2},
              {33, "Swell to Gr", 6},
              {50, "Tremulant", 2}}},
            {{"Pedal", "Man.I", "Man.II", "Pedal"},
             jambs1416,
             {12, 11, 11},
             cols1416,
             Range(30, 260, 23),
             J,
             {{11, "Coupler I/P", 4}, {12, "Coupler II/P", 3}, {23, "Coupler II/I", 6}}},
            {psgp, jambs1416, {12, 11, 11}, cols1416, Range(30, 260, 23), J, n15},
            {psgp, jambs1416, {12, 11, 11}, cols1416, Range(30, 260, 23), J, n15},
            {p12, zz, {12, 12, 12}, zzCols, zzRows, Z, n17},
            {psg,
             zz,
             {12, 12, 12},
             zzCols,
             zzRows,
             Z,
             {{11, "Great to Pd", 4},
              {12, "Swell to Pd", 3},
              {24, "Tremolo", 2},
              {35, "Tremolo", 2},
              {36, "Swell to Gr", 6}}},
            {pgs, zz, {12, 12, 12}, zzCols, zzRows, Z, n19},
            {p12, zz, {12, 12, 12}, zzCols, zzRows, Z, n17},
            {pgs, zz, {12, 12, 12}, zzCols, zzRows, Z, n19},
            {p12,
             AtTop({100, 305, 510}),
             {12, 12, 12},
             {60, 100, 140, 265, 305, 345, 470, 510, 550},
             Range(30, 191, 23),
             J,
             {{11, "Coupler I/P", 5},
              {12, "Coupler II/P", 4},
              {23, "Coupler II/I", 6},
              {24, "Tremulant", 2},
              {35, "Tremulant", 2}}},
            {{"PMMan"},
             {{282, 25}},
             {12},
             {20, 72, 125, 177, 230, 282, 335, 387, 440, 492, 545, 597},
             {50, 73},
             Z,
             {}},
        };
    }();
    return table;
}

// States by index which layouts have a second pedal header, so the header test compares the layout
// data with a separate claim and not with the header list it was just checked against.
bool HasSplitPedal(int layout) {
    return (layout >= 8 && layout <= 10) || (layout >= 14 && layout <= 16);
}

bool Contains(const std::vector<int>& v, int x) {
    for (int e : v)
        if (e == x) return true;
    return false;
}

TEST(ModelLayouts, TableHasAllModels) {
    // The other tests index Table() with layout numbers below kLayoutCount and do not check the
    // bound themselves, so a row missing here would make them read past the end.
    ASSERT_EQ(Table().size(), static_cast<size_t>(kLayoutCount));
    EXPECT_TRUE(IsValidLayoutIndex(0));
    // The highest index is written as a number, so a change of kLayoutCount has to be confirmed
    // here as well.
    EXPECT_TRUE(IsValidLayoutIndex(23));
    EXPECT_FALSE(IsValidLayoutIndex(-1));
    EXPECT_FALSE(IsValidLayoutIndex(24));
}

TEST(ModelLayouts, HeadersNameTheirSections) {
    for (int l = 0; l < kLayoutCount; ++l) {
        SCOPED_TRACE("layout " + std::to_string(l));
        const Expected& e = Table()[l];
        const ModelLayout& m = GetModelLayout(l);
        // Fatal on purpose: the loop below indexes both the layout's sections and headerAt by the
        // position in headers, so unequal counts must stop the test first.
        ASSERT_EQ(m.sectionCount, e.headers.size());
        ASSERT_EQ(e.headerAt.size(), e.headers.size());
        for (size_t i = 0; i < e.headers.size(); ++i) {
            const SectionSlot& s = m.sections[i];
            EXPECT_STREQ(s.name, e.headers[i].c_str());
            // The extra right-hand header names the pedal again.
            EXPECT_EQ(s.index, i < e.stopsPerSection.size() ? i : 0u);
            EXPECT_EQ(s.kind, 0);
            EXPECT_EQ(s.number, 0);
            EXPECT_EQ(s.enabled, 1);
            EXPECT_EQ(s.x, e.headerAt[i].first);
            EXPECT_EQ(s.y, e.headerAt[i].second);
        }
        // The count is tested first, so the fourth section is read only where it exists. With four
        // real sections its index is 3 and both sides are false; with a split pedal it is 0 and
        // both are true.
        EXPECT_EQ(m.sectionCount == 4 && m.sections[3].index == 0, HasSplitPedal(l));
    }
}

// Sections may only stay equal or rise along the stop array, which keeps the stops of one section
// together. The counts then fix where one section ends: in layout 0, 15 + 18 + 16 + 15 gives 64
// stops.
TEST(ModelLayouts, StopsPerSectionAreContiguousAndCounted) {
    for (int l = 0; l < kLayoutCount; ++l) {
        SCOPED_TRACE("layout " + std::to_string(l));
        const Expected& e = Table()[l];
        const ModelLayout& m = GetModelLayout(l);
        int total = 0;
        for (int n : e.stopsPerSection) total += n;
        ASSERT_EQ(m.stopCount, total);
        std::vector<int> counts(e.stopsPerSection.size(), 0);
        for (int i = 0; i < m.stopCount; ++i) {
            // Must be fatal and come before the increment below, since the section number is used
            // as an index into counts.
            ASSERT_LT(m.stops[i].section, counts.size());
            if (i > 0) {
                EXPECT_GE(m.stops[i].section, m.stops[i - 1].section) << "stop " << i + 1;
            }
            ++counts[m.stops[i].section];
        }
        EXPECT_EQ(counts, e.stopsPerSection);
    }
}

// Rebuilds the label, number and kind of a slot from its place and the named list, then compares
// them with the stored slot. The label digits come from the place, the name and kind from the
// number, which matters where the two differ.
TEST(ModelLayouts, LabelsNumbersAndKindsFollowNamedStops) {
    for (int l = 0; l < kLayoutCount; ++l) {
        const Expected& e = Table()[l];
        const ModelLayout& m = GetModelLayout(l);
        int namedSeen = 0;
        for (int i = 0; i < m.stopCount; ++i) {
            SCOPED_TRACE("layout " + std::to_string(l) + " stop " + std::to_string(i + 1));
            const StopSlot& s = m.stops[i];
            const bool last = i + 1 == m.stopCount;
            // The last slot of layouts 15 and 16 is the one exception to numbering by place: it is
            // the 34th slot but carries number 36.
            const int number = (l == 15 || l == 16) && last ? 36 : i + 1;
            EXPECT_EQ(s.number, number);

            // Two digits with a leading zero, so stop 5 reads "05". This form holds for places up
            // to 99. The third element ends the string.
            char digits[3] = {static_cast<char>('0' + (i + 1) / 10),
                              static_cast<char>('0' + (i + 1) % 10), 0};
            // Three spaces, two digits, then for named stops two more spaces and the name. Place
            // 34 in layout 15 becomes "   34  Swell to Gr", found through number 36.
            std::string label = std::string("   ") + digits;
            int kind = 1;
            // No break after a match: if a number were listed twice, both names would be appended
            // and the label comparison would fail.
            for (const Named& n : e.named) {
                if (n.number != number) continue;
                label += std::string("  ") + n.name;
                kind = n.kind;
                ++namedSeen;
            }
            EXPECT_EQ(std::string(s.label), label);
            // The text comparison stops at the first zero, so the rest of the field is checked
            // separately to be zero up to its full size.
            for (size_t c = label.size(); c < sizeof s.label; ++c) EXPECT_EQ(s.label[c], 0);
            EXPECT_EQ(s.kind, kind);
            // Only the default kind can be selected; couplers, tremulants and Midi stops, which
            // have other kinds, cannot.
            EXPECT_EQ(s.selectable, kind == 1 ? 1 : 0);
            EXPECT_EQ(s.reserved[0], 0);
            EXPECT_EQ(s.reserved[1], 0);
        }
        // Catches a named entry whose number no slot carries. The loop above would pass over such
        // an entry without noticing it.
        EXPECT_EQ(namedSeen, static_cast<int>(e.named.size())) << "layout " << l;
    }
}

// Pins the irregular entries with literal values, so they stay fixed even if the computed labels
// and the table in the other tests are changed together.
TEST(ModelLayouts, EdgeCasesOfTheStopTable) {
    for (int l : {15, 16}) {
        const ModelLayout& m = GetModelLayout(l);
        const StopSlot& last = m.stops[m.stopCount - 1];
        EXPECT_EQ(last.number, 36);
        EXPECT_STREQ(last.label, "   34  Swell to Gr");
        for (int i = 0; i < m.stopCount; ++i) EXPECT_NE(m.stops[i].number, 34) << "layout " << l;
    }
    // The trailing spaces are part of the stored label and must not be trimmed. The index is 65
    // because this slot holds number 66.
    EXPECT_STREQ(GetModelLayout(3).stops[65].label, "   66  Tremolo    ");
    const StopSlot& midi = GetModelLayout(0).stops[49];
    EXPECT_STREQ(midi.label, "   50  Midi");
    // The other Midi stops of layout 0 have kind 9, this one has kind 2. The kind therefore cannot
    // be derived from the name.
    EXPECT_EQ(midi.kind, 2);
    EXPECT_EQ(midi.selectable, 0);
}

// Compares addresses, not contents, so FindStopSlot() has to return a pointer into the same layout
// that GetModelLayout() gives, not a copy.
TEST(ModelLayouts, StopSlotsAreFoundByTheirNumberNotTheirPlace) {
    // Every slot of every layout is found under its own number, first match.
    for (int l = 0; l < kLayoutCount; ++l) {
        const ModelLayout& m = GetModelLayout(l);
        for (int i = 0; i < m.stopCount; ++i) {
            const StopSlot* first = nullptr;
            // The loop ends once first is set, so if two slots shared a number the earlier one
            // would be the expected result.
            for (int j = 0; j < m.stopCount && !first; ++j)
                if (m.stops[j].number == m.stops[i].number) first = &m.stops[j];
            EXPECT_EQ(FindStopSlot(l, m.stops[i].number), first) << "layout " << l << " slot " << i;
        }
    }
    // Layouts 15 and 16 show "34" on the button of stop 36, and have no stop 34.
    for (int l : {15, 16}) {
        const StopSlot* s = FindStopSlot(l, 36);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->label, "   34  Swell to Gr");
        EXPECT_EQ(FindStopSlot(l, 34), nullptr);
    }
    // Stop numbers start at 1, so 0 finds nothing. A layout index outside the table gives null
    // instead of reading beyond it.
    EXPECT_EQ(FindStopSlot(0, 0), nullptr);
    EXPECT_EQ(FindStopSlot(-1, 1), nullptr);
    EXPECT_EQ(FindStopSlot(kLayoutCount, 1), nullptr);
    EXPECT_EQ(FindStopSlot(255, 1), nullptr);
}

TEST(ModelLayouts, Layout0TellingRows) {
    const ModelLayout& m = GetModelLayout(0);
    // Stop 1 stands in the bottom row at y 260. Stops 5 and 6 share the row at 168, four steps of
    // 23 higher, with 5 to the left of 6. This fixes the direction of numbering with exact
    // positions, which the general jamb check does not do.
    const struct { int number, x, y; } rows[] = {{1, 20, 260}, {5, 20, 168}, {6, 100, 168}};
    for (const auto& r : rows) {
        // Number minus one works as an index because in layout 0 numbers follow places; the next
        // check confirms it.
        const StopSlot& s = m.stops[r.number - 1];
        EXPECT_EQ(s.number, r.number);
        EXPECT_EQ(s.x, r.x) << "stop " << r.number;
        EXPECT_EQ(s.y, r.y) << "stop " << r.number;
    }
}

// Checks x and y separately against the permitted values. It catches a stop that is off the grid,
// but not two stops that have swapped places; the order test covers that.
TEST(ModelLayouts, EveryStopStandsOnItsGrid) {
    for (int l = 0; l < kLayoutCount; ++l) {
        const Expected& e = Table()[l];
        const ModelLayout& m = GetModelLayout(l);
        for (int i = 0; i < m.stopCount; ++i) {
            EXPECT_TRUE(Contains(e.columns, m.stops[i].x)) << "layout " << l << " stop " << i + 1;
            EXPECT_TRUE(Contains(e.rows, m.stops[i].y)) << "layout " << l << " stop " << i + 1;
        }
    }
}

struct Body {
    // With the right and bottom edges excluded, two bodies that merely touch do not count as
    // overlapping.
    int left, top, right, bottom;  // half-open
    std::string what;
};

// The inset narrows the tab on the left and right only; the height stays full. Neighbouring tabs
// may therefore share their side margins, up to twice the inset, but rows may not share any pixel
// line.
Body BodyAt(int x, int y, std::string what) {
    return {x + kStopTabBodyInset, y, x + kStopTabWidth - kStopTabBodyInset, y + kStopTabHeight,
            std::move(what)};
}

// Uses two sizes for one tab: the full tab must lie inside the map, while only the narrower body
// must be free of other bodies. Headers and stops go into the same list, so a header over a stop
// is found too.
TEST(ModelLayouts, TabsAndHeadersStayInsideTheViewWithoutOverlap) {
    for (int l = 0; l < kLayoutCount; ++l) {
        SCOPED_TRACE("layout " + std::to_string(l));
        const ModelLayout& m = GetModelLayout(l);
        std::vector<Body> bodies;
        std::vector<std::pair<int, int>> corners;
        for (int i = 0; i < m.sectionCount; ++i) {
            bodies.push_back(
                BodyAt(m.sections[i].x, m.sections[i].y, "header " + std::to_string(i)));
            corners.emplace_back(m.sections[i].x, m.sections[i].y);
        }
        for (int i = 0; i < m.stopCount; ++i) {
            bodies.push_back(BodyAt(m.stops[i].x, m.stops[i].y, "stop " + std::to_string(i + 1)));
            corners.emplace_back(m.stops[i].x, m.stops[i].y);
        }
        for (auto [x, y] : corners) {
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            // Equality is allowed, because a tab ending exactly at the map's width still has its
            // last pixel inside.
            EXPECT_LE(x + kStopTabWidth, kStopsMapWidth);
            EXPECT_LE(y + kStopTabHeight, kStopsMapHeight);
        }
        for (size_t a = 0; a < bodies.size(); ++a) {
            // Starting after a compares each pair once and keeps a body from being compared with
            // itself.
            for (size_t b = a + 1; b < bodies.size(); ++b) {
                const Body& p = bodies[a];
                const Body& q = bodies[b];
                // Two rectangles overlap only if their ranges cross in both directions. Sharing a
                // row or a column alone is not enough.
                const bool overlap =
                    p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
                EXPECT_FALSE(overlap) << p.what << " and " << q.what;
            }
        }
    }
}

// Jambs: numbered per group from the bottom row up, left to right in a row, at most two per
// row; a split pedal numbers its left group first. Bands: upper row left to right, then the
// lower one. Zig-zag: one column per stop, upper row first. Bands start 25 below their header.
TEST(ModelLayouts, StopOrderFollowsTheArrangement) {
    for (int l = 0; l < kLayoutCount; ++l) {
        SCOPED_TRACE("layout " + std::to_string(l));
        const Expected& e = Table()[l];
        const ModelLayout& m = GetModelLayout(l);
        // Runs over sections, not headers, so a split pedal is handled once, with the stops of
        // both its groups in one list.
        for (int sec = 0; sec < static_cast<int>(e.stopsPerSection.size()); ++sec) {
            std::vector<const StopSlot*> stops;
            for (int i = 0; i < m.stopCount; ++i)
                if (m.stops[i].section == sec) stops.push_back(&m.stops[i]);
            const SectionSlot& header = m.sections[sec];
            if (e.arrangement == Arrangement::kJambs) {
                // Each stop belongs to the group under the nearest header naming its section.
                std::vector<int> group;
                for (const StopSlot* s : stops) {
                    int g = -1;
                    for (int h = 0; h < m.sectionCount; ++h) {
                        // Only a split pedal has two candidates left here. In layout 8 its headers
                        // stand at x 50 and 570, so a pedal stop at x 90 is 40 from the first and
                        // 480 from the other and joins the left group. On equal distance the
                        // earlier header is kept.
                        if (m.sections[h].index != sec) continue;
                        if (g < 0 ||
                            std::abs(s->x - m.sections[h].x) < std::abs(s->x - m.sections[g].x))
                            g = h;
                    }
                    group.push_back(g);
                }
                // Indexed by header, not by section, so both halves of a split pedal have to prove
                // a stop in their own column.
                std::vector<bool> headerAbove(m.sectionCount, false);
                for (size_t p = 0; p < stops.size(); ++p) {
                    const StopSlot& s = *stops[p];
                    if (s.x == m.sections[group[p]].x) headerAbove[group[p]] = true;
                    // The count includes the stop itself, so a limit of 2 allows one neighbour in
                    // the same row and group.
                    int sameRow = 0;
                    for (size_t q = 0; q < stops.size(); ++q)
                        sameRow += group[q] == group[p] && stops[q]->y == s.y;
                    EXPECT_LE(sameRow, 2) << "stop " << int{s.number};
                    // The order checks below compare with the preceding stop, which the first one
                    // lacks.
                    if (p == 0) continue;
                    const StopSlot& prev = *stops[p - 1];
                    // Header indexes may not fall along the numbering, so the left pedal group is
                    // finished before the right one starts, and numbers do not jump back and
                    // forth.
                    EXPECT_GE(group[p], group[p - 1]) << "stop " << int{s.number};
                    if (group[p] == group[p - 1]) {
                        // A smaller y is higher up. The next stop is either in a higher row or
                        // further right in the same row; in layout 0, stop 6 at (100, 168)
                        // properly follows stop 5 at (20, 168).
                        EXPECT_TRUE(s.y < prev.y || (s.y == prev.y && s.x > prev.x))
                            << "stop " << int{s.number};
                    }
                }
                // A header without a stop at exactly its own x would stand over an empty column or
                // beside its group.
                for (int h = 0; h < m.sectionCount; ++h)
                    if (m.sections[h].index == sec) {
                        EXPECT_TRUE(headerAbove[h]) << "header " << h;
                    }
            } else {
                const int upper = header.y + 25;
                for (size_t p = 0; p < stops.size(); ++p) {
                    const bool rows = e.arrangement == Arrangement::kRows;
                    // Rows hold nine stops, so the tenth returns to the first column; a zig-zag
                    // gives every stop its own column. In layout 5 the tenth pedal stop (p = 9) is
                    // at x 6 and y 81 + 25 + 23 = 129. In layout 17 the second pedal stop (p = 1)
                    // is at x 72 and y 25 + 25 + 23 = 73.
                    const int x = rows ? e.columns[p % 9] : e.columns[p];
                    const int y =
                        upper + (rows ? static_cast<int>(p / 9) : static_cast<int>(p % 2)) * 23;
                    EXPECT_EQ(stops[p]->x, x) << "stop " << int{stops[p]->number};
                    EXPECT_EQ(stops[p]->y, y) << "stop " << int{stops[p]->number};
                }
            }
        }
    }
}

// Compares the option block of every layout byte for byte, then reads some blocks through their
// named accessors. The first part cannot show that an accessor looks at the right bit, which is
// why the second exists.
TEST(ModelLayouts, OptionsBlocks) {
    using Bytes = std::vector<uint8_t>;
    const Bytes o0 = {0x00, 0x01, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05,
                      0x05, 0x05, 0x00, 0x00, 0x04, 0x04, 0x00, 0x0F, 0x1F, 0x01, 0x01, 0x00};
    const Bytes o1 = {0x00, 0x01, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05,
                      0x05, 0x05, 0x00, 0x00, 0x04, 0x04, 0x00, 0x07, 0x1F, 0x01, 0x01, 0x00};
    const Bytes o2 = {0x00, 0x03, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07,
                      0x07, 0x07, 0x00, 0x00, 0x0E, 0x0E, 0x0F, 0x0F, 0x1F, 0x01, 0x01, 0x00};
    const Bytes o8 = {0x00, 0x03, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07,
                      0x07, 0x07, 0x00, 0x00, 0x06, 0x06, 0x07, 0x07, 0x1F, 0x01, 0x01, 0x00};
    const Bytes o14 = {0x00, 0x03, 0x07, 0x07, 0x07, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                       0x00, 0x00, 0x00, 0x00, 0x06, 0x06, 0x07, 0x07, 0x1F, 0x01, 0x00, 0x00};
    const Bytes o23 = {0x01, 0x00, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x00, 0x00, 0x00, 0x00,
                       0x00, 0x00, 0xFF, 0x7F, 0x01, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    for (int l = 0; l < kLayoutCount; ++l) {
        // Neighbouring layouts share a block: 2 to 7, 8 to 13 and 14 to 22. The conditions are
        // tried in order, so each upper bound relies on the lower layouts having been taken
        // already.
        const Bytes& want = l == 0    ? o0
                            : l == 1  ? o1
                            : l <= 7  ? o2
                            : l <= 13 ? o8
                            : l <= 22 ? o14
                                      : o23;
        const LayoutOptions& o = GetModelLayout(l).options;
        // The length is compared too, so a change in the size of the block fails here even if the
        // leading bytes agree.
        EXPECT_EQ(Bytes(o.bytes, o.bytes + sizeof o.bytes), want) << "layout " << l;
    }

    const LayoutOptions& pm = GetModelLayout(23).options;
    EXPECT_EQ(pm.bytes[14], 0xFF);
    EXPECT_EQ(pm.bytes[15], 0x7F);
    EXPECT_TRUE(pm.alternateSetupBackground());
    // Output 6 is still on for volume and equalizer while output 7 is off for volume, so a shift
    // by one in the numbering of outputs would show.
    EXPECT_TRUE(pm.outputVolume(6) && pm.outputEqualizer(6) && !pm.outputDelay(6));
    EXPECT_FALSE(pm.outputVolume(7));
    EXPECT_FALSE(pm.extOutAllVolume() || pm.intAmpEqualizer() || pm.antiphonal());
    const LayoutOptions& l0 = GetModelLayout(0).options;
    // Pairs a set number with an unset one in the same accessor, so an accessor that ignored its
    // argument would fail.
    EXPECT_TRUE(l0.tremulantDepth(3) && !l0.tremulantDepth(2) && !l0.ranksDistance(1));
    const LayoutOptions& l5 = GetModelLayout(5).options;
    EXPECT_TRUE(!l5.tremulantSpeed(1) && l5.tremulantSpeed(2) && l5.tremulantSpeed(4));
}

}  // namespace
}  // namespace harmovel
