// Setup values changed at the organ's own console: stored, then reported unasked in the same
// layouts the organ uses when it describes itself.
#include <optional>

#include "model/setup_params.h"
#include "sim/organ_messages.h"
#include "sim/organ_simulator.h"

namespace harmovel::sim {
namespace {

// The output and band counts fix where the numbered blocks below end: twelve volumes fill 103 to
// 114 and twelve delays 115 to 126, with no gap before the next block. A larger count would make
// neighbouring blocks overlap.
constexpr int kOutputs = 12;
constexpr int kBands = 5;
constexpr int kRows = 4;

// Keeps only the low eight bits, so a value has to be range-checked before it passes through here.
uint8_t U8(int v) { return static_cast<uint8_t>(v); }

// The numbers of the memory image: one block a message, a block's settings by band, row or output.
constexpr int kNumberReverbType = 59;
constexpr int kNumberAntiphonal = 61;
constexpr int kNumberIntAmpBand = 63;        // + band 0..4
constexpr int kNumberTremulantDepth = 68;    // + section row 0..3
constexpr int kNumberTremulantSpeed = 72;    // + section row 0..3
constexpr int kNumberRanksDistance = 92;     // + section row 0..3
constexpr int kNumberExtOutAllVolume = 101;
constexpr int kNumberExtOutAllDelay = 102;
constexpr int kNumberExtOutVolume = 103;     // + output 1..12 - 1
constexpr int kNumberExtOutDelay = 115;      // + output 1..12 - 1
constexpr int kNumberExtOutBand = 127;       // + 5 * (output - 1) + band 0..4

// The range is half open: with first 63 and count 5 it accepts 63 to 67 and refuses 68, where the
// next block starts.
bool In(int number, int first, int count) { return number >= first && number < first + count; }

}  // namespace

// Gives each setting one place in a single numeric order, which stepSetupAtConsole walks. Sections
// and bands count from 0, outputs from 1; a message of None gives -1.
int SettingNumber(const SetupParameter& p) {
    using M = SetupMessage;
    switch (p.message) {
        case M::ReverbType: return kNumberReverbType;
        case M::Antiphonal: return kNumberAntiphonal;
        case M::IntAmpEqBand: return kNumberIntAmpBand + p.band;
        case M::TremulantDepth: return kNumberTremulantDepth + p.section;
        case M::TremulantSpeed: return kNumberTremulantSpeed + p.section;
        case M::RanksDistance: return kNumberRanksDistance + p.section;
        // Output 0 needs its own number: the block formula would turn it into 102, which already
        // belongs to the delay for all outputs.
        case M::ExtOutVolume: return p.output == 0 ? kNumberExtOutAllVolume : kNumberExtOutVolume + p.output - 1;
        case M::ExtOutDelay: return p.output == 0 ? kNumberExtOutAllDelay : kNumberExtOutDelay + p.output - 1;
        // Bands vary fastest: output 3, band 2 gives 127 + 5 * 2 + 2 = 139.
        case M::ExtOutEqBand: return kNumberExtOutBand + kBands * (p.output - 1) + p.band;
        case M::None: break;
    }
    return -1;
}

// Inverse of SettingNumber. Numbers in the gaps between blocks, such as 60 or 76, and those
// outside 59 to 186 give nullopt.
std::optional<SetupParameter> SettingOfNumber(int n) {
    using M = SetupMessage;
    if (n == kNumberReverbType) return SetupParameter{M::ReverbType};
    if (n == kNumberAntiphonal) return SetupParameter{M::Antiphonal};
    // The initialisers are positional: message, output, band, section.
    if (In(n, kNumberIntAmpBand, kBands)) return SetupParameter{M::IntAmpEqBand, 0, n - kNumberIntAmpBand, 0};
    if (In(n, kNumberTremulantDepth, kRows)) return SetupParameter{M::TremulantDepth, 0, 0, n - kNumberTremulantDepth};
    if (In(n, kNumberTremulantSpeed, kRows)) return SetupParameter{M::TremulantSpeed, 0, 0, n - kNumberTremulantSpeed};
    if (In(n, kNumberRanksDistance, kRows)) return SetupParameter{M::RanksDistance, 0, 0, n - kNumberRanksDistance};
    if (n == kNumberExtOutAllVolume) return SetupParameter{M::ExtOutVolume, 0};
    if (n == kNumberExtOutAllDelay) return SetupParameter{M::ExtOutDelay, 0};
    if (In(n, kNumberExtOutVolume, kOutputs)) return SetupParameter{M::ExtOutVolume, n - kNumberExtOutVolume + 1};
    if (In(n, kNumberExtOutDelay, kOutputs)) return SetupParameter{M::ExtOutDelay, n - kNumberExtOutDelay + 1};
    if (In(n, kNumberExtOutBand, kOutputs * kBands)) {
        // Undoes the band formula: 139 leaves 12, and 12 / 5 + 1 is output 3 with 12 % 5 as band
        // 2.
        const int i = n - kNumberExtOutBand;
        return SetupParameter{M::ExtOutEqBand, i / kBands + 1, i % kBands, 0};
    }
    return std::nullopt;
}

// Returns false, with nothing stored or sent, when this organ lacks the setting, the value is
// outside its limits or no report can be built for it.
bool OrganSimulator::changeSetupAtConsole(const SetupParameter& setting, int value) {
    auto it = setup.find(setting);
    if (it == setup.end()) return false;
    const SetupLimits limits = SetupValueLimits(setting);
    if (value < limits.min || value > limits.max) return false;
    const uint8_t m = config_.manufacturerId;
    const uint8_t v = U8(value);
    Bytes report;
    using M = SetupMessage;
    switch (setting.message) {
        case M::ReverbType: report = GlobalMessage(m, {kGlobalReverbType, v}); break;
        case M::Antiphonal: report = GlobalMessage(m, {kGlobalAntiphonal, v}); break;
        case M::IntAmpEqBand: report = GlobalMessage(m, {kGlobalIntAmpBand, U8(setting.band), v}); break;
        case M::ExtOutVolume: report = GlobalMessage(m, {kGlobalOutputVolume, U8(setting.output), v}); break;
        case M::ExtOutDelay: report = GlobalMessage(m, {kGlobalOutputDelay, U8(setting.output), v}); break;
        case M::ExtOutEqBand:
            report = GlobalMessage(m, {kGlobalOutputBand, U8(setting.output), U8(setting.band), v});
            break;
        case M::TremulantDepth:
        case M::TremulantSpeed:
        // The section field is an index into sections, not the number sent, so it is checked
        // against the list before the lookup.
        case M::RanksDistance: {
            // A section setting travels under the section's own number.
            if (setting.section >= static_cast<int>(sections.size())) return false;
            const int code = setting.message == M::RanksDistance    ? kSectionRanksDistance
                             : setting.message == M::TremulantSpeed ? kSectionTremulantSpeed
                                                               : kSectionTremulantDepth;
            report = SectionMessage(m, sections[size_t(setting.section)].number, U8(code), v);
            break;
        }
        case M::None: return false;
    }
    // Storing waits until the report exists, so the refusals above leave the old value in place.
    it->second = value;
    send(std::move(report));
    return true;
}

// Moves one setting by one step per call and returns which one, or nullopt when there are no
// settings or none could change.
std::optional<SetupParameter> OrganSimulator::stepSetupAtConsole() {
    std::map<int, SetupParameter> walk;  // the model's settings by number
    for (const auto& [setting, value] : setup) walk.emplace(SettingNumber(setting), setting);
    if (walk.empty()) return std::nullopt;
    // The search is strictly past the last number tried, so successive calls visit the settings in
    // turn and wrap to the lowest after the highest.
    auto it = walk.upper_bound(setupCursor_);
    if (it == walk.end()) it = walk.begin();
    for (size_t tried = 0; tried < walk.size(); ++tried) {
        const auto& [number, setting] = *it;
        const int current = setup.at(setting);
        // The antiphonal setting stays in the group the organ's outputs are wired for.
        const SetupLimits limits = SetupValueLimits(setting);
        const ValueRange r = setting.message == SetupMessage::Antiphonal ? AntiphonalRange(current)
                                                                         : ValueRange{limits.min, limits.max};
        // Past the top the value wraps: in a range of 0 to 3, 2 becomes 3 and 3 becomes 0.
        const int next = current >= r.max ? r.min : current + 1;
        // The cursor moves even if the change is then refused, so a setting that cannot change
        // does not hold up the later ones.
        setupCursor_ = number;
        // A range with a single value wraps onto itself; such a setting is skipped, not reported
        // as a change.
        if (next != current && changeSetupAtConsole(setting, next)) return setting;
        if (++it == walk.end()) it = walk.begin();
    }
    return std::nullopt;
}

}  // namespace harmovel::sim
