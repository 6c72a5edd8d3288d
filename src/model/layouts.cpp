#include "model/layouts.h"

#include <array>
#include <cassert>
#include <span>

namespace harmovel {
namespace {

constexpr int kMaxSections = 4;
constexpr int kMaxStops = 66;
constexpr int kRowPitch = 23;    // drawstop rows and the two rows of a band
constexpr int kBandColumns = 9;  // stacked-row bands
constexpr int kBandPitch = 76;

// Not constexpr on purpose: reaching it while the tables are evaluated fails the build, so a
// mistyped arrangement never makes it into the program.
void LayoutTableError() {}

// A stop whose button carries a name instead of a voice, keyed by stop number.
struct NamedStop {
    uint8_t number;
    const char* name;
    uint8_t kind;
};

// Two drawstop positions of a jamb row; right < 0 when the lane has a single column.
struct Lane {
    int left;
    int right = -1;
};

using SectionNames = std::array<const char*, kMaxSections>;

// Every console fits one fixed shape, so the whole table is a single constant array.
struct LayoutData {
    SectionSlot sections[kMaxSections]{};
    StopSlot stops[kMaxStops]{};
    uint8_t sectionCount = 0;
    uint8_t stopCount = 0;
};

constexpr void CopyText(char* out, int size, const char* text) {
    for (int i = 0; text[i] != '\0'; ++i) {
        if (i >= size - 1) LayoutTableError();
        out[i] = text[i];
    }
}

// Places numbered stops on a console grid; stops are numbered in the order they are placed.
class Builder {
  public:
    constexpr void Header(const char* name, int index, int x, int y) {
        if (data_.sectionCount >= kMaxSections) LayoutTableError();
        SectionSlot& s = data_.sections[data_.sectionCount++];
        CopyText(s.name, sizeof s.name, name);
        s.index = static_cast<uint8_t>(index);
        s.enabled = 1;
        s.x = x;
        s.y = y;
    }

    // One header per name, at the given positions, naming sections 0, 1, 2, ...
    constexpr void Headers(const SectionNames& names, std::span<const std::array<int, 2>> at) {
        for (size_t i = 0; i < at.size(); ++i)
            Header(names[i], static_cast<int>(i), at[i][0], at[i][1]);
    }

    constexpr void Stop(int section, int x, int y) {
        if (data_.stopCount >= kMaxStops || x < 0) LayoutTableError();
        StopSlot& s = data_.stops[data_.stopCount++];
        s.section = static_cast<uint8_t>(section);
        s.number = data_.stopCount;
        s.x = x;
        s.y = y;
    }

    // A jamb of drawstops, numbered from the bottom row upwards. Rows alternate between the
    // two lanes so the tabs stand staggered; each character of `rows` is one row from the
    // bottom: 'L' the lane's left column, 'R' its right column, 'B' both, '.' none.
    constexpr void Jamb(int section, int bottomY, Lane even, Lane odd, const char* rows) {
        for (int row = 0; rows[row] != '\0'; ++row) {
            const Lane& lane = row % 2 == 0 ? even : odd;
            const int y = bottomY - row * kRowPitch;
            switch (rows[row]) {
                case '.':
                    break;
                case 'L':
                    Stop(section, lane.left, y);
                    break;
                case 'R':
                    Stop(section, lane.right, y);
                    break;
                case 'B':
                    Stop(section, lane.left, y);
                    Stop(section, lane.right, y);
                    break;
                default:
                    LayoutTableError();
            }
        }
    }

    // A band of two rows: the upper row left to right, then the lower one.
    constexpr void Band(int section, int count, int firstX, int upperY) {
        if (count > 2 * kBandColumns) LayoutTableError();
        for (int k = 0; k < count; ++k)
            Stop(section, firstX + k % kBandColumns * kBandPitch,
                 upperY + k / kBandColumns * kRowPitch);
    }

