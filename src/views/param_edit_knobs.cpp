#include "views/param_edit_knobs.h"

#include <algorithm>
#include <initializer_list>

namespace harmovel {
namespace {

constexpr uint16_t Types(std::initializer_list<int> types) {
    uint16_t mask = 0;
    for (int t : types) mask = static_cast<uint16_t>(mask | 1u << t);
    return mask;
}

constexpr uint16_t kAll = ParamKnob::kEveryType;
constexpr uint16_t kKeyRangeTypes = Types({1, 2, 3, 4, 5, 6, 7, 8});
constexpr ParamKnob::Size L = ParamKnob::kLarge;
constexpr ParamKnob::Size S = ParamKnob::kSmall;

// A knob whose commit sends its own field only.
constexpr ParamKnob Own(int32_t tag, VoiceField f, gfx::Point at, ParamKnob::Size size, float min,
                        float max, float initial, uint16_t types, bool storedBack) {
    return {tag, f, at, size, min, max, initial, 1.0f, types, false, storedBack, {f, f, f}, 1};
}

// What a commit carries besides (or with) the knob's own field.
struct Carried {
    std::array<VoiceField, 3> fields;
    uint8_t count;
};
constexpr Carried kKeyRange{{kKeyRangeLow, kKeyRangeUp, kKeyRangeUp}, 2};
// The router values depend on each other, so the organ always gets the set in this order.
constexpr Carried kRouter{{kRouterWidth, kRouterCenter, kRouterCenter}, 2};
constexpr Carried kWindchestAndRouter{{kWindchest, kRouterWidth, kRouterCenter}, 3};

// A knob whose commit carries the values tied to its own.
constexpr ParamKnob Tied(int32_t tag, VoiceField f, gfx::Point at, ParamKnob::Size size, float min,
                         float max, float initial, float step, uint16_t types, bool forcedOnLoad,
                         Carried sends) {
    return {tag,  f,     at,           size, min,          max,        initial,
            step, types, forcedOnLoad, true, sends.fields, sends.count};
}

// Rows in loading order. Noise, ranks, harmonic base, detune and frequency skew are not stored
// back: those fields change only by the organ's reports or a file.
constexpr ParamKnob kKnobs[] = {
    Own(kTagVolume, kVolume, {58, 31}, L, 56, 70, 64, kAll, true),
    Tied(kTagKeyRangeLow, kKeyRangeLow, {168, 36}, S, 30, 101, 30, 1, kKeyRangeTypes, false,
         kKeyRange),
    Tied(kTagKeyRangeUp, kKeyRangeUp, {218, 36}, S, 30, 101, 101, 1, kKeyRangeTypes, false,
         kKeyRange),
    Own(kTagAttack, kAttack, {58, 103}, L, 0, 8, 0, kAll, true),
    Own(kTagRelease, kRelease, {188, 103}, L, 0, 8, 0, Types({0, 1, 2, 3, 4, 6, 7, 8}), true),
    Own(kTagColorGain, kColorGain, {58, 175}, L, 56, 72, 64, kAll, true),
    Own(kTagColorCutOff, kColorCutOff, {188, 175}, L, 45, 85, 45, Types({0}), true),
    Own(kTagPan, kPan, {58, 247}, L, 0, 8, 0, Types({0}), true),
    Own(kTagNoise, kNoise, {188, 175}, L, 60, 68, 60, Types({1, 2, 3, 4, 5, 8}), false),
    Own(kTagRanks, kRanks, {188, 247}, L, 2, 5, 2, Types({6, 7}), false),
    Own(kTagHarmonicBase, kHarmonicBase, {58, 247}, L, 0, 3, 0, Types({6}), false),
    Own(kTagDetune, kDetune, {58, 247}, L, 56, 72, 56, Types({8}), false),
    Own(kTagFrequencySkew, kFrequencySkew, {58, 247}, L, 0, 8, 0, Types({5}), false),
    Own(kTagHighRescale, kHighRescale, {607, 31}, L, 56, 72, 64, kAll, true),
    Own(kTagLowRescale, kLowRescale, {347, 31}, L, 56, 72, 64, kAll, true),
    Tied(kTagWindchest, kWindchest, {347, 247}, L, 0, 7, 0, 1, kAll, true, kWindchestAndRouter),
    Tied(kTagRouterWidth, kRouterWidth, {477, 247}, L, 3, 15, 3, 2, kAll, true, kRouter),
    Tied(kTagRouterCenter, kRouterCenter, {607, 247}, L, 2, 14, 2, 1, kAll, false, kRouter),
};

static_assert(std::size(kKnobs) == kParamKnobCount);

}  // namespace

bool ParamKnob::OfferedFor(int voiceType) const {
    if (types == kEveryType) return true;
    return voiceType >= 0 && voiceType <= kLastVoiceType && (types >> voiceType & 1u);
}

std::span<const ParamKnob> ParamKnobs() { return kKnobs; }

const ParamKnob* FindParamKnob(int32_t tag) {
    auto it = std::find_if(std::begin(kKnobs), std::end(kKnobs),
                           [tag](const ParamKnob& k) { return k.tag == tag; });
    return it == std::end(kKnobs) ? nullptr : &*it;
}

const ParamKnob* FindParamKnobOf(VoiceField field) {
    auto it = std::find_if(std::begin(kKnobs), std::end(kKnobs),
                           [field](const ParamKnob& k) { return k.field == field; });
    return it == std::end(kKnobs) ? nullptr : &*it;
}

}  // namespace harmovel
