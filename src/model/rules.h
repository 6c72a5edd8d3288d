#pragma once
// Rules that tie voice controls together, the voice control table and what a commit sends.
#include <optional>
#include <span>
#include <vector>

#include "model/records.h"

namespace harmovel {

// Clamping as the controls do it: upper bound first, then lower, so min wins when min > max.
int ClampToRange(int value, int min, int max);

// The router width control after the windchest changed; nullopt for modes that leave it alone.
struct WidthLimits {
    int min = 0;
    int max = 0;
    int step = 1;
    int value = 0;            // the width clamped into the new range
    bool forceValue = false;  // set again with the forcing setter (modes 0..3, 6, 7)
    bool operator==(const WidthLimits&) const = default;
};
std::optional<WidthLimits> RouterWidthLimits(int windchest, int width);

// The router centre control after the windchest or width changed; nullopt for unknown modes.
struct CenterLimits {
    int min = 0;
    int max = 0;
    int value = 0;  // the centre clamped into the new range
    bool operator==(const CenterLimits&) const = default;
};
std::optional<CenterLimits> RouterCenterLimits(int windchest, int width, int center);

struct KeyRange {
    int low = 30;
    int up = 101;
    bool operator==(const KeyRange&) const = default;
};
// After the key-low (tag 38) or key-up (tag 39) control changed: the bounds never cross.
KeyRange ApplyKeyRangeRule(int changedTag, KeyRange range);

constexpr int kTagLevelGraph = 28;
constexpr int kTagPitchGraph = 29;

struct VoiceControl {
    int tag;
    std::optional<VoiceField> field;  // none for the two compensation graphs
    char code;                        // parameter code character of the voice message
    bool allTypes;                    // shown for every voice type
    uint16_t typeMask;                // else: bit t set = shown for voiceType t (0..8)
};

std::span<const VoiceControl> VoiceControls();
const VoiceControl* FindVoiceControl(int tag);
bool VoiceControlShown(int tag, int voiceType);

// One message of a voice control's commit.
struct VoiceSend {
    enum Kind { Parameter, KeyRange, LevelComp, PitchComp };
    Kind kind;
    char code;  // Parameter only
    bool operator==(const VoiceSend&) const = default;
};
// What committing the control with this tag sends, in order; empty for other tags.
std::vector<VoiceSend> VoiceCommitPlan(int tag);

// Columns of a compensation graph a commit sends, by the graph's tool; nullopt for none.
struct CompRange {
    int first = 0;  // column; the message names note first + 30
    int count = 0;
    bool operator==(const CompRange&) const = default;
};
std::optional<CompRange> CompCommitRange(int tool, int currentColumn, int anchorColumn);

}  // namespace harmovel
