#pragma once
// The organ's records as they are stored in configuration files: byte-exact, no padding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/setup_params.h"

namespace harmovel {

constexpr int kOrganCodeBytes = 5;

struct OrganInfo {
    uint8_t code[kOrganCodeBytes];  // the organ code; its last two bytes are named below
    char model[20];
    char version[20];
    char releaseText[80];
    char notepad[40];
    uint8_t layoutIndex;   // 0..23
    uint8_t layoutId;      // 0..127, 255 = none
    uint8_t machineId;     // 0..127, 255 = none

    static constexpr int kLanguageByte = 3;      // which byte of the code is the language
    static constexpr int kSectionCountByte = 4;  // and which the number of sections
    uint8_t language() const { return code[kLanguageByte]; }
    void setLanguage(uint8_t language) { code[kLanguageByte] = language; }
    int sectionCount() const { return code[kSectionCountByte]; }
    void setSectionCount(uint8_t count) { code[kSectionCountByte] = count; }
};
static_assert(sizeof(OrganInfo) == 168);
static_assert(offsetof(OrganInfo, model) == 5);
static_assert(offsetof(OrganInfo, version) == 25);
static_assert(offsetof(OrganInfo, releaseText) == 45);
static_assert(offsetof(OrganInfo, notepad) == 125);
static_assert(offsetof(OrganInfo, layoutIndex) == 165);
static_assert(offsetof(OrganInfo, layoutId) == 166);
static_assert(offsetof(OrganInfo, machineId) == 167);

struct SectionEntry {
    char name[12];
    uint8_t number;        // the organ's own section number 0..14
    uint8_t voiceCount;
    uint8_t reserved[2];
    uint8_t voices[4];     // meaningless on file; the voice array is held beside the record
};
static_assert(sizeof(SectionEntry) == 20);
static_assert(offsetof(SectionEntry, number) == 12);
static_assert(offsetof(SectionEntry, voiceCount) == 13);
static_assert(offsetof(SectionEntry, voices) == 16);

constexpr int kCompColumns = 72;     // compensation column k is MIDI note 30 + k
constexpr int kFirstCompNote = 30;
constexpr uint8_t kNeutralComp = 64;       // a compensation byte that changes nothing
constexpr double kLevelCompStepDb = 0.1;   // a level compensation step above or below neutral
constexpr double kPitchCompStepCent = 0.5; // a pitch compensation step
constexpr uint8_t kLowestKey = 30;         // the whole compass a key range can span
constexpr uint8_t kHighestKey = 101;

struct VoiceEntry {
    char name[20];         // empty = free slot
    uint8_t voiceIdHigh;
    uint8_t voiceIdLow;
    uint8_t sectionNumber;
    uint8_t channel;
    uint8_t stopNumber;
    uint8_t voiceType;
    uint8_t active;
    uint8_t compass;
    uint8_t levelComp[kCompColumns];
    uint8_t pitchComp[kCompColumns];
    uint8_t volume;
    uint8_t attack;
    uint8_t release;
    uint8_t pan;
    uint8_t windchest;
    uint8_t routerWidth;
    uint8_t routerCenter;
    uint8_t highRescale;
    uint8_t lowRescale;
    uint8_t colorGain;
    uint8_t colorCutOff;
    uint8_t noise;
    uint8_t detune;
    uint8_t harmonicBase;
    uint8_t ranks;
    uint8_t frequencySkew;
    uint8_t keyRangeLow;
    uint8_t keyRangeUp;
    uint8_t reserved[2];

