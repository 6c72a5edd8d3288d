#pragma once
// The knobs of the Param EDIT view as one table: which voice field each knob shows, where it
// sits, its range, and how a voice is loaded into it and stored back. The page builds its knobs
// from this table, and the window's parameter table takes its voice rows from it. Which voice
// types have a field and what a field's commit carries are the model's rules (model/rules.h).
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/geometry.h"
#include "model/records.h"

namespace harmovel {

// The tags the Param EDIT view's widgets report with (36 is no widget).
enum ParamEditTag : int32_t {
    kTagLeftPicture = 34,
    kTagRightPicture = 35,
    kTagVolume = 37,
    kTagKeyRangeLow = 38,
    kTagKeyRangeUp = 39,
    kTagAttack = 40,
    kTagRelease = 41,
    kTagColorGain = 42,
    kTagColorCutOff = 43,
    kTagPan = 44,
    kTagNoise = 45,
    kTagDetune = 46,
    kTagHarmonicBase = 47,
    kTagRanks = 48,
    kTagFrequencySkew = 49,
    kTagHighRescale = 50,
    kTagLowRescale = 51,
    kTagScalingCurve = 52,
    kTagWindchestCurve = 53,
    kTagWindchest = 54,
    kTagRouterWidth = 55,
    kTagRouterCenter = 56,
    kTagSplitLine = 57,
};

// Voice types 0..8 have parameter sets of their own; a type above 8 shows only the knobs
// every type shares.
constexpr int kLastVoiceType = 8;

struct ParamKnob {
    enum Size : uint8_t { kLarge, kSmall };

    int32_t tag;
    VoiceField field;
    gfx::Point place;  // page-local top-left of the knob picture
    Size size;
    // The range and start value the page gives the knob when it is created; colour gain is
    // then narrowed by voice type and the windchest range by the model's outputs.
    float min;
    float max;
    float initial;
    float step;
    bool forcedOnLoad;  // loaded with the forcing setter, so the router rules run even unchanged
    bool storedBack;    // copied back into the record when the selection moves on

    // Shown for a voice of this type: the voice type has the field.
    bool OfferedFor(int voiceType) const;
};

constexpr size_t kParamKnobCount = 18;
// Every knob, in the order a voice is loaded into them.
std::span<const ParamKnob> ParamKnobs();
// The knob with this tag, or null.
const ParamKnob* FindParamKnob(int32_t tag);
// The knob that shows this voice field, or null.
const ParamKnob* FindParamKnobOf(VoiceField field);

// Frame sizes and hit radii of the two knob pictures.
constexpr int kLargeKnobFrame = 37;
constexpr int kSmallKnobFrameWidth = 27;
constexpr int kSmallKnobFrameHeight = 28;
constexpr int32_t kLargeKnobRadius = 18;
constexpr int32_t kSmallKnobRadius = 13;

}  // namespace harmovel
