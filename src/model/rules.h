#pragma once
// Rules that tie voice parameters together, which voice types have which, and what a commit
// sends. In the organ's terms: record fields and curves, never the widgets that show them.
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
// After the key-low or key-up value changed (`changed` names which): the bounds never cross.
// Any other field leaves the range as it is.
KeyRange ApplyKeyRangeRule(VoiceField changed, KeyRange range);

// The two per-note curves of a voice.
enum class CompCurve : uint8_t { kLevel, kPitch };
// Code character of a curve's voice message ('1' level, '2' pitch).
char CompCurveCode(CompCurve curve);

// The code character of the voice message that carries a field ('0' for the two key range
// fields, which travel together).
char VoiceFieldCode(VoiceField field);
// Whether a voice of this type has the field (types above 8 keep only the common ones).
bool VoiceFieldShown(VoiceField field, int voiceType);

// One message of a voice parameter's commit.
struct VoiceSend {
    enum Kind { Parameter, KeyRange, LevelComp, PitchComp };
    Kind kind;
    char code;  // Parameter only
    bool operator==(const VoiceSend&) const = default;
};
// The fields a commit of this field carries to the organ, in sending order: the field itself,
// the key range as a pair, the router values as the set they form.
std::span<const VoiceField> VoiceCommitFields(VoiceField field);
// What committing a field sends, in order.
std::vector<VoiceSend> VoiceCommitPlan(VoiceField field);
std::vector<VoiceSend> VoiceCommitPlan(CompCurve curve);

// Columns of a compensation graph a commit sends, by the graph's tool; nullopt for none.
struct CompRange {
    int first = 0;  // column; the message names note first + 30
    int count = 0;
    bool operator==(const CompRange&) const = default;
};
std::optional<CompRange> CompCommitRange(int tool, int currentColumn, int anchorColumn);

}  // namespace harmovel
