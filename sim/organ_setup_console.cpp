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
constexpr uint8_t kOutputVolume = 0x3A, kOutputBand = 0x3B, kOutputDelay = 0x3C;
constexpr uint8_t kReverbType = 0x68, kIntAmpBand = 0x75, kAntiphonal = 0x7A;

uint8_t U8(int v) { return static_cast<uint8_t>(v); }

// The global report for a setup tag that is not per section; empty for a section setting.
Bytes GlobalSetupReport(uint8_t m, int tag, uint8_t v) {
    if (tag == kSetupReverbType) return GlobalMessage(m, {kReverbType, v});
    if (tag == kSetupAntiphonal) return GlobalMessage(m, {kAntiphonal, v});
    if (tag >= kSetupIntAmpBand && tag < kSetupIntAmpBand + kBands)
        return GlobalMessage(m, {kIntAmpBand, U8(tag - kSetupIntAmpBand), v});
    if (tag == kSetupExtOutAllVolume) return GlobalMessage(m, {kOutputVolume, 0, v});
    if (tag == kSetupExtOutAllDelay) return GlobalMessage(m, {kOutputDelay, 0, v});
    if (tag >= kSetupExtOutVolume && tag < kSetupExtOutVolume + kOutputs)
        return GlobalMessage(m, {kOutputVolume, U8(tag - kSetupExtOutVolume + 1), v});
    if (tag >= kSetupExtOutDelay && tag < kSetupExtOutDelay + kOutputs)
        return GlobalMessage(m, {kOutputDelay, U8(tag - kSetupExtOutDelay + 1), v});
    if (tag >= kSetupExtOutBand && tag < kSetupExtOutBand + kOutputs * kBands) {
        const int i = tag - kSetupExtOutBand;
        return GlobalMessage(m, {kOutputBand, U8(i / kBands + 1), U8(i % kBands), v});
    }
    return {};
}

// Section settings: the code of the section message and the section index; nullopt otherwise.
struct SectionSetting {
    uint8_t code;
    int section;
};
std::optional<SectionSetting> SectionSettingOf(int tag) {
    if (tag >= kSetupRanksDistance && tag < kSetupRanksDistance + 4)
        return SectionSetting{kSectionRanksDistance, tag - kSetupRanksDistance};
    if (tag >= kSetupTremulantSpeed && tag < kSetupTremulantSpeed + 4)
        return SectionSetting{kSectionTremulantSpeed, tag - kSetupTremulantSpeed};
    if (tag >= kSetupTremulantDepth && tag < kSetupTremulantDepth + 4)
        return SectionSetting{kSectionTremulantDepth, tag - kSetupTremulantDepth};
    return std::nullopt;
}

}  // namespace

bool OrganSimulator::changeSetupAtConsole(int tag, int value) {
    auto it = setup.find(tag);
    const std::optional<SetupParam> p = FindSetupParam(tag);
    if (it == setup.end() || !p || value < p->min || value > p->max) return false;
    const uint8_t m = config_.manufacturerId;
    Bytes report;
    if (std::optional<SectionSetting> s = SectionSettingOf(tag)) {
        // A section setting travels under the section's own number.
        if (s->section >= static_cast<int>(sections.size())) return false;
        report = SectionMessage(m, sections[size_t(s->section)].number, s->code, U8(value));
    } else {
        report = GlobalSetupReport(m, tag, U8(value));
    }
    if (report.empty()) return false;
    it->second = value;
    send(std::move(report));
    return true;
}

int OrganSimulator::stepSetupAtConsole() {
    if (setup.empty()) return -1;
    auto it = setup.upper_bound(setupCursor_);
    if (it == setup.end()) it = setup.begin();
    for (size_t tried = 0; tried < setup.size(); ++tried) {
        const int tag = it->first;
        const std::optional<SetupParam> p = FindSetupParam(tag);
        if (p) {
            // The antiphonal setting stays in the group the organ's outputs are wired for.
            const ValueRange r =
                tag == kSetupAntiphonal ? AntiphonalRange(it->second) : ValueRange{p->min, p->max};
            const int next = it->second >= r.max ? r.min : it->second + 1;
            if (next != it->second && changeSetupAtConsole(tag, next)) {
                setupCursor_ = tag;
                return tag;
            }
        }
        setupCursor_ = tag;
        if (++it == setup.end()) it = setup.begin();
    }
    return -1;
}

}  // namespace harmovel::sim
