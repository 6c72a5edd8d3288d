/*
 * Makes the short names under which steps appear in the menu. StepName looks at the first change
 * of an edit, chooses the wording by the type of that change, and takes the words from
 * VoiceFieldCaption or SetupCaption where a field or setting is involved. For voice changes it
 * adds the voice's name when the organ model has that voice. All three return plain strings and
 * keep no state.
 */
#include "console/step_names.h"

#include <type_traits>

#include "model/format.h"

namespace harmovel {

std::string VoiceFieldCaption(VoiceField field) {
    switch (field) {
        case kVolume: return "Volume";
        case kAttack: return "Attack";
        case kRelease: return "Release";
        case kPan: return "Pan";
        case kWindchest: return "Windchest";
        case kRouterWidth: return "Router Width";
        case kRouterCenter: return "Router Center";
        case kHighRescale: return "High Rescale";
        case kLowRescale: return "Low Rescale";
        case kColorGain: return "Color Gain";
        case kColorCutOff: return "Color Cut-Off";
        case kNoise: return "Noise";
        case kDetune: return "Detune";
        case kHarmonicBase: return "Harmonic Base";
        case kRanks: return "Ranks";
        case kFrequencySkew: return "Frequency Skew";
        // Both ends share one caption, so it does not matter which of the two StepName passes for
        // a key range change.
        case kKeyRangeLow:
        case kKeyRangeUp: return "Key Range";
    }
    // Reached only by a value that matches no case; the caption is then empty.
    return {};
}

// Bands and sections count from 0 in the parameter and from 1 in the text: band 0 reads "Int. Amp
// EQ Band 1".
std::string SetupCaption(const SetupParameter& p) {
    using M = SetupMessage;
    switch (p.message) {
        case M::ReverbType: return "Reverb Type";
        case M::Antiphonal: return "Antiphonal";
        case M::IntAmpEqBand: return FormatText("Int. Amp EQ Band %d", p.band + 1);
        case M::TremulantDepth: return FormatText("Tremulant Depth %d", p.section + 1);
        case M::TremulantSpeed: return FormatText("Tremulant Speed %d", p.section + 1);
        case M::RanksDistance: return FormatText("Ranks Distance %d", p.section + 1);
        case M::ExtOutVolume:
            // Outputs are printed as they are, without adding 1, because output 0 stands for the
            // outputs together: 0 gives "Ext. Outs Volume" and 2 gives "Ext. Out 2 Volume".
            return p.output == 0 ? std::string("Ext. Outs Volume") : FormatText("Ext. Out %d Volume", p.output);
        case M::ExtOutDelay:
            return p.output == 0 ? std::string("Ext. Outs Delay") : FormatText("Ext. Out %d Delay", p.output);
        case M::ExtOutEqBand: return FormatText("Ext. Out %d EQ Band %d", p.output, p.band + 1);
        case M::None: break;
    }
    return {};
}

std::string StepName(const Edit& edit, const OrganModel* organ) {
    // Must come before front() below, which is undefined on an empty list.
    if (edit.empty()) return {};
    auto ofVoice = [&](std::string what, const VoiceAddress& a) {
        // A null organ and an address that finds no voice end alike: the bare wording, "Volume"
        // instead of "Volume of Dulciana 8'".
        const VoiceEntry* v = organ ? FindVoice(*organ, a) : nullptr;
        return v ? what + " of " + FieldText(v->name) : what;
    };
    // The branch is chosen at compile time for each type a change can hold. The last else takes
    // every type not listed before it, so a newly added type of change would be called "Organ
    // Info" until it gets a branch.
    return std::visit(
        [&](const auto& c) -> std::string {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, VoiceValueChange>)
                return ofVoice(VoiceFieldCaption(c.field), c.voice);
            else if constexpr (std::is_same_v<T, KeyRangeChange>)
                return ofVoice(VoiceFieldCaption(kKeyRangeLow), c.voice);
            else if constexpr (std::is_same_v<T, CurveChange>)
                return ofVoice(c.curve == CompCurve::kLevel ? "Level curve" : "Pitch curve", c.voice);
            else if constexpr (std::is_same_v<T, StopSwitchChange>)
                return ofVoice("Stop switch", c.voice);
            else if constexpr (std::is_same_v<T, SetupValueChange>)
                return SetupCaption(c.parameter);
            else
                return "Organ Info";
        },
        edit.changes.front());
}

}  // namespace harmovel
