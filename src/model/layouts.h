#pragma once
// The 24 console layouts compiled into the program, selected by layout index.
#include <cstddef>
#include <cstdint>

namespace harmovel {

struct StopSlot {
    char label[22];        // "   02" or "   15  Swell to Pd", NUL-padded
    uint8_t kind;          // 1 voice, 2 tremulant, 3..8 couplers, 9 MIDI
    uint8_t section;       // 0-based section index in reporting order
    uint8_t number;        // stop number; selects the voice with this stopNumber
    uint8_t selectable;    // 1 exactly for kind 1
    uint8_t reserved[2];
    int32_t x, y;          // top-left of the tab on the 699 x 306 Stops MAP view
};
static_assert(sizeof(StopSlot) == 36);
static_assert(offsetof(StopSlot, kind) == 22);
static_assert(offsetof(StopSlot, x) == 28);

struct SectionSlot {
    char name[22];
    uint8_t kind;          // 0
    uint8_t index;         // section index the header names
    uint8_t number;        // 0
    uint8_t enabled;       // 1
    uint8_t reserved[2];
    int32_t x, y;
};
static_assert(sizeof(SectionSlot) == 36);

struct LayoutOptions {
    uint8_t bytes[24];

    bool alternateSetupBackground() const { return bytes[0] != 0; }
    bool extOutAllVolume() const { return bytes[1] & 1; }
    bool extOutAllDelay() const { return bytes[1] & 2; }
    // output 1..12
    bool outputVolume(int output) const { return bytes[1 + output] & 1; }
    bool outputDelay(int output) const { return bytes[1 + output] & 2; }
    bool outputEqualizer(int output) const { return bytes[1 + output] & 4; }
    // section 1..4
    bool tremulantDepth(int section) const { return bytes[16] >> (section - 1) & 1; }
    bool tremulantSpeed(int section) const { return bytes[17] >> (section - 1) & 1; }
    bool ranksDistance(int section) const { return bytes[18] >> (section - 1) & 1; }
    bool sectionLabel(int row) const { return bytes[19] >> (row - 1) & 1; }
    // band 1..5
    bool intAmpBand(int band) const { return bytes[20] >> (band - 1) & 1; }
    bool intAmpEqualizer() const { return bytes[20] != 0; }
    bool reverbType() const { return bytes[21] != 0; }
    bool antiphonal() const { return bytes[22] != 0; }
};
static_assert(sizeof(LayoutOptions) == 24);

struct ModelLayout {
    const SectionSlot* sections;
    const StopSlot* stops;
    uint8_t sectionCount;  // headers, including a second "Pedal" header where the layout has one
    uint8_t stopCount;
    LayoutOptions options;
};

constexpr int kLayoutCount = 24;
constexpr int kStopsMapWidth = 699;
constexpr int kStopsMapHeight = 306;
constexpr int kStopTabWidth = 78;    // one frame of the tab pictures
constexpr int kStopTabHeight = 19;
// The lit body of a tab leaves a 2-pixel keyed margin left and right, so tabs may stand 76 apart.
constexpr int kStopTabBodyInset = 2;

// index 0..23; anything else is a programming error (callers validate first)
const ModelLayout& GetModelLayout(int index);
bool IsValidLayoutIndex(int index);
// The slot of the layout's button that selects stop `number`, or null (also for a bad index).
// Buttons are found by number, not position: some consoles number a button past its place.
const StopSlot* FindStopSlot(int layoutIndex, int number);

}  // namespace harmovel
