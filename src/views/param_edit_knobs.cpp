#include "views/param_edit_knobs.h"

#include <algorithm>

#include "model/rules.h"

namespace harmovel {
namespace {

constexpr ParamKnob::Size L = ParamKnob::kLarge;
constexpr ParamKnob::Size S = ParamKnob::kSmall;
constexpr bool kForced = true;
constexpr bool kStored = true;

// Rows in loading order. Noise, ranks, harmonic base, detune and frequency skew are not stored
// back: those fields change only by the organ's reports or a file. The windchest and the router
// width are loaded forced: their ranges depend on each other.
constexpr ParamKnob kKnobs[] = {
    // tag, field, place, size, range, start value, step, loading, storing
    {kTagVolume, kVolume, {58, 31}, L, 56, 70, 64, 1, !kForced, kStored},
    {kTagKeyRangeLow, kKeyRangeLow, {168, 36}, S, 30, 101, 30, 1, !kForced, kStored},
    {kTagKeyRangeUp, kKeyRangeUp, {218, 36}, S, 30, 101, 101, 1, !kForced, kStored},
    {kTagAttack, kAttack, {58, 103}, L, 0, 8, 0, 1, !kForced, kStored},
    {kTagRelease, kRelease, {188, 103}, L, 0, 8, 0, 1, !kForced, kStored},
    {kTagColorGain, kColorGain, {58, 175}, L, 56, 72, 64, 1, !kForced, kStored},
    {kTagColorCutOff, kColorCutOff, {188, 175}, L, 45, 85, 45, 1, !kForced, kStored},
    {kTagPan, kPan, {58, 247}, L, 0, 8, 0, 1, !kForced, kStored},
    {kTagNoise, kNoise, {188, 175}, L, 60, 68, 60, 1, !kForced, !kStored},
    {kTagRanks, kRanks, {188, 247}, L, 2, 5, 2, 1, !kForced, !kStored},
    {kTagHarmonicBase, kHarmonicBase, {58, 247}, L, 0, 3, 0, 1, !kForced, !kStored},
    {kTagDetune, kDetune, {58, 247}, L, 56, 72, 56, 1, !kForced, !kStored},
    {kTagFrequencySkew, kFrequencySkew, {58, 247}, L, 0, 8, 0, 1, !kForced, !kStored},
    {kTagHighRescale, kHighRescale, {607, 31}, L, 56, 72, 64, 1, !kForced, kStored},
    {kTagLowRescale, kLowRescale, {347, 31}, L, 56, 72, 64, 1, !kForced, kStored},
    {kTagWindchest, kWindchest, {347, 247}, L, 0, 7, 0, 1, kForced, kStored},
    {kTagRouterWidth, kRouterWidth, {477, 247}, L, 3, 15, 3, 2, kForced, kStored},
    {kTagRouterCenter, kRouterCenter, {607, 247}, L, 2, 14, 2, 1, !kForced, kStored},
};

static_assert(std::size(kKnobs) == kParamKnobCount);

}  // namespace

bool ParamKnob::OfferedFor(int voiceType) const { return VoiceFieldShown(field, voiceType); }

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
