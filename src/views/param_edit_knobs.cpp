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

constexpr std::array<VoiceField, 3> kKeyRange{kKeyRangeLow, kKeyRangeUp, kKeyRangeUp};
// The router values depend on each other, so the organ always gets the set in this order.
constexpr std::array<VoiceField, 3> kRouter{kRouterWidth, kRouterCenter, kRouterCenter};
constexpr std::array<VoiceField, 3> kWindchestAndRouter{kWindchest, kRouterWidth, kRouterCenter};

// Rows in loading order. Noise, ranks, harmonic base, detune and frequency skew are not stored
// back: those fields change only by the organ's reports or a file.
constexpr ParamKnob kKnobs[] = {
    Own(37, kVolume, {58, 31}, L, 56, 70, 64, kAll, true),
    {38, kKeyRangeLow, {168, 36}, S, 30, 101, 30, 1, kKeyRangeTypes, false, true, kKeyRange, 2},
    {39, kKeyRangeUp, {218, 36}, S, 30, 101, 101, 1, kKeyRangeTypes, false, true, kKeyRange, 2},
    Own(40, kAttack, {58, 103}, L, 0, 8, 0, kAll, true),
    Own(41, kRelease, {188, 103}, L, 0, 8, 0, Types({0, 1, 2, 3, 4, 6, 7, 8}), true),
    Own(42, kColorGain, {58, 175}, L, 56, 72, 64, kAll, true),
    Own(43, kColorCutOff, {188, 175}, L, 45, 85, 45, Types({0}), true),
    Own(44, kPan, {58, 247}, L, 0, 8, 0, Types({0}), true),
    Own(45, kNoise, {188, 175}, L, 60, 68, 60, Types({1, 2, 3, 4, 5, 8}), false),
    Own(48, kRanks, {188, 247}, L, 2, 5, 2, Types({6, 7}), false),
    Own(47, kHarmonicBase, {58, 247}, L, 0, 3, 0, Types({6}), false),
    Own(46, kDetune, {58, 247}, L, 56, 72, 56, Types({8}), false),
    Own(49, kFrequencySkew, {58, 247}, L, 0, 8, 0, Types({5}), false),
    Own(50, kHighRescale, {607, 31}, L, 56, 72, 64, kAll, true),
    Own(51, kLowRescale, {347, 31}, L, 56, 72, 64, kAll, true),
    {54, kWindchest, {347, 247}, L, 0, 7, 0, 1, kAll, true, true, kWindchestAndRouter, 3},
    {55, kRouterWidth, {477, 247}, L, 3, 15, 3, 2, kAll, true, true, kRouter, 2},
    {56, kRouterCenter, {607, 247}, L, 2, 14, 2, 1, kAll, false, true, kRouter, 2},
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