    bool isFree() const { return name[0] == 0; }
    unsigned voiceId() const { return voiceIdHigh * 256u + voiceIdLow; }
};
static_assert(sizeof(VoiceEntry) == 192);
static_assert(offsetof(VoiceEntry, voiceIdHigh) == 20);
static_assert(offsetof(VoiceEntry, channel) == 23);
static_assert(offsetof(VoiceEntry, compass) == 27);
static_assert(offsetof(VoiceEntry, levelComp) == 28);
static_assert(offsetof(VoiceEntry, pitchComp) == 100);
static_assert(offsetof(VoiceEntry, volume) == 172);
static_assert(offsetof(VoiceEntry, colorCutOff) == 182);
static_assert(offsetof(VoiceEntry, frequencySkew) == 187);
static_assert(offsetof(VoiceEntry, keyRangeLow) == 188);
static_assert(offsetof(VoiceEntry, keyRangeUp) == 189);
static_assert(offsetof(VoiceEntry, reserved) == 190);

// Parameter bytes a voice report carries after its name, by voice type.
enum VoiceField : uint8_t {
    kVolume, kAttack, kRelease, kPan, kWindchest, kRouterWidth, kRouterCenter, kHighRescale,
    kLowRescale, kColorGain, kColorCutOff, kNoise, kDetune, kHarmonicBase, kRanks, kFrequencySkew,
    kKeyRangeLow, kKeyRangeUp
};
uint8_t& VoiceFieldRef(VoiceEntry& v, VoiceField f);
uint8_t VoiceFieldValue(const VoiceEntry& v, VoiceField f);
// The fields a voice report of this type carries, in message order (empty for types above 8).
const std::vector<VoiceField>& VoiceReportFields(int voiceType);

// A voice as announced: compensation neutral, full key range, everything else zero.
VoiceEntry MakeAnnouncedVoice();

// What the editor does not know of a voice. The organ never reports a voice's compensation
// curves or key range, so a voice holds them as announced (a neutral curve, the whole compass)
// until someone sets them; a curve that is entirely neutral and a key range that spans the
// voice's whole compass, in a model or in a file, are not known, and are not sent to an organ
// that has its own unless that is asked for. The key range counts only for the voice types that
// have one (not type 0).
struct VoiceUnknowns {
    bool levelComp = false;
    bool pitchComp = false;
    bool keyRange = false;
    bool any() const { return levelComp || pitchComp || keyRange; }
    bool operator==(const VoiceUnknowns&) const = default;
};
bool HasKeyRange(int voiceType);
bool CurveKnown(const uint8_t (&curve)[kCompColumns]);
bool KeyRangeKnown(const VoiceEntry& v);
VoiceUnknowns UnknownValuesOf(const VoiceEntry& v);

// One section with its voice array (the record keeps only a placeholder for the array).
struct Section {
    SectionEntry entry{};
    std::vector<VoiceEntry> voices;

    // The section's voice list shows its named records in array order; the record shown at
    // `position` (from 0), nullptr past the list's end.
    VoiceEntry* listedVoice(int position);
};

// Organ section number 0..14 -> section index; 255 = not seen yet.
struct SectionMap {
    uint8_t index[15];
    uint8_t count = 0;
    SectionMap() { reset(); }
    void reset();
    uint8_t lookup(int number) const;     // 255 when unknown or out of range
    // Maps number to the next index if it is new and fewer than limit are mapped; returns its index or 255.
    uint8_t add(int number, int limit);
};

// Text pairs: character = (first & 7F) | (second << 7), truncated to 8 bits.
std::string DecodeTextPairs(const uint8_t* pairs, size_t n);
std::vector<uint8_t> EncodeTextPairs(std::string_view text);
// Copies text into a NUL-terminated field of `size` bytes, cutting it to size - 1 characters.
void SetTextField(char* field, size_t size, std::string_view text);
template <size_t N>
void SetTextField(char (&field)[N], std::string_view text) { SetTextField(field, N, text); }
std::string FieldText(const char* field, size_t size);
template <size_t N>
std::string FieldText(const char (&field)[N]) { return FieldText(field, N); }

// The organ's data as a whole: present from the identity reply until the link is switched off.
struct OrganModel {
    OrganInfo info{};
    bool hasSectionTable = false;
    std::vector<Section> sections;
    SectionMap sectionMap;
    std::vector<int> voiceCounters;   // per section: where the next voice report is stored
    // The setup values as the organ last reported them, the file gave them or an edit set
    // them; a setting not here still has the value its control started with.
    SetupValueMap setup;

    VoiceEntry* findByStop(int stopNumber);
    VoiceEntry* findByAddress(int channel, int idHigh, int idLow);
    int sectionIndexOf(const VoiceEntry& v) const;   // via sectionNumber and the map; -1 when none
};

}  // namespace harmovel
