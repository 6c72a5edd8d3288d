/*
 * Gives access to an organ's voice records: parameters by field, voices by list position, stop
 * number or address, and texts to and from fixed fields and byte pairs. A new entry starts with
 * neutral curves, the very value the later checks read as not known. Section numbers go through a
 * map to positions in the section list, with 255 standing for none.
 */
#include "model/records.h"

#include <algorithm>
#include <cstring>

namespace harmovel {

uint8_t& VoiceFieldRef(VoiceEntry& v, VoiceField f) {
    switch (f) {
        case kVolume: return v.volume;
        case kAttack: return v.attack;
        case kRelease: return v.release;
        case kPan: return v.pan;
        case kWindchest: return v.windchest;
        case kRouterWidth: return v.routerWidth;
        case kRouterCenter: return v.routerCenter;
        case kHighRescale: return v.highRescale;
        case kLowRescale: return v.lowRescale;
        case kColorGain: return v.colorGain;
        case kColorCutOff: return v.colorCutOff;
        case kNoise: return v.noise;
        case kDetune: return v.detune;
        case kHarmonicBase: return v.harmonicBase;
        case kRanks: return v.ranks;
        case kFrequencySkew: return v.frequencySkew;
        case kKeyRangeLow: return v.keyRangeLow;
        case kKeyRangeUp: return v.keyRangeUp;
    }
    // Reached only by a value outside the cases above; the reference then still binds to a byte of
    // the entry.
    return v.volume;
}

// The cast lets reading share the switch above; the byte is copied out and the entry is not
// written.
uint8_t VoiceFieldValue(const VoiceEntry& v, VoiceField f) {
    return VoiceFieldRef(const_cast<VoiceEntry&>(v), f);
}

// A type outside 0..8 gets an empty list, so a loop over its fields does nothing. The lists are
// static, so the reference stays valid.
const std::vector<VoiceField>& VoiceReportFields(int voiceType) {
    static const std::vector<VoiceField> flue = {kVolume,      kAttack,     kRelease,    kPan,
                                                 kWindchest,   kRouterWidth, kRouterCenter,
                                                 kHighRescale, kLowRescale, kColorGain, kColorCutOff};
    static const std::vector<VoiceField> other = {
        kVolume,      kAttack,      kRelease, kColorGain, kWindchest,    kRouterWidth, kRouterCenter,
        kHighRescale, kLowRescale,  kNoise,   kDetune,    kHarmonicBase, kRanks,       kFrequencySkew};
    static const std::vector<VoiceField> none;
    if (voiceType == 0) return flue;
    if (voiceType >= 1 && voiceType <= 8) return other;
    return none;
}

VoiceEntry MakeAnnouncedVoice() {
    VoiceEntry v{};
    std::fill(std::begin(v.levelComp), std::end(v.levelComp), kNeutralComp);
    std::fill(std::begin(v.pitchComp), std::end(v.pitchComp), kNeutralComp);
    v.keyRangeLow = kLowestKey;
    v.keyRangeUp = kHighestKey;
    return v;
}

bool HasKeyRange(int voiceType) { return voiceType != 0; }

// One byte off neutral is enough. A curve that is neutral in every column looks the same as a
// newly announced one and counts as unknown.
bool CurveKnown(const uint8_t (&curve)[kCompColumns]) {
    return std::any_of(std::begin(curve), std::end(curve), [](uint8_t b) { return b != kNeutralComp; });
}

bool KeyRangeKnown(const VoiceEntry& v) {
    // The whole compass: from its lowest note to its top (a pedal's 32 notes end at 61) or beyond.
    const int columns = v.compass >= 1 && v.compass <= kCompColumns ? v.compass : kCompColumns;
    // With a compass of 32, an upper end below kLowestKey + 31 makes the range known.
    return v.keyRangeLow > kLowestKey || v.keyRangeUp < kLowestKey + columns - 1;
}

VoiceUnknowns UnknownValuesOf(const VoiceEntry& v) {
    VoiceUnknowns u;
    if (v.isFree()) return u;
    u.levelComp = !CurveKnown(v.levelComp);
    u.pitchComp = !CurveKnown(v.pitchComp);
    u.keyRange = HasKeyRange(v.voiceType) && !KeyRangeKnown(v);
    return u;
}

void SectionMap::reset() {
    // Position 0 is a real section, so an unused number needs 255 instead.
    std::fill(std::begin(index), std::end(index), uint8_t{255});
    count = 0;
}

uint8_t SectionMap::lookup(int number) const {
    if (number < 0 || number >= 15) return 255;
    return index[number];
}

// Positions are given out in order of first appearance, and a repeated number keeps its own. After
// a reset with limit 2, adding 4, 9, 4, 7 returns 0, 1, 0, 255.
uint8_t SectionMap::add(int number, int limit) {
    if (number < 0 || number >= 15) return 255;
    if (index[number] != 255) return index[number];
    if (count >= limit) return 255;
    index[number] = count++;
    return index[number];
}

std::string DecodeTextPairs(const uint8_t* pairs, size_t n) {
    std::string s;
    s.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // The second byte supplies bit 7: 69 01 hex gives E9. The cast drops anything its higher
        // bits would add.
        s.push_back(static_cast<char>(static_cast<uint8_t>((pairs[2 * i] & 0x7F) | (pairs[2 * i + 1] << 7))));
    }
    return s;
}

std::vector<uint8_t> EncodeTextPairs(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        auto t = static_cast<uint8_t>(c);
        out.push_back(t & 0x7F);
        out.push_back(t >= 0x80 ? 1 : 0);
    }
    return out;
}

// Cuts the text to size - 1 bytes so a terminator remains. The field is cleared before the copy,
// so text must not point into it.
void SetTextField(char* field, size_t size, std::string_view text) {
    if (size == 0) return;
    // A NUL inside the text ends it, as it would in the field.
    size_t n = std::min(text.size(), size - 1);
    n = std::min(n, text.find('\0') == std::string_view::npos ? n : text.find('\0'));
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), n);
}

// A field filled to its end without a NUL yields all its bytes.
std::string FieldText(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

// Counts occupied entries only: with free, A, free, B, position 1 is B.
VoiceEntry* Section::listedVoice(int position) {
    if (position < 0) return nullptr;
    for (auto& v : voices)
        if (!v.isFree() && position-- == 0) return &v;
    return nullptr;
}

VoiceEntry* OrganModel::findByStop(int stopNumber) {
    for (auto& s : sections)
        for (auto& v : s.voices)
            if (!v.isFree() && v.stopNumber == stopNumber) return &v;
    return nullptr;
}

VoiceEntry* OrganModel::findByAddress(int channel, int idHigh, int idLow) {
    // 255 matches no voice, even one that stores it as its channel.
    if (channel == 255) return nullptr;
    for (auto& s : sections)
        for (auto& v : s.voices)
            if (!v.isFree() && v.channel == channel && v.voiceIdHigh == idHigh && v.voiceIdLow == idLow)
                return &v;
    return nullptr;
}

// The map may hold a position past the current list, which also gives -1.
int OrganModel::sectionIndexOf(const VoiceEntry& v) const {
    uint8_t k = sectionMap.lookup(v.sectionNumber);
    return (k == 255 || k >= sections.size()) ? -1 : k;
}

}  // namespace harmovel
