// Setup values changed at the organ's own console: stored, then reported unasked in the same
// layouts the organ uses when it describes itself.
#include <optional>

#include "model/setup_params.h"
#include "sim/organ_messages.h"
#include "sim/organ_simulator.h"

namespace harmovel::sim {
namespace {

constexpr int kOutputs = 12;
constexpr int kBands = 5;
constexpr int kRows = 4;
// Command bytes of the setup reports, the same ones that reportSetup() sends and handleGlobal()
// accepts.
constexpr uint8_t kOutputVolume = 0x3A, kOutputBand = 0x3B, kOutputDelay = 0x3C;
constexpr uint8_t kReverbType = 0x68, kIntAmpBand = 0x75, kAntiphonal = 0x7A;

uint8_t U8(int v) { return static_cast<uint8_t>(v); }

bool In(int key, int first, int count) { return key >= first && key < first + count; }

// The setting behind a key of OrganSimulator::setup.
std::optional<SetupParameter> SettingOf(int key) {
    using M = SetupMessage;
    // The lists below fill message, output, band and section, in that order, with 0 where a
    // setting has no use for one. The section is an index into sections, not the section's own
    // number.
    SetupParameter p;
    if (key == kSetupReverbType) {
        p.message = M::ReverbType;
    } else if (key == kSetupAntiphonal) {
        p.message = M::Antiphonal;
    } else if (In(key, kSetupIntAmpBand, kBands)) {
        p = {M::IntAmpEqBand, 0, key - kSetupIntAmpBand, 0};
    } else if (In(key, kSetupTremulantDepth, kRows)) {
        p = {M::TremulantDepth, 0, 0, key - kSetupTremulantDepth};
    } else if (In(key, kSetupTremulantSpeed, kRows)) {
        p = {M::TremulantSpeed, 0, 0, key - kSetupTremulantSpeed};
    } else if (In(key, kSetupRanksDistance, kRows)) {
        p = {M::RanksDistance, 0, 0, key - kSetupRanksDistance};
    } else if (key == kSetupExtOutAllVolume) {
        // Output 0 stands for all outputs together; single outputs count from 1.
        p = {M::ExtOutVolume, 0, 0, 0};
    } else if (key == kSetupExtOutAllDelay) {
        p = {M::ExtOutDelay, 0, 0, 0};
    } else if (In(key, kSetupExtOutVolume, kOutputs)) {
        p = {M::ExtOutVolume, key - kSetupExtOutVolume + 1, 0, 0};
    } else if (In(key, kSetupExtOutDelay, kOutputs)) {
        p = {M::ExtOutDelay, key - kSetupExtOutDelay + 1, 0, 0};
    } else if (In(key, kSetupExtOutBand, kOutputs * kBands)) {
        const int i = key - kSetupExtOutBand;
        // Keys run band by band within an output: offset 13 is 13 / 5 + 1 = output 3 and 13 % 5 =
        // band 3.
        p = {M::ExtOutEqBand, i / kBands + 1, i % kBands, 0};
    } else {
        return std::nullopt;
    }
    return p;
}

}  // namespace

bool OrganSimulator::changeSetupAtConsole(int key, int value) {
    auto it = setup.find(key);
    const std::optional<SetupParameter> p = SettingOf(key);
    // A key this organ has no control for is refused, as is one that stands for no known setting;
    // nothing has been stored or sent at this point.
    if (it == setup.end() || !p) return false;
    const SetupLimits limits = SetupValueLimits(*p);
    if (value < limits.min || value > limits.max) return false;
    const uint8_t m = config_.manufacturerId;
    const uint8_t v = U8(value);
    Bytes report;
    using M = SetupMessage;
    switch (p->message) {
        case M::ReverbType: report = GlobalMessage(m, {kReverbType, v}); break;
        case M::Antiphonal: report = GlobalMessage(m, {kAntiphonal, v}); break;
        case M::IntAmpEqBand: report = GlobalMessage(m, {kIntAmpBand, U8(p->band), v}); break;
        case M::ExtOutVolume: report = GlobalMessage(m, {kOutputVolume, U8(p->output), v}); break;
        case M::ExtOutDelay: report = GlobalMessage(m, {kOutputDelay, U8(p->output), v}); break;
        case M::ExtOutEqBand:
            report = GlobalMessage(m, {kOutputBand, U8(p->output), U8(p->band), v});
            break;
        case M::TremulantDepth:
        case M::TremulantSpeed:
        case M::RanksDistance: {
            // A section setting travels under the section's own number.
            if (p->section >= static_cast<int>(sections.size())) return false;
            const int code = p->message == M::RanksDistance    ? kSectionRanksDistance
                             : p->message == M::TremulantSpeed ? kSectionTremulantSpeed
                                                               : kSectionTremulantDepth;
            report = SectionMessage(m, sections[size_t(p->section)].number, U8(code), v);
            break;
        }
        case M::None: return false;
    }
    // Storing waits until all the refusals are behind, so a false return leaves setup as it was. A
    // value equal to the present one is still reported.
    it->second = value;
    send(std::move(report));
    return true;
}

// Raises one setting by one step per call, going round the keys in ascending order from
// setupCursor_, and returns the key it changed or -1. The start is found with upper_bound, so it
// works even if the key in the cursor is not in setup.
int OrganSimulator::stepSetupAtConsole() {
    if (setup.empty()) return -1;
    auto it = setup.upper_bound(setupCursor_);
    if (it == setup.end()) it = setup.begin();
    for (size_t tried = 0; tried < setup.size(); ++tried) {
        const int key = it->first;
        if (const std::optional<SetupParameter> p = SettingOf(key)) {
            // The antiphonal setting stays in the group the organ's outputs are wired for.
            const SetupLimits limits = SetupValueLimits(*p);
            const ValueRange r = key == kSetupAntiphonal ? AntiphonalRange(it->second)
                                                         : ValueRange{limits.min, limits.max};
            // Past the top the value starts again at the bottom: in a range of 1 to 32, 31 becomes
            // 32 and 32 becomes 1.
            const int next = it->second >= r.max ? r.min : it->second + 1;
            // A range of a single value makes next equal to the present value, and the search
            // moves on to the following key.
            if (next != it->second && changeSetupAtConsole(key, next)) {
                setupCursor_ = key;
                return key;
            }
        }
        // The cursor also passes keys that could not be changed. The search gives up after one
        // round of setup.size() keys.
        setupCursor_ = key;
        if (++it == setup.end()) it = setup.begin();
    }
    return -1;
}

}  // namespace harmovel::sim