    // A band of two rows walked in zig-zag: one column further right per stop, upper row first.
    constexpr void ZigZag(int section, int count, std::span<const int> columns, int upperY) {
        if (count > static_cast<int>(columns.size())) LayoutTableError();
        for (int k = 0; k < count; ++k) Stop(section, columns[k], upperY + k % 2 * kRowPitch);
    }

    // The button keeps showing its place in the row of stops while selecting another number.
    constexpr void Renumber(int position, int number) {
        data_.stops[position - 1].number = static_cast<uint8_t>(number);
    }

    // Writes the labels ("   07" or "   15  Swell to Pd") and kinds; names are keyed by number.
    constexpr LayoutData Finish(std::span<const NamedStop> named) {
        for (int i = 0; i < data_.stopCount; ++i) {
            StopSlot& s = data_.stops[i];
            const int shown = i + 1;
            char text[sizeof s.label] = {' ', ' ', ' ', static_cast<char>('0' + shown / 10),
                                         static_cast<char>('0' + shown % 10)};
            s.kind = 1;
            for (const NamedStop& n : named) {
                if (n.number != s.number) continue;
                text[5] = text[6] = ' ';
                CopyText(text + 7, sizeof text - 7, n.name);
                s.kind = n.kind;
            }
            for (size_t c = 0; c < sizeof text; ++c) s.label[c] = text[c];
            s.selectable = s.kind == 1 ? 1 : 0;
        }
        return data_;
    }

