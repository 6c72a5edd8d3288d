/*
 * Keeps one table that ties each byte field's name to its record member and, where it has one, its
 * VoiceField. Callers either walk the whole table or reach a parameter's entry directly by
 * position, so the order of the rows is part of how lookups work.
 */
#include "model/voice_fields.h"

#include <iterator>

namespace harmovel {

namespace {

constexpr int kIdentityFields = 8;

// The parameter rows must follow VoiceField's order exactly, because the enum value is used as an
// offset and the third column is not consulted in the lookup.
const VoiceByteField kFields[] = {
    {"voiceIdHigh", &VoiceEntry::voiceIdHigh, std::nullopt},
    {"voiceIdLow", &VoiceEntry::voiceIdLow, std::nullopt},
    {"sectionNumber", &VoiceEntry::sectionNumber, std::nullopt},
    {"channel", &VoiceEntry::channel, std::nullopt},
    {"stopNumber", &VoiceEntry::stopNumber, std::nullopt},
    {"voiceType", &VoiceEntry::voiceType, std::nullopt},
    {kActiveField, &VoiceEntry::active, std::nullopt},
    {"compass", &VoiceEntry::compass, std::nullopt},
    {"volume", &VoiceEntry::volume, kVolume},
    {"attack", &VoiceEntry::attack, kAttack},
    {"release", &VoiceEntry::release, kRelease},
    {"pan", &VoiceEntry::pan, kPan},
    {"windchest", &VoiceEntry::windchest, kWindchest},
    {"routerWidth", &VoiceEntry::routerWidth, kRouterWidth},
    {"routerCenter", &VoiceEntry::routerCenter, kRouterCenter},
    {"highRescale", &VoiceEntry::highRescale, kHighRescale},
    {"lowRescale", &VoiceEntry::lowRescale, kLowRescale},
    {"colorGain", &VoiceEntry::colorGain, kColorGain},
    {"colorCutOff", &VoiceEntry::colorCutOff, kColorCutOff},
    {"noise", &VoiceEntry::noise, kNoise},
    {"detune", &VoiceEntry::detune, kDetune},
    {"harmonicBase", &VoiceEntry::harmonicBase, kHarmonicBase},
    {"ranks", &VoiceEntry::ranks, kRanks},
    {"frequencySkew", &VoiceEntry::frequencySkew, kFrequencySkew},
    {"keyRangeLow", &VoiceEntry::keyRangeLow, kKeyRangeLow},
    {"keyRangeUp", &VoiceEntry::keyRangeUp, kKeyRangeUp},
};
// 8 + 17 + 1 = 26 rows. This catches a missing or extra row but not two swapped ones.
static_assert(std::size(kFields) == kIdentityFields + kKeyRangeUp + 1);

// A table's column over each parameter field, in VoiceField's order.
constexpr std::string_view kCaptions[] = {
    "Volume", "Attack", "Release", "Panning", "Windchest", "Width", "Center", "ScaleHigh", "ScaleLow",
    "ColorGain", "ColorFreq", "Noise", "Detune", "HarmonicBase", "Ranks", "Skew", "Low", "Up",
};
static_assert(std::size(kCaptions) == kKeyRangeUp + 1);

}  // namespace

std::span<const VoiceByteField> VoiceByteFields() { return kFields; }

// kPan is 3, so its entry is kFields[11], "pan". The index is not checked: pass only VoiceField's
// own enumerators.
const VoiceByteField& VoiceParameterField(VoiceField field) { return kFields[kIdentityFields + field]; }

std::string_view VoiceFieldName(VoiceField field) { return VoiceParameterField(field).name; }

std::string_view VoiceFieldCaption(VoiceField field) { return kCaptions[field]; }

}  // namespace harmovel