  private:
    LayoutData data_{};
};

// ---- Named stops of each layout ----

constexpr NamedStop kNamed0[] = {{1, "Midi", 9},    {20, "Midi", 9},    {31, "Tremolo", 2},
                                 {35, "Midi", 9},   {48, "Tremolo", 2}, {50, "Midi", 2},
                                 {64, "Tremolo", 2}};
constexpr NamedStop kNamed1[] = {
    {1, "Midi", 9}, {20, "Midi", 9}, {31, "Tremolo", 2}, {34, "Midi", 9}, {49, "Tremolo", 2}};
constexpr NamedStop kNamed2[] = {
    {15, "Coupler III/P", 3},  {16, "Coupler I/P", 5},   {17, "Coupler II/P", 4},
    {32, "Coupler III/II", 6}, {33, "Coupler I/II", 7},  {34, "Tremulant", 2},
    {50, "Tremulant", 2},      {64, "Coupler III/I", 8}, {66, "Tremulant", 2}};
constexpr NamedStop kNamed3[] = {
    {15, "Swell to Pd", 3}, {16, "Choir to Pd", 5}, {17, "Great to Pd", 4},
    {34, "Tremolo", 2},     {49, "Swell to Gr", 6}, {50, "Tremolo", 2},
    {51, "Choir To Gr", 7}, {64, "Swell to Ch", 8}, {66, "Tremolo    ", 2}};
constexpr NamedStop kNamed4[] = {
    {1, "Choir to Pd", 5}, {2, "Great to Pd", 4},  {3, "Swell to Pd", 3},
    {34, "Tremulant", 2},  {35, "Swell to Gr", 6}, {36, "Choir To Gr", 7},
    {50, "Tremulant", 2},  {52, "Swell to Ch", 8}, {66, "Tremulant", 2}};
constexpr NamedStop kNamed5[] = {
    {15, "Coupler II/P", 4}, {16, "Coupler III/P", 3},  {17, "Coupler I/P", 5},
    {32, "Tremulant", 2},    {33, "Coupler III/II", 6}, {34, "Coupler I/II", 7},
    {51, "Tremulant", 2},    {65, "Tremulant", 2},      {66, "Coupler III/I", 8}};
constexpr NamedStop kNamed6[] = {
    {15, "Great to Pd", 4}, {16, "Swell to Pd", 3}, {17, "Choir to Pd", 5},
    {34, "Tremolo", 2},     {49, "Tremolo", 2},     {50, "Swell to Gr", 6},
    {51, "Choir To Gr", 7}, {65, "Tremolo", 2},     {66, "Swell to Ch", 8}};
constexpr NamedStop kNamed7[] = {
    {15, "Great to Pd", 4}, {16, "Swell to Pd", 3}, {17, "Choir to Pd", 5},
    {34, "Tremulant", 2},   {49, "Tremulant", 2},   {50, "Swell to Gr", 6},
    {51, "Choir To Gr", 7}, {65, "Tremulant", 2},   {66, "Swell to Ch", 8}};
constexpr NamedStop kNamed8[] = {{11, "Coupler I/P", 4},
                                 {12, "Coupler II/P", 3},
                                 {32, "Coupler II/I", 6},
                                 {33, "Tremulant", 2},
                                 {49, "Tremulant", 2}};
constexpr NamedStop kNamed9[] = {{11, "Great to Pd", 4},
                                 {12, "Swell to Pd", 3},
                                 {33, "Tremolo", 2},
                                 {49, "Tremolo", 2},
                                 {50, "Swell to Gr", 6}};
constexpr NamedStop kNamed10[] = {{11, "Great to Pd", 4},
                                  {12, "Swell to Pd", 3},
                                  {33, "Tremulant", 2},
                                  {49, "Tremulant", 2},
                                  {50, "Swell to Gr", 6}};
constexpr NamedStop kNamed11[] = {{15, "Coupler I/P", 4},
                                  {16, "Coupler II/P", 3},
                                  {32, "Tremulant", 2},
                                  {33, "Coupler II/I", 6},
                                  {50, "Tremulant", 2}};
constexpr NamedStop kNamed12[] = {{15, "Great to Pd", 4},
                                  {16, "Swell to Pd", 3},
                                  {33, "Tremolo", 2},
                                  {49, "Tremolo", 2},
                                  {50, "Swell to Gr", 6}};
constexpr NamedStop kNamed13[] = {{15, "Great to Pd", 4},
                                  {16, "Swell to Pd", 3},
                                  {32, "Tremulant", 2},
                                  {33, "Swell to Gr", 6},
                                  {50, "Tremulant", 2}};
constexpr NamedStop kNamed14[] = {
    {11, "Coupler I/P", 4}, {12, "Coupler II/P", 3}, {23, "Coupler II/I", 6}};
// 15 and 16: the last button reads "34" but selects stop number 36.
constexpr NamedStop kNamed15[] = {
    {11, "Great to Pd", 4}, {12, "Swell to Pd", 3}, {36, "Swell to Gr", 6}};
constexpr NamedStop kNamed17[] = {{11, "Coupler I/P", 4},
                                  {12, "Coupler II/P", 3},
                                  {23, "Tremulant", 2},
                                  {24, "Coupler II/I", 6},
                                  {36, "Tremulant", 2}};
constexpr NamedStop kNamed18[] = {{11, "Great to Pd", 4},
                                  {12, "Swell to Pd", 3},
                                  {24, "Tremolo", 2},
                                  {35, "Tremolo", 2},
                                  {36, "Swell to Gr", 6}};
constexpr NamedStop kNamed19[] = {{11, "Great to Pd", 4},
                                  {12, "Swell to Pd", 3},
                                  {23, "Tremulant", 2},
                                  {24, "Swell to Gr", 6},
                                  {36, "Tremulant", 2}};
constexpr NamedStop kNamed22[] = {{11, "Coupler I/P", 5},
                                  {12, "Coupler II/P", 4},
                                  {23, "Coupler II/I", 6},
                                  {24, "Tremulant", 2},
                                  {35, "Tremulant", 2}};

// ---- Console arrangements ----
// Jamb patterns are read from the bottom row up (see Builder::Jamb). Where a group has fewer
// stops than its grid holds, the lowest rows carry a single tab.

// Layout 0: four jambs on eleven rows. The swell needs a fourth column (138) for its 18 stops;
// its tabs there only share rows with the pedal's middle column, so they never touch.
constexpr LayoutData Console0() {
    Builder b;
    constexpr std::array<int, 2> at[] = {{60, 5}, {218, 5}, {400, 5}, {558, 5}};
    b.Headers({"Pedal", "Swell", "Great", "Choir"}, at);
    b.Jamb(0, 260, {20, 100}, {60}, "LLLLBLBLBLB");
    b.Jamb(1, 260, {178, 258}, {138, 218}, "LRLRBBBBBBB");
    b.Jamb(2, 260, {360, 440}, {400}, "LLBLBLBLBLB");
    b.Jamb(3, 260, {518, 598}, {558}, "LLLLBLBLBLB");
    return b.Finish(kNamed0);
}

// Layout 1: as layout 0 without the choir; the great moves to the right.
constexpr LayoutData Console1() {
    Builder b;
    constexpr std::array<int, 2> at[] = {{60, 5}, {218, 5}, {440, 5}};
    b.Headers({"Pedal", "Swell", "Great"}, at);
    b.Jamb(0, 260, {20, 100}, {60}, "LLLLBLBLBLB");
    b.Jamb(1, 260, {178, 258}, {138, 218}, "LRLRBBBBBBB");
    b.Jamb(2, 260, {400, 480}, {440}, "BLBLBLBLBLB");
    return b.Finish(kNamed1);
}

// Layouts 2..4: four three-column jambs on twelve rows.
constexpr LayoutData FourJambs(const SectionNames& names, std::span<const NamedStop> named) {
    Builder b;
    constexpr std::array<int, 2> at[] = {{60, 5}, {218, 5}, {402, 5}, {560, 5}};
    b.Headers(names, at);
    b.Jamb(0, 283, {20, 100}, {60}, "LLBLBLBLBLBL");
    b.Jamb(1, 283, {178, 258}, {218}, "LLBLBLBLBLBL");
    b.Jamb(2, 283, {362, 442}, {402}, "LLBLBLBLBLBL");
    b.Jamb(3, 283, {520, 600}, {560}, "LLLLLLBLBLBL");
    return b.Finish(named);
}

// Layouts 5..7: four bands, the pedal second from the top.
constexpr LayoutData FourBands(const SectionNames& names, std::span<const NamedStop> named) {
    Builder b;
    constexpr std::array<int, 2> at[] = {{310, 81}, {310, 5}, {310, 157}, {310, 233}};
    b.Headers(names, at);
    b.Band(0, 17, 6, 106);
    b.Band(1, 17, 6, 30);
    b.Band(2, 17, 6, 182);
    b.Band(3, 15, 6, 258);
    return b.Finish(named);
}

// Split pedal (layouts 8..10 and 14..16): the left jamb holds the first ten pedal voices; the
// right jamb starts with the two pedal couplers (11, 12) at the bottom, next to the manuals'
// own couplers, and takes the remaining pedal voices above them. Ten on the left is the most
// the single left column of layouts 14..16 can take with the couplers kept together, and the
// same split keeps all six consoles alike.

// Layouts 8..10: split pedal around two three-column manual jambs, twelve rows.
constexpr LayoutData SplitPedal12(const SectionNames& names, const char* rightPedalRows,
                                  const char* firstManualRows, std::span<const NamedStop> named) {
    Builder b;
    constexpr std::array<int, 2> at[] = {{50, 5}, {210, 5}, {450, 5}};
    b.Headers(names, at);
    b.Header("Pedal", 0, 570, 5);
    b.Jamb(0, 283, {50}, {90}, "LLLLLLLLLL");
    b.Jamb(0, 283, {570}, {570}, rightPedalRows);
    b.Jamb(1, 283, {170, 250}, {210}, firstManualRows);
    b.Jamb(2, 283, {410, 490}, {450}, "LLBLBLBLBLBL");
    return b.Finish(named);
}

// Layouts 14..16: split pedal around two two-column manual jambs, eleven rows.
constexpr LayoutData SplitPedal11(const SectionNames& names, std::span<const NamedStop> named,
                                  int lastStopNumber) {
    Builder b;
    constexpr std::array<int, 2> at[] = {{100, 5}, {225, 5}, {395, 5}};
    b.Headers(names, at);
    b.Header("Pedal", 0, 520, 5);
    b.Jamb(0, 260, {100}, {100}, "LLLLLLLLLL");
    b.Jamb(0, 260, {520}, {520}, "LL");
    b.Jamb(1, 260, {185}, {225}, "LLLLLLLLLLL");
    b.Jamb(2, 260, {395}, {435}, "LLLLLLLLLLL");
    b.Renumber(34, lastStopNumber);
    return b.Finish(named);
}

// Layouts 11..13: three bands.
constexpr LayoutData ThreeBands(const SectionNames& names, std::span<const NamedStop> named) {
    Builder b;
    constexpr std::array<int, 2> at[] = {{311, 5}, {311, 81}, {311, 157}};
    b.Headers(names, at);
    b.Band(0, 16, 7, 30);
    b.Band(1, 17, 7, 106);
    b.Band(2, 17, 7, 182);
    return b.Finish(named);
}

constexpr int kZigZagColumns[] = {20, 72, 124, 176, 228, 280, 332, 384, 436, 488, 540, 592};
constexpr int kPMManColumns[] = {20, 72, 125, 177, 230, 282, 335, 387, 440, 492, 545, 597};

// Layouts 17..21: three zig-zag bands.
constexpr LayoutData ThreeZigZags(const SectionNames& names, std::span<const NamedStop> named) {
    Builder b;
    constexpr std::array<int, 2> at[] = {{332, 25}, {332, 108}, {332, 191}};
    b.Headers(names, at);
    b.ZigZag(0, 12, kZigZagColumns, 50);
    b.ZigZag(1, 12, kZigZagColumns, 133);
    b.ZigZag(2, 12, kZigZagColumns, 216);
    return b.Finish(named);
}

// Layout 22: three full three-column jambs on eight rows.
constexpr LayoutData ThreeJambs() {
    Builder b;
    constexpr std::array<int, 2> at[] = {{100, 5}, {305, 5}, {510, 5}};
    b.Headers({"Pedal", "Man.I", "Man.II"}, at);
    b.Jamb(0, 191, {60, 140}, {100}, "BLBLBLBL");
    b.Jamb(1, 191, {265, 345}, {305}, "BLBLBLBL");
    b.Jamb(2, 191, {470, 550}, {510}, "BLBLBLBL");
    return b.Finish(kNamed22);
}

// Layout 23: one section, twelve voices in zig-zag.
constexpr LayoutData PMMan() {
    Builder b;
    b.Header("PMMan", 0, 282, 25);
    b.ZigZag(0, 12, kPMManColumns, 50);
    return b.Finish({});
}

constexpr LayoutData kConsoles[kLayoutCount] = {
    Console0(),
    Console1(),
    FourJambs({"Pedal", "Man.II", "Man.III", "Man.I"}, kNamed2),
    FourJambs({"Pedal", "Swell", "Great", "Choir"}, kNamed3),
    FourJambs({"Pedal", "Swell", "Great", "Choir"}, kNamed4),
    FourBands({"Pedal", "Man.II", "Man.III", "Man.I"}, kNamed5),
    FourBands({"Pedal", "Swell", "Great", "Choir"}, kNamed6),
    FourBands({"Pedal", "Swell", "Great", "Choir"}, kNamed7),
    SplitPedal12({"Pedal", "Man.I", "Man.II"}, "LLLLLLL", "LLLLBLBLBLBL", kNamed8),
    SplitPedal12({"Pedal", "Swell", "Great"}, "LLLLLL", "LLBLBLBLBLBL", kNamed9),
    SplitPedal12({"Pedal", "Swell", "Great"}, "LLLLLL", "LLBLBLBLBLBL", kNamed10),
    ThreeBands({"Pedal", "Swell", "Great"}, kNamed11),
    ThreeBands({"Pedal", "Swell", "Great"}, kNamed12),
    ThreeBands({"Pedal", "Great", "Swell"}, kNamed13),
    SplitPedal11({"Pedal", "Man.I", "Man.II"}, kNamed14, 34),
    SplitPedal11({"Pedal", "Swell", "Great"}, kNamed15, 36),
    SplitPedal11({"Pedal", "Swell", "Great"}, kNamed15, 36),
    ThreeZigZags({"Pedal", "Man.I", "Man.II"}, kNamed17),
    ThreeZigZags({"Pedal", "Swell", "Great"}, kNamed18),
    ThreeZigZags({"Pedal", "Great", "Swell"}, kNamed19),
    ThreeZigZags({"Pedal", "Man.I", "Man.II"}, kNamed17),
    ThreeZigZags({"Pedal", "Great", "Swell"}, kNamed19),
    ThreeJambs(),
    PMMan(),
};

// ---- Options blocks (stored verbatim in configuration files) ----

constexpr LayoutOptions kOptions0 = {{0x00, 0x01, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05,
                                      0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x00, 0x00,
                                      0x04, 0x04, 0x00, 0x0F, 0x1F, 0x01, 0x01, 0x00}};
constexpr LayoutOptions kOptions1 = {{0x00, 0x01, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05,
                                      0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x00, 0x00,
                                      0x04, 0x04, 0x00, 0x07, 0x1F, 0x01, 0x01, 0x00}};
constexpr LayoutOptions kOptions2to7 = {{0x00, 0x03, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07,
                                         0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x00, 0x00,
                                         0x0E, 0x0E, 0x0F, 0x0F, 0x1F, 0x01, 0x01, 0x00}};
constexpr LayoutOptions kOptions8to13 = {{0x00, 0x03, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07,
                                          0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x00, 0x00,
                                          0x06, 0x06, 0x07, 0x07, 0x1F, 0x01, 0x01, 0x00}};
constexpr LayoutOptions kOptions14to22 = {{0x00, 0x03, 0x07, 0x07, 0x07, 0x07, 0x00, 0x00,
                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                           0x06, 0x06, 0x07, 0x07, 0x1F, 0x01, 0x00, 0x00}};
constexpr LayoutOptions kOptions23 = {{0x01, 0x00, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x7F,
                                       0x01, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00}};

constexpr const LayoutOptions* kOptionsOf[kLayoutCount] = {
    &kOptions0,      &kOptions1,      &kOptions2to7,   &kOptions2to7,   &kOptions2to7,
    &kOptions2to7,   &kOptions2to7,   &kOptions2to7,   &kOptions8to13,  &kOptions8to13,
    &kOptions8to13,  &kOptions8to13,  &kOptions8to13,  &kOptions8to13,  &kOptions14to22,
    &kOptions14to22, &kOptions14to22, &kOptions14to22, &kOptions14to22, &kOptions14to22,
    &kOptions14to22, &kOptions14to22, &kOptions14to22, &kOptions23};

constexpr auto kModels = [] {
    std::array<ModelLayout, kLayoutCount> models{};
    for (int i = 0; i < kLayoutCount; ++i) {
        const LayoutData& c = kConsoles[i];
        models[i] = {c.sections, c.stops, c.sectionCount, c.stopCount, *kOptionsOf[i]};
    }
    return models;
}();

}  // namespace

bool IsValidLayoutIndex(int index) { return index >= 0 && index < kLayoutCount; }

const ModelLayout& GetModelLayout(int index) {
    assert(IsValidLayoutIndex(index));
    // A stray index must never read past the table; layout 0 stands in for it.
    return kModels[IsValidLayoutIndex(index) ? index : 0];
}

const StopSlot* FindStopSlot(int layoutIndex, int number) {
    if (!IsValidLayoutIndex(layoutIndex)) return nullptr;
    const ModelLayout& layout = kModels[layoutIndex];
    for (int i = 0; i < layout.stopCount; ++i)
        if (layout.stops[i].number == number) return &layout.stops[i];
    return nullptr;
}

}  // namespace harmovel
